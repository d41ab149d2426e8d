// Menus as data: creating, changing, querying, loading from resources.
#include <cctype>
#include <cstring>
#include <memory>

#include "win/kernel/Resources.h"
#include "win/user/Internal.h"
#include "win/user/MenuStore.h"

namespace win::user {
namespace {

// Stores menus in one handle table, each as a list of items whose pop-ups are named by handle, so
// a menu bar is a tree of table entries. Items are built by MakeItem and located by FindItem, by
// position in one menu or by id through the whole tree. Changes act on the menu that holds the
// item found, which may be a submenu of the one passed in. Destroying a menu takes its pop-ups
// with it, while RemoveMenu and ModifyMenu leave a detached pop-up alive for its holder.
HandleTable<Menu> g_menus("menu");

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;
constexpr UINT kKindBits = MF_POPUP | MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK |
                           MF_MENUBREAK | MF_HELP;

// Command items anywhere in the tree are found before popups: a popup's id
// is its handle, and a handle that happens to equal a command id must not
// shadow that command's item.
ItemRef FindCommandItem(HMENU h, UINT id, int depth) {
  Menu* m = GetMenuObj(h);
  // The depth limit ends the search when pop-ups contain each other in a ring.
  if (!m || depth > 16) return {};
  // This level is scanned in full before any pop-up is entered, so with equal ids the item nearest
  // the top wins.
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == id)
      return {m, h, static_cast<int>(i)};
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP)) continue;
    if (ItemRef r = FindCommandItem(it.popup, id, depth + 1); r.menu) return r;
  }
  return {};
}

ItemRef FindPopupItem(HMENU h, UINT id, int depth) {
  Menu* m = GetMenuObj(h);
  if (!m || depth > 16) return {};
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP)) continue;
    // A pop-up is matched by its handle value, and before its own contents are searched.
    if (it.popup.value == id) return {m, h, static_cast<int>(i)};
    if (ItemRef r = FindPopupItem(it.popup, id, depth + 1); r.menu) return r;
  }
  return {};
}

ItemRef FindById(HMENU h, UINT id) {
  ItemRef r = FindCommandItem(h, id, 0);
  return r.menu ? r : FindPopupItem(h, id, 0);
}

MenuItem MakeItem(UINT flags, UINT id, LPCSTR text) {
  MenuItem it;
  // Only state and kind bits are stored; lookup flags such as MF_BYPOSITION are dropped.
  it.flags = flags & (kStateBits | kKindBits);
  if (flags & MF_POPUP) {
    it.popup = HMENU(static_cast<uint16_t>(id));
    // A menu made with CreateMenu becomes a pop-up once it is hung into another.
    if (Menu* p = GetMenuObj(it.popup)) p->popup = true;
  } else {
    it.id = id;
  }
  if (flags & MF_BITMAP) it.bitmap = HBITMAP(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text)));
  else if (!(flags & (MF_SEPARATOR | MF_OWNERDRAW)) && text) it.text = text;
  // An item with id 0, no text and no picture counts as a separator, even without the flag.
  if (!(flags & MF_POPUP) && id == 0 && it.text.empty() && !(flags & (MF_BITMAP | MF_OWNERDRAW)))
    it.flags |= MF_SEPARATOR;
  return it;
}

// Parses one level of a menu template; answers false on malformed bytes.
bool ParseLevel(std::span<const BYTE> b, size_t* at, HMENU into, int depth) {
  if (depth > 16) return false;
  // Each entry is a flag word, an id word unless it is a pop-up, and a text ending in zero. The
  // bytes 80 00 65 00 41 00 give flags 0x80, id 101 and text "A", and end the level.
  for (;;) {
    if (*at + 2 > b.size()) return false;
    UINT flags = b[*at] | (b[*at + 1] << 8);
    *at += 2;
    UINT id = 0;
    if (!(flags & MF_POPUP)) {
      if (*at + 2 > b.size()) return false;
      id = b[*at] | (b[*at + 1] << 8);
      *at += 2;
    }
    size_t start = *at;
    while (*at < b.size() && b[*at] != 0) ++*at;
    // A text that runs to the end of the data without its zero is malformed.
    if (*at >= b.size()) return false;
    std::string text(reinterpret_cast<const char*>(b.data() + start), *at - start);
    ++*at;
    // MF_END has the same value as MF_HILITE, so leaving it in would store the level's last item
    // as highlighted.
    UINT keep = flags & ~MF_END;
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      if (!sub) return false;
      // The nested level moves the shared position on, so reading resumes after it. On failure the
      // pop-up is not yet attached to its parent and must be destroyed here.
      if (!ParseLevel(b, at, sub, depth + 1)) {
        DestroyMenu(sub);
        return false;
      }
      // Attached only when complete, the pop-up now goes with its parent if a later entry fails.
      AppendMenu(into, keep, sub.value, text.c_str());
    } else {
      AppendMenu(into, keep, id, text.c_str());
    }
    if (flags & MF_END) return true;
  }
}

}  // namespace

