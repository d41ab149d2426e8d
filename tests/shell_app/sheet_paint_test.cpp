// Cells painted onto a traced device: texts spilling over empty neighbours,
// '#' for numbers too wide, a format's colour, gridlines, the dominant of two
// borders on one edge, rows of no height, and grey beyond the last column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/CellFormat.h"
#include "sheet/NumberFormat.h"
#include "sheet/Worksheet.h"
#include "shell/AppState.h"
#include "shell/SheetWindow.h"
#include "shell/services/HandleList.h"
#include "tests/shell_app/AppFixture.h"
#include "win/gdi/MetaFile.h"
#include "win/kernel/DataLock.h"
#include "win/test/TraceDc.h"
#include "win/windows.h"

namespace {

constexpr int kColumn = 64, kRow = 18;
constexpr COLORREF kWhite = RGB(255, 255, 255), kGrey = RGB(192, 192, 192), kBlack = RGB(0, 0, 0);

class SheetPaintTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_appState.sheetColumnWidth = kColumn;
    g_appState.sheetRowHeight = kRow;
    ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    formats = BuildDefaultNumberFormats();
  }
  void TearDown() override {
    WorksheetDelete(ws);
    HandleListFreeAll(&formats);
    AppTest::TearDown();
  }
  void Paint(uint16_t flags = kPaintScreen | kPaintGridlines, int first_column = 0) {
    CellPaintRequest r{};
    r.firstColumn = static_cast<int16_t>(first_column);
    r.width = 400;
    r.height = 200;
    r.measuringDc = trace.hdc();
    r.flags = flags;
    r.ppiX = r.ppiY = 96;
    r.numberFormats = formats;
    PaintCells(trace.hdc(), ws, r);
  }
  // The drawn text and its clip rectangle's left, top, right and bottom.
  bool Drawn(const std::string& text, win::test::TraceEntry* out) {
    for (const auto& e : trace.Calls("ExtTextOut"))
      if (e.text == text) {
        *out = e;
        return true;
      }
    return false;
  }
  static std::vector<int> Clip(const win::test::TraceEntry& e) { return {e.args.begin() + 3, e.args.end()}; }
  COLORREF At(int x, int y) { return GetPixel(trace.hdc(), x, y); }
  int BlackRun(int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += At(x, y) == kBlack;
    return n;
  }

  Worksheet* ws = nullptr;
  HGLOBAL formats;
  win::test::TraceDc trace{400, 200};
};

TEST_F(SheetPaintTest, LongTextsSpillOverEmptyCellsUpToAFilledOne) {
  const std::string far_too_long = "This text is far too long for three cells of the grid";
  WorksheetSetText(ws, 0, 0, 0, far_too_long.c_str());
  WorksheetSetNumber(ws, 0, 0, 3, 5);
  WorksheetSetText(ws, 0, 1, 0, "Spills over one");
  Paint();
  win::test::TraceEntry e;
  ASSERT_TRUE(Drawn(far_too_long, &e));
  EXPECT_EQ(Clip(e), (std::vector<int>{0, 0, 3 * kColumn, kRow}));  // A to C, stopped by D
  ASSERT_TRUE(Drawn("Spills over one", &e));
  EXPECT_EQ(Clip(e), (std::vector<int>{0, kRow, 2 * kColumn, 2 * kRow}));
  // Cleared behind the text: no gridline between A and B in either row.
  EXPECT_EQ(At(kColumn - 1, kRow + 3), kWhite);
  EXPECT_EQ(At(kColumn - 1, 3 * kRow + 3), kGrey);
}

TEST_F(SheetPaintTest, NumbersTooWideShowHashesAndFormatsGiveTheirColour) {
  SetColumnFormatField(ws, 0, 1, 1, 300, kFieldColumnWidth);  // 20 pixels
  WorksheetSetNumber(ws, 0, 0, 1, 123456789);
  int red = AddNumberFormat(&formats, "0;[Red]-0", 0, FALSE);
  ASSERT_GE(red, 0);
  ApplyCellFormat(ws, 0, 1, 1, 0, 1, red, kPropNumberFormat);
  WorksheetSetNumber(ws, 0, 1, 0, -5);
  WorksheetSetNumber(ws, 0, 2, 0, 5);
  ApplyCellFormat(ws, 0, 2, 1, 0, 1, red, kPropNumberFormat);
  Paint();
  bool hashes = false;
  for (const auto& e : trace.Calls("ExtTextOut"))
    if (!e.text.empty() && e.text.find_first_not_of('#') == std::string::npos) {
      hashes = true;
      EXPECT_EQ(Clip(e), (std::vector<int>{kColumn, 0, kColumn + 20, kRow}));
    }
  EXPECT_TRUE(hashes);
  win::test::TraceEntry e;
  ASSERT_TRUE(Drawn("-5", &e));
  EXPECT_EQ(e.text_color, RGB(255, 0, 0));
  ASSERT_TRUE(Drawn("5", &e));
  EXPECT_EQ(e.text_color, kBlack);
}

