// The About box: the version, the free memory and the free system resources.
#pragma once

#include <cstdint>

#include "win/user.h"

// "1,234 KB Free": the kilobytes with a comma before every group of three
// digits from the right.
void FormatFreeKilobytes(uint32_t kilobytes, char* out, int size);
void ShowAboutBox(HWND owner);
