// Gridding scattered points by inverse-distance weighting: hand-worked
// weighted means, points on nodes, the distance limits, point numbers for
// text coordinates, weights too large for the doubles, bad grid sizes, and
// the bucketed search and the far-field summation against a brute force in
// long double.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "calc/FarField.h"
#include "calc/Gridding.h"
#include "res/misc.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

struct GridRun {
  SheetFixture source, out;
  GriddingParams p{};
  // Points in three columns; a grid of nx x ny nodes over [min, max]^2.
  GridRun(const std::vector<std::array<double, 3>>& points, int32_t nx, int ny, double min, double max) {
    p.exponent = 2;
    p.xLines = nx;
    p.yLines = static_cast<int16_t>(ny);
    p.xMin = p.yMin = min;
    p.xMax = p.yMax = max;
    const int32_t n = static_cast<int32_t>(points.size());
    p.x = Block(0, 0, 0, n, 1, kRangeFormColumn);
    p.y = Block(0, 0, 1, n, 1, kRangeFormColumn);
    p.z = Block(0, 0, 2, n, 1, kRangeFormColumn);
    for (int32_t k = 0; k < n; ++k)
      for (int c = 0; c < 3; ++c) source.Set(k, c, points[k][c]);
    ClearShown();
  }
  int Run() { return GridCurveData(source.ws, &p, out.ws); }
  double Node(int32_t i, int j) const { return out.Number(i + 1, j + 1); }
};

const std::vector<std::array<double, 3>> kThree = {{1, 0, 2}, {0, 1, 4}, {2, 2, 8}};

// Grids without limits sum the far field by interpolation for the life of
// this value, however small.
struct FarFieldForced {
  double old = SetFarFieldThreshold(0);
  ~FarFieldForced() { SetFarFieldThreshold(old); }
};

// Each case point by point and by the far-field summation.
class GridBothWays : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) forced_.emplace();
  }
  std::optional<FarFieldForced> forced_;
  // The far field is interpolated: within 1e-9 of the largest |z| (8).
  const double tolerance_ = GetParam() ? 8e-9 : 1e-14;
};
INSTANTIATE_TEST_SUITE_P(GridCurveData, GridBothWays, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "FarField" : "Direct"; });

TEST_P(GridBothWays, WeightsByTheInverseSquareDistance) {
  for (uint8_t normalize : {0, 1}) {  // equal steps: normalising changes no ratio
    GridRun run(kThree, 2, 2, 0, 2);
    run.p.normalize = normalize;
    ASSERT_EQ(run.Run(), 1);
    EXPECT_EQ(run.out.Number(1, 0), 0);
    EXPECT_EQ(run.out.Number(2, 0), 2);
    EXPECT_EQ(run.out.Number(0, 2), 2);
    EXPECT_NEAR(run.Node(0, 0), 56.0 / 17, tolerance_);  // weights 1, 1, 1/8
    EXPECT_NEAR(run.Node(1, 0), 96.0 / 29, tolerance_);  // weights 1, 1/5, 1/4
    EXPECT_EQ(run.Node(1, 1), 8);                        // on the node
  }
  // Unequal steps: x in steps of 2, y in steps of 1 (y max 1), normalised.
  GridRun run(kThree, 2, 2, 0, 2);
  run.p.yMax = 1;
  run.p.normalize = 1;
  ASSERT_EQ(run.Run(), 1);
  // From (0, 0): A at (0.5, 0) -> 1/0.25, B at (0, 1) -> 1, C at (1, 2) -> 1/5.
  EXPECT_NEAR(run.Node(0, 0), (2 * 4 + 4 * 1 + 8 * 0.2) / (4 + 1 + 0.2), tolerance_);
  // Exponent 0: every point weighs 1; a negative one counts as 0.
  for (double e : {0.0, -3.0}) {
    GridRun flat(kThree, 2, 2, 0, 2);
    flat.p.exponent = e;
    ASSERT_EQ(flat.Run(), 1);
    EXPECT_NEAR(flat.Node(0, 0), 14.0 / 3, tolerance_);
  }
}

