// The mouse on a spreadsheet window's headers, corner, split bars and tabs:
// whole columns, rows and the table selected, column widths and row heights
// dragged, splits moved or removed, tables chosen, and the context menus.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/Measure.h"
#include "base/MessageWindows.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetWindow.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr int kBorderSlop = 4;
constexpr UINT kHeaderTimer = 1;
constexpr UINT kColumnScrollMs = 50, kRowScrollMs = 25;

// A header is a child of its pane's window, which carries the record. The result can be null, and
// the callers check for it.
SheetPane* HeaderPane(HWND header) { return SheetPaneRecord(GetParent(header)); }

void ShowReference(CSheetWindow* object) {
  const SheetSelection& s = object->selection;
  ShowCellInEntryBar(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column, false);
}

// ---- Whole columns, rows and the table --------------------------------------------------

void ShowLineCount(bool columns, const SheetSelection& s) {
  char text[48];
  if (columns)
    std::snprintf(text, sizeof text, "All-R x %dC", std::abs(s.active_column - s.anchor_column) + 1);
  else
    std::snprintf(text, sizeof text, "%ldR x All-C", std::labs(static_cast<long>(s.active_row) - s.anchor_row) + 1);
  SetCellReferenceText(text);
}

void SelectLineAt(HWND header, bool columns, POINT at, bool extend) {
  SheetPane* pane = HeaderPane(header);
  if (!pane || !pane->object) return;
  CSheetWindow* object = pane->object;
  int column;
  int32_t row;
  // With the mouse captured, points above or left of the header have negative coordinates; they
  // are held at 0 and so give the first line shown. CellFromPoint takes y before x.
  CellFromPoint(*pane, std::max<int>(at.y, 0), std::max<int>(at.x, 0), &column, &row);
  SheetSelection& s = object->selection;
  if (columns) {
    if (!extend) {
      // Rows 0 to kMaxRow are what marks a selection as whole columns for InWholeLines. When
      // extending, the anchor stays and only the active end follows the mouse.
      s.anchor_row = 0;
      s.anchor_column = static_cast<int16_t>(column);
    }
    s.active_row = kMaxRow;
    s.active_column = static_cast<int16_t>(column);
  } else {
    if (!extend) {
      s.anchor_column = 0;
      s.anchor_row = row;
    }
    s.active_column = kMaxColumn;
    s.active_row = row;
  }
  // Choosing lines ends an entry in progress and the pointing state, both of which referred to the
  // earlier selection.
  SetEntryPending(object, false);
  object->state &= static_cast<uint8_t>(~CSheetWindow::kPointing);
  ShowLineCount(columns, s);
  SheetWindowInvalidate(pane->mdiWindow, true);
  NotifyRangeHighlighter();
}

// The two ends may come in either order, and only the coordinate that matters is compared. Columns
// 5 to 2 over all rows include column 3 but not 6, and the row passed is then ignored.
bool InWholeLines(const SheetSelection& s, bool columns, int32_t row, int column) {
  int lo_c = std::min(s.anchor_column, s.active_column), hi_c = std::max(s.anchor_column, s.active_column);
  int32_t lo_r = std::min(s.anchor_row, s.active_row), hi_r = std::max(s.anchor_row, s.active_row);
  if (columns) return lo_r == 0 && hi_r == kMaxRow && column >= lo_c && column <= hi_c;
  return lo_c == 0 && hi_c == kMaxColumn && row >= lo_r && row <= hi_r;
}

bool WholeTable(const SheetSelection& s) {
  // The anchor's own column always lies in the range, so the first call tests only that all rows
  // are selected; the rest tests the columns.
  return InWholeLines(s, true, 0, s.anchor_column) && std::min(s.anchor_column, s.active_column) == 0 &&
         std::max(s.anchor_column, s.active_column) == kMaxColumn;
}

// ---- Column widths and row heights ------------------------------------------------------

// The column (or row) whose right (bottom) edge lies within a few pixels.
bool BorderAt(const SheetPane& pane, bool columns, POINT at, int* index, int* start, int* end) {
  const CSheetWindow& object = *pane.object;
  // Adds up the sizes from the pane's first line to find each far edge. With widths of 64, x = 61
  // is three pixels from the edge at 64 and finds the first column, from 0 to 64; x = 70 is too
  // far from both 64 and 128 and finds none.
  int edge = 0;
  for (int n = 0; n < kMaxGridCells; ++n) {
    int i = (columns ? pane.firstColumn : pane.firstRow) + n;
    if (i > (columns ? kMaxColumn : kMaxRow)) break;
    int size = columns ? ColumnPixels(object.worksheet, object.currentTable, i)
                       : RowPixels(object.worksheet, object.currentTable, i);
    int from = edge;
    edge += size;
    int p = columns ? at.x : at.y;
    // The first edge that fits wins, so where a line of no size shares an edge with the visible
    // one before it, the visible one is resized.
    if (std::abs(p - edge) <= kBorderSlop) {
      *index = i;
      *start = from;
      *end = edge;
      return true;
    }
    // The edges only grow, so once one lies beyond reach no later one can fit.
    if (edge > p + kBorderSlop) break;
  }
  return false;
}

