// The frame's mouse handling, WM_SYSCOMMAND and the menu keys.
#include <algorithm>

#include "win/gdi.h"
#include "win/gdi/Screen.h"
#include "win/user/Focus.h"
#include "win/user/Frame.h"
#include "win/user/Input.h"
#include "win/user/Internal.h"
#include "win/user/MenuTrack.h"
#include "win/user/Metrics.h"
#include "win/user/Rect.h"
#include "win/user/ScrollBar.h"

namespace win::user {

// Alt pressed and released with no other key between opens the menu bar.
// Any other key down clears it, also one an accelerator takes before it
// reaches the window.
bool g_alt_alone = false;

namespace {


// Sizing edges, as SC_SIZE carries them in its low bits.
constexpr int kLeft = 1, kRight = 2, kTop = 3, kTopLeft = 4, kTopRight = 5, kBottom = 6,
              kBottomLeft = 7, kBottomRight = 8;

// Turns a hit-test code into the edge number that SC_SIZE carries in its low four bits; 0 means
// the hit is no sizing edge. The grow box counts as the bottom right corner, so both codes give 8.
int EdgeOfHit(int hit) {
  switch (hit) {
    case HTLEFT: return kLeft;
    case HTRIGHT: return kRight;
    case HTTOP: return kTop;
    case HTTOPLEFT: return kTopLeft;
    case HTTOPRIGHT: return kTopRight;
    case HTBOTTOM: return kBottom;
    case HTBOTTOMLEFT: return kBottomLeft;
    case HTBOTTOMRIGHT:
    case HTGROWBOX: return kBottomRight;
    default: return 0;
  }
}

// The dragged outline, inverted on the screen so that drawing it twice restores it.
void InvertFrame(const RECT& r, int thickness) {
  auto s = gdi::Screen();
  // The region covers the whole screen, so the outline is drawn over every window and not clipped
  // to the one being dragged.
  HDC hdc = gdi::CreateScreenDC({0, 0}, gdi::Region(RECT{0, 0, s.width, s.height}));
  int w = r.right - r.left, h = r.bottom - r.top;
  PatBlt(hdc, r.left, r.top, w, thickness, DSTINVERT);
  PatBlt(hdc, r.left, r.bottom - thickness, w, thickness, DSTINVERT);
  // The side strips leave out the rows already covered by the top and bottom strips. A corner
  // inverted twice would get its old colour back and leave a hole. With a height of 100 and a
  // thickness of 4 the sides are 92 high.
  PatBlt(hdc, r.left, r.top + thickness, thickness, h - 2 * thickness, DSTINVERT);
  PatBlt(hdc, r.right - thickness, r.top + thickness, thickness, h - 2 * thickness, DSTINVERT);
  DeleteDC(hdc);
}

// Moving or sizing with the mouse: an outline follows until the button is released.
void TrackMoveSize(HWND hwnd, int edge, POINT start) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  RECT orig = ScreenWindowRect(w);
  RECT r = orig;
  MINMAXINFO mmi = QueryMinMax(w);
  // Looked up again after the query, because the pointer is only good while the window exists.
  if (!(w = GetWnd(hwnd))) return;
  int minx = mmi.ptMinTrackSize.x, miny = mmi.ptMinTrackSize.y;
  int maxx = mmi.ptMaxTrackSize.x, maxy = mmi.ptMaxTrackSize.y;
  int thick = GetSystemMetrics(SM_CXFRAME);
  // Shows the outline for the first time. Inversions must stay paired: each step in the loop
  // erases one and draws one, and the call after the loop erases the last.
  InvertFrame(r, thick);
  SetCapture(hwnd);
  bool commit = false;
  MSG m;
  // Losing the capture also ends the drag, with commit still false, so the window stays where it
  // was.
  while (GetCapture() == hwnd) {
    if (!GetMessage(&m, HWND(), 0, 0)) {
      // The quit message has been taken from the queue here, so it is posted again for the outer
      // message loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      int dx = m.pt.x - start.x, dy = m.pt.y - start.y;
      // Every step starts from the original rectangle and the whole distance travelled, so a
      // clamped step leaves no error behind for the next one.
      RECT n = orig;
      if (edge == 0) {
        OffsetRect(&n, dx, dy);
      } else {
        // The dragged edge stops at the minimum size while the opposite edge stays put. With
        // orig.left 100, orig.right 300 and minx 120, a dx of 150 gives min(250, 180) = 180.
        if (edge == kLeft || edge == kTopLeft || edge == kBottomLeft) n.left = std::min(orig.left + dx, orig.right - minx);
        if (edge == kRight || edge == kTopRight || edge == kBottomRight) n.right = std::max(orig.right + dx, orig.left + minx);
        if (edge == kTop || edge == kTopLeft || edge == kTopRight) n.top = std::min(orig.top + dy, orig.bottom - miny);
        if (edge == kBottom || edge == kBottomLeft || edge == kBottomRight) n.bottom = std::max(orig.bottom + dy, orig.top + miny);
        // Too wide: the edge that was dragged gives way. A left edge pulled from 200 to 0, with
        // the right at 500 and maxx 400, ends at 100.
        if (n.right - n.left > maxx) {
          if (n.left != orig.left) n.left = n.right - maxx;
          else n.right = n.left + maxx;
        }
        if (n.bottom - n.top > maxy) {
          if (n.top != orig.top) n.top = n.bottom - maxy;
          else n.bottom = n.top + maxy;
        }
      }
      if (!EqualRect(&n, &r)) {
        InvertFrame(r, thick);
        r = n;
        InvertFrame(r, thick);
      }
      // Tested after the outline was updated, so the place of the release counts even if no mouse
      // move came before it.
      if (m.message == WM_LBUTTONUP) {
        commit = true;
        break;
      }
      continue;
    }
    // Escape leaves commit false, which abandons the drag.
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    // Other keys and mouse messages are dropped during the drag; the rest, such as timers, still
    // reach their windows.
    if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
        (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST))
      continue;
    DispatchMessage(&m);
  }
  InvertFrame(r, thick);
  if (GetCapture() == hwnd) ReleaseCapture();
  // A dispatched message may have destroyed the window, so it is looked up once more before it is
  // moved.
  if (!commit || !(w = GetWnd(hwnd)) || EqualRect(&r, &orig)) return;
  POINT p{r.left, r.top};
  // The outline is in screen coordinates, but a child is placed relative to its parent's client
  // area: screen x 150 with the parent's origin at 100 becomes 50.
  if (Wnd* parent = GetWnd(w->parent); parent && !IsTopLevel(w)) {
    POINT o = ClientOrigin(parent);
    p.x -= o.x;
    p.y -= o.y;
  }
  SetWindowPos(hwnd, HWND(), p.x, p.y, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A press on a caption button: it shows pressed while the pointer is over it.
bool TrackCaptionButton(HWND hwnd, int hit) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return false;
  SetCapture(hwnd);
  MSG m;
  bool inside = true;
  while (GetCapture() == hwnd) {
    if (!GetMessage(&m, HWND(), 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      // The release is hit-tested too, so letting go away from the button cancels the press.
      inside = NonClientHitTest(hwnd, m.pt) == hit;
      if (m.message == WM_LBUTTONUP) break;
      continue;
    }
    if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
        (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST))
      continue;
    DispatchMessage(&m);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return inside && GetWnd(hwnd);
}

// Climbs from a child to the first ancestor without WS_CHILD, which is the window that gets the
// menu and close commands of DefKey. Answers a null handle if the chain breaks off.
HWND FrameOf(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  while (w && (w->style & WS_CHILD)) w = GetWnd(w->parent);
  return w ? w->self : HWND();
}

}  // namespace

// Translates a press on the frame into a WM_SYSCOMMAND with the pointer position in lParam. It is
// sent to the window instead of being carried out here, so the window's own procedure sees the
// command first.
LRESULT DefNcMouse(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  // The code is a signed word: 0xFFFF has to become -1, not 65535.
  int hit = static_cast<int>(static_cast<int16_t>(wp));
  LPARAM pt = lp;
  switch (msg) {
    case WM_NCLBUTTONDOWN:
      switch (hit) {
        case HTCAPTION: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, pt); break;
        case HTSYSMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, pt); break;
        case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, pt); break;
        case HTVSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, pt); break;
        case HTHSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, pt); break;
        case HTMINBUTTON:
          // This runs its own message loop until the release; the command follows only if the
          // button was let go over the same spot.
          if (TrackCaptionButton(hwnd, hit)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, pt);
          break;
        case HTMAXBUTTON:
          if (TrackCaptionButton(hwnd, hit))
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, pt);
          break;
        default:
          // A grow box sizes the window even when it has no WS_THICKFRAME.
          if (int edge = EdgeOfHit(hit); edge && ((w->style & WS_THICKFRAME) || hit == HTGROWBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(edge), pt);
          break;
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A quick second press on a scroll bar arrives as a double click and is handled as another
      // press, so fast clicking loses no steps.
      if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) || IsIconic(hwnd) ? SC_RESTORE : SC_MAXIMIZE, pt);
      else if (hit == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, pt);
      else if (hit == HTVSCROLL || hit == HTHSCROLL)
        return DefNcMouse(hwnd, WM_NCLBUTTONDOWN, wp, lp);
      return 0;
    default:
      return 0;
  }
}

