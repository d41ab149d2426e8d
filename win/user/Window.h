// Window classes and windows: styles, the tree, geometry, extra slots.
#pragma once

#include <string>

#include "win/base.h"
#include "win/kernel/Resources.h"
#include "win/user/Messages.h"

// ---- Window styles ------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
// Decides how a window is linked: with it the parent counts, without it the owner. GetParent,
// IsChild and GetWindow all test this bit.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER and WS_DLGFRAME together. A test for a caption must compare both, since a
// plain border already gives a non-zero result.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// The same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. The group and tab
// meanings apply to controls, the box meanings to windows with a caption, so check the kind of
// window before reading them.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_TILED = WS_OVERLAPPED;
constexpr DWORD WS_ICONIC = WS_MINIMIZE;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;
// Adds up to 0x00CF0000.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_TILEDWINDOW = WS_OVERLAPPEDWINDOW;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;

// ---- Class styles -------------------------------------------------------------------
constexpr UINT CS_VREDRAW = 0x0001;
// Repaints the whole window when its width changes; CS_VREDRAW does so for the height.
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_KEYCVTWINDOW = 0x0004;
// Without this style a quick second click in the client area arrives as an ordinary button press.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOKEYCVT = 0x0100;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// ---- ShowWindow, SetWindowPos, GetWindow ----------------------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Two names for one value, as with SW_SHOWMAXIMIZED and SW_MAXIMIZE, so a switch can have a case
// for only one of each pair.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
// Shows without activating; SetParent uses it to bring a moved window back without taking the
// focus.
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// The SWP_NO flags make SetWindowPos ignore the matching arguments. ScrollWindow passes 0 for both
// sizes together with this flag, which would otherwise shrink the children to nothing.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
// Equal to the null handle, so a caller that passes HWND() without SWP_NOZORDER raises the window
// to the top.
inline const HWND HWND_TOP = HWND();
// A marker, not a window; it has a meaning only as the insert_after argument.
inline const HWND HWND_BOTTOM = HWND(uint16_t{1});

// The first four relations are answered from the parent's list of children, the other two from the
// window itself.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// ---- Window and class slots ------------------------------------------------------------
constexpr int GWL_WNDPROC = -4;
// Negative offsets name built-in fields; offsets from 0 up belong to the extra space the class
// asked for.
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// These overlap the window offsets: -8 is the menu name here but the parent in GWW_HWNDPARENT.
// They must go to the class functions only.
constexpr int GCL_MENUNAME = -8;
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_HMODULE = -16;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;

// A window long is wide enough for a pointer: each offset is its own slot.
using LONG_PTR = int64_t;

// 16-bit CW_USEDEFAULT (0x8000 as a signed word).
constexpr int CW_USEDEFAULT = -32768;


// Describes a class to RegisterClass and is filled in by GetClassInfo. The style, the extra sizes
// and the pointers start as zero or null, so a caller sets only what it needs.
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // The 1 is added so that colour index 0 can be told from no brush at all.
  HBRUSH hbrBackground;   // a brush, or COLOR_* + 1
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// Carries the arguments of CreateWindowEx to the window procedure, which finds a pointer to it in
// the lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // Height comes before width and y before x, so filling this in by position is easy to get wrong.
  int cy = 0, cx = 0, y = 0, x = 0;
  DWORD style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// TrackMoveSize takes the two track sizes as the limits for dragging an edge; ptMaxSize and
// ptMaxPosition are for the maximized state.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// On entry to WM_NCCALCSIZE the first rectangle is the proposed window; the procedure replaces it
// with the client area.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  // Naming the struct here also declares it, which is why the definition may follow below.
  struct WINDOWPOS* lppos = nullptr;
};

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  // The last two are a width and a height, not a right and bottom edge.
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

