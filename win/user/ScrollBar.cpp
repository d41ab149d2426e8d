/*
 * Keeps scroll bar ranges and positions, lays out and draws the bars, and runs the mouse loop
 * while one is held. Window bars and scroll bar controls share this code; the state sits in the
 * window's vscroll or hscroll. LayoutScrollBar gives both drawing and hit testing their geometry,
 * so the two agree. Tracking only sends scroll messages: the stored position changes when the
 * receiver calls SetScrollPos or SetScrollRange.
 */
#include "win/user/ScrollBar.h"

#include <algorithm>

#include "win/gdi.h"
#include "win/user/Draw.h"
#include "win/user/Focus.h"
#include "win/user/Frame.h"
#include "win/user/Input.h"
#include "win/user/Internal.h"
#include "win/user/Metrics.h"
#include "win/user/Paint.h"
#include "win/user/Rect.h"
#include "win/user/Timer.h"

namespace win::user {
namespace {

constexpr UINT kRepeatTimer = 0xFFF1;
// The first repeat waits longer than the later ones, so a short click scrolls only once.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

// A control picks its field by its own style. Any bar value other than the three handled gives
// null, which callers must check.
ScrollBarState* StateOf(HWND hwnd, int bar) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return nullptr;
  if (bar == SB_CTL) return (w->style & SBS_VERT) ? &w->vscroll : &w->hscroll;
  if (bar == SB_VERT) return &w->vscroll;
  if (bar == SB_HORZ) return &w->hscroll;
  return nullptr;
}

// A control is invalidated and painted later, while a window's own bar is part of the frame and is
// drawn immediately.
void Redraw(HWND hwnd, int bar) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !ReallyVisible(w)) return;
  if (bar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  FrameLayout f = LayoutFrame(w);
  RECT r = bar == SB_VERT ? f.vscroll : f.hscroll;
  if (IsRectEmpty(&r)) return;
  HDC hdc = FrameDC(w);
  PaintScrollBar(hdc, w, bar, r);
  DeleteDC(hdc);
}

// Turns a pointer coordinate into a position, the reverse of the thumb placement in
// LayoutScrollBar. Subtracting grab keeps the thumb from jumping to the pointer. Half the span is
// added to round to nearest: with span 100 and range 0 to 10, offset 34 gives (340 + 50) / 100 = 3
// and offset 36 gives 4.
int PosFromPoint(const ScrollGeometry& g, int min, int max, int along, int grab) {
  int a0 = g.vertical ? g.arrow1.bottom : g.arrow1.right;
  int a1 = g.vertical ? g.arrow2.top : g.arrow2.left;
  int thumb = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
  int span = a1 - a0 - thumb;
  if (span <= 0 || max <= min) return min;
  int off = std::clamp(along - grab - a0, 0, span);
  return min + static_cast<int>((static_cast<int64_t>(off) * (max - min) + span / 2) / span);
}

}  // namespace

ScrollGeometry LayoutScrollBar(const RECT& r, bool vertical, int min, int max, int pos) {
  ScrollGeometry g;
  g.vertical = vertical;
  g.bar = r;
  int len = vertical ? r.bottom - r.top : r.right - r.left;
  int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  // On a very short bar the arrows share the length and leave no shaft to speak of.
  arrow = std::min(arrow, len / 2);
  int thumb = vertical ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB);
  int shaft = len - 2 * arrow;
  if (vertical) {
    g.arrow1 = {r.left, r.top, r.right, r.top + arrow};
    g.arrow2 = {r.left, r.bottom - arrow, r.right, r.bottom};
  } else {
    g.arrow1 = {r.left, r.top, r.left + arrow, r.bottom};
    g.arrow2 = {r.right - arrow, r.top, r.right, r.bottom};
  }
  int a0 = vertical ? g.arrow1.bottom : g.arrow1.right;
  int a1 = vertical ? g.arrow2.top : g.arrow2.left;
  // Without a range, or when the shaft cannot hold the thumb, the thumb and page areas are not
  // filled in.
  if (max > min && shaft >= thumb) {
    int p = std::clamp(pos, min, max);
    // The thumb's travel is the shaft less its own length. For a bar from 0 to 100 with arrows and
    // thumb of 16, the shaft is 68 and the travel 52, so position 50 of 0 to 100 puts the thumb at
    // 16 + 26 = 42. The 64-bit product avoids overflow on wide ranges.
    int at = a0 + static_cast<int>(static_cast<int64_t>(shaft - thumb) * (p - min) / (max - min));
    if (vertical) {
      g.thumb = {r.left, at, r.right, at + thumb};
      g.page1 = {r.left, a0, r.right, at};
      g.page2 = {r.left, at + thumb, r.right, a1};
    } else {
      g.thumb = {at, r.top, at + thumb, r.bottom};
      g.page1 = {a0, r.top, at, r.bottom};
      g.page2 = {at + thumb, r.top, a1, r.bottom};
    }
  }
  return g;
}

