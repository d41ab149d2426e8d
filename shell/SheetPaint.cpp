// The cells of a pane's grid: light grey gridlines at the columns' widths and
// the rows' heights, numbers right-aligned and texts left-aligned in their cells.
#include <algorithm>

#include "sheet/CellFormat.h"
#include "sheet/CellStore.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "shell/AppState.h"
#include "shell/SheetWindow.h"
#include "shell/ViewMapping.h"
#include "shell/services/MessageWindows.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

constexpr int32_t kLastRow = 0x7FFFFFE;
constexpr int kLastColumn = 2046;

// A size in twips as screen pixels; the default when the sheet keeps none.
int CellPixels(int twips, int ppi, int fallback) {
  if (twips < 0) return fallback;
  return MulDiv(twips, ppi, 1440);
}

void PaintCell(HDC dc, const Worksheet* ws, int table, int32_t row, int column, RECT cell) {
  double number;
  char text[256];
  if (!WorksheetGetText(ws, table, row, column, text, sizeof text - 1) || !text[0]) return;
  bool is_number = WorksheetGetNumber(ws, table, row, column, &number);
  RECT inside{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
  DrawText(dc, text, -1, &inside, (is_number ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

}  // namespace

void PaintCells(HDC dc, const RECT& area, const CSheetWindow& object, const SheetPane& pane) {
  FillRect(dc, &area, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const Worksheet* ws = object.worksheet;
  if (!ws) return;
  const DisplayResolution& ppi = AppDisplayResolution();
  int table = object.currentTable;
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  HPEN old_pen = HPEN(SelectObject(dc, grid));
  HFONT old_font = HFONT(SelectObject(dc, AppMessageWindows().normal_font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // Every walk stops at the grid's edge, so rows or columns of no size end it too.
  int y = area.top;
  for (int32_t row = pane.firstRow; row <= kLastRow && y < area.bottom; ++row) {
    int height = std::max(0, CellPixels(GetRowHeight(ws, table, row, nullptr), ppi.y, g_appState.sheetRowHeight));
    if (height == 0) break;
    int x = area.left;
    for (int column = pane.firstColumn; column <= kLastColumn && x < area.right; ++column) {
      int width = std::max(0, CellPixels(GetColumnWidth(ws, table, column, nullptr), ppi.x, g_appState.sheetColumnWidth));
      if (width == 0) continue;  // a hidden column
      RECT cell{x, y, x + width, y + height};
      PaintCell(dc, ws, table, row, column, cell);
      MoveTo(dc, cell.right - 1, cell.top);
      LineTo(dc, cell.right - 1, cell.bottom);
      x += width;
    }
    MoveTo(dc, area.left, y + height - 1);
    LineTo(dc, area.right, y + height - 1);
    y += height;
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_pen);
  DeleteObject(grid);
}
