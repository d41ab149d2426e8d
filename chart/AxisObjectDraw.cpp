#include "chart/AxisObjectDraw.h"

#include "chart/ChartDoc.h"
#include "chart/GraphAxes.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "gfx/AxisDraw.h"
#include "gfx/View.h"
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

}  // namespace

void DrawAxisObject(ChartDoc* doc, HGLOBAL graph, HGLOBAL axis) {
  AxisRecord* record = LockedAxisRecord(axis);
  if (!record) return;
  ClearHitRecords(axis);
  DataLock<GraphRecord> g(PageObjGetData(graph));
  if (!g) return;
  HGLOBAL curve = DocFirstCurveOfGraph(doc, graph);
  DataLock<CurveRecord> c(curve ? PageObjGetData(curve) : HGLOBAL());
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
  const int passes = (record->flags & kAxisBreakOn) ? 2 : 1;
  AxisClearAboveBreak(record);
  for (int pass = 0; pass < passes; ++pass) {
    PlaceAxis(mapping);
    DrawByRole(d, record, g->graphType);
    AxisSetAboveBreak(record);
  }
  AxisClearAboveBreak(record);
}

void RegisterAxisDrawer() { AppPageDrawers().axis = DrawAxisObject; }
