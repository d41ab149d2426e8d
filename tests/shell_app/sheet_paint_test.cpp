// Cells painted onto a traced device: texts spilling over empty neighbours,
// '#' for numbers too wide, a format's colour, gridlines, the dominant of two
// borders on one edge, rows of no height, and grey beyond the last column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "sheet/CellFormat.h"
#include "sheet/NumberFormat.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/gdi/MetaFile.h"
#include "win/kernel/DataLock.h"
#include "win/test/Png.h"
#include "win/test/TraceDc.h"
#include "win/windows.h"

namespace {

// A row of no height of its own and no fonts is 10 points in whole pixels
// plus 4.
constexpr int kColumn = 64, kRow = 17;
constexpr COLORREF kWhite = RGB(255, 255, 255), kGrey = RGB(192, 192, 192), kBlack = RGB(0, 0, 0);

class SheetPaintTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetDefaultCellSize(kColumn, kRow);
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

// On a device of two colours everything is black or white: a "[Red]"
// number, a coloured font, coloured borders, a coloured shade and the
// gridlines alike (text edges may blend the two into greys).
TEST_F(SheetPaintTest, AMonochromeDeviceGetsBlackAndWhiteOnly) {
  int red = AddNumberFormat(&formats, "0;[Red]-0", 0, FALSE);
  ASSERT_GE(red, 0);
  WorksheetSetNumber(ws, 0, 0, 0, -12345);
  ApplyCellFormat(ws, 0, 0, 1, 0, 1, red, kPropNumberFormat);
  CellStyle colored{};
  colored.borders[0] = colored.borders[1] = colored.borders[2] = colored.borders[3] = 1 | (2 << 3);
  ApplyCellFormat(ws, 0, 1, 2, 1, 2, 0, kPropBorders, &colored);
  CellStyle shade{};
  shade.shade = static_cast<uint16_t>(3 | (2 << 6) | (4 << 11));
  ApplyCellFormat(ws, 0, 4, 1, 0, 2, 0, kPropShade, &shade);
  WorksheetSetText(ws, 0, 4, 0, "Shaded");
  Paint(kPaintGridlines | kPaintMono);
  int colored_pixels = 0, black = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      COLORREF c = At(x, y);
      colored_pixels += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
      black += c == kBlack;
    }
  EXPECT_EQ(colored_pixels, 0);
  EXPECT_EQ(At(5, kRow - 1), kBlack) << "gridlines black";
  EXPECT_GT(black, 400);
  win::test::TraceEntry e;
  ASSERT_TRUE(Drawn("-12345", &e));
  EXPECT_EQ(e.text_color, kBlack);
}

// Cells placed against one another on any device: the offset of one cell
// from another either way, none past a grid's worth, and the whole rows and
// columns that fit an area, also at the sheet's last column and on a
// printer's pixels.
TEST_F(SheetPaintTest, CellsArePlacedAndFittedOnAnyDevice) {
  RECT r{};
  ASSERT_TRUE(CellOffsetRect(ws, 96, 96, 0, 2, 1, 4, 3, &r));
  EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({128, 34, 192, 51}));
  ASSERT_TRUE(CellOffsetRect(ws, 96, 96, 0, 4, 3, 2, 1, &r));
  EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({-128, -34, -64, -17}));
  EXPECT_FALSE(CellOffsetRect(ws, 96, 96, 0, 0, 0, 300, 0, &r));
  SetColumnFormatField(ws, 0, 1, 1, 0, kFieldColumnWidth);  // B hidden
  SetCellFormatField(ws, 0, 3, 1, 0, kMaxColumn + 1, 720, kFieldRowHeight);  // row 4 half an inch
  ASSERT_TRUE(CellOffsetRect(ws, 96, 96, 0, 2, 1, 4, 3, &r));
  EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({64, 65, 128, 82}));

  struct Case {
    int ppi, first_column, width, height;
    int32_t rows;
    int columns, used_width, used_height;
  } cases[] = {
      {96, 2, 200, 50, 1, 3, 192, 17},         // row 4's 48 pixels do not fit after row 3
      {96, 0, 200, 200, 9, 4, 192, 184},       // B takes no room
      {96, kMaxColumn - 1, 400, 17, 1, 2, 128, 17},
      {600, 2, 1300, 300, 1, 3, 1200, 106},    // rows of 255 twips, default columns of 400 pixels
  };
  for (const Case& c : cases) {
    int32_t rows = -1;
    int columns = -1;
    SIZE used{};
    FitCellsInArea(ws, c.ppi, c.ppi, 0, 2, c.first_column, c.width, c.height, &rows, &columns, &used);
    EXPECT_EQ(rows, c.rows) << c.ppi << " " << c.first_column;
    EXPECT_EQ(columns, c.columns) << c.ppi << " " << c.first_column;
    EXPECT_EQ(used.cx, c.used_width) << c.ppi << " " << c.first_column;
    EXPECT_EQ(used.cy, c.used_height) << c.ppi << " " << c.first_column;
  }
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

