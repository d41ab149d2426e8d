// The axis title bar (class ZCTextBar, child 928 of a chart window): the
// title of an axis edited along the bottom of the window, with buttons for
// its place on the axis and its character formats, and a divider on top to
// change its height.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "win/user.h"

// What the bar edits: handed to it by Add Axis Title, owned by it from then.
struct AxisTitleRequest {
  HGLOBAL axis;
  HWND bar;
  char caption[129];
  // The divider's drag.
  bool dragging, resizing;
  POINT start;
  RECT line;
  // The format buttons' switches, and the font Greek replaced.
  bool superscript, subscript, greek, remembered;
  FontRecord font;
};

// The bar's private message (sub-code in wParam): 0 takes a new request
// (lParam), 1 stores the text into the axis, 2 redraws the page, 3 marks it
// changed, 4 shows the axis's title position.
constexpr UINT kBarControl = WM_USER + 102;

LRESULT TextBarWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// Graph > Add Axis Title on the selected axis: the bar shows its title.
int StartAddAxisTitle(HWND page_window);
// The height of a push button: 8 average characters by 11/8 of a character.
SIZE GetButtonSize();

// Fills its slot.
void RegisterAxisTitleBar();
