// Spreadsheet windows in the running program: the window tree a new one opens
// with, its title, and the panes' first layout.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/FontRecord.h"
#include "base/HandleList.h"
#include "calc/CellReference.h"
#include "calc/Recalc.h"
#include "calc/SheetVariables.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetWindow.h"
#include "shell/Application.h"
#include "shell/DrawingTools.h"
#include "shell/FrameProcs.h"
#include "shell/PageWindow.h"
#include "shell/TextBar.h"
#include "tests/shell_app/AppFixture.h"
#include "win/base/Census.h"
#include "win/display/Display.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// The buffer starts as an empty string, so a window without a title gives "". Titles longer than
// 255 characters come back cut.
std::string Text(HWND w) {
  char text[256] = "";
  GetWindowText(w, text, sizeof text);
  return text;
}

// Gives the class name in the case it was registered with. Comparisons that should ignore case
// pass the result through Lower first, as Tree does.
std::string ClassOf(HWND w) {
  char cls[64] = "";
  GetClassName(w, cls, sizeof cls);
  return cls;
}

// Class names compare without case, as the system looks them up.
std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// "parent id/class id" for every window under `root`, the root's own children
// with parent "-".
void Tree(HWND root, const std::string& parent, std::multiset<std::string>* out) {
  // Goes depth first, and each level's prefix is the id of the parent, not its class. A grid in
  // pane 13 is therefore listed as "13/zcsscells 19". The multiset keeps two siblings with the
  // same class and id as two entries, so a window created twice shows up as a difference.
  for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    std::string id = std::to_string(GetDlgCtrlID(c));
    out->insert(Lower(parent + "/" + ClassOf(c) + " " + id));
    Tree(c, id, out);
  }
}

// The window's outer rectangle in the client coordinates of `parent`. MapWindowPoints takes the
// RECT as two points, left-top and right-bottom, and the null window stands for the screen.
RECT RectIn(HWND w, HWND parent) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Walks the MDI children from the top of the z-order and passes over those without a chart
// document. That lets tests call it while spreadsheet windows lie above the chart. Gives a null
// window when there is no chart, so callers check the document they get from it.
HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

using SheetWindowTest = AppTest;

// Checks in order the tree of child windows, the unsplit layout, two split positions and the
// closing of the window. The expected pixel values hold for the layout as it stands at that point,
// so the unsplit checks must come before the calls that split the panes.
TEST_F(SheetWindowTest, NewWindowOpensWithItsPanesAndTabButtons) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    ASSERT_TRUE(doc);
    // With no worksheet passed in, the window object brings its own. The title and
    // DocFindWorksheet checks below rely on it being registered in the document as "Spreadsheet1".
    CSheetWindow* object = NewSheetWindow(doc, nullptr, 0, 0);
    ASSERT_TRUE(object);
    // Without a worksheet the title would be empty and the check of the window text below would
    // fail.
    HWND sheet = CreateSheetMdiChild(object->worksheet ? "Spreadsheet1" : "", nullptr, object);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(Text(sheet), "Spreadsheet1");
    EXPECT_EQ(ClassOf(sheet), "ZCMDISpread");
    EXPECT_EQ(SheetWindowObject(sheet), object);
    EXPECT_TRUE(DocFindWorksheet(doc, "Spreadsheet1"));

    std::multiset<std::string> tree;
    Tree(sheet, "-", &tree);
    // Entries read parent/class id. Ids 17 and 18 occur twice, directly under the window and again
    // inside pane 13, and the parent prefix tells them apart. Pane 13 has two scroll bars, 916 and
    // 915, while panes 12 and 11 have one each.
    std::multiset<std::string> want = {
        "-/ZCPButton 119", "-/ZCPButton 118", "-/ZCPButton 114", "-/BUTTON 103",
        "-/ZCvsplit 17",   "-/ZChsplit 18",   "13/ZCvsplit 17",  "13/ZChsplit 18",
        "13/static 917",   "13/scrollbar 916", "12/scrollbar 916", "13/scrollbar 915",
        "11/scrollbar 915"};
    // Counts through the pane ids, so they must stay consecutive from the top-left to the
    // bottom-right pane. Each pane has the same four children, whether or not it has a size at the
    // moment.
    for (int pane = IDC_SHEET_PANE_TL; pane <= IDC_SHEET_PANE_BR; ++pane) {
      std::string p = std::to_string(pane);
      want.insert("-/ZCSSChild " + p);
      for (const char* child : {"ZCSSCorner 14", "ZCSSCols 15", "ZCSSRows 16", "ZCSSCells 19"})
        want.insert(p + "/" + child);
    }
    // Tree lowers its whole entries, so the expected ones go through the same function before the
    // two sets are compared.
    std::multiset<std::string> want_lower;
    for (const std::string& w : want) want_lower.insert(Lower(w));
    EXPECT_EQ(tree, want_lower);

    HWND close = GetDlgItem(sheet, IDM_CLOSE);
    EXPECT_EQ(Text(close), "Ok");
    EXPECT_EQ(Text(GetDlgItem(sheet, IDC_SHEET_PREV_TABS)), "ssprev");

    // Unsplit: pane 13 takes everything below the 27-pixel tab strip, and the
    // close button sits 45 pixels in from the right.
    RECT client;
    GetClientRect(sheet, &client);
    RECT br = RectIn(GetDlgItem(sheet, IDC_SHEET_PANE_BR), sheet);
    EXPECT_EQ(br.left, 0);
    EXPECT_EQ(br.top, 27);
    EXPECT_EQ(br.right, client.right);
    EXPECT_EQ(br.bottom, client.bottom);
    RECT tl = RectIn(GetDlgItem(sheet, IDC_SHEET_PANE_TL), sheet);
    // The top-left pane exists in an unsplit window too, with no width. Code that looks a pane up
    // by id can therefore find it in either state.
    EXPECT_EQ(tl.right - tl.left, 0);
    EXPECT_EQ(RectIn(close, sheet).left, client.right - 45);
    EXPECT_EQ(RectIn(close, sheet).top, 2);

    // A split within the header band goes; one past it stays and gives the
    // bottom panes no column header.
    LayoutSheetPanes(sheet, 0, 5);
    // The split is given in pixels. 5 lies within the column header band, so the layout stores 0
    // in the window object instead of the value passed.
    EXPECT_EQ(object->horizontalSplit, 0);
    LayoutSheetPanes(sheet, 0, 120);
    EXPECT_EQ(object->horizontalSplit, 120);
    // The bottom pane starts at 149: 27 pixels of tab strip, the 120 of the split and 2 more
    // between the upper and lower panes.
    EXPECT_EQ(RectIn(GetDlgItem(sheet, IDC_SHEET_PANE_BR), sheet).top, 27 + 122);
    HWND bottom_cols = GetDlgItem(GetDlgItem(sheet, IDC_SHEET_PANE_BR), IDC_SHEET_COLS);
    RECT cols;
    GetClientRect(bottom_cols, &cols);
    // The header window of the bottom pane is still there, but its client area has no height.
    EXPECT_EQ(cols.bottom, 0);

    // Writes a picture of the screen when the variable names a file. UpdateWindow comes first so
    // that painting still pending gets into the picture. Several tests read the same variable and
    // write to the same path.
    if (const char* png = std::getenv("QDV_SHEET_PNG")) {
      UpdateWindow(sheet);
      win::display::WriteScreenPng(png);
    }
    // The message is sent, not posted, so the child is already destroyed when the next line looks
    // at it.
    SendMessage(AppMdiClient(), WM_MDIDESTROY, sheet.value, 0);
    EXPECT_FALSE(IsWindow(sheet));
  });
}

