// The 3.1 non-client layout: frame, caption with its boxes, menu bar, scroll
// bars. Rectangles are in window coordinates (0, 0 at the window's corner).
#pragma once

#include "win/user/WindowStore.h"

namespace win::user {

struct FrameLayout {
  int border = 0;
  bool thick = false;
  RECT caption{};   // without the line under it
  RECT sysbox{}, minbox{}, maxbox{};
  RECT menubar{};   // without the line under it
  RECT vscroll{}, hscroll{}, sizebox{};
  RECT client{};
};

FrameLayout LayoutFrame(const Wnd* w, int width, int height);
inline FrameLayout LayoutFrame(const Wnd* w) {
  return LayoutFrame(w, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
}

// The width of the frame a style gives.
int BorderWidth(DWORD style, DWORD ex_style);

// Height of the menu bar's rows for a window of this width (0 without a menu).
int MenuBarHeight(const Wnd* w, int width);

}  // namespace win::user
