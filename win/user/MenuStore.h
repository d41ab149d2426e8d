// The layer's record of menus.
#pragma once

#include <string>
#include <vector>

#include "win/base/HandleTable.h"
#include "win/user/Menu.h"

namespace win::user {

struct MenuItem {
  UINT flags = 0;      // MF_* state and kind bits
  UINT id = 0;         // the command; 0 for pop-ups and separators
  HMENU popup;
  std::string text;
  HBITMAP bitmap;      // MF_BITMAP: the picture shown instead of text
  RECT rect{};         // laid out: in the bar (window coordinates) or the pop-up (client)
};

struct Menu {
  std::vector<MenuItem> items;
  bool popup = false;
  bool system = false;
  int width = 0, height = 0;  // a pop-up's laid-out size
};

HandleTable<Menu>& Menus();
Menu* GetMenuObj(HMENU h);

// The item an id or a position names; searches pop-ups for an id.
struct ItemRef {
  Menu* menu = nullptr;
  HMENU handle;
  int index = -1;
  MenuItem* item() const { return menu ? &menu->items[static_cast<size_t>(index)] : nullptr; }
};
ItemRef FindItem(HMENU menu, UINT id_or_pos, UINT flags);

// The item's text without '&', and its mnemonic (lower case, 0 for none).
std::string ItemLabel(const std::string& text);
int Mnemonic(const std::string& text);

}  // namespace win::user