TEST_F(SheetPaintTest, GridlinesOnlyWhenAskedAndGreyPastTheLastColumn) {
  Paint(kPaintScreen | kPaintGridlines);
  EXPECT_EQ(At(kColumn - 1, 5), kGrey);
  EXPECT_EQ(At(5, kRow - 1), kGrey);
  trace.Clear();
  PatBlt(trace.hdc(), 0, 0, 400, 200, WHITENESS);
  Paint(kPaintScreen);
  EXPECT_EQ(At(kColumn - 1, 5), kWhite);
  EXPECT_EQ(At(5, kRow - 1), kWhite);
  // Columns 2045 and 2046, then the grey beyond the sheet.
  PatBlt(trace.hdc(), 0, 0, 400, 200, WHITENESS);
  Paint(kPaintScreen, kMaxColumn - 1);
  EXPECT_EQ(At(2 * kColumn - 5, 5), kWhite);
  EXPECT_EQ(At(2 * kColumn + 5, 5), kGrey);
  PatBlt(trace.hdc(), 0, 0, 400, 200, WHITENESS);
  Paint(kPaintGridlines, kMaxColumn - 1);  // a printer gets no grey
  EXPECT_EQ(At(2 * kColumn + 5, 5), kWhite);
}

// Where a cell's bottom meets the next one's top, only the stronger border
// is drawn: thick (3 pixels) over dotted, from either side.
TEST_F(SheetPaintTest, SharedEdgesDrawTheDominantBorder) {
  CellStyle thick_bottom{}, dotted_top{}, dotted_bottom{}, thick_top{};
  thick_bottom.borders[2] = 3;
  dotted_top.borders[0] = 5;
  dotted_bottom.borders[2] = 5;
  thick_top.borders[0] = 3;
  ApplyCellFormat(ws, 0, 0, 1, 0, 1, 0, kPropBorders, &thick_bottom);
  ApplyCellFormat(ws, 0, 1, 1, 0, 1, 0, kPropBorders, &dotted_top);
  ApplyCellFormat(ws, 0, 0, 1, 2, 1, 0, kPropBorders, &dotted_bottom);
  ApplyCellFormat(ws, 0, 1, 1, 2, 1, 0, kPropBorders, &thick_top);
  Paint(kPaintScreen);
  for (int column : {0, 2})
    for (int x : {column * kColumn + 10, column * kColumn + 11, column * kColumn + 30})
      EXPECT_EQ(BlackRun(x, kRow - 4, kRow + 3), 3) << column << " " << x;
}

// A row of no height takes no room and the walk goes on past it.
TEST_F(SheetPaintTest, RowsOfNoHeightArePassedOver) {
  SetCellFormatField(ws, 0, 1, 1, 0, kMaxColumn + 1, 0, kFieldRowHeight);
  WorksheetSetText(ws, 0, 1, 0, "Hidden");
  WorksheetSetText(ws, 0, 2, 0, "Third");
  Paint();
  win::test::TraceEntry e;
  EXPECT_FALSE(Drawn("Hidden", &e));
  ASSERT_TRUE(Drawn("Third", &e));
  EXPECT_EQ(Clip(e), (std::vector<int>{0, kRow, kColumn, 2 * kRow}));
}

}  // namespace

namespace {

// A whole table's picture holds the cells of 10 by 10 inches: with columns of
// one inch and rows of half an inch, columns A to J and rows 1 to 20.
TEST_F(SheetPaintTest, AWholeTablesPictureIsCutToTenInches) {
  SetTableFormatField(ws, 0, 1, 1440, kFieldColumnWidth);
  SetTableFormatField(ws, 0, 1, 720, kFieldRowHeight);
  WorksheetSetText(ws, 0, 0, 0, "first");
  WorksheetSetText(ws, 0, 19, 9, "last");
  WorksheetSetText(ws, 0, 0, 10, "right");
  WorksheetSetText(ws, 0, 20, 0, "below");
  CellRange all{};
  all.table_count = 1;
  all.row_count = kOpenRows;
  all.column_count = kOpenColumns;
  HGLOBAL picture = CopyRangeAsMetafile(ws, all);
  ASSERT_TRUE(picture);
  METAFILEPICT p{};
  {
    DataLock<const METAFILEPICT> locked(picture);
    p = *locked;
  }
  EXPECT_EQ(p.mm, MM_ANISOTROPIC);
  EXPECT_EQ(p.xExt, 25400 + 70);
  EXPECT_EQ(p.yExt, 25400 + 70);
  PlayMetaFile(trace.hdc(), p.hMF);
  win::test::TraceEntry e;
  EXPECT_TRUE(Drawn("first", &e));
  EXPECT_TRUE(Drawn("last", &e));
  EXPECT_FALSE(Drawn("right", &e));
  EXPECT_FALSE(Drawn("below", &e));
  DeleteMetaFile(p.hMF);
  GlobalFree(picture);
}

}  // namespace
