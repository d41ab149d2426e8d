// The cells of a pane's grid: gridlines at the columns' widths and the rows'
// heights, numbers right-aligned and texts left-aligned in their cells, the
// selection inverted but for its current cell, and the current cell's frame.
#include <algorithm>

#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "shell/AppState.h"
#include "shell/SheetWindow.h"
#include "shell/services/MessageWindows.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

void PaintCell(HDC dc, const Worksheet* ws, int table, int32_t row, int column, RECT cell) {
  double number;
  char text[257];
  if (!WorksheetGetText(ws, table, row, column, text, sizeof text - 1) || !text[0]) return;
  bool is_number = WorksheetGetNumber(ws, table, row, column, &number);
  RECT inside{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
  DrawText(dc, text, -1, &inside, (is_number ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

// The shown part of the selection, as a rectangle of the grid; false when none of it is shown.
bool SelectionRect(const SheetPane& pane, const RECT& area, RECT* out) {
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
    if (active_shown) ExcludeClipRect(dc, active.left + 1, active.top + 1, active.right - 2, active.bottom - 2);
    PatBlt(dc, block.left, block.top, block.right - block.left, block.bottom - block.top, DSTINVERT);
    RestoreDC(dc, saved);
  }
  if (!active_shown) return;
  // The current cell's frame, one pixel out at its left and top.
  int rop = SetROP2(dc, R2_NOT);
  HPEN old_pen = HPEN(SelectObject(dc, g_appState.thickPen ? HGDIOBJ(g_appState.thickPen) : GetStockObject(BLACK_PEN)));
  HBRUSH old_brush = HBRUSH(SelectObject(dc, GetStockObject(NULL_BRUSH)));
  Rectangle(dc, active.left - 1, active.top - 1, active.right, active.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  SetROP2(dc, rop);
}

}  // namespace

void PaintCells(HDC dc, const RECT& area, const CSheetWindow& object, const SheetPane& pane) {
  FillRect(dc, &area, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const Worksheet* ws = object.worksheet;
  if (!ws) return;
  int table = object.currentTable;
  bool gridlines = (ws->display_flags & kDisplayGridlines) != 0;
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  HPEN old_pen = HPEN(SelectObject(dc, grid));
  HFONT old_font = HFONT(SelectObject(dc, AppMessageWindows().normal_font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // At most a grid's worth of rows and columns, so rows or columns of no
  // size are passed over without walking on towards the sheet's last row.
  int y = area.top;
  for (int32_t n = 0, row = pane.firstRow; n < kMaxGridCells && row <= kMaxRow && y < area.bottom; ++n, ++row) {
    int height = RowPixels(ws, table, row);
    if (height == 0) continue;
    int x = area.left;
    for (int m = 0, column = pane.firstColumn; m < kMaxGridCells && column <= kMaxColumn && x < area.right;
         ++m, ++column) {
      int width = ColumnPixels(ws, table, column);
      if (width == 0) continue;
      RECT cell{x, y, x + width, y + height};
      PaintCell(dc, ws, table, row, column, cell);
      if (gridlines) {
        MoveTo(dc, cell.right - 1, cell.top);
        LineTo(dc, cell.right - 1, cell.bottom);
      }
      x += width;
    }
    if (gridlines) {
      MoveTo(dc, area.left, y + height - 1);
      LineTo(dc, area.right, y + height - 1);
    }
    y += height;
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_pen);
  DeleteObject(grid);
}

void PaintSheetGrid(HDC dc, HWND grid, const CSheetWindow& object, const SheetPane& pane, const RECT& update) {
  RECT client;
  GetClientRect(grid, &client);
  if (IsRectEmpty(&update) || IsRectEmpty(&client)) return;
  PaintCells(dc, client, object, pane);
  PaintSelection(dc, pane, client);
}
