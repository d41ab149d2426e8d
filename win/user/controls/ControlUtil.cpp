/*
 * Gives the controls their background brush, font height and class registration. The brush is
 * asked of the parent, or of default handling when there is none, and a zero answer falls back to
 * the system window colour.
 */
#include "win/user/controls/ControlUtil.h"

#include "win/user/Metrics.h"

namespace win::user::controls {

HBRUSH ControlColor(HWND h, HDC hdc, UINT kind) {
  HWND p = GetParent(h);
  LRESULT r = p ? SendMessage(p, WM_CTLCOLOR, hdc.value, MAKELPARAM(h.value, kind))
                : DefWindowProc(h, WM_CTLCOLOR, hdc.value, MAKELPARAM(h.value, kind));
  HBRUSH br = HBRUSH(static_cast<uint16_t>(r));
  return br ? br : SysColorBrush(COLOR_WINDOW);
}

int FontHeight(HFONT f) {
  // An information context is enough, since the font is only measured here.
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  HGDIOBJ old = SelectObject(ic, FontOrSystem(f));
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  SelectObject(ic, old);
  DeleteDC(ic);
  return tm.tmHeight;
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = 8;
  wc.hCursor = cursor ? cursor : LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace win::user::controls