// Each new window steps one caption button and frame (18 + 4 pixels) in,
// until the step passes half the client: then it takes the default place.
TEST_F(SheetWindowTest, CascadeStepsInUntilHalfTheClient) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    // A small frame brings half the client height within reach of six steps.
    MoveWindow(AppFrame(), 0, 0, 420, 380, TRUE);
    ChartDoc* doc = PageWindowDoc(FirstChart());
    ASSERT_TRUE(doc);
    RECT area;
    GetClientRect(AppMdiClient(), &area);
    // 6 * 22 * 2 is 264. A client lower than that has a half below 132, which is what the sixth
    // step needs, so the default place is sure to be reached by the end of the loop.
    ASSERT_LT(area.bottom, 6 * 22 * 2);  // the sixth step passes half the height
    // n is the number of MDI children before the new one is made, and so also the number of steps
    // it is moved in. The chart window counts, so with one chart the first spreadsheet lands at
    // 22, 22. Each turn must leave its window open for n to stay true.
    for (int n = CountMdiChildren(AppMdiClient()); n <= 6; ++n) {
      HWND sheet = CreateSheetMdiChild("Sheet", nullptr, NewSheetWindow(doc, nullptr, 0, 0));
      ASSERT_TRUE(sheet);
      RECT r = RectIn(sheet, AppMdiClient());
      // The entry bar takes 21 pixels off the client after `area` was read, so the bound stays
      // that far below half the height. With a client 250 high the bound is 104: steps 1 to 4 (up
      // to 88) are checked here, step 5 (110) is left unchecked, and step 6 is checked below.
      if (22 * n <= area.right / 2 && 22 * n <= area.bottom / 2 - 21) {
        EXPECT_EQ(r.left, 22 * n) << n;
        EXPECT_EQ(r.top, 22 * n) << n;
        EXPECT_EQ(r.right, area.right) << n;
      } else if (n == 6) {
        // The entry bar, shown since the first window's activation, takes its height off the client.
        RECT now;
        GetClientRect(AppMdiClient(), &now);
        EXPECT_EQ(now.bottom, area.bottom - 21);
        // In the default place the window has three quarters of the present client in both
        // directions. Its position is not checked.
        EXPECT_EQ(r.right - r.left, now.right * 3 / 4);
        EXPECT_EQ(r.bottom - r.top, now.bottom * 3 / 4);
      }
    }
  });
}

// A text with a drive or starting with a backslash shows its file-name part.
TEST_F(SheetWindowTest, TitleIsTheFileNamePart) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    ASSERT_TRUE(doc);
    // Pairs of given text and expected title. A colon anywhere counts as the drive mark, so
    // "sheet:part" becomes "part". A slash does not count as a separator, so "Report/2024" stays
    // whole.
    const char* cases[][2] = {{"C:\\DATA\\SALES.WKS", "SALES.WKS"},
                              {"\\TMP\\Q1.WKS", "Q1.WKS"},
                              {"Report/2024", "Report/2024"},
                              {"sheet:part", "part"}};
    for (const auto& c : cases) {
      HWND sheet = CreateSheetMdiChild(c[0], nullptr, NewSheetWindow(doc, nullptr, 0, 0));
      ASSERT_TRUE(sheet);
      EXPECT_EQ(Text(sheet), c[1]) << c[0];
    }
  });
}

// Dark pixels in the left and right thirds of a cell of pane 13's grid.
struct Thirds {
  // Counts of dark pixels. InkOfCell sets both to -1 when the cell cannot be found.
  int left = 0, right = 0;
};
// Counts the dark pixels of one cell as they stand on the screen, so the grid must have been
// painted before. Row and column count from 0, row first. The -1 for a missing cell fails the
// checks for 0 as well as those for more than 10.
Thirds InkOfCell(HWND grid, int row, int column) {
  RECT cell{};
  const SheetPane* pane = SheetPaneRecord(GetParent(grid));
  if (!pane || !GridCellRect(*pane, row, column, &cell)) return Thirds{-1, -1};
  const int w = cell.right - cell.left;
  HDC dc = GetDC(grid);
  Thirds t;
  // Starting one pixel in and stopping one short keeps the grid lines at the cell's edges out of
  // the count.
  for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
    for (int x = cell.left + 1; x < cell.right - 1; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      // Looks at the red part alone: white and the grey of the grid lines are above 100, while
      // black and dark blue are below and count as ink. Pixels that cannot be read are skipped.
      if (c == CLR_INVALID || GetRValue(c) > 100) continue;
      // For a cell 72 wide, offsets 1 to 23 count as left and 48 to 70 as right. The middle third
      // goes into neither, so a short entry shows which side it is aligned to.
      if (x < cell.left + w / 3) ++t.left;
      if (x >= cell.left + 2 * w / 3) ++t.right;
    }
  ReleaseDC(grid, dc);
  return t;
}

TEST_F(SheetWindowTest, GridShowsNumbersRightAndTextsLeft) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    ASSERT_TRUE(doc);
    // Here the test makes the worksheet itself and adds it to the document before the window opens
    // on it, so the window shows given cells from its first painting.
    Worksheet* ws = WorksheetCreate("Cells", 0, 1);
    ASSERT_TRUE(ws);
    int index;
    ASSERT_TRUE(DocAddWorksheet(doc, &index, ws, "Cells"));
    WorksheetSetNumber(ws, 0, 1, 1, 12.5);
    WorksheetSetText(ws, 0, 1, 0, "Sales");
    HWND sheet = CreateSheetMdiChild("Cells", nullptr, NewSheetWindow(doc, ws, 0, 0));
    ASSERT_TRUE(sheet);
    HWND grid = GetDlgItem(GetDlgItem(sheet, IDC_SHEET_PANE_BR), IDC_SHEET_CELLS);
    // Marks the grid for painting and has it painted at once. InkOfCell reads pixels and would
    // otherwise see what was there before.
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
    // These are B2, A2 and C3. A1 is left out because it is the current cell when the window
    // opens, and its frame could count as ink.
    Thirds number = InkOfCell(grid, 1, 1);
    Thirds text = InkOfCell(grid, 1, 0);
    Thirds empty = InkOfCell(grid, 2, 2);
    EXPECT_EQ(number.left, 0);
    EXPECT_GT(number.right, 10);
    EXPECT_GT(text.left, 10);
    EXPECT_EQ(text.right, 0);
    EXPECT_EQ(empty.left + empty.right, 0);
    if (const char* png = std::getenv("QDV_SHEET_PNG")) win::display::WriteScreenPng(png);
  });
}

