// Ids of the other dialogs and of the shared resources: the shell's strings,
// menus, accelerator tables, commands, bitmaps, icons and cursors.
// #defines only, shared by the resource scripts and the C++ code. Keep them in
// blocks headed by the area, e.g. "// ---- dialog 5811: symbol format"; the
// resource compiler warns when two names of one kind share a number.
#pragma once

// ---- strings: shell
#define IDS_APP_NAME        1
#define IDS_UNTITLED        501
#define IDS_DOC_CLASS       502
#define IDS_SAVE_COPY_AS    592
#define IDS_SPLASH_NOTICE   596
#define IDS_UNEXPECTED_EOF  612
#define IDS_NO_MEMORY       625
#define IDS_NO_DISK_SPACE   626
#define IDS_CANNOT_OPEN     627
#define IDS_INIT_FAILED     2238
#define IDS_LINK_BUSY       2242
#define IDS_REDRAW_ABORTED  2802
#define IDS_SAVE_CLIPBOARD  2319
#define IDS_SAVE_CHANGES    2564
#define IDS_NO_WINDOW_MEMORY 2527
#define IDS_PRODUCT_NAME    57344

// ---- strings: rich text
#define IDS_ROTATE_FONT_FAILED 2214

// ---- strings: settings file, sections and keys
#define IDS_SETTINGS_SECTION         578
#define IDS_KEY_OPEN_SPREADSHEET     579
#define IDS_KEY_SHOW_MOUSE_POS       580
#define IDS_KEY_QUICK_START          582
#define IDS_DIRS_SECTION             583
#define IDS_WORKING_DIR_KEY          586
#define IDS_HOME_DIR_KEY             587
#define IDS_FONT_DIR_3D_KEY          588
#define IDS_SETTINGS_FILE            589
#define IDS_KEY_PROCESS_AUTO_RECALC  590
#define IDS_GALLERY_DIR_KEY 591
#define IDS_SECTION_CAPTION_DEFS     3500
#define IDS_SECTION_BULLET_DEFS      3501
#define IDS_SECTION_AXIS_LINE_DEFS   3502
#define IDS_SECTION_AXIS_LABEL_DEFS  3503
#define IDS_SECTION_AXIS_TITLE_DEFS  3504
#define IDS_SECTION_DATA_DEFS        3505
#define IDS_SECTION_GRAPH_DEFS       3506
#define IDS_SECTION_LEGEND_DEFS      3507
#define IDS_KEY_TYPEFACE             3600
#define IDS_KEY_POINT_SIZE           3601
#define IDS_KEY_BOLD                 3602
#define IDS_KEY_ITALIC               3603
#define IDS_KEY_UNDERLINE            3604
#define IDS_KEY_TEXT_COLOR           3605
#define IDS_KEY_ALIGNMENT            3606
#define IDS_KEY_LINE_SPACING         3607
#define IDS_KEY_DISTANCE             3608
#define IDS_KEY_LINE_COLOR           3609
#define IDS_KEY_LINE_WEIGHT          3610
#define IDS_KEY_GRID_WEIGHT          3611
#define IDS_KEY_TICK_WEIGHT          3612
#define IDS_KEY_TICK_LENGTH          3613
#define IDS_KEY_WIDTH                3614
#define IDS_KEY_HEIGHT               3615
#define IDS_KEY_PERSPECTIVE          3616
#define IDS_KEY_FILLED_BACKGROUND    3617
#define IDS_KEY_FILL_COLOR           3618

// ---- strings: colour and fill-pattern names
#define IDS_COLOR_BLACK       3300
#define IDS_COLOR_BLUE        3301
#define IDS_COLOR_CYAN        3302
#define IDS_COLOR_GREEN       3303
#define IDS_COLOR_MAGENTA     3304
#define IDS_COLOR_RED         3305
#define IDS_COLOR_YELLOW      3306
#define IDS_COLOR_WHITE       3307
#define IDS_COLOR_DK_BLUE     3308
#define IDS_COLOR_DK_CYAN     3309
#define IDS_COLOR_DK_GREEN    3310
#define IDS_COLOR_DK_MAGENTA  3311
#define IDS_COLOR_DK_RED      3312
#define IDS_COLOR_DK_YELLOW   3313
#define IDS_COLOR_DK_GRAY     3314
#define IDS_COLOR_LT_GRAY     3315
#define IDS_PATTERN_CLEAR     3320
#define IDS_PATTERN_SOLID     3321
#define IDS_PATTERN_5         3322
#define IDS_PATTERN_10        3323
#define IDS_PATTERN_20        3324
#define IDS_PATTERN_25        3325
#define IDS_PATTERN_30        3326
#define IDS_PATTERN_40        3327
#define IDS_PATTERN_50        3328
#define IDS_PATTERN_60        3329
#define IDS_PATTERN_70        3330
#define IDS_PATTERN_75        3331
#define IDS_PATTERN_80        3332
#define IDS_PATTERN_90        3333