HandleTable<Menu>& Menus() { return g_menus; }
Menu* GetMenuObj(HMENU h) { return h ? g_menus.Get(h.value) : nullptr; }

// MF_BYCOMMAND is zero, so a lookup without MF_BYPOSITION goes by id. A position counts only in
// the given menu; an id is sought through its submenus too.
ItemRef FindItem(HMENU menu, UINT id_or_pos, UINT flags) {
  Menu* m = GetMenuObj(menu);
  if (!m) return {};
  if (flags & MF_BYPOSITION) {
    if (id_or_pos >= m->items.size()) return {};
    return {m, menu, static_cast<int>(id_or_pos)};
  }
  return FindById(menu, id_or_pos);
}

// Gives the text as shown: a single & is dropped and a double one becomes one, so "&Save && E&xit"
// reads "Save & Exit".
std::string ItemLabel(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// Answers the lower-case character after the first single &, or 0 if there is none: "Mi&nimize"
// gives 'n'. A doubled & is skipped as a pair, and one at the very end marks nothing.
int Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::tolower(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

void DestroyMenusOf(Wnd* w) {
  // A child window's menu field is not treated as a menu, as in GetMenu and SetMenu.
  if (!(w->style & WS_CHILD) && w->menu) DestroyMenu(w->menu);
  if (w->sys_menu) DestroyMenu(w->sys_menu);
  w->menu = HMENU();
  w->sys_menu = HMENU();
}

}  // namespace win::user

using namespace win::user;

HMENU CreateMenu() { return HMENU(g_menus.Add(std::make_unique<Menu>())); }

HMENU CreatePopupMenu() {
  auto m = std::make_unique<Menu>();
  m->popup = true;
  return HMENU(g_menus.Add(std::move(m)));
}

BOOL DestroyMenu(HMENU menu) {
  Menu* m = GetMenuObj(menu);
  if (!m) return FALSE;
  std::vector<HMENU> subs;
  // The pop-up handles are copied first, as the item list must not be used once the menu has left
  // the table.
  for (auto& it : m->items)
    if (it.flags & MF_POPUP) subs.push_back(it.popup);
  g_menus.Remove(menu.value);
  // This menu is already out of the table, so a pop-up that leads back to it finds nothing and the
  // recursion ends.
  for (HMENU s : subs) DestroyMenu(s);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return GetMenuObj(menu) != nullptr; }

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  std::span<const BYTE> b = win::ResourceBytes(instance, name, RT_MENU);
  if (b.size() < 4) return HMENU();
  HMENU menu = CreateMenu();
  if (!menu) return HMENU();
  // The entries start after a header of four bytes.
  size_t at = 4;
  if (!ParseLevel(b, &at, menu, 0)) {
    DestroyMenu(menu);
    return HMENU();
  }
  return menu;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
  Menu* m = GetMenuObj(menu);
  if (!m) return FALSE;
  // A pop-up must be a live menu when it is attached, or the call fails and nothing is added.
  if ((flags & MF_POPUP) && !GetMenuObj(HMENU(static_cast<uint16_t>(id)))) return FALSE;
  m->items.push_back(MakeItem(flags, id, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  Menu* m = GetMenuObj(menu);
  if (!m) return FALSE;
  if ((flags & MF_POPUP) && !GetMenuObj(HMENU(static_cast<uint16_t>(id)))) return FALSE;
  MenuItem it = MakeItem(flags & ~MF_BYPOSITION, id, text);
  if (flags & MF_BYPOSITION) {
    // A position past the end appends, and so does -1, which is the largest UINT.
    if (position >= m->items.size()) m->items.push_back(it);
    else m->items.insert(m->items.begin() + position, it);
    return TRUE;
  }
  ItemRef r = FindItem(menu, position, MF_BYCOMMAND);
  // An id that is not found appends to the menu passed in.
  if (!r.menu) {
    m->items.push_back(it);
    return TRUE;
  }
  // The new item goes in front of the one found, in whichever submenu holds that.
  r.menu->items.insert(r.menu->items.begin() + r.index, it);
  return TRUE;
}

// Replaces the whole item: a check mark or greying not repeated in the new flags is lost, and a
// pop-up it held is detached but not destroyed.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  ItemRef r = FindItem(menu, position, flags);
  if (!r.menu) return FALSE;
  if ((flags & MF_POPUP) && !GetMenuObj(HMENU(static_cast<uint16_t>(id)))) return FALSE;
  *r.item() = MakeItem(flags & ~MF_BYPOSITION, id, text);
  return TRUE;
}

namespace {

BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy) {
  ItemRef r = FindItem(menu, position, flags);
  if (!r.menu) return FALSE;
  // The pop-up's handle has to be read before the item is erased.
  HMENU sub = (r.item()->flags & MF_POPUP) ? r.item()->popup : HMENU();
  r.menu->items.erase(r.menu->items.begin() + r.index);
  if (destroy && sub) DestroyMenu(sub);
  return TRUE;
}

int SetState(HMENU menu, UINT id, UINT flags, UINT mask) {
  ItemRef r = FindItem(menu, id, flags);
  if (!r.menu) return -1;
  MenuItem* it = r.item();
  int old = static_cast<int>(it->flags & mask);
  // Only the masked bits change: checking a greyed item turns 0x0001 into 0x0009 and answers 0,
  // the old check state.
  it->flags = (it->flags & ~mask) | (flags & mask);
  return old;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

int CheckMenuItem(HMENU menu, UINT id, UINT flags) { return SetState(menu, id, flags, MF_CHECKED); }

// As on the platform, a changed bar shows once its owner calls DrawMenuBar.
int EnableMenuItem(HMENU menu, UINT id, UINT flags) { return SetState(menu, id, flags, MF_GRAYED | MF_DISABLED); }

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  ItemRef r = FindItem(menu, id, flags);
  if (!r.menu) return static_cast<UINT>(-1);
  MenuItem* it = r.item();
  UINT state = it->flags & 0xFF;
  if (it->flags & MF_POPUP) {
    Menu* sub = GetMenuObj(it->popup);
    UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // A checked pop-up with three items answers 0x0318: the count in the high byte, MF_POPUP and
    // MF_CHECKED in the low one. The count stops at 255 to fit its byte.
    return (std::min<UINT>(count, 0xFF) << 8) | state;
  }
  return it->flags & ~MF_POPUP;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = GetMenuObj(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = GetMenuObj(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? static_cast<UINT>(-1) : it.id;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags) {
  ItemRef r = FindItem(menu, id, flags);
  if (!r.menu) return 0;
  const std::string& t = r.item()->text;
  // Without a buffer the answer is the full length, not counting the closing zero.
  if (!buffer || size <= 0) return static_cast<int>(t.size());
  // One byte is kept for the zero: a size of 4 turns "Close" into "Clo" and answers 3.
  int n = std::min<int>(static_cast<int>(t.size()), size - 1);
  std::memcpy(buffer, t.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = GetMenuObj(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return HMENU();
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? it.popup : HMENU();
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Wnd* w = GetWnd(hwnd);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  if (menu && !GetMenuObj(menu)) return FALSE;
  w->menu = menu;
  // Adding or removing a bar changes the client area, so the frame is recalculated without moving,
  // sizing or activating the window. The former menu is not destroyed and stays with the caller.
  SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w && !(w->style & WS_CHILD) ? w->menu : HMENU();
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return HMENU();
  // Reverting only drops the window's copy and answers null; the next plain call builds the
  // standard menu again.
  if (revert) {
    if (w->sys_menu) DestroyMenu(w->sys_menu);
    w->sys_menu = HMENU();
    return HMENU();
  }
  // The menu is made on first request and kept, so later calls answer the same handle.
  // UnmergeMaximized relies on that to recognise it in the bar.
  if (!w->sys_menu) {
    HMENU m = CreatePopupMenu();
    if (!m) return HMENU();
    GetMenuObj(m)->system = true;
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    w->sys_menu = m;
  }
  return w->sys_menu;
}
