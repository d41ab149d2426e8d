/*
 * Shifts chosen parts of a page object and does small geometry on points and y-up rectangles. The
 * view is moved through its accessors, the extents and frame directly in the locked header.
 */
#include "chart/ObjectMove.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/PageObject.h"

int MoveObjectBy(HGLOBAL object, int32_t dx, int32_t dy, int parts) {
  if (!object) return 0;
  // Only placed kinds have a view origin to move; for others this bit is passed over and the
  // remaining parts still move.
  if ((parts & kMoveView) && IsPlacedKind(PageObjGetKind(object))) {
    ViewParams view;
    if (PageObjGetViewParams(object, &view)) {
      view.originX += dx;
      view.originY += dy;
      PageObjSetViewParams(object, view);
    }
  }
  ObjectLock o(object);
  if (!o) return 0;
  auto shift = [dx, dy](int32_t* field) {
    int32_t r[4];  // the header's fields may be unaligned
    std::memcpy(r, field, sizeof r);
    // Both corners move alike: (100, 500, 300, 400) by (10, -20) gives (110, 480, 310, 380).
    r[0] += dx, r[1] += dy, r[2] += dx, r[3] += dy;
    std::memcpy(field, r, sizeof r);
  };
  if (parts & kMoveExtents) shift(o->extents);
  if (parts & kMoveFrame) shift(o->frame);
  return 1;
}

int PointDistance(POINT p, int x, int y) {
  // Doubles keep the squares from overflowing.
  const double dx = static_cast<double>(p.x) - x, dy = static_cast<double>(p.y) - y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

RECT NormalizeUpRect(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
              std::min(r.top, r.bottom)};
}

RECT UniteUpRects(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}