// ---- strings: menu texts that replace an item under its own command id
#define IDS_MENU_CURVE_SYMBOLS  265
#define IDS_MENU_DATA_LABELS    266
#define IDS_MENU_ROW_HEIGHT     268
#define IDS_MENU_COLUMN_WIDTH   269
#define IDS_MENU_PARAGRAPH      288
#define IDS_MENU_ALIGNMENT      294
#define IDS_MENU_SLICE_FORMAT   2691
#define IDS_MENU_ADD_AXIS_TITLE 356
#define IDS_MENU_EDIT_AXIS_TITLE 2693

// ---- menus and accelerator tables
#define IDR_MENU_FRAME    1
#define IDR_MENU_CHART    2
#define IDR_MENU_SHEET    3
#define IDR_MENU_SHEET_TABS 20  // the spreadsheet window's context menus
#define IDR_MENU_SHEET_TABLE 21
#define IDR_MENU_SHEET_ROWS 22
#define IDR_MENU_SHEET_COLUMNS 23
#define IDR_MENU_SHEET_CELLS 24
#define IDR_ACCEL_FULL    1
#define IDR_ACCEL_TEXT    2
#define IDR_ACCEL_FIELDS  3
#define IDR_ACCEL_CELLS   4
// the drawing window's context menus, by selection
#define IDR_CONTEXT_SCREEN 30
#define IDR_CONTEXT_OBJECT 31
#define IDR_CONTEXT_TEXT 32
#define IDR_CONTEXT_GRAPH 33
#define IDR_CONTEXT_AXIS 34
#define IDR_CONTEXT_LEGEND 35
#define IDR_CONTEXT_DATA 36
#define IDR_CONTEXT_OBJECT_SHORT 37
#define IDR_CONTEXT_AXIS_TITLE 38

