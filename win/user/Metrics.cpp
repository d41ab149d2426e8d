#include "win/user/Metrics.h"

#include "win/gdi.h"
#include "win/gdi/Screen.h"
#include "win/user/Internal.h"

namespace win::user {
namespace {

// The 3.1 default colour scheme.
COLORREF g_colors[COLOR_BTNHIGHLIGHT + 1] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(255, 255, 255),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(255, 255, 255),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
};

// Made before any test takes its census of GDI objects.
struct Brushes {
  HBRUSH b[COLOR_BTNHIGHLIGHT + 1];
  Brushes() {
    GetStockObject(WHITE_BRUSH);  // the stock objects keep their handles
    for (int i = 0; i <= COLOR_BTNHIGHLIGHT; ++i) b[i] = CreateSolidBrush(g_colors[i]);
  }
};
Brushes g_brushes;

}  // namespace

HBRUSH SysColorBrush(int index) {
  if (index < 0 || index > COLOR_BTNHIGHLIGHT) return HBRUSH();
  return g_brushes.b[index];
}

HBRUSH ResolveBackground(HBRUSH background) {
  if (background.value >= 1 && background.value <= COLOR_BTNHIGHLIGHT + 1)
    return SysColorBrush(background.value - 1);
  return background;
}

LRESULT DefCtlColor(HDC hdc, UINT kind) {
  if (kind == CTLCOLOR_SCROLLBAR) {
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    return SysColorBrush(COLOR_SCROLLBAR).value;
  }
  SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  return SysColorBrush(COLOR_WINDOW).value;
}

}  // namespace win::user

using namespace win::user;

int GetSystemMetrics(int index) {
  auto s = win::gdi::Screen();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CYFULLSCREEN: return s.height - win::SystemMetric(SM_CYCAPTION);
    default: return win::SystemMetric(index);
  }
}

COLORREF GetSysColor(int index) {
  if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
  return g_colors[index];
}
