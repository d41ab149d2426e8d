/*
 * Drives windows by injecting mouse and key input and then dispatching what is queued. Direct
 * calls such as Click inject and pump at once, while the Script calls push a closure that injects
 * when the script is fed, so that its input can reach a modal loop that has control. Both kinds
 * share the time of the last click, which keeps separate clicks from merging into a double click.
 * StartHeadless clears that time along with the script, the windows and the queue, so a test calls
 * it first.
 */
#include "win/test/Harness.h"

#include <optional>
#include <vector>

#include "win/base/Clock.h"
#include "win/display/Display.h"
#include "win/user/Internal.h"
#include "win/user/MenuPopup.h"
#include "win/user/MenuStore.h"
#include "win/user/MessageBoxWindow.h"
#include "win/user/Queue.h"

namespace win::test {
namespace {

// When the last click was, or none: a click at time 0 is still a click.
std::optional<uint64_t> g_last_click;
HWND g_accel_window;
HACCEL g_accel;
constexpr uint64_t kClickSpacing = 600;

// Moves the clock only as far as needed: with the last click at 1000 and the time now 1200 it goes
// to 1600, and from 1600 on it stays where it is.
void SpaceClick() {
  uint64_t now = clock::Now64();
  if (g_last_click && now < *g_last_click + kClickSpacing) clock::AdvanceTo(*g_last_click + kClickSpacing);
}

void InjectClick(POINT p, user::Button b) {
  user::InjectMouseMove(p.x, p.y);
  user::InjectButton(b, true, p.x, p.y);
  user::InjectButton(b, false, p.x, p.y);
}

// Modifiers go down before the key and come up after it in reverse order, so both halves of the
// key stroke happen while they are held.
void InjectPress(UINT vk, unsigned mods) {
  if (mods & kCtrl) user::InjectKey(VK_CONTROL, true);
  if (mods & kShift) user::InjectKey(VK_SHIFT, true);
  if (mods & kAlt) user::InjectKey(VK_MENU, true);
  user::InjectKey(vk, true);
  user::InjectKey(vk, false);
  if (mods & kAlt) user::InjectKey(VK_MENU, false);
  if (mods & kShift) user::InjectKey(VK_SHIFT, false);
  if (mods & kCtrl) user::InjectKey(VK_CONTROL, false);
}

// The walk starts at the top of the z-order, so of several nested pop-ups the uppermost visible
// one is found; with none shown the answer is a null handle.
HWND TopPopup() {
  for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char name[32];
    GetClassName(h, name, sizeof name);
    if (IsWindowVisible(h) && std::string(name) == user::kPopupClass) return h;
  }
  return HWND();
}

}  // namespace

void StartHeadless(win::script::StarvedHandler starved) {
  // The old script goes first, so that a window waiting for input while it is destroyed is not fed
  // steps from the previous run.
  win::script::Clear();
  win::script::SetStarvedHandler(std::move(starved));
  // The handles are gathered before anything is destroyed, because GW_HWNDNEXT cannot go on from a
  // window that is gone.
  std::vector<HWND> tops;
  for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT)) tops.push_back(h);
  for (HWND h : tops) DestroyWindow(h);
  win::display::OpenHeadless();
  SetCapture(HWND());
  SetFocus(HWND());
  SetActiveWindow(HWND());
  user::ResetQueue();
  g_last_click.reset();
  g_accel = HACCEL();
  PumpUntilIdle();
}

void SetAccelerators(HWND hwnd, HACCEL accel) {
  g_accel_window = hwnd;
  // A null table turns the translation in PumpUntilIdle off.
  g_accel = accel;
}

// A WM_QUIT is taken off the queue and ends the pump; neither it nor a message used up as an
// accelerator is counted.
int PumpUntilIdle() {
  int n = 0;
  MSG m;
  while (user::TakeQueued(&m)) {
    if (m.message == WM_QUIT) break;
    if (g_accel && TranslateAccelerator(g_accel_window, g_accel, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++n;
  }
  return n;
}

void Click(POINT screen, user::Button button) {
  SpaceClick();
  InjectClick(screen, button);
  // Noted before the pump, since a handler may run a modal loop whose scripted clicks must keep
  // their distance from this one and then leave their own, later time.
  g_last_click = clock::Now64();
  PumpUntilIdle();
}

void DoubleClick(POINT screen) {
  SpaceClick();
  InjectClick(screen, user::Button::Left);
  // Only the first click is spaced from earlier ones; the second follows 50 ms later, and both are
  // queued before either is dispatched.
  clock::Advance(50);
  InjectClick(screen, user::Button::Left);
  g_last_click = clock::Now64();
  PumpUntilIdle();
}

void Drag(POINT from, POINT to, int steps) {
  SpaceClick();
  user::InjectMouseMove(from.x, from.y);
  user::InjectButton(user::Button::Left, true, from.x, from.y);
  // The press may start a modal loop (a scroll bar, a move): the rest of the
  // drag is what that loop is fed; otherwise it is fed here.
  for (int i = 1; i <= steps; ++i) {
    // From x 10 to x 90 in 8 steps this gives 20, 30 and so on up to 90; multiplying before
    // dividing makes the last step land exactly on the end point.
    POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    ScriptStep([p] { user::InjectMouseMove(p.x, p.y); }, "drag");
  }
  ScriptStep([to] { user::InjectButton(user::Button::Left, false, to.x, to.y); }, "drag release");
  // This dispatches the press. The loop after it runs until the script has nothing more to feed,
  // so steps pushed before the drag are used up here too.
  PumpUntilIdle();
  while (win::script::FeedNext()) PumpUntilIdle();
  g_last_click = clock::Now64();
}

void MoveMouse(POINT screen) {
  user::InjectMouseMove(screen.x, screen.y);
  PumpUntilIdle();
}

void Type(const std::string& text) {
  // The cast to BYTE keeps a character above 127 from being sign-extended into a negative code.
  for (char c : text) user::InjectChar(static_cast<BYTE>(c));
  PumpUntilIdle();
}

void Press(UINT vk, unsigned modifiers) {
  InjectPress(vk, modifiers);
  PumpUntilIdle();
}

// Goes from one due timer to the next instead of straight to the end, so each handler sees the
// time its timer fell due. Waiting 100 ms from 1000 with a timer due every 30 ms stops at 1030,
// 1060 and 1090, then finishes at 1100.
void Wait(uint32_t ms) {
  uint64_t target = clock::Now64() + ms;
  for (;;) {
    PumpUntilIdle();
    uint64_t due;
    if (!user::NextTimerDue(&due) || due > target) break;
    clock::AdvanceTo(due);
    PumpUntilIdle();
    if (clock::Now64() >= target) break;
  }
  clock::AdvanceTo(target);
  PumpUntilIdle();
}

void ScriptClick(POINT screen, user::Button button) {
  // The spacing is worked out when the step is fed, because the clock may have moved since it was
  // pushed.
  ScriptStep([=] {
    SpaceClick();
    InjectClick(screen, button);
    g_last_click = clock::Now64();
  }, "click at " + std::to_string(screen.x) + "," + std::to_string(screen.y));
}

void ScriptPress(UINT vk, unsigned modifiers) {
  ScriptStep([=] { InjectPress(vk, modifiers); }, "press key " + std::to_string(vk));
}

void ScriptType(const std::string& text) {
  ScriptStep([=] {
    for (char c : text) user::InjectChar(static_cast<BYTE>(c));
  }, "type \"" + text + "\"");
}

void ScriptStep(std::function<void()> step, std::string what) { win::script::Push(std::move(step), std::move(what)); }

// The box and its button are looked up when the step is fed, as the box need not exist when the
// test pushes it. Nothing is pumped here; the loop that asked for input takes the click.
void ScriptAnswerBox(int id, std::function<void(HWND box)> check) {
  ScriptStep([id, check] {
    HWND box = user::ShownMessageBox();
    POINT p;
    if (!box || !user::MessageBoxButtonCentre(box, id, &p)) {
      win::script::Starved(box ? "the message box has no such button" : "no message box to answer");
      return;
    }
    if (check) check(box);
    SpaceClick();
    InjectClick(p, user::Button::Left);
    g_last_click = clock::Now64();
  }, "answer a message box with " + std::to_string(id));
}

void ScriptAnswerWindow(std::string caption, std::function<void(HWND window)> answer) {
  std::string what = caption.empty() ? "the active window" : "the window \"" + caption + "\"";
  ScriptStep([caption, answer, what] {
    HWND found = caption.empty() ? GetActiveWindow() : HWND();
    // The topmost match wins, and the walk is skipped when the active window was already taken.
    for (HWND h = GetTopWindow(HWND()); h && !found; h = GetWindow(h, GW_HWNDNEXT))
      if (IsWindowVisible(h) && TextOf(h) == caption) found = h;
    if (!found) {
      win::script::Starved("no " + what + " to answer");
      return;
    }
    answer(found);
  }, "answer " + what);
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One byte more than the text for the NUL, which the resize to the copied length drops again.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowText(hwnd, s.data(), n + 1)));
  return s;
}

HWND StartWindow(LPCSTR class_name, LPCSTR title, DWORD style, const RECT& client, HMENU menu) {
  RECT r = client;
  // CreateWindow takes the outer rectangle, so the client area is first grown by the frame, and by
  // a menu bar if there is a menu.
  AdjustWindowRect(&r, style, menu ? TRUE : FALSE);
  HWND h = CreateWindow(class_name, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, HWND(), menu,
                        HINSTANCE(), nullptr);
  if (!h) return h;
  ShowWindow(h, SW_SHOWNORMAL);
  UpdateWindow(h);
  PumpUntilIdle();
  return h;
}

POINT OnScreen(HWND hwnd, POINT client_pt) {
  ClientToScreen(hwnd, &client_pt);
  return client_pt;
}

// Item rectangles count from the window's outer corner, not its client area: with the window at x
// 100 and an item from 10 to 50, the centre is at 130. A missing menu or a position out of range
// gives {-1, -1}.
POINT MenuBarItemCentre(HWND hwnd, int position) {
  user::Menu* m = user::GetMenuObj(GetMenu(hwnd));
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return {-1, -1};
  RECT wr;
  GetWindowRect(hwnd, &wr);
  const RECT& r = m->items[static_cast<size_t>(position)].rect;
  return {wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
}

POINT PopupItemCentre(int position) {
  HWND p = TopPopup();
  user::Menu* m = user::GetMenuObj(HMENU(GetWindowWord(p, user::kPopupMenuSlot)));
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return {-1, -1};
  RECT wr;
  GetWindowRect(p, &wr);
  const RECT& r = m->items[static_cast<size_t>(position)].rect;
  return {wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
}

bool PopupShown() { return static_cast<bool>(TopPopup()); }

bool ScreenPng(const std::string& path) { return win::display::WriteScreenPng(path); }

bool WindowPng(HWND hwnd, const std::string& path) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // Cut out of the screen picture, so whatever covers the window shows as well.
  return win::display::WriteScreenPng(path, r);
}

}  // namespace win::test
