// Basic types of the platform: fixed-width integers, 16-bit handles, message
// packing, colours, rectangles. Everything else in win/ builds on this header.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Fixed-width types -----------------------------------------------------
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned;      // carries 16-bit values where the platform's UINT is 16 bits
using BOOL = int;
using LONG = int32_t;
using WPARAM = unsigned;    // 16 bits in meaning
using LPARAM = int64_t;     // wide enough for pointer messages; packed 16|16 otherwise
using LRESULT = int64_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;  // 0x00bbggrr
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// ---- Handles ----------------------------------------------------------------
// A handle is a 16-bit value of one kind. Kinds are distinct types so that a
// pen never passes where a window is expected; all compare with 0.
namespace win {

template <class Tag>
struct Handle {
  uint16_t value = 0;

  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  constexpr explicit Handle(uint16_t v) : value(v) {}

  static constexpr Handle FromWord(uint16_t v) { return Handle(v); }
  constexpr uint16_t Word() const { return value; }
  constexpr explicit operator uint16_t() const { return value; }
  constexpr explicit operator bool() const { return value != 0; }
  constexpr bool operator!() const { return value == 0; }

  friend constexpr bool operator==(Handle a, Handle b) { return a.value == b.value; }
  friend constexpr bool operator!=(Handle a, Handle b) { return a.value != b.value; }
  friend constexpr bool operator<(Handle a, Handle b) { return a.value < b.value; }
  // Comparison with the literal 0, as the program writes it.
  friend constexpr bool operator==(Handle a, int zero) { return a.value == static_cast<uint16_t>(zero); }
  friend constexpr bool operator!=(Handle a, int zero) { return a.value != static_cast<uint16_t>(zero); }
};

struct WndTag {};
struct DcTag {};
struct GdiTag {};  // HGDIOBJ: any GDI object
struct PenTag {};
struct BrushTag {};
struct FontTag {};
struct BitmapTag {};
struct RgnTag {};
struct PaletteTag {};
struct MenuTag {};
struct AccelTag {};
struct GlobalTag {};
struct LocalTag {};
struct InstanceTag {};
struct ResTag {};
struct CursorTag {};
struct IconTag {};
struct TaskTag {};
struct DrvTag {};

// GDI object handles convert implicitly to HGDIOBJ and explicitly back.
template <class Tag>
struct GdiHandle : Handle<Tag> {
  using Handle<Tag>::Handle;
  constexpr GdiHandle() = default;
  constexpr GdiHandle(Handle<Tag> h) : Handle<Tag>(h) {}
  constexpr operator Handle<GdiTag>() const { return Handle<GdiTag>(this->value); }
  constexpr explicit GdiHandle(Handle<GdiTag> h) : Handle<Tag>(h.value) {}
};

}  // namespace win

using HWND = win::Handle<win::WndTag>;
using HDC = win::Handle<win::DcTag>;
using HGDIOBJ = win::Handle<win::GdiTag>;
using HPEN = win::GdiHandle<win::PenTag>;
using HBRUSH = win::GdiHandle<win::BrushTag>;
using HFONT = win::GdiHandle<win::FontTag>;
using HBITMAP = win::GdiHandle<win::BitmapTag>;
using HRGN = win::GdiHandle<win::RgnTag>;
using HPALETTE = win::GdiHandle<win::PaletteTag>;
using HMENU = win::Handle<win::MenuTag>;
using HACCEL = win::Handle<win::AccelTag>;
using HGLOBAL = win::Handle<win::GlobalTag>;
using HLOCAL = win::Handle<win::LocalTag>;
using HINSTANCE = win::Handle<win::InstanceTag>;
using HMODULE = HINSTANCE;
using HRSRC = win::Handle<win::ResTag>;
using HCURSOR = win::Handle<win::CursorTag>;
using HICON = win::Handle<win::IconTag>;
using HTASK = win::Handle<win::TaskTag>;
using HDRVR = win::Handle<win::DrvTag>;
using HMETAFILE = HGLOBAL;  // a memory metafile is the block that holds its bytes
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// ---- Packing ------------------------------------------------------------------
constexpr WORD LOWORD(int64_t l) { return static_cast<WORD>(static_cast<uint64_t>(l) & 0xFFFF); }
constexpr WORD HIWORD(int64_t l) { return static_cast<WORD>((static_cast<uint64_t>(l) >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(unsigned w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(unsigned w) { return static_cast<BYTE>((w >> 8) & 0xFF); }
constexpr DWORD MAKELONG(unsigned lo, unsigned hi) { return (static_cast<DWORD>(hi & 0xFFFF) << 16) | (lo & 0xFFFF); }
constexpr LPARAM MAKELPARAM(unsigned lo, unsigned hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WORD MAKEWORD(unsigned lo, unsigned hi) { return static_cast<WORD>(((hi & 0xFF) << 8) | (lo & 0xFF)); }
constexpr LRESULT MAKELRESULT(unsigned lo, unsigned hi) { return static_cast<LRESULT>(MAKELONG(lo, hi)); }
// Handles packed into a word half of lParam and back.
template <class Tag>
constexpr unsigned HandleWord(win::Handle<Tag> h) { return h.value; }
// Signed 16-bit halves, as mouse coordinates are read.
constexpr int16_t GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(LOWORD(l)); }
constexpr int16_t GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>(HIWORD(l)); }
// Pointers carried in lParam (WM_CREATE, WM_INITDIALOG, WM_DRAWITEM ...).
template <class T>
inline LPARAM PtrToLParam(T* p) { return static_cast<LPARAM>(reinterpret_cast<intptr_t>(p)); }
template <class T>
inline T* LParamToPtr(LPARAM l) { return reinterpret_cast<T*>(static_cast<intptr_t>(l)); }

// ---- Colours -------------------------------------------------------------------
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
constexpr COLORREF PALETTEINDEX(unsigned i) { return 0x01000000u | (i & 0xFFFF); }
constexpr COLORREF PALETTERGB(unsigned r, unsigned g, unsigned b) { return 0x02000000u | RGB(r, g, b); }

// ---- Geometry ----------------------------------------------------------------------
// In memory coordinates are 32-bit; records that store 16-bit forms use RECT16/POINT16.
struct POINT { int x = 0, y = 0; };
struct SIZE { int cx = 0, cy = 0; };
struct RECT { int left = 0, top = 0, right = 0, bottom = 0; };
#pragma pack(push, 1)
struct POINT16 { int16_t x, y; };
struct RECT16 { int16_t left, top, right, bottom; };
#pragma pack(pop)
static_assert(sizeof(POINT16) == 4 && sizeof(RECT16) == 8);
using LPRECT = RECT*;
using LPPOINT = POINT*;

// ---- Misc ------------------------------------------------------------------------------
constexpr DWORD PLATFORM_VERSION = 0x0A03;  // 3.10: major in the low byte
