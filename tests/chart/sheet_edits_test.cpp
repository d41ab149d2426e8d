// Rows, columns and tables inserted and deleted, and blocks transposed, with
// the variables, range formulas and their code, and curve ranges following.
#include <gtest/gtest.h>

#include <string>

#include "calc/FormulaText.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "calc/SheetVariables.h"
#include "chart/SheetEdits.h"
#include "sheet/CellFormat.h"
#include "sheet/RangeFormula.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

// Rows and columns count from zero and the last two sizes are counts, so Block(6, 0, 2, 1) is
// A7:A8. The table t counts from zero too, while formula text counts from one: t = 1 is T2.
CellRange Block(int32_t row, int column, int32_t rows, int columns, int t = 0) {
  return CellRange{uint8_t(t), 1, kRangeFormBlock, 0, row, int16_t(column), rows, int16_t(columns)};
}

class SheetEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    // Edits may raise message boxes, so any box a test does not script is answered with OK.
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    ws = WorksheetCreate("", kNoDataFile, 1);
    // Each value names its starting cell: A1 holds 10, B3 holds 31 and C10 holds 102, so a moved
    // value shows where it came from.
    for (int32_t r = 0; r < 10; ++r)
      for (int c = 0; c < 3; ++c) WorksheetSetNumber(ws, 0, r, c, (r + 1) * 10 + c);
  }
  void TearDown() override { WorksheetDelete(ws); }
  // Finds a formula by the top-left cell of its range alone. Any other cell of the range gives
  // "(none)", and the table is not compared.
  std::string FormulaAt(int32_t row, int column) {
    for (HGLOBAL item : ws->range_formulas) {
      DataLock<const RangeFormula> rf(item);
      if (!rf || rf->range.first_row != row || rf->range.first_column != column) continue;
      std::string text;
      FormulaCodeToString(ws, &rf->range, RangeFormulaCode(rf.get()), rf->code_length, nullptr, &text);
      return text;
    }
    return "(none)";
  }
  // Gives the first and last row as the sheet numbers them, both inclusive: first_row 4 with
  // row_count 2 gives {5, 6}. An undefined name gives {-1, -1}.
  std::pair<int32_t, int32_t> VariableRows(const char* name) {
    CellRange r{};
    if (!GetSheetVariableRange(ws, name, &r)) return {-1, -1};
    return {r.first_row + 1, r.first_row + r.row_count};
  }
  double Number(int32_t row, int column, int t = 0) {
    // No cell of the fixture holds -1, so a read that stores nothing cannot pass for data.
    double n = -1;
    WorksheetGetNumber(ws, t, row, column, &n);
    return n;
  }
  win::test::MessageBoxRecorder boxes;
  Worksheet* ws = nullptr;
};

TEST_F(SheetEdits, DeletingRowsMovesVariablesAndShrinksReferences) {
  ASSERT_TRUE(DefineSheetVariable(ws, "late", Block(6, 0, 2, 1)));
  // Covers A2:A3, so only its second row is deleted below. Losing part of its cells is enough to
  // drop a variable, whereas the formula's A1:A3 shrinks to A1:A2.
  ASSERT_TRUE(DefineSheetVariable(ws, "gone", Block(1, 0, 2, 1)));
  CellRange d1 = Block(0, 3, 1, 1);
  ASSERT_TRUE(CompileRangeFormula(ws, &d1, "=SUM(A1:A3)"));
  ASSERT_EQ(DeleteRows(ws, 0, 2, 2), 1);  // rows 3-4
  EXPECT_EQ(VariableRows("late"), std::make_pair(5, 6));
  EXPECT_EQ(VariableRows("gone"), std::make_pair(-1, -1));
  EXPECT_EQ(FormulaAt(0, 3), "=sum(T1A1:T1A2)");
  EXPECT_EQ(Number(2, 0), 50) << "row 5 moved up to row 3";
  EXPECT_EQ(ws->tables[0].rows, 8);
  RecalcRanges(ws, nullptr);
  EXPECT_EQ(Number(0, 3), 30);
}

TEST_F(SheetEdits, InsertingRowsGrowsAndMovesRangeFormulas) {
  // The insertion at row 5 falls inside E3:E6, which grows to E3:E8, but at the very top of F5:F6,
  // which moves whole to F7:F8.
  CellRange e3 = Block(2, 4, 4, 1), f5 = Block(4, 5, 2, 1);
  ASSERT_TRUE(CompileRangeFormula(ws, &e3, "=A3*2"));
  ASSERT_TRUE(CompileRangeFormula(ws, &f5, "=$A$5+A5"));
  ASSERT_EQ(InsertRows(ws, 0, 4, 2), 1);  // two at row 5
  EXPECT_EQ(FormulaAt(2, 4), "$T1E3:$T1E8=T1A3*2");
  EXPECT_EQ(FormulaAt(6, 5), "$T1F7:$T1F8=T1$A$7+T1A7");
  EXPECT_EQ(ws->tables[0].rows, 12);
  EXPECT_EQ(Number(6, 0), 50) << "row 5 moved down to row 7";
  EXPECT_TRUE(WorksheetIsCellEmpty(ws, 0, 4, 0));
  RecalcRanges(ws, nullptr);
  // A7 now holds the old A5, so F7 is 50 + 50; E3 is still twice the 30 in A3.
  EXPECT_EQ(Number(6, 5), 100);
  EXPECT_EQ(Number(2, 4), 60);
}

TEST_F(SheetEdits, ATableInsertedRenumbersTheTablesAfterIt) {
  WorksheetAddTable(ws, 1, 1, nullptr);
  WorksheetAddTable(ws, 1, 1, nullptr);
  WorksheetSetNumber(ws, 1, 0, 0, 2), WorksheetSetNumber(ws, 2, 0, 0, 3);
  CellRange d1 = Block(0, 3, 1, 1);
  ASSERT_TRUE(CompileRangeFormula(ws, &d1, "=T2A1+T3A1+T1A1"));
  ASSERT_EQ(InsertTable(ws, 1), 1);
  EXPECT_EQ(WorksheetTableCount(ws), 4);
  EXPECT_EQ(FormulaAt(0, 3), "=T3A1+T4A1+T1A1");
  EXPECT_EQ(Number(0, 0, 2), 2);
  RecalcRanges(ws, nullptr);
  // 2 + 3 + 10: the renumbered references still reach the same cells.
  EXPECT_EQ(Number(0, 3), 15);
  // Deleting table 3 (the old T2) leaves a reference to it naming nothing.
  ASSERT_EQ(DeleteTable(ws, 2), 1);
  // The old T3, numbered T4 since the insertion, drops back to T3.
  EXPECT_EQ(FormulaAt(0, 3), "=ERR+T3A1+T1A1");
}

TEST_F(SheetEdits, TheOnlyTableDeletedLeavesOneEmptyTable) {
  ASSERT_EQ(DeleteTable(ws, 0), 1);
  EXPECT_EQ(WorksheetTableCount(ws), 1);
  EXPECT_EQ(ws->tables[0].rows, 0);
}

TEST_F(SheetEdits, TransposeTurnsSquaresAndRefusesShortBlocks) {
  // 2 x 3 at A1 does not reach the last used row: its new cells would land on data.
  EXPECT_EQ(TransposeRange(Block(0, 0, 2, 3), ws), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Invalid transpose range.");
  // The refused call has left the cells as they were.
  EXPECT_EQ(Number(0, 1), 11);
  ASSERT_EQ(TransposeRange(Block(0, 0, 3, 3), ws), 1);
  // B1 now holds the old A2, and A2 the old B1.
  EXPECT_EQ(Number(0, 1), 20);
  EXPECT_EQ(Number(1, 0), 11);
  EXPECT_EQ(Number(2, 1), 22);
  EXPECT_EQ(Number(1, 2), 31);
  // A block reaching the last used column turns into rows below.
  ASSERT_EQ(TransposeRange(Block(8, 2, 2, 1), ws), 1);
  // C9:C10 becomes C9:D9: the 102 from C10 lands in D9, C10 is emptied, and C9 keeps its 92.
  EXPECT_EQ(Number(8, 3), 102);
  EXPECT_TRUE(WorksheetIsCellEmpty(ws, 0, 9, 2));
  EXPECT_EQ(Number(8, 2), 92);
}

TEST_F(SheetEdits, CurveRangesFollowTheTableOfEdits) {
  // The edited block is rows 5-6 throughout. A range wholly inside deleted rows keeps one row at
  // the deletion point instead of vanishing, and one reaching in loses just the overlap: rows 3-5
  // become 3-4. kOpenRows is a marker, not a count, so it must come through unchanged.
  struct Case {
    const char* what;
    int op;
    CellRange edited, before;
    int32_t first, count;
  } cases[] = {
      {"rows 5-8 less 5-6", kDeleteRows, Block(4, 0, 2, 3), Block(4, 0, 4, 1), 4, 2},
      {"inside the deleted rows", kDeleteRows, Block(4, 0, 2, 3), Block(5, 0, 1, 1), 4, 1},
      {"spanning the deleted rows", kDeleteRows, Block(4, 0, 2, 3), Block(2, 0, 6, 1), 2, 4},
      {"reaching into them", kDeleteRows, Block(4, 0, 2, 3), Block(2, 0, 3, 1), 2, 2},
      {"after them", kDeleteRows, Block(4, 0, 2, 3), Block(7, 0, 2, 1), 5, 2},
      {"open count kept", kDeleteRows, Block(4, 0, 2, 3), Block(1, 0, kOpenRows, 1), 1, kOpenRows},
      {"insert before", kInsertRows, Block(4, 0, 2, 3), Block(6, 0, 2, 1), 8, 2},
      {"insert inside", kInsertRows, Block(4, 0, 2, 3), Block(2, 0, 4, 1), 2, 6},
      {"insert after", kInsertRows, Block(4, 0, 2, 3), Block(0, 0, 3, 1), 0, 3},
      {"open count on insert", kInsertRows, Block(4, 0, 2, 3), Block(2, 0, kOpenRows, 1), 2, kOpenRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellRange r = c.before;
    AdjustRangeForEdit(ws, c.edited, &r, c.op);
    const int32_t got[2] = {r.first_row, r.row_count};
    EXPECT_EQ(got[0], c.first);
    EXPECT_EQ(got[1], c.count);
  }
  // Its rows overlap the deleted ones, but it lies on the second table, so the edit does not
  // apply.
  CellRange other_table = Block(5, 0, 2, 1, 1);
  EXPECT_FALSE(AdjustRangeForEdit(ws, Block(4, 0, 2, 3), &other_table, kDeleteRows));
}

}  // namespace
