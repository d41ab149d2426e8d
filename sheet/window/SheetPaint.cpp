// The screen grid of a pane: its cells painted through a memory bitmap, then
// the selection inverted but for its current cell, and the current cell's
// frame.
#include <algorithm>

#include "base/AppState.h"
#include "chart/ChartDoc.h"
#include "gfx/ViewMapping.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

// The shown part of the selection, as a rectangle of the grid; false when none of it is shown.
bool SelectionRect(const SheetPane& pane, const RECT& area, RECT* out) {
  // The anchor and the active corner can lie in either order, so min and max sort them, and the
  // top and left are then raised to the first row and column the pane shows. With anchor row 9,
  // active row 3 and firstRow 5 the block runs from row 5 to row 9. A selection that ends above or
  // left of the pane leaves the far side before the near one and is refused.
  const SheetSelection& s = pane.object->selection;
  int32_t top = std::max(std::min(s.anchor_row, s.active_row), pane.firstRow);
  int32_t bottom = std::max(s.anchor_row, s.active_row);
  int left = std::max<int>(std::min(s.anchor_column, s.active_column), pane.firstColumn);
  int right = std::max(s.anchor_column, s.active_column);
  if (bottom < top || right < left) return false;
  RECT first, last;
  if (!GridCellRect(pane, top, left, &first)) return false;
  int32_t rows;
  int columns;
  // The far corner is cut to the last visible cell before its rectangle is asked for: with
  // firstRow 5 and 20 rows counted, a selection down to row 100 ends at row 24.
  CountVisibleCells(PaneGrid(pane.self), pane, &rows, &columns);
  bottom = std::min(bottom, pane.firstRow + rows - 1);
  right = std::min(right, pane.firstColumn + columns - 1);
  if (!GridCellRect(pane, bottom, right, &last)) return false;
  *out = RECT{first.left, first.top, std::min(last.right, area.right), std::min(last.bottom, area.bottom)};
  return out->left < out->right && out->top < out->bottom;
}

void PaintSelection(HDC dc, const SheetPane& pane, const RECT& area) {
  const SheetSelection& s = pane.object->selection;
  RECT active{};
  bool active_shown = GridCellRect(pane, s.anchor_row, s.anchor_column, &active);
  RECT block;
  if (SelectionRect(pane, area, &block)) {
    int saved = SaveDC(dc);
    // The inside of the current cell leaves the clip region, so the inversion passes round it. For
    // a cell from x 10 to x 60 the pixels 11 to 57 are kept out. RestoreDC brings the old clip
    // back, which the frame below needs.
    if (active_shown) ExcludeClipRect(dc, active.left + 1, active.top + 1, active.right - 2, active.bottom - 2);
    PatBlt(dc, block.left, block.top, block.right - block.left, block.bottom - block.top, DSTINVERT);
    RestoreDC(dc, saved);
  }
  if (!active_shown) return;
  // The current cell's frame, one pixel out at its left and top.
  int rop = SetROP2(dc, R2_NOT);
  // Under R2_NOT the pen inverts what it covers, so its colour doesn't matter. The pen is shared
  // or a stock one and must not be deleted here.
  HPEN old_pen = HPEN(SelectObject(
      dc, AppInterfaceObjects().thickPen ? HGDIOBJ(AppInterfaceObjects().thickPen) : GetStockObject(BLACK_PEN)));
  HBRUSH old_brush = HBRUSH(SelectObject(dc, GetStockObject(NULL_BRUSH)));
  Rectangle(dc, active.left - 1, active.top - 1, active.right, active.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  SetROP2(dc, rop);
}

// The order matters: the selection inverts the pixels already there, so it comes after the
// background and the cells.
void PaintGridOn(HDC dc, const RECT& client, const CSheetWindow& object, const SheetPane& pane) {
  FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
  CellPaintRequest request = ScreenPaintRequest(object, pane, client);
  request.measuringDc = dc;
  // NUMCOLORS is -1 on devices of more than 256 colours, so the test for a positive count keeps
  // those from being taken for monochrome.
  if (GetDeviceCaps(dc, NUMCOLORS) > 0 && GetDeviceCaps(dc, NUMCOLORS) < 3) request.flags |= kPaintMono;
  PaintCells(dc, object.worksheet, request);
  PaintSelection(dc, pane, client);
}

}  // namespace

// The measuring device stays null here; PaintGridOn sets it before painting.
CellPaintRequest ScreenPaintRequest(const CSheetWindow& object, const SheetPane& pane, const RECT& client) {
  CellPaintRequest r{};
  r.table = object.currentTable;
  r.firstRow = pane.firstRow;
  r.firstColumn = pane.firstColumn;
  r.numberFormats = object.document ? object.document->numberFormats : HGLOBAL();
  r.document = object.document;
  r.highlights = object.highlightList;
  r.selection = object.selection;
  SelectionToRange(object.selection, &r.selectionRange);
  r.width = static_cast<int16_t>(client.right);
  r.height = static_cast<int16_t>(client.bottom);
  r.flags = kPaintScreen;
  if (object.worksheet && (object.worksheet->display_flags & kDisplayGridlines)) r.flags |= kPaintGridlines;
  r.ppiX = AppDisplayResolution().x;
  r.ppiY = AppDisplayResolution().y;
  return r;
}

void PaintSheetGrid(HDC dc, HWND grid, const CSheetWindow& object, const SheetPane& pane, const RECT& update) {
  RECT client;
  GetClientRect(grid, &client);
  if (IsRectEmpty(&update) || IsRectEmpty(&client) || !object.worksheet) return;
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap is made to match the window's device, because a new memory device holds a
  // monochrome bitmap of one pixel and would give a monochrome one.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : HBITMAP();
  // Short of memory, the grid is painted straight onto the window.
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    PaintGridOn(dc, client, object, pane);
    return;
  }
  HBITMAP old = HBITMAP(SelectObject(memory, bitmap));
  PaintGridOn(memory, client, object, pane);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  // A bitmap can't be deleted while a device has it selected, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}
