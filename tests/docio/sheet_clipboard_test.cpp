// Cells as clipboard text, byte for byte, the text counted and pasted back in
// tiles, the refusals that change nothing, and range formulas that travel in
// the private block and land with their relative references moved.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/FormulaText.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "docio/SheetClipboard.h"
#include "docio/SheetLinkRecords.h"
#include "sheet/RangeFormula.h"
#include "tests/docio/DocioTest.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

namespace {

// Describes one table's rectangle, with rows before columns and everything counted from 0, so
// Block(4, 3, 1, 1) is cell D5. The second field is the table count, fixed at 1; a test that spans
// tables raises it afterwards.
CellRange Block(int32_t row, int column, int32_t rows, int columns, int t = 0) {
  return CellRange{uint8_t(t), 1, kRangeFormBlock, 0, row, int16_t(column), rows, int16_t(columns)};
}

// Takes over the handle and frees it. The string has the block's full GlobalSize, so the closing
// zero byte is part of it and the expected texts must count it.
std::string BlockString(HGLOBAL h) {
  DataLock<const char> p(h);
  std::string s = p ? std::string(p.get(), GlobalSize(h)) : "";
  GlobalFree(h);
  return s;
}

// Stops at the first zero byte, so unlike Copy the result has no terminator in it. The text is
// copied out before the clipboard closes, and the handle is not freed because the clipboard owns
// it.
std::string ClipboardText() {
  OpenClipboard(HWND());
  HANDLE h = GetClipboardData(CF_TEXT);
  DataLock<const char> p(HGLOBAL(h.value));
  std::string s = p ? std::string(p.get()) : "";
  CloseClipboard();
  return s;
}

void PutClipboardText(const std::string& text) {
  OpenClipboard(HWND());
  // Drops every format left by an earlier copy, so the next paste finds only this text.
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
  std::memcpy(DataLock<char>(h).get(), text.c_str(), text.size() + 1);
  // From here on the system owns the block, which is why it is not freed.
  SetClipboardData(CF_TEXT, HANDLE(h));
  CloseClipboard();
}

class SheetClipboard : public DocioTest {
 protected:
  void SetUp() override {
    DocioTest::SetUp();
    Sheet();
  }
  std::string Copy(const CellRange& r) {
    // The first table goes in the low byte and the table count in the high byte: table 0 alone is
    // 0x0100, tables 0 and 1 together 0x0200.
    const uint16_t tables = uint16_t(r.first_table | (r.table_count << 8));
    return BlockString(RangeToClipboardText(ws, r.column_count, r.row_count, r.first_column, r.first_row, tables));
  }
  // Finds a formula by the top left cell of its range, whatever its table. Any other cell the
  // range covers gives "(none)", so callers must name the first one.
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
  // Gathers message boxes for the whole test, so the counts checked after successive pastes add
  // up.
  BoxLog boxes;
};

TEST_F(SheetClipboard, TextOfCellsByteForByte) {
  WorksheetSetNumber(ws, 0, 0, 0, 1.0 / 3);
  EXPECT_EQ(Copy(Block(0, 0, 1, 1)), std::string("0.333333\0", 9));
  WorksheetSetText(ws, 0, 1, 0, "a"), WorksheetSetText(ws, 0, 1, 1, "b");
  WorksheetSetText(ws, 0, 2, 0, "c"), WorksheetSetText(ws, 0, 2, 1, "d");
  EXPECT_EQ(Copy(Block(1, 0, 2, 2)), std::string("a\tb\nc\td\0", 8));
  // Column 1 stays empty and shows up as nothing between two tabs.
  WorksheetSetText(ws, 0, 3, 0, "a"), WorksheetSetText(ws, 0, 3, 2, "c");
  EXPECT_EQ(Copy(Block(3, 0, 1, 3)), std::string("a\t\tc\0", 5));
  // Two tables: the second's rows follow after one line feed.
  int second = 0;
  ASSERT_TRUE(WorksheetAddTable(ws, 0, 0, &second));
  WorksheetSetText(ws, second, 0, 0, "x");
  CellRange both = Block(0, 0, 1, 1);
  both.table_count = 2;
  EXPECT_EQ(Copy(both), std::string("0.333333\nx\0", 11));
  // An open row count reaches the rows in use, not the sheet's last row.
  EXPECT_EQ(Copy(CellRange{1, 1, 0, 0, 0, 0, kOpenRows, 1}), std::string("x\0", 2));
}

// A tab at the very end of the text opens no new column, but one before a line end does: "x\t" is
// 1 column, "x\t\n" is 2. CR LF, a lone CR and a lone LF each end one row, a last line without an
// end still counts, and empty text is one cell.
TEST_F(SheetClipboard, CountsRowsAndColumnsOfText) {
  struct Case {
    const char* text;
    int32_t rows, columns;
  } cases[] = {
      {"x\t", 1, 1}, {"x\t\n", 1, 2}, {"a\r\nb\rc\nd", 4, 1}, {"a\tb\tc\nd", 2, 3}, {"", 1, 1}, {"\t\t\n\n", 2, 3},
  };
  for (const Case& c : cases) {
    int32_t rows = 0, columns = 0;
    CountTextGrid(c.text, std::strlen(c.text), &rows, &columns);
    EXPECT_EQ(rows, c.rows) << c.text;
    EXPECT_EQ(columns, c.columns) << c.text;
  }
  // More rows than 16 bits hold.
  const std::string tall(70000, '\n');
  // Cut to 16 bits, 70000 would come back as 4464.
  int32_t rows = 0, columns = 0;
  CountTextGrid(tall.c_str(), tall.size(), &rows, &columns);
  EXPECT_EQ(rows, 70000);
}

TEST_F(SheetClipboard, PastesTilesOfTheDataOverALargerSelection) {
  PutClipboardText("1\t2\t3\n4\t5\t6\n");
  ASSERT_EQ(PasteIntoRange(ws, HGLOBAL(), Block(0, 0, 5, 7), kPasteFromClipboard), 1);
  // The 2 by 3 data repeats from the top left corner and is cut at the edges: 7 columns take two
  // copies and one column more, 5 rows two copies and one row more. Each row is 13 characters and
  // a line feed, the last ending in the zero byte instead: 5 * 14 = 70.
  EXPECT_EQ(Copy(Block(0, 0, 5, 7)), std::string("1\t2\t3\t1\t2\t3\t1\n"
                                                  "4\t5\t6\t4\t5\t6\t4\n"
                                                  "1\t2\t3\t1\t2\t3\t1\n"
                                                  "4\t5\t6\t4\t5\t6\t4\n"
                                                  "1\t2\t3\t1\t2\t3\t1\0",
                                                  70));
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SheetClipboard, DesktopTextPastesNumbersAndTexts) {
  PutClipboardText("1.5\t2\r\n3\tx\r\n");
  // A single selected cell only marks the corner: the 2 by 2 data fills rows 4 and 5, columns 1
  // and 2.
  ASSERT_EQ(PasteIntoRange(ws, HGLOBAL(), Block(4, 1, 1, 1), kPasteFromClipboard), 1);
  double n = 0;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 4, 1, &n) && n == 1.5);
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 4, 2, &n) && n == 2);
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 5, 1, &n) && n == 3);
  EXPECT_EQ(Text(0, 5, 2), "x");
  EXPECT_EQ(WorksheetCellIsText(ws, 0, 5, 2) != 0, true);
}

