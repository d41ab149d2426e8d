#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"

namespace {

constexpr int kTables = 2, kRows = 8, kColumns = 8;
// The position in this array, not the property constant, is the last index into FormatModel.
const int kProperties[] = {kPropNumberFormat, kPropFont, kPropAlignment, kPropBorders, kPropShade};

// The value each cell shows for each property: -1 none.
struct FormatModel {
  // Indexed by table, row, column and property. The 64-bit value keeps -1 apart from any 32 border
  // bits.
  std::array<std::array<std::array<std::array<int64_t, 5>, kColumns>, kRows>, kTables> v;
  FormatModel() {
    for (auto& t : v)
      for (auto& r : t)
        for (auto& c : r) c.fill(-1);
  }
  // All bounds are inclusive and are clipped to the small box that the test reads back.
  void Set(int t0, int t1, int r0, int r1, int c0, int c1, int p, int64_t value) {
    for (int t = t0; t <= std::min(t1, kTables - 1); ++t)
      for (int r = r0; r <= std::min(r1, kRows - 1); ++r)
        for (int c = c0; c <= std::min(c1, kColumns - 1); ++c) v[t][r][c][p] = value;
  }
};

// Brings the two ways a format is answered to one number: borders and shade come back in the
// style, the others in out. A border or shade of zero that was applied counts as present and gives
// 0, while a property nobody set gives -1.
int64_t Shown(const Worksheet* ws, int t, int r, int c, int property) {
  int out = -1;
  CellStyle style{};
  BOOL ok = GetCellFormat(ws, t, r, c, property, &out, &style);
  if (!ok) return -1;
  if (property == kPropBorders) {
    uint32_t b;
    std::memcpy(&b, style.borders, 4);
    return b;
  }
  if (property == kPropShade) return style.shade;
  return out;
}

// Must hold after any change to the formats. A style whose last record went away has to be
// collected, and a change that makes two styles alike has to merge them, or one of these checks
// fails.
void CheckStyles(const Worksheet* ws) {
  int n = CellStyleCount(ws);
  for (int i = 0; i < n; ++i) {
    EXPECT_GT(CountStyleRefs(ws, i), 0) << "style " << i << " is unused";
    CellStyle a;
    GetCellStyle(ws, i, &a);
    EXPECT_NE(a.flags, 0) << "the default style is never stored";
    for (int j = i + 1; j < n; ++j) {
      CellStyle b;
      GetCellStyle(ws, j, &b);
      EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0) << "styles " << i << " and " << j << " are equal";
    }
  }
}

TEST(CellFormat, RandomApplicationsMatchLastWriteWins) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, kTables);
  FormatModel model;
  std::mt19937 rng(2024);
  for (int step = 0; step < 400; ++step) {
    int pi = int(rng() % 5);
    int property = kProperties[pi];
    // With only three values, different ranges often arrive at equal styles, which puts the
    // sharing of styles to work.
    int value = int(rng() % 3) + 1;
    CellStyle source{};
    int64_t shown = value;
    if (property == kPropBorders) {
      for (auto& b : source.borders) b = uint8_t(rng() % 4);
      uint32_t bits;
      std::memcpy(&bits, source.borders, 4);
      shown = bits;
    } else if (property == kPropShade) {
      source.shade = uint16_t(rng() % 5);
      shown = source.shade;
    }
    int t = int(rng() % kTables);
    switch (rng() % 3) {
      case 0: {
        // A count of 255 reaches from table t through the last one, so the model fills t to
        // kTables - 1.
        int count = rng() % 4 == 0 ? 255 : 1;
        ASSERT_TRUE(ApplyTableFormat(ws, t, count, value, property, &source));
        model.Set(t, count == 255 ? kTables - 1 : t, 0, kRows - 1, 0, kColumns - 1, pi, shown);
        break;
      }
      case 1: {
        // A count of -1 runs to the last column. Otherwise the range stays inside the box: from
        // column 5, n is 1 to 3, so the last column is at most 7.
        int c = int(rng() % kColumns), n = rng() % 4 == 0 ? -1 : int(rng() % (kColumns - c)) + 1;
        ASSERT_TRUE(ApplyColumnFormat(ws, t, c, n, value, property, &source));
        model.Set(t, t, 0, kRows - 1, c, n == -1 ? kColumns - 1 : c + n - 1, pi, shown);
        break;
      }
      default: {
        int r = int(rng() % kRows), c = int(rng() % kColumns);
        // Rows and columns are left open independently, so whole rows, whole columns and plain
        // blocks all occur.
        int rn = rng() % 4 == 0 ? -1 : int(rng() % (kRows - r)) + 1;
        int cn = rng() % 4 == 0 ? -1 : int(rng() % (kColumns - c)) + 1;
        ASSERT_TRUE(ApplyCellFormat(ws, t, r, rn, c, cn, value, property, &source));
        model.Set(t, t, r, rn == -1 ? kRows - 1 : r + rn - 1, c, cn == -1 ? kColumns - 1 : c + cn - 1, pi, shown);
        break;
      }
    }
    // Reads all 640 values after each step, so damage to a cell outside the range just formatted
    // is caught at the step that caused it.
    for (int tt = 0; tt < kTables; ++tt)
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
          for (int p = 0; p < 5; ++p)
            ASSERT_EQ(Shown(ws, tt, r, c, kProperties[p]), model.v[tt][r][c][p])
                << "step " << step << " cell " << tt << "," << r << "," << c << " property " << kProperties[p];
    CheckStyles(ws);
    if (HasFailure()) break;
  }
  WorksheetDelete(ws);
}