namespace {

// The clipboard picture replayed equals the same cells painted straight onto
// the device at the same mapping: on white, with the frame round them when
// the print flags ask for gridlines.
TEST_F(SheetPaintTest, APictureReplaysAsTheCellsPaint) {
  WorksheetSetText(ws, 0, 1, 1, "Quarter");
  WorksheetSetText(ws, 0, 2, 1, "A text too long for its cell spills over");
  WorksheetSetNumber(ws, 0, 3, 2, 1234.5);
  WorksheetSetNumber(ws, 0, 4, 3, -7);
  CellStyle boxed{};
  boxed.borders[0] = boxed.borders[1] = boxed.borders[2] = boxed.borders[3] = 3;
  ApplyCellFormat(ws, 0, 3, 1, 1, 3, 0, kPropBorders, &boxed);
  const CellRange range = [] {
    CellRange r{};
    r.table_count = 1;
    r.first_row = 1;
    r.row_count = 5;
    r.first_column = 1;
    r.column_count = 3;
    r.flags = kRangeIsRange;
    return r;
  }();
  for (bool gridlines : {false, true}) {
    SCOPED_TRACE(gridlines ? "gridlines" : "no gridlines");
    ws->print_flags = gridlines ? kPrintGridlines : 0;
    HGLOBAL picture = CopyRangeAsMetafile(ws, range);
    ASSERT_TRUE(picture);
    METAFILEPICT p{};
    {
      DataLock<const METAFILEPICT> locked(picture);
      p = *locked;
    }
    const int width = p.xExt - 70, height = p.yExt - 70;
    const int w = MulDiv(p.xExt, 96, 2540), h = MulDiv(p.yExt, 96, 2540);
    win::test::TraceDc played{w, h}, direct{w, h};
    for (HDC dc : {played.hdc(), direct.hdc()}) {
      SetMapMode(dc, MM_ANISOTROPIC);
      SetViewportOrg(dc, 1, 1);
      SetViewportExt(dc, MulDiv(width, 96, 2540), MulDiv(height, 96, 2540));
      SetWindowExt(dc, width, height);
    }
    ASSERT_TRUE(PlayMetaFile(played.hdc(), p.hMF));
    HDC dc = direct.hdc();
    SetWindowOrg(dc, -35, -35);
    RECT white{-17, -17, width + 17, height + 17};
    FillRect(dc, &white, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HDC screen = GetDC(HWND());
    CellPaintRequest r{};
    r.firstRow = range.first_row;
    r.firstColumn = range.first_column;
    r.width = static_cast<int16_t>(width);
    r.height = static_cast<int16_t>(height);
    r.measuringDc = screen;
    r.flags = gridlines ? kPaintGridlines : 0;
    r.ppiX = r.ppiY = 2540;
    PaintCells(dc, ws, r);
    ReleaseDC(HWND(), screen);
    if (gridlines) {
      HPEN frame = CreatePen(PS_SOLID, 35, kBlack);
      HGDIOBJ old_pen = SelectObject(dc, frame);
      HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, -17, -17, width + 17, height + 17);
      SelectObject(dc, old_brush);
      DeleteObject(SelectObject(dc, old_pen));
    }
    int differ = 0, inked = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        COLORREF c = GetPixel(direct.hdc(), x, y);
        differ += GetPixel(played.hdc(), x, y) != c;
        inked += c != kWhite;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 100) << "the cells drew something";
    if (const char* folder = std::getenv("QDV_SHEET_PNG"))
      win::test::SaveDcPng(played.hdc(), std::string(folder) + (gridlines ? "/picture_grid.png" : "/picture.png"));
    DeleteMetaFile(p.hMF);
    GlobalFree(picture);
  }
}

}  // namespace

namespace {

// A printed page's headings: "T3" in the corner, the numbers of the rows and
// the letters of the columns that fit the page, left of and above the cells,
// scaled to the device, each closed by a line when gridlines are printed.
TEST_F(SheetPaintTest, PrintedHeadingsNameWhatFitsThePage) {
  struct Case {
    int ppi;
    uint16_t flags;
    int heading_width, heading_height, lines;
  } cases[] = {
      {96, 0, kColumn, 17, 0},
      {96, kPaintGridlines, kColumn, 17, 5},
      {600, kPaintGridlines, kColumn * 600 / 96, 17 * 600 / 96, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppi);
    win::test::TraceDc page{400, 200};
    CellPaintRequest r{};
    r.table = 2;
    r.firstRow = 8;
    r.firstColumn = 25;
    const int row = MulDiv(kRow, c.ppi, 96), column = MulDiv(kColumn, c.ppi, 96);
    r.width = static_cast<int16_t>(3 * column + column / 2);
    r.height = static_cast<int16_t>(2 * row + row / 2);
    r.flags = c.flags;
    r.ppiX = r.ppiY = static_cast<int16_t>(c.ppi);
    PrintSheetHeadings(page.hdc(), ws, r);
    std::map<std::string, std::vector<int>> box;  // text: left, top, right, bottom
    for (const auto& e : page.Calls("DrawText")) box[e.text] = {e.args.begin(), e.args.begin() + 4};
    for (const char* left_out : {"11", "AC"}) EXPECT_FALSE(box.count(left_out)) << left_out;
    const int w = c.heading_width, h = c.heading_height;
    EXPECT_EQ(box["T3"], (std::vector<int>{-w, -h, 0, 0}));
    EXPECT_EQ(box["9"], (std::vector<int>{-w, 0, 0, row}));
    EXPECT_EQ(box["10"], (std::vector<int>{-w, row, 0, 2 * row}));
    EXPECT_EQ(box["Z"], (std::vector<int>{0, -h, column, 0}));
    EXPECT_EQ(box["AB"], (std::vector<int>{2 * column, -h, 3 * column, 0}));
    EXPECT_EQ(static_cast<int>(page.Calls("LineTo").size()), c.lines);
  }
}

}  // namespace
