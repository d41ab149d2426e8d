// The spin-control library ZGSPIN: the child window class ZGMicroScroll and
// the entries the program reaches by ordinal through LoadLibrary("ZGSPIN").
//
// The window text is "minimum,maximum,start". A press on the upper arrow
// moves the position one up, on the lower arrow one down, within the range,
// and the parent hears WM_VSCROLL with SB_LINEUP or SB_LINEDOWN, the new
// position in the low word of lParam and the spin's window in the high word.
#pragma once

#include "win/base.h"

namespace spin {

constexpr const char* kClassName = "ZGMicroScroll";
constexpr const char* kModuleName = "ZGSPIN.DLL";

// Ordinal 7: the control was moved to another parent, which is told from now on.
constexpr unsigned kOrdinalNewParent = 7;
using NewParentProc = void (*)(HWND spin, HWND parent);
// Ordinal 10: the range, MAKELONG(minimum, maximum).
constexpr unsigned kOrdinalGetRange = 10;
using GetRangeProc = DWORD (*)(HWND spin);
// Ordinal 11: sets the position (kept within the range); answers the old one.
constexpr unsigned kOrdinalSetPos = 11;
using SetPosProc = int (*)(HWND spin, int pos);

// Makes the library present: the class ZGMicroScroll and the module that
// LoadLibrary("ZGSPIN") finds. The program calls it at start-up; a second call
// changes nothing.
void RegisterLibrary();

}  // namespace spin
