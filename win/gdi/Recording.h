// Whether a DC hands its calls to a recorder (a metafile, a trace device):
// drawing that would leave calls out where they change no pixel must make
// every call on such a DC as its caller would.
#pragma once

#include "win/base.h"

namespace win {
bool RecordsCalls(HDC hdc);
}  // namespace win