TEST(CellFormat, NewWorksheetHasNoFormats) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  // Starts at 0 to prove that a failed lookup writes -1 into it.
  int out = 0;
  EXPECT_FALSE(GetCellFormat(ws, 0, 3, 3, kPropStyle, &out));
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(GetCellFormat(ws, 0, 3, 3, kPropFont, &out));
  EXPECT_EQ(GetRowHeight(ws, 0, 5, &out), -1);
  EXPECT_EQ(GetColumnWidth(ws, 0, 5, &out), -1);
  char name[16];
  // The answer 0 says the table has no name of its own, yet the buffer still receives the default
  // one.
  EXPECT_EQ(GetTableName(ws, 0, name, sizeof name), 0);
  EXPECT_STREQ(name, "T1");
  ws->default_row_height = 300;
  EXPECT_EQ(GetRowHeight(ws, 0, 5, &out), 300);
  WorksheetDelete(ws);
}

// A row without a height of its own follows its fonts: the font of its last
// column (else 200 twips), raised by any taller font of a record holding the
// row, in whole screen pixels plus 4. Fonts 0-2 are 8, 14 and 24 points; the
// document has no font 3.
int TestFontTwips(const void*, int font) {
  // In twips, a twentieth of a point: 160 is 8 points. An answer of -1 means there is no such
  // font.
  const int twips[] = {160, 280, 480};
  return font >= 0 && font < 3 ? twips[font] : -1;
}

TEST(CellFormat, AutomaticRowHeightsFollowTheFonts) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 2);
  // Arguments go table, first row, row count, first column, column count, value, property; a count
  // of -1 runs to the end.
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 1, 1, 2, 1, 1, kPropFont));    // C2 14 pt
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 2, 2, 0, -1, 0, kPropFont));   // rows 3, 4 8 pt
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 3, 1, 0, 1, 2, kPropFont));    // A4 24 pt
  ASSERT_TRUE(SetCellFormatField(ws, 0, 4, 1, 0, 1, 600, kFieldRowHeight));
  // This font alone would give 540 twips, so the 600 expected for the row shows that the set
  // height wins.
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 4, 1, 3, 1, 2, kPropFont));    // D5 24 pt
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 5, 1, 0, 1, 4, kPropNumberFormat));
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 6, 1, 1, 1, 3, kPropFont));    // a font the document lacks
  ASSERT_TRUE(ApplyTableFormat(ws, 1, 1, 1, kPropFont));            // table 2 14 pt
  const RowFontMetrics fonts{TestFontTwips, nullptr, 96};
  struct Case {
    const char* what;
    int table, row, ppi;
    bool with_fonts;
    int twips;
  } cases[] = {
      {"empty row: 13 + 4 pixels", 0, 0, 96, true, 255},
      {"one taller cell: 19 + 4", 0, 1, 96, true, 345},
      {"a smaller font across the row lowers it: 11 + 4", 0, 2, 96, true, 225},
      {"the tallest of the row's fonts: 32 + 4", 0, 3, 96, true, 540},
      {"a height of its own wins", 0, 4, 96, true, 600},
      {"a style without a font", 0, 5, 96, true, 255},
      {"a font the document lacks", 0, 6, 96, true, 255},
      {"the table's font", 1, 9, 96, true, 345},
      {"no document: no fonts", 0, 3, 96, false, 255},
      {"whole pixels of another screen: 17 + 4", 0, 0, 120, true, 252},
  };
  for (const Case& c : cases) {
    // Empty metrics carry no font lookup, so row 3 falls back to the 200-twip base in spite of its
    // font records.
    RowFontMetrics m = c.with_fonts ? fonts : RowFontMetrics{};
    m.screenPpi = c.ppi;
    EXPECT_EQ(RowHeightOrAuto(ws, c.table, c.row, m), c.twips) << c.what;
    int out = 0;
    // Row 4 has a set height, so only the combined call is compared there.
    if (c.row != 4) {
      EXPECT_EQ(AutoRowHeight(ws, c.table, c.row, m, &out), c.twips) << c.what;
    }
  }
  int out = 0;
  EXPECT_EQ(GetRowHeight(ws, 0, 3, &out), -1) << "a font record gives no height";
  WorksheetDelete(ws);
}

