// Ids of the chart, graph and drawing dialogs and of the chart document's and
// graphics engine's resources.
// #defines only, shared by the resource scripts and the C++ code. Keep them in
// blocks headed by the area, e.g. "// ---- dialog 5811: symbol format"; the
// resource compiler warns when two names of one kind share a number.
#pragma once

// ---- strings: chart document
#define IDS_TOO_MANY_RESOURCES  634
#define IDS_DELETE_FAILED       2207
#define IDS_TOO_MANY_PAGES      2505
#define IDS_EDIT_OBJECT 2506  // "Edit %s": the message bar names the selected object

// ---- dialog 5512: arrow style
#define IDD_ARROW_STYLE 5512
#define IDC_ARROW_STRAIGHT 5513  // head style 0, 1, 2 in this order
#define IDC_ARROW_POINTED 5514
#define IDC_ARROW_DOUBLE 5515
#define IDC_ARROW_HEAD 5516   // points
#define IDC_ARROW_SHAFT 5517  // points

// ---- strings: curve drawing
#define IDS_DRAWING_CURVE       1401

// ---- strings: page object names (object kind order)
#define IDS_OBJ_ARC            3000
#define IDS_OBJ_BACKDROP       3001
#define IDS_OBJ_PICTURE        3002
#define IDS_OBJ_POLYGON        3004
#define IDS_OBJ_ARROW          3005
#define IDS_OBJ_TITLE          3006
#define IDS_OBJ_BULLETED_TEXT  3008
#define IDS_OBJ_CAPTION        3012
#define IDS_OBJ_FRAME          3013
#define IDS_OBJ_GRAPH          3014
#define IDS_OBJ_AXIS           3016
#define IDS_OBJ_DATA           3017
#define IDS_OBJ_LEGEND         3018
#define IDS_OBJ_WEDGE          3019
#define IDS_OBJ_CHORD          3020
#define IDS_OBJ_ELLIPSE        3021
#define IDS_OBJ_CIRCLE         3022
#define IDS_OBJ_LINE           3023
#define IDS_OBJ_GRID           3024
#define IDS_OBJ_AXIS_TITLE     3025
#define IDS_OBJ_AXIS_LABELS    3026
#define IDS_OBJ_BEZIER         3027
#define IDS_OBJ_POLYLINE       3028
#define IDS_OBJ_OBJECT         3029

// ---- strings: graphics engine
#define IDS_NO_DRAWING_TOOL     2516
#define IDS_NO_GRADIENT_MEMORY  2517
// The date tokens of two-level axis labels, and the year labels' format.
#define IDS_DATE_LABEL_TOKENS 3183
#define IDS_TEMPLATE_YEAR 31742

// ---- bitmaps: graphics engine
// The strip of the shading levels; the fill patterns are named fill0 ... fill19.
#define IDB_SHADES  6

// ---- strings: curve kind names
#define IDS_KIND_LINES 900
#define IDS_KIND_HORIZONTAL_BARS 902
#define IDS_KIND_VERTICAL_COLUMNS 903
#define IDS_KIND_PIE 904
#define IDS_KIND_X_Y_CURVE 905
#define IDS_KIND_PIE_BUBBLES 907
#define IDS_KIND_GANTT_BARS 909
#define IDS_KIND_HI_LO_CLOSE 910
#define IDS_KIND_VECTORS 911
#define IDS_KIND_SCATTER_POINTS 912
#define IDS_KIND_HISTOGRAM_BARS 914
#define IDS_KIND_ERROR_BARS 915
#define IDS_KIND_TABLE 917
#define IDS_KIND_X_Y_Z_CURVE 918
#define IDS_KIND_BUBBLES 919
#define IDS_KIND_STAR 920
#define IDS_KIND_RIBBON 921
#define IDS_KIND_SCATTER_POINTS_20 923
#define IDS_KIND_LINKED_SCATTER_POINTS 924
#define IDS_KIND_VECTORS_29 926
#define IDS_KIND_COLUMN_ERROR_BARS 929
#define IDS_KIND_PAIRED_X_Y_CURVES 934
#define IDS_KIND_PARAMETRIC_SURFACE 935
#define IDS_KIND_BOX_WHISKER 939
#define IDS_KIND_PARETO_COLUMNS 940
#define IDS_KIND_REGRESSION_CURVE 941
#define IDS_KIND_REGRESSION_SURFACE 942
#define IDS_KIND_SURFACE 943
#define IDS_KIND_CONTOURS 944
#define IDS_KIND_CANDLESTICKS 945

