// Format > Style by the kind of the first selected object.
#include "shell/FormatCommands.h"

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ArrowStyle.h"
#include "chart/ChartDoc.h"
#include "chart/GraphAxes.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/PointEdit.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "chart/TextEdit.h"
#include "dialogs/AxisDialog.h"
#include "dialogs/AxisTitle.h"
#include "dialogs/GraphStyle.h"
#include "shell/ChartCommandTargets.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

constexpr int kPrimaryVerb = 0;

int FormatArrow(HWND window, ChartDoc* doc, HGLOBAL arrow) {
  SaveFormattingUndo(window);
  if (EditArrowStyle(doc, PageObjGetData(arrow)) == IDCANCEL) return 1;
  InvalidateObjectArea(window, arrow);
  SetPageModified(window);
  return 1;
}

int FormatAxis(HWND window, ChartDoc* doc, HGLOBAL axis) {
  if (PageObjGetDisplayKind(axis) == DISPLAY_AXIS_TITLE) {
    if (!RunAxisTitleDialog(window, PageObjGetData(axis), [window] { SaveFormattingUndo(window); })) return 1;
    InvalidatePage(window);
    SetPageModified(window);
    return 1;
  }
  HGLOBAL graph = DocOwningGraph(doc, axis);
  // The snapshot comes after OK: a Cancelled dialog keeps the last step's undo.
  const auto snapshot = [window] { SaveFormattingUndo(window); };
  if (!RunAxisDialog(doc, PageObjGetData(axis), IsAxisUsedByCurves(axis), graph, IDS_AXIS_TAB_STYLE, snapshot))
    return 1;
  InvalidateGraphScaling(graph);
  InvalidatePage(window);
  SetPageModified(window);
  return 1;
}

// The graph is recorded with the curve: a style dialog changes the graph's
// record too. (The axes stay out: they scale themselves again from the
// graph.) A new kind gives the graph new axes, which drops the undo as a
// change of graph type does, so nothing is recorded for it.
void SaveCurveFormattingUndo(HWND window, HGLOBAL graph, HGLOBAL curve, bool rebuilt) {
  if (rebuilt) return;
  HGLOBAL parts;
  if (!HandleListAppend(&parts, graph) || !HandleListAppend(&parts, curve)) {
    HandleListRemove(&parts, HGLOBAL());
    NoMemoryMessage();
    return;
  }
  SaveChartUndoState(window, kOperationFormatting, parts);
  HandleListRemove(&parts, HGLOBAL());
}

int FormatCurve(HWND window, ChartDoc* doc, HGLOBAL curve, int side) {
  HGLOBAL graph = DocOwningGraph(doc, curve);
  if (!graph) return 0;
  // The snapshot comes after OK: a Cancelled dialog keeps the last step's undo.
  const auto snapshot = [=](bool rebuilt) { SaveCurveFormattingUndo(window, graph, curve, rebuilt); };
  if (!RunGraphStyleDialog(doc, curve, side, snapshot)) return 1;
  InvalidatePage(window);
  SetPageModified(window);
  return 1;
}

int FormatGraph(HWND window, ChartDoc* doc, HGLOBAL graph) {
  HGLOBAL curve = DocFirstCurveOfGraph(doc, graph);
  if (!curve) return 0;
  return FormatCurve(window, doc, curve, CurveHasProcessing(PageObjGetData(curve)) ? 1 : 0);
}

}  // namespace

int FormatSelection(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc || AppPointEdit()) return 0;
  HGLOBAL first = HandleListItem(DocSelectionList(doc));
  switch (PageObjGetKind(first)) {
    case OBJ_OLE:
      if (auto activate = AppChartCommandTargets().activateOleObject) activate(kPrimaryVerb, first);
      return 1;
    case OBJ_TEXT: ToggleObjectSelected(first); return BeginTextEdit(window, nullptr, first) ? 1 : 0;
    case OBJ_ARROW: return FormatArrow(window, doc, first);
    case OBJ_AXIS: return FormatAxis(window, doc, first);
    case OBJ_GRAPH: return FormatGraph(window, doc, first);
    case OBJ_CURVE: return FormatCurve(window, doc, first, CurveSelectionOnOutput(first));
    default: return 0;
  }
}

void RegisterFormatCommands() { AppChartCommandTargets().formatSelection = FormatSelection; }
