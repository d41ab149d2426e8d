// SCROLLBAR: the bar as a control of its own; its position and range are
// set with SB_CTL, and it tells its parent with WM_HSCROLL or WM_VSCROLL.
#include "win/user/controls/ControlUtil.h"
#include "win/user/controls/Register.h"

namespace win::user::controls {
namespace {

// Runs a scroll bar as a window whose range and position live in its SB_CTL data, so the procedure
// keeps no state of its own. Painting reads those values back, a mouse press goes to
// TrackScrollBar, and a key becomes a scroll code sent to the parent. Key handling doesn't move
// the position: the parent must answer by setting it.
bool Vertical(HWND h) { return (StyleOf(h) & SBS_VERT) != 0; }

// The low word of lParam carries the current position and the high word the bar's handle, so a
// parent with several bars can tell them apart.
void Send(HWND h, WPARAM code) {
  if (HWND p = GetParent(h))
    SendMessage(p, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, code,
                MAKELPARAM(static_cast<unsigned>(GetScrollPos(h, SB_CTL)), h.value));
}

LRESULT ScrollProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      SetScrollRange(h, SB_CTL, 0, 100, FALSE);
      SetScrollPos(h, SB_CTL, 0, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      ControlColor(h, hdc, CTLCOLOR_SCROLLBAR);
      int lo, hi;
      GetScrollRange(h, SB_CTL, &lo, &hi);
      DrawScrollBar(hdc, r, Vertical(h), lo, hi, GetScrollPos(h, SB_CTL), -1);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if ((StyleOf(h) & WS_TABSTOP) && GetFocus() != h) SetFocus(h);
      RECT area;
      GetWindowRect(h, &area);
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ClientToScreen(h, &pt);
      TrackScrollBar(h, GetParent(h), h, SB_CTL, area, pt);
      return 0;
    }
    case WM_KEYDOWN: {
      WPARAM code;
      switch (wp) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      Send(h, code);
      // A key press counts as a whole scroll, so the end code follows at once; unlisted keys have
      // already returned.
      Send(h, SB_ENDSCROLL);
      return 0;
    }
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

void RegisterScrollBarControl() { RegisterControlClass("ScrollBar", ScrollProc, CS_DBLCLKS); }

}  // namespace win::user::controls
