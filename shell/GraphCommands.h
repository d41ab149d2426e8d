// Graph commands of a chart window: Add Graph and Change Graph through the
// Graph Selection dialog, and the graphs they build or rebuild.
#pragma once

#include <cstdint>

#include "chart/GraphStyles.h"
#include "win/user.h"

class ChartDoc;
class Worksheet;

// What Graph Selection is asked and what it answers.
struct GraphStyleRequest {
  HWND owner;
  HWND caller;
  GraphStyleSelection* selection;
  Worksheet* sheet;
  uint8_t gallery;      // the Gallery button ended the dialog
  uint16_t styleId;     // the chosen style's name id
  uint16_t processing;  // the chosen row's processing flag
  uint16_t galleryResult;
};

// 1 when a style (or a gallery graph) was chosen.
int ShowGraphSelection(GraphStyleRequest* request);
int GraphSelectionCommand(HWND window);
int ChangeGraphStyleCommand(HWND window);
// Rebuilds the selected graphs (one per selected curve) in the style, or
// makes one new graph in the default rectangle when none is selected. The
// first new graph, or 0.
HGLOBAL CreateGraphsOfStyle(ChartDoc* doc, int style_id, int curve_kind, int process_kind, Worksheet* sheet);
// One new graph of the style in the default rectangle for the worksheet (one
// is picked or made when none is given). The graph, its axes and its curve
// go back in `list` when one is given.
struct GraphFromSheetRequest {
  int processKind;
  int curveKind;
  HGLOBAL* list;
  Worksheet* sheet;
  int styleId;
  ChartDoc* doc;
};
int CreateGraphFromSheet(const GraphFromSheetRequest& request);
// Add Graph in a spreadsheet window: Graph Selection, then a new graph of
// its worksheet whose curve the window then highlights.
int CreateGraphFromSheetWindow(HWND sheet_window);
// Transpose Data and Change Data on the selected curves (with the curves of
// selected graphs); 0 when there are none.
int TransposeCurveData(HWND window);
int ChangeCurveWorksheet(HWND window);
// View > Spreadsheet: the worksheet behind the selected curve (its input or
// output data when it is processed) or a chosen one, in its window.
int OpenCurveSheet(HWND window);
