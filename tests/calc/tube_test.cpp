// Tubes around a 3-D path: the ring's angles on a straight path, ring and
// path closure, every ring point at its radius across the path's direction,
// left-out rows, and the index derivative at its three sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/Tube.h"
#include "chart/CurveData.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Holds a source sheet with the path in columns 0 to 2, one row per point, an output sheet, and
// the parameters for the call. A test may change p or the source cells after construction and then
// calls Run, which uses them as they are by then. The boxes are cleared last, so ShownBoxes holds
// what came up after construction.
struct TubeRun {
  SheetFixture source, out;
  TubeParams p{};
  explicit TubeRun(const std::vector<std::array<double, 3>>& path, int ringPoints = 4) {
    RegisterCurveData();
    p.ringPoints = static_cast<int16_t>(ringPoints);
    p.radius = 1;
    // The row count is left open, so the same three ranges fit paths of differing length.
    p.x = Block(0, 0, 0, kOpenRows, 1, kRangeFormColumn);
    p.y = Block(0, 0, 1, kOpenRows, 1, kRangeFormColumn);
    p.z = Block(0, 0, 2, kOpenRows, 1, kRangeFormColumn);
    for (size_t v = 0; v < path.size(); ++v)
      for (int c = 0; c < 3; ++c) source.Set(static_cast<int32_t>(v), c, path[v][c]);
    ClearShown();
  }
  int Run() { return TubulateCurve(source.ws, &p, out.ws); }
  // Tables 0 to 2 hold x, y and z. The added 1 steps over the label row and the first column, so
  // point 0 at ring position 0 is row 1, column 1.
  double At(int table, int32_t v, int k) const { return out.Number(v + 1, k + 1, table); }
};

TEST(TubulateCurve, StraightPathAndTheClosures) {
  TubeRun run({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 4);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.out.Text(0, 0, 0), "X");
  EXPECT_EQ(run.out.Text(0, 0, 2), "Z");
  EXPECT_EQ(run.out.Text(0, 8, 3), "z'");
  for (int32_t v = 0; v < 3; ++v) {
    EXPECT_NEAR(run.out.Number(v + 1, 1, 3), 90, 1e-12);  // beta
    EXPECT_EQ(run.out.Number(v + 1, 2, 3), 0);            // gamma
    EXPECT_EQ(run.out.Number(v + 1, 4, 3), 1);            // x'
    for (int t = 0; t < 3; ++t)
      EXPECT_NEAR(run.At(t, v, 4), run.At(t, v, 0), 1e-12);  // 5 positions, the last the first
    // Four ring points and the repeated first fill columns 1 to 5, so column 6 has to stay empty.
    EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, v + 1, 6));
  }
  TubeRun closed({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // Flag 0x04 closes the path: three points give four rows, and the fourth repeats the first path
  // point.
  closed.p.flags = 0x04;
  ASSERT_EQ(closed.Run(), 1);
  for (int c : {3, 5, 7}) EXPECT_EQ(closed.out.Number(4, c, 3), closed.out.Number(1, c, 3));  // the path point
  EXPECT_FALSE(WorksheetIsCellEmpty(closed.out.ws, 0, 4, 5));
  EXPECT_TRUE(WorksheetIsCellEmpty(closed.out.ws, 0, 5, 1));
}

TEST(TubulateCurve, RingPointsLieAtTheirRadiusAcrossThePath) {
  std::vector<std::array<double, 3>> helix;
  for (int v = 0; v < 30; ++v) helix.push_back({std::cos(0.4 * v) * 3, std::sin(0.4 * v) * 3, 0.25 * v - 2});
  helix.push_back({5, 5, 5});  // a sharp turn too
  TubeRun run(helix, 12);
  run.p.flags = 1;  // radii from column 3
  run.p.radii = Block(0, 0, 3, kOpenRows, 1, kRangeFormColumn);
  for (int32_t v = 0; v < 31; ++v) run.source.Set(v, 3, 0.5 + 0.1 * v);
  ASSERT_EQ(run.Run(), 1);
  for (int32_t v = 0; v < 31; ++v) {
    // The derivative read here need not have length 1, so the projection below divides by its
    // length.
    const double d[3] = {run.out.Number(v + 1, 4, 3), run.out.Number(v + 1, 6, 3), run.out.Number(v + 1, 8, 3)};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k <= 12; ++k) {
      double u[3], dist2 = 0, along = 0;
      for (int t = 0; t < 3; ++t) {
        u[t] = run.At(t, v, k) - helix[v][t];
        dist2 += u[t] * u[t];
        along += u[t] * d[t] / length;
      }
      EXPECT_NEAR(std::sqrt(dist2), 0.5 + 0.1 * v, 1e-12);
      EXPECT_NEAR(along, 0, 1e-12);
    }
  }
}

TEST(TubulateCurve, RowsWithoutNumbersAreLeftOut) {
  TubeRun run({{0, 0, 0}, {9, 9, 9}, {2, 0, 0}});
  // One missing coordinate, here z, drops the whole point, and the point after it moves up a row.
  WorksheetClearCell(run.source.ws, 0, 1, 2);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.out.Number(2, 3, 3), 2);  // the second row is the third point
  EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 3, 3, 3));
  TubeRun none({});
  for (int c = 0; c < 3; ++c) none.source.SetText(0, c, "x");
  EXPECT_EQ(none.Run(), 0);
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"No valid points for tube!"});
}

TEST(SequenceDerivative, CentralInsideSecondOrderAtTheEnds) {
  // The parabola's ends match a one-sided three-point difference: (-3*0 + 4*1 - 4) / 2 = 0 and
  // (3*16 - 4*9 + 4) / 2 = 8. Two points share their one difference, 4 - 1 = 3, and a single point
  // gets 0.
  struct Case {
    std::vector<double> p, d;
  } cases[] = {
      {{5}, {0}}, {{1, 4}, {3, 3}}, {{0, 1, 4, 9, 16}, {0, 2, 4, 6, 8}},  // exact for a parabola
  };
  for (const Case& c : cases) {
    std::vector<double> d(c.p.size(), -1);
    SequenceDerivative(c.p.data(), d.data(), static_cast<int32_t>(c.p.size()));
    EXPECT_EQ(d, c.d);
  }
}

}  // namespace
