// The segment pass of the line family: one path per series stroked at its
// end, pieces between shaded points, smoothed pieces through a window of
// four points, and thinned hit records.
#include <cmath>
#include <limits>

#include "chart/PageObject.h"
#include "curves/LineContext.h"
#include "gfx/ColorMap.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/Smoothing.h"
#include "gfx/View.h"

namespace {

constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr int32_t kHitsPerSeries = 64;
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A plain stroked segment, or one shaded between two colour values.
void Segment(const LineCurveContext& c, POINT a, double va, POINT b, double vb) {
  if (!std::isnan(va) && !std::isnan(vb)) {
    ColorMapDrawLine(&c.frame->colorMap, a.x, a.y, va, b.x, b.y, vb);
    return;
  }
  GfxNewPath();
  GfxMoveTo(a.x, a.y, 1);
  GfxLineTo(b.x, b.y, 1);
  GfxStroke();
}

void StrokePiece(LineCurveContext* c, int s, bool cubic) {
  POINT points[kSmoothPiecePoints];
  double values[kSmoothPiecePoints];
  SmoothWindowPiece(*c, c->window.points, s, cubic, points);
  SmoothWindowValues(*c, s, cubic, values);
  DrawSmoothedRun(c->window.steps, points, values, c);
}

double PointValue(const LineCurveContext& c, const CurvePoint& p) {
  double v;
  return ShadingValue(c, p, &v) ? v : kNoValue;
}

// The unshaded line: one path through every point, open or closed, the
// points after the first handed on a block at a time.
void StartPath(POINT d) {
  GfxNewPath();
  GfxMoveTo(d.x, d.y, 1);
}

void FinishPath(LineCurveContext* c) {
  if (!(c->passFlags & kPassClosed)) {
    GfxStroke();
  } else if (c->counter >= 2) {
    GfxLineTo(c->first.device.x, c->first.device.y, 1);
    GfxStroke();
  } else {
    GfxNewPath();  // two points make no closed outline
  }
}

// The pending points into the path, and the path stroked after the last.
void FlushPathPoints(LineCurveContext* c, bool last) {
  GfxLineToPoints(c->pending, c->pendingCount, 1);
  c->pendingCount = 0;
  if (last) FinishPath(c);
}

void AddPathPoint(LineCurveContext* c, POINT d) {
  c->pending[c->pendingCount++] = d;
  const bool last = IsLastPoint(*c);
  if (c->pendingCount < kPendingPathPoints && !last) return;
  FlushPathPoints(c, last);
}

// The pending values mapped under the plain mapping and handed on. Out of
// line, so that queueing a point saves and restores few registers.
[[gnu::noinline]] void MapPendingValues(LineCurveContext* c, bool last) {
  // The maps and the count held apart from the points they write.
  const PlainPointMap plain = c->plain;
  const FlatProjection flat = c->flat;
  const int n = c->pendingCount;
  const double *xs = c->pendingX, *ys = c->pendingY;
  POINT* out = c->pending;
  if (StraightPlainAxis(plain.x) && StraightPlainAxis(plain.y) && !plain.quadrantGap) {
    for (int i = 0; i < n; ++i)
      out[i] = ProjectFlatPoint(flat, MapStraightAxis(plain.x, xs[i]), MapStraightAxis(plain.y, ys[i]));
  } else {
    for (int i = 0; i < n; ++i) {
      double wx, wy;
      MapPlainPoint(plain, xs[i], ys[i], &wx, &wy);
      out[i] = ProjectFlatPoint(flat, wx, wy);
    }
  }
  FlushPathPoints(c, last);
}

// A point's values under the plain mapping, mapped with the block.
void AddPlainPathPoint(LineCurveContext* c, double x, double y) {
  c->pendingX[c->pendingCount] = x, c->pendingY[c->pendingCount] = y;
  ++c->pendingCount;
  const bool last = IsLastPoint(*c);
  if (c->pendingCount < kPendingPathPoints && !last) return;
  MapPendingValues(c, last);
}

// The shaded line: a piece from each point to the next, and back to the
// first when closed.
void ShadedPoint(LineCurveContext* c, const PassPoint& p) {
  if (c->counter == 0) return;
  Segment(*c, c->previous.device, PointValue(*c, c->previous.point), p.device, PointValue(*c, p.point));
  if (IsLastPoint(*c) && (c->passFlags & kPassClosed))
    Segment(*c, p.device, PointValue(*c, p.point), c->first.device, PointValue(*c, c->first.point));
}

// Every hitStep-th point of the pass inside the plot: called once for each.
void AddThinnedHit(LineCurveContext* c, const CurvePoint& point, const double world[3], POINT device) {
  if (!(c->passFlags & kPassHits) || c->counter != c->nextHit) return;
  c->nextHit += c->hitStep;
  if (AppDrawContext().capture || !PointInPlot(*c, world)) return;
  const RendererFrame& f = *c->frame;
  AppendHitRecord(f.curveObject, device.x, device.y, kHitKind, kHitSubKind, f.side, c->elementKind, point.series,
                  point.pointIndex);
}

// A series' first point: the pass's mapping, the hit step and the smoothing
// window; false when the points are not connected.
bool StartStroke(LineCurveContext* c, const CurvePoint& point) {
  MapPassPoint(*c, point, &c->first);
  c->plainMap = PreparePlainPointMap(c->frame->mapping, &c->plain) && PrepareFlatProjection(&c->flat);
  if (c->passFlags & kPassHits)
    c->hitStep = std::max<int32_t>(1, (c->seriesPoints + kHitsPerSeries - 1) / kHitsPerSeries);
  c->nextHit = 0;
  c->pendingCount = 0;
  if (c->connection == kConnectNone) return false;
  StartSmoothing(c);
  return true;
}

// An unshaded, unsmoothed line's point after the first: mapped and added
// to the path with no pass point built.
void PlainPathPoint(LineCurveContext* c, const CurvePoint& point) {
  double w[3] = {0.0, 0.0, 0.0};
  POINT d;
  // Checked here so that only the few hits are mapped one by one.
  const bool hit = c->counter == c->nextHit;
  if (c->plainMap) {
    if (hit) {
      MapPlainPoint(c->plain, point.x, point.y, &w[0], &w[1]);
      d = ProjectFlatPoint(c->flat, w[0], w[1]);
    }
    AddPlainPathPoint(c, point.x, point.y);
  } else {
    const double z = (c->passFlags & kPass3D) ? point.z : 0.0;
    FrameMapPoint(*c->frame, point.x, point.y, z, w, &d);
    AddPathPoint(c, d);
  }
  if (hit) AddThinnedHit(c, point, w, d);
}

}  // namespace

