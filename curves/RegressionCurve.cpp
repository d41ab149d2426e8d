// Regression curves: the fitted values as a line of the line family, with a
// residual pass drawing from each fitted point to its measured value, a
// symbol and a hit record at the measured value when it lies in the plot.
#include "chart/ChartDoc.h"
#include "chart/FrameSeam.h"
#include "curves/LineCurve.h"
#include "curves/LineFamily.h"
#include "curves/RegressionPoints.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"

namespace {

constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr int16_t kMeasuredPart = 1;  // the residuals and measured points

// Indexed by the same pass number as kRegressionPasses below, so both arrays must keep equal
// length and order.
constexpr FamilyPass kRegressionPassKinds[] = {FamilyPass::Area, FamilyPass::Segments, FamilyPass::Anchors,
                                               FamilyPass::Residuals, FamilyPass::Symbols};

bool BeginRegressionPass(void* context, int pass, int16_t, const ElementAttrs& attrs, int32_t points) {
  return StartFamilyPass(static_cast<LineCurveContext*>(context), kRegressionPassKinds[pass], attrs, points);
}

// Only the last pass runs outside the plot-area clip. Residual lines are therefore cut at the plot
// edge, and the fitted points' symbols are painted over them.
constexpr FramePass kRegressionPasses[] = {{FillAreaPoint, false},     {StrokeLinePoint, false},
                                           {DrawAnchorLines, false},   {DrawResidualPoint, false},
                                           {DrawPointSymbol, true}};

}  // namespace

int32_t DrawResidualPoint(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<LineCurveContext*>(context);
  RendererFrame& f = *c->frame;
  // While nothing has been counted yet, a 0 ends the whole pass at its first point when the
  // residuals are switched off.
  if (c->counter == 0 && !(f.curve->displayByte & kShowResiduals)) return 0;
  // A residual needs a y read from the role, not the index standing in for it, and a valid
  // measured value. Such points are passed over without counting, so the hit step below counts
  // drawn residuals only.
  if (!(point->flags & kPointFromY) || !(point->flags & kPointInputYValid)) return 1;
  double fitted[3], measured[3];
  FrameMapPoint(f, point->x, point->y, 0.0, fitted, nullptr);
  FrameMapPoint(f, point->x, point->inputY, 0.0, measured, nullptr);
  ElementAttrs attrs;
  FrameElementAttrs(f, kMeasuredPart, point->series, point->pointIndex, &attrs);
  GfxSelectLineStyle(DocGetLineStyle(f.doc, attrs.attrs.lineStyle));
  GfxSetPenStyle(0);
  GfxNewPath();
  GfxMoveTo3D(fitted[0], fitted[1], fitted[2], 0);
  GfxLineTo3D(measured[0], measured[1], measured[2], 0);
  GfxStroke();
  // Only the measured end is tested. A residual that leaves the plot still has its line, but gets
  // neither symbol nor hit record.
  if (FramePointInPlot2D(f, measured[0], measured[1])) {
    SymbolClass kind;
    int shape, font;
    if (SymbolOf(attrs, &kind, &shape, &font))
      DrawSymbol3D(&f.pools, measured[0], measured[1], measured[2], kind, shape, font, AttrsLineColor(f, attrs),
                   attrs.symbolSize);
    if ((c->passFlags & kPassHits) && c->counter % c->hitStep == 0)
      AddHitPoint(f.curveObject, measured[0], measured[1], measured[2], kHitKind, kHitSubKind, f.side, kMeasuredPart,
                  point->series, point->pointIndex);
  }
  ++c->counter;
  return 1;
}

void DrawRegressionCurve(HGLOBAL context, int side) {
  RendererFrame frame;
  if (!BeginRendererFrame(context, side, kFrameFlat, ForEachRegressionSeries, &frame)) return;
  LineCurveContext line;
  StartLineFamily(&frame, &line);
  // The walk runs from last to first, so series 0 is painted last and ends up on top. The 5 must
  // match the number of entries in kRegressionPasses.
  FrameSeriesWalk walk{ForEachRegressionPoint, kRegressionPasses, 5, true, BeginRegressionPass, &line};
  // After an abort the labels and the legend are left out, but the frame is still ended so that
  // the locked data is released.
  if (WalkFrameSeries(frame, walk)) {
    LineFamilyLabels(&frame, ForEachRegressionPoint, -1);
    LineFamilyLegend(&frame, &line, ForEachRegressionSeries);
  }
  EndRendererFrame(&frame);
}
