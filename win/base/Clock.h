// The clock behind GetTickCount, timers and double-click times. On a real
// display it is the monotonic wall clock; headless it is virtual and moves
// only when the message loop advances it, so waits cost no wall time.
#pragma once

#include <cstdint>

#include "win/base.h"

namespace win::clock {

// Milliseconds since the clock was started (wraps at 2^32 as GetTickCount).
uint32_t Now();
// Full-width milliseconds, for comparisons across a wrap.
uint64_t Now64();

// Switches between the virtual and the wall clock; virtual time starts at
// the value given.
void UseVirtual(uint64_t start_ms = 0);
void UseWall();
bool IsVirtual();

// Moves virtual time forward (ignored on the wall clock).
void Advance(uint64_t ms);
// Moves virtual time to `ms` if that is later.
void AdvanceTo(uint64_t ms);

}  // namespace win::clock

DWORD GetTickCount();
DWORD GetCurrentTime();
