// The style dialogs of curves: one launcher picks the dialog by the curve's
// kind and hands it working copies of the curve's kind data and of the
// graph's record; OK stores both back (and a changed kind rebuilds the
// graph), Cancel leaves every byte as it was. The controls the dialogs
// share (index options, overlay grid, 2-D fonts) and the fill that follows
// the index options live here too.
#pragma once

#include <cstdint>
#include <functional>

#include "chart/KindRecords.h"
#include "win/user.h"

class ChartDoc;

struct GraphStyleContext {
  ChartDoc* doc;
  HGLOBAL graph;
  HGLOBAL curve;
  int side;
  int curveKind;   // of the side
  int curveCount;  // curves in the graph
  CurveRecord copy;
  GraphRecord graphCopy;
  int newKind;  // the side's kind chosen in the dialog; -1 for no change
};

// The dialog of a curve kind; 0 when the kind has none.
uint16_t StyleDialogOfKind(int curve_kind);

// Runs the style dialog of the curve's side. `before_store` runs after OK,
// before anything is stored (the caller's undo snapshot), told whether the
// graph is to be rebuilt for a new kind (its axes change then too). 1 on OK.
int RunGraphStyleDialog(ChartDoc* doc, HGLOBAL curve, int side,
                        const std::function<void(bool rebuilt)>& before_store = {});

// The shared controls, those the dialog's template has.
void LoadSharedStyleControls(HWND dialog, const GraphStyleContext& c);
void StoreSharedStyleControls(HWND dialog, GraphStyleContext* c);
// The index byte rebuilt from the listed boxes (the others cleared).
uint8_t IndexFlagsFromBoxes(HWND dialog, const int* ids, int count);

// What the fill becomes on OK to agree with the index options.
enum class FillFollows { None, Kept };
// The curve's fill style with its kind set: solid under a colour map or
// indexed fill colours, a pattern for indexed patterns, else none or kept.
// A full pool keeps the old style after "Insufficient memory".
void RepoolCurveFill(GraphStyleContext* c, FillFollows otherwise);

// A number field of the dialog kept to 0 .. limit; text that is no number
// keeps `had`.
int ReadStyleField(HWND dialog, int id, int limit, int had);

// What one style dialog does: fill its controls from the copies, store them
// back on OK, and tie them together as the user clicks them.
struct StyleDialogHandlers {
  void (*load)(HWND dialog, const GraphStyleContext& c);
  void (*store)(HWND dialog, GraphStyleContext* c);
  void (*clicked)(HWND dialog, UINT id, GraphStyleContext* c);
};
// Runs a style dialog's template with its handlers: IDOK or IDCANCEL.
int RunStyleDialog(HWND owner, uint16_t template_id, const StyleDialogHandlers& handlers, GraphStyleContext* c);

// The dialogs, each ending with IDOK or IDCANCEL.
int RunBarStyleDialog(HWND owner, GraphStyleContext* c);
int RunLineStyleDialog(HWND owner, GraphStyleContext* c);
int RunGanttStyleDialog(HWND owner, GraphStyleContext* c);
int RunParetoStyleDialog(HWND owner, GraphStyleContext* c);
int RunColumnErrorStyleDialog(HWND owner, GraphStyleContext* c);
int RunRibbonStyleDialog(HWND owner, GraphStyleContext* c);
// Hi-Lo-Close Chart Style and Candlestick Chart Style share one procedure.
int RunHiLoStyleDialog(HWND owner, uint16_t template_id, GraphStyleContext* c);
