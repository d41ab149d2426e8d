// References following inserts, deletes and pastes: ranges of rows, columns
// and tables moved, resized, stopped at the sheet's edge or lost, and the
// references inside formula code, relative and absolute.
#include <gtest/gtest.h>

#include <string>

#include "calc/FormulaText.h"
#include "calc/RangeFormulas.h"
#include "calc/ReferenceAdjust.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/kernel/DataLock.h"

namespace {

// Rows first..first+count-1 of table t, columns A:C.
CellRange Rows(int t, int32_t first, int32_t count) { return CellRange{uint8_t(t), 1, 0, 0, first, 0, count, 3}; }
CellRange Tables(int first, int count) { return CellRange{uint8_t(first), uint8_t(count), 0, 0, 0, 0, 5, 3}; }

// Rows b..9 of a 10-row, 3-column table: the block an edit at row b moves.
CellRange RowRegion(int32_t b) { return Rows(0, b, 10 - b); }
CellRange TableRegion(int t) { return CellRange{uint8_t(t), kOpenTables, 0, 0, 0, 0, kOpenRows, kOpenColumns}; }

struct Case {
  const char* what;
  CellRange region;
  RangeShift shift;
  CellRange before;
  RangeFate fate;
  int32_t first, count;  // rows after, or tables for a table shift
};

TEST(ReferenceAdjust, RangesFollowEditsOfRowsAndTables) {
  const Case cases[] = {
      // Rows 3-4 of 10 deleted (0-based 2-3).
      {"after the deleted rows moves up", RowRegion(2), {0, -2, 0}, Rows(0, 6, 2), RangeFate::Moved, 4, 2},
      {"reaching into them shrinks", RowRegion(2), {0, -2, 0}, Rows(0, 0, 3), RangeFate::Moved, 0, 2},
      {"spanning them shrinks by both", RowRegion(2), {0, -2, 0}, Rows(0, 1, 5), RangeFate::Moved, 1, 3},
      {"starting in them starts after", RowRegion(2), {0, -2, 0}, Rows(0, 3, 3), RangeFate::Moved, 2, 2},
      {"wholly deleted is lost", RowRegion(2), {0, -2, 0}, Rows(0, 2, 2), RangeFate::Lost, 2, 2},
      {"before them stays", RowRegion(2), {0, -2, 0}, Rows(0, 0, 2), RangeFate::Unchanged, 0, 2},
      {"another table stays", RowRegion(2), {0, -2, 0}, Rows(1, 6, 2), RangeFate::Unchanged, 6, 2},
      {"an open count stays open", RowRegion(2), {0, -2, 0}, Rows(0, 5, kOpenRows), RangeFate::Moved, 3, kOpenRows},
      // Two rows inserted at row 5 (0-based 4).
      {"spanning the insert grows", RowRegion(4), {0, 2, 0}, Rows(0, 2, 4), RangeFate::Moved, 2, 6},
      {"at the insert moves down", RowRegion(4), {0, 2, 0}, Rows(0, 4, 2), RangeFate::Moved, 6, 2},
      {"open grows open", RowRegion(4), {0, 2, 0}, Rows(0, 2, kOpenRows), RangeFate::Moved, 2, kOpenRows},
      // Near the last row: the count stops at the edge, a first index past it is lost.
      {"stops at the last row", Rows(0, 4, kMaxRow - 4), {0, 2, 0}, Rows(0, 2, kMaxRow - 2), RangeFate::Moved, 2,
       kMaxRow - 1},
      {"pushed off the sheet", Rows(0, 4, kMaxRow - 3), {0, 2, 0}, Rows(0, kMaxRow, 1), RangeFate::Lost, kMaxRow, 1},
      // A table inserted at 1 of 3: T2, T3 become T3, T4; T1 stays.
      {"T2 becomes T3", TableRegion(1), {1, 0, 0}, Tables(1, 1), RangeFate::Moved, 2, 1},
      {"T1:T3 becomes T1:T4", TableRegion(1), {1, 0, 0}, Tables(0, 3), RangeFate::Moved, 0, 4},
      {"T1 stays", TableRegion(1), {1, 0, 0}, Tables(0, 1), RangeFate::Unchanged, 0, 1},
      // Table 1 deleted.
      {"in the deleted table is lost", TableRegion(0), {-1, 0, 0}, Tables(0, 1), RangeFate::Lost, 0, 1},
      {"T3 becomes T2", TableRegion(1), {-1, 0, 0}, Tables(2, 1), RangeFate::Moved, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellRange r = c.before;
    EXPECT_EQ(AdjustRangeRef(c.region, c.shift, &r), c.fate);
    if (c.fate == RangeFate::Lost) continue;
    const int32_t first = c.shift.tables ? r.first_table : r.first_row;
    const int32_t count = c.shift.tables ? r.table_count : r.row_count;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(count, c.count);
    const int columns[2] = {r.first_column, r.column_count};
    EXPECT_EQ(columns[0], c.before.first_column + 0);
    EXPECT_EQ(columns[1], c.before.column_count + 0);
  }
}

class ReferenceCode : public ::testing::Test {
 protected:
  void SetUp() override { ws_ = WorksheetCreate("", kNoDataFile, 1); }
  void TearDown() override { WorksheetDelete(ws_); }
  // The text of the formula whose range begins at the cell.
  std::string FormulaAt(int32_t row, int column) {
    for (HGLOBAL item : ws_->range_formulas) {
      DataLock<const RangeFormula> rf(item);
      if (!rf || rf->range.first_row != row || rf->range.first_column != column) continue;
      std::string text;
      FormulaCodeToString(ws_, &rf->range, RangeFormulaCode(rf.get()), rf->code_length, nullptr, &text);
      return text;
    }
    return "(none)";
  }
  Worksheet* ws_ = nullptr;
};

TEST_F(ReferenceCode, StructuralEditsMoveRelativeAndAbsoluteReferences) {
  for (int32_t r = 0; r < 10; ++r) WorksheetSetNumber(ws_, 0, r, 0, r + 1);
  CellRange c1{0, 1, kRangeFormCell, 0, 0, 2, 1, 1};
  ASSERT_TRUE(CompileRangeFormula(ws_, &c1, "=SUM(A1:A3)+$A$6+A9"));
  // Rows 3-4 deleted: A1:A3 reaches into them, $A$6 and A9 lie after.
  AdjustRangeFormulaCode(ws_, RowRegion(2), RangeShift{0, -2, 0});
  EXPECT_EQ(FormulaAt(0, 2), "=sum(T1A1:T1A2)+T1$A$4+T1A7");
  // A reference into deleted rows names nothing any more.
  AdjustRangeFormulaCode(ws_, RowRegion(3), RangeShift{0, -4, 0});
  EXPECT_EQ(FormulaAt(0, 2), "=sum(T1A1:T1A2)+ERR+ERR");
}

TEST_F(ReferenceCode, APasteMovesRelativeReferencesAndKeepsAbsoluteOnes) {
  CellRange b1{0, 1, kRangeFormCell, 0, 1, 1, 3, 1};
  ASSERT_TRUE(CompileRangeFormula(ws_, &b1, "=A1*2+$A$1"));
  DataLock<RangeFormula> rf(ws_->range_formulas.at(0));
  auto* code = reinterpret_cast<uint8_t*>(rf.get() + 1);
  EXPECT_TRUE(ShiftFormulaReferences(code, rf->code_length, WholeSheetRegion(), RangeShift{0, 4, 2}, false));
  rf->range.first_row = 4, rf->range.first_column = 3;
  std::string text;
  FormulaCodeToString(ws_, &rf->range, code, rf->code_length, nullptr, &text);
  EXPECT_EQ(text, "$T1$D$5:$T1$D$7=T1C5*2+T1$A$1");
  // Moved before the first column: void, never another cell.
  EXPECT_TRUE(ShiftFormulaReferences(code, rf->code_length, WholeSheetRegion(), RangeShift{0, 0, -5}, false));
  FormulaCodeToString(ws_, &rf->range, code, rf->code_length, nullptr, &text);
  EXPECT_EQ(text, "$T1$D$5:$T1$D$7=ERR*2+T1$A$1");
}

TEST(ReferenceAdjustCode, AShortOrCutRecordEndsTheWalk) {
  CellRange a1 = Cell(0, 0, 0);
  Bytes code = Cat({RefRec(a1), Rec(kOpReference, &a1, 8), RefRec(a1)});
  EXPECT_TRUE(ShiftFormulaReferences(code.data(), code.size(), WholeSheetRegion(), RangeShift{0, 1, 0}, false));
  CellRange after;
  std::memcpy(&after, code.data() + 3, sizeof after);
  int32_t row = after.first_row;
  EXPECT_EQ(row, 1);
  std::memcpy(&after, code.data() + 3 + 16 + 3 + 8 + 3, sizeof after);
  row = after.first_row;
  EXPECT_EQ(row, 0) << "nothing after the short record is touched";
  Bytes cut = RefRec(a1);
  cut.resize(10);
  EXPECT_FALSE(ShiftFormulaReferences(cut.data(), cut.size(), WholeSheetRegion(), RangeShift{0, 1, 0}, false));
}

}  // namespace
