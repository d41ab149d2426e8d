/*
 * Checks how cell ranges are built, compared, clipped and looked up. A row or column count of -1
 * and a table count of 255 are open: they run to the limit instead of naming a size. The first
 * tests turn selections into ranges and back on plain values. The ClipFixture tests then resolve
 * or open counts against a worksheet's real extents, and the last one searches formula bytes for
 * references that overlap a range.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"

namespace {

// Takes each start beside its count, while CellRange stores both starts before both counts, so the
// initializer reorders them. The casts are needed because braces reject narrowing a variable int.
CellRange Range(int table, int tables, int32_t row, int32_t rows, int column, int columns) {
  return CellRange{uint8_t(table), uint8_t(tables), kRangeFormBlock, 0, row, int16_t(column), rows, int16_t(columns)};
}

// There is no zero digit, so each length starts afresh: 26 one-letter columns put AA at 26, and 26
// + 676 = 702 is AAA.
TEST(CellRange, ColumnLetters) {
  const std::pair<int, const char*> cases[] = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {2046, "BZS"},
      {18277, "ZZZ"}, {18278, "AAAA"}, {-1, ""},
  };
  for (const auto& [column, letters] : cases) {
    char buffer[kColumnLettersSize];
    EXPECT_STREQ(ColumnLetters(column, buffer), letters) << column;
  }
}

TEST(CellRange, OverlapAndContainmentWithOpenCounts) {
  struct Case {
    CellRange a, b;
    bool overlap;
  };
  // Table 0 with a count of 2 also covers table 1; with a count of 1 it does not. In the last case
  // the open rows start at 10 and the other range ends at row 9, so they miss.
  const Case cases[] = {
      {Range(0, 1, 0, 2, 0, 2), Range(0, 1, 1, 2, 1, 2), true},    // A1:B2 and B2:C3
      {Range(0, 1, 0, 5, 0, 1), Range(0, 1, 0, 5, 1, 1), false},   // A1:A5 and B1:B5
      {Range(0, 1, 0, 5, 0, 5), Range(1, 1, 0, 5, 0, 5), false},   // other tables
      {Range(0, 2, 0, 5, 0, 5), Range(1, 1, 0, 5, 0, 5), true},
      {Range(0, 255, 0, 5, 0, 5), Range(200, 1, 0, 5, 0, 5), true},
      {Range(0, 1, 0, -1, 0, 1), Range(0, 1, kMaxRow, 1, 0, 1), true},  // open rows reach the last row
      {Range(0, 1, 0, 1, 0, -1), Range(0, 1, 0, 1, kMaxColumn, 1), true},
      {Range(0, 1, 10, -1, 0, 1), Range(0, 1, 0, 10, 0, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RangesOverlap(c.a, c.b), c.overlap);
    EXPECT_EQ(RangesOverlap(c.b, c.a), c.overlap);
  }
  CellRange open = Range(0, 1, 0, -1, 0, -1);
  EXPECT_TRUE(RangeContains(0, kMaxRow, kMaxColumn, open));
  EXPECT_FALSE(RangeContains(1, 0, 0, open));
  EXPECT_TRUE(RangeContains(kMaxTable, 0, 0, Range(3, 255, 0, 1, 0, 1)));
  EXPECT_FALSE(RangeContains(2, 0, 0, Range(3, 255, 0, 1, 0, 1)));
}

TEST(CellRange, SelectionToRange) {
  struct Case {
    SheetSelection s;
    int32_t first_row, rows;
    int16_t columns;
    uint8_t flags;
  };
  // The direction of the drag matters: from row 0 down to kMaxRow the row count opens, while the
  // same rows dragged up keep the literal count 0x7FFFFFF. A reversed pair is put in order, so 9
  // to 3 gives first row 3 and 9 - 3 + 1 = 7 rows.
  const Case cases[] = {
      {{0, 0, 0, kMaxRow, 2, 2}, 0, -1, 1, kRangeFormColumn},       // a column header
      {{0, 0, 4, 4, 3, 3}, 4, 1, 1, kRangeFormCell},                // one cell
      {{0, 0, 9, 3, 1, 1}, 3, 7, 1, kRangeFormColumn},              // dragged upwards
      {{0, 0, kMaxRow, 0, 1, 1}, 0, 0x7FFFFFF, 1, kRangeFormColumn},  // dragged up from the last row
      {{0, 0, 5, 5, 0, kMaxColumn}, 5, 1, -1, kRangeFormRow},       // a row header
      {{0, 0, 1, 2, 1, 3}, 1, 2, 3, kRangeFormBlock},
  };
  for (const Case& c : cases) {
    CellRange r;
    ASSERT_TRUE(SelectionToRange(c.s, &r));
    // Unary plus passes a promoted copy, so gtest prints the uint8_t fields as numbers, not
    // characters.
    EXPECT_EQ(+r.first_row, c.first_row);
    EXPECT_EQ(+r.row_count, c.rows);
    EXPECT_EQ(+r.column_count, c.columns);
    EXPECT_EQ(+r.flags, c.flags);
  }
  SheetSelection s{2, 0, 7, 1, 4, 2};
  CellRange r;
  SelectionToRange(s, &r);
  EXPECT_EQ(+r.first_table, 0);
  EXPECT_EQ(+r.table_count, 3);
  SheetSelection back;
  RangeToSelection(Range(0, 255, 3, -1, 2, -1), &back);
  EXPECT_EQ(+back.active_table, kMaxTable);
  EXPECT_EQ(+back.active_row, kMaxRow);
  EXPECT_EQ(+back.active_column, kMaxColumn);
  // The table, row and column pairs all run backwards here; normalizing rewrites the selection in
  // place and leaves the lower end in the anchor.
  EXPECT_EQ(SelectionNormalize(&s), 7);
  EXPECT_EQ(+s.anchor_row, 1);
  EXPECT_EQ(+s.anchor_table, 0);
}

// Cell entry and printing: a count opens wherever the far end reaches the limit.
TEST(CellRange, SelectionToCellRange) {
  struct Case {
    SheetSelection s;
    int first_table, tables;
    int32_t first_row, rows;
    int first_column, columns;
    uint8_t flags;
  };
  // kRangeIsRange appears once more than one cell is covered, even if the others lie in further
  // tables: 3 to 1 gives first table 1 and 3 tables.
  const Case cases[] = {
      {{0, 0, 4, 4, 3, 3}, 0, 1, 4, 1, 3, 1, kRangeFromSelection},                         // one cell
      {{0, 0, 9, 3, 5, 1}, 0, 1, 3, 7, 1, 5, kRangeFromSelection | kRangeIsRange},         // dragged up and left
      {{0, 0, 5, kMaxRow, 2, 2}, 0, 1, 5, -1, 2, 1, kRangeFromSelection | kRangeIsRange},  // to the last row
      {{0, 0, 5, 5, 3, kMaxColumn}, 0, 1, 5, 1, 3, -1, kRangeFromSelection | kRangeIsRange},
      {{3, 1, 0, 0, 0, 0}, 1, 3, 0, 1, 0, 1, kRangeFromSelection | kRangeIsRange},  // cells of three tables
      {{2, kMaxTable, 0, 0, 0, 0}, 2, 255, 0, 1, 0, 1, kRangeFromSelection | kRangeIsRange},
  };
  for (const Case& c : cases) {
    CellRange r;
    SelectionToCellRange(c.s, &r);
    EXPECT_EQ(+r.first_table, c.first_table);
    EXPECT_EQ(+r.table_count, c.tables);
    EXPECT_EQ(+r.first_row, c.first_row);
    EXPECT_EQ(+r.row_count, c.rows);
    EXPECT_EQ(+r.first_column, c.first_column);
    EXPECT_EQ(+r.column_count, c.columns);
    EXPECT_EQ(+r.flags, c.flags);
  }
}

// One store at the far corner sets a table's extent. The two sizes differ so that a result shows
// which table was measured.
class ClipFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ws_ = WorksheetCreate(nullptr, kNoDataFile, 1);
    ASSERT_TRUE(WorksheetSetNumber(ws_, 0, 9, 2, 1.0));   // 10 x 3
    ASSERT_TRUE(WorksheetSetNumber(ws_, 1, 19, 4, 1.0));  // 20 x 5
  }
  void TearDown() override { WorksheetDelete(ws_); }
  Worksheet* ws_ = nullptr;
};

TEST_F(ClipFixture, ClipRangeToSheetResolvesOpenCounts) {
  struct Case {
    CellRange in;
    bool ok;
    int tables;
    int32_t rows;
    int columns;
  };
  // An open count becomes extent minus start: 10 - 2 = 8 rows, 3 - 1 = 2 columns. Row 15 is valid
  // for two tables because the second has 20 rows, leaving 5. On failure all three counts come
  // back as 1.
  const Case cases[] = {
      {Range(0, 255, 0, -1, 0, -1), true, 2, 20, 5},  // the whole sheet: the largest extents
      {Range(0, 1, 0, -1, 0, -1), true, 1, 10, 3},
      {Range(0, 1, 2, -1, 1, -1), true, 1, 8, 2},
      {Range(1, 1, 0, 4, 0, -1), true, 1, 4, 5},      // a count that is not open stays
      {Range(4, 1, 0, -1, 0, -1), false, 1, 1, 1},    // beyond the tables
      {Range(0, 1, 10, -1, 0, -1), false, 1, 1, 1},   // beyond the rows of a single table
      {Range(0, 2, 15, -1, 0, -1), true, 2, 5, 5},
  };
  for (const Case& c : cases) {
    CellRange out;
    EXPECT_EQ(ClipRangeToSheet(ws_, c.in, &out), c.ok);
    EXPECT_EQ(+out.table_count, c.tables);
    EXPECT_EQ(+out.row_count, c.rows);
    EXPECT_EQ(+out.column_count, c.columns);
  }
  CellRange out;
  EXPECT_FALSE(ClipRangeToSheet(nullptr, Range(0, 255, 0, -1, 0, -1), &out));
}

// A print range grows with the data: counts reaching the first table's
// used rows or columns, or the last table, open.
TEST_F(ClipFixture, ClipRangeToUsedAreaOpensCountsThatReachTheData) {
  struct Case {
    CellRange in;
    int tables;
    int32_t rows;
    int columns;
  };
  // A count opens when start plus count reaches the extent: 2 + 30 passes 10 rows, 1 + 5 = 6 does
  // not. A range starting outside the data keeps its counts on every axis, so 5 columns stay 5
  // although the table has 3.
  const Case cases[] = {
      {Range(0, 1, 0, 10, 0, 3), 1, -1, -1},   // exactly the data of table 1
      {Range(0, 1, 1, 5, 1, 1), 1, 5, 1},      // inside it: kept
      {Range(0, 2, 2, 30, 0, 2), 255, -1, 2},  // past the rows, to the last table
      {Range(0, 1, 10, 5, 0, 5), 1, 5, 5},     // starts below the data: kept as it is
      {Range(0, 1, 0, 4, 3, 2), 1, 4, 2},      // starts right of the data
      {Range(5, 1, 0, 4, 0, 2), 1, 4, 2},      // beyond the tables
  };
  for (const Case& c : cases) {
    CellRange out;
    ClipRangeToUsedArea(ws_, c.in, &out);
    EXPECT_EQ(+out.table_count, c.tables);
    EXPECT_EQ(+out.row_count, c.rows);
    EXPECT_EQ(+out.column_count, c.columns);
    EXPECT_EQ(+out.first_row, +c.in.first_row);
  }
}

TEST_F(ClipFixture, SetRangeCellFlagsMarksOnlyCellsThatExist) {
  // Of rows 8 to 107 and columns 1 to 100, only rows 8 and 9 of columns 1 and 2 exist; marking
  // must not grow the table.
  SetRangeCellFlags(ws_, Range(0, 1, 8, 100, 1, 100), kCellLinked, true);
  int32_t rows;
  int16_t columns;
  WorksheetTableSize(ws_, 0, &rows, &columns);
  EXPECT_EQ(rows, 10);
  EXPECT_EQ(columns, 3);
  EXPECT_TRUE(CellIsLinked(ws_, 0, 9, 2));
  EXPECT_TRUE(CellIsLinked(ws_, 0, 8, 1));
  EXPECT_FALSE(CellIsLinked(ws_, 0, 7, 1));
  EXPECT_FALSE(CellIsLinked(ws_, 0, 9, 0));
  EXPECT_TRUE(RangeHasLinkedCell(ws_, Range(0, 1, 9, 1, 2, 1)));
  EXPECT_FALSE(RangeHasLinkedCell(ws_, Range(0, 1, 0, 5, 0, 3)));
  SetRangeCellFlags(ws_, Range(0, 1, 0, 10, 0, 3), kCellLinked, false);
  EXPECT_FALSE(CellIsLinked(ws_, 0, 9, 2));
  // Open counts mark nothing.
  SetRangeCellFlags(ws_, Range(0, 1, 0, -1, 0, -1), kCellLinked, true);
  EXPECT_FALSE(CellIsLinked(ws_, 0, 0, 0));
}

TEST(CellRange, FormulaCodeWalkStopsAtTheEnd) {
  // A record is an opcode byte, a two-byte length with the low byte first, then the payload.
  auto record = [](std::vector<uint8_t>& code, uint8_t op, const void* payload, uint16_t length) {
    code.push_back(op);
    code.push_back(uint8_t(length));
    code.push_back(uint8_t(length >> 8));
    auto* p = static_cast<const uint8_t*>(payload);
    code.insert(code.end(), p, p + length);
  };
  CellRange a1 = Range(0, 1, 0, 1, 0, 1), c3 = Range(0, 1, 2, 1, 2, 1);
  double number = 2.0;
  std::vector<uint8_t> code;
  record(code, 3, &number, 8);
  record(code, kOpcodeReference, &c3, sizeof c3);
  record(code, kOpcodeReference, &a1, sizeof a1);
  EXPECT_TRUE(FormulaCodeReferencesRange(code.data(), code.size(), a1));
  EXPECT_TRUE(FormulaCodeReferencesRange(code.data(), code.size(), c3));
  EXPECT_FALSE(FormulaCodeReferencesRange(code.data(), code.size(), Range(0, 1, 5, 1, 5, 1)));
  // The last record cut short: never read past the end.
  std::vector<uint8_t> cut(code.begin(), code.end() - 4);
  EXPECT_FALSE(FormulaCodeReferencesRange(cut.data(), cut.size(), a1));
  // A reference whose payload is too short for a range.
  std::vector<uint8_t> shortref;
  record(shortref, kOpcodeReference, &a1, 8);
  // The stated length of 8 agrees with the bytes present, so only a comparison with the size of
  // CellRange can reject this record.
  EXPECT_FALSE(FormulaCodeReferencesRange(shortref.data(), shortref.size(), a1));
}

}  // namespace
