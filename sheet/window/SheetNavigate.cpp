// Moving a spreadsheet window's view and selection: the navigation keys,
// scrolling a cell into view, the panes' scroll extents and thumbs, and
// switching tables.
#include <algorithm>
#include <cstdint>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "sheet/SheetNavigation.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetWindow.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

// Turns navigation commands and scroll bar codes into new view positions and selections for the
// sheet window's four panes. Positions live in each pane's SheetPane record, written by
// SetFirstRow and SetFirstColumn to the pane and the partner sharing that axis; the selection and
// row header width live in CSheetWindow. NavigateSheet gets a cell from Target, stores the
// selection and calls ScrollCellIntoView, while scroll bar moves leave the selection alone.
// AfterScroll must follow a change of position to bring thumbs, header width and drawing into
// line. SetPaneScrollExtent has to run before SetPaneScrollBars, which scales by the extents it
// stores.
constexpr int kPanes[] = {IDC_SHEET_PANE_BL, IDC_SHEET_PANE_TR, IDC_SHEET_PANE_BR, IDC_SHEET_PANE_TL};
constexpr int32_t kRowSpan = 0x8000000;  // one past the last row

// Panes 10 and 11 show the same columns, as do 12 and 13; 10 and 12 the same
// rows, as do 11 and 13.
int ColumnPartner(int id) {
  return id == IDC_SHEET_PANE_TL   ? IDC_SHEET_PANE_BL
         : id == IDC_SHEET_PANE_BL ? IDC_SHEET_PANE_TL
         : id == IDC_SHEET_PANE_TR ? IDC_SHEET_PANE_BR
                                   : IDC_SHEET_PANE_TR;
}
int RowPartner(int id) {
  return id == IDC_SHEET_PANE_TL   ? IDC_SHEET_PANE_TR
         : id == IDC_SHEET_PANE_TR ? IDC_SHEET_PANE_TL
         : id == IDC_SHEET_PANE_BL ? IDC_SHEET_PANE_BR
                                   : IDC_SHEET_PANE_BL;
}

SheetPane* PartnerRecord(HWND pane, int id) { return SheetPaneRecord(GetDlgItem(GetParent(pane), id)); }

// Writes the records and draws nothing, so the caller has to run AfterScroll afterwards. Both
// panes of a row pair must hold the same first row, or their cells would no longer line up across
// the split.
void SetFirstRow(HWND pane, SheetPane* rec, int32_t row) {
  rec->firstRow = row;
  if (SheetPane* p = PartnerRecord(pane, RowPartner(rec->paneId))) p->firstRow = row;
}

// The record holds 16 bits, so callers bring the column into the sheet's range before calling.
void SetFirstColumn(HWND pane, SheetPane* rec, int column) {
  rec->firstColumn = static_cast<int16_t>(column);
  if (SheetPane* p = PartnerRecord(pane, ColumnPartner(rec->paneId))) p->firstColumn = static_cast<int16_t>(column);
}

// The thumbs of the pane and its partners, and a wider row header when the
// rows now shown need one.
void AfterScroll(HWND pane, const SheetPane& rec) {
  HWND window = GetParent(pane);
  SetPaneScrollBars(pane);
  for (int id : {RowPartner(rec.paneId), ColumnPartner(rec.paneId)}) SetPaneScrollBars(GetDlgItem(window, id));
  CSheetWindow* object = rec.object;
  int width = NeededRowHeaderWidth(window);
  // The width is shared by the whole window, so it is stored first and then each pane gets a
  // WM_SIZE with its unchanged client size, which makes it handle a resize with the new width in
  // place. An unchanged width skips this work.
  if (object && width != object->rowHeaderWidth) {
    object->rowHeaderWidth = static_cast<int16_t>(width);
    for (int id : kPanes)
      if (HWND p = GetDlgItem(window, id)) {
        RECT r;
        GetClientRect(p, &r);
        SendMessage(p, WM_SIZE, 0, MAKELPARAM(r.right, r.bottom));
      }
  }
  SheetWindowInvalidate(window, false);
}