// The pressed argument is the scroll code of the arrow to draw pushed in; -1 matches neither.
// Arrows turn grey when the range is empty.
void DrawScrollBar(HDC hdc, const RECT& r, bool vertical, int min, int max, int pos, int pressed) {
  ScrollGeometry g = LayoutScrollBar(r, vertical, min, max, pos);
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  RECT shaft = vertical ? RECT{r.left, g.arrow1.bottom, r.right, g.arrow2.top}
                        : RECT{g.arrow1.right, r.top, g.arrow2.left, r.bottom};
  FillColor(hdc, shaft, GetSysColor(COLOR_SCROLLBAR));
  FrameColor(hdc, r, frame);
  auto button = [&](const RECT& b, Arrow dir, bool down) {
    FrameColor(hdc, b, frame);
    RECT face = b;
    InflateRect(&face, -1, -1);
    DrawBevel(hdc, face, down);
    DrawArrow(hdc, face, dir, 4, max > min ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  };
  button(g.arrow1, vertical ? Arrow::Up : Arrow::Left, pressed == static_cast<int>(SB_LINEUP));
  button(g.arrow2, vertical ? Arrow::Down : Arrow::Right, pressed == static_cast<int>(SB_LINEDOWN));
  if (!IsRectEmpty(&g.thumb)) {
    FrameColor(hdc, g.thumb, frame);
    RECT face = g.thumb;
    InflateRect(&face, -1, -1);
    DrawBevel(hdc, face, false);
  }
}

void PaintScrollBar(HDC hdc, Wnd* w, int bar, const RECT& r) {
  ScrollBarState& s = bar == SB_VERT ? w->vscroll : w->hscroll;
  DrawScrollBar(hdc, r, bar == SB_VERT, s.min, s.max, s.pos, -1);
}

// Runs its own message loop until the button is released, Escape is pressed, or the capture is
// lost. The area and point must be in screen coordinates, since they are compared with message
// points. ctl is null for a window's own bar; otherwise it travels in the high half of lParam.
void TrackScrollBar(HWND capture, HWND notify, HWND ctl, int bar, const RECT& area, POINT pt) {
  ScrollBarState* s = StateOf(ctl ? ctl : capture, bar);
  if (!s) return;
  bool vertical = bar == SB_VERT || (bar == SB_CTL && (GetWnd(ctl)->style & SBS_VERT));
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  ScrollGeometry g = LayoutScrollBar(area, vertical, s->min, s->max, s->pos);
  auto send = [&](WPARAM code, int pos) {
    SendMessage(notify, msg, code, MAKELPARAM(static_cast<unsigned>(pos), ctl.value));
  };
  int part;
  if (PtInRect(&g.arrow1, pt)) part = SB_LINEUP;
  else if (PtInRect(&g.arrow2, pt)) part = SB_LINEDOWN;
  else if (PtInRect(&g.thumb, pt)) part = SB_THUMBTRACK;
  else if (PtInRect(&g.page1, pt)) part = SB_PAGEUP;
  else if (PtInRect(&g.page2, pt)) part = SB_PAGEDOWN;
  else return;
  int along = vertical ? pt.y : pt.x;
  int grab = along - (vertical ? g.thumb.top : g.thumb.left);
  int track = s->pos;
  // Capture is taken before the first send because the loop lasts only while it is held; a handler
  // that takes it away ends the tracking.
  SetCapture(capture);
  if (part != static_cast<int>(SB_THUMBTRACK)) {
    send(static_cast<WPARAM>(part), 0);
    SetTimer(capture, kRepeatTimer, kFirstRepeatMs, nullptr);
  }
  MSG m;
  bool over = true;
  while (GetCapture() == capture) {
    if (!GetMessage(&m, HWND(), 0, 0)) {
      // WM_QUIT was consumed here, so it is posted again for the program's outer loop to see.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_TIMER && m.hwnd == capture && m.wParam == kRepeatTimer) {
      // Setting the same timer again replaces the long first delay with the short one.
      SetTimer(capture, kRepeatTimer, kRepeatMs, nullptr);
      if (!over) continue;
      if (part == static_cast<int>(SB_PAGEUP) || part == static_cast<int>(SB_PAGEDOWN)) {
        // The receiver may have moved the position since the last step, so state and layout are
        // fetched anew. Paging pauses once the thumb has reached the pointer, rather than running
        // past it.
        s = StateOf(ctl ? ctl : capture, bar);
        if (!s) break;
        g = LayoutScrollBar(area, vertical, s->min, s->max, s->pos);
        const RECT& page = part == static_cast<int>(SB_PAGEUP) ? g.page1 : g.page2;
        if (!PtInRect(&page, m.pt)) continue;
      }
      send(static_cast<WPARAM>(part), 0);
      continue;
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
      POINT sp = m.pt;
      if (m.message == WM_MOUSEMOVE) {
        if (part == static_cast<int>(SB_THUMBTRACK)) {
          int pos = PosFromPoint(g, s->min, s->max, vertical ? sp.y : sp.x, grab);
          // Several pixels can map to one position, so a message goes out only when the position
          // changes.
          if (pos != track) {
            track = pos;
            send(SB_THUMBTRACK, track);
          }
        } else {
          // An arrow repeats only while the pointer is over it; for paging the whole bar counts
          // here, and the timer branch does the finer test.
          const RECT& r = part == static_cast<int>(SB_LINEUP) ? g.arrow1
                          : part == static_cast<int>(SB_LINEDOWN) ? g.arrow2
                          : area;
          over = PtInRect(&r, sp);
        }
      } else if (m.message == WM_LBUTTONUP) {
        // Only a release confirms the drag with its final position; Escape or lost capture skips
        // this.
        if (part == static_cast<int>(SB_THUMBTRACK)) send(SB_THUMBPOSITION, track);
        break;
      }
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    // Other keys are swallowed, so typing does not reach the program while the bar is held.
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
    DispatchMessage(&m);
  }
  KillTimer(capture, kRepeatTimer);
  // Released only if still held here, so another window's capture is not disturbed.
  if (GetCapture() == capture) ReleaseCapture();
  if (GetWnd(notify)) send(SB_ENDSCROLL, 0);
}

}  // namespace win::user

using namespace win::user;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = StateOf(hwnd, bar);
  if (!s) return 0;
  int old = s->pos;
  // The limits are sorted first because std::clamp requires the lower one not to exceed the upper.
  s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
  if (redraw && s->pos != old) Redraw(hwnd, bar);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarState* s = StateOf(hwnd, bar);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  ScrollBarState* s = StateOf(hwnd, bar);
  Wnd* w = GetWnd(hwnd);
  if (!s || !w) return;
  s->min = min;
  s->max = max;
  s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
  // A window's bar with an empty range goes away, and comes back with a range.
  if (bar != SB_CTL) {
    DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool want = min != max;
    if (want != ((w->style & flag) != 0)) {
      // Changing the bar's visibility recalculates the frame, so this path returns without a
      // separate redraw and ignores the redraw argument.
      ShowScrollBar(hwnd, bar, want);
      return;
    }
  }
  if (redraw) Redraw(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  ScrollBarState* s = StateOf(hwnd, bar);
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

// For a control the window itself is shown or hidden. A bar value other than SB_VERT or SB_HORZ
// switches both window bars.
void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  DWORD flags = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL | WS_HSCROLL;
  DWORD before = w->style;
  if (show) w->style |= flags;
  else w->style &= ~flags;
  // The position and size stay as they are; the call only makes the window work out its frame
  // again, and is skipped when the style did not change.
  if (w->style != before)
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