TEST_P(GridBothWays, TheFirstPointOnANodeSetsIt) {
  for (uint8_t limited : {0, 1}) {  // every point, or those a radius lets in
    GridRun run({{1, 0, 2}, {0, 2, 1}, {0, 0, 5}, {0, 0, 7}}, 2, 2, 0, 2);
    run.p.limitRadius = limited;
    run.p.radiusLimit = 5;
    ASSERT_EQ(run.Run(), 1);
    EXPECT_EQ(run.Node(0, 0), 5);
  }
  // A point so close that its weight leaves the doubles sits on the node.
  GridRun close({{1, 0, 2}, {1e-100, 0, 9}}, 2, 2, 0, 2);
  close.p.exponent = 4;
  ASSERT_EQ(close.Run(), 1);
  EXPECT_EQ(close.Node(0, 0), 9);
  // Two points either side of a node, too close for their distances' squares
  // (weighed on the grid's steps they would cancel): the first sets it.
  GridRun tiny({{1e-170, 0, 5},
                {-1e-170, 0, -5},
                {1e-159, 1e-159, 1},
                {2e-159, 1e-159, 1},
                {1e-159, 2e-159, 1},
                {2e-159, 2e-159, 1},
                {1e-158, 1e-158, 1}},
               2, 2, 0, 1e-158);
  tiny.p.normalize = 1;
  ASSERT_EQ(tiny.Run(), 1);
  EXPECT_EQ(tiny.Node(0, 0), 5);
}

TEST(GridCurveData, LimitsLeaveOutFarPoints) {
  GridRun run(kThree, 2, 2, 0, 2);
  run.p.limitRadius = 1;
  run.p.radiusLimit = 1.5;
  ASSERT_EQ(run.Run(), 1);
  EXPECT_NEAR(run.Node(0, 0), 3, 1e-14);  // A and B at 1; C beyond
  EXPECT_EQ(run.Node(0, 1), 4);           // from (0, 2): B at 1; A and C beyond
  GridRun none(kThree, 2, 2, 0, 2);
  none.p.limitRadius = 1;
  none.p.radiusLimit = 0.5;
  ASSERT_EQ(none.Run(), 1);
  EXPECT_EQ(none.Node(0, 0), 0);
  EXPECT_EQ(none.Node(1, 1), 8);  // a point on the node is within any radius
  GridRun xOnly(kThree, 2, 2, 0, 2);
  xOnly.p.limitX = 1;
  xOnly.p.xLimit = 1;  // from x = 2: A (dx 1) and C (dx 0), not B (dx 2)
  ASSERT_EQ(xOnly.Run(), 1);
  EXPECT_NEAR(xOnly.Node(1, 0), (2 * 1 + 8 * 0.25) / 1.25, 1e-14);
}

TEST(GridCurveData, TextCoordinatesSwitchToPointNumbers) {
  GridRun run({{0, 0, 3}, {0, 0, 6}}, 2, 2, 0, 1);
  run.source.SetText(0, 0, "x");
  run.p.z = Block(0, 0, 2, 2, 1, kRangeFormColumn);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.Node(0, 0), 3);  // row 0, column 0
  EXPECT_EQ(run.Node(1, 0), 6);  // row 1, column 0
}

TEST(GridCurveData, BadGridSizesWriteNothing) {
  struct Case {
    int32_t nx;
    int ny;
  } cases[] = {{-1, 5}, {0, 5}, {5, -3}, {0x7FFFFFF, 5}, {5, 2047}};
  for (const Case& c : cases) {
    GridRun run(kThree, c.nx, c.ny, 0, 2);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{StringText(IDS_NO_MEMORY)});
    EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 1, 0));
  }
  GridRun one(kThree, 1, 2, 0.5, 2);  // one grid line: every row at the minimum
  one.p.normalize = 1;
  ASSERT_EQ(one.Run(), 1);
  EXPECT_EQ(one.out.Number(1, 0), 0.5);
}

// Brute force in long double over every point, with the same rules.
long double Reference(const std::vector<std::array<double, 3>>& pts, double xi, double yj, const GriddingParams& p,
                      double sx, double sy) {
  long double s = 0, w = 0;
  for (const auto& q : pts) {
    long double dx = (long double)xi - q[0], dy = (long double)yj - q[1];
    if (p.limitX && std::fabs((double)dx) > p.xLimit) continue;
    if (p.limitY && std::fabs((double)dy) > p.yLimit) continue;
    long double d2 = dx * dx + dy * dy;
    if (d2 == 0) return q[2];
    if (p.limitRadius && d2 > (long double)p.radiusLimit * p.radiusLimit) continue;
    dx *= sx, dy *= sy;
    long double weight = 1 / powl(dx * dx + dy * dy, p.exponent / 2);
    s += weight * q[2];
    w += weight;
  }
  return w != 0 ? s / w : 0;
}

