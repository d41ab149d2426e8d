// The menu bar: laying out its items in rows and drawing them.
#include <algorithm>

#include "win/gdi.h"
#include "win/user/Draw.h"
#include "win/user/Frame.h"
#include "win/user/Internal.h"
#include "win/user/MenuLayout.h"
#include "win/user/MenuStore.h"
#include "win/user/Metrics.h"
#include "win/user/Rect.h"

namespace win::user {
namespace {

constexpr int kBarPad = 8;

// Window coordinates of the bar's items; answers the number of rows.
int LayoutBar(Menu* m, const RECT& bar_origin_row) {
  int row_h = GetSystemMetrics(SM_CYMENU);
  int left = bar_origin_row.left, right = bar_origin_row.right;
  int x = left, y = bar_origin_row.top, rows = 1;
  for (MenuItem& it : m->items) {
    int w = MeasureText(it.text).cx + 2 * kBarPad;
    if (it.flags & MF_SEPARATOR) w = kBarPad;
    if ((x + w > right && x > left) || (it.flags & (MF_MENUBARBREAK | MF_MENUBREAK))) {
      x = left;
      y += row_h;
      ++rows;
    }
    it.rect = {x, y, x + w, y + row_h};
    x += w;
  }
  return rows;
}

}  // namespace

int MenuBarHeight(const Wnd* w, int width) {
  if ((w->style & WS_CHILD) || !w->menu) return 0;
  Menu* m = GetMenuObj(w->menu);
  if (!m) return 0;
  int b = BorderWidth(w->style, w->ex_style);
  int top = b + ((w->style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0);
  int rows = LayoutBar(m, {b, top, std::max(b + 1, width - b), top});
  return rows * GetSystemMetrics(SM_CYMENU);
}

void LayoutMenuBarOf(Wnd* w) {
  MenuBarHeight(w, w->rect.right - w->rect.left);
}

void DrawBarItem(HDC hdc, const MenuItem& it, bool selected) {
  COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  COLORREF ink = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                 : selected            ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_MENUTEXT);
  FillColor(hdc, it.rect, back);
  if (it.flags & MF_SEPARATOR) return;
  DrawMenuText(hdc, it.text, it.rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
}

void PaintMenuBar(HDC hdc, Wnd* w, const RECT& bar) {
  FillColor(hdc, bar, GetSysColor(COLOR_MENU));
  Menu* m = GetMenuObj(w->menu);
  if (!m) return;
  LayoutMenuBarOf(w);
  for (const MenuItem& it : m->items) DrawBarItem(hdc, it, (it.flags & MF_HILITE) != 0);
}

}  // namespace win::user

void DrawMenuBar(HWND hwnd) {
  using namespace win::user;
  Wnd* w = GetWnd(hwnd);
  if (!w || (w->style & WS_CHILD)) return;
  // The bar may need another row or one less.
  RECT before = w->client;
  RecalcClient(w);
  if (!EqualRect(&before, &w->client)) {
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return;
  }
  FrameLayout f = LayoutFrame(w);
  if (IsRectEmpty(&f.menubar) || !ReallyVisible(w)) return;
  HDC hdc = FrameDC(w);
  PaintMenuBar(hdc, w, f.menubar);
  DeleteDC(hdc);
}
