// Borders landing on a selection's outline: which sides each edge cell
// holds, that inner cells keep theirs, and whole columns taking their sides
// at column level.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"
#include "sheet/window/CellBordersDialog.h"
#include "sheet/window/SheetFormatCommands.h"

namespace {

// Gives a range four border sides and reads single cells back to see where each side landed. The
// sides differ from one another, so one that lands on the wrong edge shows. Arrays of sides run
// top, left, bottom, right, the order of CellStyle's borders, and SidesOf turns a cell's four into
// letters in that order. Each test starts with a new worksheet from the fixture.
constexpr uint8_t kTop = MakeBorderSide(1, 0), kLeft = MakeBorderSide(2, 3), kBottom = MakeBorderSide(3, 5),
                  kRight = MakeBorderSide(4, 9);
constexpr uint8_t kSides[4] = {kTop, kLeft, kBottom, kRight};

// Rows and columns count from 0, and the last two arguments are counts: Block(2, 1, 4, 3) covers
// rows 2 to 5 and columns 1 to 3.
CellRange Block(int32_t row, int column, int32_t rows, int columns) {
  return CellRange{0, 1, kRangeFormBlock, 0, row, int16_t(column), rows, int16_t(columns)};
}

// A cell's four sides as "TLBR" letters of the sides it has, "-" for none.
std::string SidesOf(const Worksheet* ws, int32_t row, int column) {
  CellStyle style{};
  int unused = 0;
  // No border format found at all is told apart from a format whose four sides are empty, which
  // reads "----".
  if (!GetCellFormat(ws, 0, row, column, kPropBorders, &unused, &style)) return "(none)";
  std::string s;
  const char names[] = "TLBR";
  const uint8_t wanted[4] = {kTop, kLeft, kBottom, kRight};
  for (int i = 0; i < 4; ++i) s += style.borders[i] == wanted[i] ? names[i] : style.borders[i] ? '?' : '-';
  return s;
}

class SheetBorders : public ::testing::Test {
 protected:
  void SetUp() override { ws = WorksheetCreate("", kNoDataFile, 1); }
  void TearDown() override { WorksheetDelete(ws); }
  Worksheet* ws = nullptr;
};

TEST_F(SheetBorders, SidesLandOnTheOutlineOnly) {
  struct Probe {
    int32_t row;
    int column;
    const char* sides;
  };
  struct Case {
    const char* what;
    CellRange range;
    std::vector<Probe> probes;
  } cases[] = {
      {"one cell", Block(1, 1, 1, 1), {{1, 1, "TLBR"}, {0, 1, "(none)"}, {1, 2, "(none)"}}},
      {"1 x 3", Block(0, 0, 1, 3), {{0, 0, "TLB-"}, {0, 1, "T-B-"}, {0, 2, "T-BR"}}},
      {"3 x 1", Block(0, 0, 3, 1), {{0, 0, "TL-R"}, {1, 0, "-L-R"}, {2, 0, "-LBR"}}},
      {"4 x 3",
       Block(2, 1, 4, 3),
       {{2, 1, "TL--"},
        {2, 2, "T---"},
        {2, 3, "T--R"},
        {3, 1, "-L--"},
        {4, 3, "---R"},
        {5, 1, "-LB-"},
        {5, 2, "--B-"},
        {5, 3, "--BR"},
        {3, 2, "(none)"},
        {4, 2, "(none)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sheet for each case: the bottom border that 1 x 3 puts on cell 0,0 could otherwise
    // show where 3 x 1 expects none. TearDown deletes whichever sheet ws holds last.
    WorksheetDelete(ws);
    ws = WorksheetCreate("", kNoDataFile, 1);
    ASSERT_TRUE(ApplyOutlineBorders(ws, c.range, kSides));
    for (const Probe& p : c.probes) EXPECT_EQ(SidesOf(ws, p.row, p.column), p.sides) << p.row << "," << p.column;
  }
}

TEST_F(SheetBorders, AnInnerCellKeepsItsOwnBorders) {
  // The same side on all four edges, so a left, bottom or right taken from kSides would show.
  const uint8_t own[4] = {kTop, kTop, kTop, kTop};
  ASSERT_TRUE(ApplyOutlineBorders(ws, Block(1, 1, 1, 1), own));
  ASSERT_TRUE(ApplyOutlineBorders(ws, Block(0, 0, 3, 3), kSides));
  CellStyle style{};
  int unused = 0;
  ASSERT_TRUE(GetCellFormat(ws, 0, 1, 1, kPropBorders, &unused, &style));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(style.borders[i], kTop) << i;
}

TEST_F(SheetBorders, WholeColumnsTakeTheirSidesAtColumnLevel) {
  // B7 and D9 had borders of their own; C5 too, inside.
  const uint8_t own[4] = {kTop, kTop, kTop, kTop};
  for (auto [row, column] : {std::pair{6, 1}, {8, 3}, {4, 2}}) ApplyOutlineBorders(ws, Block(row, column, 1, 1), own);
  CellRange columns{0, 1, kRangeFormColumn, 0, 0, 1, kOpenRows, 3};  // B:D
  ASSERT_TRUE(ApplyOutlineBorders(ws, columns, kSides));
  CellStyle b{}, d{};
  ASSERT_GE(ColumnFormatStyle(ws, 0, 1), 0);
  ASSERT_TRUE(GetCellStyle(ws, ColumnFormatStyle(ws, 0, 1), &b));
  ASSERT_TRUE(GetCellStyle(ws, ColumnFormatStyle(ws, 0, 3), &d));
  EXPECT_EQ(b.borders[kSideLeft], kLeft);
  EXPECT_EQ(b.borders[kSideRight], 0);
  EXPECT_EQ(d.borders[kSideRight], kRight);
  EXPECT_EQ(d.borders[kSideLeft], 0);
  // An open column range puts no top or bottom on its cells, so the left is all that B7 shows.
  EXPECT_EQ(SidesOf(ws, 6, 1), "-L--") << "B7's own borders are gone, the column's left shows";
  EXPECT_EQ(SidesOf(ws, 8, 3), "---R");
  CellStyle c{};
  int unused = 0;
  ASSERT_TRUE(GetCellFormat(ws, 0, 4, 2, kPropBorders, &unused, &c));
  EXPECT_EQ(c.borders[kSideLeft], kTop) << "C5 inside keeps its own";
}

}  // namespace
