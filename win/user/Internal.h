// Calls between the parts of win/user.
#pragma once

#include <string>

#include "win/user/WindowStore.h"

namespace win::user {

// Class registry (Classes.cpp)
WndClass* ClassOf(HWND hwnd);

// Non-client geometry (NonClient.cpp)
RECT ClientFromWindow(const Wnd* w, const RECT& window);
int NonClientHitTest(HWND hwnd, POINT screen_pt);

// Positions (WindowPos.cpp)
void SendSizeAndMove(Wnd* w, WPARAM size_kind);
void RecalcClient(Wnd* w);
// The limits WM_GETMINMAXINFO answers for a window.
MINMAXINFO QueryMinMax(Wnd* w);

// Focus, activation and capture (Focus.cpp)
void ForgetWindowInFocus(HWND hwnd);   // the window and its children are going away
void ActivateAnother(HWND leaving);
bool SetActive(HWND hwnd, WPARAM how);

// Queue and timers (Queue.cpp, Timers.cpp)
void DropQueuedFor(HWND hwnd);
void KillTimersOf(HWND hwnd);

// Menus (Menu.cpp)
void DestroyMenusOf(Wnd* w);

// The window procedure's text, for WM_SETTEXT / WM_GETTEXT
void SetTextDirect(Wnd* w, const char* text);
// Whether Alt went down with no other key after it (SysCommand.cpp).
extern bool g_alt_alone;

}  // namespace win::user

namespace win::user {
// Painting (Paint.cpp): a screen area whose pixels are no longer valid;
// every window showing part of it gets that part in its update region.
void ExposeScreen(const RECT& screen_rect);
// The same for a screen region, in `root` and the windows inside it only.
void ExposeRegionIn(HWND root, const win::gdi::Region& screen_area);
// Something may need painting now (a region grew, a window was shown):
// the queue looks for WM_PAINT again.
void NotePaintPending();
// Paints begun (BeginPaint) and not yet ended: while one runs, the screen
// shows a window half drawn.
int PaintsInProgress();
// The window's whole area (frame included) needs painting.
void InvalidateWhole(HWND hwnd);
}  // namespace win::user

namespace win::user {
// Parts of DefWindowProc kept with what they handle.
LRESULT DefNcMouse(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);     // NcInput.cpp
LRESULT DefSysCommand(HWND hwnd, WPARAM wp, LPARAM lp);            // SysCommand.cpp
LRESULT DefKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);         // SysCommand.cpp
void DefNcPaint(HWND hwnd);                                        // NcPaint.cpp
LRESULT DefEraseBackground(HWND hwnd, HDC hdc);                    // Paint.cpp
LRESULT DefSetCursor(HWND hwnd, WPARAM wp, LPARAM lp);             // Cursors.cpp
LRESULT DefCtlColor(HDC hdc, UINT kind);                           // SysColors.cpp
void RedrawCaption(HWND hwnd, bool active);                        // NcPaint.cpp
}  // namespace win::user

namespace win::user {
struct FrameLayout;
// Frame pieces drawn by their owners, on a DC with window coordinates.
void PaintMenuBar(HDC hdc, Wnd* w, const RECT& bar);                   // MenuBar.cpp
void PaintScrollBar(HDC hdc, Wnd* w, int bar, const RECT& r);           // ScrollBar.cpp
HDC FrameDC(Wnd* w);   // a window DC that leaves the client area alone (NcPaint.cpp)
}  // namespace win::user

namespace win::user {
// CS_SAVEBITS (SaveBits.cpp): keeps the pixels under a window being shown,
// and puts them back when it is hidden; false when they cannot be used.
void SaveBitsUnder(Wnd* w);
bool RestoreBitsUnder(Wnd* w);
// Tells the display that screen pixels changed outside GDI.
void ScreenChanged(const RECT& r);
}  // namespace win::user
