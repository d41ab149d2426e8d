// Vector plots drawn series by series: the arrows, anchors and hit records
// inside the plot-area clip, then the symbols and labels outside it.
#include "curves/VectorPlot.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartDoc.h"
#include "chart/DrawShapes.h"
#include "chart/FrameSeam.h"
#include "curves/ColorMapShading.h"
#include "curves/CurveLegend.h"
#include "curves/LineContext.h"
#include "curves/LockedCurveData.h"
#include "curves/SurfaceGrid.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/LineStyle.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"

namespace {

// Draws each series of a vector plot in two passes over its points. DrawVectorCurve fills one
// VectorContext with everything that stays the same, and DrawVectorPoint, called back for each
// point, reads the pass flags there to know what to draw. The greatest magnitude must be known
// before any arrow is scaled, and the hit step and pass flags must be set before each series is
// walked. Each arrow is mapped from data to world coordinates, scaled on the screen if asked, and
// then projected.
constexpr uint8_t kColorOptionColorMap = 0x02;
constexpr uint8_t kScalingMask = 0x03;
constexpr uint8_t kAnchorYZ = 0x01, kAnchorXZ = 0x02, kAnchorXY = 0x04;
constexpr uint8_t kLabelShown = 15;
constexpr int kLabelGapUnit = 10;
constexpr int kTwipsPerPoint = 20;
constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr int16_t kExtentsAnchor = 2;
constexpr int kHitsPerSeries = 64;
constexpr int32_t kShortMax = 32767;

struct DevicePoint {
  int16_t x, y, depth;
};

DevicePoint Project(const double* w) {
  DevicePoint p;
  GfxProjectPoint(w[0], w[1], w[2], &p.x, &p.y, &p.depth);
  return p;
}

int16_t ClampShort(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -kShortMax, kShortMax)); }

// Tests a point by clipping a segment whose two ends are that same point. Copies are passed
// because the clipping may move the ends it is given.
bool InCube(const double* w) {
  double a[3] = {w[0], w[1], w[2]}, b[3] = {w[0], w[1], w[2]};
  return ClipSegmentToCube(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2]) != 0;
}

bool InWorld(const double* w) {
  for (int i = 0; i < 3; ++i)
    if (w[i] < -0.5 || w[i] > 0.5) return false;
  return true;
}

// The screen length the scaling gives the arrow, in twips of the projected
// x, y and depth together; -1 leaves the tip where the data puts it.
int32_t ScreenLength(const VectorContext& c, const VectorPoint& p) {
  if (c.scaling == kSameSize) return c.arrowLength;
  // The third component counts only when its role is present.
  const double magnitude =
      std::hypot(p.vx, p.vy, (p.flags & kVecVZ) ? p.vz : 0.0);  // squares would overflow past 1e154
  // The longest vector gets the full arrow length and the others their share: magnitude 5 out of
  // 20 with a length of 400 gives 100.
  if (c.scaling == kLinearScale)
    return static_cast<int32_t>(std::trunc(magnitude * c.arrowLength / c.largestMagnitude));
  if (magnitude == 0) return 0;
  // Three decades span the whole range: a tenth of the largest magnitude gives two thirds of the
  // length, and a thousandth or less gives 0.
  const double f = std::max(0.0, 1.0 + std::log10(magnitude / c.largestMagnitude) / 3.0);
  return static_cast<int32_t>(std::trunc(c.arrowLength * f));
}

// Moves the tip along the projected direction to the scaled length, in a
// copy of the view without perspective; the kept view returns on every path.
void ScaleTip(const VectorContext& c, const VectorPoint& p, const double* base, double* tip) {
  if (c.scaling == kUnscaled) return;
  // With nothing but zero vectors there is no scale to divide by, so the tip stays put. Same-size
  // arrows go on, since their largest magnitude is left at 0 and not used.
  if (c.scaling != kSameSize && c.largestMagnitude == 0) return;
  const ViewTransform kept = AppView();
  // Without perspective a length on the screen does not depend on depth, so the tip can be moved
  // in proportion and projected back in the same view.
  AppView().perspective = 0;
  const DevicePoint b = Project(base), t = Project(tip);
  // The coordinates are 16-bit, but the sum of three squared differences can exceed 32 bits, hence
  // the wide type.
  const int64_t dx = t.x - b.x, dy = t.y - b.y, dd = t.depth - b.depth;
  const int64_t len = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy + dd * dd)));
  // Base and tip that fall on the same projected point give no direction, and the tip is left
  // alone.
  if (len != 0) {
    const int64_t length = ScreenLength(c, p);
    // Multiplies before dividing to keep the integer precision: dx 30 and dy 40 give len 50, so a
    // length of 100 moves the tip by 60 and 80.
    GfxUnprojectPoint(ClampShort(b.x + dx * length / len), ClampShort(b.y + dy * length / len),
                      ClampShort(b.depth + dd * length / len), &tip[0], &tip[1], &tip[2]);
  }
  AppView() = kept;
}

