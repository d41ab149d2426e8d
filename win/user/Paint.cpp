// Update regions, visible regions, WM_PAINT and the window DCs.
#include "win/user/Paint.h"

#include <cstring>

#include "win/gdi.h"
#include "win/gdi/Screen.h"
#include "win/user/Backend.h"
#include "win/user/Caret.h"
#include "win/user/Frame.h"
#include "win/user/Input.h"
#include "win/user/Internal.h"
#include "win/user/Metrics.h"
#include "win/user/Queue.h"
#include "win/user/Rect.h"
#include "win/user/VisRgn.h"

using win::gdi::Region;

namespace win::user {
namespace {

// BeginPaint calls not yet ended by EndPaint.
int g_paintsOpen = 0;

// The rectangle is in screen coordinates, with its origin at the top left of the screen surface.
RECT ScreenRect() {
  auto s = gdi::Screen();
  return {0, 0, s.width, s.height};
}

// A no_redraw flag on the window or on any of its ancestors holds back painting, so the walk goes
// up to the root. The update region is kept meanwhile.
bool Suppressed(const Wnd* w) {
  for (; w; w = GetWnd(w->parent))
    if (w->no_redraw) return true;
  return false;
}

// Whether any window may have something to paint; cleared when a search
// finds none, so that polling an idle queue stays cheap.
bool g_paint_pending = true;

// Adds a region (window coordinates) to a window's update region.
void AddUpdate(Wnd* w, const Region& r, bool erase) {
  // An empty region returns before anything is noted, so it neither sets the erase flag nor wakes
  // the queue.
  if (r.Empty()) return;
  NotePaintPending();
  w->update.Unite(r);
  // The flag is only ever raised here: a later invalidation without erase must not cancel an erase
  // already asked for.
  if (erase) w->erase = true;
  FrameLayout f = LayoutFrame(w);
  Region client(f.client);
  // Whatever lies outside the client box belongs to the frame, which WM_NCPAINT draws and WM_PAINT
  // does not.
  Region nc(r);
  nc.Subtract(client);
  if (!nc.Empty()) w->nc_dirty = true;
}

RECT WindowBox(const Wnd* w) { return {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}; }

// Moves the client rectangle to window coordinates, the space update regions are kept in. With
// rect starting at (100, 50) and client at (104, 70), the result starts at (4, 20).
RECT ClientBoxInWindow(const Wnd* w) {
  RECT c = w->client;
  OffsetRect(&c, -w->rect.left, -w->rect.top);
  return c;
}

// Invalidates a client-coordinate region of w, and of its children under it
// when w does not clip them.
void InvalidateClientRegion(Wnd* w, Region r, bool erase) {
  // The incoming region is shifted by the client origin and cut to the client box, so a caller can
  // never dirty the frame of w itself by this path.
  RECT cb = ClientBoxInWindow(w);
  r.Offset(cb.left, cb.top);
  r.Intersect(cb);
  if (r.Empty()) return;
  AddUpdate(w, r, erase);
  if (w->style & WS_CLIPCHILDREN) return;
  for (HWND c : w->children) {
    Wnd* cw = GetWnd(c);
    if (!(cw->style & WS_VISIBLE)) continue;
    Region cr(r);
    // From w's window coordinates to the child's window coordinates.
    cr.Offset(-cb.left - cw->rect.left, -cb.top - cw->rect.top);
    // Cut to the child's whole window box, not its client box, so that the child's frame is marked
    // as well.
    cr.Intersect(WindowBox(cw));
    if (cr.Empty()) continue;
    AddUpdate(cw, cr, erase);
    RECT ccb = ClientBoxInWindow(cw);
    Region inner(cr);
    inner.Intersect(ccb);
    inner.Offset(-ccb.left, -ccb.top);
    // The recursion works in client coordinates and adds the same client area to the child again,
    // which changes nothing in a union; its purpose is to reach the grandchildren.
    if (!(cw->style & WS_CLIPCHILDREN) && !inner.Empty()) InvalidateClientRegion(cw, inner, erase);
  }
}

void Present(bool force) {
  if (Backend* b = CurrentBackend()) b->Present(force);
}

// The limit must be in screen coordinates, like the visible region it is intersected with. The
// DC's origin is the window's or the client area's top left corner on the screen.
HDC MakeDC(Wnd* w, bool whole_window, const Region* limit) {
  Region vis = VisibleRegion(w, whole_window ? VisKind::Window : VisKind::Client);
  if (limit) vis.Intersect(*limit);
  RECT r = whole_window ? ScreenWindowRect(w) : ScreenClientRect(w);
  return gdi::CreateScreenDC({r.left, r.top}, vis);
}

// Paints one window through direct sends, without the queue. The frame comes first, and its flag
// is cleared before the send so that a request made by the handler is not lost.
void PaintNow(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  if (w->nc_dirty) {
    w->nc_dirty = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    // The WM_NCPAINT handler may have destroyed the window, so the pointer is looked up again
    // before use.
    if (!(w = GetWnd(hwnd))) return;
  }
  Region client(w->update);
  client.Intersect(ClientBoxInWindow(w));
  if (!client.Empty()) SendMessage(hwnd, WM_PAINT, 0, 0);
}

}  // namespace

void ExposeScreen(const RECT& screen_rect) {
  RECT r, screen = ScreenRect();
  if (!IntersectRect(&r, &screen_rect, &screen)) return;
  ExposeRegionIn(Desktop()->self, Region(r));
}

void ExposeRegionIn(HWND root, const Region& area) {
  if (area.Empty()) return;
  RECT box = area.Box();
  // Parents before children; a window away from the area takes its children with it.
  std::vector<HWND> stack{root};
  // A hidden window, or one whose rectangle misses the area's box, is dropped before its children
  // are pushed, which prunes the whole branch. Children are pushed in reverse so that the first is
  // handled first.
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Wnd* w = GetWnd(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    RECT wr = ScreenWindowRect(w), hit;
    if (!IntersectRect(&hit, &wr, &box)) continue;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
    if (!ReallyVisible(w)) continue;
    Region vis = VisibleRegion(w, VisKind::WindowWithChildren);
    vis.Intersect(area);
    if (vis.Empty()) continue;
    vis.Offset(-wr.left, -wr.top);
    AddUpdate(w, vis, true);
  }
}

// Both steps are needed: the flag lets PaintMessage search, and the arrival makes the queue ask
// the stages again after it was found idle.
void NotePaintPending() {
  g_paint_pending = true;
  NoteArrival();
}
bool PaintPending() { return g_paint_pending; }

void InvalidateWhole(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  AddUpdate(w, Region(WindowBox(w)), true);
  // Set explicitly because AddUpdate raises it only when part of the region falls outside the
  // client box.
  w->nc_dirty = true;
}

// Finds the next window to paint without consuming anything: the update region stays until
// BeginPaint or a validation removes it, so the same window is reported again until then. The
// filter matches that one window, not its children. The time field is left to the caller.
bool PaintMessage(HWND filter, MSG* out) {
  if (!g_paint_pending) return false;
  for (HWND h : Subtree(Desktop()->self)) {
    Wnd* w = GetWnd(h);
    if (!w || !ReallyVisible(w) || Suppressed(w)) continue;
    if (filter && h != filter) continue;
    if (w->update.Empty() && !w->nc_dirty) continue;
    Region client(w->update);
    client.Intersect(ClientBoxInWindow(w));
    if (client.Empty()) {
      // Only the frame: draw it here, no WM_PAINT is needed.
      if (w->nc_dirty) {
        w->nc_dirty = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
      }
      if ((w = GetWnd(h))) w->update.Clear();
      continue;
    }
    out->hwnd = h;
    out->message = WM_PAINT;
    out->wParam = 0;
    out->lParam = 0;
    GetCursorPos(&out->pt);
    return true;
  }
  // Only an unfiltered search has looked at every window, so only that one may declare that
  // nothing is pending.
  if (!filter) g_paint_pending = false;
  return false;
}

}  // namespace win::user

