#include "base/MenuItems.h"

HMENU FindCommandItem(HMENU menu, UINT id, int* position) {
  const int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (HMENU found = FindCommandItem(sub, id, position)) return found;
    } else if (GetMenuItemID(menu, i) == id) {
      if (position) *position = i;
      return menu;
    }
  }
  return HMENU();
}

bool HasCommandItem(HMENU menu, UINT id) { return FindCommandItem(menu, id, nullptr) != HMENU(); }

bool ModifyCommandItem(HMENU menu, UINT id, UINT new_id, const char* text) {
  int at = 0;
  HMENU holder = FindCommandItem(menu, id, &at);
  return holder && ModifyMenu(holder, static_cast<UINT>(at), MF_BYPOSITION | MF_STRING, new_id, text);
}

bool EnableCommandItem(HMENU menu, UINT id, UINT enable) {
  int at = 0;
  HMENU holder = FindCommandItem(menu, id, &at);
  if (!holder) return false;
  EnableMenuItem(holder, static_cast<UINT>(at), MF_BYPOSITION | enable);
  return true;
}

bool CheckCommandItem(HMENU menu, UINT id, UINT check) {
  int at = 0;
  HMENU holder = FindCommandItem(menu, id, &at);
  if (!holder) return false;
  CheckMenuItem(holder, static_cast<UINT>(at), MF_BYPOSITION | check);
  return true;
}
