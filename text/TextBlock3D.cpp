// Labels laid on a plane in 3-D: placement, anchors and projected corners.
#include <algorithm>
#include <cmath>

#include "gfx/View.h"
#include "text/TextBlockInternal.h"

namespace {

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }

struct Projected {
  int16_t x, y, depth;
};

Projected Project(Vec v) {
  Projected p;
  GfxProjectPoint(v.x, v.y, v.z, &p.x, &p.y, &p.depth);
  return p;
}

// Length in page units of the projection of o -> o + v, truncated.
int ProjectedLength(Vec o, Vec v) {
  Projected a = Project(o), b = Project(o + v);
  double dx = b.x - a.x, dy = b.y - a.y, dd = b.depth - a.depth;
  // Depth counts too, so a vector pointing into the view still has a length. Anything under one
  // unit truncates to 0, which the callers take as impossible to place.
  return static_cast<int>(std::sqrt(dx * dx + dy * dy + dd * dd));
}

// A placement is nine doubles: part 0 is the origin, part 1 the baseline vector u and part 2 the
// up vector v.
Vec Part(const double* p, int k) { return {p[3 * k], p[3 * k + 1], p[3 * k + 2]}; }
void Store(double* p, int k, Vec v) {
  p[3 * k] = v.x;
  p[3 * k + 1] = v.y;
  p[3 * k + 2] = v.z;
}

}  // namespace

void SetTextBlockPosition3D(const double placement[9], CTextBlock* b) {
  Vec o = Part(placement, 0), u = Part(placement, 1), v = Part(placement, 2);
  Projected po = Project(o), pu = Project(o + u), pv = Project(o + v);
  // Equal depths at all three points mean the plane faces the viewer, so ordinary rotated text can
  // stand in for outlines.
  bool flat = po.depth == pu.depth && pu.depth == pv.depth;
  if (!AppView().flatLabels && !flat) {
    std::copy(placement, placement + 9, b->placement);
    b->blockFlags |= kBlock3D;
    b->angle = 0;
    SetStoryOrigin(po.x, po.y, b);
    return;
  }
  b->blockFlags &= ~kBlock3D;
  int dx = pu.x - po.x, dy = pu.y - po.y;
  // Dividing by atan(1) counts in steps of 45 degrees, and 450 turns those into tenths of a
  // degree: straight up gives 2 * 450 = 900. The zero test covers a baseline that projects to a
  // point.
  b->angle = dx == 0 && dy == 0 ? 0
                                : static_cast<int16_t>(std::atan2(dy, dx) / std::atan(1.0) * 450 + 0.5);
  SetStoryOrigin(po.x, po.y, b);
}

int OffsetTextAnchor3D(int32_t along, int32_t across, CTextBlock* b) {
  Vec o = Part(b->placement, 0), u = Part(b->placement, 1), v = Part(b->placement, 2);
  int lu = ProjectedLength(o, u), lv = ProjectedLength(o, v);
  if (lu == 0 || lv == 0) return 0;
  // Page distances become fractions of the vectors: along 30 with a projected u of 120 moves the
  // origin by a quarter of u.
  Store(b->placement, 0, o + (static_cast<double>(along) / lu) * u + (static_cast<double>(across) / lv) * v);
  return 1;
}

bool TextBlockBounds3D(CTextBlock* b) {
  Vec o = Part(b->placement, 0), u = Part(b->placement, 1), v = Part(b->placement, 2);
  int lu = ProjectedLength(o, u), lv = ProjectedLength(o, v);
  if (lu == 0 || lv == 0) return false;
  double leading = b->extentY - b->visibleHeight;
  // The gap and leading must be converted before u and v are rescaled below, as lu and lv measure
  // the original vectors.
  Vec gu = (static_cast<double>(b->gap) / lu) * u, gv = (static_cast<double>(b->gap) / lv) * v;
  Vec lead = (leading / lv) * v;
  // From here u and v span the whole block: a width of 300 with lu 100 makes u three times as
  // long.
  u = (static_cast<double>(b->extentX) / lu) * u;
  v = (static_cast<double>(b->extentY) / lv) * v;
  // Both switches move o from the anchor to the block's top-left corner. For kAnchorBefore, that
  // is back by the gap and the full width.
  switch (b->hCode) {
    case kAnchorAfter: o = o + gu; break;
    case kAnchorBefore: o = o - (gu + u); break;
    case kAnchorCentre: o = o - 0.5 * u; break;
    case kAnchorEnd: o = o - u; break;
    default: break;
  }
  switch (b->vCode) {
    case kAnchorBelow: o = o + lead - gv; break;
    case kAnchorTop: o = o + lead; break;
    case kAnchorAbove: o = o + gv + v; break;
    case kAnchorMiddle: o = o + 0.5 * v + 0.5 * lead; break;
    case kAnchorBottom: o = o + v; break;
    default: break;
  }
  // The block hangs down from o, so its lower corners lie at o - v.
  Projected tl = Project(o), tr = Project(o + u), bl = Project(o - v), br = Project(o - v + u);
  // MapToTextQuad relies on this order: bottom left, bottom right, top left, top right.
  b->corners[0] = {bl.x, bl.y};
  b->corners[1] = {br.x, br.y};
  b->corners[2] = {tl.x, tl.y};
  b->corners[3] = {tr.x, tr.y};
  b->blockFlags |= kBlockCornersValid;
  b->left = std::min({bl.x, br.x, tl.x, tr.x});
  b->right = std::max({bl.x, br.x, tl.x, tr.x});
  // Page y grows upward, so the top is the largest value.
  b->top = std::max({bl.y, br.y, tl.y, tr.y});
  b->bottom = std::min({bl.y, br.y, tl.y, tr.y});
  return true;
}

POINT MapToTextQuad(int32_t x, int32_t y, const CTextBlock* b) {
  if (!(b->blockFlags & kBlockCornersValid)) return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  int dx = ClampToShort(x - b->originX), dy = ClampToShort(y - b->originY);
  // A width or height of 0 becomes 1 to keep the divisors below nonzero.
  int w = b->extentX ? b->extentX : 1, h = b->visibleHeight ? b->visibleHeight : 1;
  const ShortPoint *bl = &b->corners[0], *br = &b->corners[1], *tl = &b->corners[2], *tr = &b->corners[3];
  // Finds the points at dx / w along the bottom and top edges, then moves from the top one along
  // the line joining them. As dy is negative downward, dy = -h lands exactly on the bottom edge.
  int bx = bl->x + MulDiv(br->x - bl->x, dx, w), by = bl->y + MulDiv(br->y - bl->y, dx, w);
  int tx = tl->x + MulDiv(tr->x - tl->x, dx, w), ty = tl->y + MulDiv(tr->y - tl->y, dx, w);
  return POINT{static_cast<LONG>(tx + MulDiv(tx - bx, dy, h)), static_cast<LONG>(ty + MulDiv(ty - by, dy, h))};
}

void DeviceOffsetToWorld(int dx, int dy, double* x, double* y, double* z) {
  Projected o = Project({0, 0, 0});
  double wx, wy, wz;
  // The shifted point is taken back at the depth of the world origin, so the result is also the
  // offset from that origin.
  GfxUnprojectPoint(o.x + dx, o.y + dy, o.depth, &wx, &wy, &wz);
  if (x) *x = wx;
  if (y) *y = wy;
  if (z) *z = wz;
}
