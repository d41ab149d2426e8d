// The clipboard: exact within the process, with registered formats and
// delayed rendering; its text is shared with the desktop when a display runs.
#pragma once

#include "win/base.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
constexpr UINT CF_OWNERDISPLAY = 0x0080;
constexpr UINT CF_DSPTEXT = 0x0081;
constexpr UINT CF_DSPBITMAP = 0x0082;
constexpr UINT CF_DSPMETAFILEPICT = 0x0083;
constexpr UINT CF_PRIVATEFIRST = 0x0200;
constexpr UINT CF_PRIVATELAST = 0x02FF;
constexpr UINT CF_GDIOBJFIRST = 0x0300;
constexpr UINT CF_GDIOBJLAST = 0x03FF;

// Clipboard data of any kind: a global block, or a bitmap or palette for the
// formats that hold GDI objects.
struct HANDLE : win::Handle<win::GlobalTag> {
  using win::Handle<win::GlobalTag>::Handle;
  constexpr HANDLE() = default;
  constexpr HANDLE(HGLOBAL h) : Handle(h.value) {}
  constexpr HANDLE(HBITMAP h) : Handle(h.value) {}
  constexpr HANDLE(HPALETTE h) : Handle(h.value) {}
  constexpr explicit operator HBITMAP() const { return HBITMAP(value); }
  constexpr explicit operator HPALETTE() const { return HPALETTE(value); }
};

BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
BOOL EmptyClipboard();  // the caller becomes the owner
// Data 0 offers the format for delayed rendering: the owner is asked with
// WM_RENDERFORMAT when someone wants it.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);  // in the order offered; 0 after the last
int CountClipboardFormats();
UINT RegisterClipboardFormat(LPCSTR name);  // 0xC000 and up; the same name, the same number
int GetClipboardFormatName(UINT format, LPSTR buffer, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace win::user {
// The owner is being destroyed: it renders what it offered (DestroyWindow).
void ClipboardOwnerDestroying(HWND hwnd);
}  // namespace win::user
