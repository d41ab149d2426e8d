// The window tree, states and coordinates.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "win/user/Internal.h"
#include "win/user/Focus.h"
#include "win/user/Rect.h"

using namespace win::user;

// A popup or overlapped window answers its owner here, since only windows with WS_CHILD have a
// parent in this sense.
HWND GetParent(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return HWND();
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND new_parent) {
  Wnd* w = GetWnd(child);
  if (!w) return HWND();
  Wnd* np = new_parent ? GetWnd(new_parent) : Desktop();
  // A window cannot go under itself or one of its own descendants; that would make a loop, and
  // walks up the tree would never end.
  if (!np || np == w || IsChild(child, np->self)) return HWND();
  HWND old = w->parent;
  bool visible = (w->style & WS_VISIBLE) != 0;
  // Hidden before it is unlinked and shown again afterwards, so it is not visible while the tree
  // is half changed.
  if (visible) ShowWindow(child, SW_HIDE);
  if (Wnd* op = GetWnd(old)) std::erase(op->children, child);
  // The front of the list is the top of the stacking order, so the window arrives above its new
  // siblings.
  np->children.insert(np->children.begin(), child);
  w->parent = np->self;
  if (visible) ShowWindow(child, SW_SHOWNA);
  // A window that was top-level before answers a null handle, the same as a failure does.
  return old == Desktop()->self ? HWND() : old;
}

namespace {

const std::vector<HWND>* Siblings(const Wnd* w) {
  Wnd* p = GetWnd(w->parent);
  return p ? &p->children : nullptr;
}

}  // namespace

HWND GetWindow(HWND hwnd, UINT relation) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return HWND();
  if (relation == GW_CHILD) return w->children.empty() ? HWND() : w->children.front();
  if (relation == GW_OWNER) return (w->style & WS_CHILD) ? HWND() : w->owner;
  const std::vector<HWND>* s = Siblings(w);
  if (!s || s->empty()) return HWND();
  switch (relation) {
    case GW_HWNDFIRST: return s->front();
    case GW_HWNDLAST: return s->back();
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      auto it = std::find(s->begin(), s->end(), hwnd);
      if (it == s->end()) return HWND();
      // Next means lower in the stacking order and previous means higher; both ends answer a null
      // handle.
      if (relation == GW_HWNDNEXT) return ++it == s->end() ? HWND() : *it;
      return it == s->begin() ? HWND() : *--it;
    }
    default: return HWND();
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

// Climbs from hwnd as long as WS_CHILD is set. A window is not its own child, and a popup is not a
// child of its owner.
BOOL IsChild(HWND parent, HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = GetWnd(w->parent);
  }
  return FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  // Works on a copy, because the callback may create or destroy windows; those that have gone by
  // their turn are skipped.
  std::vector<HWND> tops = Desktop()->children;
  for (HWND h : tops)
    if (GetWnd(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> all = Subtree(parent);
  // Starts at 1 because the first entry is the parent itself.
  for (size_t i = 1; i < all.size(); ++i)
    if (GetWnd(all[i]) && !proc(all[i], lParam)) return FALSE;
  return TRUE;
}

HWND FindWindow(LPCSTR class_name, LPCSTR title) {
  for (HWND h : Desktop()->children) {
    Wnd* w = GetWnd(h);
    // A null class or title matches anything. Class names are compared without regard to case,
    // titles exactly.
    if (class_name && strcasecmp(w->cls->name.c_str(), class_name) != 0) continue;
    if (title && w->text != title) continue;
    return h;
  }
  return HWND();
}

HWND GetLastActivePopup(HWND owner) {
  Wnd* w = GetWnd(owner);
  if (!w) return HWND();
  Wnd* p = GetWnd(w->last_active_popup);
  // The remembered popup counts only while it still belongs to this owner and is visible and
  // enabled; otherwise the owner itself is the answer.
  if (p && p->owner == owner && (p->style & WS_VISIBLE) && !(p->style & WS_DISABLED)) return p->self;
  return owner;
}

int GetDlgCtrlID(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w && (w->style & WS_CHILD) ? w->id : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  Wnd* p = GetWnd(parent);
  if (!p) return HWND();
  // Looks at direct children only, and the first match wins if an id is used twice.
  for (HWND c : p->children)
    if (GetWnd(c)->id == id) return c;
  return HWND();
}

BOOL IsWindowVisible(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w && ReallyVisible(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // WM_ENABLE goes out only when the state really changes; a repeated call just reports the state.
  if (enable && was_disabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !was_disabled) {
    w->style |= WS_DISABLED;
    HWND focus = GetFocus();
    // A disabled window must not go on receiving input, so it gives up the focus, also when a
    // descendant has it, and then the mouse capture.
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(HWND());
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return was_disabled;
}

void GetClientRect(HWND hwnd, RECT* rect) {
  Wnd* w = GetWnd(hwnd);
  // The rectangle is cleared before it is filled, so an unknown window leaves an empty one and not
  // old contents.
  if (!rect) return;
  *rect = {};
  if (w) *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  Wnd* w = GetWnd(hwnd);
  if (!rect) return;
  *rect = w ? ScreenWindowRect(w) : RECT{};
}

void ClientToScreen(HWND hwnd, POINT* pt) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !pt) return;
  POINT o = ClientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* pt) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !pt) return;
  POINT o = ClientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  // A null or unknown window stands for the screen, with origin (0, 0). From origin (100, 50) to
  // origin (30, 20), the point (5, 5) becomes (75, 35).
  POINT a = from && GetWnd(from) ? ClientOrigin(GetWnd(from)) : POINT{};
  POINT b = to && GetWnd(to) ? ClientOrigin(GetWnd(to)) : POINT{};
  for (UINT i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
}

namespace {

// The deepest visible, enabled child of w under the screen point.
HWND DeepestChild(Wnd* w, POINT pt) {
  for (;;) {
    RECT client = ScreenClientRect(w);
    // On the frame, or on a minimized window, no child can be hit and the search ends here.
    if (!PtInRect(&client, pt) || (w->style & WS_MINIMIZE)) return w->self;
    Wnd* next = nullptr;
    for (HWND c : w->children) {
      Wnd* cw = GetWnd(c);
      // Disabled children are passed over, so the mouse reaches what lies beneath them or the
      // parent.
      if (!(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
      RECT r = ScreenWindowRect(cw);
      if (!PtInRect(&r, pt)) continue;
      // Labels and group boxes let the mouse through to what lies under them.
      if (SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTTRANSPARENT) continue;
      // Children are listed from the top down, so the first one that fits is the one the user
      // sees.
      next = cw;
      break;
    }
    if (!next) return w->self;
    w = next;
  }
}

}  // namespace

HWND WindowFromPoint(POINT pt) {
  for (HWND h : Desktop()->children) {
    Wnd* w = GetWnd(h);
    // Unlike the children in DeepestChild, a disabled top-level window is still found.
    if (!(w->style & WS_VISIBLE)) continue;
    RECT r = ScreenWindowRect(w);
    if (PtInRect(&r, pt)) return DeepestChild(w, pt);
  }
  return HWND();
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  Wnd* p = GetWnd(parent);
  if (!p) return HWND();
  RECT r = {0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PtInRect(&r, pt)) return HWND();
  POINT o = ClientOrigin(p);
  POINT s{pt.x + o.x, pt.y + o.y};
  // Unlike WindowFromPoint, this goes one level down only and also finds hidden and disabled
  // children.
  for (HWND c : p->children) {
    RECT cr = ScreenWindowRect(GetWnd(c));
    if (PtInRect(&cr, s)) return c;
  }
  return parent;
}
