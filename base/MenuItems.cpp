/*
 * Finds a command anywhere in a menu tree and changes it by its position in the menu that directly
 * holds it. The modify, enable and check calls each pass their change as a lambda to a shared
 * helper, which searches first and answers false, changing nothing, when the search fails.
 */
#include "base/MenuItems.h"

// Searches depth first in item order, so the first of several equal ids wins. An item that opens a
// pop-up is searched inside but is not itself compared with the id.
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

namespace {

// The item's state set by position in the menu that holds it.
template <typename Change>
bool ChangeCommandItem(HMENU menu, UINT id, Change change) {
  int at = 0;
  HMENU holder = FindCommandItem(menu, id, &at);
  if (!holder) return false;
  change(holder, static_cast<UINT>(at));
  return true;
}

}  // namespace

bool ModifyCommandItem(HMENU menu, UINT id, UINT new_id, const char* text) {
  return ChangeCommandItem(
      menu, id, [new_id, text](HMENU m, UINT at) { ModifyMenu(m, at, MF_BYPOSITION | MF_STRING, new_id, text); });
}

bool EnableCommandItem(HMENU menu, UINT id, UINT enable) {
  return ChangeCommandItem(menu, id, [enable](HMENU m, UINT at) { EnableMenuItem(m, at, MF_BYPOSITION | enable); });
}

bool CheckCommandItem(HMENU menu, UINT id, UINT check) {
  return ChangeCommandItem(menu, id, [check](HMENU m, UINT at) { CheckMenuItem(m, at, MF_BYPOSITION | check); });
}
