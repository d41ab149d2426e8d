// One straight axis drawn from its origin, direction and tick direction: the
// line with its break marks, ticks and labels, hit points and extents; and
// the grid passes across the walls of the plot cube.
#include <algorithm>
#include <cmath>

#include "chart/FrameSeam.h"
#include "gfx/AxisDraw.h"
#include "gfx/AxisMarks.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"

namespace {

constexpr int16_t kSquareCap = 2;
// Hit points of an axis: its line.
constexpr int kAxisHitCode = 80, kAxisKind = 6, kAxisPartLine = 1;
// The tick lengths are measured against this when the tick vector projects to nothing.
constexpr double kDefaultTickSpan = 1440;
// A depth of 100 gives 0.25 in plot-cube units, where the walls stand at -0.5 and 0.5.
constexpr double kDepthPerUnit = 0.0025;

// Measures the tick vector after projection, depth difference included, so one pointing straight
// at the viewer still has a length. The result is never 0, which lets DrawAxis3D divide by it.
double ProjectedSpan(const double o[3], const double t[3]) {
  int16_t x0, y0, d0, x1, y1, d1;
  GfxProjectPoint(o[0], o[1], o[2], &x0, &y0, &d0);
  GfxProjectPoint(o[0] + t[0], o[1] + t[1], o[2] + t[2], &x1, &y1, &d1);
  const double dx = x1 - x0, dy = y1 - y0, dd = d1 - d0;
  const double r = std::sqrt(dx * dx + dy * dy + dd * dd);
  return r == 0 ? kDefaultTickSpan : r;
}

void AddExtentsPoint(double x, double y, double z) {
  POINT p;
  GfxProjectToPoint(x, y, z, &p);
  GfxAddToExtents(p.x, p.y);
}

// Grid lines never change the extents a graph records.
struct KeepExtents {
  // Saved on construction and put back by the destructor, so the guard must be declared before the
  // grid passes it covers.
  KeepExtents() : saved(AppExtents()[1]) {}
  ~KeepExtents() { AppExtents()[1] = saved; }
  ExtentsBox saved;
};

}  // namespace

// Takes the sign of the cross product u x w against the view's depth coefficients. Swapping u and
// w reverses the normal, so their order matters; parallel vectors give 0 and answer false. For u =
// (1,0,0) and w = (0,1,0) the test is just mzd < 0.
bool IsFacingViewer(const double u[3], const double w[3]) {
  const ViewTransform& v = AppView();
  const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return n[0] * v.mxd + n[1] * v.myd + n[2] * v.mzd < 0;
}

void DrawAxis3D(const AxisDrawData& d, AxisRecord* axis, const double o[3], const double a[3], const double t[3],
                int flag3D) {
  GfxApplyAttrs(d.pools, &axis->attrs);
  if (axis->showFlags & kAxisLineShown) {
    GfxSetLineCap(kSquareCap);
    DrawAxisLine(axis, o, a);
  }
  // While capturing, only the line is drawn: ticks, labels, hit points and extents are all
  // skipped.
  if (AppDrawContext().capture) return;
  const double r = ProjectedSpan(o, t);
  // A tick length of 36 against a span of 1440 gives 360 / 1440 = 0.25.
  const double majorFraction = 10.0 * axis->majorTickLength / r, minorFraction = 10.0 * axis->minorTickLength / r;
  TickEnumerator major, minor;
  AxisTickEnumerators(axis, false, &major, &minor);
  const double geometry[9] = {o[0], o[1], o[2], a[0], a[1], a[2], t[0], t[1], t[2]};
  AxisTickLabelPass(d, axis, geometry, majorFraction, minorFraction, flag3D, major, minor);
  // Start, middle and end of the axis line.
  for (double f : {0.0, 0.5, 1.0})
    AddHitPoint(d.object, o[0] + f * a[0], o[1] + f * a[1], o[2] + f * a[2], kAxisHitCode, kAxisKind, 0, 0,
                kAxisPartLine, -1);
  // The extents take in both axis ends moved a tenth of the tick vector to the side away from it.
  const double b[3] = {o[0] - 0.1 * t[0], o[1] - 0.1 * t[1], o[2] - 0.1 * t[2]};
  AddExtentsPoint(b[0], b[1], b[2]);
  AddExtentsPoint(b[0] + a[0], b[1] + a[1], b[2] + a[2]);
}

void DrawAxisGridLines(const AxisDrawData& d, AxisRecord* axis, const double base[3], const double vector[3]) {
  KeepExtents keep;
  TickEnumerator major, minor;
  AxisTickEnumerators(axis, false, &major, &minor);
  AxisGridPass(d.pools, axis, base, vector, major, minor);
}

void DrawDepthGridLines(const AxisDrawData& d, AxisRecord* axis) {
  if (!(axis->showFlags & (kAxisMajorGrid | kAxisMinorGrid))) return;
  KeepExtents keep;
  TickEnumerator major, minor;
  AxisTickEnumerators(axis, true, &major, &minor);
  const double depth = d.depth * kDepthPerUnit;
  const ViewTransform& v = AppView();
  if (axis->axisType == kAxisRoleX) {
    // s points from the back wall to the opposite one: from yb = -0.5 the second pass runs to 0.5,
    // and from 0.5 to -0.5. The first pass runs along that wall from z = 0 to -depth, the second
    // across the plane z = -depth, so the lines meet at the corner.
    const double yb = v.backPlane[2], s = yb == -0.5 ? 1 : -1;
    const double b1[3] = {-0.5, yb, 0}, v1[3] = {0, 0, -depth}, b2[3] = {-0.5, yb, -depth}, v2[3] = {0, s, 0};
    AxisGridPass(d.pools, axis, b1, v1, major, minor);
    AxisGridPass(d.pools, axis, b2, v2, major, minor);
  } else if (axis->axisType == kAxisRoleY) {
    const double xb = v.backPlane[1], s = xb == -0.5 ? 1 : -1;
    const double b1[3] = {xb, -0.5, 0}, v1[3] = {0, 0, -depth}, b2[3] = {xb, -0.5, -depth}, v2[3] = {s, 0, 0};
    AxisGridPass(d.pools, axis, b1, v1, major, minor);
    AxisGridPass(d.pools, axis, b2, v2, major, minor);
  }
}
