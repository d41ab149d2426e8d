/*
 * Computes where the border, caption, boxes, menu bar, scroll bars and client area lie in a
 * window, and answers which of them a screen point hits. Layout does the arithmetic from styles
 * and sizes alone, cutting each part off a shrinking inner rectangle until the client area is
 * left. LayoutFrame feeds it a real window, while AdjustWindowRectEx feeds it a made-up size to
 * learn the margins. Painting positions and hit tests agree only as long as both use the same
 * layout.
 */
#include "win/user/Frame.h"

#include <algorithm>

#include "win/user/Metrics.h"
#include "win/user/Internal.h"
#include "win/user/Rect.h"

namespace win::user {

int BorderWidth(DWORD style, DWORD ex_style) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison picks a dialog frame
  // without the border bit; a captioned window falls through to the thin border.
  if ((style & WS_CAPTION) == WS_DLGFRAME || (ex_style & WS_EX_DLGMODALFRAME))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

namespace {

FrameLayout Layout(DWORD style, DWORD ex_style, int menu_height, int width, int height) {
  FrameLayout f;
  f.border = BorderWidth(style, ex_style);
  f.thick = (style & WS_THICKFRAME) != 0;
  int b = f.border;
  // In a window smaller than its two borders, the inner rectangle becomes empty instead of turning
  // inside out.
  RECT inner{b, b, std::max(b, width - b), std::max(b, height - b)};
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int ch = GetSystemMetrics(SM_CYCAPTION);
    // The caption's height includes the line under it, which is left out here but still taken from
    // the inner rectangle below.
    f.caption = {inner.left, inner.top, inner.right, inner.top + ch - 1};
    int bw = GetSystemMetrics(SM_CXSIZE);
    // Boxes are placed from the right edge inwards, so the minimize box moves to the corner when
    // there is no maximize box.
    int right = f.caption.right;
    if (style & WS_MAXIMIZEBOX) {
      f.maxbox = {right - bw, f.caption.top, right, f.caption.bottom};
      right -= bw;
    }
    if (style & WS_MINIMIZEBOX) {
      f.minbox = {right - bw, f.caption.top, right, f.caption.bottom};
      right -= bw;
    }
    if (style & WS_SYSMENU) f.sysbox = {f.caption.left, f.caption.top, f.caption.left + bw, f.caption.bottom};
    inner.top += ch;
  }
  if (menu_height > 0) {
    f.menubar = {inner.left, inner.top, inner.right, inner.top + menu_height};
    inner.top += menu_height + 1;
  }
  int vw = GetSystemMetrics(SM_CXVSCROLL), hh = GetSystemMetrics(SM_CYHSCROLL);
  bool v = (style & WS_VSCROLL) != 0, h = (style & WS_HSCROLL) != 0;
  // A bar's outer lines lie on the lines around it (the border, the caption's
  // or menu bar's bottom line), as in the 3.1 look; without a border it stays inside.
  int o = b > 0 ? 1 : 0;
  // Without a border, the top may still overlap by one when a caption or menu bar lies above.
  int ot = (b > 0 || inner.top > 0) ? 1 : 0;
  // With width 200, border 4 and a bar 17 wide, the inner right edge is 196: the bar runs from 180
  // to 197, one pixel over the border, and the client area ends at 180.
  if (v) f.vscroll = {inner.right - vw + o, inner.top - ot, inner.right + o, inner.bottom - (h ? hh - o : -o)};
  if (h) f.hscroll = {inner.left - o, inner.bottom - hh + o, inner.right - (v ? vw - o : -o), inner.bottom + o};
  if (v && h) f.sizebox = {inner.right - vw + o + 1, inner.bottom - hh + o + 1, inner.right, inner.bottom};
  if (v) inner.right -= vw - o;
  if (h) inner.bottom -= hh - o;
  // Bars wider than the room left would otherwise give a client area of negative size.
  inner.right = std::max(inner.left, inner.right);
  inner.bottom = std::max(inner.top, inner.bottom);
  f.client = inner;
  return f;
}

}  // namespace

FrameLayout LayoutFrame(const Wnd* w, int width, int height) {
  if (w->style & WS_MINIMIZE) {
    FrameLayout f;
    return f;
  }
  DWORD style = w->style;
  return Layout(style, w->ex_style, MenuBarHeight(w, width), width, height);
}

RECT ClientFromWindow(const Wnd* w, const RECT& window) {
  FrameLayout f = LayoutFrame(w, window.right - window.left, window.bottom - window.top);
  RECT c = f.client;
  OffsetRect(&c, window.left, window.top);
  return c;
}

int NonClientHitTest(HWND hwnd, POINT screen) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr = ScreenWindowRect(w);
  if (!PtInRect(&wr, screen)) return HTNOWHERE;
  // A minimized window has an empty layout, so its whole rectangle acts as a caption.
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  POINT p{screen.x - wr.left, screen.y - wr.top};
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  FrameLayout f = LayoutFrame(w, width, height);
  if (PtInRect(&f.client, p)) return HTCLIENT;
  int b = f.border;
  if (p.x < b || p.y < b || p.x >= width - b || p.y >= height - b) {
    if (!f.thick) return HTBORDER;
    if (w->style & WS_MAXIMIZE) return HTBORDER;
    // Corners reach one caption height along each edge. With a border of 4 and a grip of 20, the
    // point (2, 10) is HTTOPLEFT and (2, 50) is HTLEFT.
    int grip = GetSystemMetrics(SM_CYCAPTION);
    bool left = p.x < grip, right = p.x >= width - grip;
    bool top = p.y < grip, bottom = p.y >= height - grip;
    if (p.x < b) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    if (p.x >= width - b) return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    if (p.y < b) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  }
  if (PtInRect(&f.sysbox, p)) return HTSYSMENU;
  if (PtInRect(&f.minbox, p)) return HTMINBUTTON;
  if (PtInRect(&f.maxbox, p)) return HTMAXBUTTON;
  RECT cap = f.caption;
  // The line under the caption counts as part of it. Without a caption the rectangle has no width,
  // so the added row matches nothing.
  cap.bottom += 1;
  if (PtInRect(&cap, p)) return HTCAPTION;
  RECT mb = f.menubar;
  mb.bottom += 1;
  if (PtInRect(&mb, p)) return HTMENU;
  if (PtInRect(&f.vscroll, p)) return HTVSCROLL;
  if (PtInRect(&f.hscroll, p)) return HTHSCROLL;
  if (PtInRect(&f.sizebox, p)) return HTGROWBOX;
  return HTNOWHERE;
}

}  // namespace win::user

using namespace win::user;

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) return;
  // A window that is neither child nor popup is overlapped and gets a caption whatever its style
  // says.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;
  // The client area's offsets within a frame of any size are fixed.
  FrameLayout f = Layout(style & ~(WS_VSCROLL | WS_HSCROLL), ex_style,
                         menu ? GetSystemMetrics(SM_CYMENU) : 0, 1000, 1000);
  // With a border of 4 and a caption height of 20, the probe's client area is (4, 24) to (996,
  // 996), so the rectangle grows by 4 at the left, right and bottom and by 24 at the top.
  rect->left -= f.client.left;
  rect->top -= f.client.top;
  rect->right += 1000 - f.client.right;
  rect->bottom += 1000 - f.client.bottom;
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }
