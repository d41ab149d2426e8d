// The version tests.
#pragma once

#include "win/base.h"

// The version as major.minor in the high and low byte of the low word; the
// high word as GetVersion gives it.
DWORD GetWindowsVersion();
// 1 from version 3.10 on.
BOOL IsWindows31();
