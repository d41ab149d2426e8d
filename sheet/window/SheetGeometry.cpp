// Where the cells of a pane lie on the screen: row heights and column widths
// in pixels, the cells that fill a grid, the cell under a point and a cell's
// rectangle. Every walk is bounded by what a grid can show, so rows or
// columns of no size never make it run on towards the sheet's last row.
#include <algorithm>
#include <cstdlib>

#include "base/AppState.h"
#include "base/FontRecord.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "gfx/ViewMapping.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/SheetWindow.h"
#include "win/kernel.h"

namespace {

// In pixels at the display's resolution; RowPixelsAt and ColumnPixelsAt scale it when asked for
// another one.
DefaultCellSize g_defaultCell;

// Callback for the row metrics; `context` must be the ChartDoc that ScreenRowFontMetrics stores
// beside it. The sign is dropped because a LOGFONT height may be negative, and -1 reports a font
// the document does not have.
int DocFontTwips(const void* context, int font) {
  FontRecord record;
  if (!DocGetFont(const_cast<ChartDoc*>(static_cast<const ChartDoc*>(context)), font, &record, nullptr)) return -1;
  return std::abs(static_cast<int>(record.lfHeight));
}

}  // namespace

const DefaultCellSize& AppDefaultCellSize() { return g_defaultCell; }
void SetDefaultCellSize(int width, int height) { g_defaultCell = {width, height}; }

RowFontMetrics ScreenRowFontMetrics(const Worksheet* ws) {
  RowFontMetrics m;
  m.screenPpi = AppDisplayResolution().y;
  // A worksheet that belongs to no document leaves the font callback and its context at their
  // defaults.
  if (ChartDoc* doc = FindDocOfWorksheet(ws)) {
    m.fontTwips = DocFontTwips;
    m.context = doc;
  }
  return m;
}

int RowPixelsAt(const Worksheet* ws, int table, int32_t row, int ppi) {
  int twips = ws ? RowHeightOrAuto(ws, table, row, ScreenRowFontMetrics(ws)) : -1;
  // -1 means no size of its own, or no worksheet: the default is scaled from the display, so 20
  // pixels at 96 per inch become 63 at 300. Other negative values give 0 pixels, and the rest are
  // twips at 1440 to the inch: 360 at 96 per inch is 24 pixels.
  if (twips == -1) return MulDiv(AppDefaultCellSize().height, ppi, AppDisplayResolution().y);
  return twips < 0 ? 0 : MulDiv(twips, ppi, 1440);
}

int ColumnPixelsAt(const Worksheet* ws, int table, int column, int ppi) {
  int twips = ws ? GetColumnWidth(ws, table, column, nullptr) : -1;
  if (twips == -1) return MulDiv(AppDefaultCellSize().width, ppi, AppDisplayResolution().x);
  return twips < 0 ? 0 : MulDiv(twips, ppi, 1440);
}

int RowPixels(const Worksheet* ws, int table, int32_t row) {
  return RowPixelsAt(ws, table, row, AppDisplayResolution().y);
}

int ColumnPixels(const Worksheet* ws, int table, int column) {
  return ColumnPixelsAt(ws, table, column, AppDisplayResolution().x);
}

HWND PaneGrid(HWND pane) { return pane ? GetDlgItem(pane, IDC_SHEET_CELLS) : HWND(); }

namespace {

// Rows and columns from the pane's first ones onward (step 1) or before them
// (step -1) that fill the grid.
void CountCells(HWND grid, const SheetPane& pane, int step, int32_t* rows, int* columns) {
  // Stays empty without a grid window, so neither loop runs and both counts come out as 1.
  RECT r{};
  if (grid) GetClientRect(grid, &r);
  const Worksheet* ws = pane.object ? pane.object->worksheet : nullptr;
  int table = pane.object ? pane.object->currentTable : 0;
  // Counting backward starts just before the pane's first cell: with firstRow 10 it takes rows 9,
  // 8, 7 and so on; with firstRow 0 it stops at once.
  int32_t first_row = step > 0 ? pane.firstRow : pane.firstRow - 1;
  int first_column = step > 0 ? pane.firstColumn : pane.firstColumn - 1;
  int32_t n = 0;
  // A row cut off by the bottom edge is counted too: rows of 20 pixels in a height of 50 give 3.
  // The limit on n ends the walk when rows have no height and y never grows.
  for (int y = 0; n < kMaxGridCells && y < r.bottom; ++n) {
    int32_t row = first_row + step * n;
    if (row < 0 || row > kMaxRow) break;
    y += RowPixels(ws, table, row);
  }
  int m = 0;
  for (int x = 0; m < kMaxGridCells && x < r.right; ++m) {
    int column = first_column + step * m;
    if (column < 0 || column > kMaxColumn) break;
    x += ColumnPixels(ws, table, column);
  }
  if (rows) *rows = std::max<int32_t>(n, 1);
  if (columns) *columns = std::max(m, 1);
}

}  // namespace

void CountVisibleCells(HWND grid, const SheetPane& pane, int32_t* rows, int* columns) {
  CountCells(grid, pane, 1, rows, columns);
}

void CountVisibleCellsBackward(HWND grid, const SheetPane& pane, int32_t* rows, int* columns) {
  CountCells(grid, pane, -1, rows, columns);
}

