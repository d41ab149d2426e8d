/*
 * Holds one shared view transform and carries points through it both ways. GfxSetViewTransform
 * turns angles, scales and origin into an integer matrix that the projecting, unprojecting and
 * testing functions then read, so it has to run before their results mean anything. A flat view
 * uses only the x and y columns and reports depth 0, while a 3-D view adds z, depth and optional
 * perspective.
 */
#include "gfx/View.h"

#include <algorithm>
#include <cmath>

ViewTransform& AppView() {
  // The cube bounds are set here and GfxSetViewTransform leaves them alone. The zero matrix sends
  // every point to device 0, 0 until a view is set.
  static ViewTransform view{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {-0.5f, -0.5f, 0.0f},
                            {-0.5, -0.5, -0.5, 0.5, 0.5, 0.5}};
  return view;
}

namespace {

int16_t ClampDepth(double d) {
  // NaN fails both range tests below, and converting it to an integer would be undefined.
  if (!(d == d)) return 0;
  if (d < -32767) return -32767;
  if (d > 32767) return 32767;
  return static_cast<int16_t>(d);
}

}  // namespace

void GfxSetViewTransform(const ViewParams* vp) {
  ViewTransform& v = AppView();
  // atan(1) is 45 degrees in radians and the constant is 1/45, so this is radians per degree.
  const double factor = std::atan(1.0) * 0.022222222222222223;
  double A = vp->angleX * factor, B = vp->angleY * factor, C = vp->angleZ * factor;
  double sx = vp->scaleX, sy = vp->scaleY, sz = vp->scaleZ;
  double sA = std::sin(A), cA = std::cos(A), sB = std::sin(B), cB = std::cos(B), sC = std::sin(C),
         cC = std::cos(C);
  // Coefficients are cut to whole device units, and GfxUnprojectPoint inverts these same integers.
  // With scaleX 1000, angleZ 30 and the other angles 0, mxx is 866, so world x 0.5 lands 433 units
  // from the origin.
  v.mxx = TruncToInt32(sx * cB * cC);
  v.mxy = TruncToInt32(sx * (cC * sA * sB + cA * sC));
  v.mxd = TruncToInt32(sx * (sA * sC - cC * sB * cA));
  v.myx = TruncToInt32(-sy * cB * sC);
  v.myy = TruncToInt32(sy * (cC * cA - sC * sA * sB));
  v.myd = TruncToInt32(sy * (sC * sB * cA + cC * sA));
  v.mzx = TruncToInt32(sz * sB);
  v.mzy = TruncToInt32(-sz * cB * sA);
  v.mzd = TruncToInt32(sz * cB * cA);
  v.originX = vp->originX;
  v.originY = vp->originY;
  v.perspective = vp->perspective;
  v.is3D = vp->flags & VP_3D;
  v.flatLabels = (vp->flags >> 1) & 1;
  if (v.is3D) {
    // Greater depth is nearer the viewer, so each plane goes to the cube side whose depth is
    // smaller: when mxd is negative, depth falls as x grows and the back is at 0.5.
    v.backPlane[1] = v.mxd < 0 ? 0.5f : -0.5f;
    v.backPlane[2] = v.myd < 0 ? 0.5f : -0.5f;
    v.backPlane[0] = v.mzd < 0 ? 0.5f : -0.5f;
  } else {
    v.backPlane[1] = v.backPlane[2] = -0.5f;
    v.backPlane[0] = 0.0f;
  }
}

