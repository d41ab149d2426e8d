// Lines, X-Y and X-Y-Z curves: per visible series, last to first, the area,
// the segments and the anchors inside the plot-area clip, then the symbols;
// the data labels of every series above them; the legend entries.
#include "curves/LineCurve.h"

#include <memory>

#include "chart/CurveExtents.h"
#include "chart/PageDraw.h"
#include "curves/LineContext.h"
#include "curves/LineFamily.h"
#include "curves/PairedPoints.h"
#include "curves/RegressionPoints.h"
#include "text/TextBlockSeam.h"

namespace {

constexpr FramePass kLinePasses[] = {
    {FillAreaPoint, false}, {StrokeLinePoint, false}, {DrawAnchorLines, false}, {DrawPointSymbol, true}};
constexpr FamilyPass kLinePassKinds[] = {FamilyPass::Area, FamilyPass::Segments, FamilyPass::Anchors,
                                         FamilyPass::Symbols};

bool BeginLinePass(void* context, int pass, int16_t, const ElementAttrs& attrs, int32_t points) {
  return StartFamilyPass(static_cast<LineCurveContext*>(context), kLinePassKinds[pass], attrs, points);
}

}  // namespace

void DrawLineCurve(HGLOBAL context, int side) {
  RendererFrame frame;
  if (!BeginRendererFrame(context, side, 0, ForEachLineSeries, &frame)) return;
  LineCurveContext line{};
  StartLineFamily(&frame, &line);
  FrameSeriesWalk walk{ForEachLinePoint, kLinePasses, 4, true, BeginLinePass, &line};
  if (WalkFrameSeries(frame, walk)) {
    LineFamilyLabels(&frame, ForEachLinePoint, -1);
    LineFamilyLegend(&frame, &line, ForEachLineSeries);
  }
  EndRendererFrame(&frame);
}

void RegisterLineRenderers() {
  PageDrawers& d = AppPageDrawers();
  d.curveRenderers[RENDER_LINES] = DrawLineCurve;
  d.curveRenderers[RENDER_REGRESSION] = DrawRegressionCurve;
  d.curveRenderers[RENDER_PAIRED] = DrawPairedCurves;
  CurveExtentsSlots& e = AppCurveExtents();
  e.regressionCurve = GetRegressionCurveExtents;
  e.pairedCurve = GetPairedCurveExtents;
}
