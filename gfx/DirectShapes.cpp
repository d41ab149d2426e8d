// Arcs, ellipses, pies and chords drawn directly, with their gradients.
#include <algorithm>
#include <cmath>

#include "gfx/Clip.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"
#include "gfx/ShapeFill.h"

namespace {

DrawContext& Ctx() { return AppDrawContext(); }

// x1 <= x2 and y1 >= y2 (y up), tools realised, corners in the extents.
void Prepare(int* x1, int* y1, int* x2, int* y2) {
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 < *y2) std::swap(*y1, *y2);
  GfxRealizeTools();
  GfxAddToExtents(*x1, *y1);
  GfxAddToExtents(*x2, *y2);
}

// Picture fills and metafile output take the plain ShapeFill route even when a gradient is set.
bool WantsGradient() {
  const DrawState& s = AppDrawState();
  return s.gradient != 0 && s.fillKind != kPictureFill && !Ctx().metafile;
}

// The rectangle in device pixels, least values first.
RECT DeviceRect(HDC dc, int x1, int y1, int x2, int y2) {
  POINT p[2] = {{x1, y1}, {x2, y2}};
  if (Ctx().metafile)
    GfxLPtoDP(p, 2);
  else
    LPtoDP(dc, p, 2);
  // The mapping may turn y over, so the corners are sorted again after the conversion.
  return RECT{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
              std::max(p[0].y, p[1].y)};
}

// Draws the gradient over a device rectangle clipped to a device region.
void GradientInRegion(HDC dc, HRGN rgn, const RECT& r) {
  // A clip region is in device units whatever the mapping, so the fill is switched to MM_TEXT with
  // zero origins to share them; the pop brings the old mapping and clip back.
  GfxPushState(dc);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  if (rgn) SelectClipRgn(dc, rgn);
  GfxGradientFillRect(dc, r.left, r.top, r.right, r.bottom);
  GfxPopState(dc, -1);
}

}  // namespace

// Joins an arc to the open path. What has been collected is stroked, the arc is drawn straight to
// the DC from the last point towards (endX, endY), and a move there lets later lines continue.
// Without a current point nothing happens.
void GfxArcTo(int endX, int endY, int x1, int y1, int x2, int y2) {
  DrawState& s = AppDrawState();
  if (Ctx().outputSuppressed || s.subPathCount == 0) return;
  PathBuffer& path = AppPath();
  int start = path.starts[s.subPathCount - 1];
  if (s.pointCount == start) return;
  // Copied before GfxStroke, so that the arc's start does not depend on what the stroke leaves in
  // the path.
  POINT cur = path.points[s.pointCount - 1];
  GfxStroke();
  Prepare(&x1, &y1, &x2, &y2);
  if (s.penStyle != kNoLine) Arc(Ctx().outputDC, x1, y1, x2, y2, cur.x, cur.y, endX, endY);
  GfxMoveTo(endX, endY, 0);
}

void GfxEllipse(int x1, int y1, int x2, int y2) {
  if (Ctx().outputSuppressed) return;
  HDC dc = Ctx().outputDC;
  Prepare(&x1, &y1, &x2, &y2);
  if (!WantsGradient()) {
    ShapeFillEllipse(dc, x1, y1, x2, y2);
  } else if (Ctx().pathEscapes) {
    GfxSaveClip();
    GfxClipEllipse(x1, y1, x2, y2);
    // Prepare left y1 as the top, so y2 followed by y1 gives the lower edge first.
    GfxGradientFillRect(dc, x1, y2, x2, y1);
    GfxRestoreClip();
  } else {
    RECT r = DeviceRect(dc, x1, y1, x2, y2);
    HRGN rgn = CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
    GradientInRegion(dc, rgn, r);
    if (rgn) DeleteObject(rgn);
  }
}

