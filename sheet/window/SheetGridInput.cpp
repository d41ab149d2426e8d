// The cell grid of a pane: its paint with the in-cell edit placed over the
// entry's cell, typed characters handed to the entry bar, and cells selected
// with the mouse, extending the selection or pointing at references.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/EntryBar.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetWindow.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

// Runs from button down to button up, so a selection goes on scrolling while the mouse rests
// outside the grid and sends no moves.
constexpr UINT kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 25;

SheetPane* GridPane(HWND grid) { return SheetPaneRecord(GetParent(grid)); }

void PlaceInCellEdit(HWND grid, const SheetPane& pane) {
  const CSheetWindow* object = pane.object;
  // The window has one in-cell edit, and only the pane whose grid is its parent places it;
  // painting another pane leaves it alone.
  if (!object || !object->cellEdit || GetParent(object->cellEdit) != grid) return;
  RECT cell;
  if (IsCellVisible(grid, pane, object->entryTarget.anchor_row, object->entryTarget.anchor_column, &cell)) {
    // Keeps the edit inside the cell's lines: for a cell from 0 to 60 it starts at 1 and is 57
    // wide. It is moved without a repaint, and shown without being activated.
    MoveWindow(object->cellEdit, cell.left + 1, cell.top + 1, cell.right - cell.left - 3, cell.bottom - cell.top - 3,
               FALSE);
    ShowWindow(object->cellEdit, SW_SHOWNA);
  } else {
    ShowWindow(object->cellEdit, SW_HIDE);
  }
}

void PaintGrid(HWND grid) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(grid, &ps);
  RECT r;
  GetClientRect(grid, &r);
  const SheetPane* pane = GridPane(grid);
  if (pane && pane->object) {
    // Done at each paint, so the edit follows its cell after scrolling or resizing once the grid
    // is invalidated.
    PlaceInCellEdit(grid, *pane);
    PaintSheetGrid(dc, grid, *pane->object, *pane, ps.rcPaint);
  } else {
    FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  EndPaint(grid, &ps);
}

// A character typed in the grid begins an entry in the entry bar; Backspace
// begins one with an empty text.
void OnChar(HWND grid, WPARAM ch) {
  const SheetPane* pane = GridPane(grid);
  HWND edit = AppEntryBar().edit;
  if (!pane || !pane->object || !edit) return;
  // While pointing, the typed character continues the entry after the reference, so the text must
  // not be cleared.
  if (!(pane->object->state & CSheetWindow::kPointing)) {
    // Backspace in an empty edit changes nothing, so here the clearing itself has to count as the
    // user's change. For other characters the clearing is the program's, and the character sent
    // below makes the change.
    if (ch == VK_BACK)
      SetWindowText(edit, "");
    else
      SetEntryTextByProgram("");
  }
  SetFocus(edit);
  // The grid received this character, so it is passed on by hand; moving the focus affects only
  // later keys.
  SendMessage(edit, WM_CHAR, ch, 0);
}

void ShowBlockSize(const SheetSelection& s) {
  // Both ends count, whichever way the block was dragged: rows 7 to 3 and columns 1 to 3 show "5R
  // x 3C". A single cell leaves the reference field as it is.
  long rows = std::labs(static_cast<long>(s.active_row) - s.anchor_row) + 1;
  int columns = std::abs(s.active_column - s.anchor_column) + 1;
  if (rows == 1 && columns == 1) return;
  char text[48];
  std::snprintf(text, sizeof text, "%ldR x %dC", rows, columns);
  SetCellReferenceText(text);
}

// The pending entry after a click: a reference goes in where the caret
// allows one; elsewhere the entry is committed and ended.
void HandleEntryAfterClick(CSheetWindow* object) {
  // Pointing is decided afresh at each click: the flag is cleared here and set again only when a
  // reference goes into the entry.
  object->state &= static_cast<uint8_t>(~CSheetWindow::kPointing);
  if (!(object->state & CSheetWindow::kEntryPending)) {
    SetEntryPending(object, false);
    return;
  }
  if (InsertReferenceIntoEntry(AppEntryBar().edit, object->worksheet, &object->selection)) {
    object->state |= CSheetWindow::kPointing;
    return;
  }
  // The entry has to be stored while it is still pending; ending it comes second.
  CommitSheetEntry(object);
  SetEntryPending(object, false);
}

