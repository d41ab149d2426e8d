// The spreadsheet window's undo over each snapshot kind: Undo brings back
// the worksheet as it was before the change (cells, range formulas and
// curve-free structure), Undo again brings back the change, and a snapshot
// that cannot be restored changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "calc/RangeFormulas.h"
#include "calc/SheetVariables.h"
#include "chart/SheetEdits.h"
#include "docio/WorksheetSection.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetFormatCommands.h"
#include "sheet/window/SheetUndo.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

CellRange Block(int32_t row, int column, int32_t rows, int columns) {
  return CellRange{0, 1, kRangeFormBlock, 0, row, int16_t(column), rows, int16_t(columns)};
}

// The worksheet's whole section: what Undo must give back byte for byte.
std::string Image(const Worksheet* ws) {
  int32_t size = 0;
  HGLOBAL block = WorksheetToGlobalBlock(ws, &size);
  std::string bytes;
  if (DataLock<const char> p(block); p) bytes.assign(p.get(), size_t(size));
  GlobalFree(block);
  return bytes;
}

class SheetUndo : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    object.worksheet = WorksheetCreate("", kNoDataFile, 1);
    ws = object.worksheet;
    for (int32_t r = 0; r < 6; ++r) WorksheetSetNumber(ws, 0, r, 0, r + 1);
    CellRange b1 = Block(0, 1, 4, 1);
    CompileRangeFormula(ws, &b1, "=A1*2");
    WorksheetSetText(ws, 0, 5, 2, "note");
    DefineSheetVariable(ws, "xs", Block(0, 0, 6, 1));
  }
  void TearDown() override {
    FreeSheetUndo(&object);
    WorksheetDelete(ws);
    object.worksheet = nullptr;
  }
  win::test::MessageBoxRecorder boxes;
  CSheetWindow object;
  Worksheet* ws = nullptr;
};

TEST_F(SheetUndo, UndoAndUndoAgainOverEveryKind) {
  struct Case {
    const char* what;
    int kind;
    CellRange range;
    void (*change)(Worksheet*);
  } cases[] = {
      {"clear", kUndoRange, Block(0, 0, 6, 3), [](Worksheet* w) { ClearRangeContents(w, Block(0, 0, 6, 3)); }},
      {"transpose", kUndoRange, Block(0, 0, 3, 3), [](Worksheet* w) { TransposeRange(Block(0, 0, 3, 3), w); }},
      {"rows deleted", kUndoWorksheet, {}, [](Worksheet* w) { DeleteRows(w, 0, 1, 2); }},
      {"rows inserted", kUndoInsert, {}, [](Worksheet* w) { InsertRows(w, 0, 2, 3); }},
      {"table inserted", kUndoInsert, {}, [](Worksheet* w) { InsertTable(w, 0); }},
      {"format",
       kUndoWorksheet,
       {},
       [](Worksheet* w) { ApplyCellFormatToSelection(w, Block(0, 0, 2, 2), 3, kPropAlignment); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Image(ws);
    ASSERT_TRUE(SaveUndoSnapshot(&object, c.kind, &c.range));
    c.change(ws);
    NoteUndoBaseline(&object);
    const std::string after = Image(ws);
    ASSERT_NE(after, before);
    ASSERT_TRUE(SheetUndoAvailable(&object));
    ASSERT_TRUE(UndoSheet(&object));
    EXPECT_EQ(Image(ws), before);
    ASSERT_TRUE(UndoSheet(&object));
    EXPECT_EQ(Image(ws), after) << "Undo again redoes";
    ASSERT_TRUE(UndoSheet(&object));
    EXPECT_EQ(Image(ws), before);
  }
}

TEST_F(SheetUndo, ADiscardedSnapshotGreysUndo) {
  const CellRange r = Block(0, 0, 2, 2);
  SaveUndoSnapshot(&object, kUndoRange, &r);
  EXPECT_TRUE(SheetUndoAvailable(&object));
  SaveUndoSnapshot(&object, kUndoNone, nullptr);  // as Copy does
  EXPECT_FALSE(SheetUndoAvailable(&object));
  EXPECT_FALSE(UndoSheet(&object));
}

TEST_F(SheetUndo, ASnapshotThatCannotBeReadChangesNothing) {
  ASSERT_TRUE(SaveUndoSnapshot(&object, kUndoWorksheet, nullptr));
  DeleteRows(ws, 0, 0, 1);
  NoteUndoBaseline(&object);
  const std::string now = Image(ws);
  const DWORD size = GlobalSize(object.undoSnapshot);
  // The snapshot damaged: its section cut short in its head, then in its cells.
  for (DWORD cut : {DWORD(64), size - 40}) {
    SCOPED_TRACE(cut);
    GlobalReAlloc(object.undoSnapshot, cut, GMEM_MOVEABLE);
    EXPECT_FALSE(UndoSheet(&object));
    EXPECT_EQ(Image(ws), now);
    EXPECT_TRUE(SheetUndoAvailable(&object));
  }
}

TEST_F(SheetUndo, AChangeByAnotherHandSinceMakesTheSnapshotStale) {
  const CellRange r = Block(0, 0, 2, 2);
  ASSERT_TRUE(SaveUndoSnapshot(&object, kUndoRange, &r));
  ClearRangeContents(ws, r);
  NoteUndoBaseline(&object);
  EXPECT_TRUE(SheetUndoAvailable(&object));
  // Point editing writes a value into the worksheet.
  WorksheetSetNumber(ws, 0, 1, 0, 99);
  EXPECT_FALSE(SheetUndoAvailable(&object));
  EXPECT_FALSE(UndoSheet(&object));
  double n = 0;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 1, 0, &n) && n == 99) << "the newer value stays";
  EXPECT_FALSE(object.undoSnapshot) << "the stale snapshot is dropped";
}

