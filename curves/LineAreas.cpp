// The area pass of the line family: the region between the curve and its
// fill plane, filled in sub-paths that the path buffer can hold, shaded in
// quadrilaterals, or in smoothed strips.
#include "curves/LineContext.h"
#include "axes/AxisMap.h"
#include "gfx/ColorMap.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"

namespace {

// A sub-path is filled and a new one begun before the path buffer is full.
constexpr int32_t kSubPathLimit = kPathPoints - 2;

// Compared with the curve's areaMode byte. FillBaseValue has no case for kFillZero, so it shares
// the default with unknown modes and gives 0.0.
enum FillMode : uint8_t { kFillDown = 1, kFillUp = 2, kFillLeft = 3, kFillRight = 4, kFillZero = 5 };

// The colour-map value along the fill plane.
double FillBaseValue(uint8_t mode) {
  // Either role may have no axis record; the value along the plane is then 0.0.
  const AxisRecord* x = AxisRoleTable()[kAxisRoleX];
  const AxisRecord* y = AxisRoleTable()[kAxisRoleY];
  switch (mode) {
    case kFillDown: return y ? y->rangeStart : 0.0;
    case kFillUp: return y ? y->rangeEnd : 0.0;
    case kFillLeft: return x ? x->rangeStart : 0.0;
    case kFillRight: return x ? x->rangeEnd : 0.0;
    default: return 0.0;
  }
}

// A point without a colour value takes the plane's value, so fillBaseValue must be set before the
// first call.
double CornerValue(const LineCurveContext& c, const CurvePoint& p) {
  double v;
  return ShadingValue(c, p, &v) ? v : c.fillBaseValue;
}

// The corners run round the outline: base and point of a, then point and base of b. Swapping one
// pair would make the sides cross.
void ShadedQuad(const LineCurveContext& c, const PassPoint& a, const PassPoint& b) {
  const ColorMapCorner corners[4] = {{a.base.x, a.base.y, c.fillBaseValue},
                                     {a.device.x, a.device.y, CornerValue(c, a.point)},
                                     {b.device.x, b.device.y, CornerValue(c, b.point)},
                                     {b.base.x, b.base.y, c.fillBaseValue}};
  ColorMapFillQuad(&c.frame->colorMap, corners);
}

void FillPiece(LineCurveContext* c, int s, bool cubic) {
  POINT points[kSmoothPiecePoints], bases[kSmoothPiecePoints];
  double values[kSmoothPiecePoints];
  SmoothWindowPiece(*c, c->window.points, s, cubic, points);
  SmoothWindowPiece(*c, c->window.bases, s, cubic, bases);
  SmoothWindowValues(*c, s, cubic, values);
  FillSmoothedStrip(c, points, bases, values, c->window.steps);
}

// PathPoint adds its lines through here, so that subPathPoints keeps pace with the path buffer.
void LineToCounted(LineCurveContext* c, POINT p) {
  GfxLineTo(p.x, p.y, 1);
  ++c->subPathPoints;
}

void FillAndClose() {
  GfxClosePath();
  GfxFill();
}

// The unshaded area as one path, cut into sub-paths that share an edge.
void PathPoint(LineCurveContext* c, const PassPoint& p) {
  const bool closed = c->passFlags & kPassClosed;
  // An open area starts on the fill plane and rises to the point; a closed one starts at the point
  // itself. Either way the count is 2 afterwards.
  if (c->counter == 0) {
    GfxNewPath();
    const POINT start = closed ? p.device : p.base;
    GfxMoveTo(start.x, start.y, 1);
    c->subPathPoints = 1;
    LineToCounted(c, p.device);
  } else {
    LineToCounted(c, p.device);
    // The sub-path goes down to this point's base and is filled; the next starts at that base and
    // rises to the same point. The shared edge leaves no gap, and the count restarts at 2.
    if (c->subPathPoints >= kSubPathLimit) {
      LineToCounted(c, p.base);
      FillAndClose();
      GfxNewPath();
      GfxMoveTo(p.base.x, p.base.y, 1);
      c->subPathPoints = 1;
      LineToCounted(c, p.device);
    }
  }
  if (!IsLastPoint(*c)) return;
  // A single point leaves a count of 2, and so does a split at the last point, whose area is
  // already filled. Neither encloses anything more.
  if (c->subPathPoints < 3) {
    GfxNewPath();
    return;
  }
  if (!closed) LineToCounted(c, p.base);
  FillAndClose();
}

// Joins neighbouring points, so 5 points give 4 quads, and a closed outline a fifth from last to
// first.
void ShadedPoint(LineCurveContext* c, const PassPoint& p) {
  if (c->counter > 0) ShadedQuad(*c, c->previous, p);
  if (IsLastPoint(*c) && (c->passFlags & kPassClosed) && c->counter > 0) ShadedQuad(*c, p, c->first);
}

}  // namespace

void FillSmoothedStrip(LineCurveContext* c, const POINT* points, const POINT* bases, const double* values, int steps) {
  if (steps < 2) return;
  if (c->passFlags & kPassShading) {
    for (int i = 0; i + 1 < steps; ++i) {
      const ColorMapCorner corners[4] = {{bases[i].x, bases[i].y, c->fillBaseValue},
                                         {points[i].x, points[i].y, values[i]},
                                         {points[i + 1].x, points[i + 1].y, values[i + 1]},
                                         {bases[i + 1].x, bases[i + 1].y, c->fillBaseValue}};
      ColorMapFillQuad(&c->frame->colorMap, corners);
    }
    return;
  }
  // Out along the points and back along the bases: 50 steps make a path of 100 points.
  GfxNewPath();
  GfxMoveTo(points[0].x, points[0].y, 1);
  for (int i = 1; i < steps; ++i) GfxLineTo(points[i].x, points[i].y, 1);
  for (int i = steps - 1; i >= 0; --i) GfxLineTo(bases[i].x, bases[i].y, 1);
  FillAndClose();
}

int32_t FillAreaPoint(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<LineCurveContext*>(context);
  PassPoint p;
  MapPassPoint(*c, *point, &p);
  MapPassBase(*c, &p);
  // Set up once per pass, before the branches below read window.active and fillBaseValue. Without
  // a fill the 0 ends the pass at its first point.
  if (c->counter == 0) {
    if (AppDrawState().fillKind == kNoFill) return 0;
    GfxSetPenStyle(kNoLine);
    c->first = p;
    StartSmoothing(c);
    if (c->passFlags & kPassShading) c->fillBaseValue = FillBaseValue(c->frame->curve->areaMode);
  }
  if (c->window.active)
    PushSmoothingPoint(c, p, CornerValue(*c, *point), FillPiece);
  else if (c->passFlags & kPassShading)
    ShadedPoint(c, p);
  else
    PathPoint(c, p);
  // Advanced last: the helpers test the counter for the first and last point, and ShadedPoint
  // needs previous to be the point before this one.
  ++c->counter;
  c->previous = p;
  return 1;
}