void GfxPie(int x1, int y1, int x2, int y2, int rx1, int ry1, int rx2, int ry2) {
  if (Ctx().outputSuppressed) return;
  HDC dc = Ctx().outputDC;
  Prepare(&x1, &y1, &x2, &y2);
  if (!WantsGradient()) {
    ShapeFillPie(dc, RECT{x1, y1, x2, y2}, POINT{rx1, ry1}, POINT{rx2, ry2});
    return;
  }
  if (Ctx().pathEscapes) {
    GfxSaveClip();
    // The pie drawn between begin and end supplies the outline for the clip.
    PathEscapeBegin();
    Pie(dc, x1, y1, x2, y2, rx1, ry1, rx2, ry2);
    PathEscapeEnd();
    PathEscapeClip();
    GfxGradientFillRect(dc, x1, y2, x2, y1);
    GfxRestoreClip();
    return;
  }
  // The wedge: the ellipse with (or without) the triangle fan of the sweep,
  // worked out in device pixels, where the sweep runs counter-clockwise.
  POINT d[4] = {{x1, y1}, {x2, y2}, {rx1, ry1}, {rx2, ry2}};
  if (Ctx().metafile)
    GfxLPtoDP(d, 4);
  else
    LPtoDP(dc, d, 4);
  RECT dr{std::min(d[0].x, d[1].x), std::min(d[0].y, d[1].y), std::max(d[0].x, d[1].x), std::max(d[0].y, d[1].y)};
  int cx = (dr.left + dr.right) / 2, cy = (dr.top + dr.bottom) / 2;
  // The box diagonal as radius puts the fan's outer edges beyond the ellipse: they stay at least
  // 0.707 r from the centre, while the ellipse reaches no further than 0.5 r.
  double r = std::hypot(double(dr.right - dr.left), double(dr.bottom - dr.top));
  auto angle = [&](POINT p) {
    // Device y runs down; the sign is turned so that angles grow counter-clockwise.
    double dx = p.x - cx, dy = cy - p.y;
    return dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx);
  };
  double a1 = angle(d[2]), a2 = angle(d[3]);
  if (a2 < a1) a2 += 2 * M_PI;
  double m = (a1 + a2) / 2;
  // From half a turn up, the fan covers the gap instead and is cut out of the ellipse. For a sweep
  // from 0 to 270 degrees m is 135 + 180 = 315, the middle of the missing quarter.
  if (a2 - a1 >= M_PI) m += M_PI;
  auto at = [&](double a) {
    return POINT{static_cast<int>(std::lround(cx + r * std::cos(a))), static_cast<int>(std::lround(cy - r * std::sin(a)))};
  };
  POINT fanPts[4] = {{cx, cy}, at(a1), at(m), at(a2)};
  HRGN ellipse = CreateEllipticRgn(dr.left, dr.top, dr.right, dr.bottom);
  HRGN fan = CreatePolygonRgn(fanPts, 4, ALTERNATE);
  if (ellipse && fan) CombineRgn(ellipse, ellipse, fan, a2 - a1 < M_PI ? RGN_AND : RGN_DIFF);
  GradientInRegion(dc, ellipse && fan ? ellipse : HRGN(), dr);
  if (ellipse) DeleteObject(ellipse);
  if (fan) DeleteObject(fan);
}

void GfxChord(int x1, int y1, int x2, int y2, int rx1, int ry1, int rx2, int ry2) {
  if (Ctx().outputSuppressed) return;
  HDC dc = Ctx().outputDC;
  Prepare(&x1, &y1, &x2, &y2);
  if (WantsGradient() && Ctx().pathEscapes) {
    GfxSaveClip();
    PathEscapeBegin();
    Chord(dc, x1, y1, x2, y2, rx1, ry1, rx2, ry2);
    PathEscapeEnd();
    PathEscapeClip();
    GfxGradientFillRect(dc, x1, y2, x2, y1);
    GfxRestoreClip();
    return;
  }
  ShapeFillChord(dc, RECT{x1, y1, x2, y2}, POINT{rx1, ry1}, POINT{rx2, ry2});
}