// A row without a height of its own is as tall as its tallest font: with
// 24-point text in A3 row 3 is 32 + 4 pixels, the others 13 + 4, in the grid
// and in the row headers alike.
TEST_F(SheetWindowTest, RowsAreAsTallAsTheirFonts) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    ASSERT_TRUE(doc);
    Worksheet* ws = WorksheetCreate("Fonts", 0, 1);
    int index;
    ASSERT_TRUE(DocAddWorksheet(doc, &index, ws, "Fonts"));
    FontRecord big;
    InitDefaultFont(&big);
    // The height is in twips: 24 points of 20 twips make 480, which is 32 pixels at 96 to the
    // inch. The minus sign asks for the height of the characters, without the font's internal
    // leading.
    big.lfHeight = -480;
    uint8_t font = 0;
    // The document keeps the font and gives back an index. That index, not the font record, is
    // what the cell format below stores.
    ASSERT_TRUE(DocFindOrAddFont(doc, &font, big, RGB(0, 0, 128)));
    // Row index 2 and column index 0, one row and one column: just A3 gets the large font.
    ASSERT_TRUE(ApplyCellFormat(ws, 0, 2, 1, 0, 1, font, kPropFont));
    WorksheetSetText(ws, 0, 1, 0, "Small");
    WorksheetSetText(ws, 0, 2, 0, "Big");
    WorksheetSetText(ws, 0, 3, 0, "Next");
    HWND sheet = CreateSheetMdiChild("Fonts", nullptr, NewSheetWindow(doc, ws, 0, 0));
    ASSERT_TRUE(sheet);
    HWND pane = GetDlgItem(sheet, IDC_SHEET_PANE_BR);
    HWND grid = GetDlgItem(pane, IDC_SHEET_CELLS), rows = GetDlgItem(pane, IDC_SHEET_ROWS);
    for (HWND w : {grid, rows}) {
      InvalidateRect(w, nullptr, TRUE);
      UpdateWindow(w);
    }
    // Two default columns plus 20 pixels lies inside column C, clear of the texts in column A and
    // of the vertical grid lines. What is read there is background or a horizontal line.
    const int x = 2 * AppDefaultCellSize().width + 20;  // in empty column C
    HDC dc = GetDC(grid);
    const COLORREF grey = RGB(192, 192, 192), white = RGB(255, 255, 255);
    // Rows 1 and 2 take 17 pixels each, so the line under row 2 is at 33. Row 3 takes 36, from 34
    // to 69, and row 4 again 17, from 70 to 86. Each row's line is its last pixel.
    EXPECT_EQ(GetPixel(dc, x, 33), grey) << "row 2 ends at 34";
    // 50 is where the line would be if row 3 had 17 pixels like the others, 34 + 17 - 1.
    EXPECT_EQ(GetPixel(dc, x, 50), white) << "row 3 goes on past 17 pixels";
    EXPECT_EQ(GetPixel(dc, x, 69), grey) << "row 3 ends at 70";
    EXPECT_EQ(GetPixel(dc, x, 86), grey) << "row 4 ends at 87";
    ReleaseDC(grid, dc);
    // The row headers are a window of their own with black dividing lines. Reading the same two
    // heights there shows that headers and grid use the same row heights.
    HDC hdc = GetDC(rows);
    EXPECT_EQ(GetPixel(hdc, 3, 69), RGB(0, 0, 0)) << "the headers part where the rows do";
    EXPECT_NE(GetPixel(hdc, 3, 50), RGB(0, 0, 0));
    ReleaseDC(rows, hdc);
    if (const char* png = std::getenv("QDV_SHEET_FONTS_PNG")) win::display::WriteScreenPng(png);
  });
}

// The pixels of the grid's top-left cells, row by row.
std::vector<COLORREF> GridPixels(HWND grid, const RECT& area) {
  // The whole grid is painted anew before it is read, so two calls compare what painting produces
  // for two states, not what is left over from drawing in between. The pixels come row by row, and
  // callers index them as y * width + x, which needs an area that starts at 0, 0.
  InvalidateRect(grid, nullptr, TRUE);
  UpdateWindow(grid);
  std::vector<COLORREF> out;
  HDC dc = GetDC(grid);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(grid, dc);
  return out;
}

// A selected block is inverted but for its current cell, which keeps its
// pixels inside the frame; selecting A1 again gives back every pixel.
TEST_F(SheetWindowTest, SelectionInvertsAllButTheCurrentCell) {
  // Takes the grid's pixels before the selection, with B2:D4 selected by dragging, and with A1
  // selected again. The area runs to E5, so cells around the block are compared too.
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    CSheetWindow* object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
    ASSERT_TRUE(object);
    HWND sheet = CreateSheetMdiChild("Selection", nullptr, object);
    ASSERT_TRUE(sheet);
    WorksheetSetText(object->worksheet, 0, 1, 1, "Inside");
    WorksheetSetNumber(object->worksheet, 0, 2, 2, 42);
    HWND grid = GetDlgItem(GetDlgItem(sheet, IDC_SHEET_PANE_BR), IDC_SHEET_CELLS);
    const SheetPane& pane = *SheetPaneRecord(GetParent(grid));
    RECT b2, d4, e5;
    ASSERT_TRUE(GridCellRect(pane, 1, 1, &b2));
    ASSERT_TRUE(GridCellRect(pane, 3, 3, &d4));
    ASSERT_TRUE(GridCellRect(pane, 4, 4, &e5));
    const RECT area{0, 0, e5.right, e5.bottom};
    const int width = area.right;
    const std::vector<COLORREF> plain = GridPixels(grid, area);
    // The drag goes to the grid as messages in client coordinates, 3 pixels inside B2 and then D4.
    // Press, move and release must come in this order.
    SendMessage(grid, WM_LBUTTONDOWN, 0, MAKELPARAM(b2.left + 3, b2.top + 3));
    SendMessage(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(d4.left + 3, d4.top + 3));
    SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(d4.left + 3, d4.top + 3));
    // The anchor is where the drag began and stays the current cell, and the active end is where
    // it was let go. B2 has row index 1 and D4 column index 3.
    ASSERT_EQ(int{object->selection.anchor_row}, 1);
    ASSERT_EQ(int{object->selection.active_column}, 3);
    const std::vector<COLORREF> selected = GridPixels(grid, area);
    int inverted = 0, kept = 0, outside_changed = 0, cells = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const size_t i = static_cast<size_t>(y * width + x);
        // The right and bottom edges are not included, so the block ends where the next column and
        // row begin.
        const bool in_block = x >= b2.left && x < d4.right && y >= b2.top && y < d4.bottom;
        // The inside of B2, drawn in by 2 pixels at the left and top and 3 at the right and bottom
        // to stay clear of the frame and the grid line.
        const bool in_current = x >= b2.left + 2 && x < b2.right - 3 && y >= b2.top + 2 && y < b2.bottom - 3;
        // The current cell's frame, drawn over B2 and no longer over A1.
        const bool frame = (x >= b2.left - 2 && x <= b2.right + 1 && y >= b2.top - 2 && y <= b2.bottom + 1 &&
                            !in_current) ||
                           (x <= b2.left + 1 && y <= b2.top + 1 &&
                            !(x >= 2 && x < b2.left - 3 && y >= 2 && y < b2.top - 3));
        if (in_current) {
          // A comparison adds 1 when the pixel is as expected, and `cells` counts each pixel
          // looked at. The sums can agree only if not one pixel was wrong.
          kept += selected[i] == plain[i];
          ++cells;
        } else if (in_block && !frame) {
          // Inverting flips the 24 colour bits: white 0xFFFFFF becomes 0, and the grey 0xC0C0C0
          // becomes 0x3F3F3F.
          inverted += selected[i] == (plain[i] ^ 0xFFFFFF);
          ++cells;
        } else if (!in_block && !frame) {
          outside_changed += selected[i] != plain[i];
        }
      }
    EXPECT_EQ(kept + inverted, cells);
    EXPECT_EQ(outside_changed, 0);
    // A click in A1 brings back the selection the window had when `plain` was taken. Frames are
    // included this time, since the current cell is the same in both pictures.
    SendMessage(grid, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(GridPixels(grid, area) == plain) << "every pixel restored";
  });
}

// Reads from the first table. A cell without a number gives -1, so tests using this must not store
// -1 themselves.
double NumberAt(const Worksheet* ws, int32_t row, int column) {
  double v = -1;
  return WorksheetGetNumber(ws, 0, row, column, &v) ? v : -1;
}

