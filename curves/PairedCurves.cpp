// Paired X-Y curves: each block of the Curve Range drawn as an X-Y curve of
// its own, first to last, flat in any graph, its data labels drawn before
// the next curve so that a later curve may cover them.
#include "curves/LineCurve.h"
#include "curves/LineFamily.h"
#include "curves/PairedPoints.h"

namespace {

constexpr FamilyPass kPairedPassKinds[] = {FamilyPass::Area, FamilyPass::Segments, FamilyPass::Anchors,
                                           FamilyPass::Symbols};
constexpr int kLabelPass = 4;

bool BeginPairedPass(void* context, int pass, int16_t, const ElementAttrs& attrs, int32_t points) {
  if (pass == kLabelPass) return true;
  return StartFamilyPass(static_cast<LineCurveContext*>(context), kPairedPassKinds[pass], attrs, points);
}

}  // namespace

void DrawPairedCurves(HGLOBAL context, int side) {
  RendererFrame frame;
  if (!BeginRendererFrame(context, side, kFrameFlat, ForEachPairedSeries, &frame)) return;
  LineCurveContext line;
  StartLineFamily(&frame, &line);
  {
    DataLabels labels(&frame);
    const FramePass passes[] = {{FillAreaPoint, false},   {StrokeLinePoint, false},
                                {DrawAnchorLines, false}, {DrawPointSymbol, true},
                                {DrawDataLabel, true, labels.Context()}};
    FrameSeriesWalk walk{ForEachPairedPoint, passes, 5, false, BeginPairedPass, &line};
    if (WalkFrameSeries(frame, walk)) LineFamilyLegend(&frame, &line, ForEachPairedSeries);
  }
  EndRendererFrame(&frame);
}
