// The caret: one per program, owned by a window, hidden by a count.
#pragma once

#include "win/base.h"

// A bitmap, or (bitmap 0) a solid caret, or (bitmap 1) a grey one, of the size given.
void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void DestroyCaret();
void SetCaretPos(int x, int y);
void GetCaretPos(POINT* pt);
// HideCaret counts: it takes as many ShowCaret calls to show it again.
void ShowCaret(HWND hwnd);
void HideCaret(HWND hwnd);
void SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();

namespace win::user {

struct CaretState {
  HWND owner;
  POINT pos;
  SIZE size;
  int hide_count = 0;    // 0: shown
  bool drawn = false;    // inverted on the screen now
};
// For tests: the caret as it stands.
CaretState QueryCaret();

// Headless runs: the blink as the virtual clock has it (the queue calls this).
void CaretFollowClock();
// Painting takes the caret off the screen and puts it back (Paint.cpp, ScrollWindow.cpp).
void CaretOff(HWND hwnd);
void CaretOn(HWND hwnd);
// The window moved or went away: its caret's pixels are repainted, not inverted back.
void CaretWindowChanged(HWND hwnd, bool destroyed);

}  // namespace win::user
