/*
 * Draws a curve object by preparing its graph's axes, building a curve context and sending the
 * sides that show to DrawCurve. The source side goes before the processed one, and both are
 * repeated in each axis-break pass. Registration puts DrawCurveObject in the page drawer's table,
 * through which the page drawing reaches it.
 */
#include "curves/CurveDrawer.h"

#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kKindSurface = 11;
constexpr int kKindContours3D = 28;

// The source side shows unless a processed side replaces it; a surface kept
// under its own 3-D contours is drawn by the contour renderer instead.
bool SourceSideShows(const CurveRecord& c) {
  if (!c.processKind || !(c.sideFlags & CURVE_SIDE_PROCESSED)) return true;
  if (!(c.sideFlags & CURVE_SIDE_KEEP_SOURCE)) return false;
  // Side 1 then draws the surface itself, in the right order with its contours; showing side 0 too
  // would draw it twice.
  return !(c.curveKind[0] == kKindSurface && c.curveKind[1] == kKindContours3D);
}

bool ProcessedSideShows(const CurveRecord& c, HGLOBAL context) {
  // A processed side also needs its sheet; without one there is nothing to draw from.
  return c.processKind && (c.sideFlags & CURVE_SIDE_PROCESSED) && CurveContextSideSheet(context, 1);
}

void DrawSide(ChartDoc* doc, const CurveRecord* curve, HGLOBAL context, int side, void* depthList) {
  ElementAttrs attrs;
  GetElementAttrs(doc, curve, -1, -1, -1, side, &attrs);
  const StylePools pools = DocStylePools(doc);
  // The curve's attributes become the current drawing state before its renderer starts.
  GfxApplyAttrs(&pools, &attrs.attrs);
  DrawCurve(depthList, context, side, curve->curveKind[side]);
}

}  // namespace

void DrawCurveObject(ChartDoc* doc, HGLOBAL graph, HGLOBAL curve, void* depthList) {
  if (!doc || !graph || !DocGetWorksheet(doc, DocCurveWorksheet(doc, curve, 1))) return;
  DataLock<GraphRecord> g(PageObjGetData(graph));
  DataLock<CurveRecord> c(PageObjGetData(curve));
  if (!g || !c) return;
  // Axes come first, before the context is built and the break passes are counted.
  PrepareGraphAxes(c.get(), g->graphType);
  HGLOBAL context = CurveContextBuild(doc, curve);
  if (!context) return;
  const int passes = AxisBreakPassCount();
  for (int pass = 0; pass < passes; ++pass) {
    SelectAxisBreakPass(pass);
    if (SourceSideShows(*c)) DrawSide(doc, c.get(), context, 0, depthList);
    if (ProcessedSideShows(*c, context)) DrawSide(doc, c.get(), context, 1, depthList);
  }
  CurveContextFree(context);
}

void RegisterCurveDrawer() { AppPageDrawers().curve = DrawCurveObject; }
