// Tabbed dialogs: pages, switching, and the dialog procedure.
#include "ui/TabDialog.h"

#include <cstring>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "res/misc.h"
#include "ui/DialogLook.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user/Dialog.h"

namespace {

// Answers the control's whole window rectangle, borders included, in the host's client
// coordinates; all zeros when the id is 0 or names no control.
RECT AreaRect(HWND host, int id) {
  RECT r{};
  HWND area = id ? GetDlgItem(host, id) : HWND();
  if (!area) return r;
  GetWindowRect(area, &r);
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(HWND(), host, pts, 2);
  return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

bool ClassIs(HWND hwnd, const char* name) {
  char cls[80];
  GetClassName(hwnd, cls, sizeof cls);
  return lstrcmpi(cls, name) == 0;
}

// Null until WM_INITDIALOG has stored the object, so TabDialogProc leaves earlier messages
// unhandled.
CTabDialog* ObjectOf(HWND dlg) { return reinterpret_cast<CTabDialog*>(GetWindowLong(dlg, DWL_USER)); }

}  // namespace

CTabDialog::CTabDialog(uint16_t template_id, HWND owner_window) : templateId(template_id), owner(owner_window) {
  tabBitmap = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_TABS));
}

CTabDialog::~CTabDialog() { TabDialogDestroy(this); }

BOOL CTabDialog::InitPages(HWND) { return TRUE; }

// IDM_TAB_LEAVING and IDM_TAB_SHOWN arrive here too. An override refuses to leave a page by
// clearing kLeaveAllowed in flags before it returns; SwitchTabPage only reads that flag, so the
// override must also set it again.
void CTabDialog::HandleCommand(HWND dialog, UINT id, WORD, WORD) {
  if (id == IDOK || id == IDCANCEL) EndDialog(dialog, static_cast<int>(id));
}

void CTabDialog::PaintDialog(HWND dialog) { PaintTabDialog(dialog, this); }

void CTabDialog::ButtonDown(HWND, int, int x, int y, UINT) {
  // Tabs of nearer rows overlap farther ones: the front-most hit wins.
  int best = -1;
  for (size_t i = 0; i < pages.size(); ++i) {
    RECT r = GetTabPageRect(static_cast<int>(i), this);
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
    // On equal rows the lower index stays: neighbouring tabs share one column of pixels, and a
    // click there goes to the left one.
    if (best < 0 || pages[i]->row < pages[static_cast<size_t>(best)]->row) best = static_cast<int>(i);
  }
  if (best >= 0) SwitchTabPage(pages[static_cast<size_t>(best)]->pageId, this);
}

void CTabDialog::ButtonUp(HWND, int, int, UINT) {}
void CTabDialog::VerticalScroll(HWND, HWND, int, int) {}
void CTabDialog::DrawOwnerItem(HWND, void*) {}

// The dialog owns its bitmap and pages. Both are cleared here, so a call before the destructor's
// own leaves nothing to free twice.
void TabDialogDestroy(CTabDialog* d) {
  if (d->tabBitmap) DeleteObject(d->tabBitmap);
  d->tabBitmap = HBITMAP();
  for (CTabPage* p : d->pages) delete p;
  d->pages.clear();
}

int AddTabPage(uint16_t page_id, UINT title_id, CTabPage::PaintCallback paint, void* handler, CTabDialog* d) {
  int existing = FindTabPageIndex(page_id, d);
  // A page id already present keeps its old title, callback and handler; the new ones are ignored.
  if (existing >= 0) return existing;
  CTabPage* page = nullptr;
  try {
    page = new CTabPage();
    d->pages.push_back(page);
  } catch (...) {
    // Still null when the allocation itself failed; otherwise the list could not grow and the page
    // belongs to nobody yet.
    delete page;
    NoMemoryMessage();
    return -1;
  }
  page->pageId = page_id;
  page->templateId = page_id;
  LoadString(AppInstance(), title_id, page->title, sizeof page->title);
  // Rows fill from the front in the order of adding: with four tabs per row, the fifth page (index
  // 4) gets row 1.
  page->row = static_cast<int16_t>((d->pages.size() - 1) / static_cast<size_t>(d->tabsPerRow));
  page->paint = paint;
  page->handler = handler;
  return static_cast<int>(d->pages.size() - 1);
}

