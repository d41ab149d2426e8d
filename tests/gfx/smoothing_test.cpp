/*
 * Checks the curve-smoothing functions against values worked out by hand from the polynomial
 * through a small window of points. The device pieces share one table of cases, while the
 * double-precision pieces and single-value runs are called directly. The remaining tests cover the
 * limited arithmetic, the 4x4 determinant and the choice of step count. Device coordinates are cut
 * toward zero, so 12.5 is expected as 12.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/Smoothing.h"

namespace {

using Pts = std::vector<POINT>;

bool Same(const Pts& a, const Pts& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

std::string Show(const Pts& p) {
  std::string s;
  for (auto q : p) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
  return s;
}

TEST(Smoothing, DevicePiecesFollowTheirPolynomials) {
  using Fn = void (*)(const POINT*, POINT*, int, int);
  struct Case {
    const char* what;
    Fn fn;
    Pts window;
    // s is the index of the window point where the piece starts, and n counts both ends, so n = 3
    // gives start, middle and end. In the clamping row the middle y is (9*30000 + 9*30000)/16 =
    // 33750, which is held at 32767.
    int s, n;
    Pts expected;
  } cases[] = {
      {"cubic n=2 is the window points",
       SmoothSegmentCubic,
       {{0, 0}, {7, 3}, {20, -5}, {31, 9}},
       1,
       2,
       {{7, 3}, {20, -5}}},
      {"cubic on a straight line stays on it",
       SmoothSegmentCubic,
       {{0, 0}, {10, 10}, {20, 20}, {30, 30}},
       1,
       5,
       {{10, 10}, {12, 12}, {15, 15}, {17, 17}, {20, 20}}},
      {"cubic clamps y to 16 bits",
       SmoothSegmentCubic,
       {{0, 0}, {10, 30000}, {20, 30000}, {30, 0}},
       1,
       3,
       {{10, 30000}, {15, 32767}, {20, 30000}}},
      {"quadratic segment 1 runs from point 1 to 2",
       SmoothSegmentQuad,
       {{0, 0}, {10, 10}, {20, 0}},
       1,
       3,
       {{10, 10}, {15, 7}, {20, 0}}},
      {"cubic of x through y = x^2/10",
       SmoothSegmentCubicX,
       {{0, 0}, {10, 10}, {20, 40}, {30, 90}},
       1,
       3,
       {{10, 10}, {15, 22}, {20, 40}}},
      // Equal x: the parametric cubic, t = 0, 0.5, 1 through (0,0) (0,10) (10,20) (20,0).
      {"cubic of x with equal x goes parametric",
       SmoothSegmentCubicX,
       {{0, 0}, {0, 10}, {10, 20}, {20, 0}},
       1,
       3,
       {{0, 10}, {4, 16}, {10, 20}}},
      {"quadratic of x with equal x goes parametric",
       SmoothSegmentQuadX,
       {{5, 0}, {5, 10}, {15, 20}},
       0,
       3,
       {{5, 0}, {3, 5}, {5, 10}}},
      {"one point is the segment start", SmoothSegmentCubic, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 2, 1, {{5, 6}}},
  };
  for (const auto& c : cases) {
    // The marker value shows up in the failure text when a function leaves a point unwritten.
    Pts out(c.expected.size(), POINT{-99, -99});
    c.fn(c.window.data(), out.data(), c.s, c.n);
    EXPECT_TRUE(Same(out, c.expected)) << c.what << ": " << Show(out);
  }
  POINT untouched{-99, -99};
  const POINT w[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  // A count of zero or below must write nothing, so the marker has to survive both calls.
  SmoothSegmentCubic(w, &untouched, 1, 0);
  SmoothSegmentQuadX(w, &untouched, 1, -3);
  EXPECT_EQ(untouched.x, -99);
}

TEST(Smoothing, WorldPiecesStepXExactly) {
  const double x[4] = {0, 1, 2, 3}, y[4] = {0, 1, 4, 9};
  double ox[3], oy[3];
  SmoothWorldSegment(x, y, ox, oy, 1, 3);
  EXPECT_DOUBLE_EQ(ox[1], 1.5);
  EXPECT_DOUBLE_EQ(oy[1], 2.25);
  EXPECT_DOUBLE_EQ(oy[2], 4);
  // Equal x: each coordinate on its own parametric quadratic.
  const double qx[3] = {0, 0, 1}, qy[3] = {0, 1, 2};
  SmoothWorldSegmentQuad(qx, qy, ox, oy, 0, 3);
  // Halfway between points 0 and 1 the weights are 0.375, 0.75 and -0.125, so x dips below both
  // equal neighbours.
  EXPECT_DOUBLE_EQ(ox[1], -0.125);
  EXPECT_DOUBLE_EQ(oy[1], 0.5);
  EXPECT_DOUBLE_EQ(oy[2], 1);
  // A run of one value never divides by zero.
  double one = NAN;
  SmoothValuesCubic(y, &one, 2, 1);
  EXPECT_EQ(one, 4);
  SmoothValuesQuad(y, &one, 1, 1);
  EXPECT_EQ(one, 1);
}

// Products saturate at 1e100 in either direction, and vanishing ones become exactly 0: 1e60 x 1e60
// would be 1e120 and gives 1e100. The short clamp is symmetric, stopping at -32767 rather than
// -32768, and turns NaN into 0.
TEST(Smoothing, GuardedArithmetic) {
  struct Case {
    double a, b, product;
  } cases[] = {{1e200, -1e200, -1e100}, {-1e200, -1e200, 1e100}, {1e-200, 1e-200, 0}, {1e60, 1e60, 1e100},
               {-1e60, 1e60, -1e100},   {1e-60, 1e-60, 0},       {3, -4, -12},        {0, 1e200, 0}};
  for (const auto& c : cases) EXPECT_EQ(SafeMultiply(c.a, c.b), c.product) << c.a << " x " << c.b;
  EXPECT_EQ(ClampDoubleToShort(-40000.0), -32767);
  EXPECT_EQ(ClampDoubleToShort(1e300), 32767);
  EXPECT_EQ(ClampDoubleToShort(2.9), 2);
  EXPECT_EQ(ClampDoubleToShort(-2.9), -2);
  EXPECT_EQ(ClampDoubleToShort(NAN), 0);
  const double m[4][4] = {{2, 0, 0, 1}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 0, 0, 5}};
  // The matrix splits into the corner block {2, 1; 1, 5} and the diagonal 3, 4, giving 9 * 12 =
  // 108.
  EXPECT_DOUBLE_EQ(Det4(m), (2 * 5 - 1) * 12);
}

TEST(Smoothing, StepsThinWithMorePoints) {
  // Each pair sits on a boundary: 12 and 60 still belong to the finer step count.
  const int cases[][2] = {{3, 25}, {12, 25}, {13, 10}, {60, 10}, {61, 5}, {100000, 5}};
  for (auto c : cases) EXPECT_EQ(SmoothingSteps(c[0]), c[1]) << c[0];
}

}  // namespace
