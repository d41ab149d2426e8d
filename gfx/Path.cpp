/*
 * Collects points into sub-paths and then strokes or fills them on the output DC. The points and
 * the sub-path starts live in one shared buffer, while the counts that say how much of it is in
 * use live in the draw state. A move starts a sub-path, lines extend it, and a stroke or fill uses
 * the path up by zeroing the counts. While a capture is set, the path calls go to the recorder
 * instead and the buffer is left alone.
 */
#include "gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/Clip.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/SceneCapture.h"
#include "gfx/ShapeFill.h"
#include "gfx/StyledLine.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "gfx/ViewMapping.h"
#include "base/Abort.h"
#include "base/MessageBox.h"


PathBuffer& AppPath() {
  static PathBuffer path;
  return path;
}

namespace {

DrawState& S() { return AppDrawState(); }
DrawContext& Ctx() { return AppDrawContext(); }

int SubPathStart(int k) { return AppPath().starts[k]; }
// A sub-path stores no length: it runs to the next start, and the last one runs to the point
// count.
int SubPathEnd(int k) { return k + 1 < S().subPathCount ? AppPath().starts[k + 1] : S().pointCount; }

// Emptying a path resets only the counts, so the vector can be longer than pointCount. It is cut
// first so that the new point lands at index pointCount: with 10 old points and a count of 0, the
// push goes to index 0.
void AppendPoint(PathBuffer& p, DrawState& s, POINT pt) {
  if (static_cast<int>(p.points.size()) > s.pointCount) p.points.resize(s.pointCount);
  p.points.push_back(pt);
  ++s.pointCount;
}

void Append(int x, int y) { AppendPoint(AppPath(), S(), POINT{ClampToShort(x), ClampToShort(y)}); }

void StartSubPath() {
  PathBuffer& p = AppPath();
  if (static_cast<int>(p.starts.size()) > S().subPathCount) p.starts.resize(S().subPathCount);
  p.starts.push_back(S().pointCount);
  ++S().subPathCount;
}

bool InCube(double v) { return v >= -0.5 && v <= 0.5; }

// Mode 0 never adds to the extents, 1 does so unconditionally, and other values do so only for a
// world point inside the cube from -0.5 to 0.5 on each axis, faces included.
int16_t ExtentsFlag(double x, double y, double z, int16_t mode) {
  if (mode == 0) return 0;
  if (mode == 1) return 1;
  return InCube(x) && InCube(y) && InCube(z) ? 1 : 0;
}

}  // namespace

void GfxNewPath() {
  if (Ctx().capture) {
    SceneCaptureNewPath(Ctx().capture);
    return;
  }
  S().pointCount = 0;
  S().subPathCount = 0;
}

void GfxMoveTo3D(double x, double y, double z, int16_t mode) {
  if (Ctx().capture) {
    SceneCaptureMoveTo(x, y, z, Ctx().capture);
    return;
  }
  int16_t dx, dy;
  GfxProjectPoint(x, y, z, &dx, &dy, nullptr);
  GfxMoveTo(dx, dy, ExtentsFlag(x, y, z, mode));
}

void GfxLineTo3D(double x, double y, double z, int16_t mode) {
  if (Ctx().capture) {
    SceneCaptureLineTo(x, y, z, Ctx().capture);
    return;
  }
  int16_t dx, dy;
  GfxProjectPoint(x, y, z, &dx, &dy, nullptr);
  GfxLineTo(dx, dy, ExtentsFlag(x, y, z, mode));
}

void GfxMoveTo(int x, int y, int16_t extents) {
  if (Ctx().capture) {
    double wx, wy, wz;
    // The recorder takes world points, so a device point is turned back into one, at depth 0.
    GfxUnprojectPoint(x, y, 0, &wx, &wy, &wz);
    SceneCaptureMoveTo(wx, wy, wz, Ctx().capture);
    return;
  }
  DrawState& s = S();
  // A lone point is no sub-path.
  if (s.subPathCount > 0 && s.pointCount - SubPathStart(s.subPathCount - 1) == 1) {
    // Of two moves in a row only the second counts. Stepping the counts back is enough, because
    // the next append cuts the vectors to fit.
    --s.pointCount;
    --s.subPathCount;
  }
  StartSubPath();
  Append(x, y);
  if (extents) GfxAddToExtents(x, y);
}

