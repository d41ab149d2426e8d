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