void ShowSize(bool columns, int pixels) {
  char measure[64], text[80];
  int ppi = columns ? AppDisplayResolution().x : AppDisplayResolution().y;
  // There are 1440 twips to the inch, so 96 pixels at 96 to the inch show as one inch. Dragging
  // past the near edge shows zero, not a negative size.
  int twips = MulDiv(1440, std::max(pixels, 0), ppi);
  if (columns)
    FormatMeasure(measure, sizeof measure, twips);
  else
    FormatLineWidth(measure, sizeof measure, twips);
  std::snprintf(text, sizeof text, columns ? "Width: %s" : "Height: %s", measure);
  SetCellReferenceText(text);
}

// The moving line: the cell's far edge moved as far as the mouse.
int SecondLine(const SheetPane& pane) { return pane.tracking.right + pane.dragAt - pane.dragStart; }

// The two tracking lines at the cell's edges, inverted across the header.
void DrawTracking(HWND header, const SheetPane& pane, bool columns) {
  HWND grid = PaneGrid(GetParent(header));
  RECT g;
  GetClientRect(grid, &g);
  HDC dc = GetDC(header);
  RECT h;
  GetClientRect(header, &h);
  // R2_NOT inverts what is there, so drawing the same lines again removes them. Each call that
  // shows them needs a second one before dragAt changes.
  int rop = SetROP2(dc, R2_NOT);
  HPEN old = HPEN(SelectObject(
      dc, AppInterfaceObjects().dottedPen ? HGDIOBJ(AppInterfaceObjects().dottedPen) : GetStockObject(BLACK_PEN)));
  // The near edge stays put and the far one moves by the drag's distance. For a column from 64 to
  // 128 grabbed at 126 and dragged to 150, the lines are at 64 and 152, and the width becomes 88
  // without a jump at the start.
  for (int p : {static_cast<int>(pane.tracking.left), SecondLine(pane)}) {
    if (columns) {
      MoveTo(dc, p, 0);
      LineTo(dc, p, h.bottom);
    } else {
      MoveTo(dc, 0, p);
      LineTo(dc, h.right, p);
    }
  }
  SelectObject(dc, old);
  SetROP2(dc, rop);
  ReleaseDC(header, dc);
}

// The size goes to the widest level the selection covers: the table's format if all of it is
// selected, all selected lines if the dragged one is among them, or else the dragged line alone.
void ApplySize(CSheetWindow* object, bool columns, int index, int twips) {
  Worksheet* ws = object->worksheet;
  int table = object->currentTable;
  const SheetSelection& s = object->selection;
  int field = columns ? kFieldColumnWidth : kFieldRowHeight;
  if (WholeTable(s)) {
    // Zero is ignored here, so a drag can't make all the columns or rows of a table vanish at
    // once.
    if (twips) SetTableFormatField(ws, table, 1, twips, field);
    return;
  }
  // The index is passed as both row and column, since InWholeLines looks at only one of them.
  if (InWholeLines(s, columns, index, index)) {
    if (columns) {
      int lo = std::min(s.anchor_column, s.active_column), hi = std::max(s.anchor_column, s.active_column);
      SetColumnFormatField(ws, table, lo, hi - lo + 1, twips, field);
    } else {
      int32_t lo = std::min(s.anchor_row, s.active_row), hi = std::max(s.anchor_row, s.active_row);
      // A row's height is written over every column, as the layout command does too, because it is
      // read from the row's records.
      SetCellFormatField(ws, table, lo, hi - lo + 1, 0, kMaxColumn + 1, twips, field);
    }
    return;
  }
  if (columns)
    SetColumnFormatField(ws, table, index, 1, twips, field);
  else
    SetCellFormatField(ws, table, index, 1, 0, kMaxColumn + 1, twips, field);
}