// Typed into the grid and entered with Enter, moving with the arrows: a
// number, a text and a formula that follows the number it reads.
TEST_F(SheetWindowTest, TypedEntriesAreStoredAndShown) {
  WriteSettings("");
  // Declared outside the steps because the first step fills them in and later ones read them. The
  // steps hold references, which stay good because WinMain returns before this function does.
  HWND sheet;
  Worksheet* ws = nullptr;
  using namespace win::test;
  // The Script calls just queue steps, key presses and answers. They are carried out in this order
  // once WinMain runs the program at the end of the test, so nothing between here and there may
  // depend on a window already being open.
  ScriptStep(
      [&] {
        CSheetWindow* object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
        ASSERT_TRUE(object);
        ws = object->worksheet;
        sheet = CreateSheetMdiChild("Spreadsheet1", nullptr, object);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(TextOf(AppEntryBar().label), "T1A1");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(AppFrame(), IDC_ENTRY_BAR)));
      },
      "open a spreadsheet");
  ScriptType("12.5");
  ScriptPress(VK_RETURN);
  // Enter stores the entry and leaves the current cell where it is, so the arrows do the moving:
  // right to B1, then left and down to A2.
  ScriptPress(VK_RIGHT);
  ScriptType("Sales");
  ScriptPress(VK_RETURN);
  ScriptPress(VK_LEFT);
  ScriptPress(VK_DOWN);
  ScriptType("=A1*2");
  ScriptPress(VK_RETURN);
  ScriptStep(
      [&] {
        ASSERT_TRUE(ws);
        EXPECT_EQ(NumberAt(ws, 0, 0), 12.5);
        char text[32] = "";
        // The size passed leaves out the last byte of the zeroed buffer, so the text is ended by a
        // zero even if it fills the rest.
        WorksheetGetText(ws, 0, 0, 1, text, sizeof text - 1);
        EXPECT_STREQ(text, "Sales");
        EXPECT_EQ(NumberAt(ws, 1, 0), 25);
        EXPECT_EQ(TextOf(AppEntryBar().label), "T1A2");
        // The formula was typed as "=A1*2". The entry bar shows it rebuilt from the stored
        // formula, with the table put in front of the reference.
        EXPECT_EQ(EntryBarText(), "=T1A1*2");
        HWND grid = GetDlgItem(GetDlgItem(sheet, IDC_SHEET_PANE_BR), IDC_SHEET_CELLS);
        UpdateWindow(grid);
        Thirds formula = InkOfCell(grid, 1, 0);
        EXPECT_EQ(formula.left, 0);
        EXPECT_GT(formula.right, 10);
        if (const char* png = std::getenv("QDV_SHEET_PNG")) win::display::WriteScreenPng(png);
      },
      "look at the cells");
  // Back up from A2 to A1, where 1 replaces 12.5. The formula in A2 must then be recalculated to 2
  // without being entered again. The 9 that follows is given up with Esc and must not reach the
  // cell.
  ScriptPress(VK_UP);
  ScriptType("1");
  ScriptPress(VK_RETURN);
  ScriptType("9");
  ScriptPress(VK_ESCAPE);
  ScriptStep(
      [&] {
        EXPECT_EQ(NumberAt(ws, 0, 0), 1);
        EXPECT_EQ(NumberAt(ws, 1, 0), 2);
        EXPECT_EQ(EntryBarText(), "1");  // Esc gave the cell's entry back
        // Closing can be refused or can destroy the frame, so the frame is looked up again before
        // it is destroyed directly. With the frame gone WinMain can return.
        if (AppFrame()) SendMessage(AppFrame(), WM_CLOSE, 0, 0);
        if (AppFrame()) DestroyWindow(AppFrame());
      },
      "a changed number, then Esc");
  // Queued behind the steps, this gives No to a message box that comes up on closing.
  ScriptAnswerBox(IDNO);
  // WinMain takes a writable command line, and an empty string's buffer serves as one.
  std::string line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
}

// The arrows move the current cell, taking the selection with it; with Shift
// they move the selection's far corner from where it stands and leave the
// current cell; Ctrl jumps to the end of the run of filled cells. Row 1 holds
// A1:C1.
TEST_F(SheetWindowTest, ArrowsMoveTheCellAndShiftArrowsTheFarCorner) {
  WriteSettings("");
  CSheetWindow* object = nullptr;
  using namespace win::test;
  ScriptStep(
      [&] {
        object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
        ASSERT_TRUE(object);
        // Fills A1:C1, the run whose end Ctrl+Right has to find.
        for (int c : {0, 1, 2}) WorksheetSetNumber(object->worksheet, 0, 0, c, 1);
        ASSERT_TRUE(CreateSheetMdiChild("Keys", nullptr, object));
      },
      "open a spreadsheet");
  // One key press and the selection expected after it. The anchor pair is the current cell, and
  // the active pair is the far corner that Shift moves.
  struct Key {
    UINT vk;
    unsigned modifiers;
    int anchor_row, anchor_column, active_row, active_column;
  };
  // The rows build on each other: each key starts from the selection the row before it left.
  // Without Shift the two pairs end up equal, so the block is gone. A row put in or taken out
  // changes what the later ones must expect.
  static const Key keys[] = {
      {VK_RIGHT, kCtrl, 0, 2, 0, 2},  // A1 to the end of its run
      {VK_LEFT, kShift, 0, 2, 0, 1},  // C1 stays the current cell
      {VK_LEFT, kShift, 0, 2, 0, 0},  // on from the far corner
      {VK_DOWN, kShift, 0, 2, 1, 0},  // the block C1:A2
      {VK_DOWN, kNone, 1, 2, 1, 2},   // on from the current cell, the block gone
      {VK_RIGHT, kNone, 1, 3, 1, 3},  // D2
  };
  // Each press is followed at once by its own check, so a failure names the key by its place in
  // the table. The steps refer to the table's entries, which must last until WinMain has returned.
  for (const Key& k : keys) {
    ScriptPress(k.vk, k.modifiers);
    ScriptStep(
        [&object, &k] {
          ASSERT_TRUE(object);
          const SheetSelection& s = object->selection;
          EXPECT_EQ(s.anchor_row, k.anchor_row);
          EXPECT_EQ(s.anchor_column, k.anchor_column);
          EXPECT_EQ(s.active_row, k.active_row);
          EXPECT_EQ(s.active_column, k.active_column);
        },
        "key " + std::to_string(&k - keys));
  }
  ScriptStep(
      [] {
        if (AppFrame()) SendMessage(AppFrame(), WM_CLOSE, 0, 0);
        if (AppFrame()) DestroyWindow(AppFrame());
      },
      "close");
  ScriptAnswerBox(IDNO);
  std::string line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
}

// The accelerators follow the entry: the entry bar's table (3) while typing
// there, with its check and cancel buttons shown; the pointing table (4)
// once a key points at cells, so Right moves the reference; the full table
// (1) after Enter. A pending entry stays with its window when another one is
// opened or activated, text and caret alike.
TEST_F(SheetWindowTest, AcceleratorsAndPendingEntriesFollowTheFocus) {
  WriteSettings("");
  using namespace win::test;
  HWND first{}, second{};
  // Looks the buttons up anew each time, since the lambda is made before the program has a frame.
  auto buttons_shown = [] {
    HWND bar = GetDlgItem(AppFrame(), IDC_ENTRY_BAR);
    return IsWindowVisible(GetDlgItem(bar, IDOK)) && IsWindowVisible(GetDlgItem(bar, IDCANCEL));
  };
  // Compares the table now in use with the one the program keeps for the given number.
  auto current = [](AccelTable t) { return CurrentAccelTable() == AppAccelTable(t); };
  ScriptStep(
      [&] {
        first = CreateSheetMdiChild("First", nullptr, NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0));
        ASSERT_TRUE(first);
        EXPECT_EQ(TextOf(AppEntryBar().label), "T1A1");
        EXPECT_EQ(GetMenu(AppFrame()), AppMenu(MENU_SHEET)) << "the spreadsheet menu";
        EXPECT_TRUE(IsWindowEnabled(AppEntryBar().edit));
      },
      "open a spreadsheet");
  // F2 puts the typing into the entry bar. The formula is left ending in +, a place where a
  // reference can follow, which the pointing below needs.
  ScriptPress(VK_F2);
  ScriptType("=T1C1+");
  ScriptStep(
      [&] {
        EXPECT_TRUE(current(ACCEL_FIELD));
        EXPECT_TRUE(buttons_shown());
      },
      "typing in the entry bar");
  // Pointing starts from the current cell A1: down gives A2 and right gives B2, so T1B2 comes
  // after the +.
  ScriptPress(VK_DOWN);
  ScriptPress(VK_RIGHT);
  ScriptStep(
      [&] {
        EXPECT_TRUE(current(ACCEL_POINTING));
        EXPECT_EQ(EntryBarText(), "=T1C1+T1B2");
      },
      "pointing with the keys");
  ScriptPress(VK_RETURN);
  ScriptStep(
      [&] {
        EXPECT_TRUE(current(ACCEL_FULL));
        EXPECT_FALSE(buttons_shown());
      },
      "committed");
  // Typed but not entered, so this text is still pending in the first window when the second one
  // opens.
  ScriptType("12");
  ScriptStep(
      [&] {
        // The new window must start with an empty entry bar. The 12 belongs to the first window
        // and is looked for again after the switch back.
        second = CreateSheetMdiChild("Second", nullptr, NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0));
        ASSERT_TRUE(second);
        EXPECT_EQ(EntryBarText(), "");
      },
      "a second window while typing");
  ScriptType("=5");
  ScriptStep(
      [&] {
        SendMessage(AppMdiClient(), WM_MDIACTIVATE, first.value, 0);
        EXPECT_EQ(EntryBarText(), "12");
        // EM_GETSEL gives the start of the selection in the low word and the end in the high word.
        // 2 and 2 mean no selection and the caret behind "12".
        EXPECT_EQ(SendMessage(AppEntryBar().edit, EM_GETSEL, 0, 0), MAKELONG(2, 2));
        SendMessage(AppMdiClient(), WM_MDIACTIVATE, second.value, 0);
        EXPECT_EQ(EntryBarText(), "=5");
        // A chart has no cells, so the bar loses its text and label and the edit field is
        // disabled. The pending "=5" is not carried over to it.
        SendMessage(AppMdiClient(), WM_MDIACTIVATE, FirstChart().value, 0);
        EXPECT_EQ(EntryBarText(), "") << "a chart window's entry bar is empty";
        EXPECT_EQ(TextOf(AppEntryBar().label), "");
        EXPECT_FALSE(IsWindowEnabled(AppEntryBar().edit));
        if (AppFrame()) SendMessage(AppFrame(), WM_CLOSE, 0, 0);
        if (AppFrame()) DestroyWindow(AppFrame());
      },
      "back and forth");
  ScriptAnswerBox(IDNO);
  std::string line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
}

