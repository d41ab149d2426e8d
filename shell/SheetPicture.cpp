// The clipboard's picture of a range of cells: a metafile at 2540 units per
// inch of at most 10 by 10 inches of cells, with a white margin round them.
#include <algorithm>

#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "shell/AppState.h"
#include "shell/SheetWindow.h"
#include "shell/services/MessageBox.h"
#include "win/gdi.h"
#include "win/gdi/MetaFile.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

constexpr int kUnitsPerInch = 2540;   // 0.01 mm
constexpr int kPictureLimit = 25400;  // 10 inches
// A twip is 1/1440 inch, so 20 / 1440 * 2540 gives 35.3, cut to 35.
constexpr int kMargin = 35;           // 20 twips

// How many of the columns (or rows) from the first fit the limit, at least
// one, and the size they take; at most a grid's worth is measured.
template <typename Size>
int FitLimit(int64_t first, int64_t last, Size size, int* extent) {
  int n = 0;
  *extent = 0;
  for (int64_t i = first; i <= last && n < kMaxGridCells; ++i) {
    int s = size(i);
    // With 20000 units taken, a next column of 6000 would make 26000 and ends the count. The n > 0
    // test keeps a single oversized column from giving an empty picture.
    if (n > 0 && *extent + s > kPictureLimit) break;
    *extent += s;
    ++n;
  }
  return n;
}

}  // namespace

// On success the caller owns both the returned block and the metafile whose handle it holds.
// Freeing the block alone would leave the metafile behind.
HGLOBAL CopyRangeAsMetafile(const Worksheet* ws, const CellRange& range) {
  if (!ws) return HGLOBAL();
  HCURSOR old_cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  HGLOBAL picture = GlobalAlloc(GHND, sizeof(METAFILEPICT));
  if (!picture) {
    SetCursor(old_cursor);
    NoMemoryMessage();
    return HGLOBAL();
  }
  int table = range.first_table;
  int width = 0, height = 0;
  // The counts FitLimit returns are not needed here: the extents it stores are what bound the
  // painting.
  FitLimit(
      range.first_column, RangeLastColumn(range),
      [&](int64_t c) { return ColumnPixelsAt(ws, table, static_cast<int>(c), kUnitsPerInch); }, &width);
  FitLimit(
      range.first_row, RangeLastRow(range),
      [&](int64_t r) { return RowPixelsAt(ws, table, static_cast<int32_t>(r), kUnitsPerInch); }, &height);
  HDC dc = CreateMetaFile(nullptr);
  HDC screen = GetDC(HWND());
  if (dc) {
    // Logical -35 becomes the left and top edge, so the first cell starts at 0 with the margin
    // before it.
    SetWindowOrg(dc, -kMargin, -kMargin);
    SetWindowExt(dc, width, height);
    RECT white{-kMargin / 2, -kMargin / 2, width + kMargin / 2, height + kMargin / 2};
    FillRect(dc, &white, HBRUSH(GetStockObject(WHITE_BRUSH)));
    CellPaintRequest r{};
    r.table = static_cast<uint8_t>(table);
    r.firstRow = range.first_row;
    r.firstColumn = range.first_column;
    r.width = static_cast<int16_t>(width);
    r.height = static_cast<int16_t>(height);
    // A metafile DC only records and cannot answer questions about text sizes, so measuring goes
    // through the screen's DC.
    r.measuringDc = screen;
    bool gridlines = (ws->print_flags & kPrintGridlines) != 0;
    r.flags = gridlines ? kPaintGridlines : 0;
    int colours = GetDeviceCaps(screen, NUMCOLORS);
    // NUMCOLORS is -1 on devices of more than 256 colours, so the test for a positive count keeps
    // those from being taken as monochrome.
    if (colours > 0 && colours < 3) r.flags |= kPaintMono;
    r.ppiX = r.ppiY = kUnitsPerInch;
    PaintCells(dc, ws, r);
    if (gridlines) {
      // The pen is as wide as the margin and is centred on it: drawn at -17, its 35 units reach
      // from about -35 to 0.
      HPEN frame = CreatePen(PS_SOLID, kMargin, RGB(0, 0, 0));
      HPEN old_pen = HPEN(SelectObject(dc, frame));
      HBRUSH old_brush = HBRUSH(SelectObject(dc, GetStockObject(NULL_BRUSH)));
      Rectangle(dc, -kMargin / 2, -kMargin / 2, width + kMargin / 2, height + kMargin / 2);
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      DeleteObject(frame);
    }
  }
  ReleaseDC(HWND(), screen);
  // Closing ends the recording and uses up the DC, so everything drawn, and the restoring of the
  // old pen and brush, has to come before.
  HMETAFILE metafile = dc ? CloseMetaFile(dc) : HMETAFILE();
  SetCursor(old_cursor);
  if (!metafile) {
    GlobalFree(picture);
    return HGLOBAL();
  }
  DataLock<METAFILEPICT> p(picture);
  // In this mode the extents are in 0.01 mm, which is why the cells were measured at 2540 units
  // per inch: a width of 5000 becomes 5070 with its margins, or 50.7 mm.
  p->mm = MM_ANISOTROPIC;
  p->xExt = static_cast<int16_t>(width + 2 * kMargin);
  p->yExt = static_cast<int16_t>(height + 2 * kMargin);
  p->hMF = metafile;
  return picture;
}
