// A worksheet's print range cut into pages: 100 rows that fit 50 to a page
// and 12 columns that fit 10 give four pages, down first and then across;
// an empty table one page; tables past the worksheet's last none.
#include <gtest/gtest.h>

#include <vector>

#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetPrint.h"

namespace {

constexpr int kPpi = 96;
constexpr int kRowTwips = 300;      // 20 pixels
constexpr int kColumnTwips = 1440;  // 96 pixels

class SheetPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ws = WorksheetCreate("", kNoDataFile, 2);
    ASSERT_TRUE(WorksheetSetNumber(ws, 0, 99, 11, 1.0));  // 100 x 12 in use
    SetTableFormatField(ws, 0, 2, kRowTwips, kFieldRowHeight);
    SetTableFormatField(ws, 0, 2, kColumnTwips, kFieldColumnWidth);
    ws->print_range = CellRange{0, kOpenTables, kRangeFormBlock, 0, 0, 0, kOpenRows, kOpenColumns};
  }
  void TearDown() override { WorksheetDelete(ws); }
  Worksheet* ws = nullptr;
};

TEST_F(SheetPages, PagesRunDownEachColumnStripThenAcross) {
  SheetStrips strips;
  ASSERT_EQ(SheetPageCount(ws, 0, 10 * 96, 50 * 20, kPpi, kPpi, &strips), 4);
  struct Expected {
    int32_t row, rows;
    int column, columns;
  } expected[] = {{0, 50, 0, 10}, {50, 50, 0, 10}, {0, 50, 10, 2}, {50, 50, 10, 2}};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    const SheetPage page = SheetPageOf(strips, p);
    EXPECT_EQ(page.firstRow, expected[p].row);
    EXPECT_EQ(page.rows, expected[p].rows);
    EXPECT_EQ(page.firstColumn, expected[p].column);
    EXPECT_EQ(page.columns, expected[p].columns);
  }
}

TEST_F(SheetPages, EmptyTablesGiveAPageAndMissingTablesNone) {
  SheetStrips strips;
  EXPECT_EQ(SheetPageCount(ws, 1, 960, 1000, kPpi, kPpi, &strips), 1) << "a table without cells";
  EXPECT_EQ(SheetPageCount(ws, 7, 960, 1000, kPpi, kPpi, &strips), 0) << "no such table";
  // Rows taller than the page still print, one to a page.
  SetTableFormatField(ws, 0, 1, 30000, kFieldRowHeight);
  EXPECT_EQ(SheetPageCount(ws, 0, 960, 1000, kPpi, kPpi, &strips), 200);
}

}  // namespace