// Works out the cell a command leads to without touching the selection or the view. Arrow keys at
// the sheet's edge and unknown commands set *handled to false, which makes NavigateSheet stop;
// page commands clamp at the edge and still count as handled.
SheetCell Target(HWND pane, const SheetPane& rec, UINT command, SheetCell at, bool* handled) {
  const CSheetWindow& object = *rec.object;
  int32_t rows, back_rows;
  int columns, back_columns;
  HWND grid = PaneGrid(pane);
  CountVisibleCells(grid, rec, &rows, &columns);
  // Moves toward the start use the backward count and moves toward the end the forward one, as the
  // two can differ when cell sizes do.
  CountVisibleCellsBackward(grid, rec, &back_rows, &back_columns);
  *handled = true;
  switch (command) {
    case IDM_KEY_PAGE_UP: at.row = std::max<int32_t>(0, at.row - back_rows); break;
    case IDM_KEY_PAGE_DOWN: at.row = std::min<int32_t>(kMaxRow, at.row + rows); break;
    case IDM_KEY_HOME: at.column = 0; break;
    case IDM_KEY_LEFT:
      *handled = at.column > 0;
      // The flag serves as the step, 1 or 0: from column 3 it gives 2, and at column 0 nothing is
      // subtracted.
      at.column -= *handled;
      break;
    case IDM_KEY_UP:
      *handled = at.row > 0;
      at.row -= *handled;
      break;
    case IDM_KEY_RIGHT:
      *handled = at.column < kMaxColumn;
      at.column += *handled;
      break;
    case IDM_KEY_DOWN:
      *handled = at.row < kMaxRow;
      at.row += *handled;
      break;
    case IDM_KEY_TAB:
    case IDM_KEY_CTRL_PAGE_DOWN: at.column = std::min<int>(kMaxColumn, at.column + columns); break;
    case IDM_KEY_BACK_TAB:
    case IDM_KEY_CTRL_PAGE_UP: at.column = std::max(0, at.column - back_columns); break;
    case IDM_KEY_CTRL_END: {
      int32_t used_rows = 0;
      int16_t used_columns = 0;
      WorksheetTableSize(object.worksheet, object.currentTable, &used_rows, &used_columns);
      // The table size is a count, so the last used cell is one less: 20 rows by 5 columns gives
      // row 19, column 4. An empty table would give -1 and is held at 0, 0.
      at = SheetCell{std::max<int32_t>(used_rows - 1, 0), std::max(used_columns - 1, 0)};
      break;
    }
    case IDM_KEY_CTRL_HOME: at = SheetCell{0, 0}; break;
    case IDM_KEY_CTRL_LEFT:
    case IDM_KEY_CTRL_UP:
    case IDM_KEY_CTRL_RIGHT:
    case IDM_KEY_CTRL_DOWN:
      at = SheetBlockJump(object.worksheet, object.currentTable, at.row, at.column, command);
      break;
    default: *handled = false; break;
  }
  return at;
}

// The page commands of the scroll bars move the view only.
void PageView(HWND pane, SheetPane* rec, UINT command) {
  int32_t rows, back_rows;
  int columns, back_columns;
  HWND grid = PaneGrid(pane);
  CountVisibleCells(grid, *rec, &rows, &columns);
  CountVisibleCellsBackward(grid, *rec, &back_rows, &back_columns);
  switch (command) {
    case IDM_KEY_PAGE_UP: SetFirstRow(pane, rec, std::max<int32_t>(0, rec->firstRow - back_rows)); break;
    // Stops where the last page still fills the pane: with 25 rows visible, firstRow goes no
    // further than kRowSpan - 25.
    case IDM_KEY_PAGE_DOWN: SetFirstRow(pane, rec, std::min<int32_t>(rec->firstRow + rows, kRowSpan - rows)); break;
    case IDM_KEY_TAB:
      SetFirstColumn(pane, rec, std::min<int>(rec->firstColumn + columns, kMaxColumn + 1 - columns));
      break;
    case IDM_KEY_BACK_TAB: SetFirstColumn(pane, rec, std::max(0, rec->firstColumn - back_columns)); break;
    default: return;
  }
  AfterScroll(pane, *rec);
}

}  // namespace

