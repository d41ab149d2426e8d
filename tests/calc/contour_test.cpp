// Contour lines of gridded data: crossing points on the edges, lines through
// nodes on the level, the level count, the table per line and its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "calc/Contour.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "base/Abort.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// X down column 0 from row 1, Y along row 0 from column 1, Z in the body.
struct ContourRun {
  SheetFixture source, out;
  ContourParams p{};
  ContourRun(const std::vector<std::vector<double>>& z, double lowest, double highest, double increment) {
    p.lowest = lowest;
    p.highest = highest;
    p.increment = increment;
    p.x = Block(0, 1, 0, kOpenRows, 1);
    p.y = Block(0, 0, 1, 1, kOpenColumns);
    p.z = Block(0, 1, 1, kOpenRows, kOpenColumns);
    for (size_t i = 0; i < z.size(); ++i) source.Set(static_cast<int32_t>(i + 1), 0, static_cast<double>(i));
    for (size_t j = 0; j < z[0].size(); ++j) source.Set(0, static_cast<int>(j + 1), static_cast<double>(j));
    for (size_t i = 0; i < z.size(); ++i)
      for (size_t j = 0; j < z[i].size(); ++j)
        if (!std::isnan(z[i][j])) source.Set(static_cast<int32_t>(i + 1), static_cast<int>(j + 1), z[i][j]);
    ClearShown();
  }
  int Run() { return ContourCurveData(source.ws, &p, out.ws); }
  int Tables() const { return WorksheetTableCount(out.ws); }
  std::string Name(int table) const {
    char name[64] = {};
    GetTableName(out.ws, table, name, sizeof name);
    return name;
  }
  // The points of a table's line as "x,y" texts.
  std::vector<std::string> Points(int table) const {
    std::vector<std::string> points;
    for (int32_t row = 1; !WorksheetIsCellEmpty(out.ws, table, row, 0); ++row) {
      char text[64];
      std::snprintf(text, sizeof text, "%g,%g", out.Number(row, 0, table), out.Number(row, 1, table));
      points.push_back(text);
    }
    return points;
  }
};

TEST(ContourCurveData, ALevelCrossesEdgesAtTheirInterpolatedPoint) {
  ContourRun run({{0, 0}, {10, 10}}, 2.5, 5, 2.5);
  ASSERT_EQ(run.Run(), 1);
  ASSERT_EQ(run.Tables(), 2);
  EXPECT_EQ(run.Name(0), "Level 1");
  EXPECT_EQ(run.Name(1), "Level 2");
  EXPECT_EQ(run.out.Text(0, 0), "X");
  EXPECT_EQ(run.out.Text(0, 2), "Z");
  std::vector<std::string> quarter = run.Points(0), half = run.Points(1);
  std::sort(quarter.begin(), quarter.end());
  std::sort(half.begin(), half.end());
  EXPECT_EQ(quarter, (std::vector<std::string>{"0.25,0", "0.25,1"}));
  EXPECT_EQ(half, (std::vector<std::string>{"0.5,0", "0.5,1"}));
  EXPECT_EQ(run.out.Number(1, 2, 1), 5);
}

TEST(ContourCurveData, ALevelOnTheNodesPassesThroughThem) {
  ContourRun run({{0, 0, 0}, {5, 5, 5}, {10, 10, 10}}, 5, 5, 1);
  ASSERT_EQ(run.Run(), 1);
  ASSERT_EQ(run.Tables(), 1);
  std::vector<std::string> points = run.Points(0);
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<std::string>{"1,0", "1,1", "1,2"}));
}

TEST(ContourCurveData, LevelCountReachesTheHighestLevel) {
  struct Case {
    double lowest, highest, increment;
    int lines;
  } cases[] = {
      {0, 0.3, 0.1, 4},     // (0.3 - 0) / 0.1 + 1 falls just short of 4 in doubles
      {0, 10, 2.5, 5},      // each level one line
      {3, 9, 0, 1},         // no increment: the lowest alone
      {9, 3, 1, 1},         // the wrong way: the lowest alone
      {-50, 50, 0.5, 103},  // only the levels inside the data, -1 .. 50
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.increment);
    ContourRun run({{-1, -1}, {100, 100}}, c.lowest, c.highest, c.increment);
    ASSERT_EQ(run.Run(), 1);
    const int lines = WorksheetIsCellEmpty(run.out.ws, 0, 1, 0) ? 0 : run.Tables();
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(run.Name(lines - 1), "Level " + std::to_string(lines));
  }
}

