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

// A text item gets this space on both sides of its label; a separator in the bar is just this
// wide.
constexpr int kBarPad = 8;

// A null bitmap or a failed GetObject gives a size of 0 by 0, so the item takes no width in the
// bar and DrawItemBitmap draws nothing.
SIZE BitmapSize(HBITMAP b) {
  BITMAP bm{};
  if (!b || !GetObject(b, sizeof bm, &bm)) return {};
  return {bm.bmWidth, bm.bmHeight};
}

int ItemWidth(const MenuItem& it) {
  if (it.flags & MF_SEPARATOR) return kBarPad;
  if (it.flags & MF_BITMAP) return BitmapSize(it.bitmap).cx;
  return MeasureText(it.text).cx + 2 * kBarPad;
}

// Window coordinates of the bar's items; answers the number of rows.
int LayoutBar(Menu* m, const RECT& bar_origin_row) {
  int row_h = GetSystemMetrics(SM_CYMENU);
  int left = bar_origin_row.left, right = bar_origin_row.right;
  int x = left, y = bar_origin_row.top, rows = 1;
  size_t row_start = 0;
  // From the first MF_HELP item on, a row's items sit at its right end.
  auto align_help = [&](size_t end) {
    // Shifts by the gap left after the row's last item. With right at 200 and the last item ending
    // at 120, the first help item and those after it move 80 to the right.
    for (size_t i = row_start; i < end; ++i) {
      if (!(m->items[i].flags & MF_HELP)) continue;
      // Taken before the loop below, which moves items[end - 1] as well.
      int shift = right - m->items[end - 1].rect.right;
      for (size_t k = i; k < end; ++k) OffsetRect(&m->items[k].rect, shift, 0);
      break;
    }
  };
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    int w = ItemWidth(it);
    // The test x > left keeps an item wider than the whole bar from wrapping when it already
    // stands first in its row.
    if ((x + w > right && x > left) || (it.flags & (MF_MENUBARBREAK | MF_MENUBREAK))) {
      // The finished row is aligned while row_start still names its first item.
      align_help(i);
      row_start = i;
      x = left;
      y += row_h;
      ++rows;
    }
    it.rect = {x, y, x + w, y + row_h};
    x += w;
  }
  // No wrap closes the last row, so it is aligned here.
  align_help(m->items.size());
  return rows;
}

}  // namespace

void DrawItemBitmap(HDC hdc, HBITMAP bitmap, const RECT& r, bool selected) {
  SIZE size = BitmapSize(bitmap);
  if (!size.cx) return;
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  // Centres by height: in a rectangle 20 high, a picture 10 high starts 5 below the top.
  int y = r.top + (r.bottom - r.top - size.cy) / 2;
  BitBlt(hdc, r.left, y, size.cx, size.cy, mem, 0, 0, selected ? NOTSRCCOPY : SRCCOPY);
  // The bitmap is taken out of the memory DC before that DC is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Besides answering the height, this writes the rect of each item through LayoutBar, which
// LayoutMenuBarOf relies on.
int MenuBarHeight(const Wnd* w, int width) {
  if ((w->style & WS_CHILD) || !w->menu) return 0;
  Menu* m = GetMenuObj(w->menu);
  if (!m) return 0;
  int b = BorderWidth(w->style, w->ex_style);
  // WS_CAPTION is made of two style bits, so the whole mask is compared; one of them alone means a
  // border without a title.
  int top = b + ((w->style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0);
  // The right edge stays at least one pixel past the left one, however narrow the window.
  int rows = LayoutBar(m, {b, top, std::max(b + 1, width - b), top});
  return rows * GetSystemMetrics(SM_CYMENU);
}

void LayoutMenuBarOf(Wnd* w) {
  MenuBarHeight(w, w->rect.right - w->rect.left);
}

void DrawBarItem(HDC hdc, const MenuItem& it, bool selected) {
  COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  // Grey wins over the selection: a greyed item that is selected gets the highlight behind it but
  // keeps its grey text.
  COLORREF ink = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                 : selected            ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_MENUTEXT);
  FillColor(hdc, it.rect, back);
  if (it.flags & MF_SEPARATOR) return;
  if (it.flags & MF_BITMAP) {
    DrawItemBitmap(hdc, it.bitmap, it.rect, selected);
    return;
  }
  DrawMenuText(hdc, it.text, it.rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
}

void PaintMenuBar(HDC hdc, Wnd* w, const RECT& bar) {
  FillColor(hdc, bar, GetSysColor(COLOR_MENU));
  Menu* m = GetMenuObj(w->menu);
  if (!m) return;
  LayoutMenuBarOf(w);
  // The highlight comes from the item's own flag, so a repaint while the menu is being tracked
  // keeps the selected title lit.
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
  // A changed client area means the frame itself must change, so that is requested without moving,
  // sizing, reordering or activating the window. Otherwise just the bar is redrawn below.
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
