// STATIC: labels, icons, rectangles and frames.
#include <cstdlib>
#include <string>

#include "win/user/Draw.h"
#include "win/user/Metrics.h"
#include "win/user/controls/ControlUtil.h"
#include "win/user/controls/Register.h"

namespace win::user::controls {
namespace {

// Shows fixed text, an icon, or a filled or framed rectangle, chosen by the low bits of the window
// style. Each window's font and icon sit in g_statics from WM_NCCREATE to WM_NCDESTROY; the text
// stays with the window and is fetched at each paint. Messages that change what is shown store the
// new value and invalidate, leaving the drawing to Paint.
struct Static {
  HFONT font;
  HICON icon;
};

StateTable<Static> g_statics;

// The kind is a number in the low four bits, not a set of flags: style 0x81 gives 1, and higher
// bits such as SS_NOPREFIX are tested separately.
DWORD Kind(HWND h) { return StyleOf(h) & 0x0F; }

// Text starting with '#' is a resource number, so "#32" loads resource 32; other text is a
// resource name. Null or empty text gives a null icon, which Paint skips.
HICON IconNamed(HWND h, const char* text) {
  if (!text || !*text) return HICON();
  HINSTANCE inst = HINSTANCE(GetWindowWord(h, GWW_HINSTANCE));
  if (text[0] == '#') return LoadIcon(inst, MAKEINTRESOURCE(static_cast<unsigned>(std::atoi(text + 1))));
  return LoadIcon(inst, text);
}

void Paint(HWND h, Static* s, HDC hdc) {
  RECT r;
  GetClientRect(h, &r);
  switch (DWORD k = Kind(h)) {
    case SS_BLACKRECT: FillColor(hdc, r, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillColor(hdc, r, GetSysColor(COLOR_BACKGROUND)); return;
    case SS_WHITERECT: FillColor(hdc, r, GetSysColor(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: FrameColor(hdc, r, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameColor(hdc, r, GetSysColor(COLOR_BACKGROUND)); return;
    case SS_WHITEFRAME: FrameColor(hdc, r, GetSysColor(COLOR_WINDOW)); return;
    case SS_ICON: {
      HBRUSH br = ControlColor(h, hdc, CTLCOLOR_STATIC);
      FillRect(hdc, &r, br);
      if (s->icon) DrawIcon(hdc, 0, 0, s->icon);
      return;
    }
    default: {
      HBRUSH br = ControlColor(h, hdc, CTLCOLOR_STATIC);
      FillRect(hdc, &r, br);
      char text[1024];
      GetWindowText(h, text, sizeof text);
      HGDIOBJ old = SelectObject(hdc, FontOrSystem(s->font));
      SetBkMode(hdc, TRANSPARENT);
      // Must follow ControlColor, so that gray replaces any text color set there.
      if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
      UINT format = (StyleOf(h) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
      if (k == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
      else if (k == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
      else if (k == SS_SIMPLE || k == SS_LEFTNOWORDWRAP) format |= DT_LEFT | DT_SINGLELINE;
      else format |= DT_LEFT | DT_WORDBREAK;
      format |= DT_EXPANDTABS;
      DrawText(hdc, text, -1, &r, format);
      SelectObject(hdc, old);
      return;
    }
  }
}

LRESULT StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Static* s = g_statics.Get(h);
  if (msg == WM_NCCREATE) s = g_statics.Make(h);
  // Without state, messages get default handling; WM_NCCREATE makes the state first, then reaches
  // the default case below.
  if (!s) return DefWindowProc(h, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      if (Kind(h) == SS_ICON) {
        auto* cs = LParamToPtr<CREATESTRUCT>(lp);
        s->icon = IconNamed(h, cs ? cs->lpszName : nullptr);
        if (s->icon)
          SetWindowPos(h, HWND(), 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      // Dropped only after the default handling; s must not be used from here on.
      g_statics.Drop(h);
      return r;
    }
    case WM_NCHITTEST:
      // Lets mouse input pass through to the window beneath.
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      Paint(h, s, hdc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      s->font = HFONT(static_cast<uint16_t>(wp));
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s->font.value;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      // For an icon control the new text names the icon to load.
      if (Kind(h) == SS_ICON) s->icon = IconNamed(h, LParamToPtr<const char>(lp));
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case STM_SETICON: {
      HICON old = s->icon;
      s->icon = HICON(static_cast<uint16_t>(wp));
      InvalidateRect(h, nullptr, TRUE);
      // The previous icon is handed back, not destroyed here.
      return old.value;
    }
    case STM_GETICON:
      return s->icon.value;
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

void RegisterStatic() { RegisterControlClass("Static", StaticProc, 0); }

}  // namespace win::user::controls