// ---- commands (menu items, accelerators and posted commands)
#define IDM_NEW                     101
#define IDM_OPEN                    102
#define IDM_CLOSE                   103
#define IDM_SAVE                    104
#define IDM_SAVE_AS                 105
#define IDM_INSERT_PICTURE          106
#define IDM_INSERT_TEXT_FILE        107
#define IDM_PAGE_SETUP              108
#define IDM_PRINT                   109
#define IDM_EXPORT_PICTURE          110
#define IDM_PRINT_SETUP             111
#define IDM_EXIT                    112
#define IDM_ABOUT                   113
#define IDM_NEW_CHART 120     // internal: a new untitled chart
#define IDM_POINTER_TOOL 295  // ends the current tool
#define IDM_NEW_TABLE               114
#define IDM_CHANGE_TABLE            115
#define IDM_SHEET_SAVE_DATA         150
#define IDM_SHEET_SAVE_DATA_AS      151
#define IDM_OPEN_CHART              160
#define IDM_UNDO                    200
#define IDM_CLEAR_FORMAT            201
#define IDM_CUT                     202
#define IDM_COPY                    203
#define IDM_PASTE                   204
#define IDM_PASTE_LINK              205
#define IDM_CLEAR                   206
#define IDM_SEND_TO_BACK            207
#define IDM_BRING_TO_FRONT          208
#define IDM_MOVE                    209
#define IDM_ROTATE_GRAPH            210
#define IDM_SIZE                    211
#define IDM_PASTE_FUNCTION          213
#define IDM_REDRAW                  214
#define IDM_SHOW_GUIDES             222
#define IDM_SNAP_TO_GRID            223
#define IDM_MOVE_FORWARD            225
#define IDM_MOVE_BACKWARD           226
#define IDM_SHEET_INSERT            230
#define IDM_SHEET_DELETE            231
#define IDM_SHEET_TRANSPOSE         232
#define IDM_CLEAR_TAG               233
#define IDM_CLEAR_LINK              234
#define IDM_SHEET_NUMBER            240
#define IDM_SHEET_CHARACTER         241
#define IDM_SHEET_ALIGNMENT         242
#define IDM_SHEET_BORDER            243
#define IDM_SHEET_ROW_HEIGHT        244
#define IDM_SHEET_COLUMN_WIDTH      245
#define IDM_TABLE_NAME              246
#define IDM_TRANSPARENT             248
#define IDM_DROP_SHADOW             249
#define IDM_LINE_STYLE              250
#define IDM_FILL                    251
#define IDM_STYLE                   254
#define IDM_NUMBERS                 257
#define IDM_COLOR                   258
#define IDM_CURVE_SYMBOLS           265
#define IDM_DATA_LABELS             266
#define IDM_PARAGRAPH               288
#define IDM_CHARACTER               291
#define IDM_POSITION                292
#define IDM_BACKDROP                354
#define IDM_ADD_AXIS                355
#define IDM_ADD_AXIS_TITLE          356
#define IDM_ADD_DATA                357
#define IDM_ADD_FORMULA             358
#define IDM_SELECT_TOOL 295
#define IDM_DRAW_ARROW              361
#define IDM_DRAW_CIRCLE             363
#define IDM_DRAW_LINE               365
#define IDM_DRAW_ARC                366
#define IDM_DRAW_RECTANGLE          367
#define IDM_DRAW_WEDGE              368
#define IDM_DRAW_CAPTION            369
#define IDM_DRAW_BEZIER             370
#define IDM_DRAW_POLYLINE           372
#define IDM_DRAW_POLYGON            373
#define IDM_ADD_LEGEND              374
#define IDM_CHANGE_DATA             375
#define IDM_CHANGE_GRAPH            376
#define IDM_ADD_GRAPH               377
#define IDM_TRANSPOSE_DATA          378
#define IDM_EDIT_PROCESSING         379
#define IDM_CREATE_VARIABLE         401
#define IDM_LIST_VARIABLES          402
#define IDM_DEFAULT_RANGES          405
#define IDM_DEFAULT_RANGE_FIRST     406   // one item per data role, to 417
#define IDM_DEFAULT_RANGE_LAST      417
#define IDM_RANGE_HIGHLIGHTER       418
#define IDM_REDRAW_GRAPH            420
#define IDM_FORMULA_SOLVER          429
#define IDM_EXPLORE_DATA            430
#define IDM_SPREADSHEET             434
#define IDM_FULL_SCREEN_PREVIEW     435
#define IDM_SAVE_DATA_AS            455
#define IDM_SAVE_DATA               458
#define IDM_RECALC_DATA             459
#define IDM_CURVE_FIT               463
#define IDM_SURFACE_FIT             464
#define IDM_SAVE_GALLERY_GRAPH      501
#define IDM_OPTIONS                 502
#define IDM_UNITS                   545
#define IDM_AUTO_RECALC             546
#define IDM_AUTO_REDRAW             547
#define IDM_FORCE_RECALC            548
#define IDM_DISPLAY_GRIDLINES       549
#define IDM_RANGE_ASSOCIATION_NONE  600
#define IDM_RANGE_ASSOCIATION_FIRST 601   // the curve list's entries, to 619
#define IDM_RANGE_ASSOCIATION_LAST  619
#define IDM_TILE                    700
#define IDM_CASCADE                 701
#define IDM_ARRANGE                 702
#define IDM_CLOSE_ALL               703
#define IDM_ZOOM_FIT                704
#define IDM_ZOOM_33                 705
#define IDM_ZOOM_50                 706
#define IDM_ZOOM_66                 707
#define IDM_ZOOM_100                708
#define IDM_ZOOM                    709
#define IDM_QUICKSTART              748
#define IDM_HELP_CONTENTS           749
#define IDM_HELP_BASICS 751
#define IDM_HELP_HOW_DO_I 752
#define IDM_HELP_GLOSSARY 753
#define IDM_FUNCTIONS_REFERENCE 754  // the Spreadsheet Functions list, for reference
#define IDM_HELP_WINDOW 755
#define IDM_HELP_SEARCH 756
#define IDM_TEXT_RULER              757
#define IDM_GREEK_SYMBOLS           758
#define IDM_MATH_SYMBOLS            759
#define IDM_TOOL_BAR                760
#define IDM_MSG_BAR                 761
#define IDM_DRAWING_TOOLS           764
#define IDM_KEY_PAGE_UP             1813
#define IDM_KEY_PAGE_DOWN           1814
#define IDM_KEY_END                 1815
#define IDM_KEY_HOME                1816
#define IDM_KEY_LEFT                1817
#define IDM_KEY_UP                  1818
#define IDM_KEY_RIGHT               1819
#define IDM_KEY_DOWN                1820
#define IDM_KEY_TAB                 1821
#define IDM_KEY_BACK_TAB            1822
#define IDM_KEY_EDIT                1824
#define IDM_GOTO_PAGE               1825
#define IDM_KEY_CTRL_PAGE_UP        1826
#define IDM_KEY_CTRL_PAGE_DOWN      1827
#define IDM_KEY_CTRL_END            1828
#define IDM_KEY_CTRL_HOME           1829
#define IDM_KEY_CTRL_LEFT           1830
#define IDM_KEY_CTRL_UP             1831
#define IDM_KEY_CTRL_RIGHT          1832
#define IDM_KEY_CTRL_DOWN           1833
#define IDM_FRAME_NONE              2519
#define IDM_FRAME_SINGLE            2520
#define IDM_FRAME_OFFSET            2521
#define IDM_FRAME_RAISED            2522
#define IDM_CHART_LINKS             6524
#define IDM_SHEET_LINKS             6525
#define IDM_INSERT_OBJECT           6532
#define IDM_PASTE_SPECIAL           6534
// the chart window's tool-bar and editor commands
#define IDM_NEW_SHEET_TOOL 121
#define IDM_PRINT_NOW 122
#define IDM_STOP_REDRAW 215
#define IDM_REDO 235
#define IDM_FILL_SWITCH 247
#define IDM_BOLD 270
#define IDM_ITALIC 271
#define IDM_UNDERLINE 272
#define IDM_ALIGN_LEFT 277
#define IDM_ALIGN_RIGHT 278
#define IDM_ALIGN_CENTRE 279
#define IDM_ALIGN_JUSTIFY 280
#define IDM_OLE_VERB_FIRST 6401  // the Object item's verbs, 6401-6415
#define IDM_OLE_VERB_LAST 6415
// the tool bar's fields, which take shown values like its toggles
#define IDC_TOOLBAR_FONT_NAME 296
#define IDC_TOOLBAR_FONT_SIZE 297
#define IDC_TOOLBAR_COLOR 298
#define IDC_TOOLBAR_ZOOM 300
#define IDC_TOOLBAR_SIZE_SPIN 299  // the spins beside the size and zoom fields
#define IDC_TOOLBAR_ZOOM_SPIN 301
// the tool bar's group titles
#define IDS_TOOL_GROUP_MAIN 1902
#define IDS_TOOL_GROUP_TEXT 1903
#define IDS_TOOL_GROUP_ANALYSIS 1904
#define IDC_TEXT_EDITOR 918  // the in-place text editor in a drawing window
#define IDC_EDITOR_VSCROLL 916  // its scroll bar, beside it in the drawing window
// formats an open text editor applies to its selection: lParam {record, mask}
#define IDM_EDITOR_APPLY_LAYOUT 930
#define IDM_EDITOR_APPLY_FORMAT 931
#define IDM_EDITOR_APPLY_FONT 932
#define IDM_EDITOR_APPLY_CHAR 933
#define IDC_TEXT_RULER 919      // the text ruler over it
// what the ruler and the symbol picker send an open text editor
#define IDM_EDITOR_LEFT_INDENT 262  // lParam: a ParagraphFormat
#define IDM_EDITOR_RIGHT_INDENT 263
#define IDM_EDITOR_FIRST_INDENT 264
#define IDM_EDITOR_TABS 293           // lParam: a ParagraphFormat, its tab stops
#define IDM_EDITOR_SELECTED_TEXT 834  // answers a new block with the selected text
#define IDM_EDITOR_TAKE_FORMATS 835   // the formats at the caret become current
#define IDM_EDITOR_SYMBOL 841         // lParam's low byte in the Symbol face at the caret
#define IDC_SYMBOL_PICKER 920   // the symbol picker