void GfxLineTo(int x, int y, int16_t extents) {
  if (Ctx().capture) {
    double wx, wy, wz;
    GfxUnprojectPoint(x, y, 0, &wx, &wy, &wz);
    SceneCaptureLineTo(wx, wy, wz, Ctx().capture);
    return;
  }
  // Called for every point of a curve: the state fetched once.
  DrawState& s = S();
  PathBuffer& path = AppPath();
  // A line needs a point to start from: without a sub-path, or with one that has no point yet, the
  // call does nothing. This also keeps the index pointCount - 1 below valid.
  if (s.subPathCount == 0 || s.pointCount == path.starts[s.subPathCount - 1]) return;
  const POINT pt{ClampToShort(x), ClampToShort(y)};
  // A reference into the vector, so it must not be used after the append, which may move the
  // points.
  const POINT& cur = path.points[s.pointCount - 1];
  if (cur.x == pt.x && cur.y == pt.y) return;
  AppendPoint(path, s, pt);
  // The extents get the coordinates as passed, while the path keeps the clamped ones.
  if (extents) GfxAddToExtents(x, y);
}

void GfxLineToPoints(const POINT* points, int count, int16_t extents) {
  if (Ctx().capture) {
    for (int i = 0; i < count; ++i) GfxLineTo(points[i].x, points[i].y, extents);
    return;
  }
  // Without a started sub-path every point is refused, as GfxLineTo refuses it.
  DrawState& s = S();
  PathBuffer& path = AppPath();
  if (count <= 0 || s.subPathCount == 0 || s.pointCount == path.starts[s.subPathCount - 1]) return;
  const int first = s.pointCount;
  // Room for the case where no point is a repeat; the surplus is cut off after the loop.
  path.points.resize(static_cast<size_t>(first) + count);
  // Each point is written and kept only when it moves on from the last: a
  // curve repeats points at random, which a branch would keep guessing.
  POINT* out = path.points.data();
  size_t kept = first;
  POINT cur = out[first - 1];
  bool clamped = false;
  for (int i = 0; i < count; ++i) {
    const POINT pt{ClampToShort(points[i].x), ClampToShort(points[i].y)};
    clamped |= pt.x != points[i].x || pt.y != points[i].y;
    out[kept] = pt;
    // The slot advances only on a change. After (5,5), the input (5,5), (6,5), (6,5) writes the
    // first slot twice and the second once, but kept grows by 1, leaving just (6,5).
    kept += (pt.x != cur.x) | (pt.y != cur.y);
    cur = pt;
  }
  path.points.resize(kept);
  s.pointCount = static_cast<int32_t>(kept);
  if (!extents) return;
  // The boxes take the points added, as given.
  if (!clamped) {
    GfxAddPointsToExtents(path.points.data() + first, s.pointCount - first);
    return;
  }
  // Some point was clamped, so the stored points differ from the given ones. This pass repeats the
  // same test for repeats but hands over the unclamped values.
  cur = path.points[first - 1];
  for (int i = 0; i < count; ++i) {
    const POINT pt{ClampToShort(points[i].x), ClampToShort(points[i].y)};
    if (pt.x == cur.x && pt.y == cur.y) continue;
    GfxAddToExtents(points[i].x, points[i].y);
    cur = pt;
  }
}

void GfxClosePath() {
  if (Ctx().capture) {
    SceneCaptureClosePath(Ctx().capture);
    return;
  }
  DrawState& s = S();
  if (s.subPathCount == 0) return;
  int start = SubPathStart(s.subPathCount - 1);
  if (s.pointCount - start < 2) return;
  POINT first = AppPath().points[start], last = AppPath().points[s.pointCount - 1];
  // An already closed sub-path gets no second closing point. Closing does not end the sub-path
  // either: a following GfxLineTo goes on from its first point.
  if (first.x == last.x && first.y == last.y) return;
  Append(first.x, first.y);
}

