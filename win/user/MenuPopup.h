// The window class of pop-up menus.
#pragma once

namespace win::user {

constexpr const char* kPopupClass = "#32768";
constexpr int kPopupMenuSlot = 0;   // window word: the menu shown
constexpr int kPopupSelSlot = 2;    // window word: the selected item, -1 for none

}  // namespace win::user