using namespace win::user;

// Hands over the update region as a clipped DC. The frame is drawn first, then the region and
// erase flag are taken and cleared before WM_ERASEBKGND goes out, so whatever a handler
// invalidates from there on stays for the next paint.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !ps) return HDC();
  if (w->nc_dirty) {
    w->nc_dirty = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = GetWnd(hwnd))) return HDC();
  }
  RECT cb = ClientBoxInWindow(w);
  Region paint(w->update);
  paint.Intersect(cb);
  bool erase = w->erase;
  w->update.Clear();
  w->erase = false;
  // From window to client coordinates for rcPaint, then on to screen coordinates below, which
  // MakeDC needs for its clip.
  paint.Offset(-cb.left, -cb.top);
  RECT box = paint.Box();
  ps->rcPaint = box;
  RECT sc = ScreenClientRect(w);
  paint.Offset(sc.left, sc.top);
  // The caret goes off before the DC exists, and EndPaint turns it on again, so each call needs
  // its matching EndPaint.
  CaretOff(hwnd);
  ps->hdc = MakeDC(w, false, &paint);
  if (ps->hdc) ++g_paintsOpen;
  ps->fErase = TRUE;
  if (erase && !paint.Empty()) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, ps->hdc.value, 0) ? FALSE : TRUE;
  return ps->hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  // The count falls only when the DC was really deleted, and not below zero.
  if (ps && ps->hdc && DeleteDC(ps->hdc) && g_paintsOpen > 0) --g_paintsOpen;
  CaretOn(hwnd);
  Present(false);
}