// The path is used up even when there is no pen, output is suppressed or the user aborts, so a
// caller who needs it again must save the counts first.
void GfxStroke() {
  DrawState& s = S();
  DrawContext& ctx = Ctx();
  if (ctx.capture) {
    if (s.penStyle == kNoLine)
      SceneCaptureNewPath(ctx.capture);
    else
      SceneCaptureStroke(ctx.capture);
    return;
  }
  GfxRealizeTools();
  if (s.penStyle != kNoLine && !ctx.outputSuppressed) {
    int oldMode = GfxSetBkMode(TRANSPARENT);
    HDC dc = ctx.outputDC;
    const POINT* pts = AppPath().points.data();
    {
      // The inner scope ends the gather before the background mode is put back.
      HairlineGather gather(dc, s.lineStyleCopy);
      for (int k = 0; k < s.subPathCount; ++k) {
        if (CheckUserAbort()) break;
        int begin = SubPathStart(k), end = SubPathEnd(k);
        // Long sub-paths go out in joined pieces of at most 1028 points.
        for (int i = begin; end - i >= 2; i += kPathPoints - 1) {
          int n = std::min(kPathPoints, end - i);
          if (s.lineStyleCopy)
            StyledPolyline(dc, pts + i, n, s.lineStyleCopy);
          else
            Polyline(dc, pts + i, n);
          if (i + n >= end) break;
        }
      }
    }
    GfxSetBkMode(oldMode);
  }
  s.pointCount = s.subPathCount = 0;
}

namespace {

void BoundsOf(const POINT* pts, int n, int* x0, int* y0, int* x1, int* y1) { PointsBounds(pts, n, x0, y0, x1, y1); }

std::vector<int> SubPathCounts() {
  std::vector<int> counts;
  for (int k = 0; k < S().subPathCount; ++k) counts.push_back(SubPathEnd(k) - SubPathStart(k));
  return counts;
}

// Clips the DC to the path and paints the gradient over its bounding box. With path escapes the
// clip is made from the path in its own coordinates; otherwise the points are converted to device
// units and the mapping is changed to match.
void GradientOverPath() {
  DrawState& s = S();
  DrawContext& ctx = Ctx();
  HDC dc = ctx.outputDC;
  const POINT* pts = AppPath().points.data();
  int n = s.pointCount;
  if (n <= 0) return;
  std::vector<int> counts = SubPathCounts();
  if (ctx.pathEscapes) {
    GfxSaveClip();
    if (s.subPathCount == 1) {
      std::vector<POINT> copy(pts, pts + n);
      GfxClipPolygon(copy.data(), n);
    } else {
      PathEscapeBegin();
      PolyPolygon(dc, pts, counts.data(), static_cast<int>(counts.size()));
      PathEscapeEnd();
      PathEscapeClip();
    }
    int x0, y0, x1, y1;
    BoundsOf(pts, n, &x0, &y0, &x1, &y1);
    GfxGradientFillRect(dc, x0, y0, x1, y1);
    GfxRestoreClip();
    return;
  }
  std::vector<POINT> dev(pts, pts + n);
  RECT clip{};
  if (ctx.metafile) {
    GfxLPtoDP(dev.data(), n);
  } else {
    LPtoDP(dc, dev.data(), n);
    GetClipBox(dc, &clip);
    // GetClipBox answers in logical units, so the box is converted like the points. Its sides are
    // then sorted, since a flipped axis swaps them.
    LPtoDP(dc, reinterpret_cast<POINT*>(&clip), 2);
    if (clip.left > clip.right) std::swap(clip.left, clip.right);
    if (clip.top > clip.bottom) std::swap(clip.top, clip.bottom);
  }
  // Two distinct points or fewer enclose no area.
  if (CountDistinctPoints(dev.data(), n) <= 2) return;
  GfxPushState(dc);
  // Giving the window the same origin and extent as the viewport makes logical and device units
  // equal: with both origins at 100 and equal extents, logical 150 maps to device 150. The device
  // points can then be used directly.
  SetMapMode(dc, MM_ANISOTROPIC);
  if (ctx.metafile) {
    // A recording cannot be asked: its viewport is the tracked one.
    const TrackedMapping& m = AppTrackedMapping();
    SetWindowOrg(dc, m.viewportOrgX, m.viewportOrgY);
    SetWindowExt(dc, m.viewportExtX, m.viewportExtY);
  } else {
    DWORD vo = GetViewportOrg(dc), ve = GetViewportExt(dc);
    // The words are signed: an origin of -20 arrives as 0xFFEC and would read as 65516 without the
    // cast.
    SetWindowOrg(dc, static_cast<int16_t>(LOWORD(vo)), static_cast<int16_t>(HIWORD(vo)));
    SetWindowExt(dc, static_cast<int16_t>(LOWORD(ve)), static_cast<int16_t>(HIWORD(ve)));
  }
  int x0, y0, x1, y1;
  BoundsOf(dev.data(), n, &x0, &y0, &x1, &y1);
  if (IsPathRectangle(dev.data(), n)) {
    IntersectClipRect(dc, x0, y0, x1, y1);
  } else if (ctx.metafile) {
    // In a metafile only a rectangular path gets its gradient here. The saved state must still be
    // popped before leaving.
    GfxPopState(dc, -1);
    return;
  } else {
    HRGN rgn = counts.size() == 1 ? CreatePolygonRgn(dev.data(), n, ALTERNATE)
                                  : CreatePolyPolygonRgn(dev.data(), counts.data(),
                                                         static_cast<int>(counts.size()), ALTERNATE);
    if (rgn) {
      // Selecting a region replaces the current clip, so the box read earlier is intersected again
      // afterwards. The DC keeps its own copy of the region, which is why the handle can be
      // deleted at once.
      SelectClipRgn(dc, rgn);
      DeleteObject(rgn);
      IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    } else {
      WarningId(IDS_NO_GRADIENT_MEMORY);
    }
  }
  GfxGradientFillRect(dc, x0, y0, x1, y1);
  GfxPopState(dc, -1);
}

}  // namespace