// Dragging across cells and headers shows the block's size; a column border
// dragged stores the new width in twips, a drag back to where it began
// stores nothing; split bars move, go above the header band and on a double
// click; a click on a tab shows that table.
TEST_F(SheetWindowTest, MouseSelectsSizesSplitsAndSwitchesTables) {
  // The parts build on each other: column A stays 20 pixels wider after its border has been
  // dragged, and the split is taken away again before the tabs are tried.
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    using namespace win::test;
    CSheetWindow* object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
    ASSERT_TRUE(object);
    Worksheet* ws = object->worksheet;
    HWND sheet = CreateSheetMdiChild("Mouse", nullptr, object);
    ASSERT_TRUE(sheet);
    HWND pane = GetDlgItem(sheet, IDC_SHEET_PANE_BR);
    HWND grid = GetDlgItem(pane, IDC_SHEET_CELLS), cols = GetDlgItem(pane, IDC_SHEET_COLS);
    const int w = AppDefaultCellSize().width, h = AppDefaultCellSize().height;
    // The middle of a cell in screen coordinates, column first and then row. It reckons with
    // default sizes and an unscrolled pane, so it holds only until a column has been resized.
    auto cell = [&](HWND in, int column, int row) { return OnScreen(in, POINT{column * w + w / 2, row * h + h / 2}); };
    // From B2 to D5: columns 1 to 3 and rows 1 to 4, which the label gives as 4R x 3C.
    Drag(cell(grid, 1, 1), cell(grid, 3, 4));
    EXPECT_EQ(TextOf(AppEntryBar().label), "4R x 3C");
    EXPECT_EQ(int{object->selection.anchor_column}, 1);
    EXPECT_EQ(int{object->selection.active_row}, 4);
    Drag(cell(cols, 1, 0), cell(cols, 3, 0));
    EXPECT_EQ(TextOf(AppEntryBar().label), "All-R x 3C");
    Click(cell(grid, 0, 0));
    EXPECT_EQ(TextOf(AppEntryBar().label), "T1A1");

    // The border between A and B, 20 pixels to the right.
    Drag(OnScreen(cols, POINT{w - 1, h / 2}), OnScreen(cols, POINT{w + 19, h / 2}));
    // The border was pressed on its last pixel, w - 1, and let go at w + 19, so the column is 20
    // pixels wider. At 96 pixels and 1440 twips to the inch a pixel is 15 twips: a width of 92
    // pixels would be stored as 1380.
    EXPECT_EQ(GetColumnWidth(ws, 0, 0, nullptr), MulDiv(1440, w + 20, 96));
    // Column A is now 20 pixels wider, so the right border of C is at 3 * w + 19. It is pressed
    // and let go on the same spot, and -1 shows that C still has no width of its own.
    Drag(OnScreen(cols, POINT{3 * w + 19, h / 2}), OnScreen(cols, POINT{3 * w + 19, h / 2}));
    EXPECT_EQ(GetColumnWidth(ws, 0, 2, nullptr), -1);

    // The small split box inside the pane, from which a split is pulled. The window's own split
    // bar, looked up below, has the same id but another parent.
    HWND box = GetDlgItem(pane, IDC_SHEET_VSPLIT);
    RECT b;
    GetWindowRect(box, &b);
    Drag(POINT{b.left + 2, b.top + 1}, POINT{b.left + 2, b.top + 101});
    EXPECT_EQ(object->horizontalSplit, 100);
    HWND bar = GetDlgItem(sheet, IDC_SHEET_VSPLIT);
    GetWindowRect(bar, &b);
    // A double click on the bar between the panes takes the split away.
    DoubleClick(POINT{b.left + 50, b.top + 1});
    EXPECT_EQ(object->horizontalSplit, 0);
    // The box moves with the pane's layout, so its place is read again after the split has gone.
    GetWindowRect(box, &b);
    Drag(POINT{b.left + 2, b.top + 1}, POINT{b.left + 2, b.top + h / 2});
    EXPECT_EQ(object->horizontalSplit, 0) << "within the header band";

    int table = -1;
    // The table is added to the worksheet directly, not through a window command. The window is
    // therefore painted anew before the new tab is asked for and clicked.
    ASSERT_TRUE(WorksheetAddTable(ws, 0, 0, &table));
    InvalidateRect(sheet, nullptr, TRUE);
    UpdateWindow(sheet);
    RECT tab;
    // Tabs count from 0 like tables, so 1 is the second table's tab, and the label reads T2A1
    // after the click.
    ASSERT_TRUE(GetTabRect(1, &tab, *object));
    Click(OnScreen(sheet, POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2}));
    EXPECT_EQ(object->currentTable, 1);
    EXPECT_EQ(TextOf(AppEntryBar().label), "T2A1");
  });
}

// Past row 100,000 the row numbers need a wider header and the panes make room.
TEST_F(SheetWindowTest, RowHeadersWidenForLargeRowNumbers) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    CSheetWindow* object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
    HWND sheet = CreateSheetMdiChild("Rows", nullptr, object);
    ASSERT_TRUE(sheet);
    int narrow = object->rowHeaderWidth;
    // A new window's headers are as wide as the row number 100 needs.
    EXPECT_EQ(narrow, RowHeaderWidth(100));
    HWND pane = GetDlgItem(sheet, IDC_SHEET_PANE_BR);
    // Scrolling is enough to set off the widening; no cell has to be filled.
    ScrollCellIntoView(pane, 1000000, 0);
    EXPECT_GT(object->rowHeaderWidth, narrow);
    RECT rows;
    GetClientRect(GetDlgItem(pane, IDC_SHEET_ROWS), &rows);
    // The header window inside the pane must have followed the stored width, or the numbers would
    // be cut off.
    EXPECT_EQ(rows.right, object->rowHeaderWidth);
  });
}

