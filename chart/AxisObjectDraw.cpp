/*
 * Draws one axis of a graph on a page. The graph record, its first curve and the document's style
 * pools are gathered into an AxisDrawData, the axis is entered in the role table, and the drawer
 * for its role runs once, or twice for a broken axis. The axis record's above-break state tells
 * the passes apart and is cleared again at the end. Label texts are fetched through a callback,
 * and only for axes that are neither value nor date.
 */
#include "chart/AxisObjectDraw.h"

#include "axes/AxisDraw.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/GraphAxes.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "gfx/View.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

void DrawByRole(const AxisDrawData& d, AxisRecord* axis, int graphType) {
  switch (axis->axisType) {
    case kAxisRoleX: DrawXAxis(d, axis, IsXYZGraphType(graphType)); break;
    case kAxisRoleY: DrawYAxis(d, axis, IsXYZGraphType(graphType)); break;
    case kAxisRoleZ: DrawZAxis(d, axis); break;
    case kAxisRolePolarRadius: DrawPolarRadiusAxis(IsXYZGraphType(graphType), d); break;
    case kAxisRolePolarAngle: DrawPolarAngleAxis(IsXYZGraphType(graphType), d); break;
    case kAxisRoleSmithResistance: DrawSmithResistanceAxis(IsXYZGraphType(graphType), d); break;
    case kAxisRoleSmithReactance: DrawSmithReactanceAxis(IsXYZGraphType(graphType), d); break;
    default: break;
  }
}

// The label texts of a label or category axis: the first curve's category
// variable (a point index, the X side) or its series variable (a series
// index, the Y side).
struct CategoryLabels {
  ChartDoc* doc;
  CCurveRole* category;
  CCurveRole* series;
};

// The index is a series on the Y side and a point on the X side: index 3 is looked up as (3, 0) or
// (0, 3). Returns 0 when there is no variable or sheet.
int ReadCategoryLabel(const void* context, int side, int index, char* out, int size) {
  const auto* c = static_cast<const CategoryLabels*>(context);
  CCurveRole* var = side ? c->series : c->category;
  const Worksheet* sheet = var ? DataVariableSheet(c->doc, var) : nullptr;
  if (!sheet || size <= 0) return 0;
  return side ? GetVariableText(sheet, index, 0, out, static_cast<size_t>(size), var)
              : GetVariableText(sheet, 0, index, out, static_cast<size_t>(size), var);
}

}  // namespace

void DrawAxisObject(ChartDoc* doc, HGLOBAL graph, HGLOBAL axis) {
  AxisRecord* record = LockedAxisRecord(axis);
  if (!record) return;
  ClearHitRecords(axis);
  DataLock<GraphRecord> g(PageObjGetData(graph));
  if (!g) return;
  // A graph may have no curve; `c` is then null, and so is the mapping given to the drawers.
  HGLOBAL curve = DocFirstCurveOfGraph(doc, graph);
  DataLock<CurveRecord> c(curve ? PageObjGetData(curve) : HGLOBAL());
  // The test keeps an unknown role from writing past the table.
  if (record->axisType < kAxisRoleCount) AxisRoleTable()[record->axisType] = record;
  SetPlotCubeBounds(AppView().cube);
  const StylePools pools = DocStylePools(doc);
  CurveMapping mapping{g.get(), c.get(), {}};
  AxisDrawData d;
  d.object = axis;
  d.graph = g.get();
  d.curve = c ? &mapping : nullptr;
  d.pools = &pools;
  d.numberFormats = &doc->numberFormats;
  d.depth = c ? c->boxDepth : 0;
  CategoryLabels labels{doc, nullptr, nullptr};
  // Holds the address of `labels`, so the variables filled in below are seen by the callback. Both
  // live only for this call.
  const TickLabelSource source{ReadCategoryLabel, &labels};
  if (c && record->scaleClass != kAxisValue && record->scaleClass != kAxisDate) {
    PrepareCurveVariables(doc, PageObjGetData(curve), CurveLabelSide(c.get()));
    labels.category = CurveVars().categoryVar, labels.series = CurveVars().seriesVar;
    d.labels = &source;
  }
  const int passes = (record->flags & kAxisBreakOn) ? 2 : 1;
  AxisClearAboveBreak(record);
  // The first pass runs with the above-break state clear and the second with it set, and the axis
  // is placed anew each time.
  for (int pass = 0; pass < passes; ++pass) {
    PlaceAxis(mapping);
    DrawByRole(d, record, g->graphType);
    AxisSetAboveBreak(record);
  }
  // The loop also sets the state after its last pass, so it has to be cleared here.
  AxisClearAboveBreak(record);
}

void RegisterAxisDrawer() { AppPageDrawers().axis = DrawAxisObject; }