void EndResize(SheetPane* pane, bool columns) {
  ReleaseCapture();
  pane->resizing = 0;
  CSheetWindow* object = pane->object;
  // A press and release at the same place stores nothing, so a mere click on a border doesn't give
  // an automatic size a fixed value or mark the sheet as modified.
  if (pane->dragAt != pane->dragStart) {
    int pixels = std::max(SecondLine(*pane) - static_cast<int>(pane->tracking.left), 0);
    int ppi = columns ? AppDisplayResolution().x : AppDisplayResolution().y;
    ApplySize(object, columns, columns ? pane->resizeColumn : pane->resizeRow, MulDiv(1440, pixels, ppi));
    SheetWindowInvalidate(pane->mdiWindow, false);
    SheetWindowSetModified(object, true);
  }
  // Puts the cell reference back where ShowSize had shown the measure during the drag.
  ShowReference(object);
}

// Both headers share this procedure, with `columns` choosing the axis. A press on a border starts
// a resize and a press elsewhere a selection; pane->resizing tells the moves and the release which
// of the two is under way.
LRESULT HeaderProc(HWND header, UINT msg, WPARAM wp, LPARAM lp, bool columns) {
  SheetPane* pane = HeaderPane(header);
  POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(header, &ps);
      // BeginPaint and EndPaint run even without a pane, because Windows would otherwise go on
      // sending WM_PAINT for the same area.
      if (pane) (columns ? PaintColumnHeaders : PaintRowHeaders)(dc, header, *pane);
      EndPaint(header, &ps);
      return 0;
    }
    case WM_SETCURSOR: return TRUE;  // set on every move below
    case WM_MOUSEMOVE: {
      if (!pane || !pane->object) return 0;
      int index, start, end;
      if (pane->resizing) {
        DrawTracking(header, *pane, columns);  // away from the old place
        pane->dragAt = static_cast<int16_t>(columns ? at.x : at.y);
        DrawTracking(header, *pane, columns);
        ShowSize(columns, SecondLine(*pane) - pane->tracking.left);
      } else if (GetCapture() == header) {
        SelectLineAt(header, columns, at, true);
      }
      // During a resize the cursor keeps its shape even when the mouse runs far from the border,
      // and BorderAt isn't called.
      bool border = pane->resizing || BorderAt(*pane, columns, at, &index, &start, &end);
      HCURSOR cursor = border ? AppCursorHandle(columns ? CURSOR_SIZEWE : CURSOR_SIZENS) : AppCursorHandle(CURSOR_16);
      if (cursor) SetCursor(cursor);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (!pane || !pane->object) return 0;
      pane->object->activePane = static_cast<uint8_t>(pane->paneId);
      int index, start, end;
      // The capture serves both kinds of drag and lets them go on outside the header; the
      // button-up case checks it to ignore releases that began elsewhere.
      SetCapture(header);
      if (BorderAt(*pane, columns, at, &index, &start, &end)) {
        pane->resizing = 1;
        if (columns)
          pane->resizeColumn = static_cast<int16_t>(index);
        else
          pane->resizeRow = index;
        pane->tracking.left = static_cast<int16_t>(start);
        pane->tracking.right = static_cast<int16_t>(end);
        // With both ends of the drag equal, the second line first appears exactly on the old edge.
        pane->dragStart = pane->dragAt = static_cast<int16_t>(columns ? at.x : at.y);
        DrawTracking(header, *pane, columns);
        ShowSize(columns, end - start);
        return 0;
      }
      SelectLineAt(header, columns, at, (wp & MK_SHIFT) != 0);
      SetTimer(header, kHeaderTimer, columns ? kColumnScrollMs : kRowScrollMs, nullptr);
      return 0;
    }
    case WM_LBUTTONUP:
      if (GetCapture() != header || !pane) return 0;
      KillTimer(header, kHeaderTimer);
      if (pane->resizing) {
        // The lines are removed while dragAt still has the value they were drawn with; only then
        // is the final position taken over.
        DrawTracking(header, *pane, columns);
        pane->dragAt = static_cast<int16_t>(columns ? at.x : at.y);
        EndResize(pane, columns);
      } else {
        ReleaseCapture();
      }
      return 0;
    case WM_RBUTTONDOWN: {
      if (!pane || !pane->object) return 0;
      int column;
      int32_t row;
      CellFromPoint(*pane, std::max<int>(at.y, 0), std::max<int>(at.x, 0), &column, &row);
      // A right click within the selected lines keeps them, so that the context menu applies to
      // all of them; elsewhere it selects the line clicked first.
      if (!InWholeLines(pane->object->selection, columns, row, column)) SelectLineAt(header, columns, at, false);
      return 0;
    }
    case WM_RBUTTONUP:
      ShowSheetContextMenu(header, columns ? IDR_MENU_SHEET_COLUMNS : IDR_MENU_SHEET_ROWS, at);
      return 0;
    default: return DefWindowProc(header, msg, wp, lp);
  }
}

