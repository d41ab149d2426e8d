// Abort polling for long operations: Esc or the tool bar's Stop button sets
// the abort flag, which each long operation clears at its start.
#pragma once

#include <cstdint>

#include "res/misc.h"
#include "win/base.h"

// Asked of the tool bar: which command the button under the point (lParam) carries.
constexpr UINT WM_TOOLBAR_HITCOMMAND = 0x0400 + 101;

extern int16_t g_abortFlag;
inline void ClearUserAbort() { g_abortFlag = 0; }
// Lets the Stop button and Esc through, and answers the abort flag (1 = abort).
int CheckUserAbort();

namespace shell::testing {
// The nth CheckUserAbort poll from now (1 = the next) sets the abort flag
// as Esc would. 0 cancels.
void InjectAbortAtPoll(int nth);
}  // namespace shell::testing
