// The spreadsheet window's procedures: its children made at creation, the tab
// strip and the four panes laid out, activation, and the empty grid frame.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Abort.h"
#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/MdiChildren.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetFrameSlots.h"
#include "sheet/window/SheetUndo.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// LayoutSheetTabs takes 4 pixels off this for the Ok button: a 27 pixel strip gives a button 23
// high, 2 below the strip's top.
constexpr int kTabStripHeight = 27;
constexpr int kSplitBarSize = 4;

// Children are made with no size. A later layout pass places them by id, so a control left out of
// the layout code stays invisible even though it has WS_VISIBLE.
HWND MakeChild(const char* cls, const char* text, DWORD style, HWND parent, int id) {
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent, HMENU(static_cast<uint16_t>(id)),
                      AppInstance(), nullptr);
}

// The 17 by 11 default stands when the bitmap cannot be loaded or measured, so the tab buttons
// still get a usable size. The bitmap is loaded just to be measured and is deleted at once.
SIZE BitmapSize(const char* name) {
  SIZE size{17, 11};
  if (HBITMAP b = LoadBitmap(AppInstance(), name)) {
    BITMAP info;
    if (GetObject(b, sizeof info, &info)) size = SIZE{info.bmWidth, info.bmHeight};
    DeleteObject(b);
  }
  return size;
}

// A missing child is skipped and a negative width or height becomes 0. The layout code relies on
// both: it subtracts freely in small windows and names children that some panes do not have.
void Place(HWND parent, int id, int x, int y, int w, int h) {
  if (HWND child = GetDlgItem(parent, id)) MoveWindow(child, x, y, std::max(w, 0), std::max(h, 0), TRUE);
}

bool IsBottomPane(int id) { return id == IDC_SHEET_PANE_BL || id == IDC_SHEET_PANE_BR; }
bool IsRightPane(int id) { return id == IDC_SHEET_PANE_TR || id == IDC_SHEET_PANE_BR; }
// The right panes carry the vertical bar and the bottom panes the horizontal one, so the bottom
// right pane has both and the top left pane has neither.
bool HasVScroll(int id) { return IsRightPane(id); }
bool HasHScroll(int id) { return IsBottomPane(id); }

// Corner, headers, grid, scroll bars and split boxes inside one pane.
void LayoutPane(HWND pane, const SheetPane& rec) {
  const CSheetWindow* w = rec.object;
  if (!w) return;
  RECT r;
  GetClientRect(pane, &r);
  int id = rec.paneId;
  int sbw = HasVScroll(id) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int sbh = HasHScroll(id) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  int right = std::max(0, static_cast<int>(r.right) - sbw);
  int bottom = std::max(0, static_cast<int>(r.bottom) - sbh);
  // Below a split the upper pane already shows the column headers, and right of one the left pane
  // shows the row headers. The pane drops its own then, and the grid moves up or left into the
  // room.
  bool no_cols = IsBottomPane(id) && w->horizontalSplit;
  bool no_rows = IsRightPane(id) && w->verticalSplit;
  int cw = no_rows ? 0 : std::min(static_cast<int>(r.right), static_cast<int>(w->rowHeaderWidth));
  int ch = no_cols ? 0 : std::min(static_cast<int>(r.bottom), AppDefaultCellSize().height);
  Place(pane, IDC_SHEET_CORNER, 0, 0, cw, ch);
  Place(pane, IDC_SHEET_COLS, cw, 0, right - cw, ch);
  Place(pane, IDC_SHEET_ROWS, 0, ch, cw, bottom - ch);
  Place(pane, IDC_SHEET_CELLS, cw, ch, right - cw, bottom - ch);
  // While a direction is not split, the bottom right pane offers a split box at the start of that
  // scroll bar. With a 300 by 200 client area and 16 pixel bars, right is 284 and bottom 184; the
  // box takes 4 pixels, so the vertical bar starts at y 4 and is 180 high.
  int box_h = id == IDC_SHEET_PANE_BR && !w->horizontalSplit ? kSplitBarSize : 0;
  int box_w = id == IDC_SHEET_PANE_BR && !w->verticalSplit ? kSplitBarSize : 0;
  if (id == IDC_SHEET_PANE_BR) {
    // IDC_SHEET_VSPLIT goes with horizontalSplit: it sits above the vertical scroll bar and
    // divides top from bottom. IDC_SHEET_HSPLIT goes with verticalSplit in the same way.
    Place(pane, IDC_SHEET_VSPLIT, right, 0, sbw, box_h);
    Place(pane, IDC_SHEET_HSPLIT, 0, bottom, box_w, sbh);
    Place(pane, IDC_SHEET_SIZE_BOX, right, bottom, sbw, sbh);
  }
  if (sbw) Place(pane, IDC_SHEET_VSCROLL, right, box_h, sbw, bottom - box_h);
  if (sbh) Place(pane, IDC_SHEET_HSCROLL, box_w, bottom, right - box_w, sbh);
}

