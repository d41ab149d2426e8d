// Helpers for tests that drive windows headless: a fresh screen and clock,
// scripted input at the level of the display, pumping, waiting virtual time,
// and pictures of the screen.
#pragma once

#include <functional>
#include <string>

#include "win/base/ScriptPump.h"
#include "win/user.h"

namespace win::test {

// A fresh headless run: a 1024 x 768 screen, virtual time at 0, an empty
// queue and script; windows left by an earlier test are destroyed. A run
// that starves (waits with nothing left to feed) reports to `starved`.
void StartHeadless(win::script::StarvedHandler starved);

// Accelerators PumpUntilIdle translates for a window, as a program's loop does.
void SetAccelerators(HWND hwnd, HACCEL accel);

// Dispatches queued messages (with TranslateMessage) until none is left;
// feeds nothing and does not move the clock. Answers how many it handled.
int PumpUntilIdle();

// Input at the display's level, then pumped. Clicks are spaced beyond the
// double-click time unless `double_click` says otherwise.
void Click(POINT screen, user::Button button = user::Button::Left);
void DoubleClick(POINT screen);
void Drag(POINT from, POINT to, int steps = 8);
void MoveMouse(POINT screen);
// Typed text, as the display delivers it (WM_CHAR in cp1252).
void Type(const std::string& text);
// A key pressed and released with the given modifiers held.
enum Modifiers : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
void Press(UINT vk, unsigned modifiers = kNone);

// Moves virtual time forward by `ms`, handling the timers that fall due.
void Wait(uint32_t ms);

// The same as script steps, fed when the program next waits for input
// (inside its own or a modal loop).
void ScriptClick(POINT screen, user::Button button = user::Button::Left);
void ScriptPress(UINT vk, unsigned modifiers = kNone);
void ScriptType(const std::string& text);
void ScriptStep(std::function<void()> step, std::string what);

// Answers the message box shown when this step is fed by clicking its
// button `id`; `check` (if given) sees the box first. A step that finds no
// box, or no such button, is reported as a failure of the run.
void ScriptAnswerBox(int id, std::function<void(HWND box)> check = {});

// When this step is fed, finds the visible top-level window with this
// caption (empty: the active window) and hands it to `answer`, which sets
// what it likes and presses a button (a dialog, for instance). A step that
// finds no such window is reported as a failure of the run.
void ScriptAnswerWindow(std::string caption, std::function<void(HWND window)> answer);

// A window's text (a control's, a caption).
std::string TextOf(HWND hwnd);

// A window made, shown and painted: `client` is its client area on the screen.
HWND StartWindow(LPCSTR class_name, LPCSTR title, DWORD style, const RECT& client, HMENU menu = HMENU());

// Screen position of a point in a window's client area.
POINT OnScreen(HWND hwnd, POINT client_pt);
// The centre of a menu-bar item of a window, on the screen.
POINT MenuBarItemCentre(HWND hwnd, int position);
// The centre of an item of the pop-up menu shown now (the innermost one).
POINT PopupItemCentre(int position);
// Whether a pop-up menu is shown now.
bool PopupShown();

// Pictures for a person to look at.
bool ScreenPng(const std::string& path);
bool WindowPng(HWND hwnd, const std::string& path);

}  // namespace win::test
