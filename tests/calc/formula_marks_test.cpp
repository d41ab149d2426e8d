// The formula marks of the cells as formulas are defined, replaced and
// removed and as tables grow and are added, against a plain list of ranges.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "sheet/SubHeap.h"
#include "base/HandleList.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/kernel/DataLock.h"

namespace {

bool Marked(const Worksheet* ws, int t, int32_t r, int c) {
  CellFlags f = 0;
  return WorksheetGetCell(ws, t, r, c, &f, nullptr, nullptr) && (f & kCellInRangeFormula);
}

TEST(FormulaMarks, FollowRandomDefinitionsAndGrowthAcrossTables) {
  ClearShown();
  SheetFixture sheet;
  Worksheet* ws = sheet.ws;
  const Bytes code = Num(1);
  std::vector<CellRange> model;  // in list order
  std::mt19937 rng(20261227);
  auto pick = [&](int n) { return static_cast<int>(rng() % unsigned(n)); };
  for (int step = 0; step < 300; ++step) {
    int kind = pick(20);
    if (kind < 8) {
      CellRange r = Block(pick(3), pick(40), pick(7), 1 + pick(6), 1 + pick(3));
      if (pick(10) == 0) r.table_count = pick(3) ? 2 : kOpenTables;
      if (pick(8) == 0) r.row_count = kOpenRows;
      if (pick(8) == 0) r.column_count = kOpenColumns;
      std::vector<size_t> overlaps;
      for (size_t i = 0; i < model.size(); ++i)
        if (RangesOverlap(model[i], r)) overlaps.push_back(i);
      bool sameFirst = overlaps.size() == 1 && model[overlaps[0]].first_table == r.first_table &&
                       model[overlaps[0]].first_row == r.first_row &&
                       model[overlaps[0]].first_column == r.first_column;
      bool accepted = overlaps.empty() || sameFirst;
      ASSERT_EQ(DefineRangeFormula(ws, r, code.data(), static_cast<uint16_t>(code.size())), accepted ? 1 : 0)
          << "step " << step;
      ASSERT_EQ(ShownBoxes().size(), accepted ? 0u : 1u);
      ClearShown();
      if (sameFirst)
        model[overlaps[0]] = r;
      else if (accepted)
        model.push_back(r);
    } else if (kind < 11) {
      CellRange at = pick(4) ? Cell(pick(3), pick(40), pick(7)) : Block(pick(3), pick(40), pick(7), 12, 4);
      auto first = std::find_if(model.begin(), model.end(), [&](const CellRange& m) { return RangesOverlap(m, at); });
      ASSERT_EQ(RemoveRangeFormulaInRange(ws, at), first != model.end() ? 1 : 0) << "step " << step;
      if (first != model.end()) model.erase(first);
    } else {
      ASSERT_TRUE(WorksheetSetNumber(ws, pick(4), pick(60), pick(10), step));
    }
    for (int t = 0; t < ws->table_count; ++t)
      for (int32_t r = 0; r < ws->tables[t].rows; ++r)
        for (int c = 0; c < ws->tables[t].columns; ++c) {
          bool inFormula = std::any_of(model.begin(), model.end(),
                                       [&](const CellRange& m) { return RangeContains(t, r, c, m); });
          ASSERT_EQ(Marked(ws, t, r, c), inFormula) << "step " << step << " cell " << t << "/" << r << "/" << c;
        }
  }
}

// Rows added under a whole-column formula take its mark, so they compute.
TEST(FormulaMarks, RowsAddedUnderAnOpenFormulaCompute) {
  SheetFixture sheet;
  sheet.Set(0, 0, 1);
  Parsed p = Parse("=A1*2", sheet.ws);
  ASSERT_TRUE(p.ok);
  CellRange column = Block(0, 0, 2, kOpenRows, 1);
  ASSERT_EQ(DefineRangeFormula(sheet.ws, column, p.code.data(), static_cast<uint16_t>(p.code.size())), 1);
  sheet.Set(4, 0, 3);
  RecalcRanges(sheet.ws, nullptr);
  EXPECT_EQ(sheet.Number(0, 2), 2);
  EXPECT_EQ(sheet.Number(4, 2), 6);
  EXPECT_TRUE(Marked(sheet.ws, 0, 4, 2));
}

// A list filled record by record, as a file is read, is taken up by
// MarkRangeFormulaCells: its cells are marked, and so are those added later.
TEST(FormulaMarks, AListReadWholeIsTakenUp) {
  SheetFixture sheet;
  sheet.Set(3, 3, 1);
  const Bytes code = Num(1);
  ASSERT_EQ(DefineRangeFormula(sheet.ws, Block(0, 0, 0, 2, 1), code.data(), static_cast<uint16_t>(code.size())), 1);
  HGLOBAL record = NewRangeFormulaRecord(Block(0, 0, 2, kOpenRows, 1), code.data(), static_cast<uint16_t>(code.size()));
  ASSERT_TRUE(record);
  sheet.ws->range_formulas.push_back(record);
  MarkRangeFormulaCells(sheet.ws);
  EXPECT_TRUE(Marked(sheet.ws, 0, 3, 2));
  sheet.Set(9, 0, 1);
  EXPECT_TRUE(Marked(sheet.ws, 0, 9, 2));
  EXPECT_TRUE(Marked(sheet.ws, 0, 1, 0));
  EXPECT_FALSE(Marked(sheet.ws, 0, 9, 0));
  EXPECT_FALSE(Marked(sheet.ws, 0, 9, 3));
}

}  // namespace

namespace {

// A failing formula over many cells leaves "ERR" in each of them without
// filling the worksheet's text heap.
TEST(FormulaErrors, ManyFailedCellsShowErrAndLeaveRoomForTexts) {
  ClearShown();
  SheetFixture sheet;
  sheet.Set(0, 0, 0);
  size_t before = SubHeapFreeSpace(sheet.ws->sub_heap);
  ASSERT_EQ(CompileRangeFormula(sheet.ws, nullptr, "B1:B20000=1/$A$1"), 1);
  RecalcRanges(sheet.ws, nullptr);
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Divide by zero"});
  for (int32_t r : {0, 1, 9999, 19999}) EXPECT_EQ(sheet.Text(r, 1), "ERR") << r;
  EXPECT_EQ(WorksheetCellIsText(sheet.ws, 0, 19999, 1), 2);
  EXPECT_LT(before - SubHeapFreeSpace(sheet.ws->sub_heap), 64u);
  // Once the cells compute, their texts go and the heap is as it was.
  sheet.Set(0, 0, 2);
  RecalcRanges(sheet.ws, nullptr);
  EXPECT_EQ(sheet.Number(19999, 1), 0.5);
  EXPECT_EQ(SubHeapFreeSpace(sheet.ws->sub_heap), before);
}

}  // namespace