// Maps a position to a thumb from 0 to 1024: position 50 in an extent of 200 gives 256. The extent
// is tested first, which prevents a division by zero and makes an empty extent give 1024 even at
// position 0. The 64-bit arguments matter because a large row number times 1024 does not fit in 32
// bits.
int PaneScrollThumb(int64_t position, int64_t extent) {
  if (extent <= 0 || position >= extent) return 1024;
  if (position <= 0) return 0;
  return static_cast<int>(position * 1024 / extent);
}

void SetPaneScrollBars(HWND pane) {
  const SheetPane* rec = SheetPaneRecord(pane);
  if (!rec) return;
  if (HWND bar = GetDlgItem(pane, IDC_SHEET_VSCROLL))
    SetScrollPos(bar, SB_CTL, PaneScrollThumb(rec->firstRow, rec->rowExtent), TRUE);
  if (HWND bar = GetDlgItem(pane, IDC_SHEET_HSCROLL))
    SetScrollPos(bar, SB_CTL, PaneScrollThumb(rec->firstColumn, rec->columnExtent), TRUE);
}

// Estimates how many default-sized cells fit in the MDI client area after taking off the scroll
// bars, less one. A height of 620 with a 20-pixel bar and 20-pixel cells gives 600 / 20 - 1 = 29
// rows. Without an MDI client the rectangle stays empty, the sizes go negative and the results are
// held at 0.
void GridCapacity(int32_t* rows, int* columns) {
  RECT r{};
  if (AppMdiClient()) GetClientRect(AppMdiClient(), &r);
  int h = r.bottom - GetSystemMetrics(SM_CYHSCROLL), w = r.right - GetSystemMetrics(SM_CXVSCROLL);
  *rows = std::max(0, h / std::max(1, AppDefaultCellSize().height) - 1);
  *columns = std::max(0, w / std::max(1, AppDefaultCellSize().width) - 1);
}

// The extent is the larger of the used area and what fits by GridCapacity, so a nearly empty table
// still gets a usable scroll range: 10 used rows with room for 29 gives 29, while 500 used rows
// gives 500.
void SetPaneScrollExtent(HWND pane) {
  SheetPane* rec = SheetPaneRecord(pane);
  if (!rec || !rec->object) return;
  int32_t used_rows = 0, fit_rows;
  int16_t used_columns = 0;
  int fit_columns;
  WorksheetTableSize(rec->object->worksheet, rec->object->currentTable, &used_rows, &used_columns);
  GridCapacity(&fit_rows, &fit_columns);
  rec->rowExtent = std::max(used_rows, fit_rows);
  rec->columnExtent = static_cast<int16_t>(std::max<int>(used_columns, fit_columns));
}

void RefreshPaneScrollBars(HWND window) {
  if (!window) return;
  for (int id : kPanes) {
    HWND pane = GetDlgItem(window, id);
    SetPaneScrollExtent(pane);
    SetPaneScrollBars(pane);
  }
}

// Takes the furthest row reached by any pane, since the panes share one header width: panes at
// rows 0 and 990 showing 25 rows each give 1015. The result depends on the current first rows, so
// it must be asked for again after scrolling.
int NeededRowHeaderWidth(HWND window) {
  int32_t largest = 0;
  for (int id : kPanes) {
    HWND pane = GetDlgItem(window, id);
    const SheetPane* rec = SheetPaneRecord(pane);
    if (!rec) continue;
    int32_t rows;
    CountVisibleCells(PaneGrid(pane), *rec, &rows, nullptr);
    largest = std::max(largest, rec->firstRow + rows);
  }
  return RowHeaderWidth(largest > kMaxRow ? 0x7FFFFFF : largest);
}

