// Changing a graph that exists: another graph type with new axes, or one
// more curve of a style.
#include <algorithm>
#include <utility>

#include "calc/CurvePtrArray.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "res/misc.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

void RepaintDoc(ChartDoc* doc) {
  if (HWND window = DocGetWindow(doc))
    if (HWND draw = GetDlgItem(window, IDC_PAGE_DRAW)) InvalidateRect(draw, nullptr, TRUE);
}

int32_t FrameWidth(HGLOBAL graph) {
  int32_t r[4];
  return GetGraphFrameExtents(graph, r) ? r[2] - r[0] : 0;
}

// Runs from the end of the group to its start, so a deletion moves just objects already visited
// and the remaining indices stay right. Undo copies are left in place.
void DeleteGraphAxes(ChartDoc* doc, HGLOBAL graph) {
  int start = DocObjectIndex(doc, graph);
  for (int i = DocGroupEnd(doc, start); i > start; --i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) == OBJ_AXIS && !PageObjIsUndoCopy(o)) DocDeleteObjectAt(doc, i);
  }
}

}  // namespace

// Turns the graph into the type of the style record and replaces its axes, while its curves stay.
// The undo state is discarded first.
int ChangeGraphType(ChartDoc* doc, HGLOBAL graph, const GraphStyleRecord& r) {
  if (!doc || PageObjGetKind(graph) != OBJ_GRAPH) return 0;
  DiscardChartUndo();
  // The old width has to be measured before the type and view change, since the frame is computed
  // from both.
  int32_t w0 = FrameWidth(graph);
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->graphType = static_cast<uint16_t>(r.graphType);
    if (r.graphType == 12) g->quadrants = 3;
  }
  PageObjResetView(graph);
  ViewParams v;
  PageObjGetViewParams(graph, &v);
  switch (r.graphType) {
    case 7:
    case 10:
    case 11:
    case 13:
      // These sizes matter for their proportions, as the rescaling below brings the frame back to
      // its old width. If the old frame was 8640 wide and the new one measures 4320, all three
      // scales double.
      v.scaleX = 4320;
      v.scaleY = 2880;
      v.scaleZ = 2880;
      break;
    case 9: v.scaleX = v.scaleY = v.scaleZ = 1440; break;
    default:
      v.scaleX = v.scaleY = 2880;
      v.scaleZ = 1440;
      break;
  }
  PageObjSetViewParams(graph, v);
  RescaleGraphView(graph, w0, FrameWidth(graph));
  DeleteGraphAxes(doc, graph);
  for (int i = 0; i < r.axisCount; ++i) {
    int k = std::min(i, 2);
    AxisTemplate t;
    bool has = GetAxisTemplate(r.axisTemplate[k], &t);
    HGLOBAL axis = CreateAxisObject(doc, r.axisType[k], has ? &t : nullptr, r.graphType);
    if (!axis) return 0;
    // The axis copies its series labelling from the graph's first curve; a graph without curves
    // skips this.
    if (HGLOBAL curve = DocFirstCurveOfGraph(doc, graph)) NameSeriesOnAxis(axis, curve, r.graphType);
    PlaceInGraphGroup(doc, graph, axis);
  }
  InvalidateGraphScaling(graph);
  return 1;
}

// Adds a curve of the given style to a graph that exists and returns it, or null when the record
// is unknown, the sheet is not one of this document's, or the curve cannot be made.
HGLOBAL AddCurveToGraph(HGLOBAL graph, Worksheet* sheet, int record_index) {
  ChartDoc* doc = PageObjGetDoc(graph);
  GraphStyleRecord r;
  if (!doc || PageObjGetKind(graph) != OBJ_GRAPH || !GetGraphStyle(record_index, &r)) return HGLOBAL();
  int sheet_index = -1;
  for (int i = 0; i < DocWorksheetCount(doc); ++i)
    if (DocGetWorksheet(doc, i) == sheet) sheet_index = i;
  if (sheet_index < 0) return HGLOBAL();
  // The graph's present type is used, not the type in the style record, because the curve has to
  // suit the graph it joins.
  int graph_type;
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    graph_type = g->graphType;
  }
  HGLOBAL curve = CreateCurveFromStyle(doc, record_index, -1, graph_type);
  if (!curve) return NoMemoryMessage(), HGLOBAL();
  PlaceInGraphGroup(doc, graph, curve);
  CurveSetSourceSheet(PageObjGetData(curve), sheet_index);
  if (r.processKind) AttachStyleProcessing(doc, curve, r.processKind, r.processSubtype);
  InvalidateGraphScaling(graph);
  DocSetModified(doc, 1);
  RepaintDoc(doc);
  // Undoing takes the new curve away; the graph it joined stays.
  HGLOBAL made;
  // The list names just the curve, and is emptied again once the undo state has been saved.
  if (HandleListAppend(&made, curve)) SaveChartUndoState(DocGetWindow(doc), kOperationNewObject, made);
  HandleListRemove(&made, HGLOBAL());
  return curve;
}

// Exchanges the identities of roles 0 and 1 on one side, where any nonzero side means the second.
// Whatever else the two role objects hold stays with them, so their contents in effect trade
// places. Returns 0 if the role array cannot be reached, and 1 otherwise, even when one of the two
// roles is missing.
int SwapFirstTwoRoles(HGLOBAL curve_data, int side) {
  DataLock<CurveRecord> c(curve_data);
  CurvePtrArray* roles = c ? CurveArrayFromId(c->roles[side ? 1 : 0]) : nullptr;
  if (!roles) return 0;
  // Runs before the roles are looked up, so the scan modes are swapped even when the pair is
  // incomplete.
  SwapRoleScanModes(roles);
  int a = FindById(0, RoleKey::RoleId, roles), b = FindById(1, RoleKey::RoleId, roles);
  CCurveRole* first = a >= 0 ? RoleAt(roles, a) : nullptr;
  CCurveRole* second = b >= 0 ? RoleAt(roles, b) : nullptr;
  if (!first || !second) return 1;
  // The three identifying fields must move together, or a role would be found under one id while
  // carrying the code of the other.
  std::swap(first->roleId, second->roleId);
  std::swap(first->roleCode, second->roleCode);
  std::swap(first->secondIdWord, second->secondIdWord);
  roles->Changed();
  return 1;
}
