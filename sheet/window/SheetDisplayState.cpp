// What a spreadsheet window shows, as a window record of a document keeps it:
// the table, the selection, the splits and each pane's first row and column.
// A record read from a file is taken only when all of it fits the window's
// worksheet and the sheet's limits.
#include <algorithm>

#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetWindow.h"

namespace {

constexpr int kPaneIds[4] = {IDC_SHEET_PANE_TL, IDC_SHEET_PANE_BL, IDC_SHEET_PANE_TR, IDC_SHEET_PANE_BR};

bool RowOk(int32_t row) { return row >= 0 && row <= kMaxRow; }
bool ColumnOk(int column) { return column >= 0 && column <= kMaxColumn; }

bool Fits(const SheetDisplayState& s, const Worksheet* ws) {
  int tables = WorksheetTableCount(ws);
  const SheetSelection& sel = s.selection;
  if (s.table >= tables || sel.anchor_table != s.table || sel.active_table != s.table) return false;
  if (!RowOk(sel.anchor_row) || !RowOk(sel.active_row)) return false;
  if (!ColumnOk(sel.anchor_column) || !ColumnOk(sel.active_column)) return false;
  if (s.verticalSplit < 0 || s.horizontalSplit < 0) return false;
  for (int i = 0; i < 4; ++i)
    if (!RowOk(s.firstRows[i]) || !ColumnOk(s.firstColumns[i])) return false;
  return true;
}

}  // namespace

bool GetSheetDisplayState(HWND window, SheetDisplayState* out) {
  const CSheetWindow* object = SheetWindowObject(window);
  if (!object || !out) return false;
  *out = SheetDisplayState{};
  out->table = object->currentTable;
  out->selection = object->selection;
  out->verticalSplit = object->verticalSplit;
  out->horizontalSplit = object->horizontalSplit;
  for (int i = 0; i < 4; ++i)
    if (const SheetPane* pane = SheetPaneRecord(GetDlgItem(window, kPaneIds[i]))) {
      out->firstRows[i] = pane->firstRow;
      out->firstColumns[i] = pane->firstColumn;
    }
  return true;
}

bool SetSheetDisplayState(HWND window, const SheetDisplayState& state) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return false;
  bool fits = Fits(state, object->worksheet);
  SheetDisplayState s = fits ? state : SheetDisplayState{};
  object->currentTable = s.table;
  object->selection = s.selection;
  for (int i = 0; i < 4; ++i)
    if (SheetPane* pane = SheetPaneRecord(GetDlgItem(window, kPaneIds[i]))) {
      pane->firstRow = s.firstRows[i];
      pane->firstColumn = s.firstColumns[i];
    }
  LayoutSheetPanes(window, s.verticalSplit, s.horizontalSplit);
  RefreshPaneScrollBars(window);
  ShowCellInEntryBar(object->worksheet, s.table, s.selection.anchor_row, s.selection.anchor_column, true);
  // The panes may have painted the window's first state already.
  SheetWindowInvalidate(window, false);
  return fits;
}
