// Finding the formula over a cell among many: one-cell formulas down every
// other column of three tables (whose runs of places in the lookup table
// meet, so that some go further on), a block formula below them, and the
// cells between; block formulas stacked down a column, side by side, over
// two tables and across more columns than the index runs down.
#include <gtest/gtest.h>

#include "calc/FormulaIndex.h"
#include "calc/RangeFormulas.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

TEST(FormulaIndex, FindsEveryOneCellFormulaOfAGridAndNothingBetween) {
  SheetFixture sheet;
  const Bytes code = Num(1);
  const auto length = static_cast<uint16_t>(code.size());
  for (int t = 0; t < 3; ++t)
    for (int c = 0; c < 40; c += 2)
      for (int32_t r = 0; r < 100; ++r) ASSERT_EQ(DefineRangeFormula(sheet.ws, Cell(t, r, c), code.data(), length), 1);
  ASSERT_EQ(DefineRangeFormula(sheet.ws, Block(0, 200, 0, 10, 3), code.data(), length), 1);
  FormulaIndex index(sheet.ws);
  ASSERT_EQ(index.size(), 3u * 20 * 100 + 1);
  for (int t = 0; t < 3; ++t) {
    for (int c = 0; c < 40; ++c) {
      for (int32_t r = 0; r < 100; ++r) {
        const IndexedFormula* f = index.Find(t, r, c);
        if (c % 2) {
          EXPECT_EQ(f, nullptr) << t << " " << r << " " << c;
          continue;
        }
        ASSERT_NE(f, nullptr) << t << " " << r << " " << c;
        EXPECT_EQ(f->range.first_table, t);
        EXPECT_EQ(f->range.first_row, r);
        EXPECT_EQ(f->range.first_column, c);
      }
    }
  }
  const IndexedFormula* block = index.Find(0, 205, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->range.first_row, 200);
  EXPECT_EQ(index.Find(0, 210, 0), nullptr);
  EXPECT_EQ(index.Find(3, 0, 0), nullptr);
}

TEST(FormulaIndex, FindsTheBlockOverACellAmongManyAndNothingOutside) {
  SheetFixture sheet;
  const Bytes code = Num(1);
  const auto length = static_cast<uint16_t>(code.size());
  // B1:B1000 as 100 formulas of 10 cells, D1:D1000 as 10 of 100.
  for (int32_t r = 0; r < 1000; r += 10)
    ASSERT_EQ(DefineRangeFormula(sheet.ws, Block(0, r, 1, 10, 1), code.data(), length), 1);
  for (int32_t r = 0; r < 1000; r += 100)
    ASSERT_EQ(DefineRangeFormula(sheet.ws, Block(0, r, 3, 100, 1), code.data(), length), 1);
  // Rows 2001-2005 across 300 columns; C51:E70 of tables 2 and 3.
  ASSERT_EQ(DefineRangeFormula(sheet.ws, Block(0, 2000, 0, 5, 300), code.data(), length), 1);
  CellRange tables = Block(1, 50, 2, 20, 3);
  tables.table_count = 2;
  ASSERT_EQ(DefineRangeFormula(sheet.ws, tables, code.data(), length), 1);
  FormulaIndex index(sheet.ws);
  struct Case {
    int table;
    int32_t row;
    int column;
    int32_t firstRow;  // of the formula found, -1 for none
    int firstColumn;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 1},         {0, 9, 1, 0, 1},       {0, 10, 1, 10, 1},     {0, 999, 1, 990, 1},
      {0, 1000, 1, -1, 0},     {0, 5, 0, -1, 0},      {0, 5, 2, -1, 0},      {0, 550, 3, 500, 3},
      {0, 99, 3, 0, 3},        {0, 100, 3, 100, 3},   {0, 1999, 150, -1, 0}, {0, 2000, 0, 2000, 0},
      {0, 2004, 299, 2000, 0}, {0, 2004, 300, -1, 0}, {0, 2005, 150, -1, 0}, {1, 50, 2, 50, 2},
      {2, 69, 4, 50, 2},       {3, 60, 3, -1, 0},     {1, 49, 3, -1, 0},     {1, 60, 5, -1, 0},
      {0, 60, 3, 0, 3},        {1, 5, 1, -1, 0},
  };
  for (const Case& c : cases) {
    const IndexedFormula* f = index.Find(c.table, c.row, c.column);
    if (c.firstRow < 0) {
      EXPECT_EQ(f, nullptr) << c.table << " " << c.row << " " << c.column;
      continue;
    }
    ASSERT_NE(f, nullptr) << c.table << " " << c.row << " " << c.column;
    EXPECT_EQ(f->range.first_row, c.firstRow) << c.table << " " << c.row << " " << c.column;
    EXPECT_EQ(f->range.first_column, c.firstColumn) << c.table << " " << c.row << " " << c.column;
  }
}

}  // namespace
