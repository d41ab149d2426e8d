// Histograms: bin placement by truncation, first and last bins taking the
// values outside, the cumulative counts, the fitted normal curves against the
// closed form (reference values from an exact-fraction computation), and the
// two-variable grid.
#include <gtest/gtest.h>

#include <initializer_list>

#include "calc/Histogram.h"
#include "sheet/CellFormat.h"
#include "base/Abort.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Fields not set here stay zero, so rounding, priors and successors are off unless a test turns
// them on. The bin width follows from the limits: Params(1, 3, 2) gives two bins of (3 - 1) / 2 =
// 1.
HistogramParams Params(double min, double max, int16_t bins) {
  HistogramParams p{};
  p.xMin = min;
  p.xMax = max;
  p.xBins = bins;
  p.variables = 1;
  p.x = Block(0, 0, 0, kOpenRows, 1);
  p.y = Block(0, 0, 1, kOpenRows, 1);
  return p;
}

// Source and results live on separate sheets. The values fill column 0 from row 0; the
// two-variable tests add column 1 themselves.
struct HistRun {
  SheetFixture source, out;
  explicit HistRun(std::initializer_list<double> values) {
    int32_t row = 0;
    for (double v : values) source.Set(row++, 0, v);
  }
  void One(const HistogramParams& p) { EXPECT_EQ(Histogram1D(source.ws, &p, out.ws), 1); }
  // Takes the table last, like Number and Text of the fixture, while WorksheetIsCellEmpty wants it
  // first.
  bool Exists(int32_t row, int column, int table) const {
    return !WorksheetIsCellEmpty(out.ws, table, row, column);
  }
};