// The cell under the point becomes the active corner; false when it already is.
bool MoveActiveCorner(const SheetPane& pane, POINT at) {
  int column;
  int32_t row;
  CellFromPoint(pane, at.y, at.x, &column, &row);
  SheetSelection& s = pane.object->selection;
  // An unchanged corner lets a drag skip the redraw and the reference update for moves within one
  // cell.
  if (s.active_row == row && s.active_column == column) return false;
  s.active_row = row;
  s.active_column = static_cast<int16_t>(column);
  return true;
}

void SelectCellAt(HWND grid, POINT at, bool extend) {
  SheetPane* pane = GridPane(grid);
  if (!pane || !pane->object) return;
  CSheetWindow* object = pane->object;
  // The selection moves before the pending entry is handled, because the reference put into the
  // entry is made from the new selection. The entry's own target was fixed when it began and does
  // not move with it.
  MoveActiveCorner(*pane, at);
  SheetSelection& s = object->selection;
  if (!extend) {
    s.anchor_row = s.active_row;
    s.anchor_column = s.active_column;
    SetFocus(grid);
  }
  HandleEntryAfterClick(object);
  // The state is read again after HandleEntryAfterClick: while pointing, the entry bar holds the
  // unfinished entry, which showing the cell would overwrite.
  if (!extend && !(object->state & CSheetWindow::kPointing))
    ShowCellInEntryBar(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column, true);
  if (extend) ShowBlockSize(s);
  SheetWindowInvalidate(pane->mdiWindow, true);
}

void ExtendCellSelectionAt(HWND grid, POINT at) {
  SheetPane* pane = GridPane(grid);
  if (!pane || !pane->object) return;
  CSheetWindow* object = pane->object;
  if (!MoveActiveCorner(*pane, at)) return;
  ShowBlockSize(object->selection);
  // The reference put in by the click is replaced as the block grows, so the entry follows the
  // drag.
  if (object->state & CSheetWindow::kPointing)
    InsertReferenceIntoEntry(AppEntryBar().edit, object->worksheet, &object->selection);
  SheetWindowInvalidate(pane->mdiWindow, true);
}

void OnButtonDown(HWND grid, WPARAM keys, LPARAM lp) {
  SheetPane* pane = GridPane(grid);
  if (!pane || !pane->object) return;
  pane->object->activePane = static_cast<uint8_t>(pane->paneId);
  SelectCellAt(grid, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, (keys & MK_SHIFT) != 0);
  // With the mouse captured, moves and the release reach this grid even outside it; OnMouseMove
  // and OnButtonUp take the capture as the sign of a drag.
  SetCapture(grid);
  SetTimer(grid, kAutoScrollTimer, kAutoScrollMs, nullptr);
}

void OnButtonUp(HWND grid) {
  // Ignores a release whose press did not start a selection in this grid.
  if (GetCapture() != grid) return;
  ReleaseCapture();
  KillTimer(grid, kAutoScrollTimer);
  const SheetPane* pane = GridPane(grid);
  if (!pane || !pane->object) return;
  const CSheetWindow* object = pane->object;
  const SheetSelection& s = object->selection;
  NotifyRangeHighlighter();
  // The entry bar still holds the entry being pointed for, so its text is left alone.
  if (object->state & CSheetWindow::kPointing) return;
  // A block keeps its size in the reference field; the edit shows the anchor's entry.
  if (s.anchor_row == s.active_row && s.anchor_column == s.active_column)
    ShowCellInEntryBar(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column, true);
  else
    SetEntryTextByProgram(CellEntryText(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column).c_str());
  SetFocus(grid);
}

