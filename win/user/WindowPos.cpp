// Moving, sizing, showing, minimising and maximising windows.
#include <algorithm>
#include <vector>

#include "win/user/Metrics.h"
#include "win/user/Backend.h"
#include "win/user/Caret.h"
#include "win/user/Focus.h"
#include "win/user/Internal.h"
#include "win/user/Rect.h"
#include "win/user/VisRgn.h"

namespace win::user {

// Changes where windows are, how they stack and whether they show. Most paths end in SetWindowPos,
// which updates the record, lets the window procedure work out the client area through
// WM_NCCALCSIZE, has the affected screen areas redrawn, and then sends size and move messages
// before dealing with activation. ShowWindow turns a show command into style bits plus a
// SetWindowPos call, and the placement functions build on both. A message handler may destroy the
// window, so code that goes on after a send looks the handle up again.
void RecalcClient(Wnd* w) {
  NCCALCSIZE_PARAMS p;
  p.rgrc[0] = w->rect;
  p.rgrc[1] = w->rect;
  p.rgrc[2] = w->client;
  // With FALSE the message carries a single rectangle: it goes in as the window rectangle and
  // comes back as the client area.
  SendMessage(w->self, WM_NCCALCSIZE, FALSE, PtrToLParam(&p.rgrc[0]));
  if (!(w = GetWnd(w->self))) return;
  RECT c = p.rgrc[0];
  // A frame larger than the window can turn the rectangle inside out. With left 10 and right 4,
  // right becomes 10 and the width 0.
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  w->client = c;
}

void SendSizeAndMove(Wnd* w, WPARAM size_kind) {
  HWND h = w->self;
  // Size and origin are copied before the first message, because the WM_SIZE handler may destroy
  // the window or move it.
  int cx = w->client.right - w->client.left, cy = w->client.bottom - w->client.top;
  POINT org{w->client.left, w->client.top};
  SendMessage(h, WM_SIZE, size_kind, MAKELPARAM(cx, cy));
  if (GetWnd(h)) SendMessage(h, WM_MOVE, 0, MAKELPARAM(org.x, org.y));
}

}  // namespace win::user

using namespace win::user;

namespace {

WPARAM SizeKind(const Wnd* w) {
  if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

RECT CoveredArea(const Wnd* w);

void Reorder(Wnd* w, HWND after) {
  Wnd* p = GetWnd(w->parent);
  if (!p) return;
  auto& c = p->children;
  // The window leaves the list before it is put back, so it appears there once. The front of the
  // list is the top of the z-order.
  c.erase(std::remove(c.begin(), c.end(), w->self), c.end());
  if (after == HWND_TOP || !after) {
    c.insert(c.begin(), w->self);
    // A top-level window raised stays below the windows it owns.
    if (p->self == GetDesktopWindow()) {
      // Gathered into a separate list first, because the loop below erases from and inserts into
      // the list being searched.
      std::vector<HWND> owned;
      for (HWND o : c)
        if (Wnd* ow = GetWnd(o); ow && ow->owner == w->self) owned.push_back(o);
      // Going backwards while inserting at the front keeps the owned windows in order: with w
      // raised over A and B, B goes in front, then A, giving A, B, w.
      for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        c.erase(std::remove(c.begin(), c.end(), *it), c.end());
        c.insert(c.begin(), *it);
        if (Wnd* ow = GetWnd(*it)) ExposeScreen(CoveredArea(ow));
      }
    }
  } else if (after == HWND_BOTTOM) {
    c.push_back(w->self);
  } else {
    auto it = std::find(c.begin(), c.end(), after);
    // If the given window is not a sibling, the window goes to the top. Naming the window itself
    // does the same, as it was just removed.
    c.insert(it == c.end() ? c.begin() : it + 1, w->self);
  }
}

// The screen area a window covers while visible.
RECT CoveredArea(const Wnd* w) {
  // A hidden window covers nothing, so it yields an empty rectangle.
  if (!ReallyVisible(w)) return {};
  return ScreenWindowRect(w);
}

}  // namespace

