// The drawn-bounds boxes and the 3-D extents and cube clipping.
#include <algorithm>

#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"

// In both boxes activity 0 means points are ignored, -1 means the box waits for its first point,
// and 1 means its edges hold a range.
ExtentsBox* AppExtents() {
  static ExtentsBox boxes[2] = {};
  return boxes;
}

void GfxClearExtents() {
  for (int k = 0; k < 2; ++k) AppExtents()[k] = ExtentsBox{};
}

namespace {

// The first point sets all four edges, so later points can assume left <= right and bottom <= top,
// and one test per axis with else-if is enough. Top is the larger y: (2,3) then (5,1) gives left
// 2, right 5, top 3, bottom 1.
void AddToBox(ExtentsBox& b, int x, int y) {
  if (b.activity == -1) {
    b.left = b.right = x;
    b.top = b.bottom = y;
    b.activity = 1;
    return;
  }
  if (x < b.left)
    b.left = x;
  else if (x > b.right)
    b.right = x;
  if (y > b.top)
    b.top = y;
  else if (y < b.bottom)
    b.bottom = y;
}

}  // namespace

void GfxAddToExtents(int x, int y) {
  for (int k = 0; k < 2; ++k)
    if (AppExtents()[k].activity != 0) AddToBox(AppExtents()[k], x, y);
}

// Gives the same boxes as calling GfxAddToExtents per point, but tests each box's activity once. A
// count of 0 leaves a waiting box at -1.
void GfxAddPointsToExtents(const POINT* points, int count) {
  for (int k = 0; k < 2; ++k) {
    ExtentsBox& b = AppExtents()[k];
    if (b.activity == 0) continue;
    for (int i = 0; i < count; ++i) AddToBox(b, points[i].x, points[i].y);
  }
}

// All four corners are projected, because two opposite ones could miss the extremes once the view
// turns the rectangle.
void AddRectToExtents(double x1, double y1, double x2, double y2) {
  const double c[4][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
  for (const auto& p : c) {
    POINT d;
    GfxProjectToPoint(p[0], p[1], 0, &d);
    GfxAddToExtents(d.x, d.y);
  }
}

void AddBoxToExtents(double x1, double y1, double z1, double x2, double y2, double z2) {
  for (double z : {z1, z2}) {
    const double c[4][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    for (const auto& p : c) {
      POINT d;
      GfxProjectToPoint(p[0], p[1], z, &d);
      GfxAddToExtents(d.x, d.y);
    }
  }
}

namespace {

// Clips the segment to lo <= u <= hi, interpolating v and w.
bool ClipSlab(double* ua, double* va, double* wa, double* ub, double* vb, double* wb, double lo, double hi) {
  double uA = *ua, vA = *va, wA = *wa, uB = *ub, vB = *vb, wB = *wb;
  if (std::min(uA, uB) < lo) {
    if (std::max(uA, uB) < lo) return false;
    // The ends lie on different sides of lo here, so uB - uA is not zero. From -2 to 2 with lo 0,
    // t is 0.5.
    double t = (lo - uA) / (uB - uA);
    double v = vA + (vB - vA) * t, w = wA + (wB - wA) * t;
    if (uB > uA)
      *ua = lo, *va = v, *wa = w;
    else
      *ub = lo, *vb = v, *wb = w;
  }
  // Read again, since the cut at lo may have moved one end.
  uA = *ua, vA = *va, wA = *wa, uB = *ub, vB = *vb, wB = *wb;
  if (std::max(uA, uB) > hi) {
    if (std::min(uA, uB) > hi) return false;
    double t = (hi - uA) / (uB - uA);
    double v = vA + (vB - vA) * t, w = wA + (wB - wA) * t;
    if (uB >= uA)
      *ub = hi, *vb = v, *wb = w;
    else
      *ua = hi, *va = v, *wa = w;
  }
  return true;
}

}  // namespace

// Each pass clips one axis and carries the other two along, working on ends already cut by the
// passes before. The ends change in place, so after a 0 they may be partly clipped.
int16_t ClipSegmentToCube(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2) {
  const double* c = AppView().cube;
  if (!ClipSlab(x1, y1, z1, x2, y2, z2, c[0], c[3])) return 0;
  if (!ClipSlab(y1, x1, z1, y2, x2, z2, c[1], c[4])) return 0;
  if (!ClipSlab(z1, x1, y1, z2, x2, y2, c[2], c[5])) return 0;
  return 1;
}