int FindTabPageIndex(uint16_t page_id, CTabDialog* d) {
  for (size_t i = 0; i < d->pages.size(); ++i)
    if (d->pages[i]->pageId == page_id) return static_cast<int>(i);
  return -1;
}

CTabPage* GetTabPage(uint16_t page_id, CTabDialog* d) {
  int i = FindTabPageIndex(page_id, d);
  return i < 0 ? nullptr : d->pages[static_cast<size_t>(i)];
}

int TabDialogRun(CTabDialog* d) {
  return DialogBoxParam(AppInstance(), MAKEINTRESOURCE(d->templateId), d->owner, TabDialogProc, PtrToLParam(d));
}

int TabRowCount(const CTabDialog* d) {
  const int n = static_cast<int>(d->pages.size());
  return (n + d->tabsPerRow - 1) / d->tabsPerRow;
}

// The column follows from the index, the row from the page's present place. Each row further back
// sits 12 pixels right and 20 up. For a strip 300 wide, five pages and four per row, w is (300 -
// 12) / 4 = 72, and index 4 in row 1 starts at strip.left + 12.
RECT GetTabPageRect(int index, CTabDialog* d) {
  const RECT strip = AreaRect(d->host, d->stripAreaId);
  const int rows = TabRowCount(d);
  const int w = (strip.right - strip.left - 12 * (rows - 1)) / d->tabsPerRow;
  const int c = index % d->tabsPerRow;
  const int r = d->pages[static_cast<size_t>(index)]->row;
  RECT t;
  t.left = strip.left + 12 * r + w * c;
  t.right = t.left + w + 1;
  t.bottom = strip.bottom - 20 * r - 3;
  t.top = t.bottom - 20;
  return t;
}

void ShowTabPage(uint16_t page_id, BOOL show, CTabDialog* d) {
  CTabPage* page = GetTabPage(page_id, d);
  if (!page) return;
  if (show && page->row != 0) {
    const int rows = TabRowCount(d);
    const int r = page->row;
    // Rotates whole rows until the shown page's row is 0, so tabs keep their row neighbours. With
    // three rows and r = 2, rows 0, 1, 2 become 1, 2, 0; adding rows lifts the negative remainders
    // C++ gives.
    for (CTabPage* p : d->pages) p->row = static_cast<int16_t>(((p->row - r) % rows + rows) % rows);
  }
  MovePageControls(d->host, page->templateId, d->pageAreaId, show);
  // Must follow the move, since the watch covers only controls the host has by now; those already
  // watched are skipped.
  if (show) WatchTabKeys(d);
  if (!show) {
    // The focus may have been on a control of the page just removed, so it goes to a visible OK
    // button or else to the host.
    HWND ok = GetDlgItem(d->host, IDOK);
    SetFocus(ok && IsWindowVisible(ok) ? ok : d->host);
  }
}