// The thumb for a first row within an extent: 0 to 1024 and never going back,
// also for extents past 32,766 where a 16-bit quotient would divide by zero.
TEST(SheetScrollThumb, MonotonicForEveryExtent) {
  // The extents lie on both sides of the 16-bit limits, then go on to about a million and to the
  // last row. Extent 1 is the smallest case: the position stays 0 until the last step and the
  // thumb jumps from 0 to 1024.
  for (int64_t extent : {int64_t{1}, int64_t{1000}, int64_t{32766}, int64_t{32767}, int64_t{65534}, int64_t{65535},
                         int64_t{1} << 20, int64_t{kMaxRow}}) {
    int last = 0;
    for (int64_t step = 0; step <= 4096; ++step) {
      // Worked out in 64 bits, because an extent of 1 << 20 times 4096 is already 1 << 32.
      int64_t position = extent * step / 4096;
      int thumb = PaneScrollThumb(position, extent);
      EXPECT_GE(thumb, last) << extent << " " << position;
      EXPECT_LE(thumb, 1024);
      last = thumb;
    }
    EXPECT_EQ(PaneScrollThumb(0, extent), 0);
    EXPECT_EQ(PaneScrollThumb(extent, extent), 1024);
  }
  EXPECT_EQ(PaneScrollThumb(int64_t{kMaxRow} / 2, kMaxRow), 512);
  // 49151 of 65534 is three quarters, and three quarters of 1024 is 768.
  EXPECT_EQ(PaneScrollThumb(49151, 65534), 768);
}

// New Table adds a table and shows it, up to the limit; Change Table takes a
// number from 1 to the table count; Go To takes a reference and beeps at a
// table the worksheet lacks.
TEST_F(SheetWindowTest, TablesAndGoTo) {
  WriteSettings("");
  HWND sheet;
  CSheetWindow* object = nullptr;
  using namespace win::test;
  ScriptStep(
      [&] {
        object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
        ASSERT_TRUE(object);
        sheet = CreateSheetMdiChild("Tables", nullptr, object);
        ASSERT_TRUE(sheet);
        // The new table is shown at once. `currentTable` counts from 0 while the label counts from
        // 1, so 1 and T2 mean the same table.
        SendMessage(AppFrame(), WM_COMMAND, IDM_NEW_TABLE, 0);
        EXPECT_EQ(WorksheetTableCount(object->worksheet), 2);
        EXPECT_EQ(object->currentTable, 1);
        EXPECT_EQ(TextOf(AppEntryBar().label), "T2A1");
        SendMessage(AppFrame(), WM_COMMAND, IDM_CHANGE_TABLE, 0);
      },
      "a new table, then Change Table");
  // Answers the dialog opened by the step before. The recorder catches beeps while it is in scope.
  // 3 is above the count of 2, so the first OK leaves the dialog open and the second, with 1,
  // closes it.
  ScriptAnswerWindow("Change Table", [](HWND dialog) {
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_TABLE_COUNT)), "of 2");
    MessageBoxRecorder beeps;
    SetDlgItemText(dialog, IDC_TABLE_NUMBER, "3");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);  // beeps and stays
    EXPECT_EQ(beeps.Beeps().size(), 1u);
    SetDlgItemText(dialog, IDC_TABLE_NUMBER, "1");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  ScriptStep(
      [&] {
        EXPECT_EQ(object->currentTable, 0);
        // In a spreadsheet window this command opens Go To Cell, answered below. That dialog
        // reuses the table number field's id for the reference.
        SendMessage(AppFrame(), WM_COMMAND, IDM_GOTO_PAGE, 0);
      },
      "Go To");
  ScriptAnswerWindow("Go To Cell", [](HWND dialog) {
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_TABLE_NUMBER)), "T1A1");
    MessageBoxRecorder beeps;
    SetDlgItemText(dialog, IDC_TABLE_NUMBER, "T9A1");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(beeps.Beeps().size(), 1u) << "no table 9";
    // T2C300 is the second table, third column, row 300, which the next step finds as indexes 1, 2
    // and 299.
    SetDlgItemText(dialog, IDC_TABLE_NUMBER, "T2C300");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  ScriptStep(
      [&] {
        EXPECT_EQ(object->currentTable, 1);
        EXPECT_EQ(int{object->selection.anchor_row}, 299);
        EXPECT_EQ(int{object->selection.anchor_column}, 2);
        SheetPane* pane = SheetPaneRecord(GetDlgItem(sheet, IDC_SHEET_PANE_BR));
        ASSERT_TRUE(pane);
        // Selecting row 300 alone would leave the first row at 0, so this shows that the pane was
        // scrolled as well.
        EXPECT_GT(pane->firstRow, 250) << "scrolled into view";
        // Tables are added straight to the worksheet up to the limit, so the command below is the
        // one that goes past it.
        while (WorksheetTableCount(object->worksheet) < kMaxTable) {
          int t;
          ASSERT_TRUE(WorksheetAddTable(object->worksheet, 0, 0, &t));
        }
        {
          // The recorder has a scope of its own so that it is gone before the frame is closed. A
          // box that comes up then is for the queued No.
          MessageBoxRecorder boxes;
          boxes.Answer(IDOK);
          SendMessage(AppFrame(), WM_COMMAND, IDM_NEW_TABLE, 0);
          // Stops the step unless there is exactly one box, since the next line reads the first.
          ASSERT_EQ(boxes.Boxes().size(), 1u);
          EXPECT_EQ(boxes.Boxes()[0].text, "Max spreadsheet table count exceeded.");
          EXPECT_EQ(WorksheetTableCount(object->worksheet), kMaxTable);
        }
        if (AppFrame()) SendMessage(AppFrame(), WM_CLOSE, 0, 0);
        if (AppFrame()) DestroyWindow(AppFrame());
      },
      "the last table");
  ScriptAnswerBox(IDNO);
  std::string line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
}

// A window record's display state is taken when it fits the worksheet and
// the limits; any part out of them gives A1 of the first table, unsplit.
TEST_F(SheetWindowTest, DisplayStateFromARecordIsChecked) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    CSheetWindow* object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
    HWND sheet = CreateSheetMdiChild("State", nullptr, object);
    ASSERT_TRUE(sheet);
    int t;
    // A second table makes table index 1 valid, which the good state below needs.
    ASSERT_TRUE(WorksheetAddTable(object->worksheet, 0, 0, &t));
    SheetDisplayState good;
    good.table = 1;
    // The values come in pairs, anchor before active: tables 1 and 1, rows 40 and 45, columns 2
    // and 3. The anchor is the current cell, so the label reads T2C41.
    good.selection = SheetSelection{1, 1, 40, 45, 2, 3};
    good.horizontalSplit = 100;
    good.firstRows[3] = 30;
    good.firstColumns[3] = 1;
    EXPECT_TRUE(SetSheetDisplayState(sheet, good));
    SheetDisplayState back;
    ASSERT_TRUE(GetSheetDisplayState(sheet, &back));
    EXPECT_EQ(back.table, 1);
    EXPECT_EQ(int32_t{back.selection.active_row}, 45);
    EXPECT_EQ(back.horizontalSplit, 100);
    EXPECT_EQ(back.firstRows[3], 30);
    EXPECT_EQ(win::test::TextOf(AppEntryBar().label), "T2C41");

    // Each case spoils one field of a copy of the good state, so a refusal can be put down to that
    // field. The cases lie just past their limits, such as table index 2 with two tables.
    struct Bad {
      const char* what;
      void (*spoil)(SheetDisplayState*);
    } bad[] = {
        {"table 3 of 2", [](SheetDisplayState* s) { s->table = 2; }},
        {"selection in another table", [](SheetDisplayState* s) { s->selection.anchor_table = 0; }},
        {"row past the last", [](SheetDisplayState* s) { s->selection.active_row = kMaxRow + 1; }},
        {"negative column", [](SheetDisplayState* s) { s->selection.anchor_column = -1; }},
        {"negative split", [](SheetDisplayState* s) { s->verticalSplit = -5; }},
        {"pane column past 2046", [](SheetDisplayState* s) { s->firstColumns[0] = 2047; }},
        {"negative pane row", [](SheetDisplayState* s) { s->firstRows[2] = -1; }},
    };
    for (const Bad& b : bad) {
      SheetDisplayState s = good;
      b.spoil(&s);
      // A false result does not mean the window was left alone: it is set to A1 of the first table
      // with no split, which the lines below check.
      EXPECT_FALSE(SetSheetDisplayState(sheet, s)) << b.what;
      ASSERT_TRUE(GetSheetDisplayState(sheet, &back));
      EXPECT_EQ(back.table, 0) << b.what;
      EXPECT_EQ(int32_t{back.selection.anchor_row}, 0) << b.what;
      EXPECT_EQ(back.horizontalSplit, 0) << b.what;
      EXPECT_EQ(back.firstRows[3], 0) << b.what;
      EXPECT_EQ(win::test::TextOf(AppEntryBar().label), "T1A1") << b.what;
    }
  });
}

}  // namespace

