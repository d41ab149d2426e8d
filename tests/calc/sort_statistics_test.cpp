// Sorted rows, box-whisker percentiles and error-bar statistics written into
// the output worksheet, against values worked out by hand from the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/SortStatistics.h"
#include "sheet/CellFormat.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

std::string TableName(const Worksheet* ws) {
  // Zeroed first, so a call that writes no name yields an empty string and a readable mismatch
  // rather than stray bytes.
  char name[64] = {};
  GetTableName(ws, 0, name, sizeof name);
  return name;
}

// A key column of numbers and blanks (NaN marks a blank), tagged in column 0.
void FillKeyed(SheetFixture& s, int32_t row, int column, const std::vector<double>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // The tag records the row's original position, 100 for the first, so the order of the tags
    // after sorting shows where each row went, even among equal or blank keys.
    s.Set(row + static_cast<int32_t>(i), column, 100.0 + static_cast<double>(i));
    // A blank is a cell that is not written at all; its row still exists through the tag beside
    // it.
    if (!std::isnan(keys[i])) s.Set(row + static_cast<int32_t>(i), column + 1, keys[i]);
  }
}

std::vector<double> Tags(const SheetFixture& s, int32_t rows) {
  std::vector<double> tags;
  // Sorted rows start at row 1 of the output, since row 0 is kept for titles even when none are
  // given.
  for (int32_t r = 1; r <= rows; ++r) tags.push_back(s.Number(r, 0));
  return tags;
}

