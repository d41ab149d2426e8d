// The least of an MDI client the frame needs while the platform has none:
// weak definitions that the platform's own replace.
#pragma once

#include "win/user.h"

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp);
BOOL TranslateMDISysAccel(HWND client, MSG* msg);

// Registers the fallback "MDICLIENT" class unless the platform has one.
void EnsureMdiClientClass();
