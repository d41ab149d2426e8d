// The keys of a tabbed dialog: Ctrl+Tab shows the next page and
// Ctrl+Shift+Tab the one before, from whichever control has the focus. The
// dialog manager hands a control only the keys it asks for, so each control
// of the host is watched: it asks for Ctrl+Tab and passes it to its dialog.
#include <map>

#include "ui/TabDialog.h"
#include "win/user/Controls.h"
#include "win/user/Dialog.h"
#include "win/user/Input.h"

namespace {

struct Watch {
  WNDPROC own;
  CTabDialog* dialog;
};

std::map<uint16_t, Watch>& Watched() {
  static std::map<uint16_t, Watch> watched;
  return watched;
}

bool CtrlTab(UINT msg, WPARAM key) { return msg == WM_KEYDOWN && key == VK_TAB && GetKeyState(VK_CONTROL) < 0; }

// The first control of the page that takes the focus by Tab.
HWND FirstPageControl(HWND host) {
  for (HWND c = GetWindow(host, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(c);
    if (id == IDOK || id == IDCANCEL) continue;
    if ((GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(c) && IsWindowEnabled(c)) return c;
  }
  return HWND();
}

void TurnPage(CTabDialog* d, int step) {
  const int n = static_cast<int>(d->pages.size());
  const int at = d->currentPageId < 0 ? -1 : FindTabPageIndex(static_cast<uint16_t>(d->currentPageId), d);
  if (n < 2 || at < 0) return;
  const int next = ((at + step) % n + n) % n;
  if (!SwitchTabPage(d->pages[static_cast<size_t>(next)]->pageId, d)) return;
  if (HWND first = FirstPageControl(d->host)) SendMessage(d->host, WM_NEXTDLGCTL, first.value, TRUE);
}

LRESULT CALLBACK TabKeysProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const auto it = Watched().find(hwnd.value);
  if (it == Watched().end()) return DefWindowProc(hwnd, msg, wp, lp);
  const Watch w = it->second;
  switch (msg) {
    case WM_GETDLGCODE: {
      const LRESULT code = CallWindowProc(w.own, hwnd, msg, wp, lp);
      const auto* m = LParamToPtr<MSG>(lp);
      return m && CtrlTab(m->message, m->wParam) ? code | DLGC_WANTMESSAGE : code;
    }
    case WM_KEYDOWN:
      if (!CtrlTab(msg, wp)) break;
      TurnPage(w.dialog, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
      return 0;
    case WM_CHAR:
      // The tab character the key made is no text for the control.
      if (wp == '\t' && GetKeyState(VK_CONTROL) < 0) return 0;
      break;
    case WM_NCDESTROY: Watched().erase(it); break;
    default: break;
  }
  return CallWindowProc(w.own, hwnd, msg, wp, lp);
}

void WatchTree(HWND parent, CTabDialog* d) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!Watched().count(c.value)) {
      const WNDPROC own = LongToProc(GetWindowLong(c, GWL_WNDPROC));
      Watched()[c.value] = Watch{own, d};
      SetWindowLong(c, GWL_WNDPROC, ProcToLong(TabKeysProc));
    }
    WatchTree(c, d);
  }
}

}  // namespace

void WatchTabKeys(CTabDialog* d) {
  if (d && d->host) WatchTree(d->host, d);
}
