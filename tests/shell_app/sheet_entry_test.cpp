// What a typed entry becomes: formulas over the cell or their own range,
// numbers in the point locale, dates as day numbers, texts; and the guards
// that keep range formulas whole.
#include <cmath>
#include <string>

#include "calc/CellReference.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetEntry.h"
#include "tests/shell_app/AppFixture.h"
#include "win/base/Census.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

CellRange Cell(int table, int32_t row, int column) {
  CellRange r{};
  MakeCellRange(table, table, row, row, column, column, 0, 0, false, &r);
  return r;
}

std::string TextAt(const Worksheet* ws, int table, int32_t row, int column) {
  char text[300] = "";
  WorksheetGetText(ws, table, row, column, text, sizeof text - 1);
  return text;
}

struct Sheet {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 2);
  ~Sheet() { WorksheetDelete(ws); }
};

using SheetEntryTest = AppTest;

TEST_F(SheetEntryTest, EntriesAreDecidedByWhatTheyLookLike) {
  struct Case {
    const char* entry;
    bool number;
    double value;
    const char* text;
  } cases[] = {
      {"12.5", true, 12.5, nullptr},
      {"1,234.5", true, 1234.5, nullptr},
      {"  \t-7", true, -7, nullptr},
      {"12/31/1993", true, 34334, nullptr},
      {"12/31/1993 x", false, 0, "12/31/1993 x"},
      {"  Sales  ", false, 0, "Sales  "},
      {"", false, 0, ""},
      {"1.2.3", false, 0, "1.2.3"},
  };
  for (const Case& c : cases) {
    Sheet sheet;
    CellRange target = Cell(0, 2, 1);
    ASSERT_TRUE(CommitEntryText(sheet.ws, c.entry, &target)) << c.entry;
    double v = 0;
    EXPECT_EQ(WorksheetGetNumber(sheet.ws, 0, 2, 1, &v), c.number) << c.entry;
    if (c.number) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.entry;
    }
    if (!c.number) {
      EXPECT_TRUE(WorksheetCellIsText(sheet.ws, 0, 2, 1)) << c.entry;
      EXPECT_EQ(TextAt(sheet.ws, 0, 2, 1), c.text) << c.entry;
    }
    EXPECT_FALSE(CellInRangeFormula(sheet.ws, 0, 2, 1)) << c.entry;
  }
}

// "=..." is a formula over the cell typed in; a leading reference and '='
// make it one over that range, in the cell's table when it names none.
TEST_F(SheetEntryTest, FormulasCoverTheCellOrTheirOwnRange) {
  Sheet sheet;
  WorksheetSetNumber(sheet.ws, 0, 1, 1, 12.5);
  CellRange target = Cell(0, 1, 2);
  ASSERT_TRUE(CommitEntryText(sheet.ws, "=T1B2*2", &target));
  RecalcRanges(sheet.ws, &target);
  double v = 0;
  ASSERT_TRUE(WorksheetGetNumber(sheet.ws, 0, 1, 2, &v));
  EXPECT_EQ(v, 25);
  EXPECT_EQ(CellEntryText(sheet.ws, 0, 1, 2), "=T1B2*2");

  target = Cell(0, 20, 5);
  ASSERT_TRUE(CommitEntryText(sheet.ws, "T1B1:T1B5 = 3+4", &target));
  EXPECT_EQ(int{target.first_row}, 0);
  EXPECT_EQ(int{target.first_column}, 1);
  EXPECT_EQ(int{target.row_count}, 5);
  RecalcRanges(sheet.ws, &target);
  for (int32_t row = 0; row < 5; ++row) {
    EXPECT_TRUE(IsRangeFormulaAnchor(sheet.ws, 0, 0, 1) && CellInRangeFormula(sheet.ws, 0, row, 1)) << row;
    ASSERT_TRUE(WorksheetGetNumber(sheet.ws, 0, row, 1, &v)) << row;
    EXPECT_EQ(v, 7) << row;
  }
  EXPECT_TRUE(WorksheetIsCellEmpty(sheet.ws, 0, 20, 5));

  target = Cell(1, 4, 0);
  ASSERT_TRUE(CommitEntryText(sheet.ws, "C1=1", &target));
  EXPECT_EQ(int{target.first_table}, 1);
  EXPECT_TRUE(CellInRangeFormula(sheet.ws, 1, 0, 2));
  EXPECT_FALSE(CellInRangeFormula(sheet.ws, 0, 0, 2));
}