#pragma pack(push, 1)
// Uses 16-bit fields and no padding, so its bytes have a fixed layout.
struct WINDOWPLACEMENT {
  uint16_t length;
  uint16_t flags;
  uint16_t showCmd;
  POINT16 ptMinPosition;
  POINT16 ptMaxPosition;
  RECT16 rcNormalPosition;
};
#pragma pack(pop)
// Three words make 6 bytes, two points 8 and the rectangle 8, together 22. A wider field or lost
// packing stops the build here.
static_assert(sizeof(WINDOWPLACEMENT) == 22);
constexpr UINT WPF_SETMINPOSITION = 0x0001;
// Set for a minimized window that is to come back maximized when it is next restored.
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// ---- Classes -----------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
WORD GetClassWord(HWND hwnd, int offset);
// Holds 16 bits only; a procedure or another pointer must go through SetClassLong.
WORD SetClassWord(HWND hwnd, int offset, WORD value);
LONG_PTR GetClassLong(HWND hwnd, int offset);
LONG_PTR SetClassLong(HWND hwnd, int offset, LONG_PTR value);

// What is left of the GDI (GFSR_GDIRESOURCES) or USER (GFSR_USERRESOURCES)
// handle tables, in per cent; GFSR_SYSTEMRESOURCES the lower of the two.
constexpr UINT GFSR_SYSTEMRESOURCES = 0;
constexpr UINT GFSR_GDIRESOURCES = 1;
constexpr UINT GFSR_USERRESOURCES = 2;
UINT GetFreeSystemResources(UINT kind);

// ---- Creation -----------------------------------------------------------------------------
HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param);
// For a child window menu_or_id is the control's id, the one GetDlgItem searches for; for other
// windows it is a menu.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menu_or_id, HINSTANCE instance,
                    LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// ---- Slots ----------------------------------------------------------------------------------
WORD GetWindowWord(HWND hwnd, int offset);
WORD SetWindowWord(HWND hwnd, int offset, WORD value);
LONG_PTR GetWindowLong(HWND hwnd, int offset);
LONG_PTR SetWindowLong(HWND hwnd, int offset, LONG_PTR value);
// Subclassing: SetWindowLong(hwnd, GWL_WNDPROC, ...) with a procedure.
inline LONG_PTR ProcToLong(WNDPROC p) { return static_cast<LONG_PTR>(reinterpret_cast<intptr_t>(p)); }
// Undoes ProcToLong, so a subclass can turn the stored value back into the procedure it passes
// messages on to.
inline WNDPROC LongToProc(LONG_PTR l) { return reinterpret_cast<WNDPROC>(static_cast<intptr_t>(l)); }

BOOL SetProp(HWND hwnd, LPCSTR name, WORD value);
WORD GetProp(HWND hwnd, LPCSTR name);
WORD RemoveProp(HWND hwnd, LPCSTR name);
// Stores the bare number of any kind of handle. The kind is lost, so whoever calls GetProp has to
// know which one to rebuild.
template <class Tag>
inline BOOL SetProp(HWND hwnd, LPCSTR name, win::Handle<Tag> h) { return SetProp(hwnd, name, h.value); }

// The size includes the closing zero, so a text of 5 characters needs 6; GetWindowTextLength
// leaves the zero out.
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);

// ---- The tree -----------------------------------------------------------------------------
HWND GetParent(HWND hwnd);
// A null new_parent makes the desktop the parent.
HWND SetParent(HWND child, HWND new_parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND hwnd);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Goes on until the callback answers FALSE, and then answers FALSE itself.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
HWND FindWindow(LPCSTR class_name, LPCSTR title);
HWND GetLastActivePopup(HWND owner);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

// ---- State and geometry -------------------------------------------------------------------
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);   // answers whether it was disabled
BOOL ShowWindow(HWND hwnd, int cmd);         // answers whether it was visible
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
// For a child, x and y are relative to the parent's client area; for a top-level window they are
// screen coordinates.
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL CloseWindow(HWND hwnd);   // minimises
BOOL OpenIcon(HWND hwnd);
void GetClientRect(HWND hwnd, RECT* rect);
void GetWindowRect(HWND hwnd, RECT* rect);
void ClientToScreen(HWND hwnd, POINT* pt);
void ScreenToClient(HWND hwnd, POINT* pt);
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// Takes a screen point, whereas ChildWindowFromPoint takes one in the parent's client coordinates.
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
// Grows a wanted client rectangle to the window rectangle that holds it, so the left and top may
// become negative.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
