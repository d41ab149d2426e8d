// Timers on the clock: virtual in headless runs, the wall clock otherwise.
#pragma once

#include "win/user/Messages.h"

// A period of 0 fires at the next opportunity. Answers the timer's id (a
// new one when hwnd is 0), or 0 on failure.
UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);
