// Finding the formula over a cell among many: one-cell formulas down every
// other column of three tables (whose runs of places in the lookup table
// meet, so that some go further on), a block formula below them, and the
// cells between.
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

}  // namespace