void GfxProjectPoint(double x, double y, double z, int16_t* dx, int16_t* dy, int16_t* depth) {
  const ViewTransform& v = AppView();
  double X, Y, D = 0;
  if (v.is3D) {
    X = x * v.mxx + y * v.myx + z * v.mzx;
    Y = x * v.mxy + y * v.myy + z * v.mzy;
    D = x * v.mxd + y * v.myd + z * v.mzd;
    if (v.perspective != 0 && D != 0) {
      // With perspective 2000 and depth 500, f is 0.75 and an offset of 300 becomes 400. Depth
      // equal to the perspective gives f 0, and the offset then stays undivided.
      double f = 1 - D / v.perspective;
      if (f != 0) {
        X /= f;
        Y /= f;
      }
    }
  } else {
    X = x * v.mxx + y * v.myx;
    Y = x * v.mxy + y * v.myy;
  }
  if (depth) *depth = v.is3D ? ClampDepth(D) : 0;
  // The sum is taken in 64 bits because a saturated offset plus the origin can pass 32 bits.
  int64_t px = static_cast<int64_t>(v.originX) + TruncToInt32(X);
  int64_t py = static_cast<int64_t>(v.originY) + TruncToInt32(Y);
  if (dx) *dx = ClampToShort(static_cast<int32_t>(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)));
  if (dy) *dy = ClampToShort(static_cast<int32_t>(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)));
}

bool PrepareFlatProjection(FlatProjection* out) {
  const ViewTransform& v = AppView();
  if (v.is3D) return false;
  *out = FlatProjection{double(v.mxx), double(v.myx), double(v.mxy), double(v.myy), v.originX, v.originY};
  return true;
}

void GfxProjectToPoint(double x, double y, double z, POINT* out) {
  int16_t dx, dy;
  GfxProjectPoint(x, y, z, &dx, &dy, nullptr);
  out->x = dx;
  out->y = dy;
}

int16_t GfxProjectDepth(double x, double y, double z) {
  int16_t d;
  GfxProjectPoint(x, y, z, nullptr, nullptr, &d);
  return d;
}

void GfxUnprojectPoint(int dx, int dy, int16_t depth, double* ox, double* oy, double* oz) {
  const ViewTransform& v = AppView();
  double X = ClampToShort(dx - v.originX), Y = ClampToShort(dy - v.originY);
  double x = 0, y = 0, z = 0;
  // A zero factor divides as 1, which keeps the flat results finite.
  auto safe = [](double d) { return d == 0 ? 1.0 : d; };
  if (v.is3D) {
    if (v.perspective != 0 && depth != 0) {
      double f = 1 - static_cast<double>(depth) / v.perspective;
      if (f != 0) {
        // Perspective is undone first, since the matrix below relates only undivided offsets to
        // world points.
        X = std::trunc(X * f);
        Y = std::trunc(Y * f);
      }
    }
    // X = x mxx + y myx + z mzx; Y = x mxy + y myy + z mzy; D = x mxd + y myd + z mzd.
    double a = v.mxx, b = v.myx, c = v.mzx, d = v.mxy, e = v.myy, f = v.mzy, g = v.mxd, h = v.myd, i = v.mzd;
    double D = depth;
    // Cramer's rule on the three equations above. A zero determinant leaves the result at 0, 0, 0.
    double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det != 0) {
      x = (X * (e * i - f * h) - b * (Y * i - f * D) + c * (Y * h - e * D)) / det;
      y = (a * (Y * i - f * D) - X * (d * i - f * g) + c * (d * D - Y * g)) / det;
      z = (a * (e * D - Y * h) - b * (d * D - Y * g) + X * (d * h - e * g)) / det;
    }
  } else {
    double mxx = v.mxx, mxy = v.mxy, myx = v.myx, myy = v.myy;
    if (myx == 0) {
      x = X / safe(mxx);
      y = Y / safe(myy);
    } else if (mxx != 0) {
      double det = safe(mxx * myy - mxy * myx);
      x = (X * myy - Y * myx) / det;
      y = (mxx * Y - mxy * X) / det;
    } else {
      // With mxx zero, device X depends on y alone, so the axes swap roles.
      x = Y / safe(mxy);
      y = X / safe(myx);
    }
  }
  if (ox) *ox = x;
  if (oy) *oy = y;
  if (oz) *oz = z;
}

bool IsRotated3DView() {
  const ViewTransform& v = AppView();
  // These four terms all vanish when the X and Y angles are 0, so a turn about Z alone answers
  // false.
  return v.is3D && !v.flatLabels && (v.mxd || v.myd || v.mzx || v.mzy);
}