// With update set, the children are painted before the call returns, which keeps the picture in
// step during key repeat and thumb dragging; otherwise painting waits for the message loop. Panes
// with an empty client area are skipped.
void SheetWindowInvalidate(HWND window, bool update) {
  if (!window) return;
  for (int id : kPanes) {
    HWND pane = GetDlgItem(window, id);
    RECT r{};
    if (!pane) continue;
    GetClientRect(pane, &r);
    if (r.right <= 0 || r.bottom <= 0) continue;
    for (int child : {IDC_SHEET_CORNER, IDC_SHEET_CELLS, IDC_SHEET_ROWS, IDC_SHEET_COLS})
      if (HWND w = GetDlgItem(pane, child)) {
        InvalidateRect(w, nullptr, FALSE);
        if (update) UpdateWindow(w);
      }
  }
}

// Moves the view as little as needed and returns whether it moved; if it did not, nothing is
// redrawn, so a caller that changed the selection must invalidate the window itself.
bool ScrollCellIntoView(HWND pane, int32_t row, int column) {
  SheetPane* rec = SheetPaneRecord(pane);
  if (!rec) return false;
  int32_t rows;
  int columns;
  CountVisibleCells(PaneGrid(pane), *rec, &rows, &columns);
  int32_t first_row = rec->firstRow;
  int first_column = rec->firstColumn;
  if (row < first_row)
    first_row = row;
  else if (row >= first_row + rows - 1)
    first_row = std::min(row, row - rows + 2);
  if (column < first_column)
    first_column = column;
  else if (column >= first_column + columns - 1)
    first_column = std::min(column, column - columns + 2);
  if (first_row == rec->firstRow && first_column == rec->firstColumn) return false;
  SetFirstRow(pane, rec, std::max<int32_t>(first_row, 0));
  SetFirstColumn(pane, rec, std::max(first_column, 0));
  AfterScroll(pane, *rec);
  return true;
}

// With move false the command just pages the view; otherwise it moves the selection and brings the
// new cell into view. Nothing is changed when the pane has no worksheet.
void NavigateSheet(HWND pane, UINT command, bool move) {
  SheetPane* rec = SheetPaneRecord(pane);
  if (!rec || !rec->object || !rec->object->worksheet) return;
  if (!move) {
    PageView(pane, rec, command);
    return;
  }
  if (command == IDM_GOTO_PAGE) {
    GoToCellCommand(GetParent(pane), pane);
    return;
  }
  CSheetWindow& object = *rec->object;
  SheetSelection& s = object.selection;
  // Back-tab is excluded because Shift is part of that key combination and would otherwise extend
  // the selection.
  bool extend = GetKeyState(VK_SHIFT) < 0 && command != IDM_KEY_BACK_TAB;
  // Extending moves the active corner and keeps the anchor; a plain move starts from the anchor
  // and collapses the selection. With anchor row 2 and active row 5, Shift+Down makes the active
  // row 6, while Down puts both at row 3.
  SheetCell from = extend ? SheetCell{s.active_row, s.active_column} : SheetCell{s.anchor_row, s.anchor_column};
  bool handled = false;
  SheetCell to = Target(pane, *rec, command, from, &handled);
  if (!handled) return;
  s.active_row = to.row;
  s.active_column = static_cast<int16_t>(to.column);
  if (!extend) {
    s.anchor_row = to.row;
    s.anchor_column = static_cast<int16_t>(to.column);
  }
  // A selection stretched from the first row to the last keeps its vertical position, as passing
  // the current first row asks for no scroll on that axis; otherwise the view would leap to the
  // sheet's end. Rows work the same way.
  bool whole_column = extend && s.anchor_row == 0 && to.row == kMaxRow;
  bool whole_row = extend && s.anchor_column == 0 && to.column == kMaxColumn;
  ScrollCellIntoView(pane, whole_column ? rec->firstRow : to.row, whole_row ? rec->firstColumn : to.column);
  SheetWindowInvalidate(GetParent(pane), true);
  NotifyRangeHighlighter();
}