TEST_F(SheetClipboard, RefusalsChangeNoCell) {
  WorksheetSetText(ws, 0, 0, 0, "keep");
  PutClipboardText("a\nb\nc");
  // Three rows of data do not fit a selection of two; a selection larger than one cell is not
  // extended.
  EXPECT_EQ(PasteIntoRange(ws, HGLOBAL(), Block(0, 0, 2, 5), kPasteFromClipboard), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Data to be pasted will not fit in selected range!");
  EXPECT_EQ(Text(0, 0, 0), "keep");
  // Into the last rows: the data would leave the sheet.
  EXPECT_EQ(PasteIntoRange(ws, HGLOBAL(), Block(kMaxRow - 1, 0, 1, 1), kPasteFromClipboard), 0);
  EXPECT_EQ(boxes.Texts().size(), 2u);
  // Over a linked cell.
  SetLinkFlagOverRange(ws, Block(0, 0, 1, 1), true);
  EXPECT_EQ(PasteIntoRange(ws, HGLOBAL(), Block(0, 0, 1, 1), kPasteFromClipboard), 0);
  ASSERT_EQ(boxes.Texts().size(), 3u);
  EXPECT_EQ(boxes.Texts()[2], "Cannot overwrite another Link!");
  EXPECT_EQ(Text(0, 0, 0), "keep");
}

TEST_F(SheetClipboard, FormulasTravelWithRelativeReferencesMoved) {
  for (int r = 0; r < 5; ++r) WorksheetSetNumber(ws, 0, r, 0, r + 1);
  CellRange b1 = Block(0, 1, 3, 1);
  // Compiled for B1 and shifted down the range: with A1:A3 holding 1, 2, 3 the results are 1*2+1,
  // 2*2+1 and 3*2+1.
  ASSERT_TRUE(CompileRangeFormula(ws, &b1, "=A1*2+$A$1"));
  RecalcRanges(ws, nullptr);
  ASSERT_TRUE(CopyRangeToClipboard(ws, b1, true));
  EXPECT_EQ(ClipboardText(), "3\n5\n7");
  // D5, one cell: the block lands over D5:D7.
  WorksheetSetNumber(ws, 0, 4, 2, 10), WorksheetSetNumber(ws, 0, 5, 2, 20);
  ASSERT_EQ(PasteIntoRange(ws, HGLOBAL(), Block(4, 3, 1, 1), kPasteFromClipboard), 1);
  // From B1 to D5 is 4 rows down and 2 columns right, so A1 becomes C5 while $A$1 stays. With 10
  // in C5 and 20 in C6, the results are 21 and 41.
  EXPECT_EQ(FormulaAt(4, 3), "$T1D5:$T1D7=T1C5*2+T1$A$1");
  RecalcRanges(ws, nullptr);
  double n = 0;
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 4, 3, &n) && n == 21);
  EXPECT_TRUE(WorksheetGetNumber(ws, 0, 5, 3, &n) && n == 41);
  // Pasted into one cell only... of a two-row selection: the formula is cut to
  // it, its references following the cut.
  ASSERT_EQ(PasteIntoRange(ws, HGLOBAL(), Block(0, 5, 5, 1), kPasteFromClipboard), 1);
  // The three-row block is laid twice over F1:F5, whole on F1:F3 and cut to two rows on F4:F5.
  // Each copy moves its references from its own first row, hence E1 and then E4.
  EXPECT_EQ(FormulaAt(0, 5), "$T1F1:$T1F3=T1E1*2+T1$A$1");
  EXPECT_EQ(FormulaAt(3, 5), "$T1F4:$T1F5=T1E4*2+T1$A$1");
}

