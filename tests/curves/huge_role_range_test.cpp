// A curve's role range may name far more cells than the worksheet holds, by
// a user's choice or a damaged file: the curve reads only the rows and
// tables in use, keeping the way its series run.
#include <gtest/gtest.h>

#include "tests/curves/CurveFixture.h"

namespace {

struct RangeCase {
  CellRange given;
  int32_t points;
  int16_t series;
};

TEST(HugeRoleRange, ACurveReadsOnlyTheCellsInUse) {
  Doc doc;
  doc.Fill(3, 2);  // rows 0-2 of columns 0 and 1
  CellRange all_tables = Columns(0, 0, kMaxRow, 2);
  all_tables.table_count = 255;
  const RangeCase cases[] = {
      {Columns(0, 1, 100'000'000, 1), 3, 1},  // one series down a column
      {Columns(0, 0, kMaxRow, 2), 3, 2},      // two series, every row
      {all_tables, 3, 2},                     // and every table
      {Columns(1, 0, 100'000'000, 2), 2, 2},  // from the second row
      {Columns(5, 0, 100'000'000, 2), 1, 0},  // wholly past the data: nothing
      {Columns(0, 0, 1, 2000), 2000, 1},      // one series along a row: columns stay
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.given.first_row} << " " << int{c.given.row_count} << " "
                                    << int{c.given.column_count});
    HGLOBAL curve = doc.Curve(kLines);
    SetRole(curve, kRoleY, c.given);
    Side side(doc.doc, curve);
    ASSERT_TRUE(side.d);
    EXPECT_EQ(side.d->pointCounts[kBindY], c.points);
    EXPECT_EQ(side.d->seriesCounts[kBindY], c.series);
    // The data variables the bar and column walks read resolve alike.
    CDataVariable var;
    var.sheetNumber = 1;
    SetDataVariableRange(doc.doc, c.given, &var);
    if (c.series > 0) {
      int16_t shape = 0, series = 0;
      int32_t points = 0;
      RangeShape(var.resolved, &shape, &series, &points);
      EXPECT_EQ(points, c.points);
      EXPECT_EQ(series, c.series);
    }
  }
}

}  // namespace