void SetupScrollBar(HWND pane, int id) {
  if (HWND bar = GetDlgItem(pane, id)) {
    SetScrollRange(bar, SB_CTL, 0, 1024, FALSE);
    SetScrollPos(bar, SB_CTL, 0, FALSE);
  }
}

// Returning -1 from WM_CREATE makes CreateWindow fail, so a pane without a record does not come
// into being. Otherwise the pane owns its record until OnPaneDestroy.
LRESULT OnPaneCreate(HWND pane, LPARAM lp) {
  auto* cs = LParamToPtr<const CREATESTRUCT>(lp);
  HWND mdi = GetParent(pane);
  SheetPane* rec = new (std::nothrow) SheetPane;
  if (!rec) {
    NoMemoryMessage();
    return -1;
  }
  rec->self = pane;
  rec->pane = pane;
  rec->paneId = static_cast<uint16_t>(cs ? cs->hMenu.value : GetDlgCtrlID(pane));
  rec->mdiWindow = mdi;
  // This finds the object because CreateSheetChildren stores it in the parent before it makes the
  // panes. The pointer is borrowed; the pane does not free it.
  rec->object = SheetWindowObject(mdi);
  SetWindowLong(pane, 0, reinterpret_cast<LONG_PTR>(rec));
  CreatePaneChildren(pane, rec->paneId);
  SetupScrollBar(pane, IDC_SHEET_VSCROLL);
  SetupScrollBar(pane, IDC_SHEET_HSCROLL);
  SetPaneScrollExtent(pane);
  SetPaneScrollBars(pane);
  return 0;
}

void OnPaneDestroy(HWND pane) {
  delete SheetPaneRecord(pane);
  // Clearing the slot makes SheetPaneRecord answer null for messages that still arrive while the
  // pane is going away.
  SetWindowLong(pane, 0, 0);
}

// The frame lays itself out around the entry bar it shows or hides.
void ShowFrameEntryBar(bool show) {
  if (auto layout = AppSheetFrameSlots().showEntryBar) layout(show);
}

// A pending entry's text and caret come back; otherwise the current cell's entry.
void RestoreEntry(CSheetWindow* object) {
  const SheetSelection& s = object->selection;
  HWND edit = AppEntryBar().edit;
  bool restored = false;
  if (object->cellEdit && object->savedEntryText) {
    if (DataLock<const char> text(object->savedEntryText); text) {
      SetEntryTextByProgram(text.get());
      // savedEntryCaret is the packed answer of EM_GETSEL, start in the low word and end in the
      // high word, which is the form EM_SETSEL takes here. It must follow the text, since setting
      // text resets the selection.
      if (edit) SendMessage(edit, EM_SETSEL, 0, object->savedEntryCaret);
      restored = true;
    }
  }
  // The call with true is kept for the case where no saved text came back; the one with false
  // follows in both cases.
  if (!restored) ShowCellInEntryBar(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column, true);
  ShowCellInEntryBar(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column, false);
  EnableEntryBar(true);
}

// The entry bar's text and caret are kept in the window while it is inactive.
void SaveEntry(CSheetWindow* object) {
  HWND edit = AppEntryBar().edit;
  if (!edit) return;
  std::string text = EntryBarText();
  // The window owns one saved block at a time, so the earlier one is freed before its handle is
  // overwritten. If the new allocation fails the handle is null, and RestoreEntry falls back to
  // the current cell.
  if (object->savedEntryText) GlobalFree(object->savedEntryText);
  object->savedEntryText = GlobalAlloc(GHND, static_cast<DWORD>(text.size() + 1));
  if (DataLock<char> block(object->savedEntryText); block) std::memcpy(block.get(), text.c_str(), text.size() + 1);
  // The caret has to be read before the bar is emptied on the next step, because clearing the text
  // also loses the selection.
  object->savedEntryCaret = static_cast<int32_t>(SendMessage(edit, EM_GETSEL, 0, 0));
  SetEntryTextByProgram("");
  EnableEntryBar(false);
}

