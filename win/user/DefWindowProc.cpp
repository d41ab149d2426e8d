// The default answers to messages.
#include <algorithm>
#include <cstring>

#include "win/user/Focus.h"
#include "win/user/Internal.h"
#include "win/user/Paint.h"

using namespace win::user;

// Cases either answer here or hand over to the helper for their area. The window record is looked
// up once, so a case that sends a message or destroys the window must not use w afterwards, as the
// window may be gone.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = LParamToPtr<CREATESTRUCT>(lp);
      if (cs && cs->lpszName) SetTextDirect(w, cs->lpszName);
      // FALSE here would make the creation of the window fail.
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // wParam TRUE: the NCCALCSIZE_PARAMS, else a RECT; both start with the window rectangle.
      RECT* r = LParamToPtr<RECT>(lp);
      if (r) *r = ClientFromWindow(w, *r);
      return 0;
    }
    case WM_NCHITTEST:
      return NonClientHitTest(hwnd, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT:
      DefNcPaint(hwnd);
      return 0;
    case WM_NCACTIVATE:
      RedrawCaption(hwnd, wp != 0);
      return TRUE;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
      return DefNcMouse(hwnd, msg, wp, lp);
    case WM_SYSCOMMAND:
      return DefSysCommand(hwnd, wp, lp);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_CHAR:
      return DefKey(hwnd, msg, wp, lp);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair marks the window as painted; without it WM_PAINT would keep coming back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return DefEraseBackground(hwnd, HDC(static_cast<uint16_t>(wp)));
    case WM_SETREDRAW:
      w->no_redraw = !wp;
      NotePaintPending();
      return 0;
    case WM_SETTEXT:
      SetTextDirect(w, LParamToPtr<const char>(lp));
      // WS_CAPTION is two bits, one of them WS_BORDER, so both are compared. A test for nonzero
      // would take a merely bordered window for one with a title.
      if ((w->style & WS_CAPTION) == WS_CAPTION) DefNcPaint(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      char* buf = LParamToPtr<char>(lp);
      int size = static_cast<int>(wp);
      if (!buf || size <= 0) return 0;
      // The size includes the ending zero: "Hello" into 5 bytes copies 4 letters and returns 4.
      int n = std::min<int>(static_cast<int>(w->text.size()), size - 1);
      std::memcpy(buf, w->text.data(), static_cast<size_t>(n));
      buf[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_SETCURSOR:
      return DefSetCursor(hwnd, wp, lp);
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        // The parent may refuse the activation for its child; only an answer of 0 leaves the
        // choice to the default below.
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      // A minimized window has no client area showing to type into, so it gets no focus.
      if (LOWORD(wp) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_CTLCOLOR:
      return DefCtlColor(HDC(static_cast<uint16_t>(wp)), HIWORD(lp));
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
      // Tells the list box to go on with its own handling of the key.
      return -1;
    default:
      return 0;
  }
}
