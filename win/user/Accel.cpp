// Accelerator tables and TranslateAccelerator.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <strings.h>

#include "win/kernel/Resources.h"
#include "win/user/Focus.h"
#include "win/user/Input.h"
#include "win/user/Internal.h"
#include "win/user/MenuStore.h"

namespace win::user {
namespace {

// The key is compared with wParam, so it is a virtual key when FVIRTKEY is set and a character
// code otherwise.
struct Accel {
  BYTE flags;
  WORD key;
  WORD cmd;
};

struct AccelTable {
  std::vector<Accel> entries;
};

HandleTable<AccelTable> g_tables("accelerator");
// Remembers the handle for each resource, so loading the same table twice gives the same handle
// and no second copy.
std::map<std::string, HACCEL> g_loaded;

// Instance 5 with the integer name 12 gives "5:#12", and with "Main" gives "5:MAIN", so names that
// differ only in case share one table.
std::string Key(HINSTANCE instance, LPCSTR name) {
  std::string k = std::to_string(instance.value) + ":";
  if (IS_INTRESOURCE(name)) return k + "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string n = name;
  for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k + n;
}

bool Matches(const Accel& a, const MSG* msg) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Bit 29 of a key message's lParam tells whether Alt was down; Shift and Ctrl come from the key
  // state instead, where a negative value means pressed.
  bool alt = (msg->lParam & (1 << 29)) != 0;
  if (a.flags & FVIRTKEY) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
    if (msg->wParam != a.key) return false;
    // Modifiers must agree both ways: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
    return shift == ((a.flags & FSHIFT) != 0) && ctrl == ((a.flags & FCONTROL) != 0) &&
           alt == ((a.flags & FALT) != 0);
  }
  if (msg->message != WM_CHAR && msg->message != WM_SYSCHAR) return false;
  if (msg->wParam != a.key) return false;
  // Shift and Ctrl are not compared, since they already shaped the character.
  return alt == ((a.flags & FALT) != 0);
}

}  // namespace
}  // namespace win::user

using namespace win::user;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  std::string key = Key(instance, name);
  auto found = g_loaded.find(key);
  if (found != g_loaded.end()) return found->second;
  std::span<const BYTE> b = win::ResourceBytes(instance, name, RT_ACCELERATOR);
  if (b.empty()) return HACCEL();
  auto t = std::make_unique<AccelTable>();
  // Each record is five bytes: flags, then key and command with the low byte first. The bytes 89
  // 53 00 65 00 give flags 0x09, key 0x53 and command 0x65, and the high flag bit ends the table.
  // An incomplete record at the end is ignored.
  for (size_t at = 0; at + 5 <= b.size(); at += 5) {
    Accel a{b[at], static_cast<WORD>(b[at + 1] | (b[at + 2] << 8)), static_cast<WORD>(b[at + 3] | (b[at + 4] << 8))};
    bool last = (a.flags & 0x80) != 0;
    a.flags &= 0x7F;
    t->entries.push_back(a);
    if (last) break;
  }
  HACCEL h(g_tables.Add(std::move(t)));
  // Failures are not remembered, so a later call tries again.
  if (h) g_loaded[key] = h;
  return h;
}

// The first matching entry decides. A result of 1 means the key is used up, even when no command
// was sent, and the caller should not dispatch the message as well.
int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg) {
  AccelTable* t = g_tables.Get(accel.value);
  Wnd* w = GetWnd(hwnd);
  if (!t || !w || !msg) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
      msg->message != WM_SYSCHAR)
    return 0;
  for (const Accel& a : t->entries) {
    if (!Matches(a, msg)) continue;
    // The command's menu item decides: the owner gets WM_INITMENU first, and
    // a greyed or disabled item swallows the key without a command.
    HMENU menu = (w->style & WS_CHILD) ? HMENU() : w->menu;
    bool system = false;
    ItemRef ref = FindItem(menu, a.cmd, MF_BYCOMMAND);
    if (!ref.menu && w->sys_menu) {
      ref = FindItem(w->sys_menu, a.cmd, MF_BYCOMMAND);
      system = ref.menu != nullptr;
    }
    // While a window has the mouse captured, a key that belongs to a menu item is swallowed; a
    // command with no menu item still goes out.
    if (ref.menu && GetCapture()) return 1;
    if (ref.menu) {
      SendMessage(hwnd, WM_INITMENU, (system ? w->sys_menu : menu).value, 0);
      ref = FindItem(system ? GetWnd(hwnd)->sys_menu : menu, a.cmd, MF_BYCOMMAND);
      if (!GetWnd(hwnd)) return 1;
      // The flags are read after WM_INITMENU, so a handler that greys the item in answer to it
      // stops the command.
      if (ref.menu && (ref.item()->flags & (MF_GRAYED | MF_DISABLED))) return 1;
      // A minimised window still obeys its system menu but not its own menu's commands.
      if (IsIconic(hwnd) && !system) return 1;
    }
    // The 1 in the high word of lParam lets the window tell an accelerator from a menu choice.
    if (system) SendMessage(hwnd, WM_SYSCOMMAND, a.cmd, 0);
    else SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}