TEST(CellFormat, LargerRangeOverridesSmallerAndWidthsFallThrough) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  // A number format on B5, then another on column B: B5 takes the column's.
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 4, 1, 1, 1, 3, kPropNumberFormat));
  // Added to the style B5 already has; the number format applied before must not be lost by it.
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 4, 1, 1, 1, 1, kPropAlignment));
  ASSERT_TRUE(ApplyColumnFormat(ws, 0, 1, 1, 5, kPropNumberFormat));
  int out;
  ASSERT_TRUE(GetCellFormat(ws, 0, 4, 1, kPropNumberFormat, &out));
  EXPECT_EQ(out, 5);
  ASSERT_TRUE(GetCellFormat(ws, 0, 4, 1, kPropAlignment, &out));
  EXPECT_EQ(out, 1) << "the cell keeps its other properties";
  // B5's style and the column's. The styles B5 passed through on the way have no records left and
  // must be gone.
  EXPECT_EQ(CellStyleCount(ws), 2);

  ASSERT_TRUE(SetTableFormatField(ws, 0, 1, 2000, kFieldColumnWidth));
  ASSERT_TRUE(SetColumnFormatField(ws, 0, 3, 1, 900, kFieldColumnWidth));
  EXPECT_EQ(GetColumnWidth(ws, 0, 3, &out), 900);
  EXPECT_EQ(GetColumnWidth(ws, 0, 1, &out), 2000) << "a column record without a width defers to its table";
  // Covers rows 6 and 7 only, so row 8 below still answers -1.
  ASSERT_TRUE(SetCellFormatField(ws, 0, 6, 2, 0, -1, 480, kFieldRowHeight));
  EXPECT_EQ(GetRowHeight(ws, 0, 7, &out), 480);
  EXPECT_EQ(GetRowHeight(ws, 0, 8, &out), -1);

  ASSERT_TRUE(SetTableName("Sales figures", ws, 0));
  char name[200];
  EXPECT_EQ(GetTableName(ws, 0, name, sizeof name), 1);
  EXPECT_STREQ(name, "Sales figures");
  std::string long_name(140, 'n');
  ASSERT_TRUE(SetTableName(long_name.c_str(), ws, 0));
  GetTableName(ws, 0, name, sizeof name);
  // The buffer of 200 could hold all 140 letters, so the length measured here is the limit on a
  // stored name.
  EXPECT_EQ(std::strlen(name), size_t(kTableNameMax));
  EXPECT_EQ(GetTableName(ws, 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "T2");
  WorksheetDelete(ws);
}