// Coordinates are relative to the grid, with the pane's first cell at 0,0. True does not mean the
// cell is on screen, as the window's size is not looked at here; IsCellVisible adds that test.
bool GridCellRect(const SheetPane& pane, int32_t row, int column, RECT* out) {
  if (!pane.object || row < pane.firstRow || column < pane.firstColumn) return false;
  if (row - pane.firstRow >= kMaxGridCells || column - pane.firstColumn >= kMaxGridCells) return false;
  const Worksheet* ws = pane.object->worksheet;
  int table = pane.object->currentTable;
  int y = 0, x = 0;
  for (int32_t r = pane.firstRow; r < row; ++r) y += RowPixels(ws, table, r);
  for (int c = pane.firstColumn; c < column; ++c) x += ColumnPixels(ws, table, c);
  *out = RECT{x, y, x + ColumnPixels(ws, table, column), y + RowPixels(ws, table, row)};
  return true;
}

bool IsCellVisible(HWND grid, const SheetPane& pane, int32_t row, int column, RECT* out) {
  RECT cell, client{};
  if (!grid || !GridCellRect(pane, row, column, &cell)) return false;
  GetClientRect(grid, &client);
  // Filled in even when the cell turns out to lie past the right or bottom edge. A cell that is
  // partly in view counts as visible.
  if (out) *out = cell;
  return cell.left < client.right && cell.top < client.bottom;
}

// Takes y before x. A point left of or above the grid gives the pane's first column or row.
void CellFromPoint(const SheetPane& pane, int y, int x, int* column, int32_t* row) {
  const Worksheet* ws = pane.object ? pane.object->worksheet : nullptr;
  int table = pane.object ? pane.object->currentTable : 0;
  int c = pane.firstColumn;
  // A cell's right edge belongs to the next one: with columns 60 wide, x 59 is the first and x 60
  // the second. Columns of no width are stepped over, as their right edge does not move.
  for (int right = ColumnPixels(ws, table, c), n = 0; right <= x && c < kMaxColumn && n < kMaxGridCells; ++n)
    right += ColumnPixels(ws, table, ++c);
  int32_t r = pane.firstRow;
  for (int bottom = RowPixels(ws, table, r), n = 0; bottom <= y && r < kMaxRow && n < kMaxGridCells; ++n)
    bottom += RowPixels(ws, table, ++r);
  *column = c;
  *row = r;
}

namespace {

// The distance from `from` to `to` along rows (or columns), negative when
// `to` lies before; false past a grid's worth.
template <typename Size>
bool Offset(int64_t from, int64_t to, Size size, int* out) {
  // The 64-bit indexes keep these differences from overflowing, whichever rows are passed.
  if (to - from > kMaxGridCells || from - to > kMaxGridCells) return false;
  int d = 0;
  // The sum takes in the nearer-to-start cell and leaves out the other: from row 5 to row 2 it
  // adds rows 2, 3 and 4, which at 20 pixels each gives -60.
  for (int64_t i = std::min(from, to); i < std::max(from, to); ++i) d += size(i);
  *out = to >= from ? d : -d;
  return true;
}

// How many of the rows (or columns) from the first fit the extent, and the
// size they take.
template <typename Size>
int Fit(int64_t first, int64_t last, int extent, Size size, int* used) {
  int n = 0;
  *used = 0;
  for (int64_t i = first; i <= last && n < kMaxGridCells; ++i, ++n) {
    const int s = size(i);
    // Only whole cells count, unlike in CountCells: an extent of 50 with cells of 20 gives 2 and a
    // used size of 40. The result may be 0 when the first cell is already too large.
    if (*used + s > extent) break;
    *used += s;
  }
  return n;
}

}  // namespace

bool CellOffsetRect(const Worksheet* ws, int ppi_x, int ppi_y, int table, int32_t from_row, int from_column,
                    int32_t to_row, int to_column, RECT* out) {
  auto row = [&](int64_t r) { return RowPixelsAt(ws, table, static_cast<int32_t>(r), ppi_y); };
  auto column = [&](int64_t c) { return ColumnPixelsAt(ws, table, static_cast<int>(c), ppi_x); };
  int x, y;
  // `out` is written only when both distances are within reach. The rectangle is measured from the
  // top left corner of the `from` cell and may have negative coordinates.
  if (!Offset(from_column, to_column, column, &x) || !Offset(from_row, to_row, row, &y)) return false;
  *out = RECT{x, y, x + column(to_column), y + row(to_row)};
  return true;
}

void FitCellsInArea(const Worksheet* ws, int ppi_x, int ppi_y, int table, int32_t first_row, int first_column,
                    int width, int height, int32_t* rows, int* columns, SIZE* size) {
  int w = 0, h = 0;
  const int n = Fit(first_column, kMaxColumn, width, [&](int64_t c) {
    return ColumnPixelsAt(ws, table, static_cast<int>(c), ppi_x);
  }, &w);
  const int m = Fit(first_row, kMaxRow, height, [&](int64_t r) {
    return RowPixelsAt(ws, table, static_cast<int32_t>(r), ppi_y);
  }, &h);
  if (columns) *columns = n;
  if (rows) *rows = m;
  if (size) *size = SIZE{w, h};
}
