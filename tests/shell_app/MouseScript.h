// The left and right buttons on a drawing window by the script pump: presses,
// moves and releases at client points, clicks spaced past the double-click
// time, and a drag that waits out the drag delay.
#pragma once

#include "shell/MouseTracking.h"
#include "win/test/Harness.h"
#include "win/user/Input.h"
#include "win/windows.h"

// Presses, moves and releases at client points of the drawing window.
struct Mouse {
  HWND draw;
  UINT keys = 0;
  void Down(POINT p) const {
    POINT s = win::test::OnScreen(draw, p);
    win::user::InjectMouseMove(s.x, s.y);
    win::user::InjectButton(win::user::Button::Left, true, s.x, s.y);
    win::test::PumpUntilIdle();
  }
  void Move(POINT p) const {
    POINT s = win::test::OnScreen(draw, p);
    win::user::InjectMouseMove(s.x, s.y);
    win::test::PumpUntilIdle();
  }
  void Up(POINT p) const {
    POINT s = win::test::OnScreen(draw, p);
    win::user::InjectButton(win::user::Button::Left, false, s.x, s.y);
    win::test::PumpUntilIdle();
    win::test::Wait(600);  // past the double-click time
  }
  void Click(POINT p) const {
    Down(p);
    Up(p);
  }
  void RightClick(POINT p) const {
    POINT s = win::test::OnScreen(draw, p);
    win::user::InjectMouseMove(s.x, s.y);
    win::user::InjectButton(win::user::Button::Right, true, s.x, s.y);
    win::user::InjectButton(win::user::Button::Right, false, s.x, s.y);
    win::test::PumpUntilIdle();
    win::test::Wait(600);
  }
  // A press, a wait past the drag delay, moves to `to` and the release.
  void Drag(POINT from, POINT to) const {
    Down(from);
    win::test::Wait(kDragDelayMs + 10);
    Move(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    Move(to);
    Up(to);
  }
};