// Outside the grid while selecting: one line toward the mouse, then the cell
// at the grid's edge.
void OnMouseMove(HWND grid, LPARAM lp) {
  if (GetCapture() != grid) return;
  SheetPane* pane = GridPane(grid);
  if (!pane) return;
  POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  RECT r;
  GetClientRect(grid, &r);
  HWND pane_window = GetParent(grid);
  // Each edge is tested separately, so a mouse beyond a corner scrolls both ways. For the
  // horizontal bar, line down and up mean right and left.
  if (at.y >= r.bottom) SendMessage(pane_window, WM_VSCROLL, SB_LINEDOWN, 0);
  if (at.y < 0) SendMessage(pane_window, WM_VSCROLL, SB_LINEUP, 0);
  if (at.x >= r.right) SendMessage(pane_window, WM_HSCROLL, SB_LINEDOWN, 0);
  if (at.x < 0) SendMessage(pane_window, WM_HSCROLL, SB_LINEUP, 0);
  // Brought back inside after scrolling: in a grid 300 wide, x 350 becomes 299. The inner maximum
  // keeps the upper bound from falling below 0 in an empty grid.
  at.x = std::clamp<int>(at.x, 0, std::max(0, static_cast<int>(r.right) - 1));
  at.y = std::clamp<int>(at.y, 0, std::max(0, static_cast<int>(r.bottom) - 1));
  ExtendCellSelectionAt(grid, at);
  NotifyRangeHighlighter();
}

// A right click outside the selection selects the cell alone; the menu
// comes on release.
void OnRightButtonDown(HWND grid, LPARAM lp) {
  SheetPane* pane = GridPane(grid);
  if (!pane || !pane->object) return;
  CSheetWindow* object = pane->object;
  int column;
  int32_t row;
  CellFromPoint(*pane, GET_Y_LPARAM(lp), GET_X_LPARAM(lp), &column, &row);
  CellRange selected{};
  SelectionToRange(object->selection, &selected);
  // A click inside the selection keeps it, so the menu's commands can work on the whole block.
  if (!RangeContains(object->currentTable, row, column, selected)) {
    SheetSelection& s = object->selection;
    s.anchor_row = s.active_row = row;
    s.anchor_column = s.active_column = static_cast<int16_t>(column);
    ShowCellInEntryBar(object->worksheet, s.anchor_table, row, column, true);
  }
  SheetWindowInvalidate(pane->mdiWindow, false);
}

void OnTimer(HWND grid) {
  POINT at;
  GetCursorPos(&at);
  ScreenToClient(grid, &at);
  RECT r;
  GetClientRect(grid, &r);
  // Inside the grid the mouse's own moves extend the selection; the timer is needed only outside.
  if (at.x >= 0 && at.y >= 0 && at.x < r.right && at.y < r.bottom) return;
  // Packed as 16-bit halves, which OnMouseMove reads back with their sign: -5 travels as 0xFFFB
  // and is -5 again, so positions left of or above the grid survive.
  OnMouseMove(grid, MAKELPARAM(static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.y)));
}

}  // namespace

// A drag runs through four of these messages: button down selects and captures, moves and timer
// ticks extend the block, and button up ends it.
LRESULT SheetCellsProc(HWND grid, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: PaintGrid(grid); return 0;
    case WM_CHAR: OnChar(grid, wp); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(grid, wp, lp); return 0;
    case WM_MOUSEMOVE: OnMouseMove(grid, lp); return 0;
    case WM_LBUTTONUP: OnButtonUp(grid); return 0;
    case WM_TIMER: OnTimer(grid); return 0;
    case WM_RBUTTONDOWN: OnRightButtonDown(grid, lp); return 0;
    case WM_RBUTTONUP:
      ShowSheetContextMenu(grid, IDR_MENU_SHEET_CELLS, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    default: return DefWindowProc(grid, msg, wp, lp);
  }
}
