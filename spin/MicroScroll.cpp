// The ZGMicroScroll window: two arrow buttons one above the other.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "spin/SpinState.h"
#include "spin/ZgSpin.h"
#include "win/user.h"
#include "win/user/Draw.h"

namespace spin {
namespace {

constexpr UINT kRepeatTimer = 1;
// The longer first wait lets a short click step only once; WM_TIMER then re-arms the timer with
// kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// Keyed by window handle value, from WM_NCCREATE to WM_NCDESTROY. Map nodes don't move, so a Spin
// pointer stays good while other controls come and go.
std::map<uint16_t, Spin> g_spins;

// "min,max,start": missing numbers are 0; a start outside the range is brought in.
void ParseText(Spin* s, const char* text) {
  long v[3] = {0, 0, 0};
  const char* p = text ? text : "";
  for (long& x : v) {
    char* end;
    // With no digits strtol gives 0 and leaves end at p, so "10,,4" reads as 10, 0, 4, then
    // becomes the range 0 to 10 with position 4.
    x = std::strtol(p, &end, 10);
    p = end;
    while (*p == ' ') ++p;
    if (*p != ',') break;
    ++p;
  }
  // The limits keep all three numbers within a signed 16-bit word, the size Step and GetRange pack
  // them into.
  s->min = static_cast<int>(std::clamp<long>(v[0], -32768, 32767));
  s->max = static_cast<int>(std::clamp<long>(v[1], -32768, 32767));
  if (s->max < s->min) std::swap(s->min, s->max);
  s->pos = std::clamp(static_cast<int>(std::clamp<long>(v[2], -32768, 32767)), s->min, s->max);
}

RECT Half(HWND h, bool upper) {
  RECT r;
  GetClientRect(h, &r);
  int mid = r.bottom / 2;
  return upper ? RECT{0, 0, r.right, mid} : RECT{0, mid, r.right, r.bottom};
}

// Needs a pressed part, since anything but Up counts down. The parent is told even when the clamp
// left the position unchanged. SendMessage runs its handler before returning, and that handler may
// destroy this window, so s must not be used afterwards.
void Step(HWND h, Spin* s) {
  bool up = s->pressed == Spin::Up;
  s->pos = std::clamp(s->pos + (up ? 1 : -1), s->min, s->max);
  HWND to = s->notify && IsWindow(s->notify) ? s->notify : GetParent(h);
  if (to)
    SendMessage(to, WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, MAKELPARAM(static_cast<unsigned>(s->pos), h.value));
}

void Paint(HWND h, Spin* s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  COLORREF ink = IsWindowEnabled(h) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  for (bool upper : {true, false}) {
    RECT r = Half(h, upper);
    win::user::FrameColor(hdc, r, GetSysColor(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
    bool down = s->pressed == (upper ? Spin::Up : Spin::Down) && s->inside;
    win::user::DrawBevel(hdc, r, down);
    if (down) OffsetRect(&r, 1, 1);
    int size = std::max(2, std::min<int>((r.right - r.left) / 3, (r.bottom - r.top) / 2));
    win::user::DrawArrow(hdc, r, upper ? win::user::Arrow::Up : win::user::Arrow::Down, size, ink);
  }
  EndPaint(h, &ps);
}

LRESULT SpinProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The record must exist before the lookup below; messages that arrive earlier get default
  // handling.
  if (msg == WM_NCCREATE) g_spins[h.value] = Spin{};
  auto it = g_spins.find(h.value);
  if (it == g_spins.end()) return DefWindowProc(h, msg, wp, lp);
  Spin* s = &it->second;
  switch (msg) {
    case WM_CREATE: {
      auto* cs = LParamToPtr<CREATESTRUCT>(lp);
      ParseText(s, cs ? cs->lpszName : nullptr);
      s->notify = GetParent(h);
      return 0;
    }
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      // Ends the life of s and it, so default handling comes first and only r is used after.
      g_spins.erase(h.value);
      return r;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      ParseText(s, LParamToPtr<const char>(lp));
      return r;
    }
    case WM_PAINT:
      Paint(h, s);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    // CS_DBLCLKS turns the second of two quick presses into this message; treating it as a press
    // keeps every click a step.
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT up = Half(h, true);
      s->pressed = PtInRect(&up, p) ? Spin::Up : Spin::Down;
      s->inside = true;
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      Step(h, s);
      if (IsWindow(h)) SetTimer(h, kRepeatTimer, kFirstRepeatMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->pressed != Spin::None) {
        RECT r = Half(h, s->pressed == Spin::Up);
        bool in = PtInRect(&r, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != 0;
        if (in != s->inside) {
          s->inside = in;
          InvalidateRect(h, nullptr, FALSE);
        }
      }
      return 0;
    case WM_TIMER:
      if (wp == kRepeatTimer && s->pressed != Spin::None) {
        // Reusing the id replaces the 400 ms timer. It keeps running while the pointer is outside,
        // so stepping resumes when it returns.
        SetTimer(h, kRepeatTimer, kRepeatMs, nullptr);
        if (s->inside) Step(h, s);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (s->pressed != Spin::None) {
        s->pressed = Spin::None;
        KillTimer(h, kRepeatTimer);
        if (GetCapture() == h) ReleaseCapture();
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

void RegisterSpinClass() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = SpinProc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);
}

// The pointer lasts only until the window's WM_NCDESTROY.
Spin* SpinOf(HWND h) {
  auto it = g_spins.find(h.value);
  return it == g_spins.end() || !IsWindow(h) ? nullptr : &it->second;
}

}  // namespace spin