// ---- The corner -----------------------------------------------------------------------

void SelectWholeTable(CSheetWindow* object, bool or_a1) {
  SheetSelection& s = object->selection;
  // With or_a1 set, choosing the table a second time goes back to its first cell.
  if (or_a1 && WholeTable(s)) {
    s.anchor_row = s.active_row = 0;
    s.anchor_column = s.active_column = 0;
  } else {
    s.anchor_row = 0;
    s.anchor_column = 0;
    s.active_row = kMaxRow;
    s.active_column = kMaxColumn;
  }
  SetEntryPending(object, false);
}

// ---- Split bars -----------------------------------------------------------------------

// The inverted line across the spreadsheet window at the bar's position.
void DrawSplitLine(HWND window, bool across, int at) {
  RECT r;
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  // DSTINVERT works as a toggle here: the same call at the same place removes the line again.
  if (across)
    PatBlt(dc, 0, at, r.right, 2, DSTINVERT);
  else
    PatBlt(dc, at, 0, 2, r.bottom, DSTINVERT);
  ReleaseDC(window, dc);
}

// One drag at a time is kept for all the split bars, and `bar` tells whose it is. The positions
// are in the spreadsheet window's coordinates.
struct SplitDrag {
  HWND bar;
  int start = 0, at = 0;
};
SplitDrag g_split;

int SplitPosition(HWND bar, bool across, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // The mouse is reported relative to the bar, while the line is drawn in the spreadsheet window,
  // so the point goes by way of the screen from one to the other.
  ClientToScreen(bar, &p);
  HWND window = SheetWindowOf(bar);
  ScreenToClient(window, &p);
  return across ? p.y : p.x;
}

// `across`: the bar between top and bottom panes (the horizontal split).
LRESULT SplitProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp, bool across) {
  HWND window = SheetWindowOf(bar);
  CSheetWindow* object = SheetWindowObject(window);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(bar, &ps);
      RECT r;
      GetClientRect(bar, &r);
      FillRect(dc, &r, HBRUSH(GetStockObject(GRAY_BRUSH)));
      EndPaint(bar, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!object) return 0;
      SetCapture(bar);
      g_split = SplitDrag{bar, SplitPosition(bar, across, lp), SplitPosition(bar, across, lp)};
      DrawSplitLine(window, across, g_split.at);
      return 0;
    case WM_MOUSEMOVE:
      // Both checks are needed: the capture may have been lost, and the record may belong to
      // another bar.
      if (GetCapture() != bar || g_split.bar != bar) return 0;
      DrawSplitLine(window, across, g_split.at);
      g_split.at = SplitPosition(bar, across, lp);
      DrawSplitLine(window, across, g_split.at);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != bar || g_split.bar != bar || !object) return 0;
      ReleaseCapture();
      // The line is removed before the panes are laid out anew; afterwards a second inversion
      // would no longer meet the pixels of the first.
      DrawSplitLine(window, across, g_split.at);
      ShowReference(object);
      // Only the distance counts, so the spot where the bar was grabbed doesn't matter: taken at
      // 102 and released at 150, a split at 100 moves to 148.
      int moved = SplitPosition(bar, across, lp) - g_split.start;
      g_split = SplitDrag{};
      if (!moved) return 0;
      if (across)
        LayoutSheetPanes(window, object->verticalSplit, object->horizontalSplit + moved);
      else
        LayoutSheetPanes(window, object->verticalSplit + moved, object->horizontalSplit);
      return 0;
    }
    // A double click sets this bar's own split to 0 and passes the other one on unchanged.
    case WM_LBUTTONDBLCLK:
      if (!object) return 0;
      if (across)
        LayoutSheetPanes(window, object->verticalSplit, 0);
      else
        LayoutSheetPanes(window, 0, object->horizontalSplit);
      return 0;
    default: return DefWindowProc(bar, msg, wp, lp);
  }
}

}  // namespace

// The search starts with the window itself, so a spreadsheet window finds itself. The result is
// null when no parent is one.
HWND SheetWindowOf(HWND child) {
  for (HWND w = child; w; w = GetParent(w))
    if (SheetWindowObject(w)) return w;
  return HWND();
}

