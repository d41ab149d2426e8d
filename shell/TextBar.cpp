// The text bar of a chart window: a strip across the bottom of the window,
// above its horizontal scroll bar, where the rich-text side edits a story.
#include "shell/TextBar.h"

#include "base/AppState.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "win/user.h"

int& TextBarHeight() {
  static int height = kDefaultTextBarHeight;
  return height;
}

int CreateTextBar(HWND chart, LPVOID param) {
  if (!chart) return 0;
  RECT r;
  GetClientRect(chart, &r);
  HWND scroll = GetDlgItem(chart, IDC_PAGE_HSCROLL);
  if (scroll && IsWindowVisible(scroll)) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  int height = TextBarHeight();
  if (height >= r.bottom) return 0;
  HWND bar =
      CreateWindow("ZCTextBar", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, r.bottom - height,
                   r.right, height, chart, HMENU(uint16_t{IDC_TEXT_BAR}), AppInstance(), param);
  if (!bar) return 0;
  UpdatePageView(chart);
  LayoutPageWindow(chart);
  return 1;
}