TEST(CellFormat, RecordsFollowRowAndTableEdits) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 3);
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 1, 10, 0, 2, 1, kPropNumberFormat));  // rows 1-10
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 4, 2, 5, 1, 2, kPropNumberFormat));   // rows 4-5
  ASSERT_EQ(CountLinkedNodes(ws->cell_formats), 2);
  ASSERT_EQ(CellStyleCount(ws), 2);
  // Rows 3 to 5 take three of the ten rows 1-10, leaving 1-7, and swallow the record for rows 4-5
  // whole.
  CellRange rows{0, 1, kRangeFormRow, 0, 3, 0, 3, -1};  // delete rows 3 to 5
  EXPECT_TRUE(AdjustFormatRecords(ws, rows, kDeleteRows));
  ASSERT_EQ(CountLinkedNodes(ws->cell_formats), 1);
  // This pointer is read again after the insertion below, so the edit must change the record in
  // place.
  auto* r = ws->cell_formats->As<CellFormatRecord>();
  EXPECT_EQ(+r->first_row, 1);
  EXPECT_EQ(+r->last_row, 7);
  EXPECT_EQ(CellStyleCount(ws), 1) << "the removed record's style is collected";

  // Row 2 lies inside 1-7, so the record stretches to 7 + 4 = 11 and its first row stays.
  CellRange insert{0, 1, kRangeFormRow, 0, 2, 0, 4, -1};  // 4 rows at row 2
  EXPECT_TRUE(AdjustFormatRecords(ws, insert, kInsertRows));
  EXPECT_EQ(+r->first_row, 1);
  EXPECT_EQ(+r->last_row, 11);
  CellRange later{0, 1, kRangeFormRow, 0, 20, 0, 4, -1};
  // FALSE reports that no record changed: row 20 is past the last formatted row, 11.
  EXPECT_FALSE(AdjustFormatRecords(ws, later, kInsertRows)) << "records before the place stay";

  // Whole columns stay whole columns.
  ASSERT_TRUE(ApplyColumnFormat(ws, 2, 0, 1, 3, kPropAlignment));
  ASSERT_TRUE(ApplyTableFormat(ws, 1, 1, 4, kPropAlignment));
  ASSERT_TRUE(ApplyTableFormat(ws, 2, 1, 5, kPropFont));
  CellRange table{1, 1, kRangeFormBlock, 0, 0, 0, -1, -1};  // insert a table before table 2 (index 1)
  EXPECT_TRUE(AdjustFormatRecords(ws, table, kInsertTables));
  int out;
  // The inserted table starts without formats; the old tables 1 and 2 are now 2 and 3.
  EXPECT_FALSE(GetCellFormat(ws, 1, 0, 0, kPropAlignment, &out));
  ASSERT_TRUE(GetCellFormat(ws, 2, 0, 0, kPropAlignment, &out));
  EXPECT_EQ(out, 4);
  ASSERT_TRUE(GetCellFormat(ws, 3, 9, 0, kPropAlignment, &out));
  EXPECT_EQ(out, 3) << "the column record moved with its table";
  ASSERT_TRUE(GetCellFormat(ws, 0, 1, 0, kPropNumberFormat, &out));
  EXPECT_EQ(out, 1) << "table 1's records stay";

  // Deletes the table that carries alignment 4, the former table 1.
  CellRange gone{2, 1, kRangeFormBlock, 0, 0, 0, -1, -1};
  EXPECT_TRUE(AdjustFormatRecords(ws, gone, kDeleteTables));
  // The table after the deleted one moves down with its column record.
  ASSERT_TRUE(GetCellFormat(ws, 2, 0, 0, kPropFont, &out));
  EXPECT_EQ(out, 5);
  ASSERT_TRUE(GetCellFormat(ws, 2, 0, 0, kPropAlignment, &out));
  EXPECT_EQ(out, 3);
  // Column 1 shows none, so the deleted table's alignment is gone and the moved record still
  // covers column 0 alone.
  EXPECT_FALSE(GetCellFormat(ws, 2, 0, 1, kPropAlignment, &out));
  CheckStyles(ws);
  WorksheetDelete(ws);
}

TEST(CellFormat, ClearingBordersLeavesNoStaleStyle) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  CellStyle thick{};
  std::memset(thick.borders, 3, 4);
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 0, 4, 0, 4, 0, kPropBorders, &thick));
  // Clears the top left 2 by 2 cells out of a bordered 4 by 4 block, so the block's record cannot
  // simply be dropped: row 0, column 3 must keep its borders.
  ASSERT_TRUE(ClearCellFormat(ws, 0, 0, 0, 2, 0, 2, kPropClearBorders));
  CellStyle out{};
  // The borders come back through the style, so the plain value may be null.
  EXPECT_FALSE(GetCellFormat(ws, 0, 1, 1, kPropBorders, nullptr, &out));
  EXPECT_TRUE(GetCellFormat(ws, 0, 0, 3, kPropBorders, nullptr, &out));
  CheckStyles(ws);
  WorksheetDelete(ws);
}

}  // namespace