// ---- commands the program posts, and command ranges filled at run time
#define IDM_RECENT_FILE_FIRST    170   // the recent-file items, 170-173
#define IDM_FIRST_CHILD          720   // the Window menu's MDI children, from 720
#define IDM_QUICKSTART_AT_START  747   // posted at start-up: QuickStart when the option is on
#define IDM_TAB_LEAVING          1370  // asks a tabbed dialog's page before it is left
#define IDM_TAB_SHOWN            1371  // tells a page it is now shown

// ---- child windows of the frame and of its bars
#define IDC_STOP            215  // the tool bar's Stop button
#define IDC_MDI_CLIENT      899
#define IDC_PAGE_HSCROLL    915  // a chart window's children
#define IDC_PAGE_VSCROLL    916
#define IDC_PAGE_CORNER     917
#define IDC_PAGE_DRAW       929
#define IDC_TEXT_BAR 928         // a chart window's text bar
#define IDC_PANE_MAIN       905  // the message bar's panes
#define IDC_PANE_2          906
#define IDC_PANE_3          907
#define IDC_CENTRED_STATUS  908  // a status text with this id is centred
#define IDC_PANE_END        909
#define IDC_TOOL_BAR        910
#define IDC_MSG_BAR         911
#define IDC_ENTRY_BAR       934
#define IDC_ENTRY_EDIT 904                  // the entry bar's edit field
#define IDC_ENTRY_LABEL IDC_CENTRED_STATUS  // the entry bar's cell reference, centred
// a spreadsheet window's children; the pane children's ids repeat in every pane
#define IDC_SHEET_PANE_TL   10
#define IDC_SHEET_PANE_BL   11
#define IDC_SHEET_PANE_TR   12
#define IDC_SHEET_PANE_BR   13
#define IDC_SHEET_CORNER    14
#define IDC_SHEET_COLS      15
#define IDC_SHEET_ROWS      16
#define IDC_SHEET_VSPLIT    17  // the bar between top and bottom panes, and its box
#define IDC_SHEET_HSPLIT    18  // the bar between left and right panes, and its box
#define IDC_SHEET_CELLS     19
#define IDC_SHEET_NEXT_TABS 118
#define IDC_SHEET_PREV_TABS 119
#define IDC_SHEET_HSCROLL   915
#define IDC_SHEET_VSCROLL   916
#define IDC_SHEET_SIZE_BOX  917
#define IDC_SHEET_CELL_EDIT 927

