// Menus: menu bars, pop-ups, the system menu, tracking; accelerators.
#pragma once

#include "win/base.h"
#include "win/user/Messages.h"

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_USECHECKBITMAPS = 0x0200;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;
constexpr UINT MF_END = 0x0080;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// With MF_POPUP, `id` is the pop-up's handle value (or use the HMENU forms);
// with MF_BITMAP, `text` carries the bitmap (BitmapItem).
// The `text` of an MF_BITMAP item.
inline LPCSTR BitmapItem(HBITMAP bitmap) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(bitmap.value)); }
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
inline BOOL AppendMenu(HMENU menu, UINT flags, HMENU popup, LPCSTR text) {
  return AppendMenu(menu, flags | MF_POPUP, popup.value, text);
}
inline BOOL InsertMenu(HMENU menu, UINT position, UINT flags, HMENU popup, LPCSTR text) {
  return InsertMenu(menu, position, flags | MF_POPUP, popup.value, text);
}
inline BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, HMENU popup, LPCSTR text) {
  return ModifyMenu(menu, position, flags | MF_POPUP, popup.value, text);
}
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);   // destroys a pop-up it removes
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);   // keeps it
// Both answer the previous state, or -1 when there is no such item.
int CheckMenuItem(HMENU menu, UINT id, UINT flags);
int EnableMenuItem(HMENU menu, UINT id, UINT flags);
// The item's flags (a pop-up's item count in the high byte), or -1.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuItemCount(HMENU menu);                          // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);              // -1 for pop-ups and bad positions
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
void DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- Accelerators ------------------------------------------------------------------
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// Loading the same table again answers the same handle.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg);
