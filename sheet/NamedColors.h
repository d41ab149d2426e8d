// The 16 named colours, looked up by name for number formats.
#pragma once

#include "win/base.h"

// True with the colour when the name equals one of the names, ignoring case.
bool FindNamedColorIn(const char* name, COLORREF* out);