// ---- dialog 4921: another copy is running
#define IDD_PREVIOUS_INSTANCE  4921
#define IDC_PI_LIST            1550
#define IDC_PI_RETURN          1551
#define IDC_PI_NEW             1552

// ---- dialog 4950: QuickStart
#define IDD_QUICKSTART         4950
#define IDC_QS_BUTTON_NEW      4800
#define IDC_QS_BUTTON_OPEN     4801
#define IDC_QS_BUTTON_GALLERY  4802
#define IDC_QS_DONT_SHOW       4806
#define IDC_QS_LABEL_NEW       4808
#define IDC_QS_LABEL_OPEN      4809
#define IDC_QS_LABEL_GALLERY   4810
#define IDC_QS_KEY_NEW         4820
#define IDC_QS_KEY_OPEN        4821
#define IDC_QS_KEY_GALLERY     4822

// ---- dialog 4900: New File (a chart, or a worksheet of the current chart)
#define IDD_NEW_FILE 4900
#define IDC_NEW_CHART 1101
#define IDC_NEW_SHEET 1102

// ---- dialog 4908: About
#define IDD_ABOUT 4908
#define IDC_ABOUT_TITLE 2200
#define IDC_ABOUT_VERSION 2202
#define IDC_ABOUT_NOTICE 2203
#define IDC_ABOUT_LOGO 2204
#define IDC_ABOUT_MEMORY 2205  // free global memory
#define IDC_ABOUT_SYSTEM 2206  // free resources: system, user and GDI
#define IDC_ABOUT_USER 2207
#define IDC_ABOUT_GDI 2208
#define IDS_ABOUT_VERSION 3740
#define IDS_ABOUT_KB_FREE 3741  // "%s KB Free", the number with its thousands marks
#define IDS_ABOUT_PERCENT 3742