// The spreadsheet menu with its Window list; the grid of pane 13 takes the keys.
void OnActivate(HWND window, bool active) {
  HWND client = AppMdiClient();
  CSheetWindow* object = SheetWindowObject(window);
  if (!active) {
    SetCellReferenceText("");
    ForgetActiveChild(window);
    // The frame's own menu comes back without a Window list. WM_MDISETMENU does not redraw the
    // menu bar, hence the DrawMenuBar after it here and in the activation path.
    if (client) SendMessage(client, WM_MDISETMENU, 0, MAKELPARAM(AppMenu(MENU_FRAME).value, 0));
    DrawMenuBar(AppFrame());
    if (object) SaveEntry(object);
    if (object) SheetWindowSetModifiedBit(object, false);
    DestroyRangeWindows();
    return;
  }
  ShowEndModeIndicator(FALSE);
  if (client)
    SendMessage(client, WM_MDISETMENU, 0, MAKELPARAM(AppMenu(MENU_SHEET).value, AppWindowMenu(MENU_SHEET).value));
  DrawMenuBar(AppFrame());
  SetStatusPanes(0, 0, 0);
  ShowFrameEntryBar(true);
  NoteActiveChild(window);
  // A window without an object still gets the menu, the status panes and the entry bar; everything
  // below reads the object.
  if (!object) return;
  // The end mode indicator was switched off above, so the state bit is cleared to match it.
  object->state &= static_cast<uint8_t>(~CSheetWindow::kEndMode);
  RebuildSheetCurveList(object);
  RestoreEntry(object);
  // Passing the stored splits back in checks them again against the present window and cell sizes.
  LayoutSheetPanes(window, object->verticalSplit, object->horizontalSplit);
  if (object->pageWindow) NoteCurrentChart(object->pageWindow);
  RefreshPaneScrollBars(window);
  ShowRangeAssociationWindows(window);
  // The bottom right pane is the one that keeps an area at every split setting, so the focus can
  // go to its grid whether or not the window is split.
  if (HWND grid = PaneGrid(GetDlgItem(window, IDC_SHEET_PANE_BR))) SetFocus(grid);
}

void OnSheetDestroy(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  // The pending entry and the undo data are dealt with while the object still exists. The window's
  // slot is then emptied before the delete, so SheetWindowObject no longer hands out the pointer.
  if (object) SetEntryPending(object, false);
  FreeSheetUndo(object);
  SetWindowLong(window, CHILD_LONG_OBJECT, 0);
  ForgetActiveChild(window);
  delete object;
  // The last window gone, or a chart's last one with it: no window takes
  // the activation, so none would hide the bar.
  if (!ActiveMdiChild()) ShowFrameEntryBar(false);
}

void PaintTabStrip(HWND window) {
  ClearUserAbort();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  PaintTableTabs(dc, SheetWindowObject(window), window);
  EndPaint(window, &ps);
}

// A raised light-grey box showing the current table.
void PaintCorner(HWND corner) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(corner, &ps);
  RECT r;
  GetClientRect(corner, &r);
  DrawRaisedBox(dc, &r, FALSE);
  const SheetPane* rec = SheetPaneRecord(GetParent(corner));
  char text[8];
  // currentTable counts from 0 and the label from 1: table 2 shows as "T3". Without a record or
  // object the corner shows "T1".
  std::snprintf(text, sizeof text, "T%d", (rec && rec->object ? rec->object->currentTable : 0) + 1);
  SetBkMode(dc, TRANSPARENT);
  HFONT old = HFONT(SelectObject(dc, AppMessageWindows().normal_font));
  DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
  HPEN pen = HPEN(SelectObject(dc, GetStockObject(BLACK_PEN)));
  // LineTo leaves out its end point, so the right edge is drawn up to y -1 in order to cover row
  // 0.
  MoveTo(dc, 0, r.bottom - 1);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.right - 1, -1);
  // The pen, like the font above, is put back before EndPaint releases the device context.
  SelectObject(dc, pen);
  EndPaint(corner, &ps);
}

}  // namespace

