/*
 * Checks the mapping between world points and 16-bit device coordinates with depth. A test fills a
 * ViewParams, passes it to GfxSetViewTransform and then projects or unprojects points. The
 * transform is shared state that the later calls and AppView() read, so it has to be set again
 * after the parameters change. Expected values come from separately built rotation matrices or
 * from arithmetic simple enough to do by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/View.h"

namespace {

using M3 = double[3][3];

// out is cleared and summed in place, so it must not be the same array as a or b. Rotation goes
// through a temporary for that reason.
void Mul(const M3 a, const M3 b, M3 out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      out[i][j] = 0;
      for (int k = 0; k < 3; ++k) out[i][j] += a[i][k] * b[k][j];
    }
}

// Device (x, y, depth) = Rx(A) Ry(B) Rz(C) applied to the scaled world point.
void Rotation(double a, double b, double c, M3 out) {
  const M3 rx = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  const M3 ry = {{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}};
  const M3 rz = {{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}};
  M3 t;
  Mul(rx, ry, t);
  Mul(t, rz, out);
}

// Angles are in whole degrees. The fixed origin (5000, 4000) is added to x and y after rotation
// but not to the depth.
ViewParams View(int a, int b, int c, int scale, bool threeD, int perspective = 0) {
  ViewParams v{};
  v.angleX = static_cast<int16_t>(a), v.angleY = static_cast<int16_t>(b), v.angleZ = static_cast<int16_t>(c);
  v.originX = 5000, v.originY = 4000;
  v.scaleX = v.scaleY = v.scaleZ = scale;
  v.perspective = perspective;
  v.flags = threeD ? VP_3D : 0;
  return v;
}

}  // namespace

TEST(GfxView, ProjectionAtThirtyTwentyTenMatchesRotationMatrices) {
  ViewParams vp = View(30, 20, 10, 1440, true);
  GfxSetViewTransform(&vp);
  M3 r;
  Rotation(30 * M_PI / 180, 20 * M_PI / 180, 10 * M_PI / 180, r);
  const double pts[][3] = {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}, {-0.5, 0.25, 0.4}, {0.3, -0.45, -0.2}};
  for (const auto& p : pts) {
    double w[3] = {p[0] * 1440, p[1] * 1440, p[2] * 1440};
    double d[3];
    for (int i = 0; i < 3; ++i) d[i] = r[i][0] * w[0] + r[i][1] * w[1] + r[i][2] * w[2];
    int16_t x, y, depth;
    GfxProjectPoint(p[0], p[1], p[2], &x, &y, &depth);
    // The entries are whole numbers: at most one unit per coordinate off, plus the truncation.
    EXPECT_NEAR(x, 5000 + d[0], 2.5) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_NEAR(y, 4000 + d[1], 2.5);
    EXPECT_NEAR(depth, d[2], 2.5);
  }
  // The back plane lies on the side away from the viewer, so its sign follows the sign of mzd.
  EXPECT_EQ(AppView().backPlane[0], AppView().mzd < 0 ? 0.5f : -0.5f);
}

TEST(GfxView, UnrotatedParallelProjectionPerspectiveAndClamping) {
  ViewParams vp = View(0, 0, 0, 1000, true);
  GfxSetViewTransform(&vp);
  int16_t x, y, d;
  GfxProjectPoint(0.25, -0.1, 0.4, &x, &y, &d);
  // 5000 + 0.25 * 1000 = 5250 and 4000 - 0.1 * 1000 = 3900.
  EXPECT_EQ(x, 5250);
  EXPECT_EQ(y, 3900);
  EXPECT_EQ(d, 400);
  // 5000 + 40 * 1000 = 45000 and a depth of 50000 do not fit in 16 bits, so they stop at 32767
  // instead of wrapping.
  GfxProjectPoint(40, 0, 50, &x, &y, &d);
  EXPECT_EQ(x, 32767);
  EXPECT_EQ(d, 32767);
  vp = View(0, 0, 0, 1000, true, 400);
  GfxSetViewTransform(&vp);
  GfxProjectPoint(0.25, 0, 0.4, &x, &y, &d);
  EXPECT_EQ(x, 5250) << "depth equal to the distance is not divided";
  GfxProjectPoint(0.25, 0, 0.2, &x, &y, &d);
  // The offset 250 is scaled by 400 / (400 - 200) = 2. At depth 400 that divisor would be 0.
  EXPECT_EQ(x, 5000 + 500);
}

TEST(GfxView, TwoDimensionalViewsUnprojectAndKeepTheirBackPlanes) {
  ViewParams vp = View(0, 0, 90, 1000, false);
  GfxSetViewTransform(&vp);
  EXPECT_EQ(AppView().backPlane[0], 0.0f);
  EXPECT_EQ(AppView().backPlane[1], -0.5f);
  int16_t x, y, d;
  GfxProjectPoint(0.3, -0.2, 0, &x, &y, &d);
  double wx, wy, wz;
  GfxUnprojectPoint(x, y, d, &wx, &wy, &wz);
  // A device unit is 0.001 of a world unit at scale 1000, so the tolerance allows two units of
  // rounding.
  EXPECT_NEAR(wx, 0.3, 0.002);
  EXPECT_NEAR(wy, -0.2, 0.002);
  EXPECT_EQ(wz, 0.0);
  vp = View(30, 20, 10, 1440, true);
  GfxSetViewTransform(&vp);
  GfxProjectPoint(0.3, -0.2, 0.1, &x, &y, &d);
  GfxUnprojectPoint(x, y, d, &wx, &wy, &wz);
  EXPECT_NEAR(wx, 0.3, 0.003);
  EXPECT_NEAR(wz, 0.1, 0.003);
  // With scale 0 all points project to the origin, so the matrix has no inverse.
  vp = View(30, 20, 10, 0, true);  // singular: finite answers
  GfxSetViewTransform(&vp);
  GfxUnprojectPoint(100, 100, 5, &wx, &wy, &wz);
  EXPECT_TRUE(std::isfinite(wx) && std::isfinite(wy) && std::isfinite(wz));
}