TEST(ContourCurveData, TablesStopAtTheLimitWithOneWarning) {
  std::vector<std::vector<double>> z(2);
  for (int run = 0; run < 300; ++run) {  // 300 runs of two crossing columns
    for (double v : {10.0, 10.0, 0.0}) {
      z[0].push_back(0);
      z[1].push_back(v);
    }
  }
  ContourRun run(z, 5, 5, 0);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.Tables(), 255);
  EXPECT_EQ(run.Name(254), "Level 1");
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{StringText(IDS_MAX_TABLES)});
}

TEST(ContourCurveData, HolesAndEmptyGridsGiveNoLinesThere) {
  const double hole = NAN;
  ContourRun empty({{hole, hole}, {hole, hole}}, 5, 5, 0);
  ASSERT_EQ(empty.Run(), 1);
  EXPECT_TRUE(WorksheetIsCellEmpty(empty.out.ws, 0, 1, 0));

  // A hole at one corner: the line stops at the cells it cannot cross.
  ContourRun run({{0, 0, 0}, {10, 10, hole}}, 5, 5, 0);
  ASSERT_EQ(run.Run(), 1);
  std::vector<std::string> points = run.Points(0);
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<std::string>{"0.5,0", "0.5,1"}));
  EXPECT_TRUE(ShownBoxes().empty());
}

