// Command items found in the pop-up that holds them. A by-command call on a
// whole menu bar also takes a pop-up whose handle equals the id for the item
// and changes the pop-up instead; these look at command items alone.
#pragma once

#include "win/user.h"

// The menu (`menu` itself or a pop-up at any depth below it) whose own items
// hold the command `id`, with its position there; null when none does.
HMENU FindCommandItem(HMENU menu, UINT id, int* position);
bool HasCommandItem(HMENU menu, UINT id);
// The item becomes `new_id` with the text; false when there is no such item.
bool ModifyCommandItem(HMENU menu, UINT id, UINT new_id, const char* text);
// MF_ENABLED or MF_GRAYED; false when there is no such item.
bool EnableCommandItem(HMENU menu, UINT id, UINT enable);
// MF_CHECKED or MF_UNCHECKED; false when there is no such item.
bool CheckCommandItem(HMENU menu, UINT id, UINT check);
// A menu item by its command, as a menu's state is set when it opens.
inline void EnableMenuCommand(HMENU menu, UINT id, bool on) {
  EnableCommandItem(menu, id, on ? MF_ENABLED : MF_GRAYED);
}
inline void CheckMenuCommand(HMENU menu, UINT id, bool on) {
  CheckCommandItem(menu, id, on ? MF_CHECKED : MF_UNCHECKED);
}