void ShowSheetContextMenu(HWND from, int menu_id, POINT at) {
  HMENU menu = LoadMenu(AppInstance(), MAKEINTRESOURCE(menu_id));
  if (!menu) return;
  // The menu is handed to KeepContextMenu and not destroyed here. Its commands go to the frame,
  // which is given below as the owner.
  KeepContextMenu(menu);
  ClientToScreen(from, &at);
  TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, AppFrame(), nullptr);
}

LRESULT SheetColsProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return HeaderProc(w, msg, wp, lp, true); }
LRESULT SheetRowsProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return HeaderProc(w, msg, wp, lp, false); }
// The V procedure serves the bar between top and bottom panes, so it changes horizontalSplit; the
// H procedure changes verticalSplit.
LRESULT SheetVSplitProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return SplitProc(w, msg, wp, lp, true); }
LRESULT SheetHSplitProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return SplitProc(w, msg, wp, lp, false); }

LRESULT SheetCornerMouse(HWND corner, UINT msg, LPARAM lp) {
  SheetPane* pane = HeaderPane(corner);
  CSheetWindow* object = pane ? pane->object : nullptr;
  if (!object) return 0;
  switch (msg) {
    case WM_LBUTTONDOWN:
      SelectWholeTable(object, true);
      // The selection is tested again after the toggle, since the click may have chosen the whole
      // table or gone back to the first cell.
      SetCellReferenceText(WholeTable(object->selection) ? "All-R x All-C" : "T1A1");
      if (!WholeTable(object->selection)) ShowReference(object);
      NotifyRangeHighlighter();
      SetCapture(corner);
      SheetWindowInvalidate(pane->mdiWindow, true);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == corner) ReleaseCapture();
      SheetWindowInvalidate(pane->mdiWindow, true);
      ShowReference(object);
      return 0;
    case WM_RBUTTONDOWN:
      // A right click never toggles back, so the table's menu opens with the whole table selected.
      if (!WholeTable(object->selection)) SelectWholeTable(object, false);
      ShowReference(object);
      SheetWindowInvalidate(pane->mdiWindow, false);
      return 0;
    case WM_LBUTTONDBLCLK: ChangeTableCommand(pane->mdiWindow); return 0;
    case WM_RBUTTONUP:
      ShowSheetContextMenu(corner, IDR_MENU_SHEET_TABLE, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    default: return 0;
  }
}

// ---- Table tabs -----------------------------------------------------------------------

namespace {

// Inverting twice restores the tab, so each call that marks one must be matched by another with
// the same rectangle.
void InvertTab(HWND window, const RECT& r) {
  HDC dc = GetDC(window);
  PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
  ReleaseDC(window, dc);
}

}  // namespace

// True means the message was used up here. A press on a tab starts a drag, moves carry the mark
// from tab to tab, and the table is chosen only on release.
bool SheetTabMouse(HWND window, UINT msg, LPARAM lp) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object) return false;
  POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  RECT r;
  switch (msg) {
    case WM_LBUTTONDOWN: {
      int tab = TabHitTest(at, &r, *object);
      if (tab < 0) return false;
      InvertTab(window, r);
      // The rectangle is kept so that exactly the area inverted now is inverted back later.
      object->draggedTab = r;
      object->tabUnderMouse = static_cast<int16_t>(tab);
      object->tabDrag = 1;
      SetCapture(window);
      return true;
    }
    case WM_MOUSEMOVE: {
      if (!object->tabDrag) return false;
      int tab = TabHitTest(at, &r, *object);
      if (tab == object->tabUnderMouse) return true;
      // The old tab is restored before the new one is marked. Off the tabs the number is -1, so
      // there is no mark to take away.
      if (object->tabUnderMouse >= 0) InvertTab(window, object->draggedTab);
      object->tabUnderMouse = static_cast<int16_t>(tab);
      if (tab >= 0) {
        object->draggedTab = r;
        InvertTab(window, r);
      }
      return true;
    }
    case WM_LBUTTONUP: {
      if (!object->tabDrag) return false;
      object->tabDrag = 0;
      ReleaseCapture();
      // Releasing the button away from the tabs leaves the current table as it is. Otherwise the
      // mark is removed first, while the tab is still where it was drawn.
      if (object->tabUnderMouse >= 0) {
        InvertTab(window, object->draggedTab);
        SheetWindowSelectTable(window, object->tabUnderMouse);
      }
      object->tabUnderMouse = -1;
      return true;
    }
    case WM_RBUTTONUP:
      if (at.y >= object->tabTop + object->tabHeight) return false;
      ShowSheetContextMenu(window, IDR_MENU_SHEET_TABS, at);
      return true;
    default: return false;
  }
}