// Typing over a non-anchor cell of a range formula is refused and keeps it;
// a formula that does not compile is told and kept as its text.
TEST_F(SheetEntryTest, RefusalsKeepTheCells) {
  Sheet sheet;
  CellRange target = Cell(0, 0, 0);
  ASSERT_TRUE(CommitEntryText(sheet.ws, "A1:A3=1", &target));
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  target = Cell(0, 1, 0);
  EXPECT_FALSE(CommitEntryText(sheet.ws, "5", &target));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Cannot overwrite matrix function\nfrom non-anchor cell!");
  EXPECT_TRUE(CellInRangeFormula(sheet.ws, 0, 1, 0));

  boxes.Answer(IDOK);
  target = Cell(0, 5, 0);
  EXPECT_TRUE(CommitEntryText(sheet.ws, "=1+", &target));
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(TextAt(sheet.ws, 0, 5, 0), "=1+");
}

// On a worksheet read from a data file an entry goes over the file's value:
// the overlay takes it and the file's value stays beneath.
TEST_F(SheetEntryTest, OnADataFileTheEntryGoesOverTheFilesValue) {
  Sheet sheet;
  ASSERT_TRUE(WorksheetSetNumber(sheet.ws, 0, 1, 1, 3));
  ASSERT_TRUE(WorksheetSetFileType(sheet.ws, 0));
  CellRange target = Cell(0, 1, 1);
  ASSERT_TRUE(CommitEntryText(sheet.ws, "7", &target));
  double v = 0;
  EXPECT_NE(WorksheetOverlayKind(sheet.ws, 0, 1, 1), 0);
  ASSERT_TRUE(WorksheetGetOverlayNumber(sheet.ws, 0, 1, 1, &v));
  EXPECT_EQ(v, 7);
  ASSERT_TRUE(WorksheetClearOverlay(sheet.ws, 0, 1, 1));
  ASSERT_TRUE(WorksheetGetNumber(sheet.ws, 0, 1, 1, &v));
  EXPECT_EQ(v, 3) << "the file's value kept";
}

TEST_F(SheetEntryTest, ReferencesGoInAfterAnOperatorOrEquals) {
  struct Case {
    const char* text;
    int last;
    bool point;
  } cases[] = {{"=", 0, true},   {"=T1A1+", 5, true}, {"=T1A1+ ", 6, true},  {"=T1A1", 4, false},
               {"1+", 1, false}, {"=(", 1, true},     {"=SUM(A1,", 7, true}, {"", -1, false}};
  for (const Case& c : cases) EXPECT_EQ(IsReferenceInsertPoint(c.text, c.last), c.point) << c.text;
  for (char ch : std::string(")*+,-/=^")) EXPECT_TRUE(IsFormulaOperatorChar(ch)) << ch;
  for (char ch : std::string("(A1. :")) EXPECT_FALSE(IsFormulaOperatorChar(ch)) << ch;
}

// Fixed-seed random entries of digits, signs, references, operators, dates
// and blanks: every one decided and stored or refused with a message, and no
// handle left behind.
TEST_F(SheetEntryTest, RandomEntriesAreStoredOrRefusedCleanly) {
  const auto before = win::CensusSnapshot();
  {
    Sheet sheet;
    win::test::MessageBoxRecorder boxes;
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    const std::string alphabet = "0123456789.,-+=*/^()ABCTt:$ \teE%x_";
    uint32_t seed = 20260;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::string text;
    for (int i = 0; i < 20000; ++i) {
      text.clear();
      for (uint32_t n = next() % 24; n > 0; --n) text += alphabet[next() % alphabet.size()];
      if (next() % 4 == 0) text.insert(0, "=");
      CellRange target = Cell(next() % 2, next() % 40, next() % 8);
      CommitEntryText(sheet.ws, text.c_str(), &target);
      if (i % 500 == 0) RecalcRanges(sheet.ws, nullptr);
    }
    RecalcRanges(sheet.ws, nullptr);
  }
  auto after = win::CensusSnapshot();
  for (const char* kind : {"global", "gdi", "window"})
    EXPECT_EQ(after[kind], before.count(kind) ? before.at(kind) : 0) << kind;
}

// The entry bar takes a cell's whole text, however long, and gives it back whole.
TEST_F(SheetEntryTest, LongTextsAreShownAndStoredWhole) {
  Sheet sheet;
  std::string long_text(600, 'x');
  long_text += "end";
  CellRange target = Cell(0, 0, 0);
  ASSERT_TRUE(CommitEntryText(sheet.ws, long_text.c_str(), &target));
  EXPECT_EQ(CellEntryText(sheet.ws, 0, 0, 0), long_text);
}

}  // namespace