void GfxFill() {
  DrawState& s = S();
  DrawContext& ctx = Ctx();
  if (ctx.capture) {
    // Without a fill the recorder is asked for a stroke, or to drop the path when there is no pen
    // either.
    if (s.fillKind != kNoFill)
      SceneCaptureFill(ctx.capture);
    else if (s.penStyle == kNoLine)
      SceneCaptureNewPath(ctx.capture);
    else
      SceneCaptureStroke(ctx.capture);
    return;
  }
  GfxRealizeTools();
  if (!ctx.outputSuppressed) {
    HDC dc = ctx.outputDC;
    const POINT* pts = AppPath().points.data();
    // Under the alternate rule a sub-path inside another leaves a hole.
    SetPolyFillMode(dc, ALTERNATE);
    if (s.subPathCount == 1) {
      if (s.pointCount > 1) ShapeFillPolygon(dc, pts, s.pointCount);
    } else if (s.subPathCount > 1) {
      std::vector<int> counts = SubPathCounts();
      ShapeFillPolyPolygon(dc, pts, counts.data(), static_cast<int>(counts.size()));
    }
    if (s.gradient != 0 && s.fillKind != kPictureFill) GradientOverPath();
  }
  s.pointCount = s.subPathCount = 0;
}

// Accepts sides parallel to the axes, starting along either one: (0,0), (10,0), (10,5), (0,5)
// passes as horizontal first. For six points the first is skipped and the next four are tested.
bool IsPathRectangle(const POINT* p, int n) {
  if (n == 6) {
    ++p;
    n = 4;
  }
  if (n != 4 && n != 5) return false;
  bool horizontalFirst = p[3].x == p[0].x && p[2].x == p[1].x && p[1].y == p[0].y && p[3].y == p[2].y;
  bool verticalFirst = p[3].y == p[0].y && p[2].y == p[1].y && p[1].x == p[0].x && p[2].x == p[3].x;
  return horizontalFirst || verticalFirst;
}

