// Where a straight axis stands in the plot cube: its default side, zero-cross
// or offset position, moved outside a bevelled frame; which way its ticks
// point (turned by the twist in 3-D); and which walls carry its grid lines.
#include <algorithm>

#include "axes/AxisDraw.h"
#include "axes/AxisMarks.h"
#include "gfx/Clip.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "base/Abort.h"

namespace {

constexpr uint8_t kTwistUp = 1, kTwistDiagonal = 2;
constexpr uint8_t kLocationDefault = 0, kLocationBothCorners = 2;
constexpr double kDiagonal = 1.414;

struct Cube {
  double xl, yl, zl, xh, yh, zh;
  double xb, yb, zb;  // back planes; zb is the floor
};

Cube CurrentCube() {
  const ViewTransform& v = AppView();
  const double* c = v.cube;
  return {c[0], c[1], c[2], c[3], c[4], c[5], v.backPlane[1], v.backPlane[2], v.backPlane[0]};
}

bool Bevelled(const GraphRecord* g) { return g && FrameStyleOf(g->attrs.flags) == kEffectBevel; }

// The bevel's width in world units of the direction with that view scale.
double BevelWidth(const GraphRecord* g, int32_t scale) {
  return static_cast<double>(g->frameThickness) / std::max<int32_t>(scale, 1);
}

// Moves c outside a bevelled frame when it lies on the back plane's side.
double Bevel(const GraphRecord* g, double c, double back, int32_t scale) {
  if (!Bevelled(g)) return c;
  const double b = BevelWidth(g, scale);
  if (c == -0.5 && back == -0.5) return c - b;
  if (c == 0.5 && back == 0.5) return c + b;
  return c;
}

// Where the crossing axis has the value 0, or false when it has no span.
bool ZeroCross(const AxisRecord* crossing, double* fraction) {
  if (!crossing || crossing->rangeStart == crossing->rangeEnd) return false;
  *fraction = crossing->rangeStart / (crossing->rangeStart - crossing->rangeEnd);
  return true;
}

// The 2-D and depth position across the axis: -0.5 less the offset, or the
// crossing axis's zero.
double FlatCross(const AxisRecord* axis, const AxisRecord* crossing) {
  double c = -0.5 - axis->offset, f;
  if (axis->location == kLocationZeroCross && ZeroCross(crossing, &f)) c += f;
  return c;
}

// The 3-D position of a zero-cross axis across one direction, or `keep`.
double Cross3D(const AxisRecord* crossing, double keep) {
  double f;
  return ZeroCross(crossing, &f) ? f - 0.5 : keep;
}

bool IsDepthGraph(const AxisDrawData& d) { return d.graph && d.graph->graphType == kGraphFront3D; }

void Offset(double o[3], const AxisRecord* axis, const double t[3]) {
  for (int i = 0; i < 3; ++i) o[i] -= axis->offset * t[i];
}

// The direction across a Y axis (x) or an X axis (y).
constexpr int kAcrossX = 0, kAcrossY = 1;

int32_t ViewScale(const AxisDrawData& d, int direction) {
  if (!d.graph) return 1;
  const ViewParams& v = d.graph->view;
  return direction == 0 ? v.scaleX : direction == 1 ? v.scaleY : v.scaleZ;
}

// A 2-D or depth axis: the line across direction `k` at its location, its
// ticks into the plot, grid lines from base by v (a depth graph's on its
// back walls instead).
void DrawFlatAxis(const AxisDrawData& d, AxisRecord* axis, bool is3D, int k, const Cube& c, const double base[3],
                  const double v[3]) {
  double cross = FlatCross(axis, AxisRoleTable()[k == kAcrossX ? kAxisRoleX : kAxisRoleY]);
  if (IsDepthGraph(d) && axis->location == kLocationDefault)
    cross = Bevel(d.graph, cross, k == kAcrossX ? c.xb : c.yb, ViewScale(d, k));
  double o[3] = {c.xl, c.yl, 0}, a[3] = {0, 0, 0}, t[3] = {0, 0, 0};
  o[k] = cross;
  a[1 - k] = k == kAcrossX ? c.yh - c.yl : c.xh - c.xl;
  t[k] = cross <= 0 ? 1.0 : -1.0;
  if (IsDepthGraph(d))
    DrawDepthGridLines(d, axis);
  else
    DrawAxisGridLines(d, axis, base, v);
  DrawAxis3D(d, axis, o, a, t, is3D);
}

// An X or Y axis of a 3-D graph from its default corner o: moved to the
// zero-crossings or by the offset along t and outside a bevelled floor; grid
// lines on the floor and a back wall (base, vector, base, vector).
void DrawSpaceAxis(const AxisDrawData& d, AxisRecord* axis, int k, double o[3], const double a[3], const double t[3],
                   const Cube& c, const double grids[4][3]) {
  AxisRecord** roles = AxisRoleTable();
  if (axis->location == kLocationZeroCross) {
    o[k] = Cross3D(roles[k == kAcrossX ? kAxisRoleX : kAxisRoleY], o[k]);
    o[2] = Cross3D(roles[kAxisRoleZ], o[2]);
  } else {
    Offset(o, axis, t);
    o[2] = Bevel(d.graph, o[2], c.zb, ViewScale(d, 2));
  }
  DrawAxisGridLines(d, axis, grids[0], grids[1]);
  DrawAxisGridLines(d, axis, grids[2], grids[3]);
  DrawAxis3D(d, axis, o, a, t, 1);
}

void DrawLinkedScatterAxis(const AxisDrawData& d, AxisRecord* axis, const Cube& c) {
  const double s0 = c.xl, s1 = c.xh;
  POINT p0, p1;
  GfxProjectToPoint(s0, s0, 0, &p0);
  GfxProjectToPoint(s1, s1, 0, &p1);
  auto grid = [&](const double base[3], const double v[3]) {
    GfxSaveClip();
    ExcludeClipRect(AppDrawContext().outputDC, std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x),
                    std::max(p0.y, p1.y));
    DrawAxisGridLines(d, axis, base, v);
    GfxRestoreClip();
  };
  const double xb[3] = {s0, -0.5, 0}, xv[3] = {0, 1, 0};
  grid(xb, xv);
  const double xo[3] = {s0, -0.5 - axis->offset, 0}, xa[3] = {s1 - s0, 0, 0}, xt[3] = {0, 1, 0};
  DrawAxis3D(d, axis, xo, xa, xt, 0);
  const uint8_t role = axis->axisType;
  axis->axisType = kAxisRoleY;
  const double yb[3] = {-0.5, s0, 0}, yv[3] = {1, 0, 0};
  grid(yb, yv);
  const double yo[3] = {-0.5 - axis->offset, s0, 0}, ya[3] = {0, s1 - s0, 0}, yt[3] = {1, 0, 0};
  DrawAxis3D(d, axis, yo, ya, yt, 0);
  axis->axisType = role;
}

}  // namespace