// The class name is checked before window slot 0 is read as a pointer, since another class may
// keep something else there or have no such slot. The result is also null before OnPaneCreate has
// stored the record and after OnPaneDestroy.
SheetPane* SheetPaneRecord(HWND pane) {
  if (!pane || !IsWindow(pane)) return nullptr;
  char cls[16] = "";
  GetClassName(pane, cls, sizeof cls);
  if (lstrcmp(cls, "ZCSSChild") != 0) return nullptr;
  return reinterpret_cast<SheetPane*>(GetWindowLong(pane, 0));
}

// The width is measured for at least three digits, so headers do not narrow near the top of the
// sheet: row 7 is measured as " 100 " and row 1000 as " 1000 ". Four pixels are added as a margin.
int RowHeaderWidth(int32_t row) {
  char text[24];
  int n = std::snprintf(text, sizeof text, " %ld ", static_cast<long>(std::max<int32_t>(row, 100)));
  HDC dc = GetDC(HWND());
  HFONT old = HFONT(SelectObject(dc, AppMessageWindows().normal_font));
  SIZE size{};
  GetTextExtentPoint(dc, text, n, &size);
  SelectObject(dc, old);
  ReleaseDC(HWND(), dc);
  return size.cx + 4;
}

void CreateSheetChildren(HWND window, CSheetWindow* object) {
  // Kind and object must be stored before any pane is made. Creating a pane runs OnPaneCreate at
  // once, and that asks SheetWindowObject for this object.
  SetWindowLong(window, CHILD_LONG_KIND, KIND_SHEET);
  SetWindowLong(window, CHILD_LONG_OBJECT, reinterpret_cast<LONG_PTR>(object));
  if (!object) return;
  object->mdiWindow = window;
  HDC screen = GetDC(HWND());
  object->memoryDc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen context because one made from the fresh memory context
  // would be monochrome. The bitmap it replaces is kept in oldBitmap, as a context should get its
  // first bitmap back before it is deleted.
  object->memoryBitmap = CreateCompatibleBitmap(screen, 1, 1);
  ReleaseDC(HWND(), screen);
  if (object->memoryDc && object->memoryBitmap)
    object->oldBitmap = HBITMAP(SelectObject(object->memoryDc, object->memoryBitmap));
  object->tabTop = 0;
  object->tabHeight = kTabStripHeight;
  // A width already set in the object is kept; 0 means not measured yet.
  if (!object->rowHeaderWidth) object->rowHeaderWidth = static_cast<int16_t>(RowHeaderWidth(100));
  MakeChild("ZCPButton", "ssprev", 0, window, IDC_SHEET_PREV_TABS);
  MakeChild("ZCPButton", "ssnext", 0, window, IDC_SHEET_NEXT_TABS);
  MakeChild("ZCPButton", "ssnewtbl", 0, window, IDM_NEW_TABLE);
  // This button and the new table button carry menu command ids, so their clicks reach
  // SheetWindowProc as WM_COMMAND with those ids and go on to sheetCommand.
  HWND ok = MakeChild("BUTTON", "Ok", BS_PUSHBUTTON, window, IDM_CLOSE);
  if (ok) SendMessage(ok, WM_SETFONT, AppMessageWindows().normal_font.value, 0);
  RECT r;
  GetClientRect(window, &r);
  const DWORD pane_style = WS_BORDER | WS_CLIPCHILDREN;
  HWND tl = MakeChild("ZCSSChild", "", pane_style, window, IDC_SHEET_PANE_TL);
  HWND bl = MakeChild("ZCSSChild", "", pane_style, window, IDC_SHEET_PANE_BL);
  HWND tr = MakeChild("ZCSSChild", "", pane_style, window, IDC_SHEET_PANE_TR);
  HWND br = MakeChild("ZCSSChild", "", pane_style, window, IDC_SHEET_PANE_BR);
  (void)tl, (void)bl, (void)tr;
  // The window starts unsplit, so this pane gets the whole client area for now. LayoutSheetTabs
  // later moves it below the tab strip.
  if (br) MoveWindow(br, 0, 0, r.right, r.bottom, FALSE);
  // The window's split bars have the same ids as the split boxes in the bottom right pane. They do
  // not clash, because GetDlgItem searches direct children.
  MakeChild("ZCvsplit", "", 0, window, IDC_SHEET_VSPLIT);
  MakeChild("ZChsplit", "", 0, window, IDC_SHEET_HSPLIT);
}