TEST_F(SheetClipboard, APrivateBlockThatDoesNotFitItsSizeIsIgnored) {
  CellRange b1 = Block(0, 1, 1, 1);
  ASSERT_TRUE(CompileRangeFormula(ws, &b1, "=A1+1"));
  HGLOBAL block = WritePrivateSheetFormat(b1, ws);
  ASSERT_TRUE(block);
  const DWORD size = GlobalSize(block);
  for (DWORD cut : {DWORD(0), DWORD(5), DWORD(20), size - 1}) {
    // The zero case still allocates and copies one byte, so there is a real block to lock.
    HGLOBAL shorter = GlobalAlloc(GMEM_MOVEABLE, cut ? cut : 1);
    std::memcpy(DataLock<char>(shorter).get(), DataLock<char>(block).get(), cut ? cut : 1);
    EXPECT_FALSE(ReadPrivateSheetFormat(shorter, ws, Block(5, 5, 1, 1))) << cut;
    GlobalFree(shorter);
  }
  // Only the formula compiled above is there; no shortened block added one.
  EXPECT_EQ(ws->range_formulas.size(), 1u);
  EXPECT_TRUE(ReadPrivateSheetFormat(block, ws, Block(5, 5, 1, 1)));
  // B1 to F6 moves A1 by 5 rows and 4 columns to E6. For a single cell the text has no range
  // before the equals sign.
  EXPECT_EQ(FormulaAt(5, 5), "=T1E6+1");
  GlobalFree(block);
  // Without formulas or links there is no block at all.
  EXPECT_FALSE(WritePrivateSheetFormat(Block(10, 0, 2, 2), ws));
}

}  // namespace