BOOL SwitchTabPage(uint16_t page_id, CTabDialog* d) {
  if (static_cast<int>(page_id) == d->currentPageId) return TRUE;
  const bool visible = IsWindowVisible(d->host) != 0;
  bool changed = false;
  if (d->currentPageId >= 0 && GetTabPage(static_cast<uint16_t>(d->currentPageId), d)) {
    const auto leaving = static_cast<uint16_t>(d->currentPageId);
    SendMessage(d->host, WM_COMMAND, IDM_TAB_LEAVING, MAKELPARAM(0, leaving));
    if (!(d->flags & CTabDialog::kLeaveAllowed)) {
      RestoreTabFocus(d);
      return FALSE;
    }
    if (visible) {
      UpdateWindow(d->host);
      SendMessage(d->host, WM_SETREDRAW, FALSE, 0);
    }
    ShowTabPage(leaving, FALSE, d);
    if (visible) SendMessage(d->host, WM_SETREDRAW, TRUE, 0);
    changed = true;
  }
  // Set before the page is shown, so that a handler of IDM_TAB_SHOWN already finds the new page as
  // the current one.
  d->currentPageId = static_cast<int16_t>(page_id);
  RECT update{};
  bool have_update = false;
  if (GetTabPage(page_id, d)) {
    if (visible) {
      // Painting still due is noted before redrawing goes off and invalidated again below,
      // together with the three areas.
      have_update = GetUpdateRect(d->host, &update, FALSE) != 0;
      SendMessage(d->host, WM_SETREDRAW, FALSE, 0);
    }
    ShowTabPage(page_id, TRUE, d);
    SendMessage(d->host, WM_COMMAND, IDM_TAB_SHOWN, MAKELPARAM(0, page_id));
    if (visible) SendMessage(d->host, WM_SETREDRAW, TRUE, 0);
    changed = true;
  }
  if (visible && changed) {
    if (have_update) InvalidateRect(d->host, &update, FALSE);
    for (int id : {d->stripAreaId, d->pageAreaId, d->thirdAreaId}) {
      RECT r = AreaRect(d->host, id);
      if (id && GetDlgItem(d->host, id)) InvalidateRect(d->host, &r, FALSE);
    }
  }
  return TRUE;
}

// After a refused leave, brings the user back to refocusControl with its whole text selected. When
// that control is null, destroyed or hidden, the focus stays where it is and the answer is FALSE.
BOOL RestoreTabFocus(CTabDialog* d) {
  HWND c = d->refocusControl;
  if (!c || !IsWindow(c) || !IsWindowVisible(c)) return FALSE;
  if (ClassIs(c, "Edit")) SendMessage(c, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  else if (ClassIs(c, "Combobox")) SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(c);
  return TRUE;
}

BOOL TabDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* d = LParamToPtr<CTabDialog>(lp);
    // The object and its host must be in place before SwitchTabPage, which sends WM_COMMAND back
    // to this procedure and finds the controls through d->host.
    SetWindowLong(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(d));
    SubclassDialogButtons(dlg);
    d->host = dlg;
    uint16_t first = d->initialPageId;
    if (!GetTabPage(first, d) && !d->pages.empty()) first = d->pages[0]->pageId;
    SwitchTabPage(first, d);
    return d->InitPages(dlg);
  }
  CTabDialog* d = ObjectOf(dlg);
  if (!d) return FALSE;

  switch (msg) {
    case WM_PAINT:
      d->PaintDialog(dlg);
      return FALSE;
    case WM_COMMAND:
      d->HandleCommand(dlg, static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
      return FALSE;
    case WM_LBUTTONDOWN:
      d->ButtonDown(dlg, 0, static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp)), static_cast<UINT>(wp));
      return FALSE;
    case WM_LBUTTONUP:
      d->ButtonUp(dlg, static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp)), static_cast<UINT>(wp));
      return FALSE;
    case WM_VSCROLL:
      d->VerticalScroll(dlg, HWND(static_cast<uint16_t>(HIWORD(lp))), static_cast<int>(wp), static_cast<int16_t>(LOWORD(lp)));
      return FALSE;
    case WM_DRAWITEM:
      d->DrawOwnerItem(dlg, LParamToPtr<void>(lp));
      return FALSE;
    case WM_MEASUREITEM: {
      auto* item = LParamToPtr<MEASUREITEMSTRUCT>(lp);
      HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
      TEXTMETRIC tm{};
      HGDIOBJ old = AppInterfaceObjects().boldFont ? SelectObject(dc, AppInterfaceObjects().boldFont) : HGDIOBJ();
      GetTextMetrics(dc, &tm);
      if (old) SelectObject(dc, old);
      DeleteDC(dc);
      item->itemHeight = static_cast<UINT>(tm.tmAscent + tm.tmInternalLeading + 2);
      return FALSE;
    }
    case WM_CTLCOLOR:
      // For WM_CTLCOLOR the dialog manager takes the procedure's answer itself as the brush, so
      // the handle is returned instead of TRUE.
      return static_cast<BOOL>(DialogCtlColor(dlg, msg, HDC(static_cast<uint16_t>(wp)), lp).value);
    default:
      return PaintDialogFrame(dlg, msg, wp, lp);
  }
}