// A null window exposes the whole screen with erasing, whatever rect and erase say. A null rect
// means the whole client area.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    ExposeScreen(ScreenRect());
    return;
  }
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  InvalidateClientRegion(w, Region(rect ? *rect : all), erase != 0);
}

void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  if (!rgn) {
    InvalidateRect(hwnd, nullptr, erase);
    return;
  }
  Region r;
  if (!win::gdi::RegionOf(rgn, &r)) return;
  InvalidateClientRegion(w, r, erase != 0);
}

// Removes area from this window only; children, the erase flag and the frame's pending state are
// left alone.
void ValidateRect(HWND hwnd, const RECT* rect) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  RECT cb = ClientBoxInWindow(w);
  Region r(cb);
  if (rect) {
    r = Region(*rect);
    r.Offset(cb.left, cb.top);
    r.Intersect(cb);
  }
  w->update.Subtract(r);
}

void ValidateRgn(HWND hwnd, HRGN rgn) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  if (!rgn) {
    ValidateRect(hwnd, nullptr);
    return;
  }
  Region r;
  if (!win::gdi::RegionOf(rgn, &r)) return;
  RECT cb = ClientBoxInWindow(w);
  r.Offset(cb.left, cb.top);
  w->update.Subtract(r);
}

// Reports the pending client area without clearing it. The answer comes from a copy taken before
// WM_ERASEBKGND is sent, so the handler cannot change it.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return FALSE;
  RECT cb = ClientBoxInWindow(w);
  Region r(w->update);
  r.Intersect(cb);
  r.Offset(-cb.left, -cb.top);
  if (rect) *rect = r.Box();
  if (erase && w->erase && !r.Empty()) {
    HDC dc = GetDC(hwnd);
    // Cleared before the send so that a later BeginPaint does not erase a second time.
    w->erase = false;
    SendMessage(hwnd, WM_ERASEBKGND, dc.value, 0);
    ReleaseDC(hwnd, dc);
  }
  return r.Empty() ? FALSE : TRUE;
}

// Paints the window and its descendants at once. Each handle is looked up again in the loop
// because an earlier handler may have destroyed it.
void UpdateWindow(HWND hwnd) {
  for (HWND h : Subtree(hwnd)) {
    Wnd* w = GetWnd(h);
    if (!w || !ReallyVisible(w) || Suppressed(w)) continue;
    PaintNow(h);
  }
  Present(true);
}

// Unlike BeginPaint, this clips to the visible region alone and leaves the update region
// untouched. A null window means the desktop.
HDC GetDC(HWND hwnd) {
  Wnd* w = hwnd ? GetWnd(hwnd) : Desktop();
  if (!w) return HDC();
  return MakeDC(w, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  Wnd* w = hwnd ? GetWnd(hwnd) : Desktop();
  if (!w) return HDC();
  return MakeDC(w, true, nullptr);
}

// The window is not used, and any non-null handle yields 1.
int ReleaseDC(HWND, HDC hdc) {
  if (!hdc) return 0;
  DeleteDC(hdc);
  Present(false);
  return 1;
}

namespace win::user {

// Returning 0 when there is no brush tells BeginPaint that nothing was erased, so fErase stays
// TRUE for the program.
LRESULT DefEraseBackground(HWND hwnd, HDC hdc) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !hdc) return 0;
  HBRUSH b = ResolveBackground(w->cls->background);
  if (!b) return 0;
  RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  FillRect(hdc, &r, b);
  return 1;
}

int PaintsInProgress() { return g_paintsOpen; }

}  // namespace win::user