bool IsXYZGraphType(int t) {
  return t == kGraphPolar3D || t == kGraphSmith3D || t == kGraphBox3D || t == kGraph3DNoFrame;
}

void DrawYAxis(const AxisDrawData& d, AxisRecord* axis, bool is3D) {
  if (CheckUserAbort() || !axis) return;
  const Cube c = CurrentCube();
  if (IsDepthGraph(d) || !is3D) {
    const double base[3] = {c.xl, c.yl, 0}, v[3] = {c.xh - c.xl, 0, 0};
    DrawFlatAxis(d, axis, is3D, kAcrossX, c, base, v);
    return;
  }
  double t[3] = {2 * c.xb, 0, 0};
  if (axis->twist3D == kTwistUp)
    t[0] = 0, t[2] = 1;
  else if (axis->twist3D == kTwistDiagonal)
    t[0] = kDiagonal * c.xb, t[2] = -kDiagonal * c.zb;
  double o[3] = {-c.xb, c.yl, c.zb};
  const double a[3] = {0, c.yh - c.yl, 0};
  const double grids[4][3] = {{c.xl, c.yl, c.zb}, {c.xh - c.xl, 0, 0}, {c.xb, c.yl, c.zl}, {0, 0, c.zh - c.zl}};
  DrawSpaceAxis(d, axis, kAcrossX, o, a, t, c, grids);
}