// ---- dialog 4951: the splash
#define IDD_SPLASH          4951
#define IDC_SPLASH_VERSION  2202
#define IDC_SPLASH_NOTICE   2203
#define IDC_SPLASH_ANCHOR   2204

// ---- bitmaps: shell
#define IDB_SHEET_TAB 1  // the table tabs' ends
#define IDB_RADIO        2
#define IDB_DRAWING_TOOLS 20  // the drawing-tools palette, up and down
#define IDB_CHECK        3
#define IDB_TABS         25
#define IDB_TOOLS_FILE 21  // the tool groups' pictures, up and down
#define IDB_TOOLS_VIEW 22
#define IDB_TOOLS_TEXT 23
#define IDB_TOOLS_ANALYSIS 26
#define IDB_SPLASH       40
#define IDB_SPLASH_LINE  41

// ---- icons
#define IDI_CHART    1
#define IDI_SHEET    2
#define IDI_GALLERY  3

// ---- cursors
#define IDCUR_MOVE     10
#define IDCUR_EXPLORE  11
#define IDCUR_ZOOM     15
#define IDCUR_CELLS    16
#define IDCUR_VSPLIT   17
#define IDCUR_HSPLIT   18
#define IDCUR_TEXT     20
#define IDCUR_CAPTION  21
#define IDCUR_ROTATE   26

// ---- the options dialog and its pages
#define IDD_OPTIONS 5800
#define IDD_OPTIONS_GENERAL 5801
#define IDD_OPTIONS_TEXT 5803
#define IDD_OPTIONS_GRAPH 5804
#define IDD_OPTIONS_AXIS 5805
#define IDC_OPT_CATEGORIES 1000
#define IDC_OPT_HINT 1001
#define IDC_OPT_DIVIDER 5804
#define IDC_OPT_OPEN_SHEET 1101
#define IDC_OPT_MOUSE_POS 1102
#define IDC_OPT_QUICKSTART 1103
#define IDC_OPT_AUTO_RECALC 1104
#define IDC_OPT_FACE 1202
#define IDC_OPT_BOLD 1204
#define IDC_OPT_ITALIC 1205
#define IDC_OPT_UNDERLINE 1206
#define IDC_OPT_SIZE 1208
#define IDC_OPT_SIZE_SPIN 1209
#define IDC_OPT_COLOR 1211
#define IDC_OPT_ALIGNMENT 1402
#define IDC_OPT_AUTO_SPACE 1403
#define IDC_OPT_LINE 1406
#define IDC_OPT_BEFORE 1408
#define IDC_OPT_AFTER 1410
#define IDC_OPT_WIDTH 1502
#define IDC_OPT_HEIGHT 1504
#define IDC_OPT_FILL_FRAME 1506
#define IDC_OPT_LINE_COLOR 1508
#define IDC_OPT_FILL_COLOR 1510
#define IDC_OPT_WEIGHT 1602
#define IDC_OPT_WEIGHT_SPIN 1603
#define IDC_OPT_GRID 1605
#define IDC_OPT_GRID_SPIN 1606
#define IDC_OPT_TICK 1608
#define IDC_OPT_TICK_SPIN 1609
#define IDC_OPT_TICK_LENGTH 1611
#define IDC_OPT_TICK_LENGTH_SPIN 1612
// the categories, a string list in their order; the codes are the element kinds
#define IDS_OPT_CAPTION 3200
#define IDS_OPT_BULLETED 3201
#define IDS_OPT_AXIS_LINE 3202
#define IDS_OPT_AXIS_LABELS 3203
#define IDS_OPT_AXIS_TITLE 3204
#define IDS_OPT_DATA 3205
#define IDS_OPT_GRAPH_FRAME 3206
#define IDS_OPT_LEGEND 3207
#define IDS_OPT_GENERAL 3208

// ---- help
#define IDS_HELP_FILE 577         // the help file beside the program
#define IDS_HELP_KEY_BASICS 3051  // the keywords the Help commands look up
#define IDS_HELP_KEY_HOW_DO_I 3052
#define IDS_HELP_KEY_GLOSSARY 3053
#define IDS_HELP_KEY_WINDOW 3054