// Fills in default limits, then lets the window procedure change them through WM_GETMINMAXINFO.
// The parent must exist. Callers that go on using the window have to look it up again, since the
// message may have destroyed it.
MINMAXINFO win::user::QueryMinMax(Wnd* w) {
  MINMAXINFO mmi;
  RECT area = GetWnd(w->parent)->client;
  int pw = area.right - area.left, ph = area.bottom - area.top;
  int fx = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXBORDER);
  int fy = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CYFRAME) : GetSystemMetrics(SM_CYBORDER);
  // The frame is pushed outside the parent's client area. With a 640 by 480 parent and a frame of
  // 4, the window is 648 by 488 at (-4, -4).
  mmi.ptMaxSize = {pw + 2 * fx, ph + 2 * fy};
  mmi.ptMaxPosition = {-fx, -fy};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
  SendMessage(w->self, WM_GETMINMAXINFO, 0, PtrToLParam(&mmi));
  return mmi;
}

namespace {

// Icons line up along the bottom of the parent, from the left.
POINT IconPosition(Wnd* w) {
  // An x of -1 marks a window that has no icon place yet. A remembered place is reused without
  // checking whether another icon is there.
  if (w->icon_pos.x >= 0) return w->icon_pos;
  Wnd* p = GetWnd(w->parent);
  int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
  int ph = p->client.bottom - p->client.top, pw = p->client.right - p->client.left;
  // At least one column, so that a parent narrower than one icon cell does not cause a division by
  // zero below.
  int per_row = std::max(1, pw / sx);
  for (int slot = 0;; ++slot) {
    // Slots fill from left to right, then upwards. With a 640 by 480 parent, spacing 75 and icon
    // size 32, a row holds 8: slot 0 is at (21, 426) and slot 8 is above it at (21, 351).
    POINT pt{(slot % per_row) * sx + (sx - GetSystemMetrics(SM_CXICON)) / 2,
             ph - (slot / per_row + 1) * sy + (sy - GetSystemMetrics(SM_CYICON)) / 2};
    bool taken = false;
    for (HWND s : p->children) {
      Wnd* o = GetWnd(s);
      // The window itself is left out because ShowWindow has already given it WS_MINIMIZE by now.
      if (o != w && (o->style & WS_MINIMIZE) && o->rect.left == pt.x && o->rect.top == pt.y) taken = true;
    }
    // The limit ends the search on a crowded parent: slot 1001 is returned even if it is taken.
    if (!taken || slot > 1000) return pt;
  }
}

// The display shows its window only while a top-level window is visible.
void NoteTopLevelShown() {
  Backend* b = CurrentBackend();
  if (!b) return;
  bool any = false;
  for (HWND h : Desktop()->children) any |= (GetWnd(h)->style & WS_VISIBLE) != 0;
  b->TopLevelShown(any);
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  Wnd* w = GetWnd(hwnd);
  if (!w || hwnd == GetDesktopWindow()) return FALSE;
  NotePaintPending();
  // Taken before anything changes, so that the area the window leaves can be redrawn later.
  RECT before = CoveredArea(w);
  RECT old_rect = w->rect;
  RECT old_client = w->client;
  RECT nr = w->rect;
  if (!(flags & SWP_NOMOVE)) OffsetRect(&nr, x - nr.left, y - nr.top);
  if (!(flags & SWP_NOSIZE)) {
    nr.right = nr.left + std::max(0, cx);
    nr.bottom = nr.top + std::max(0, cy);
  }
  bool moved = nr.left != old_rect.left || nr.top != old_rect.top;
  bool sized = (nr.right - nr.left) != (old_rect.right - old_rect.left) ||
               (nr.bottom - nr.top) != (old_rect.bottom - old_rect.top);
  // Stored before WM_NCCALCSIZE is sent, so a handler that asks for the window rectangle already
  // sees the new one.
  w->rect = nr;
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p;
    WINDOWPOS pos{hwnd, insert_after, nr.left, nr.top, nr.right - nr.left, nr.bottom - nr.top, flags};
    // The handler gets the new window rectangle, the old one and the old client area. Only the
    // first is read back, as the new client area.
    p.rgrc[0] = nr;
    p.rgrc[1] = old_rect;
    p.rgrc[2] = old_client;
    p.lppos = &pos;
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, PtrToLParam(&p));
    if (!(w = GetWnd(hwnd))) return FALSE;
    RECT c = p.rgrc[0];
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    w->client = c;
  }
  // Before a change of the z-order alone, what the window shows now: only
  // what it uncovers needs painting afterwards.
  bool z_only = !moved && !sized && !(flags & (SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW));
  win::gdi::Region shown_before;
  // Has to be measured before Reorder, since it is compared with the region visible afterwards.
  if (z_only) shown_before = VisibleRegion(w, VisKind::WindowWithChildren);
  if (!(flags & SWP_NOZORDER)) Reorder(w, insert_after);
  bool was_visible = (w->style & WS_VISIBLE) != 0;
  if ((flags & SWP_SHOWWINDOW) && !was_visible) w->style |= WS_VISIBLE;
  if ((flags & SWP_HIDEWINDOW) && was_visible) {
    w->style &= ~WS_VISIBLE;
    HWND focus = GetFocus();
    // Focus must not stay inside a hidden window. A child passes it to its parent, while a
    // top-level window leaves no focus.
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(IsTopLevel(w) ? HWND() : w->parent);
  }
  bool shown_changed = ((w->style & WS_VISIBLE) != 0) != was_visible;
  RECT after = CoveredArea(w);
  if (moved || sized || shown_changed) CaretWindowChanged(hwnd, false);
  bool saves = IsTopLevel(w) && (w->cls->style & CS_SAVEBITS);
  // The saved screen contents belong to the old rectangle and cannot be put back once the window
  // has moved or changed size.
  if (saves && (moved || sized)) w->saved_bits.clear();
  if (z_only && !shown_changed) {
    if (!(flags & SWP_NOREDRAW)) {
      win::gdi::Region uncovered = VisibleRegion(w, VisKind::WindowWithChildren);
      // What is visible now less what was visible before leaves just the newly uncovered part.
      // Lowering a window therefore gives an empty region here.
      uncovered.Subtract(shown_before);
      ExposeRegionIn(hwnd, uncovered);
    }
  } else if (!(flags & SWP_NOREDRAW) && (moved || sized || shown_changed || !(flags & SWP_NOZORDER) ||
                                         (flags & SWP_FRAMECHANGED))) {
    // When a CS_SAVEBITS window is hidden, putting back the saved screen contents replaces
    // redrawing the area it covered. When one is shown, the contents are saved before its own area
    // is exposed.
    bool restored = saves && shown_changed && !(w->style & WS_VISIBLE) && RestoreBitsUnder(w);
    if (!restored) ExposeScreen(before);
    if (saves && shown_changed && (w->style & WS_VISIBLE)) SaveBitsUnder(w);
    ExposeScreen(after);
  }
  if (moved || sized) {
    int cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
    // The messages depend on the client area, not the window rectangle, so a plain move sends
    // WM_MOVE without WM_SIZE.
    bool client_sized = cw != old_client.right - old_client.left || ch != old_client.bottom - old_client.top;
    bool client_moved = w->client.left != old_client.left || w->client.top != old_client.top;
    if (client_sized) SendMessage(hwnd, WM_SIZE, SizeKind(w), MAKELPARAM(cw, ch));
    if (GetWnd(hwnd) && client_moved)
      SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
  }
  // The change was already made, so a window destroyed by its own size or move handler still
  // counts as success.
  if (!(w = GetWnd(hwnd))) return TRUE;
  if (shown_changed && IsTopLevel(w)) NoteTopLevelShown();
  // Hiding a top-level window hands on activation even with SWP_NOACTIVATE, which ShowWindow
  // passes for SW_HIDE. The flag holds back activation only when showing.
  if ((flags & SWP_HIDEWINDOW) && was_visible && IsTopLevel(w)) ActivateAnother(hwnd);
  if ((flags & SWP_SHOWWINDOW) && !was_visible && IsTopLevel(w) && !(flags & SWP_NOACTIVATE) &&
      !(w->style & WS_DISABLED))
    SetActive(hwnd, WA_ACTIVE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, HWND(), x, y, cx, cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Returns whether the window was visible before the call, not whether the command worked.
// WM_SHOWWINDOW is sent only when visibility is about to change.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return FALSE;
  BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool child = (w->style & WS_CHILD) != 0;
  UINT flags = SWP_NOZORDER;
  bool activate = !child;
  switch (cmd) {
    case SW_HIDE:
      if (!was_visible) return FALSE;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return was_visible;
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: {
      activate = cmd == SW_SHOWMINIMIZED;
      if (!(w->style & WS_MINIMIZE)) {
        // Saved only from the restored state. A window that is maximised, then minimised, keeps
        // its earlier rectangle, so restoring it does not bring back the maximised size.
        if (!(w->style & WS_MAXIMIZE)) w->normal = w->rect;
        w->style &= ~WS_MAXIMIZE;
        // Style bits change before SetWindowPos because SizeKind reads them to fill in WM_SIZE.
        w->style |= WS_MINIMIZE;
        POINT at = IconPosition(w);
        // Remembered so that the next minimise returns the icon to the same place.
        w->icon_pos = at;
        if (!was_visible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND(), at.x, at.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_FRAMECHANGED | (activate ? 0u : SWP_NOZORDER));
        if ((w = GetWnd(hwnd))) SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (cmd == SW_MINIMIZE && GetActiveWindow() == hwnd) ActivateAnother(hwnd);
      } else if (!was_visible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (activate && GetWnd(hwnd) && !child) SetActive(hwnd, WA_ACTIVE);
      return was_visible;
    }
    case SW_SHOWMAXIMIZED: {
      if (!(w->style & WS_MAXIMIZE)) {
        if (!(w->style & WS_MINIMIZE)) w->normal = w->rect;
        MINMAXINFO mmi = QueryMinMax(w);
        // QueryMinMax sent a message, so the pointer may be stale.
        if (!(w = GetWnd(hwnd))) return was_visible;
        w->style &= ~WS_MINIMIZE;
        w->style |= WS_MAXIMIZE;
        if (!was_visible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                     mmi.ptMaxSize.y, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      } else if (!was_visible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (GetWnd(hwnd) && !child) SetActive(hwnd, WA_ACTIVE);
      return was_visible;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      activate = !child && cmd != SW_SHOWNOACTIVATE;
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        RECT n = w->normal;
        if (!was_visible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND_TOP, n.left, n.top, n.right - n.left, n.bottom - n.top,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (activate && GetWnd(hwnd)) SetActive(hwnd, WA_ACTIVE);
        return was_visible;
      }
      break;
    case SW_SHOW:
      break;
    case SW_SHOWNA:
      activate = false;
      break;
    default:
      return was_visible;
  }
  if (!was_visible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!GetWnd(hwnd)) return FALSE;
    // SWP_NOACTIVATE leaves activation to the check below, which also covers a window that was
    // already visible.
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, flags | SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (activate && GetWnd(hwnd) && !(GetWnd(hwnd)->style & WS_DISABLED)) SetActive(hwnd, WA_ACTIVE);
  return was_visible;
}

void win::user::RefitMaximised() {
  // Works on a copy of the list, because handlers may create, destroy or reorder windows during
  // the loop. Handles that have died since are skipped.
  for (HWND h : std::vector<HWND>(Desktop()->children)) {
    Wnd* w = GetWnd(h);
    if (!w || !(w->style & WS_MAXIMIZE)) continue;
    MINMAXINFO mmi = QueryMinMax(w);
    SetWindowPos(h, HWND(), mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The comma drops ShowWindow's result, which tells of earlier visibility and not of success.
BOOL CloseWindow(HWND hwnd) { return ShowWindow(hwnd, SW_MINIMIZE), TRUE; }
BOOL OpenIcon(HWND hwnd) { return ShowWindow(hwnd, SW_RESTORE), TRUE; }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !wp) return FALSE;
  // While minimised or maximised, the window's current rectangle is not its normal one, so the
  // saved one is reported.
  RECT n = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : w->rect;
  wp->length = sizeof(WINDOWPLACEMENT);
  wp->flags = 0;
  wp->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                           : SW_SHOWNORMAL;
  wp->ptMinPosition = {static_cast<int16_t>(w->icon_pos.x), static_cast<int16_t>(w->icon_pos.y)};
  wp->ptMaxPosition = {-1, -1};
  wp->rcNormalPosition = {static_cast<int16_t>(n.left), static_cast<int16_t>(n.top),
                          static_cast<int16_t>(n.right), static_cast<int16_t>(n.bottom)};
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !wp) return FALSE;
  RECT n{wp->rcNormalPosition.left, wp->rcNormalPosition.top, wp->rcNormalPosition.right,
         wp->rcNormalPosition.bottom};
  // Set before ShowWindow runs, so that a minimise requested by showCmd uses this place.
  if (wp->flags & WPF_SETMINPOSITION) w->icon_pos = {wp->ptMinPosition.x, wp->ptMinPosition.y};
  if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    // Only stored for a later restore; the window does not move now.
    w->normal = n;
  } else {
    SetWindowPos(hwnd, HWND(), n.left, n.top, n.right - n.left, n.bottom - n.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hwnd, wp->showCmd);
  return TRUE;
}
