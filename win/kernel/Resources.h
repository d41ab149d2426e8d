// Resources at run time: the tables compiled from the resource script.
//
// A resource is found by type and by a number (MAKEINTRESOURCE) or a name (compared
// without regard to case). Its bytes are in the 16-bit platform's formats:
//   RT_STRING       block n + 1 holds strings 16n .. 16n + 15: for each a length byte
//                   and that many cp1252 characters, no terminator (length 0: none).
//   RT_DIALOG       DWORD style, BYTE item count, WORD x, y, cx, cy (dialog units),
//                   menu (0 | 0xFF WORD id | name NUL), class (0 | name NUL), caption NUL,
//                   with DS_SETFONT also WORD point size and face NUL; then per item
//                   WORD x, y, cx, cy, WORD id, DWORD style, class (one byte 0x80 button,
//                   0x81 edit, 0x82 static, 0x83 list box, 0x84 scroll bar, 0x85 combo
//                   box | name NUL), text (NUL-terminated | 0xFF WORD resource id),
//                   BYTE count of extra bytes (always 0).
//   RT_MENU         WORD 0, WORD 0, then items: WORD flags (MF_GRAYED 0x01, MF_DISABLED
//                   0x02, MF_CHECKED 0x08, MF_POPUP 0x10, MF_MENUBARBREAK 0x20, MF_END 0x80
//                   on the last item of a level, MF_HELP 0x4000), WORD id unless MF_POPUP,
//                   text NUL; a popup's items follow it. A separator: flags 0, id 0, "".
//   RT_ACCELERATOR  entries of BYTE flags (FVIRTKEY 0x01, FNOINVERT 0x02, FSHIFT 0x04,
//                   FCONTROL 0x08, FALT 0x10, 0x80 on the last), WORD key, WORD command.
//   RT_RCDATA       the script's words (little-endian) and string bytes as written.
//   RT_BITMAP       a DIB: BITMAPINFOHEADER (or the core header), colours, bits.
//   RT_GROUP_ICON   WORD 0, WORD 1, WORD count, per image BYTE width, height, colours, 0,
//                   WORD planes, WORD bits, DWORD size, WORD RT_ICON id.
//   RT_ICON         one image: a DIB with the picture and its one-bit mask, the
//                   header's height counting both.
//   RT_GROUP_CURSOR WORD 0, WORD 2, WORD count, per image WORD width, WORD height (both
//                   halves), WORD planes, WORD bits, DWORD size, WORD RT_CURSOR id.
//   RT_CURSOR       WORD hot-spot x, WORD hot-spot y, then the image as for RT_ICON.
#pragma once

#include <span>

#include "win/base.h"
#include "win/kernel/Memory.h"
#include "win/kernel/ResourceTable.h"

// A resource number in place of a name: a "pointer" below 0x10000.
inline LPCSTR MAKEINTRESOURCE(unsigned id) {
  return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// 0 when there is no such resource. Resource handles stay valid for the whole run.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// A global block holding a copy of the resource; loading it again answers the same
// block and counts the load. 0 when the handle is bad or memory runs out.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// Locks the block (GlobalLock); UnlockResource unlocks it.
void* LockResource(HGLOBAL loaded);
inline BOOL UnlockResource(HGLOBAL loaded) { return GlobalUnlock(loaded); }
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);  // 0 for a bad handle
// Drops one load; the last frees the block, locked or not. FALSE on success, TRUE for
// a handle that is not a loaded resource.
BOOL FreeResource(HGLOBAL loaded);

// Copies string `id` into `buffer`, cut to size - 1 characters and NUL-terminated, and
// answers the characters copied. A missing string answers 0 and leaves the buffer
// as it was; so does a size below 1.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

namespace win {

// For the other parts of the platform (menus, accelerators, dialogs, bitmaps, icons,
// cursors): the bytes of a resource read in place, valid for the whole run; empty
// when there is none.
std::span<const BYTE> ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type);
std::span<const BYTE> ResourceBytes(HRSRC resource);

// Adds a compiled table to the resources of `module` (searched before the tables
// added earlier). The program's own table is there from the start. A lookup with an
// instance that has no table of its own (0, the program's instance) searches the
// program's tables. Answers false when the handles would run out.
bool RegisterResourceTable(HINSTANCE module, const ResourceTable& table);

}  // namespace win