// Fixed-seed random edits on random blocks of a small sheet with formulas,
// a variable and formats: after each, Undo gives back the bytes of before
// and Undo again those of after; the blocks may run past the cells in use.
TEST_F(SheetUndo, RandomEditsUndoAndRedoToTheSameBytes) {
  WorksheetSetText(ws, 0, 2, 3, "label");
  ApplyCellFormatToSelection(ws, Block(1, 1, 2, 2), 3, kPropAlignment);
  uint32_t seed = 20261228;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  const uint8_t sides[4] = {1, 2, 3, 4};
  int undone = 0;
  for (int i = 0; i < 10000; ++i) {
    const CellRange r = Block(next(8), next(5), 1 + next(4), 1 + next(4));
    const int op = next(8);
    const bool whole = op >= 2 && op <= 5;  // the edits that change the sheet's shape
    const std::string before = Image(ws);
    // What the commands keep: a transpose its square, an edit of rows or
    // columns the whole worksheet, the rest the block.
    const CellRange kept = op == 1 ? TransposeSquare(r) : r;
    ASSERT_TRUE(SaveUndoSnapshot(&object, whole ? kUndoWorksheet : kUndoRange, &kept));
    switch (op) {
      case 0: ClearRangeContents(ws, r); break;
      case 1: TransposeRange(r, ws); break;
      case 2: InsertRows(ws, 0, r.first_row, r.row_count); break;
      case 3: DeleteRows(ws, 0, r.first_row, r.row_count); break;
      case 4: InsertColumns(ws, 0, r.first_column, r.column_count); break;
      case 5: DeleteColumns(ws, 0, r.first_column, r.column_count); break;
      case 6: WorksheetSetNumber(ws, 0, r.first_row, r.first_column, i); break;
      default: ApplyOutlineBorders(ws, r, sides); break;
    }
    if (op == 7) {  // formats live outside a range's snapshot
      SaveUndoSnapshot(&object, kUndoNone, nullptr);
      continue;
    }
    NoteUndoBaseline(&object);
    const std::string after = Image(ws);
    if (after == before) continue;
    ASSERT_TRUE(UndoSheet(&object)) << i;
    ASSERT_EQ(Image(ws), before) << "edit " << i << " op " << op;
    ASSERT_TRUE(UndoSheet(&object)) << i;
    ASSERT_EQ(Image(ws), after) << "edit " << i << " op " << op;
    ++undone;
  }
  EXPECT_GT(undone, 5000);
}

TEST(TableNames, RepeatedNamesGetSuffixesWithinTheLimit) {
  Worksheet* ws = WorksheetCreate("", kNoDataFile, 3);
  char name[128] = "Sales";
  UniqueTableName(ws, 0, name, 124);
  SetTableName(name, ws, 0);
  std::snprintf(name, sizeof name, "Sales");
  UniqueTableName(ws, 1, name, 124);
  EXPECT_STREQ(name, "Sales:2");
  SetTableName(name, ws, 1);
  std::snprintf(name, sizeof name, "Sales");
  UniqueTableName(ws, 2, name, 124);
  EXPECT_STREQ(name, "Sales:3");
  // A 124-character name keeps 124 with its suffix, and stays unique.
  const std::string longest(124, 'x');
  SetTableName(longest.c_str(), ws, 0);
  std::snprintf(name, sizeof name, "%s", longest.c_str());
  UniqueTableName(ws, 1, name, 124);
  EXPECT_EQ(std::string(name), std::string(122, 'x') + ":2");
  SetTableName(name, ws, 1);
  char stored[128];
  GetTableName(ws, 1, stored, sizeof stored);
  EXPECT_STREQ(stored, name);
  WorksheetDelete(ws);
}

}  // namespace
