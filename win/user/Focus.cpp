/*
 * Keeps the focus, active and capture windows in three handles and sends the messages that go with
 * each change. Focus and activation are tied: SetFocus first activates the window's top-level
 * ancestor, and SetActive drops the focus when nothing is active any more. Each message can run
 * code that destroys windows or changes these handles again, so the code checks them again after
 * sending.
 */
#include "win/user/Focus.h"

#include "win/user/Internal.h"

using namespace win::user;

namespace {

HWND g_focus;
HWND g_active;
HWND g_capture;

bool IsInSubtree(HWND root, HWND h) { return h && (h == root || IsChild(root, h)); }

}  // namespace

namespace win::user {

// Takes capture and focus away from the window and its descendants. Each handle is cleared before
// its message is sent, so the handler already finds it empty.
void ForgetWindowInFocus(HWND hwnd) {
  if (IsInSubtree(hwnd, g_capture)) {
    HWND old = g_capture;
    g_capture = HWND();
    SendMessage(old, WM_CANCELMODE, 0, 0);
  }
  if (IsInSubtree(hwnd, g_focus)) {
    HWND old = g_focus;
    g_focus = HWND();
    SendMessage(old, WM_KILLFOCUS, 0, 0);
  }
}

// Picks the window to activate when `leaving` stops being active: its owner,
// else the topmost visible, enabled top-level window.
void ActivateAnother(HWND leaving) {
  if (g_active != leaving) return;
  Wnd* w = GetWnd(leaving);
  HWND next;
  if (w && w->owner) {
    Wnd* o = GetWnd(w->owner);
    if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) && !o->destroying) next = o->self;
  }
  if (!next) {
    for (HWND h : Desktop()->children) {
      Wnd* t = GetWnd(h);
      if (h == leaving || t->destroying || !(t->style & WS_VISIBLE) || (t->style & WS_DISABLED))
        continue;
      next = h;
      break;
    }
  }
  if (next) {
    SetActive(next, WA_ACTIVE);
  } else {
    SetActive(HWND(), WA_ACTIVE);
  }
}

bool SetActive(HWND hwnd, WPARAM how) {
  if (hwnd == g_active) return true;
  HWND old = g_active;
  Wnd* nw = GetWnd(hwnd);
  if (hwnd && !nw) return false;
  // Read before any message is sent; it later becomes the high word of WM_ACTIVATE's lParam,
  // beside the other window's handle in the low word.
  bool minimized_new = nw && (nw->style & WS_MINIMIZE);
  if (Wnd* ow = GetWnd(old)) {
    bool minimized_old = (ow->style & WS_MINIMIZE) != 0;
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    if (GetWnd(old))
      SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd.value, minimized_old));
  }
  // Changed between the two halves: the old window is deactivated while still current, and a
  // nested call for the new one returns at once.
  g_active = hwnd;
  // WM_ACTIVATEAPP goes out only when activation starts from no window or ends with none, not on a
  // switch between two windows.
  if (!old && hwnd) {
    for (HWND t : std::vector<HWND>(Desktop()->children))
      if (GetWnd(t)) SendMessage(t, WM_ACTIVATEAPP, TRUE, 0);
  } else if (old && !hwnd) {
    for (HWND t : std::vector<HWND>(Desktop()->children))
      if (GetWnd(t)) SendMessage(t, WM_ACTIVATEAPP, FALSE, 0);
    if (g_focus) SetFocus(HWND());
  }
  // A handler may have destroyed the new window or activated another; the rest would then undo
  // that later choice.
  if (!GetWnd(hwnd) || g_active != hwnd) return true;
  nw = GetWnd(hwnd);
  if (Wnd* owner = GetWnd(nw->owner)) owner->last_active_popup = hwnd;
  BringWindowToTop(hwnd);
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (GetWnd(hwnd)) SendMessage(hwnd, WM_ACTIVATE, how, MAKELPARAM(old.value, minimized_new));
  return true;
}

}  // namespace win::user

HWND SetFocus(HWND hwnd) {
  HWND old = g_focus;
  if (hwnd == g_focus) return old;
  Wnd* w = GetWnd(hwnd);
  if (hwnd && !w) return HWND();
  if (w) {
    HWND top = TopLevelOf(hwnd);
    if (top != g_active) {
      SetActive(top, WA_ACTIVE);
      if (!GetWnd(hwnd)) return HWND();
      // An activation handler has already given this window the focus, and its messages are sent.
      if (g_focus == hwnd) return old;
      // Activation may have moved the focus, so WM_KILLFOCUS must go to the present holder.
      old = g_focus;
    }
  }
  g_focus = hwnd;
  if (GetWnd(old)) SendMessage(old, WM_KILLFOCUS, hwnd.value, 0);
  if (g_focus == hwnd && GetWnd(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old.value, 0);
  return old;
}

HWND GetFocus() { return g_focus; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = g_active;
  Wnd* w = GetWnd(hwnd);
  if (!w || !IsTopLevel(w)) return old;
  SetActive(hwnd, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return g_active; }

HWND SetCapture(HWND hwnd) {
  HWND old = g_capture;
  // A handle with no window behind it ends the capture.
  g_capture = GetWnd(hwnd) ? hwnd : HWND();
  return old;
}

void ReleaseCapture() { g_capture = HWND(); }
HWND GetCapture() { return g_capture; }
