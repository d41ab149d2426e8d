/*
 * Sets clip shapes on the current output DC by one of two routes, chosen on each call by the draw
 * context's pathEscapes flag. With escapes, a shape is drawn between path begin and end and the
 * path then becomes the clip. Otherwise rectangles are clipped in logical units, while polygons
 * and ellipses are first converted to device units for a region. Callers bracket clipping with
 * GfxSaveClip and GfxRestoreClip.
 */
#include "gfx/Clip.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/DisplayIC.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"

namespace {

HDC Out() { return AppDrawContext().outputDC; }
bool Escapes() { return AppDrawContext().pathEscapes; }

void ClipMode(int16_t mode) { Escape(Out(), CLIP_TO_PATH, sizeof mode, &mode, nullptr); }

}  // namespace

void PathEscapeBegin() { Escape(Out(), BEGIN_PATH, 0, nullptr, nullptr); }

bool PathEscapeEnd() {
  // RenderMode 0 (no display), ALTERNATE, TRANSPARENT, then a zero pen, brush and colour.
  uint8_t info[26] = {};
  info[2] = 1;
  info[3] = 1;
  return Escape(Out(), END_PATH, sizeof info, info, nullptr) != -1;
}

void PathEscapeClip() { ClipMode(CLIP_INCLUSIVE); }

// The flag must not change before the matching GfxRestoreClip, or the restore would go to the
// other mechanism.
int16_t GfxSaveClip() {
  if (Escapes()) {
    int16_t mode = CLIP_SAVE;
    return Escape(Out(), CLIP_TO_PATH, sizeof mode, &mode, nullptr) != 0;
  }
  GfxPushState(Out());
  return 1;
}

int16_t GfxRestoreClip() {
  if (Escapes()) {
    ClipMode(CLIP_RESTORE);
    return 1;
  }
  GfxPopState(Out(), -1);
  return 1;
}

int16_t GfxClipRect(int x1, int y1, int x2, int y2) {
  if (Escapes()) {
    PathEscapeBegin();
    Rectangle(Out(), x1, y1, x2, y2);
    PathEscapeEnd();
    PathEscapeClip();
  } else {
    IntersectClipRect(Out(), x1, y1, x2, y2);
  }
  return 1;
}

int16_t GfxClipPolygon(POINT* points, int count) {
  if (Escapes()) {
    PathEscapeBegin();
    Polygon(Out(), points, count);
    PathEscapeEnd();
    PathEscapeClip();
    return 1;
  }
  // Regions are in device units, so the caller's points are converted in place and hold device
  // coordinates afterwards.
  if (AppDrawContext().metafile)
    GfxLPtoDP(points, count);
  else
    LPtoDP(Out(), points, count);
  HRGN rgn = CreatePolygonRgn(points, count, ALTERNATE);
  if (!rgn) return 0;
  SelectClipRgn(Out(), rgn);
  // SelectClipRgn works from a copy, so the region can be deleted at once.
  DeleteObject(rgn);
  return 1;
}

int16_t GfxClipEllipse(int x1, int y1, int x2, int y2) {
  if (Escapes()) {
    PathEscapeBegin();
    Ellipse(Out(), x1, y1, x2, y2);
    PathEscapeEnd();
    PathEscapeClip();
    return 1;
  }
  POINT p[2] = {{x1, y1}, {x2, y2}};
  if (AppDrawContext().metafile)
    GfxLPtoDP(p, 2);
  else
    LPtoDP(Out(), p, 2);
  // The mapping may flip an axis, so the converted corners are put in order again.
  HRGN rgn = CreateEllipticRgn(std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                               std::max(p[0].y, p[1].y));
  if (!rgn) return 0;
  SelectClipRgn(Out(), rgn);
  DeleteObject(rgn);
  return 1;
}

int16_t GfxClipRect3D(double x1, double y1, double x2, double y2) {
  POINT c[4];
  GfxProjectToPoint(x1, y1, 0, &c[0]);
  GfxProjectToPoint(x1, y2, 0, &c[1]);
  GfxProjectToPoint(x2, y2, 0, &c[2]);
  GfxProjectToPoint(x2, y1, 0, &c[3]);
  // Only a rectangle that projects upright, with corners 0 and 1 sharing x and 1 and 2 sharing y,
  // can use the plain rectangle clip; a rotated view goes through the polygon.
  if (!Escapes() && c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y) {
    IntersectClipRect(Out(), std::min(c[0].x, c[2].x), std::max(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                      std::min(c[0].y, c[2].y));
    return 1;
  }
  return GfxClipPolygon(c, 4);
}

// Without a display context the points stay unconverted.
void GfxLPtoDP(POINT* points, int count) {
  HDC dc = CreateDisplayIC();
  if (!dc) return;
  const TrackedMapping& m = AppTrackedMapping();
  SaveDC(dc);
  // The mode comes first because fixed mapping modes ignore the extents set below.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportExt(dc, m.viewportExtX, m.viewportExtY);
  SetViewportOrg(dc, m.viewportOrgX, m.viewportOrgY);
  SetWindowExt(dc, static_cast<int16_t>(m.windowExtX), static_cast<int16_t>(m.windowExtY));
  SetWindowOrg(dc, static_cast<int16_t>(m.windowOrgX), static_cast<int16_t>(m.windowOrgY));
  LPtoDP(dc, points, count);
  RestoreDC(dc, -1);
  DeleteDC(dc);
}

void PointsBounds(const POINT* p, int count, int* minX, int* minY, int* maxX, int* maxY) {
  *minX = *maxX = count > 0 ? p[0].x : 0;
  *minY = *maxY = count > 0 ? p[0].y : 0;
  for (int i = 1; i < count; ++i) {
    if (p[i].x < *minX)
      *minX = p[i].x;
    else if (p[i].x > *maxX)
      *maxX = p[i].x;
    if (p[i].y < *minY)
      *minY = p[i].y;
    else if (p[i].y > *maxY)
      *maxY = p[i].y;
  }
}

int16_t CountDistinctPoints(const POINT* p, int count) {
  if (count <= 0) return 0;
  std::vector<int64_t> keys(count);
  // Packs x above y in one key; the unsigned cast stops a negative y from disturbing the x half.
  // Sorting brings equal points together for unique, so repeats count once wherever they stand,
  // and the count is capped at 32767.
  for (int i = 0; i < count; ++i) keys[i] = (int64_t(p[i].x) << 32) ^ uint32_t(p[i].y);
  std::sort(keys.begin(), keys.end());
  long n = std::unique(keys.begin(), keys.end()) - keys.begin();
  return static_cast<int16_t>(std::min<long>(n, 32767));
}
