// Storing entries: the guards over range formulas, overlays on data-file
// worksheets, and formula entries.
#include <gtest/gtest.h>

#include <cstring>

#include "calc/CellEntry.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

constexpr unsigned kTyped = kEntryGuardFormulas | kEntryGuardLinks;
const char kNonAnchor[] = "Cannot overwrite matrix function\nfrom non-anchor cell!";

int StoreNumber(Worksheet* ws, int32_t row, int column, double v, unsigned flags) {
  return StoreCellEntry(ws, 0, row, column, &v, flags | kEntryNumber);
}

TEST(CellEntry, RangeFormulaCellsAreGuarded) {
  SheetFixture sheet;
  sheet.Set(0, 0, 1);
  ASSERT_EQ(CompileRangeFormula(sheet.ws, nullptr, "B1:B3=A1*2"), 1);
  ClearShown();
  // Typed over a cell that is not the formula's first: refused, formula kept.
  EXPECT_EQ(StoreNumber(sheet.ws, 1, 1, 5, kTyped), 0);
  EXPECT_EQ(ShownBoxes(), std::vector<std::string>{kNonAnchor});
  EXPECT_TRUE(CellInRangeFormula(sheet.ws, 0, 1, 1));
  // At the first cell the question decides.
  AnswerBoxesWith(IDNO);
  EXPECT_EQ(StoreNumber(sheet.ws, 0, 1, 5, kTyped | kEntryAskAtAnchor), 0);
  EXPECT_TRUE(CellInRangeFormula(sheet.ws, 0, 2, 1));
  AnswerBoxesWith(IDYES);
  EXPECT_EQ(StoreNumber(sheet.ws, 0, 1, 5, kTyped | kEntryAskAtAnchor), 1);
  AnswerBoxesWith(IDOK);
  EXPECT_FALSE(CellInRangeFormula(sheet.ws, 0, 2, 1));
  EXPECT_EQ(sheet.Number(0, 1), 5);
  // Recalculation's own stores carry no guard.
  ASSERT_EQ(CompileRangeFormula(sheet.ws, nullptr, "C1:C2=A1*3"), 1);
  EXPECT_EQ(StoreNumber(sheet.ws, 1, 2, 7, 0), 1);
  EXPECT_TRUE(CellInRangeFormula(sheet.ws, 0, 1, 2));
}

TEST(CellEntry, KindsAndOverlays) {
  SheetFixture sheet;
  EXPECT_EQ(StoreNumber(sheet.ws, 1, 1, 12.5, kTyped), 1);
  EXPECT_EQ(sheet.Number(1, 1), 12.5);
  EXPECT_EQ(WorksheetOverlayKind(sheet.ws, 0, 1, 1), 0);
  EXPECT_EQ(StoreCellEntry(sheet.ws, 0, 1, 0, "Sales", kTyped | kEntryText), 1);
  EXPECT_EQ(sheet.Text(1, 0), "Sales");
  // A formula entry: the compiled code over its range.
  uint16_t length = 0;
  CellRange target = Cell(0, 1, 2);
  HGLOBAL code = ParseFormula(sheet.ws, nullptr, "=T1B2*2", 0, &target, &length, nullptr);
  ASSERT_TRUE(code);
  RangeFormulaEntry entry{target, length, code};
  EXPECT_EQ(StoreCellEntry(sheet.ws, 0, 1, 2, &entry, kTyped | kEntryRangeFormula), 1);
  GlobalFree(code);
  RecalcRanges(sheet.ws, nullptr);
  EXPECT_EQ(sheet.Number(1, 2), 25);
  // No link machinery yet: a link entry is not stored.
  char link[64] = {};
  EXPECT_EQ(StoreCellEntry(sheet.ws, 0, 5, 5, link, kTyped | kEntryLink), 0);

  // A worksheet read from a data file keeps the file's value beneath what is
  // typed, and beneath recalculated results.
  sheet.ws->file_type = 0;
  sheet.Set(0, 0, 7);
  EXPECT_EQ(StoreNumber(sheet.ws, 0, 0, 9, kTyped), 1);
  EXPECT_EQ(sheet.Number(0, 0), 9);
  uint8_t value[8];
  ASSERT_TRUE(WorksheetGetCell(sheet.ws, 0, 0, 0, nullptr, value, nullptr));
  double beneath;
  std::memcpy(&beneath, value, 8);
  EXPECT_EQ(beneath, 7);
  ASSERT_EQ(CompileRangeFormula(sheet.ws, nullptr, "D1=A1+1"), 1);
  RecalcRanges(sheet.ws, nullptr);
  EXPECT_EQ(sheet.Number(0, 3), 10);
  EXPECT_NE(WorksheetOverlayKind(sheet.ws, 0, 0, 3), 0);
}

}  // namespace