namespace {

// Moves every number-format reference at or above a removed index down by one.
int RenumberAfterRemoval(StyleRef* ref, void* removed) {
  // Only indexes strictly above the removed one move: with 5 removed, 7 becomes 6 and 3 stays. A
  // style that holds no such reference is passed over.
  if ((ref->flags & kRefSet) && ref->index > *static_cast<int*>(removed)) {
    --ref->index;
    ref->flags |= 2;
  }
  return 1;
}

// A visitor that answers 0 makes the whole visit answer FALSE; one that answers 1 throughout lets
// it answer TRUE.
int StopAtOnce(StyleRef*, void*) { return 0; }

TEST(CellFormat, VisitorsRewriteReferences) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 0, 1, 0, 1, 7, kPropNumberFormat));
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 1, 1, 0, 1, 3, kPropNumberFormat));
  ASSERT_TRUE(ApplyCellFormat(ws, 0, 2, 1, 0, 1, 2, kPropFont));
  int removed = 5;
  EXPECT_TRUE(WorksheetVisitNumberFormatRefs(RenumberAfterRemoval, &removed, ws));
  int out;
  ASSERT_TRUE(GetCellFormat(ws, 0, 0, 0, kPropNumberFormat, &out));
  EXPECT_EQ(out, 6);
  ASSERT_TRUE(GetCellFormat(ws, 0, 1, 0, kPropNumberFormat, &out));
  EXPECT_EQ(out, 3);
  EXPECT_FALSE(GetCellFormat(ws, 0, 2, 0, kPropNumberFormat, &out)) << "a style without the reference stays so";
  // The font applied to the third row guarantees a reference to visit, so the visitor really gets
  // called.
  EXPECT_FALSE(WorksheetVisitFontRefs(StopAtOnce, nullptr, ws));
  WorksheetDelete(ws);
}

}  // namespace

namespace {

// Every record lies inside the limits, in order, and styles stay collected,
// whatever mix of applications and structural edits comes.
TEST(CellFormat, RandomEditsKeepRecordsValid) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 3);
  std::mt19937 rng(77);
  for (int step = 0; step < 300; ++step) {
    int t = int(rng() % 3), a = int(rng() % 12), n = int(rng() % 4) + 1;
    switch (rng() % 4) {
      // The results of the random edits are ignored, since an edit that meets no record may
      // rightly answer FALSE.
      case 0: ApplyTableFormat(ws, t, rng() % 3 ? 1 : 255, a, kPropAlignment); break;
      case 1: ApplyColumnFormat(ws, t, a, rng() % 3 ? n : -1, a % 5, kPropNumberFormat); break;
      case 2: ApplyCellFormat(ws, t, a, rng() % 3 ? n : -1, int(rng() % 12), n, a % 4, kPropFont); break;
      default: {
        int op = int(rng() % 6) + 1;
        CellRange r{uint8_t(t), uint8_t(op % 3 == 0 ? 1 : rng() % 2 + 1), kRangeFormBlock, 0, a, int16_t(a), n,
                    int16_t(n)};
        // One row edit in four is open-ended, which tries the arithmetic at the row limit.
        if (op == kDeleteRows || op == kInsertRows) r.row_count = rng() % 4 ? n : kOpenRows;
        AdjustFormatRecords(ws, r, op);
        break;
      }
    }
    // Repeated insertions push records towards the end of the sheet; whatever is left must still
    // be a range that is not empty and lies within the limits.
    for (BlockNode* b = ws->table_formats; b; b = b->next) {
      auto* r = b->As<TableFormatRecord>();
      ASSERT_LE(r->first_table, r->last_table);
      ASSERT_GE(r->first_table, 0);
      ASSERT_LE(r->last_table, kMaxTable);
    }
    for (BlockNode* b = ws->column_formats; b; b = b->next) {
      auto* r = b->As<ColumnFormatRecord>();
      ASSERT_LE(r->first_column, r->last_column);
      ASSERT_GE(r->first_column, 0);
      ASSERT_LE(r->last_column, kMaxColumn);
    }
    for (BlockNode* b = ws->cell_formats; b; b = b->next) {
      auto* r = b->As<CellFormatRecord>();
      ASSERT_LE(r->first_row, r->last_row);
      ASSERT_GE(r->first_row, 0);
      ASSERT_LE(r->last_row, kMaxRow);
      // Rows are stored with an inclusive last, but columns with an exclusive end: hence strictly
      // less here, and a limit one past kMaxColumn. Column 11 alone is first 11, end 12.
      ASSERT_LT(r->first_column, r->end_column);
      ASSERT_LE(r->end_column, kMaxColumn + 1);
    }
    CheckStyles(ws);
    if (HasFailure()) break;
  }
  WorksheetDelete(ws);
}

}  // namespace
