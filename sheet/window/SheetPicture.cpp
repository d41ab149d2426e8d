// The clipboard's picture of a range of cells: a metafile at 2540 units per
// inch of at most 10 by 10 inches of cells, with a white margin round them.
#include <algorithm>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "win/gdi.h"
#include "win/gdi/MetaFile.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

constexpr int kUnitsPerInch = 2540;   // 0.01 mm
constexpr int kPictureLimit = 25400;  // 10 inches
constexpr int kMargin = 35;           // 20 twips

}  // namespace

// Returns a block holding a METAFILEPICT, which the caller then owns, or null when there is no
// worksheet or a step fails. The block is allocated before any drawing, so a lack of memory shows
// early.
HGLOBAL CopyRangeAsMetafile(const Worksheet* ws, const CellRange& range) {
  if (!ws) return HGLOBAL();
  HCURSOR old_cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  HGLOBAL picture = GlobalAlloc(GHND, sizeof(METAFILEPICT));
  if (!picture) {
    SetCursor(old_cursor);
    NoMemoryMessage();
    return HGLOBAL();
  }
  // The range cut to what fits 10 by 10 inches, at least one row and column.
  int table = range.first_table;
  int32_t rows = 0;
  int columns = 0;
  FitCellsInArea(ws, kUnitsPerInch, kUnitsPerInch, table, range.first_row, range.first_column, kPictureLimit,
                 kPictureLimit, &rows, &columns, nullptr);
  // With first_row 4 and 10 rows fitting, the last row is 13, even if the range runs on to row 20.
  // A first row too tall to fit still counts as one.
  const int32_t last_row = static_cast<int32_t>(std::min<int64_t>(RangeLastRow(range), range.first_row + std::max(rows, 1) - 1));
  const int last_column = static_cast<int>(std::min<int64_t>(RangeLastColumn(range), range.first_column + std::max(columns, 1) - 1));
  RECT size{};
  CellOffsetRect(ws, kUnitsPerInch, kUnitsPerInch, table, range.first_row, range.first_column, last_row, last_column,
                 &size);
  const int width = size.right, height = size.bottom;
  HDC dc = CreateMetaFile(nullptr);
  // A metafile device can't be queried for text sizes or colours, so the screen's device stands in
  // for both below.
  HDC screen = GetDC(HWND());
  if (dc) {
    // The negative origin puts the cells, drawn from 0, 0, one margin inside the picture.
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
    r.measuringDc = screen;
    bool gridlines = (ws->print_flags & kPrintGridlines) != 0;
    r.flags = gridlines ? kPaintGridlines : 0;
    int colours = GetDeviceCaps(screen, NUMCOLORS);
    if (colours > 0 && colours < 3) r.flags |= kPaintMono;
    r.ppiX = r.ppiY = kUnitsPerInch;
    PaintCells(dc, ws, r);
    if (gridlines) {
      // The pen is as wide as the margin and runs along its middle, about 17 units out, so its
      // stroke fills the margin and ends near the cells' edge.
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
  HMETAFILE metafile = dc ? CloseMetaFile(dc) : HMETAFILE();
  SetCursor(old_cursor);
  if (!metafile) {
    // Without a metafile the block would describe nothing, so it is freed here.
    GlobalFree(picture);
    return HGLOBAL();
  }
  DataLock<METAFILEPICT> p(picture);
  // For MM_ANISOTROPIC the extents are read in 0.01 mm, which is what 2540 units per inch are, so
  // they need no scaling: a width of 5000 gives 5070 with both margins.
  p->mm = MM_ANISOTROPIC;
  p->xExt = static_cast<int16_t>(width + 2 * kMargin);
  p->yExt = static_cast<int16_t>(height + 2 * kMargin);
  // The block now carries the metafile. Freeing the block alone doesn't free it; DeleteMetaFile
  // has to be called as well.
  p->hMF = metafile;
  return picture;
}