TEST(SortCurveData, NumbersDescendingThenBlanksEachInTheirOrder) {
  const double blank = NAN;
  // The tags column is the expected order. In the first case the keys 7, 3, 1 sit at source
  // positions 2, 0, 3, giving 102, 100, 103, and the blank's 101 follows. In the second, both
  // fives come first as 101 and 104, in source order.
  struct Case {
    const char* what;
    std::vector<double> keys;
    std::vector<double> tags;
  } cases[] = {
      {"the rule's example", {3, blank, 7, 1}, {102, 100, 103, 101}},
      {"equal keys keep their order", {2, 5, 2, blank, 5, blank}, {101, 104, 100, 102, 103, 105}},
      {"already in order", {9, 8, 7}, {100, 101, 102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetFixture source, out;
    source.SetText(0, 0, "Tag");
    source.SetText(0, 1, "Key");
    FillKeyed(source, 1, 0, c.keys);
    SortParams p{};
    p.titles = Block(0, 0, 1, 1, kOpenColumns, kRangeFormRow);
    // The values begin at the tag column and the key range at the column after it, so whole rows
    // have to move, not just the keys.
    p.values = Block(0, 1, 0, kOpenRows, kOpenColumns, kRangeFormBlock);
    p.key = Block(0, 1, 1, kOpenRows, 1, kRangeFormColumn);
    EXPECT_EQ(SortCurveData(source.ws, &p, out.ws), 1);
    EXPECT_EQ(TableName(out.ws), "Sorted Data");
    EXPECT_EQ(Tags(out, static_cast<int32_t>(c.keys.size())), c.tags);
    EXPECT_EQ(out.Text(0, 1), "Key");  // the titles row from its column 1
  }
}

TEST(SortCurveData, ManyEqualKeysKeepTheirOrder) {
  SheetFixture source, out;
  std::vector<double> keys, expected[3];
  for (int i = 0; i < 60; ++i) {
    keys.push_back(i % 3);
    // The index is turned round because larger keys come first: i = 2 has key 2 and its tag 102
    // goes into expected[0]. Twenty ties per key, interleaved in the source, expose an unstable
    // sort that a handful of rows might not.
    expected[2 - i % 3].push_back(100 + i);
  }
  FillKeyed(source, 1, 0, keys);
  SortParams p{};
  p.values = Block(0, 1, 0, kOpenRows, kOpenColumns, kRangeFormBlock);
  p.key = Block(0, 1, 1, kOpenRows, 1, kRangeFormColumn);
  ASSERT_EQ(SortCurveData(source.ws, &p, out.ws), 1);
  std::vector<double> tags = expected[0];
  tags.insert(tags.end(), expected[1].begin(), expected[1].end());
  tags.insert(tags.end(), expected[2].begin(), expected[2].end());
  EXPECT_EQ(Tags(out, 60), tags);
}

TEST(SortCurveData, ValuesOffTheDefaultPlaceSortByTheirOwnKeyCells) {
  SheetFixture source, out;
  FillKeyed(source, 5, 2, {1, 4, 2});
  source.Set(1, 0, 50);  // cells where an unmoved key would look
  source.Set(2, 1, 60);
  SortParams p{};
  // The block starts at row 5, column 2, with its keys in column 3. The keys 1, 4, 2 must
  // therefore give the tags 101, 102, 100; reading keys from the sheet's top left would pick up
  // the stray cells instead.
  p.values = Block(0, 5, 2, 3, 2, kRangeFormBlock);
  p.key = Block(0, 5, 3, 3, 1, kRangeFormColumn);
  // A range of zero rows and columns stands for no titles.
  p.titles = Block(0, 0, 9, 0, 0);
  ASSERT_EQ(SortCurveData(source.ws, &p, out.ws), 1);
  EXPECT_EQ(Tags(out, 3), (std::vector<double>{101, 102, 100}));
  EXPECT_EQ(out.Number(1, 1), 4);
  EXPECT_EQ(out.Number(3, 1), 1);
}

TEST(ShellSortColumn, SortsOnlyTheRun) {
  SheetFixture s;
  const double column[] = {5, 1, 3, 9, 2};
  for (int r = 0; r < 5; ++r) s.Set(r, 0, column[r]);
  // Text replaces the 3, so the run mixes numbers with a cell that has none; it must end up after
  // them.
  s.SetText(2, 0, "x");
  ShellSortColumn(s.ws, 0, 1, 3);  // 1, "x", 9
  EXPECT_EQ(s.Number(0, 0), 5);
  EXPECT_EQ(s.Number(1, 0), 9);
  EXPECT_EQ(s.Number(2, 0), 1);
  EXPECT_EQ(s.Text(3, 0), "x");
  // The 2 just below the run stays put, though it is larger than the 1 inside it; row 0 checks the
  // upper edge in the same way.
  EXPECT_EQ(s.Number(4, 0), 2);
}

// The common setup: measurement labels in column 0, one test per column from column 1 on, test
// names in row 0. Rows and columns are left open, so each test's sheet decides the extent.
BoxWhiskerParams BoxParams() {
  BoxWhiskerParams p{};
  const double fractions[7] = {0.05, 0.1, 0.25, 0.5, 0.75, 0.9, 0.95};
  for (int k = 0; k < 7; ++k) p.fractions[k] = fractions[k];
  p.values = Block(0, 1, 0, kOpenRows, 1, kRangeFormColumn);
  p.names = Block(0, 0, 1, 1, kOpenColumns, kRangeFormRow);
  p.tests = Block(0, 1, 1, kOpenRows, kOpenColumns, kRangeFormBlock);
  return p;
}

TEST(BoxWhiskerStatistics, PercentilesCountFromTheLargestAmongTheNumbers) {
  SheetFixture source, out;
  source.SetText(0, 1, "Plain");
  source.SetText(0, 2, "Gaps");
  const int order[9] = {4, 9, 1, 7, 3, 8, 2, 6, 5};
  for (int i = 0; i < 9; ++i) {
    source.Set(1 + i, 1, order[i]);
    source.Set(1 + i, 2, order[i]);
  }
  for (int i = 9; i < 12; ++i) source.SetText(1 + i, 0, "m");  // measurement labels run on
  source.SetText(11, 2, "n/a");                                // the second column: 3 cells without numbers
  // Together with the text above and the untouched cell in row 10, the second column now has three
  // kinds of cell that must not count: blank, text and NaN.
  source.Set(12, 2, NAN);
  BoxWhiskerParams p = BoxParams();
  ASSERT_EQ(BoxWhiskerStatistics(source.ws, &p, out.ws), 1);
  EXPECT_EQ(TableName(out.ws), "Box-Whisker Stats");
  // The first seven labels follow the fractions in BoxParams; the mean comes after them in row 8.
  const char* labels[] = {"5%", "10%", "25%", "50%", "75%", "90%", "95%", "Mean"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(out.Text(k + 1, 0), labels[k]);
  EXPECT_EQ(out.Text(0, 1), "Plain");
  // n = 9: 25% takes offsets 1 and 2 of 9..1, 50% offset 4; 95% offset 8.
  const double expected[] = {9, 9, 7.5, 5, 2.5, 1, 1, 5};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(labels[k]);
    // The numbers are ranked from the largest, so 5% gives 9 and 95% gives 1. For 25% the offsets
    // 1 and 2 hold 8 and 7, averaging 7.5. Counting the second column's empty cells would make n
    // 12 and shift these picks.
    EXPECT_DOUBLE_EQ(out.Number(k + 1, 1), expected[k]);
    EXPECT_DOUBLE_EQ(out.Number(k + 1, 2), expected[k]);  // blanks never count as 0
  }
  for (int i = 0; i < 9; ++i) EXPECT_EQ(out.Number(9 + i, 1), order[i]);  // shown in source order
  // The data follow the eight statistics from row 9 on, so source row 11 lands in row 19 with its
  // text intact.
  EXPECT_EQ(out.Text(19, 2), "n/a");
}

// Each sheet row is one point: up to three x replicates in columns 0 to 2 and three y replicates
// in columns 3 to 5. In these tests statistic 0 means deviation and 1 means standard error.
ErrorBarParams ErrorParams(uint8_t statistic) {
  ErrorBarParams p{};
  p.statistic = statistic;
  p.x = Block(0, 0, 0, kOpenRows, 3, kRangeFormBlock);
  p.y = Block(0, 0, 3, kOpenRows, 3, kRangeFormBlock);
  return p;
}

TEST(ErrorBarStatistics, SampleDeviationOfXPopulationDeviationOfY) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    // The deviations differ by divisor: for 2, 4, 6 the squares sum to 8, so X gives sqrt(8 / 2) =
    // 2 and Y sqrt(8 / 3). In the large-mean case the squares are near 1e18, beyond the exact
    // integers of a double, so subtracting sums of squares would lose a spread of 1.
    double xMean, xSd, yMean, ySd;
  } cases[] = {
      {"three values", {2, 4, 6}, {2, 4, 6}, 4, 2, 4, std::sqrt(8.0 / 3)},
      {"two values", {1, 3}, {1, 3}, 2, 0, 2, 1},
      {"large mean, small spread", {1e9 + 1, 1e9 + 2, 1e9 + 3}, {1e9 + 1, 1e9 + 3}, 1e9 + 2, 1, 1e9 + 2, 1},
  };
  for (uint8_t statistic : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (statistic ? " (error)" : " (deviation)"));
      SheetFixture source, out;
      for (size_t i = 0; i < c.x.size(); ++i) source.Set(0, static_cast<int>(i), c.x[i]);
      for (size_t i = 0; i < c.y.size(); ++i) source.Set(0, 3 + static_cast<int>(i), c.y[i]);
      ErrorBarParams p = ErrorParams(statistic);
      ASSERT_EQ(ErrorBarStatistics(source.ws, &p, out.ws), 1);
      // The standard error divides by the root of the values present on that side of the row, not
      // by the range's width of three.
      double xs = statistic ? c.xSd / std::sqrt(c.x.size()) : c.xSd;
      double ys = statistic ? c.ySd / std::sqrt(c.y.size()) : c.ySd;
      EXPECT_DOUBLE_EQ(out.Number(1, 1), c.xMean);
      EXPECT_DOUBLE_EQ(out.Number(1, 3), xs);
      EXPECT_DOUBLE_EQ(out.Number(1, 5), c.yMean);
      // The allowance grows with the mean, because rounding in the differences from the mean does
      // too: about 4e-15 for a mean of 4 and 1e-6 for 1e9.
      EXPECT_NEAR(out.Number(1, 7), ys, 1e-15 * std::fabs(c.yMean));
      // The lists are in ascending order, so their first and last entries are the minimum and
      // maximum.
      EXPECT_EQ(out.Number(1, 0), c.x.front());
      EXPECT_EQ(out.Number(1, 2), c.x.back());
    }
  }
}