namespace {

// The palette opens at start over the active window's client corner; a click
// on the current tool still sends it; moved, closed and opened again, it
// comes back where it was left.
TEST_F(SheetWindowTest, DrawingToolsPaletteOpensAtStartAndKeepsItsPlace) {
  WriteSettings("drawingtools=1\n");
  Run("", SW_SHOWNORMAL, [] {
    // The record's window is null while the palette is closed, so it also tells whether the
    // palette is open.
    HWND palette = AppDrawingPalette().window;
    ASSERT_TRUE(palette);
    EXPECT_TRUE(IsWindowVisible(palette));
    // The client corner of the chart is turned into screen coordinates, since GetWindowRect gives
    // the palette's place on the screen.
    POINT corner{0, 0};
    ClientToScreen(FirstChart(), &corner);
    RECT r;
    GetWindowRect(palette, &r);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.top, corner.y);
    EXPECT_EQ(r.right - r.left, 63);
    if (const char* png = std::getenv("QDV_SHEET_PNG")) win::display::WriteScreenPng(png);

    RECT line = GetDrawingToolRect(2);
    EXPECT_EQ(line.left, 30);
    EXPECT_EQ(line.top, 30);
    // The same click twice. The second one hits the tool that is already current and must send its
    // command all the same.
    for (UINT expect : {UINT{IDM_SELECT_TOOL}, UINT{IDM_SELECT_TOOL}}) {
      SendMessage(palette, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
      MSG msg;
      // The palette posts its command to the frame. Taking it off the queue keeps the frame from
      // acting on it and leaves the queue empty for the next click.
      ASSERT_TRUE(PeekMessage(&msg, AppFrame(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
      EXPECT_EQ(msg.wParam, expect);
    }
    SendMessage(palette, WM_LBUTTONDOWN, 0, MAKELPARAM(line.left + 5, line.top + 5));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, AppFrame(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM{IDM_DRAW_LINE});

    // Only the place changes; the size is kept from the rectangle read above. The place must
    // outlast the window, which is destroyed on closing and made anew on opening.
    MoveWindow(palette, 300, 200, r.right - r.left, r.bottom - r.top, TRUE);
    ShowDrawingTools(false);
    EXPECT_FALSE(AppDrawingPalette().window);
    ShowDrawingTools(true);
    ASSERT_TRUE(AppDrawingPalette().window);
    GetWindowRect(AppDrawingPalette().window, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
  });
}

// The text bar takes the bottom of a chart window that has room for it.
TEST_F(SheetWindowTest, TextBarOnlyInAChartWindowWithRoom) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    ASSERT_TRUE(chart);
    // Takes the window out of the maximized state so that the sizes set below take effect.
    ShowWindow(chart, SW_RESTORE);
    MoveWindow(chart, 0, 0, 300, 90, TRUE);
    // 90 pixels are less than the bar's own 100, so no bar is made and the result is 0. With a
    // height of 360 the result is 1.
    EXPECT_EQ(CreateTextBar(chart, nullptr), 0);
    EXPECT_FALSE(GetDlgItem(chart, IDC_TEXT_BAR));
    MoveWindow(chart, 0, 0, 400, 360, TRUE);
    ASSERT_EQ(CreateTextBar(chart, nullptr), 1);
    HWND bar = GetDlgItem(chart, IDC_TEXT_BAR);
    ASSERT_TRUE(bar);
    RECT client, r;
    GetClientRect(chart, &client);
    r = RectIn(bar, chart);
    EXPECT_EQ(r.bottom - r.top, 100);
    EXPECT_EQ(r.right - r.left, client.right);
  });
}

}  // namespace

namespace {

// Create Variable names the selected range; a formula then reads it by name.
TEST_F(SheetWindowTest, CreateVariableNamesTheSelection) {
  WriteSettings("");
  CSheetWindow* object = nullptr;
  using namespace win::test;
  ScriptStep(
      [&] {
        object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
        ASSERT_TRUE(object);
        ASSERT_TRUE(CreateSheetMdiChild("Vars", nullptr, object));
        for (int row = 0; row < 3; ++row) WorksheetSetNumber(object->worksheet, 0, row, 0, row + 1);
        // Sets the selection directly, rows 0 to 2 of column 0, so the dialog is offered A1:A3.
        object->selection = SheetSelection{0, 0, 0, 2, 0, 0};
        SendMessage(AppFrame(), WM_COMMAND, IDM_CREATE_VARIABLE, 0);
      },
      "Create Variable over A1:A3");
  ScriptAnswerWindow("Create Variable", [](HWND dialog) {
    // The range is shown with absolute references and with the table at both ends.
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_VARIABLE_RANGE)), "$T1$A1:$T1$A3");
    MessageBoxRecorder beeps;
    // The first OK comes without a name: it beeps and the dialog stays open for the name given
    // next.
    SendMessage(dialog, WM_COMMAND, IDOK, 0);  // no name yet
    EXPECT_EQ(beeps.Beeps().size(), 1u);
    SetDlgItemText(dialog, IDC_VARIABLE_NAME, "sales");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  ScriptStep(
      [&] {
        CellRange range{};
        ASSERT_TRUE(GetSheetVariableRange(object->worksheet, "sales", &range));
        EXPECT_EQ(int{range.first_row}, 0);
        EXPECT_EQ(int{range.row_count}, 3);
        CellRange target{};
        // Table, row and column are each given as first and last, so this is the single cell B1,
        // outside the range the formula reads.
        MakeCellRange(0, 0, 0, 0, 1, 1, 0, 0, false, &target);
        ASSERT_TRUE(CommitEntryText(object->worksheet, "=sum(sales)", &target));
        // The formula is entered without going through the window, so the test has it calculated
        // itself before reading the result: 1 + 2 + 3 is 6.
        RecalcRanges(object->worksheet, &target);
        double v = 0;
        ASSERT_TRUE(WorksheetGetNumber(object->worksheet, 0, 0, 1, &v));
        EXPECT_EQ(v, 6);
        if (AppFrame()) SendMessage(AppFrame(), WM_CLOSE, 0, 0);
        if (AppFrame()) DestroyWindow(AppFrame());
      },
      "=sum(sales)");
  ScriptAnswerBox(IDNO);
  std::string line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
}

}  // namespace

