// A spin control's record, shared by its window and the library entries.
#pragma once

#include "win/base.h"

namespace spin {

struct Spin {
  int min = 0, max = 0, pos = 0;
  HWND notify;   // where WM_VSCROLL goes
  enum Part { None, Up, Down } pressed = None;
  bool inside = false;
};

// Null for a window that is not a spin control.
Spin* SpinOf(HWND h);

// The window class ZGMicroScroll.
void RegisterSpinClass();

}  // namespace spin