TEST(ErrorBarStatistics, HeadersByStatisticAndRowsWithoutNumbersWriteNothing) {
  SheetFixture source, out;
  source.SetText(0, 0, "text");
  source.Set(0, 3, 7);
  source.Set(1, 0, 1);
  source.Set(1, 3, 1);
  ErrorBarParams p = ErrorParams(1);
  ASSERT_EQ(ErrorBarStatistics(source.ws, &p, out.ws), 1);
  EXPECT_EQ(TableName(out.ws), "Errorbar Stats");
  const char* heads[] = {"X-Min", "X-Mean", "X-Max", "X-StdErr", "Y-Min", "Y-Mean", "Y-Max", "Y-StdErr"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(out.Text(0, c), heads[c]);
  EXPECT_TRUE(WorksheetIsCellEmpty(out.ws, 0, 1, 0));
  EXPECT_EQ(out.Number(1, 4), 7);
  // The source's second row stays in output row 2, and the first keeps its Y results although its
  // X side is empty: rows are not closed up.
  EXPECT_EQ(out.Number(2, 0), 1);

  // A fresh output sheet is needed, because headers left by the run above would hide that
  // statistic 2 writes none over the two spread columns.
  SheetFixture other;
  p.statistic = 2;
  ASSERT_EQ(ErrorBarStatistics(source.ws, &p, other.ws), 1);
  EXPECT_TRUE(WorksheetIsCellEmpty(other.ws, 0, 0, 3));
  EXPECT_TRUE(WorksheetIsCellEmpty(other.ws, 0, 0, 7));
}

}  // namespace