TEST(GridCurveData, BucketedSearchEqualsTheBruteForce) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 10), v(-50, 50);
  std::vector<std::array<double, 3>> pts(5000);
  for (auto& q : pts) q = {u(rng), u(rng), v(rng)};
  struct Case {
    uint8_t limitX, limitY, limitRadius;
    double xl, yl, r, exponent;
  } cases[] = {{0, 0, 1, 0, 0, 0.3, 2}, {1, 1, 0, 0.2, 0.5, 0, 3}, {1, 0, 1, 0.25, 0, 0.4, 2}};
  for (const Case& c : cases) {
    GridRun run(pts, 101, 101, 0, 10);
    run.p.normalize = 1;
    run.p.limitX = c.limitX, run.p.limitY = c.limitY, run.p.limitRadius = c.limitRadius;
    run.p.xLimit = c.xl, run.p.yLimit = c.yl, run.p.radiusLimit = c.r, run.p.exponent = c.exponent;
    ASSERT_EQ(run.Run(), 1);
    for (int32_t i = 0; i < 101; i += 7)
      for (int j = 0; j < 101; j += 3)
        EXPECT_NEAR(run.Node(i, j), (double)Reference(pts, i * 0.1, j * 0.1, run.p, 10, 10), 50 * 1e-9);
  }
}

// 5,000 points onto 101 x 101 nodes by the far-field summation equal the
// brute force to 1e-9 of the largest |z| (at every third row and column);
// the first of two points on a node sets it.
TEST(GridCurveData, FarFieldSummationEqualsTheBruteForce) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 10), v(-50, 50);
  std::vector<std::array<double, 3>> pts(5000);
  for (auto& q : pts) q = {u(rng), u(rng), v(rng)};
  const double step = 10.0 / 100;
  pts[10] = {31 * step, 40 * step, 77};
  pts[20] = {31 * step, 40 * step, -77};
  FarFieldForced forced;
  GridRun run(pts, 101, 101, 0, 10);
  run.p.normalize = 1;
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.Node(31, 40), 77);
  double worst = 0;
  for (int32_t i = 0; i < 101; i += 3) {
    for (int j = 0; j < 101; j += 3) {
      long double s = 0, w = 0;
      for (const auto& q : pts) {
        const long double dx = ((long double)i * step - q[0]) / step, dy = ((long double)j * step - q[1]) / step;
        const long double weight = 1 / (dx * dx + dy * dy);
        s += weight * q[2];
        w += weight;
      }
      worst = std::max(worst, std::fabs(run.Node(i, j) - (double)(s / w)));
    }
  }
  EXPECT_LT(worst, 77 * 1e-9);
}

// Deeper trees than the grid needs, every exponent's order of interpolation,
// and points in tight clusters, so that most nodes see only the far field.
TEST(GridCurveData, FarFieldHoldsForEveryExponentAndDepth) {
  std::mt19937 rng(5);
  std::normal_distribution<double> spread(0, 0.1);
  std::uniform_real_distribution<double> u(0, 10), v(-50, 50);
  GridPoints pts;
  for (int k = 0; k < 800; ++k) {
    const bool clustered = k % 4 != 0;
    pts.x.push_back(clustered ? 2 + 3 * (k % 3) + spread(rng) : u(rng));
    pts.y.push_back(clustered ? 7 - 2 * (k % 3) + spread(rng) : u(rng));
    pts.z.push_back(v(rng));
  }
  const GridNodes nodes{0, 0.25, 0, 0.25, 41, 41};
  struct Case {
    double power;  // of the distance
    int leaf;
  } cases[] = {{2, 4}, {4, 3}, {5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    Weighting w{};
    w.exponent = c.power / 2;
    w.sx = w.sy = 1;
    std::vector<double> values;
    ASSERT_EQ(FarFieldGrid(
                  pts, nodes, w, [](int64_t) { return true; }, &values, c.leaf),
              FarFieldResult::kDone);
    double worst = 0;
    for (int32_t i = 0; i < nodes.nx; ++i) {
      for (int32_t j = 0; j < nodes.ny; ++j) {
        long double s = 0, sum = 0;
        for (size_t k = 0; k < pts.Count(); ++k) {
          const long double dx = (long double)nodes.X(i) - pts.x[k], dy = (long double)nodes.Y(j) - pts.y[k];
          const long double weight = 1 / powl(dx * dx + dy * dy, w.exponent);
          s += weight * pts.z[k];
          sum += weight;
        }
        worst = std::max(worst, std::fabs(values[static_cast<size_t>(i) * nodes.ny + j] - (double)(s / sum)));
      }
    }
    EXPECT_LT(worst, 50 * 1e-9);
  }
  // Steeper weights are left to the point-by-point search.
  Weighting steep{};
  steep.exponent = 4;
  steep.sx = steep.sy = 1;
  std::vector<double> values;
  EXPECT_EQ(FarFieldGrid(
                pts, nodes, steep, [](int64_t) { return true; }, &values),
            FarFieldResult::kUnsuited);
}

}  // namespace
