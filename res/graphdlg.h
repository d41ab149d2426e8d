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

// ---- bitmaps: graphics engine
// The strip of the shading levels; the fill patterns are named fill0 ... fill19.
#define IDB_SHADES  6
