// Scroll bars: the standard bars of a window and the parts they share with
// the scroll-bar control.
#pragma once

#include "win/base.h"

constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);   // the previous position
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* min, int* max);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

namespace win::user {

// Geometry of a bar along its axis, in the bar's own coordinates.
struct ScrollGeometry {
  bool vertical = true;
  RECT bar{};
  RECT arrow1{}, arrow2{};   // up/left, down/right
  RECT thumb{};              // empty when there is no thumb
  RECT page1{}, page2{};     // the shaft before and after the thumb
};
ScrollGeometry LayoutScrollBar(const RECT& r, bool vertical, int min, int max, int pos);
// Draws a bar; `pressed` is the SB_* code of a pressed arrow, or -1.
void DrawScrollBar(HDC hdc, const RECT& r, bool vertical, int min, int max, int pos, int pressed);
// Runs the mouse loop of a press on a bar. `area` is the bar in screen
// coordinates; messages go to `notify` with `ctl` in the high word.
void TrackScrollBar(HWND capture, HWND notify, HWND ctl, int bar, const RECT& area, POINT pt);

}  // namespace win::user