void CreatePaneChildren(HWND pane, int id) {
  if (id == IDC_SHEET_PANE_BR) {
    MakeChild("ZCvsplit", "", 0, pane, IDC_SHEET_VSPLIT);
    MakeChild("ZChsplit", "", 0, pane, IDC_SHEET_HSPLIT);
    // A plain static the pane colours: a grey rectangle would take the
    // desktop's colour.
    MakeChild("static", "", SS_LEFT, pane, IDC_SHEET_SIZE_BOX);
  }
  if (HasVScroll(id)) MakeChild("scrollbar", "", SBS_VERT, pane, IDC_SHEET_VSCROLL);
  if (HasHScroll(id)) MakeChild("scrollbar", "", SBS_HORZ, pane, IDC_SHEET_HSCROLL);
  MakeChild("ZCSSCorner", "", 0, pane, IDC_SHEET_CORNER);
  MakeChild("ZCSSCols", "", 0, pane, IDC_SHEET_COLS);
  MakeChild("ZCSSRows", "", 0, pane, IDC_SHEET_ROWS);
  MakeChild("ZCSSCells", "", 0, pane, IDC_SHEET_CELLS);
}

void LayoutSheetTabs(HWND window) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object) return;
  // The buttons are placed from the right edge inwards. At a client width of 400 with 17 pixel
  // bitmaps, Ok starts at 355, the new table button at 333, next at 311 and previous at 294, so
  // tabButtonWidth is 400 - 294 + 5 = 111. A tab height of 0 skips the buttons but not the panes.
  if (object->tabHeight) {
    RECT r;
    GetClientRect(window, &r);
    int y = object->tabTop + 2;
    int h = object->tabHeight - 4;
    SIZE next = BitmapSize("ssnext");
    SIZE add = BitmapSize("ssnewtbl");
    Place(window, IDM_CLOSE, r.right - 45, y, 40, h);
    int add_x = r.right - 50 - add.cx;
    Place(window, IDM_NEW_TABLE, add_x, y, add.cx, add.cy);
    int next_x = add_x - 5 - next.cx;
    Place(window, IDC_SHEET_NEXT_TABS, next_x, y, next.cx, next.cy);
    int prev_x = next_x - next.cx;
    // The previous button is given the size of the next button's bitmap; its own is not measured.
    Place(window, IDC_SHEET_PREV_TABS, prev_x, y, next.cx, next.cy);
    object->tabButtonWidth = static_cast<int16_t>(r.right - prev_x + 5);
  }
  LayoutSheetPanes(window, object->verticalSplit, object->horizontalSplit);
}