// Tall grids, whose start search looks at nodes in blocks down each column
// (and at blocks in groups): a line crossing only between two columns, one
// crossing only between the 64th and 65th rows, or the 300th and 301st of
// 600, and one along a row of nodes on the level, are all found whole.
TEST(ContourCurveData, LinesBetweenColumnsAndAcrossRowBlocksAreFound) {
  struct Case {
    const char* what;
    int rows, columns;
    double (*z)(int i, int j);
    size_t points;
  } cases[] = {
      {"columns 10 | 0", 130, 2, [](int, int j) { return j == 0 ? 10.0 : 0.0; }, 130},
      {"rows 10 above 0", 130, 2, [](int i, int) { return i < 64 ? 10.0 : 0.0; }, 2},
      {"600 rows 10 above 0", 600, 2, [](int i, int) { return i < 300 ? 10.0 : 0.0; }, 2},
      // A third column holding one number, so that both nodes on the level
      // have a column to their right.
      {"row 20 of 40 on the level", 40, 3,
       [](int i, int j) { return j == 2    ? (i == 0 ? 10.0 : NAN)
                                 : i < 20  ? 10.0
                                 : i == 20 ? 5.0
                                           : 0.0; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<double>> z(c.rows, std::vector<double>(c.columns));
    for (int i = 0; i < c.rows; ++i)
      for (int j = 0; j < c.columns; ++j) z[i][j] = c.z(i, j);
    ContourRun run(z, 5, 5, 0);
    ASSERT_EQ(run.Run(), 1);
    ASSERT_EQ(run.Tables(), 1);
    EXPECT_EQ(run.Points(0).size(), c.points);
  }
}

// The crossing points of a level on a small irregular grid equal those
// contourpy's serial generator gives for it (computed once and kept here);
// no crossing is left out of the lines.
TEST(ContourCurveData, CrossingPointsEqualContourpys) {
  const double z[6][7] = {{0.8, 0.8, 0.5, 0.3, 0.1, 0.4, 0.4}, {0.0, 0.0, 1.0, 0.7, 0.2, 0.4, 1.0},
                          {0.9, 0.8, 0.4, 0.5, 0.7, 0.1, 0.6}, {0.3, 0.9, 0.1, 0.7, 0.9, 0.2, 0.9},
                          {0.9, 0.0, 0.7, 0.0, 0.5, 0.4, 0.2}, {0.3, 0.8, 0.3, 0.1, 0.7, 0.4, 0.8}};
  const double xs[6] = {0, 1, 2, 3.5, 4, 6}, ys[7] = {0, 0.5, 1, 2, 3, 4, 5};
  using Points = std::set<std::pair<long long, long long>>;
  auto key = [](double v) { return std::llround(v * 1e9); };
  auto points = [&](std::initializer_list<std::pair<double, double>> list) {
    Points out;
    for (auto [x, y] : list) out.insert({key(x), key(y)});
    return out;
  };
  const std::pair<double, Points> levels[] = {
      {0.25, points({{0.0, 2.25},
                     {0.0, 3.5},
                     {0.6875, 0.0},
                     {0.6875, 0.5},
                     {1.0, 0.625},
                     {1.0, 2.9},
                     {1.0, 3.25},
                     {1.1, 3.0},
                     {1.277777777778, 0.0},
                     {1.3125, 0.5},
                     {1.5, 4.0},
                     {2.0, 3.75},
                     {2.0, 4.3},
                     {2.75, 1.0},
                     {3.5, 0.90625},
                     {3.5, 1.25},
                     {3.5, 3.928571428571},
                     {3.5, 4.071428571429},
                     {3.625, 1.0},
                     {3.625, 4.0},
                     {3.821428571429, 2.0},
                     {3.861111111111, 0.5},
                     {3.964285714286, 5.0},
                     {4.0, 0.361111111111},
                     {4.0, 0.678571428571},
                     {4.0, 1.642857142857},
                     {4.0, 2.5},
                     {4.0, 4.75},
                     {4.166666666667, 5.0},
                     {4.625, 0.5},
                     {6.0, 1.25},
                     {6.0, 2.25}})},
      // Around the node below the level on the border at (3.5, 0), whose
      // neighbours are all above it: the cell beside it is crossed on all
      // four edges, and a walk that went back into it lost both border points.
      {0.45, points({{0.0, 1.25},
                     {0.083333333333, 5.0},
                     {0.375, 2.0},
                     {0.4375, 0.0},
                     {0.4375, 0.5},
                     {1.0, 0.725},
                     {1.0, 2.5},
                     {1.0, 4.083333333333},
                     {1.5, 0.0},
                     {1.5, 3.0},
                     {1.5625, 0.5},
                     {1.916666666667, 1.0},
                     {2.0, 0.9375},
                     {2.0, 1.5},
                     {2.0, 3.416666666667},
                     {2.0, 4.7},
                     {3.125, 0.0},
                     {3.5, 0.125},
                     {3.5, 0.78125},
                     {3.5, 1.583333333333},
                     {3.5, 3.642857142857},
                     {3.5, 4.357142857143},
                     {3.625, 0.0},
                     {3.678571428571, 2.0},
                     {3.75, 0.5},
                     {3.791666666667, 1.0},
                     {3.821428571429, 5.0},
                     {4.0, 0.25},
                     {4.0, 0.821428571429},
                     {4.0, 1.357142857143},
                     {4.0, 2.9},
                     {4.0, 3.5},
                     {4.833333333333, 5.0},
                     {5.125, 0.5},
                     {5.25, 1.0},
                     {5.5, 0.0},
                     {6.0, 0.15},
                     {6.0, 0.85},
                     {6.0, 2.583333333333},
                     {6.0, 3.833333333333},
                     {6.0, 4.125}})},
  };
  for (const auto& [level, expected] : levels) {
    SCOPED_TRACE(level);
    SheetFixture source, out;
    for (int i = 0; i < 6; ++i) source.Set(i + 1, 0, xs[i]);
    for (int j = 0; j < 7; ++j) source.Set(0, j + 1, ys[j]);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 7; ++j) source.Set(i + 1, j + 1, z[i][j]);
    ContourParams p{};
    p.lowest = p.highest = level;
    p.increment = 1;
    p.x = Block(0, 1, 0, 6, 1);
    p.y = Block(0, 0, 1, 1, 7);
    p.z = Block(0, 1, 1, 6, 7);
    ASSERT_EQ(ContourCurveData(source.ws, &p, out.ws), 1);
    Points got;
    for (int t = 0; t < WorksheetTableCount(out.ws); ++t) {
      for (int32_t r = 1; !WorksheetIsCellEmpty(out.ws, t, r, 0); ++r)
        got.insert({key(out.Number(r, 0, t)), key(out.Number(r, 1, t))});
    }
    EXPECT_EQ(got, expected);
  }
}

// The first level inside the data is found by a division that can round up
// past it: 0.1 + 0.2 is the lowest value, but (0.1 + 0.2 - 0.1) / 0.2 is
// above 1. Its line along the two lowest nodes is still drawn.
TEST(ContourCurveData, ALevelOnTheLowestValueIsNotSkipped) {
  const double lowest = 0.1 + 0.2;
  ContourRun run({{lowest, lowest}, {1, 1}}, 0.1, 0.1, 0.2);
  run.p.highest = 0.9;
  ASSERT_EQ(run.Run(), 1);
  ASSERT_GE(run.Tables(), 1);
  EXPECT_EQ(run.out.Number(1, 2, 0), lowest);  // the first line's level
  EXPECT_EQ(run.Points(0).size(), 2u);
}

// Small grids with holes and nodes on the level, whose crossing points are
// those contourpy's serial generator gives (holes masked, corner_mask off;
// computed once and kept here) to within the rounding of the interpolation:
// each coordinate is a few roundings of numbers below 10, so a few units in
// its last place, far below 1e-14. (Where a crossed cell has a hole at a
// corner, the two differ by design: contourpy drops the cell, our lines
// cross its edges whose ends both hold numbers; such grids are not here.)
TEST(ContourCurveData, CrossingPointsOfGridsWithHolesEqualContourpys) {
  const double kHole = NAN;
  struct Case {
    std::vector<std::vector<double>> z;
    std::vector<double> xs, ys;
    std::vector<std::pair<double, double>> points;
  } cases[] = {
      {{{0.923, 0.2, 0.589, 0.7},
        {0.445, 0.1, 0.57, 0.771},
        {0.646, 0.177, 0.889, 0.3},
        {0.625, 0.298, 0.8, 0.4},
        {0.948, 0.497, 0.9, 0.984}},
       {0, 1, 2, 3, 4},
       {0.0, 0.5, 1.0, 1.5},
       {{0.0, 0.15421853388658374},
        {0.0, 1.5},
        {0.4665271966527198, 0.0},
        {1.0, 1.3233830845771144},
        {1.150743099787686, 1.5},
        {1.407523510971787, 1.0},
        {2.0, 0.8672752808988764},
        {2.0, 1.16044142614601},
        {3.0, 0.900398406374502},
        {3.0, 1.125},
        {3.2321981424148607, 0.0},
        {3.5136986301369864, 1.5},
        {4.0, 0.2749445676274945},
        {4.0, 0.7518610421836227}}},
      {{{0.537, 0.9, 0.928, 0.11},
        {0.04, 0.0, 0.4, 0.087},
        {0.8, kHole, 0.051, 0.133},
        {0.7, 0.6, 0.135, 0.8},
        {0.1, 0.1, 0.5, 0.7},
        {0.358, 0.979, 0.8, 0.663}},
       {0.15, 1.2, 2.18, 3.2, 4.42, 5.33},
       {0.0, 0.5, 1.0, 1.5},
       {{0.15, 0.22451790633608806},
        {0.15, 1.1393643031784841},
        {0.3833333333333334, 0.5},
        {0.6034090909090911, 1.0},
        {3.0470764617691155, 1.5},
        {3.2, 1.4248120300751879},
        {4.42, 1.5},
        {5.026666666666666, 1.0},
        {5.041160409556314, 0.5},
        {5.33, 0.2753623188405797},
        {5.33, 1.3649635036496355}}},
      {{{0.6, 0.792, 0.848, 0.23, 0.064, 0.3, 0.383},
        {0.4, 0.916, 0.6, 0.0, 0.1, 0.0, 0.842},
        {0.6, 0.444, 0.8, 0.8, 0.9, 0.92, kHole},
        {0.859, 0.9, 0.829, kHole, 0.9, 0.4, 0.368},
        {kHole, 0.87, 0.941, 0.282, 0.8, 0.5, 0.7}},
       {0, 1, 2, 3, 4},
       {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0},
       {{0.0, 0.2604166666666665},
        {0.0, 1.1197411003236246},
        {0.5967741935483872, 1.0},
        {0.690631808278867, 3.0},
        {1.0, 0.29069767441860456},
        {1.0, 0.8417721518987342},
        {1.0, 2.9156769596199523},
        {1.457627118644068, 0.5},
        {1.4999999999999996, 1.0},
        {1.75, 2.0},
        {1.7608695652173911, 2.5},
        {1.875, 1.5},
        {2.0, 0.8595505617977527},
        {2.386100386100386, 0.0},
        {2.4230769230769234, 2.5},
        {2.56140350877193, 0.5},
        {3.0, 2.2},
        {4.0, 2.166666666666667}}},
  };
  const auto near = [](std::pair<double, double> a, std::pair<double, double> b) {
    return std::fabs(a.first - b.first) <= 1e-14 && std::fabs(a.second - b.second) <= 1e-14;
  };
  for (size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(c);
    const Case& k = cases[c];
    ContourRun run(k.z, 0.7, 0.7, 1);
    for (size_t i = 0; i < k.xs.size(); ++i) run.source.Set(static_cast<int32_t>(i + 1), 0, k.xs[i]);
    for (size_t j = 0; j < k.ys.size(); ++j) run.source.Set(0, static_cast<int>(j + 1), k.ys[j]);
    ASSERT_EQ(run.Run(), 1);
    std::vector<std::pair<double, double>> got;
    for (int t = 0; t < run.Tables(); ++t)
      for (int32_t r = 1; !WorksheetIsCellEmpty(run.out.ws, t, r, 0); ++r)
        got.push_back({run.out.Number(r, 0, t), run.out.Number(r, 1, t)});
    for (const auto& e : k.points)
      EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const auto& g) { return near(e, g); }))
          << e.first << ", " << e.second << " missing";
    for (const auto& g : got)
      EXPECT_TRUE(std::any_of(k.points.begin(), k.points.end(), [&](const auto& e) { return near(e, g); }))
          << g.first << ", " << g.second << " not contourpy's";
  }
}