void DrawXAxis(const AxisDrawData& d, AxisRecord* axis, bool is3D) {
  if (CheckUserAbort() || !axis) return;
  const Cube c = CurrentCube();
  if (d.graph && d.graph->graphType == kGraphLinkedScatter) {
    DrawLinkedScatterAxis(d, axis, c);
    return;
  }
  if (IsDepthGraph(d) || !is3D) {
    const double base[3] = {c.xl, c.yh, 0}, v[3] = {0, c.yl - c.yh, 0};
    DrawFlatAxis(d, axis, is3D, kAcrossY, c, base, v);
    return;
  }
  double t[3] = {0, 2 * c.yb, 0};
  if (axis->twist3D == kTwistUp)
    t[1] = 0, t[2] = -2 * c.zb;
  else if (axis->twist3D == kTwistDiagonal)
    t[1] = kDiagonal * c.yb, t[2] = -kDiagonal * c.zb;
  double o[3] = {c.xl, -c.yb, c.zb};
  const double a[3] = {c.xh - c.xl, 0, 0};
  const double grids[4][3] = {{c.xl, c.yl, c.zb}, {0, c.yh - c.yl, 0}, {c.xl, c.yb, c.zl}, {0, 0, c.zh - c.zl}};
  DrawSpaceAxis(d, axis, kAcrossY, o, a, t, c, grids);
}

void DrawZAxis(const AxisDrawData& d, AxisRecord* axis) {
  if (CheckUserAbort() || !axis || !d.graph) return;
  const Cube c = CurrentCube();
  const int type = d.graph->graphType;
  const double k = type == kGraphPolar3D ? 0.707 : type == kGraphSmith3D ? 0.80598 : 1.0;
  double p1[2] = {k * c.xb, -k * c.yb}, p2[2] = {-k * c.xb, k * c.yb};
  double t1[3] = {0, 2 * c.yb, 0}, t2[3] = {2 * c.xb, 0, 0};
  if (axis->twist3D == kTwistDiagonal) {
    t1[0] = -kDiagonal * c.xb, t1[1] = kDiagonal * c.yb;
    t2[0] = kDiagonal * c.xb, t2[1] = -kDiagonal * c.yb, t2[2] = 0;
  }
  if (axis->location == kLocationDefault || axis->location == kLocationBothCorners) {
    for (int i = 0; i < 2; ++i) p1[i] -= axis->offset * t1[i], p2[i] -= axis->offset * t2[i];
    const int32_t sx = ViewScale(d, 0), sy = ViewScale(d, 1);
    p1[0] = Bevel(d.graph, p1[0], c.xb, sx), p1[1] = Bevel(d.graph, p1[1], c.yb, sy);
    p2[0] = Bevel(d.graph, p2[0], c.xb, sx), p2[1] = Bevel(d.graph, p2[1], c.yb, sy);
  } else if (axis->location == kLocationZeroCross) {
    AxisRecord** roles = AxisRoleTable();
    p1[0] = Cross3D(roles[kAxisRoleX], p1[0]);
    p1[1] = Cross3D(roles[kAxisRoleY], p1[1]);
  }
  if (type == kGraphBox3D) {
    const double b1[3] = {c.xl, c.yb, c.zl}, v1[3] = {c.xh - c.xl, 0, 0};
    const double b2[3] = {c.xb, c.yl, c.zl}, v2[3] = {0, c.yh - c.yl, 0};
    DrawAxisGridLines(d, axis, b1, v1);
    DrawAxisGridLines(d, axis, b2, v2);
  }
  const double a[3] = {0, 0, c.zh - c.zl};
  const double o1[3] = {p1[0], p1[1], c.zl};
  DrawAxis3D(d, axis, o1, a, t1, 1);
  if (axis->location == kLocationBothCorners) {
    const double o2[3] = {p2[0], p2[1], c.zl};
    DrawAxis3D(d, axis, o2, a, t2, 1);
  }
}