namespace {

// Draws a frame of two hexagons, one lighter and one darker than the fill, and then the rectangle
// itself. With bevelOutside the frame lies around the rectangle; otherwise the path's points are
// moved inwards to make room for it.
void Bevel() {
  DrawState& s = S();
  DrawContext& ctx = Ctx();
  POINT* pts = AppPath().points.data();
  int n = s.pointCount;
  int xmin, ymin, xmax, ymax;
  PointsBounds(pts, n, &xmin, &ymin, &xmax, &ymax);
  int a = 90, b = 90;
  if (!ctx.bevelOutside) {
    // A small rectangle gets a narrower frame so that its sides do not cross: a width of 100 gives
    // 100 / 2 - 1 = 49 and leaves 2 in the middle.
    if (xmax - xmin <= 180) a = std::max(0, (xmax - xmin) / 2 - 1);
    if (ymax - ymin <= 180) b = std::max(0, (ymax - ymin) / 2 - 1);
    for (int i = 0; i < n; ++i) {
      if (pts[i].x == xmin)
        pts[i].x += a;
      else if (pts[i].x == xmax)
        pts[i].x -= a;
      if (pts[i].y == ymin)
        pts[i].y += b;
      else if (pts[i].y == ymax)
        pts[i].y -= b;
    }
    // The bounds follow the points, so from here on they describe the inner rectangle in both
    // modes.
    xmin += a, xmax -= a, ymin += b, ymax -= b;
  }
  uint8_t penStyle = GfxSetPenStyle(kNoLine);
  COLORREF fill = s.fillColor;
  HDC dc = ctx.outputDC;
  GfxSetFillColor(BlendColorHalf(RGB(255, 255, 255), fill));
  GfxRealizeTools();
  // The lighter half covers the xmin and ymax sides, the darker one the xmin-to-xmax run at ymin
  // and the xmax side. Polygon is called directly, so the tools must be realised after each change
  // of colour.
  POINT light[6] = {{xmin - a, ymax + b}, {xmax + a, ymax + b}, {xmax, ymax},
                    {xmin, ymax},         {xmin, ymin},         {xmin - a, ymin - b}};
  if (!ctx.outputSuppressed) Polygon(dc, light, 6);
  GfxSetFillColor(BlendColorHalf(RGB(0, 0, 0), fill));
  GfxRealizeTools();
  POINT dark[6] = {{xmax + a, ymin - b}, {xmin - a, ymin - b}, {xmin, ymin},
                   {xmax, ymin},         {xmax, ymax},         {xmax + a, ymax + b}};
  if (!ctx.outputSuppressed) Polygon(dc, dark, 6);
  GfxSetFillColor(fill);
  if (s.fillKind != kNoFill) {
    GfxFill();
    GfxSetPenStyle(penStyle);
  } else {
    GfxSetPenStyle(penStyle);
    GfxStroke();
  }
}

void MovePath(int dx, int dy) {
  POINT* pts = AppPath().points.data();
  for (int i = 0; i < S().pointCount; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
}

}  // namespace

void GfxFillStroke() {
  DrawState& s = S();
  if (s.effect == kEffectBevel && !Ctx().capture && IsPathRectangle(AppPath().points.data(), s.pointCount)) {
    Bevel();
    return;
  }
  if (s.effect == kEffectShadow && !Ctx().capture) {
    // The path itself is shifted for the shadow and shifted back afterwards. Saving the counts
    // keeps it usable, since drawing zeroes them but leaves the points in the buffer.
    MovePath(90, -90);
    GfxSavePathCounts();
    if (s.fillKind == kNoFill) {
      GfxStroke();
    } else {
      // The shadow is a plain fill without outline. The gradient, colour and pen are put back
      // before the shape itself is drawn.
      uint8_t gradient = GfxSetGradient(0);
      COLORREF fill = GfxSetFillColor(s.shadowColor);
      uint8_t pen = GfxSetPenStyle(kNoLine);
      GfxFill();
      GfxSetGradient(gradient);
      GfxSetFillColor(fill);
      GfxSetPenStyle(pen);
    }
    GfxRestorePathCounts();
    MovePath(-90, 90);
  }
  if (s.fillKind != kNoFill) {
    // The fill would use up the path, so the counts are restored for the stroke that follows.
    GfxSavePathCounts();
    GfxFill();
    GfxRestorePathCounts();
  }
  GfxStroke();
}