void MapPassPoint(const LineCurveContext& c, const CurvePoint& point, PassPoint* out) {
  out->point = point;
  const double z = (c.passFlags & kPass3D) ? point.z : 0.0;
  FrameMapPoint(*c.frame, point.x, point.y, z, out->world, &out->device);
  out->base = POINT{0, 0};
}

void MapPassBase(const LineCurveContext& c, PassPoint* p) {
  double b[3];
  MapDataPointOnPlane(c.frame->mapping, &b[0], &b[1], &b[2], p->world[0], p->world[1], p->world[2]);
  GfxProjectToPoint(b[0], b[1], b[2], &p->base);
}

bool PointInPlot(const LineCurveContext& c, const double w[3]) { return FramePointInPlot(*c.frame, w[0], w[1], w[2]); }

bool IsLastPoint(const LineCurveContext& c) { return c.counter == c.seriesPoints - 1; }

bool ShadingValue(const LineCurveContext& c, const CurvePoint& p, double* value) {
  if (!(c.passFlags & kPassShading) || !(p.flags & kPointColorValid)) return false;
  *value = p.colorValue;
  return true;
}

void StartLinePass(LineCurveContext* c, uint8_t passFlags, int32_t seriesPoints) {
  c->counter = 0;
  c->passFlags = passFlags;
  c->seriesPoints = seriesPoints;
  c->subPathPoints = 0;
}

void DrawSmoothedRun(int steps, const POINT* points, const double* values, LineCurveContext* c) {
  if (steps < 1) return;
  if (c->passFlags & kPassShading) {
    for (int i = 0; i + 1 < steps; ++i) Segment(*c, points[i], values[i], points[i + 1], values[i + 1]);
    return;
  }
  GfxNewPath();
  GfxMoveTo(points[0].x, points[0].y, 1);
  for (int i = 1; i < steps; ++i) GfxLineTo(points[i].x, points[i].y, 1);
  GfxStroke();
}

namespace {

[[gnu::noinline]] int32_t StrokeAnyPoint(CurvePoint* point, LineCurveContext* c) {
  if (c->counter == 0 && !StartStroke(c, *point)) return 0;
  const bool shaded = c->passFlags & kPassShading;
  if (c->counter > 0 && !c->window.active && !shaded) {
    PlainPathPoint(c, *point);
  } else {
    PassPoint p;
    if (c->counter == 0)
      p = c->first;
    else
      MapPassPoint(*c, *point, &p);
    if (c->window.active)
      PushSmoothingPoint(c, p, PointValue(*c, *point), StrokePiece);
    else if (shaded)
      ShadedPoint(c, p);
    else
      StartPath(p.device);
    AddThinnedHit(c, *point, p.world, p.device);
    // Only shaded pieces look back at the last point.
    if (shaded) c->previous = p;
  }
  ++c->counter;
  return 1;
}

}  // namespace

int32_t StrokeLinePoint(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<LineCurveContext*>(context);
  // Most points of a long plain line: queued, no hit, nothing else to do.
  if (c->counter > 0 && c->plainMap && c->counter != c->nextHit && !c->window.active &&
      !(c->passFlags & kPassShading)) {
    AddPlainPathPoint(c, point->x, point->y);
    ++c->counter;
    return 1;
  }
  return StrokeAnyPoint(point, c);
}
