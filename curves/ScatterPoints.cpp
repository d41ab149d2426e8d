// Scatter points (2-D and X,Y,Z): a symbol and its anchor lines at every
// point of the line layout inside the plot bounds, no connecting lines; the
// data labels after every series, and symbol legend entries.
#include "curves/ScatterPoints.h"

#include <algorithm>

#include "chart/ChartDoc.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "curves/LineContext.h"
#include "curves/LineFamily.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "base/Status.h"

namespace {

constexpr uint8_t kAnchorHorizontal = 0x01, kAnchorVertical = 0x02, kAnchorXY = 0x04;
constexpr int kHitKind = 16, kHitSubKind = 10;
// Rough ceiling on the hit records of one series; DrawScatterPoint turns it into a step between
// recorded points.
constexpr int kHitsPerSeries = 64;

// Strokes one line from the point w to the given end. It starts its own path, so each anchor is
// drawn separately.
void Anchor(const double* w, double x, double y, double z) {
  GfxNewPath();
  GfxMoveTo3D(w[0], w[1], w[2], 0);
  GfxLineTo3D(x, y, z, 0);
  GfxStroke();
}

constexpr FramePass kScatterPasses[] = {{DrawScatterPoint, false}};

bool BeginScatterPass(void* context, int, int16_t, const ElementAttrs&, int32_t points) {
  auto* c = static_cast<LineCurveContext*>(context);
  const RendererFrame& f = *c->frame;
  // Shading is requested only when the frame has it; the hit pass is requested regardless, and
  // DrawScatterPoint tests that flag before it records a point.
  StartLinePass(c, (f.is3D ? kPass3D : 0) | kPassHits | (f.shading ? kPassShading : 0), points);
  return true;
}

}  // namespace

int32_t DrawScatterPoint(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<LineCurveContext*>(context);
  RendererFrame& f = *c->frame;
  // The step is the point count divided by 64, rounded up: 1000 points give 1063 / 64 = 16, so
  // about 63 are recorded. An empty count still gives 1, which keeps the modulo below from
  // dividing by zero.
  if (c->counter == 0 && (c->passFlags & kPassHits))
    c->hitStep = std::max(1, (c->seriesPoints + kHitsPerSeries - 1) / kHitsPerSeries);
  ElementAttrs attrs;
  FrameElementAttrs(f, c->elementKind, point->series, point->pointIndex, &attrs);
  PassPoint p;
  MapPassPoint(*c, *point, &p);
  // Returning 1 skips the point and lets the walk go on, where 0 would stop it. The counter stays
  // as it was, so the hit step counts drawn points.
  if (!PointInPlot(*c, p.world)) return 1;
  FrameApplyAttrs(f, attrs.attrs);
  // Has to follow FrameApplyAttrs, so that the anchors get this pen style whatever the attributes
  // selected.
  GfxSetPenStyle(0);
  const uint8_t anchors = f.curve->anchors;
  const double* w = p.world;
  const float* back = AppView().backPlane;
  // Each anchor keeps two of the point's coordinates and takes the third from the back plane: z
  // here, then y, then x.
  if (anchors & kAnchorXY) Anchor(w, w[0], w[1], back[0]);
  if (anchors & kAnchorVertical) Anchor(w, w[0], back[2], w[2]);
  if (anchors & kAnchorHorizontal) Anchor(w, back[1], w[1], w[2]);
  SymbolClass kind;
  int shape, font;
  if (SymbolOf(attrs, &kind, &shape, &font)) {
    double value;
    // A point without a shading value falls back to the line colour of its attributes.
    const COLORREF color =
        ShadingValue(*c, *point, &value) ? ColorMapLookup(&f.colorMap, value) : AttrsLineColor(f, attrs);
    DrawSymbol3D(&f.pools, w[0], w[1], w[2], kind, shape, font, color, attrs.symbolSize);
  }
  if ((c->passFlags & kPassHits) && c->counter % c->hitStep == 0)
    AppendHitRecord(f.curveObject, p.device.x, p.device.y, kHitKind, kHitSubKind, f.side, c->elementKind, point->series,
                    point->pointIndex);
  ++c->counter;
  return 1;
}

void DrawScatterPoints(HGLOBAL context, int side) {
  RendererFrame frame;
  if (!BeginRendererFrame(context, side, kFrameNoStatus, ForEachLineSeries, &frame)) return;
  ShowStatusId(IDS_DRAWING_DATA);
  LineCurveContext line{};
  StartLineFamily(&frame, &line);
  line.connection = kConnectNone;
  FrameSeriesWalk walk{ForEachLinePoint, kScatterPasses, 1, true, BeginScatterPass, &line};
  // A walk that returns false skips the labels and the legend, but the frame is still ended.
  if (WalkFrameSeries(frame, walk)) {
    LineFamilyLabels(&frame, ForEachLinePoint, -1);
    LineFamilyLegend(&frame, &line, ForEachLineSeries);
  }
  EndRendererFrame(&frame);
}
