// The modal loop of menus: the bar, the system menu and TrackPopupMenu.
#pragma once

#include "win/base.h"

namespace win::user {

// A press on the menu bar or the system-menu box at a screen point.
void TrackMenuWithMouse(HWND hwnd, POINT screen_pt, bool system_menu);
// Alt, F10 or Alt+letter: `ch` is the letter, ' ' for the system menu, 0 for none.
void TrackMenuWithKeys(HWND hwnd, int ch);

}  // namespace win::user