TEST(Histogram1D, BinsByTruncationWithTheOutsideBins) {
  // The bin index is (v - 1) / 1 truncated toward zero. So 0.5 gives -0.5, which becomes 0 and
  // lands in the first bin, while -0.5 gives -1.5, which becomes -1 and is dropped. The upper
  // limit 3 gives index 2, past the last bin, and counts only with successors. Rounding moves each
  // bin start down by half a width. The 1e300 values have an index no integer type holds, yet must
  // still reach the outer bins.
  struct Case {
    const char* what;
    std::initializer_list<double> values;
    uint8_t rounding, priors, successors;
    double count1, count2;
    const char *label1, *label2;
  } cases[] = {
      {"plain", {1, 2, 2, 3}, 0, 0, 0, 1, 2, "1 to 2", "2 to 3"},
      {"successors", {1, 2, 2, 3}, 0, 0, 1, 1, 3, "1 to 2", "2+"},
      {"rounding", {1, 2, 2, 3}, 1, 0, 0, 1, 2, "0.5 to 1.5", "1.5 to 2.5"},
      {"half below lands", {0.5, 1}, 0, 0, 0, 2, 0, "1 to 2", "2 to 3"},
      {"more below drops", {-0.5, 1}, 0, 0, 0, 1, 0, "1 to 2", "2 to 3"},
      {"priors", {-0.5, -1e300, 1}, 0, 1, 0, 3, 0, "< 2", "2 to 3"},
      {"huge above", {1e300, 2}, 0, 0, 1, 0, 2, "1 to 2", "2+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HistRun run(c.values);
    HistogramParams p = Params(1, 3, 2);
    p.binRounding = c.rounding;
    p.firstBinPriors = c.priors;
    p.lastBinSuccessors = c.successors;
    run.One(p);
    EXPECT_EQ(run.out.Text(1, 0), c.label1);
    EXPECT_EQ(run.out.Text(2, 0), c.label2);
    EXPECT_EQ(run.out.Number(1, 1), c.count1);
    EXPECT_EQ(run.out.Number(2, 1), c.count2);
    EXPECT_EQ(run.out.Number(1, 2), c.count1);
    // Column 2 is the running total of column 1, so its last row holds all values that were
    // counted.
    EXPECT_EQ(run.out.Number(2, 2), c.count1 + c.count2);
  }
}

TEST(Histogram1D, WritesTheNamedTablesAndFittedNormal) {
  HistRun run({1, 2, 2, 3, 4});
  // Text below the numbers must not enter N: read as a sixth value of 0, it would pull the mean
  // from 2.4 to 2.
  run.source.SetText(5, 0, "text");
  run.One(Params(0, 5, 5));
  char name[64];
  GetTableName(run.out.ws, 0, name, sizeof name);
  EXPECT_STREQ(name, "Distribution");
  GetTableName(run.out.ws, 1, name, sizeof name);
  EXPECT_STREQ(name, "Statistics");
  const char* heads[] = {"Sample Value", "Distribution Count", "Cumulative Count", "Bell Curve",
                         "Cumulative Bell Curve"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(run.out.Text(0, c), heads[c]);
  // The density times N*w and the distribution function times N at each bin start.
  const double expected[5][2] = {
      {0.1226596605028967, 0.04650732475283942}, {0.7622972788477056, 0.42452626271380384},
      {1.8111571415435317, 1.737216505931184},   {1.6451179759950745, 3.609253846813163},
      {0.5712774941570935, 4.708338838047442}};
  // Row k belongs to the bin starting at k - 1, because row 0 holds the headings.
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR(run.out.Number(k, 3), expected[k - 1][0], 1e-14);
    EXPECT_NEAR(run.out.Number(k, 4), expected[k - 1][1], 1e-14);
  }
  EXPECT_EQ(run.out.Text(1, 0, 1), "mean");
  EXPECT_DOUBLE_EQ(run.out.Number(1, 1, 1), 2.4);
  EXPECT_EQ(run.out.Text(2, 0, 1), "stddev");
  // The squared deviations add up to 5.2, and the divisor is N, not N - 1: sqrt(5.2 / 5) = 1.0198.
  EXPECT_NEAR(run.out.Number(2, 1, 1), 1.019803902718557, 1e-15);
}

// The true spread is sqrt(2 / 3). Squares near 1e18 are 128 apart in a double, so the mean of the
// squares less the square of the mean would lose it entirely; the deviations have to be taken
// first.
TEST(Histogram1D, SpreadOfALargeMeanDoesNotCancel) {
  HistRun run({1e9 + 1, 1e9 + 2, 1e9 + 3});
  run.One(Params(1e9, 1e9 + 4, 4));
  EXPECT_NEAR(run.out.Number(2, 1, 1), 0.816496580927726, 1e-9);
}

TEST(Histogram1D, EqualValuesOrNoNumbersWriteOnlyTheCounts) {
  HistRun run({2, 2, 2});
  run.One(Params(1, 3, 2));
  EXPECT_EQ(run.out.Number(2, 1), 3);
  EXPECT_EQ(run.out.Number(2, 3), 0);
  EXPECT_EQ(run.out.Number(2, 4), 0);
  // With a spread of zero the normal curve would divide by zero, so the statistics stay unwritten
  // along with the curves.
  EXPECT_FALSE(run.Exists(1, 1, 1));

  HistRun empty({});
  empty.One(Params(0, 0, -3));  // one bin of width 1
  EXPECT_EQ(empty.out.Text(1, 0), "0 to 1");
  EXPECT_EQ(empty.out.Number(1, 2), 0);
  EXPECT_FALSE(empty.Exists(2, 0, 0));
}

TEST(Histogram1D, AnAbortKeepsThePartCounted) {
  HistRun run({1, 1, 1, 1});
  // The third poll stops the run when two of the four values are counted. The counts so far are
  // written, the cumulative column is not filled, and the call still returns 1.
  shell::testing::InjectAbortAtPoll(3);
  run.One(Params(1, 3, 2));
  // The abort state lives outside the fixtures, so it is cleared here before it can stop a later
  // test.
  ClearUserAbort();
  EXPECT_EQ(run.out.Number(1, 1), 2);
  EXPECT_EQ(run.out.Number(1, 2), 0);
}

TEST(Histogram2D, CountsPairsIntoTheGridWithTheFittedDensity) {
  HistRun run({1, 2, 2, 3, 1.5, 2.5});
  const double ys[] = {1, 1, 2, 3, 2.5, 1.5};
  for (int i = 0; i < 6; ++i) run.source.Set(i, 1, ys[i]);
  run.source.SetText(6, 0, "x");  // a pair needs two numbers
  run.source.Set(6, 1, 1);
  HistogramParams p = Params(1, 3, 2);
  p.yMin = 1;
  p.yMax = 3;
  p.yBins = 2;
  p.variables = 2;
  EXPECT_EQ(Histogram2D(run.source.ws, &p, run.out.ws), 1);
  const char* names[] = {"Distribution", "Cumulative Count", "Gaussian Distribution", "Statistics"};
  for (int t = 0; t < 4; ++t) {
    char name[64];
    GetTableName(run.out.ws, t, name, sizeof name);
    EXPECT_STREQ(name, names[t]);
  }
  EXPECT_EQ(run.out.Text(0, 0, 1), "Cumulative Count");
  EXPECT_EQ(run.out.Text(2, 0, 0), "2 to 3");
  EXPECT_EQ(run.out.Text(0, 1, 0), "1 to 2");
  // Rows are x bins, columns y bins. (2, 1) and (2.5, 1.5) share row 2, column 1, hence the 2; (3,
  // 3) lies on both upper limits and is not counted. A cumulative cell adds up every cell at or
  // before it in both directions: 1 + 1 + 2 + 1 = 5.
  const double counts[2][2] = {{1, 1}, {2, 1}}, cumulative[2][2] = {{1, 2}, {3, 5}};
  // The bivariate normal of the pairs' sample moments at the bin starts, times N*wx*wy.
  const double gauss[2][2] = {{0.67341590506648, 0.3893263430312823},
                              {0.9484498157610604, 1.8813791659273233}};
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(run.out.Number(i, j, 0), counts[i - 1][j - 1]);
      EXPECT_EQ(run.out.Number(i, j, 1), cumulative[i - 1][j - 1]);
      EXPECT_NEAR(run.out.Number(i, j, 2), gauss[i - 1][j - 1], 1e-14);
    }
  }
  // The density table is headed by bin starts as numbers, not by "2 to 3" labels: the second bin
  // starts at 1 + 1 = 2.
  EXPECT_EQ(run.out.Number(2, 0, 2), 2);
  EXPECT_EQ(run.out.Number(0, 2, 2), 2);
  // Means, deviations, covariance and correlation, over all six pairs, including the (3, 3) that
  // falls outside the grid. Here the divisor is N - 1, unlike the one-variable case: the deviation
  // of x is sqrt(2.5 / 5) = 0.7071 and the covariance 1.5 / 5 = 0.3.
  const double stats[] = {2.0, 1.8333333333333333, 0.7071067811865476, 0.816496580927726, 0.3,
                          0.5196152422706631};
  EXPECT_EQ(run.out.Text(6, 0, 3), "cross-correlation");
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(run.out.Number(i + 1, 1, 3), stats[i], 1e-15);
}

TEST(Histogram2D, PerfectCorrelationStopsAfterTheCumulativeGrid) {
  HistRun run({1, 2, 2.5});
  for (int i = 0; i < 3; ++i) run.source.Set(i, 1, 2 * i);
  run.source.Set(2, 1, 3);  // y = 2x - 2 on every pair
  HistogramParams p = Params(1, 3, 2);
  p.yMin = 0;
  p.yMax = 4;
  p.yBins = 2;
  EXPECT_EQ(Histogram2D(run.source.ws, &p, run.out.ws), 1);
  EXPECT_EQ(run.out.Number(2, 2, 1), 3);
  // A correlation of 1 makes 1 - r * r zero, by which the bivariate density divides, so neither
  // the density nor the statistics table is filled.
  EXPECT_FALSE(run.Exists(1, 1, 2));
  EXPECT_FALSE(run.Exists(1, 1, 3));
}

}  // namespace
