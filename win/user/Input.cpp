// Raw input from the display or a test, turned into mouse and keyboard
// messages when the queue reaches it: hit testing, activation on click,
// cursor setting, double clicks and capture all happen then.
#include "win/user/Input.h"

#include <strings.h>

#include <cstdlib>
#include <deque>

#include "win/base/Clock.h"
#include "win/user/Focus.h"
#include "win/user/Internal.h"
#include "win/user/Metrics.h"
#include "win/user/Queue.h"
#include "win/user/Rect.h"
#include "win/user/ScrollBar.h"

namespace win::user {
namespace {

constexpr UINT kDoubleClickMs = 500;
// lParam bit of a key message whose printable text the display sends apart.
constexpr LPARAM kTextFollows = 1 << 25;

enum class Kind { Move, Button, Wheel, Key, Char };

// One event as it arrived, before a target window is known. Push fills in the time and the key
// state, so later changes do not alter them.
struct Raw {
  Kind kind;
  int x = 0, y = 0;
  Button button = Button::Left;
  bool down = false;
  int clicks = 0;
  bool horizontal = false;
  UINT vk = 0;
  bool text_follows = false;
  BYTE ch = 0;
  uint32_t time = 0;
  WPARAM keys = 0;     // MK_* when the event happened
  bool alt = false, ctrl = false;
};

// Events wait in g_raw until InputMessage cooks them into finished messages in g_cooked.
std::deque<Raw> g_raw;
std::deque<MSG> g_cooked;
// Key state by virtual key, bit 0x80 for down and 0x01 for the toggle. g_async changes as soon as
// input is injected, g_sync only as the queue is worked through.
BYTE g_async[256];
BYTE g_sync[256];
bool g_pressed_since[256];  // for GetAsyncKeyState's low bit
POINT g_cursor{0, 0};

struct LastClick {
  HWND hwnd;
  UINT message = 0;
  uint32_t time = 0;
  POINT pt;
} g_last_click;

UINT ButtonVk(Button b) { return b == Button::Left ? VK_LBUTTON : b == Button::Right ? VK_RBUTTON : VK_MBUTTON; }

WPARAM MouseKeys() {
  WPARAM k = 0;
  if (g_async[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
  if (g_async[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
  if (g_async[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
  if (g_async[VK_SHIFT] & 0x80) k |= MK_SHIFT;
  if (g_async[VK_CONTROL] & 0x80) k |= MK_CONTROL;
  return k;
}

// The toggle flips only on a real press, not on auto-repeat: from 0x00 a press gives 0x81, a
// repeat leaves 0x81, the release gives 0x01, and the next press gives 0x80.
void SetDown(BYTE* table, UINT vk, bool down) {
  if (down) {
    if (!(table[vk] & 0x80)) table[vk] ^= 0x01;
    table[vk] |= 0x80;
  } else {
    table[vk] &= static_cast<BYTE>(~0x80);
  }
}

void Emit(HWND hwnd, UINT m, WPARAM wp, LPARAM lp, const Raw& r) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = m;
  msg.wParam = wp;
  msg.lParam = lp;
  msg.time = r.time;
  msg.pt = {r.x, r.y};
  g_cooked.push_back(msg);
  NoteArrival();
}

// Down, up and double-click messages are consecutive for each button, hence steps of 3 between
// buttons: right button up is base + 3 + 1.
UINT ButtonMessage(Button b, bool down, bool client) {
  UINT base = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
  UINT offset = b == Button::Left ? 0 : b == Button::Right ? 3 : 6;
  return base + offset + (down ? 0 : 1);
}

// A button pressed over a child window is told to its parents, up to the
// first that asks not to be (WS_EX_NOPARENTNOTIFY) or the top-level window.
void NotifyParents(HWND target, UINT msg, POINT screen) {
  HWND h = target;
  for (Wnd* w = GetWnd(h); w && (w->style & WS_CHILD) && !(w->ex_style & WS_EX_NOPARENTNOTIFY); w = GetWnd(h)) {
    HWND parent = w->parent;
    POINT p = screen;
    ScreenToClient(parent, &p);
    SendMessage(parent, WM_PARENTNOTIFY, msg, MAKELPARAM(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
    // The loop looks the parent up again by its handle, as its handler may have destroyed it; the
    // walk then ends.
    h = parent;
  }
}

// Finds the target of a move or button event, sends it the hit test, activation and cursor
// messages at once, and queues the mouse message itself. Any of the sent messages may destroy the
// target, hence the repeated GetWnd checks.
void CookMouse(const Raw& r) {
  POINT pt{r.x, r.y};
  HWND target = GetCapture();
  int hit = HTCLIENT;
  // A capturing window gets everything as client messages, wherever the pointer is, without hit
  // test, activation or cursor messages.
  bool captured = static_cast<bool>(target);
  if (!captured) {
    target = WindowFromPoint(pt);
    if (!target) return;
    // The cast to 16 bits restores the sign of negative codes such as HTERROR when the answer
    // holds them as a word.
    hit = static_cast<int>(static_cast<int16_t>(SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))));
    Wnd* w = GetWnd(target);
    if (!w) return;
    // A window disabled by a modal state takes no mouse input.
    if (w->style & WS_DISABLED) hit = HTERROR;
  }
  UINT msg;
  bool client = hit == HTCLIENT;
  if (r.kind == Kind::Move) {
    msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  } else {
    msg = ButtonMessage(r.button, r.down, client);
  }
  if (!captured) {
    if (r.kind == Kind::Button && r.down) {
      HWND top = TopLevelOf(target);
      // A click on a window whose top-level window is not active asks first: the answer decides
      // separately whether to activate and whether the click is swallowed.
      if (top && top != GetActiveWindow() && hit != HTERROR) {
        LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, top.value, MAKELPARAM(static_cast<unsigned>(hit), msg));
        if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) SetActive(top, WA_CLICKACTIVE);
        if (GetWnd(target)) SendMessage(target, WM_SETCURSOR, target.value, MAKELPARAM(static_cast<unsigned>(hit), msg));
        if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
      } else if (GetWnd(target)) {
        SendMessage(target, WM_SETCURSOR, target.value, MAKELPARAM(static_cast<unsigned>(hit), msg));
      }
    } else if (r.kind == Kind::Move) {
      SendMessage(target, WM_SETCURSOR, target.value, MAKELPARAM(static_cast<unsigned>(hit), msg));
    }
    // A disabled window has had its WM_SETCURSOR by now, but gets no mouse message.
    if (!GetWnd(target) || hit == HTERROR || hit == HTNOWHERE) return;
  }
  if (r.kind == Kind::Button && r.down) {
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x64 is 356 ms,
    // still in time.
    bool close_in_time = r.time - g_last_click.time < kDoubleClickMs;
    bool close_in_space = std::abs(pt.x - g_last_click.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                          std::abs(pt.y - g_last_click.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The stored message must match too, so a left press after a right one, or a caption press
    // after a client one, is no double click.
    bool same = g_last_click.hwnd == target && g_last_click.message == msg;
    Wnd* w = GetWnd(target);
    // Client double clicks need CS_DBLCLKS in the class; those in the frame do not.
    bool wants = !client || (w->cls->style & CS_DBLCLKS);
    if (same && close_in_time && close_in_space && wants) {
      // The double-click message lies two after the down message of the same button.
      msg += 2;
      // Forgotten, so that a third quick press counts as a new single click and not as another
      // double click.
      g_last_click = {};
    } else {
      g_last_click = {target, msg, r.time, pt};
    }
  }
  if (client) {
    if (r.kind == Kind::Button && r.down) NotifyParents(target, msg, pt);
    if (!GetWnd(target)) return;
    POINT c = pt;
    ScreenToClient(target, &c);
    // Client messages carry the buttons and keys held at the time of the event and client
    // coordinates; the others below carry the hit code and screen coordinates.
    Emit(target, msg, r.keys, MAKELPARAM(static_cast<unsigned>(c.x), static_cast<unsigned>(c.y)), r);
  } else {
    Emit(target, msg, static_cast<WPARAM>(hit), MAKELPARAM(static_cast<unsigned>(pt.x), static_cast<unsigned>(pt.y)), r);
  }
}

// A shown, enabled scroll-bar control of this direction among the window's
// own children: the one beside the pointer when there are several (split
// panes), else the first.
HWND BarControlOf(Wnd* w, bool horizontal, POINT screen) {
  HWND first;
  for (HWND c : w->children) {
    Wnd* cw = GetWnd(c);
    if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED) || !cw->cls) continue;
    // Skips other classes and bars of the wrong direction.
    if (strcasecmp(cw->cls->name.c_str(), "ScrollBar") != 0 || ((cw->style & SBS_VERT) != 0) == horizontal) continue;
    RECT r;
    GetWindowRect(c, &r);
    // Only one axis is compared: of two vertical bars in panes stacked on each other, the one
    // whose rows include the pointer's y is taken.
    if (horizontal ? screen.x >= r.left && screen.x < r.right : screen.y >= r.top && screen.y < r.bottom) return c;
    if (!first) first = c;
  }
  return first;
}

// The wheel scrolls the nearest window under the pointer that has the bar,
// its own or a scroll-bar control of its own, by three lines a notch, as the
// bar would: the line messages go to the window, with the control named.
void CookWheel(const Raw& r) {
  DWORD bar = r.horizontal ? WS_HSCROLL : WS_VSCROLL;
  const POINT at{r.x, r.y};
  Wnd* w = GetWnd(WindowFromPoint(at));
  HWND control;
  while (w && !(w->style & bar) && !(control = BarControlOf(w, r.horizontal, at)))
    w = (w->style & WS_CHILD) ? GetWnd(w->parent) : nullptr;
  if (!w) return;
  UINT msg = r.horizontal ? WM_HSCROLL : WM_VSCROLL;
  WPARAM code = r.clicks > 0 ? SB_LINEUP : SB_LINEDOWN;
  // Zero stands for the window's own bar; a control was looked for only where the window has none.
  const LPARAM lp = control ? MAKELPARAM(0, control.value) : 0;
  // Two notches give six line messages, then a single SB_ENDSCROLL.
  int lines = std::abs(r.clicks) * 3;
  for (int i = 0; i < lines; ++i) Emit(w->self, msg, code, lp, r);
  Emit(w->self, msg, SB_ENDSCROLL, lp, r);
}

void CookKey(const Raw& r) {
  bool was_down = (g_sync[r.vk] & 0x80) != 0;
  bool alt = r.alt;
  bool ctrl = r.ctrl;
  HWND target = GetFocus();
  // Alt with Ctrl is not a system key. VK_MENU is named apart because on its release r.alt is
  // already false.
  bool sys = (alt && !ctrl) || r.vk == VK_F10 || r.vk == VK_MENU;
  if (!target) {
    target = GetActiveWindow();
    // With no focus window, keys go to the active window, always as system keys.
    sys = true;
  }
  if (!target) return;
  UINT msg = r.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // The low word is a repeat count of 1. Bit 29 tells that Alt is down, bit 30 that the key was
  // down before, and bit 31 that this is a release; an auto-repeated press thus has bit 30 set and
  // bit 31 clear.
  LPARAM lp = 1;
  if (alt) lp |= 1 << 29;
  if (was_down || !r.down) lp |= 1 << 30;
  if (!r.down) lp |= static_cast<LPARAM>(1u << 31);
  if (r.text_follows) lp |= kTextFollows;
  if (r.down && r.vk != VK_MENU) g_alt_alone = false;
  Emit(target, msg, r.vk, lp, r);
  // Done after was_down is read; earlier, each first press would look like a repeat.
  SetDown(g_sync, r.vk, r.down);
}

void CookChar(const Raw& r) {
  HWND target = GetFocus();
  if (!target) return;
  Emit(target, WM_CHAR, r.ch, 1, r);
}

void Cook(const Raw& r) {
  switch (r.kind) {
    case Kind::Move:
    case Kind::Button: CookMouse(r); break;
    case Kind::Wheel: CookWheel(r); break;
    case Kind::Key: CookKey(r); break;
    case Kind::Char: CookChar(r); break;
  }
}

// A null filter matches all windows, and a range of 0 to 0 all messages.
bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter && m.hwnd != filter) return false;
  return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

// Callers update g_async first, so a button's own press is in its MK_ flags and its release is
// not.
void Push(Raw r) {
  r.time = clock::Now();
  r.keys = MouseKeys();
  r.alt = (g_async[VK_MENU] & 0x80) != 0;
  r.ctrl = (g_async[VK_CONTROL] & 0x80) != 0;
  g_raw.push_back(r);
  NoteArrival();
}

// Keeps the button state of the messages handed out.
void NoteRemoved(const MSG& m) {
  switch (m.message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
      SetDown(g_sync, VK_LBUTTON, true); break;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: SetDown(g_sync, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
      SetDown(g_sync, VK_RBUTTON, true); break;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: SetDown(g_sync, VK_RBUTTON, false); break;
    default: break;
  }
}

}  // namespace

// Hands out the first cooked message that fits, or cooks raw events until one fits or none are
// left. Messages passed over on the way stay queued in order for a later call.
bool InputMessage(HWND filter, UINT first, UINT last, bool remove, MSG* out) {
  for (;;) {
    for (auto it = g_cooked.begin(); it != g_cooked.end(); ++it) {
      if (!Matches(*it, filter, first, last)) continue;
      *out = *it;
      if (remove) {
        g_cooked.erase(it);
        // Only removal changes the button state; a message merely peeked at leaves GetKeyState as
        // it was.
        NoteRemoved(*out);
      }
      return true;
    }
    if (g_raw.empty()) return false;
    // Without a filter the first cooked message always matches, so input is
    // cooked one event at a time, each against the windows as they are then.
    if (!g_cooked.empty() && !filter && first == 0 && last == 0) return false;
    Raw r = g_raw.front();
    // Taken off before cooking, since the handlers that cooking runs may call back into this
    // function and would cook the same event twice.
    g_raw.pop_front();
    Cook(r);
  }
}

void DropInputFor(HWND hwnd) {
  // Raw events need no cleaning, as they name no window until they are cooked.
  std::erase_if(g_cooked, [&](const MSG& m) { return m.hwnd == hwnd; });
}

void InjectMouseMove(int x, int y) {
  g_cursor = {x, y};
  // Moves in a row merge into one, which keeps the first one's time and key state. A button or key
  // event in between stops the merging, so the order of clicks and positions holds.
  if (!g_raw.empty() && g_raw.back().kind == Kind::Move) {
    g_raw.back().x = x;
    g_raw.back().y = y;
    return;
  }
  Raw r{Kind::Move};
  r.x = x;
  r.y = y;
  Push(r);
}

void InjectButton(Button button, bool down, int x, int y) {
  g_cursor = {x, y};
  SetDown(g_async, ButtonVk(button), down);
  if (down) g_pressed_since[ButtonVk(button)] = true;
  Raw r{Kind::Button};
  r.x = x;
  r.y = y;
  r.button = button;
  r.down = down;
  Push(r);
}

void InjectWheel(int x, int y, int clicks, bool horizontal) {
  Raw r{Kind::Wheel};
  r.x = x;
  r.y = y;
  r.clicks = clicks;
  r.horizontal = horizontal;
  Push(r);
}

void InjectKey(UINT vk, bool down, bool text_follows) {
  // Keeps the index within the 256 entries of the key tables.
  vk &= 0xFF;
  SetDown(g_async, vk, down);
  if (down) g_pressed_since[vk] = true;
  Raw r{Kind::Key};
  r.vk = vk;
  r.down = down;
  r.text_follows = text_follows;
  // Key events have no position of their own; the last known pointer position becomes the
  // message's pt.
  r.x = g_cursor.x;
  r.y = g_cursor.y;
  Push(r);
}

void InjectChar(BYTE ch) {
  Raw r{Kind::Char};
  r.ch = ch;
  r.x = g_cursor.x;
  r.y = g_cursor.y;
  Push(r);
}

void ResetInput() {
  g_raw.clear();
  g_cooked.clear();
  for (int i = 0; i < 256; ++i) {
    g_async[i] = g_sync[i] = 0;
    g_pressed_since[i] = false;
  }
  g_last_click = {};
}

bool InputPending() { return !g_raw.empty() || !g_cooked.empty(); }

}  // namespace win::user

using namespace win::user;

// Answers the state as of the input worked through so far. Bit 0x8000 makes the 16-bit result
// negative while the key is down; bit 0 is the toggle.
int GetKeyState(int vk) {
  BYTE s = g_sync[vk & 0xFF];
  return static_cast<int16_t>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

int GetAsyncKeyState(int vk) {
  BYTE s = g_async[vk & 0xFF];
  bool pressed = g_pressed_since[vk & 0xFF];
  // Reading clears the mark, so a key pressed and released between two calls answers 1 once, then
  // 0.
  g_pressed_since[vk & 0xFF] = false;
  return static_cast<int16_t>(((s & 0x80) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  *pt = g_cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // The position changes at once, and a move is queued as if the mouse had made it, so the window
  // there gets its usual messages.
  InjectMouseMove(x, y);
  return TRUE;
}

UINT GetDoubleClickTime() { return kDoubleClickMs; }