// A hole that leaves a whole block of a column without numbers still lets
// the levels above the data end the walk (here 10^15 levels are asked for).
TEST(ContourCurveData, LevelsAboveTheDataEndTheWalkWithHoles) {
  const double hole = NAN;
  ContourRun run({{0, 1, hole}, {2, 3, hole}}, 0, 1e15, 1);
  shell::testing::InjectAbortAtPoll(1000);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(g_abortFlag, 0);  // a level a poll: the walk stopped long before
  shell::testing::InjectAbortAtPoll(0);
  ClearUserAbort();
  EXPECT_EQ(run.Tables(), 2);  // levels 1 and 2 (0 and 3 touch one node each)
}

// Levels so far from the lowest that the increment no longer moves them end
// the walk instead of repeating one level for ever.
TEST(ContourCurveData, LevelsTheIncrementCannotMoveEndTheWalk) {
  SheetFixture source, out;
  for (int i = 0; i < 3; ++i) {
    source.Set(i + 1, 0, i);
    source.Set(0, i + 1, i);
    for (int j = 0; j < 3; ++j) source.Set(i + 1, j + 1, i + j);
  }
  ContourParams p{};
  p.lowest = -1e300;
  p.highest = 1e300;
  p.increment = 1;
  p.x = Block(0, 1, 0, 3, 1);
  p.y = Block(0, 0, 1, 1, 3);
  p.z = Block(0, 1, 1, 3, 3);
  EXPECT_EQ(ContourCurveData(source.ws, &p, out.ws), 1);
}

}  // namespace