// x and y are split positions measured from the left edge and from below the tab strip, and 0
// means no split. The accepted values are written back to the object, so a caller may pass a raw
// position.
void LayoutSheetPanes(HWND window, int x, int y) {
  CSheetWindow* object = SheetWindowObject(window);
  if (!object) return;
  RECT r;
  GetClientRect(window, &r);
  int top = object->tabTop + object->tabHeight;
  int w = r.right;
  int h = std::max(0, static_cast<int>(r.bottom) - top);
  // A split is dropped when the left part would be no wider than the row headers or the right part
  // narrower than a scroll bar. With 40 pixel headers, a 16 pixel bar and a 600 pixel window, 40
  // and 590 both become 0 while 200 stays. The next line does the same for the height.
  if (x <= object->rowHeaderWidth || w - x < GetSystemMetrics(SM_CXVSCROLL)) x = 0;
  if (y <= AppDefaultCellSize().height || h - y < GetSystemMetrics(SM_CYHSCROLL)) y = 0;
  // The splits must be stored before the panes move: each resize sends WM_SIZE to the pane, and
  // LayoutPane reads them to decide on headers and split boxes.
  object->verticalSplit = static_cast<int16_t>(x);
  object->horizontalSplit = static_cast<int16_t>(y);
  // Two pixels are left between the panes. For x = 200 the left pane ends at 200, the right one
  // starts at 202, and the upright bar covers 199 to 202.
  int right_x = x ? x + 2 : 0;
  int bottom_y = y ? y + 2 : 0;
  Place(window, IDC_SHEET_PANE_TL, 0, top, x, y);
  Place(window, IDC_SHEET_PANE_BL, 0, top + bottom_y, x, h - bottom_y);
  Place(window, IDC_SHEET_PANE_TR, right_x, top, w - right_x, y);
  // With both splits at 0 the other three panes have no width or no height and this one fills the
  // area below the tabs.
  Place(window, IDC_SHEET_PANE_BR, right_x, top + bottom_y, w - right_x, h - bottom_y);
  Place(window, IDC_SHEET_VSPLIT, 0, top + bottom_y - 1, w, y ? kSplitBarSize : 0);
  Place(window, IDC_SHEET_HSPLIT, x - 1, top, x ? kSplitBarSize : 0, h);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

LRESULT SheetWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = LParamToPtr<const CREATESTRUCT>(lp);
      // For an MDI child the creation parameter is the MDICREATESTRUCT, and its lParam is the
      // object that CreateSheetMdiChild put there.
      auto* mdi = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      CSheetWindow* object = mdi ? reinterpret_cast<CSheetWindow*>(mdi->lParam) : nullptr;
      CreateSheetChildren(window, object);
      // The window still active keeps an entry being typed until its
      // deactivation saves it; the new window shows its cell when activated.
      const CSheetWindow* active = SheetWindowObject(AppActiveChild());
      const bool typing = active && (active->state & CSheetWindow::kEntryPending);
      if (object && !typing) ShowCellInEntryBar(object->worksheet, 0, 0, 0, true);
      return 0;
    }
    case WM_DESTROY:
      OnSheetDestroy(window);
      break;
    case WM_SIZE:
      // The message must still go on to DefMDIChildProc, which needs WM_SIZE to keep a maximized
      // child in order.
      LayoutSheetTabs(window);
      break;
    case WM_PAINT:
      PaintTabStrip(window);
      return 0;
    case WM_MDIACTIVATE:
      // In this message form wp is nonzero for the window being activated and 0 for the one losing
      // the activation.
      OnActivate(window, wp != 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (SheetTabMouse(window, msg, lp)) return 0;
      break;
    case WM_CHAR:
      // Characters that reach the window itself are passed to the grid of the active pane, so
      // typing is not lost when the focus is not on a grid.
      if (CSheetWindow* object = SheetWindowObject(window))
        if (HWND grid = PaneGrid(GetDlgItem(window, object->activePane))) SendMessage(grid, WM_CHAR, wp, lp);
      return 0;
    case WM_COMMAND:
      if (auto command = AppChildHandlers().sheetCommand) return command(window, static_cast<UINT>(wp), lp);
      return 0;
    case WM_QUERYENDSESSION:
      // A worksheet window always agrees to close: its chart asks about the changes.
      return 0;
    default:
      break;
  }
  return DefMDIChildProc(window, msg, wp, lp);
}

LRESULT SheetPaneProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      return OnPaneCreate(window, lp);
    case WM_DESTROY:
      OnPaneDestroy(window);
      break;
    case WM_SIZE:
      // A size message can come before the record exists; the pane is then left as it is.
      if (SheetPane* rec = SheetPaneRecord(window)) LayoutPane(window, *rec);
      return 0;
    case WM_CTLCOLOR:
      // The size box between the scroll bars has the face colour of their ends.
      if (HWND(static_cast<uint16_t>(LOWORD(lp))) == GetDlgItem(window, IDC_SHEET_SIZE_BOX)) {
        SetBkColor(HDC(static_cast<uint16_t>(wp)), GetSysColor(COLOR_BTNFACE));
        // The returned brush fills the control's background. It is a stock object, so nobody has
        // to delete it.
        return HBRUSH(GetStockObject(LTGRAY_BRUSH)).value;
      }
      break;
    // wp is the scroll code and the low word of lp the thumb position.
    case WM_HSCROLL: ScrollPaneColumns(window, static_cast<int>(wp), LOWORD(lp)); return 0;
    case WM_VSCROLL: ScrollPaneRows(window, static_cast<int>(wp), LOWORD(lp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // activePane decides which grid gets the characters that SheetWindowProc forwards.
      if (SheetPane* rec = SheetPaneRecord(window))
        if (rec->object) rec->object->activePane = static_cast<uint8_t>(rec->paneId);
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, msg, wp, lp);
}

namespace {

// The corner paints itself; the rest of what it does but the mouse is the
// default's.
LRESULT PaintingProc(HWND window, UINT msg, WPARAM wp, LPARAM lp, void (*paint)(HWND)) {
  if (msg != WM_PAINT) return DefWindowProc(window, msg, wp, lp);
  paint(window);
  return 0;
}

}  // namespace

LRESULT SheetCornerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return SheetCornerMouse(w, msg, lp);
    default: return PaintingProc(w, msg, wp, lp, PaintCorner);
  }
}
