// The layer's record of classes and windows. Internal to win/user: the
// program sees only handles.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "win/base/HandleTable.h"
#include "win/gdi/Region.h"
#include "win/user/Window.h"

namespace win::user {

struct WndClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cls_extra = 0;
  int wnd_extra = 0;
  HINSTANCE instance;
  HICON icon;
  HCURSOR cursor;
  HBRUSH background;
  std::string menu_name;   // empty when the menu is named by number
  WORD menu_id = 0;
  std::map<int, LONG_PTR> slots;
};

struct ScrollBarState {
  int min = 0;
  int max = 100;
  int pos = 0;
  bool visible = false;
};

struct Wnd {
  HWND self;
  WndClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent;                  // the desktop for top-level windows
  HWND owner;
  std::vector<HWND> children;   // top of the z-order first
  RECT rect;                    // in the parent's client coordinates
  RECT client;                  // likewise
  RECT normal;                  // the restored rectangle while minimised or maximised
  POINT icon_pos{-1, -1};
  std::string text;
  int id = 0;
  HMENU menu;
  HMENU sys_menu;
  HINSTANCE instance;
  std::map<int, LONG_PTR> slots;
  std::vector<std::pair<std::string, WORD>> props;
  ScrollBarState hscroll, vscroll;
  HWND last_active_popup;
  bool destroying = false;
  bool no_redraw = false;       // WM_SETREDRAW FALSE
  bool created = false;         // WM_CREATE answered
  // Painting: the update region in window coordinates, whether it wants
  // erasing, and whether the frame must be drawn again.
  win::gdi::Region update;
  bool erase = false;
  bool nc_dirty = false;
  bool nc_active = false;       // the caption is drawn active
  // CS_SAVEBITS: the screen under the window while it is shown.
  std::vector<uint32_t> saved_bits;
  RECT saved_rect{};
};

HandleTable<Wnd>& Windows();
Wnd* GetWnd(HWND hwnd);
Wnd* Desktop();
WndClass* FindClass(const std::string& name);

// Screen position of a window's rectangle and client area.
RECT ScreenWindowRect(const Wnd* w);
RECT ScreenClientRect(const Wnd* w);
// The origin of the window's client area on the screen.
POINT ClientOrigin(const Wnd* w);

bool IsTopLevel(const Wnd* w);
HWND TopLevelOf(HWND hwnd);
// Visible here and in every ancestor.
bool ReallyVisible(const Wnd* w);
// The window and its descendants, parents before children.
std::vector<HWND> Subtree(HWND root);

}  // namespace win::user