// Returns the table's index once it is current. An index out of range changes nothing and returns
// the number of tables, so -1 serves to ask for the count. A window without a worksheet gives 0.
int SheetWindowSelectTable(HWND window, int table) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object || !object->worksheet) return 0;
  int count = WorksheetTableCount(object->worksheet);
  if (table < 0 || table >= count) return count;
  if (table == object->currentTable) return table;
  object->currentTable = static_cast<uint8_t>(table);
  SheetSelection& s = object->selection;
  s.anchor_table = s.active_table = static_cast<uint8_t>(table);
  // The selection shrinks to its anchor cell, whose row and column carry over to the new table.
  s.active_row = s.anchor_row;
  s.active_column = s.anchor_column;
  RECT strip{0, object->tabTop, 32767, object->tabTop + object->tabHeight};
  InvalidateRect(window, &strip, FALSE);
  SheetWindowInvalidate(window, false);
  ShowCellInEntryBar(object->worksheet, table, s.anchor_row, s.anchor_column, true);
  return table;
}

void ScrollPaneRows(HWND pane, int code, int thumb) {
  SheetPane* rec = SheetPaneRecord(pane);
  if (!rec) return;
  int32_t rows;
  CountVisibleCells(PaneGrid(pane), *rec, &rows, nullptr);
  switch (code) {
    case SB_LINEUP:
      if (rec->firstRow == 0) return;
      SetFirstRow(pane, rec, rec->firstRow - 1);
      break;
    case SB_LINEDOWN:
      if (rec->firstRow + rows - 1 >= kMaxRow) return;
      SetFirstRow(pane, rec, rec->firstRow + 1);
      break;
    // The page codes return here because PageView has already run AfterScroll.
    case SB_PAGEUP: NavigateSheet(pane, IDM_KEY_PAGE_UP, false); return;
    case SB_PAGEDOWN: NavigateSheet(pane, IDM_KEY_PAGE_DOWN, false); return;
    case SB_THUMBTRACK:
      // The reverse of PaneScrollThumb: thumb 256 in an extent of 200 gives row 50. The product is
      // taken in 64 bits to avoid overflow.
      SetFirstRow(pane, rec, static_cast<int32_t>(std::min<int64_t>(int64_t{rec->rowExtent} * thumb / 1024, kMaxRow)));
      break;
    case SB_THUMBPOSITION:
      // Tracking has already moved the view, so the release just leaves the thumb where it was
      // dropped.
      if (HWND bar = GetDlgItem(pane, IDC_SHEET_VSCROLL)) SetScrollPos(bar, SB_CTL, thumb, TRUE);
      return;
    default: return;
  }
  AfterScroll(pane, *rec);
  SheetWindowInvalidate(GetParent(pane), true);
}

void ScrollPaneColumns(HWND pane, int code, int thumb) {
  SheetPane* rec = SheetPaneRecord(pane);
  if (!rec) return;
  int columns;
  CountVisibleCells(PaneGrid(pane), *rec, nullptr, &columns);
  switch (code) {
    case SB_LINEUP:
      if (rec->firstColumn == 0) return;
      SetFirstColumn(pane, rec, rec->firstColumn - 1);
      break;
    case SB_LINEDOWN:
      if (rec->firstColumn + columns - 1 >= kMaxColumn) return;
      SetFirstColumn(pane, rec, rec->firstColumn + 1);
      break;
    // Back-tab and tab are the commands PageView uses for paging by columns.
    case SB_PAGEUP: NavigateSheet(pane, IDM_KEY_BACK_TAB, false); return;
    case SB_PAGEDOWN: NavigateSheet(pane, IDM_KEY_TAB, false); return;
    case SB_THUMBTRACK:
      // MulDiv rounds to the nearest column, unlike the row version, which truncates: thumb 100 in
      // an extent of 26 gives 2.54 and so column 3.
      SetFirstColumn(pane, rec, std::min(MulDiv(thumb, rec->columnExtent, 1024), static_cast<int>(kMaxColumn)));
      break;
    case SB_THUMBPOSITION:
      if (HWND bar = GetDlgItem(pane, IDC_SHEET_HSCROLL)) SetScrollPos(bar, SB_CTL, thumb, TRUE);
      return;
    default: return;
  }
  AfterScroll(pane, *rec);
  SheetWindowInvalidate(GetParent(pane), true);
}