LRESULT DefSysCommand(HWND hwnd, WPARAM wp, LPARAM lp) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // The low four bits are detail, such as the edge or the hit code, and are masked off to find the
  // command: SC_SIZE + 8 still selects SC_SIZE.
  switch (wp & 0xFFF0) {
    case SC_MOVE:
      if (!(w->style & WS_MAXIMIZE)) TrackMoveSize(hwnd, 0, pt);
      return 0;
    case SC_SIZE:
      if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) TrackMoveSize(hwnd, static_cast<int>(wp & 0x0F), pt);
      return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_MOUSEMENU: TrackMenuWithMouse(hwnd, pt, (wp & 0x0F) == HTSYSMENU); return 0;
    case SC_KEYMENU: TrackMenuWithKeys(hwnd, static_cast<int>(lp)); return 0;
    case SC_VSCROLL:
    case SC_HSCROLL: {
      int bar = (wp & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ;
      // The layout is relative to the window's corner, while TrackScrollBar wants the bar in
      // screen coordinates, hence the offset below.
      FrameLayout f = LayoutFrame(w);
      RECT r = bar == SB_VERT ? f.vscroll : f.hscroll;
      RECT wr = ScreenWindowRect(w);
      OffsetRect(&r, wr.left, wr.top);
      TrackScrollBar(hwnd, hwnd, HWND(), bar, r, pt);
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT DefKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  HWND frame = FrameOf(hwnd);
  switch (msg) {
    case WM_SYSKEYDOWN:
      // Any other system key clears the flag, so Alt, F4 and the release of Alt do not open the
      // menu.
      g_alt_alone = wp == VK_MENU;
      // Bit 29 is set while Alt is down. The command is posted, so the window is not closed in the
      // middle of its own key message.
      if (wp == VK_F4 && (lp & (1 << 29)) && frame) PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_KEYDOWN:
      g_alt_alone = false;
      return 0;
    case WM_SYSKEYUP:
      if ((wp == VK_MENU && g_alt_alone) || wp == VK_F10) {
        g_alt_alone = false;
        if (frame) SendMessage(frame, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      g_alt_alone = false;
      // The character goes along in lParam to pick a menu; the bare Alt key passes 0 instead.
      if ((lp & (1 << 29)) && frame && wp != VK_TAB && wp != VK_ESCAPE)
        SendMessage(frame, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wp));
      return 0;
    default:
      return 0;
  }
}

}  // namespace win::user
