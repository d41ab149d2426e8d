// Lines, X-Y and X-Y-Z curves: per visible series, last to first, the area,
// the segments and the anchors inside the plot-area clip, then the symbols;
// the data labels of every series above them; the legend entries.
#include "curves/LineCurve.h"

#include <memory>

#include "chart/PageDraw.h"
#include "curves/LineContext.h"
#include "curves/LineFamily.h"
#include "text/TextBlockSeam.h"

namespace {

enum LinePass { kAreaPass, kSegmentPass, kAnchorPass, kSymbolPass };

constexpr FramePass kLinePasses[] = {
    {FillAreaPoint, false}, {StrokeLinePoint, false}, {DrawAnchorLines, false}, {DrawPointSymbol, true}};

bool BeginLinePass(void* context, int pass, int16_t, const ElementAttrs& attrs, int32_t points) {
  auto* c = static_cast<LineCurveContext*>(context);
  const bool filled = attrs.attrs.flags & SA_FILLED;
  const bool is3D = c->frame->is3D;
  uint8_t flags = LineFamilyPassFlags(*c->frame);
  switch (pass) {
    case kAreaPass:
      if (!filled || is3D) return false;
      flags |= c->frame->shading ? kPassShading : 0;
      break;
    case kSegmentPass:
    case kSymbolPass:
      flags |= (c->frame->shading && (is3D || !filled)) ? kPassShading : 0;
      flags |= pass == kSegmentPass ? kPassHits : 0;
      break;
    default: break;
  }
  StartLinePass(c, flags, points);
  return true;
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
}