// ---- strings: data role names
#define IDS_ROLE_X 1000
#define IDS_ROLE_Y 1001
#define IDS_ROLE_Z 1002
#define IDS_ROLE_LEGEND_LABELS 1003
#define IDS_ROLE_ROW_LABELS 1004
#define IDS_ROLE_COLUMN_LABELS 1005
#define IDS_ROLE_STAR_NAME_LABELS 1006
#define IDS_ROLE_DATAPOINT_LABELS 1007
#define IDS_ROLE_COLOR_CODING 1008
#define IDS_ROLE_DATA_VALUES 1009
#define IDS_ROLE_CATEGORY_LABELS 1010
#define IDS_ROLE_SERIES_LABELS 1011
#define IDS_ROLE_AXIS_LABELS 1012
#define IDS_ROLE_FITTED_Y_VALUES 1013
#define IDS_ROLE_FITTED_Z_VALUES 1014
#define IDS_ROLE_BUBBLE_LABELS 1015
#define IDS_ROLE_HEIGHT_VALUE 1016
#define IDS_ROLE_AREA_VALUE 1017
#define IDS_ROLE_STAR_POINT_LABELS 1018
#define IDS_ROLE_STAR_POINT_VALUES 1019
#define IDS_ROLE_BOX_PERCENTILES 1020
#define IDS_ROLE_BOX_VALUES 1021
#define IDS_ROLE_PIE_LABELS 1023
#define IDS_ROLE_SLICE_LABELS 1026
#define IDS_ROLE_SLICE_VALUES 1027
#define IDS_ROLE_TEST_NAME 1028
#define IDS_ROLE_TASK_DESCRIPTION 1029
#define IDS_ROLE_START_TIME 1030
#define IDS_ROLE_DURATION 1031
#define IDS_ROLE_DATES 1032
#define IDS_ROLE_HI_VALUES 1033
#define IDS_ROLE_LOW_VALUES 1034
#define IDS_ROLE_CLOSE_VALUES 1035
#define IDS_ROLE_OPEN_VALUES 1036
#define IDS_ROLE_X_VELOCITY 1037
#define IDS_ROLE_Y_VELOCITY 1038
#define IDS_ROLE_Z_VELOCITY 1039
#define IDS_ROLE_MEASUREMENT_NAME 1046
#define IDS_ROLE_TEST_VALUES 1047
#define IDS_ROLE_X_AXIS_LABELS 1048
#define IDS_ROLE_Y_AXIS_LABELS 1049
#define IDS_ROLE_BAR_VALUES 1050
#define IDS_ROLE_DISTRIBUTION_COUNT 1051
#define IDS_ROLE_CUMULATIVE_COUNT 1052
#define IDS_ROLE_NORMAL_DISTRIBUTION 1053
#define IDS_ROLE_NORMAL_CUMULATIVE 1054
#define IDS_ROLE_ERROR_VALUES 1055
#define IDS_ROLE_X_MIN_VALUES 1056
#define IDS_ROLE_X_MEAN_VALUES 1057
#define IDS_ROLE_X_MAX_VALUES 1058
#define IDS_ROLE_X_DEVIATION 1059
#define IDS_ROLE_Y_MIN_VALUES 1060
#define IDS_ROLE_Y_MEAN_VALUES 1061
#define IDS_ROLE_Y_MAX_VALUES 1062
#define IDS_ROLE_Y_DEVIATION 1063
#define IDS_ROLE_INPUT_Y_VALUES 1064
#define IDS_ROLE_FIRST_CURVE 1065
#define IDS_ROLE_CURVE_RANGE 1066
#define IDS_ROLE_INPUT_Z_VALUES 1067

// ---- rcdata: curve kinds and their role tables
#define IDR_CURVE_KINDS 1
#define IDR_ROLES_KIND_1 101
#define IDR_ROLES_KIND_0 102
#define IDR_ROLES_KIND_2 103
#define IDR_ROLES_KIND_14 104
#define IDR_ROLES_KIND_3 105
#define IDR_ROLES_KIND_4 106
#define IDR_ROLES_KIND_15 107
#define IDR_ROLES_KIND_5 108
#define IDR_ROLES_BOX_WHISKER 110
#define IDR_ROLES_KIND_7 111
#define IDR_ROLES_KIND_8 112
#define IDR_ROLES_KIND_9 113
#define IDR_ROLES_KIND_29 114
#define IDR_ROLES_KIND_10 115
#define IDR_ROLES_KIND_20 116
#define IDR_ROLES_KIND_11 117
#define IDR_ROLES_KIND_12 118
#define IDR_ROLES_KIND_13 120
#define IDR_ROLES_KIND_16 122
#define IDR_ROLES_KIND_28 123
#define IDR_ROLES_KIND_17 124
#define IDR_ROLES_KIND_18 125
#define IDR_ROLES_KIND_19 126
#define IDR_ROLES_KIND_21 127
#define IDR_ROLES_KIND_22 129
#define IDR_ROLES_KIND_23 130
#define IDR_ROLES_KIND_24 131
#define IDR_ROLES_KIND_25 132
#define IDR_ROLES_KIND_26 133
#define IDR_ROLES_KIND_30 134
#define IDR_ROLES_KIND_34 135
#define IDR_ROLES_KIND_31 136
#define IDR_ROLES_KIND_32 137
#define IDR_ROLES_KIND_33 138
#define IDR_ROLES_KIND_36 142

// ---- rcdata: graphics engine
// Probability axes: the major and minor tick values and the quantile table.
#define IDR_PROB_MAJOR_TICKS 7
#define IDR_PROB_MINOR_TICKS 8
#define IDR_PROB_QUANTILES 9

// ---- strings: surface, scatter and contour renderers
#define IDS_DRAWING_SURFACE 1403
#define IDS_DRAWING_DATA 1413
#define IDS_MAJOR_LEVEL 1470
#define IDS_MINOR_LEVEL 1471
