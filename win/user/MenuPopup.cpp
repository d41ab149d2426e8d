// Pop-up menus: their layout, drawing and window class.
#include <algorithm>

#include "win/gdi.h"
#include "win/user/controls/Register.h"
#include "win/user/Draw.h"
#include "win/user/Internal.h"
#include "win/user/MenuLayout.h"
#include "win/user/MenuPopup.h"
#include "win/user/Metrics.h"
#include "win/user/Paint.h"
#include "win/user/Rect.h"

namespace win::user {
namespace {

// Column at the left of each item, kept free for the tick; labels and pictures start after it.
constexpr int kCheckArea = 16;
// Column at the right of each item, where the arrow of a submenu is drawn.
constexpr int kRightArea = 16;
constexpr int kAccelGap = 16;
constexpr int kSeparatorHeight = 8;

// Cuts at the first tab: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the second part
// is empty.
std::pair<std::string, std::string> SplitAccel(const std::string& text) {
  size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, {}};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      HMENU menu(GetWindowWord(hwnd, kPopupMenuSlot));
      // The word is unsigned, so the cast turns a stored 0xFFFF back into -1, which matches no
      // item.
      int sel = static_cast<int16_t>(GetWindowWord(hwnd, kPopupSelSlot));
      Menu* m = GetMenuObj(menu);
      RECT all;
      GetClientRect(hwnd, &all);
      FillColor(hdc, all, GetSysColor(COLOR_MENU));
      FrameColor(hdc, all, GetSysColor(COLOR_WINDOWFRAME));
      if (m)
        for (size_t i = 0; i < m->items.size(); ++i)
          DrawPopupItem(hdc, m, m->items[i], static_cast<int>(i) == sel);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erasing as done, since WM_PAINT fills the whole client area itself.
      return 1;
    case WM_MOUSEACTIVATE:
      // A click in the pop-up leaves the active window as it is.
      return MA_NOACTIVATE;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

void RegisterPopupClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = PopupProc;
  // Room for two 16-bit window words, the menu at offset 0 and the selection at offset 2.
  wc.cbWndExtra = 4;
  wc.lpszClassName = kPopupClass;
  RegisterClass(&wc);
}

// Works in two passes, because the rects need the final width: the first finds the widest label
// and accelerator, the second stacks the items.
void LayoutPopup(Menu* m) {
  int label_w = 0, accel_w = 0;
  for (const MenuItem& it : m->items) {
    if (it.flags & MF_SEPARATOR) continue;
    if (it.flags & MF_BITMAP) {
      BITMAP bm{};
      if (it.bitmap && GetObject(it.bitmap, sizeof bm, &bm)) label_w = std::max(label_w, bm.bmWidth);
      continue;
    }
    auto [label, accel] = SplitAccel(it.text);
    label_w = std::max(label_w, static_cast<int>(MeasureText(label).cx));
    if (!accel.empty()) accel_w = std::max(accel_w, static_cast<int>(MeasureText(accel).cx));
  }
  // The last 2 are the frame's left and right lines. A label of 60 and an accelerator of 30 give
  // 16 + 60 + 16 + 30 + 16 + 2 = 140.
  int width = kCheckArea + label_w + (accel_w ? kAccelGap + accel_w : 0) + kRightArea + 2;
  // Starts below the frame's top line. With items 20 high, an item, a separator and an item end at
  // 21, 29 and 49, so the height is 50 with the bottom line.
  int y = 1;
  int item_h = GetSystemMetrics(SM_CYMENU);
  for (MenuItem& it : m->items) {
    int h = (it.flags & MF_SEPARATOR) ? kSeparatorHeight : item_h;
    BITMAP bm{};
    // A picture taller than a text row makes its item taller; a lower one leaves the row height
    // alone.
    if ((it.flags & MF_BITMAP) && it.bitmap && GetObject(it.bitmap, sizeof bm, &bm)) h = std::max(h, bm.bmHeight);
    it.rect = {1, y, width - 1, y + h};
    y += h;
  }
  m->width = width;
  m->height = y + 1;
}

void DrawPopupItem(HDC hdc, const Menu*, const MenuItem& it, bool selected) {
  if (it.flags & MF_SEPARATOR) {
    FillColor(hdc, it.rect, GetSysColor(COLOR_MENU));
    // A separator from 21 to 29 gets its one-pixel line at 25.
    int mid = (it.rect.top + it.rect.bottom) / 2;
    FillColor(hdc, {it.rect.left, mid, it.rect.right, mid + 1}, GetSysColor(COLOR_MENUTEXT));
    return;
  }
  COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  COLORREF ink = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                 : selected            ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_MENUTEXT);
  FillColor(hdc, it.rect, back);
  if (it.flags & MF_BITMAP) {
    RECT r = it.rect;
    r.left += kCheckArea;
    DrawItemBitmap(hdc, it.bitmap, r, selected);
    return;
  }
  auto [label, accel] = SplitAccel(it.text);
  RECT text = it.rect;
  text.left += kCheckArea;
  text.right -= kRightArea;
  DrawMenuText(hdc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, ink);
  // Shares the label's rectangle but is set against its right edge; the width from LayoutPopup
  // keeps the two apart. DT_NOPREFIX draws an '&' here as it stands.
  if (!accel.empty()) DrawMenuText(hdc, accel, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
  int cy = (it.rect.top + it.rect.bottom) / 2;
  if (it.flags & MF_CHECKED) {
    // A tick: two strokes, two pixels thick.
    int x0 = it.rect.left + 3;
    for (int i = 0; i < 3; ++i) FillColor(hdc, {x0 + i, cy - 1 + i, x0 + i + 1, cy + 1 + i}, ink);
    // With cy at 10, the short stroke's tops go down 9, 10, 11 and this one's climb from 11 to 6,
    // nine columns in all, which fit in the check area.
    for (int i = 0; i < 6; ++i) FillColor(hdc, {x0 + 3 + i, cy + 1 - i, x0 + 4 + i, cy + 3 - i}, ink);
  }
  if (it.flags & MF_POPUP) {
    RECT arrow{it.rect.right - kRightArea, it.rect.top, it.rect.right, it.rect.bottom};
    DrawArrow(hdc, arrow, Arrow::Right, 4, ink);
  }
}

}  // namespace win::user