namespace {

// Gives one line per entry, the side code and then the name, in list order. The list itself goes
// back through `list` and belongs to the caller, who frees it with HandleListFreeAll. The lines
// are copies and stay good after that.
std::vector<std::string> CurveList(ChartDoc* doc, const Worksheet* ws, HGLOBAL* list) {
  *list = BuildSheetCurveList(doc, ws);
  std::vector<std::string> out;
  for (HGLOBAL node = *list; node; node = HandleListNext(node)) {
    // The lock lasts for one turn of the loop, so each item is unlocked again before the next one
    // is read.
    DataLock<const SheetCurveEntry> e(HandleListItem(node));
    out.push_back(std::to_string(e->sideCode) + " " + e->name);
  }
  return out;
}

// One entry per curve side reading the worksheet: the source of a plain
// curve, and of a processed one the output side (1) and the raw data (2).
TEST_F(SheetWindowTest, CurveListHoldsEverySideReadingTheSheet) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ChartDoc* doc = PageWindowDoc(FirstChart());
    ASSERT_TRUE(doc);
    int a = -1, b = -1;
    Worksheet* raw = WorksheetCreate("Raw", 0, 1);
    Worksheet* out = WorksheetCreate("Out", 0, 1);
    // The indexes the document gives out, not the worksheet pointers, are what the curves use to
    // refer to their sheets.
    ASSERT_TRUE(DocAddWorksheet(doc, &a, raw, "Raw") && DocAddWorksheet(doc, &b, out, "Out"));
    DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    HGLOBAL plain = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    CurveSetSourceSheet(PageObjGetData(plain), a);
    HGLOBAL processed = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    HGLOBAL data = PageObjGetData(processed);
    {
      // The lock has its own scope so that the record is released before the functions below are
      // called with the same handle.
      DataLock<CurveRecord> r(data);
      // The second kind belongs to the processed form of the curve. Setting it to 1 makes both of
      // that curve's entries read "Horizontal bars", while the untouched first kind reads "Lines".
      r->curveKind[1] = 1;
      r->processKind = 9;
      r->sideFlags |= CURVE_SIDE_PROCESSED;
    }
    CurveSetSourceSheet(data, a);
    CurveSetOutputSheet(data, b);
    HGLOBAL list;
    // Raw is read by both curves: as the plain one's source with code 0, and as the processed
    // one's raw data with code 2. Out is read by the processed curve alone, with code 1.
    EXPECT_EQ(CurveList(doc, raw, &list), (std::vector<std::string>{"0 Lines", "2 Horizontal bars"}));
    HandleListFreeAll(&list);
    EXPECT_EQ(CurveList(doc, out, &list), (std::vector<std::string>{"1 Horizontal bars"}));
    HandleListFreeAll(&list);
    {
      DataLock<CurveRecord> r(data);
      r->sideFlags |= CURVE_SIDE_KEEP_SOURCE;  // shown as its source only
    }
    // Shown as its source, the second curve counts like a plain one: code 0 and the name of its
    // first kind.
    EXPECT_EQ(CurveList(doc, raw, &list), (std::vector<std::string>{"0 Lines", "0 Lines"}));
    HandleListFreeAll(&list);
    // No entries means the list handle is null, so there is nothing to free here.
    EXPECT_TRUE(CurveList(doc, out, &list).empty());
    DocSetModified(doc, 0);
  });
}

}  // namespace

namespace {

// The variables dialog: an edited name that another variable has is refused;
// a name deleted from the list goes from the worksheet on OK.
TEST_F(SheetWindowTest, VariablesDialogEditsAndDeletes) {
  WriteSettings("");
  CSheetWindow* object = nullptr;
  using namespace win::test;
  ScriptStep(
      [&] {
        object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
        ASSERT_TRUE(object);
        ASSERT_TRUE(CreateSheetMdiChild("Names", nullptr, object));
        // alpha is A1 alone and beta is B1:B3. beta is defined first, so finding alpha's range
        // shown when the dialog opens proves the list is sorted.
        CellRange a{}, b{};
        MakeCellRange(0, 0, 0, 0, 0, 0, 0, 0, false, &a);
        MakeCellRange(0, 0, 0, 2, 1, 1, 0, 0, true, &b);
        ASSERT_TRUE(DefineSheetVariable(object->worksheet, "beta", b));
        ASSERT_TRUE(DefineSheetVariable(object->worksheet, "alpha", a));
        SendMessage(AppFrame(), WM_COMMAND, IDM_LIST_VARIABLES, 0);
      },
      "the variables dialog");
  ScriptAnswerWindow("Spreadsheet Variables", [](HWND dialog) {
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_VARIABLE_LIST_RANGE)), "T1A1");  // alpha, sorted first
    {
      MessageBoxRecorder boxes;
      boxes.Answer(IDOK);
      // Opens Edit Variable on top of this dialog, and the next queued answer fills it in. The
      // send returns after that, so the box about the name has been recorded by the time it is
      // counted.
      SendMessage(dialog, WM_COMMAND, IDC_VARIABLE_EDIT, 0);
      EXPECT_EQ(boxes.Boxes().size(), 1u);
      if (!boxes.Boxes().empty()) {
        EXPECT_EQ(boxes.Boxes()[0].text, "Name 'BETA' already used!");
      }
    }
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_VARIABLE_LIST_RANGE)), "T1A1") << "the refused edit changed nothing";
    // Selects the first entry, alpha, explicitly, so the deletion does not depend on what the
    // refused edit left selected.
    SendDlgItemMessage(dialog, IDC_VARIABLE_LIST, LB_SETCURSEL, 0, 0);
    SendMessage(dialog, WM_COMMAND, IDC_VARIABLE_DELETE, 0);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  // BETA differs from the existing beta only in case and still counts as the same name. This
  // answer must be queued behind the one for the outer dialog, which opens first.
  ScriptAnswerWindow("Edit Variable", [](HWND dialog) {
    SetDlgItemText(dialog, IDC_VARIABLE_NAME, "BETA");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  ScriptStep(
      [&] {
        EXPECT_FALSE(FindSheetVariable(object->worksheet, "alpha"));
        CellRange b{};
        // beta must be there with its three rows, neither renamed nor deleted along with alpha.
        EXPECT_TRUE(GetSheetVariableRange(object->worksheet, "beta", &b));
        EXPECT_EQ(int{b.row_count}, 3);
        if (AppFrame()) SendMessage(AppFrame(), WM_CLOSE, 0, 0);
        if (AppFrame()) DestroyWindow(AppFrame());
      },
      "alpha is gone");
  std::string line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
}

}  // namespace

namespace {

// Clicking cells while a formula is typed puts in their references: the one
// just put in is replaced by the next click, an operator starts a new one.
TEST_F(SheetWindowTest, PointingPutsReferencesIntoTheFormula) {
  WriteSettings("");
  HWND grid;
  using namespace win::test;
  // A point 5 pixels inside a cell, column first and then row, for default sizes and an unscrolled
  // grid. The grid is captured by reference because it does not exist until the first step has
  // run.
  auto cell = [&grid](int column, int row) {
    return OnScreen(grid, POINT{column * AppDefaultCellSize().width + 5, row * AppDefaultCellSize().height + 5});
  };
  ScriptStep(
      [&] {
        CSheetWindow* object = NewSheetWindow(PageWindowDoc(FirstChart()), nullptr, 0, 0);
        ASSERT_TRUE(object);
        HWND sheet = CreateSheetMdiChild("Pointing", nullptr, object);
        ASSERT_TRUE(sheet);
        grid = GetDlgItem(GetDlgItem(sheet, IDC_SHEET_PANE_BR), IDC_SHEET_CELLS);
      },
      "open a spreadsheet");
  // The + at the end leaves room for a reference, so the next click points instead of moving the
  // current cell.
  ScriptType("=T1A1+");
  ScriptStep(
      [&] {
        Click(cell(2, 2));
        EXPECT_EQ(EntryBarText(), "=T1A1+T1C3");
      },
      "C3");
  ScriptStep(
      [&] {
        // Nothing was typed since the last click, so T1D4 takes the place of T1C3 instead of
        // following it.
        Click(cell(3, 3));
        EXPECT_EQ(EntryBarText(), "=T1A1+T1D4");
      },
      "D4");
  // The operator settles T1D4. The click after it adds T1E5 behind the * and leaves the earlier
  // references alone.
  ScriptType("*");
  ScriptStep(
      [&] {
        Click(cell(4, 4));
        EXPECT_EQ(EntryBarText(), "=T1A1+T1D4*T1E5");
        if (AppFrame()) SendMessage(AppFrame(), WM_CLOSE, 0, 0);
        if (AppFrame()) DestroyWindow(AppFrame());
      },
      "E5");
  std::string line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
}

}  // namespace