void Anchors(const VectorContext& c, const double* b) {
  // The planes are stored in the order z, x, y, which is why the XY anchor, running along z, ends
  // at back[0].
  const float* back = AppView().backPlane;
  const struct {
    uint8_t bit;
    double x, y, z;
  } anchors[] = {{kAnchorXY, b[0], b[1], back[0]}, {kAnchorXZ, b[0], back[2], b[2]}, {kAnchorYZ, back[1], b[1], b[2]}};
  for (const auto& a : anchors) {
    // The bits are independent, so one base point can have up to three anchor lines.
    if (!(c.curve->anchors & a.bit)) continue;
    GfxNewPath();
    GfxMoveTo3D(b[0], b[1], b[2], kExtentsAnchor);
    GfxLineTo3D(a.x, a.y, a.z, kExtentsAnchor);
    GfxStroke();
  }
}

// DrawSymbol3D draws nothing for these.
bool SymbolShown(uint16_t symbolWord) {
  // Asked before the point is mapped, so that the symbol pass can skip points with nothing to
  // show.
  const auto kind = static_cast<SymbolClass>((symbolWord & kSymbolClassMask) >> kSymbolClassShift);
  return kind != kSymbolNone && !(kind == kSymbolShape && (symbolWord & kSymbolTypeMask) == 0);
}

void Label(const VectorContext& c, const ElementAttrs& a, const VectorPoint& p, POINT at) {
  int h, v;
  LabelPositionAnchors(a.labelByte, &h, &v);
  ResetTextBlock(c.label);
  FormatNumberLabel(&a.attrs, a.labelByte, p.labelText, p.y, 100.0, c.label);
  SetTextBlockPosition(at.x, at.y, c.label);
  // The gap grows in steps of 10 with the curve's label distance, away from the projected base of
  // the arrow.
  SetTextBlockPlacement(h, v, kLabelGapUnit * c.curve->labelDistance, c.label);
  LayoutTextBlock(AppDrawContext().outputDC, c.label);
  AddTextBlockExtents(c.label);
}

}  // namespace

int16_t VectorArrowLength(int16_t points) {
  // 72 points give 1440 twips; from 1639 points on the result stays at 32767.
  return static_cast<int16_t>(std::clamp<int32_t>(int32_t{points} * kTwipsPerPoint, 0, kShortMax));
}

int16_t VectorHeadSize(uint8_t ratio, int16_t length) {
  // A ratio of 50 with a length of 500 gives 83.
  return static_cast<int16_t>(std::trunc(ratio * 0.01 * length * 0.3333333333333333));
}

// Returns 1 even for points it leaves out, because 0 would stop the walk; only a null point or
// context does that.
int32_t DrawVectorPoint(VectorPoint* point, void* context) {
  auto* c = static_cast<VectorContext*>(context);
  if (!point || !c) return 0;
  const VectorPoint& p = *point;
  ElementAttrs a;
  GetElementAttrs(c->doc, c->curve, 0, p.series, p.pointIndex, c->side, &a);
  const bool symbol = (c->passFlags & kVecPassSymbols) && SymbolShown(a.symbolWord);
  const bool label = (c->passFlags & kVecPassLabels) && a.labelByte > kLabelShown && c->label;
  // Ends early when this pass has nothing to draw for the point, before any mapping or projection.
  if (!(c->passFlags & (kVecPassArrows | kVecPassAnchors | kVecPassHits)) && !symbol && !label) return 1;
  double base[3], tip[3];
  MapDataPointVec(c->mapping, p.x, p.y, p.z, base);
  // The velocity is added in data units and the sum is mapped, so the tip follows the axis scaling
  // just as a data point would.
  MapDataPointVec(c->mapping, p.x + p.vx, p.y + p.vy, p.z + ((p.flags & kVecVZ) ? p.vz : 0.0), tip);
  // Must run before ScaleTip, so that the data decides and not the drawn length. An arrow with
  // either end inside the cube is kept.
  if (c->graph && c->graph->cubeLimit && (p.flags & kVecZ) && !InCube(base) && !InCube(tip)) return 1;
  ScaleTip(*c, p, base, tip);
  POINT b, t;
  GfxProjectToPoint(base[0], base[1], base[2], &b);
  GfxProjectToPoint(tip[0], tip[1], tip[2], &t);
  // Changes only this local copy; the element's stored fill setting stays as it is.
  a.attrs.flags |= SA_FILLED;
  GfxApplyAttrs(&c->pools, &a.attrs);
  // Comes after the attributes are applied, since they would otherwise put their own colours back.
  if (c->shading && (p.flags & kVecColorValid)) {
    const COLORREF color = ColorMapLookup(&c->colorMap, p.colorValue);
    GfxSetFillColor(color);
    GfxSetPenColor(color);
  }
  if (c->passFlags & kVecPassArrows) DrawArrow(t.x, t.y, b.x, b.y, c->shaftWidth, c->headSize);
  if (c->passFlags & kVecPassAnchors) Anchors(*c, base);
  if (symbol)
    DrawSymbol3D(&c->pools, base[0], base[1], base[2],
                 static_cast<SymbolClass>((a.symbolWord & kSymbolClassMask) >> kSymbolClassShift),
                 a.symbolWord & kSymbolTypeMask, (a.symbolWord & kSymbolFontMask) >> kSymbolFontShift,
                 a.attrs.secondColor, a.symbolSize);
  if (label) Label(*c, a, p, b);
  // Thins out the hit records: only points whose ordinal is a multiple of the step are recorded,
  // each with its base and tip as far as they lie in the world cube.
  if ((c->passFlags & kVecPassHits) && p.ordinal % c->hitStep == 0) {
    for (const double* w : {base, tip})
      if (InWorld(w))
        AddHitPoint(c->curveObject, w[0], w[1], w[2], kHitKind, kHitSubKind, c->side, 0, p.series, p.pointIndex);
  }
  return 1;
}

