// The spin library's entries as plain calls: a spin control's range, its
// position, and its new parent after its window changed hands.
#pragma once

#include "win/base.h"

struct SpinRange {
  int minimum, maximum;
};

// The range of the spin; {0, 0} when the library is missing.
SpinRange SpinGetRange(HWND spin);
// Sets the position (kept within the range by the spin).
void SpinSetPos(HWND spin, int position);
// Tells the spin that its window now has another parent.
void SpinNewParent(HWND spin, HWND parent);