void DrawVectorCurve(HGLOBAL context, int side, int /*is3D: both kinds draw alike*/) {
  ChartDoc* doc = CurveContextDoc(context);
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock block;
  InitTextBlock(curveObject, &block);
  LockedCurveData locked(context, side);
  CurveData* data = locked.get();
  if (!data) {
    DestroyTextBlock(&block);
    return;
  }
  // Zeroed at the start, so shading is off and the largest magnitude is 0 unless set below.
  VectorContext c{};
  c.doc = doc;
  c.data = data;
  c.curve = data->curve;
  c.graph = data->graph;
  c.curveObject = curveObject;
  c.side = static_cast<int16_t>(side);
  c.label = &block;
  c.pools = DocStylePools(doc);
  c.mapping = CurveMappingOf(data);
  c.scaling = data->curve->styleOptions & kScalingMask;
  if (c.scaling != kSameSize) {
    VectorMagnitudes m{};
    // Series -1 takes in all series, so arrows of different series share one scale and can be
    // compared.
    ForEachVectorPoint(doc, data->curveData, side, -1, AccumulateVectorMagnitude, &m);
    c.largestMagnitude = m.greatest;
  }
  const LineStyle* line = DocGetLineStyle(doc, data->curve->attrs.lineStyle);
  c.shaftWidth = line ? line->width : 0;
  c.arrowLength = VectorArrowLength(data->curve->boxDepth);
  c.headSize = VectorHeadSize(data->curve->symbolWidth, c.arrowLength);
  // -1 means that no palette was reserved and nothing has to be put back at the end.
  int16_t restorePalette = -1;
  if (data->curve->colorOptions & kColorOptionColorMap) {
    c.shading = true;
    c.colorMap = GraphColorMap(data->graph);
    restorePalette = ReserveColorMapPalette(c.colorMap);
    ElementAttrs whole;
    GetElementAttrs(doc, c.curve, 0, -1, -1, side, &whole);
    AddCurveLegendEntries(data, 0, whole, LegendKind::Band);
  }
  // Hidden series are counted too, so that n matches the running series numbers; they are skipped
  // inside the loop.
  const int32_t series = ForEachVectorSeries(doc, data->curveData, side, 1, nullptr, nullptr, nullptr);
  for (int32_t n = 0; n < series; ++n) {
    // Leaves the loop rather than the function, so the palette and the text block are still
    // cleaned up.
    if (CheckUserAbort()) break;
    CurveDataSetPoint(data, n);
    ElementAttrs a;
    GetElementAttrs(doc, c.curve, 0, n, -1, side, &a);
    if ((a.elementMask & kElemFlag2) && (a.elementMask & kElemFlag2Value)) continue;
    // A shaded plot already has its single band entry, so line entries are added only without
    // shading.
    if (!c.shading) AddCurveLegendEntries(data, 0, a, LegendKind::Line);
    const int32_t count = ForEachVectorPoint(doc, data->curveData, side, n, nullptr, nullptr);
    // Rounds up, so a series records at most 64 points: 200 points give a step of 4 and 50
    // recorded points. The lower bound of 1 keeps an empty series from giving a zero divisor.
    c.hitStep = std::max(1, (count + kHitsPerSeries - 1) / kHitsPerSeries);
    BeginPlotAreaClip(c.mapping);
    c.passFlags = kVecPassArrows | kVecPassAnchors | kVecPassHits;
    ForEachVectorPoint(doc, data->curveData, side, n, DrawVectorPoint, &c);
    EndPlotAreaClip();
    // Symbols and labels wait until the clip has ended, so those at the edge of the plot area are
    // drawn whole.
    c.passFlags = kVecPassSymbols | kVecPassLabels;
    ForEachVectorPoint(doc, data->curveData, side, n, DrawVectorPoint, &c);
  }
  if (restorePalette >= 0) SetPaletteSuppressed(restorePalette);
  DestroyTextBlock(&block);
}
