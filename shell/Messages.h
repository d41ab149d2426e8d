// Message boxes keyed by string-table ids, the message-bar status text and
// progress bar, abort polling for long operations, the saturating
// multiply-divide routines and the version tests.
#pragma once

#include <cstdint>

#include "win/base.h"

// String ids the message functions use themselves.
constexpr UINT IDS_APP_NAME = 1;              // "Quorvel Dravimo", the caption of every box
constexpr UINT IDS_NO_MEMORY = 625;           // "Insufficient memory"
constexpr UINT IDS_REDRAW_ABORTED = 2802;     // "Redraw aborted by user."

// The tool bar's Stop button.
constexpr UINT IDC_STOP = 215;
// Asked of the tool bar: which command the button under the point (lParam) carries.
constexpr UINT WM_TOOLBAR_HITCOMMAND = 0x0400 + 101;

// The windows the message functions and settings report to. The frame and its bars set
// them when they are created and clear them when they are destroyed.
struct MessageWindows {
  HWND frame;        // owner of the file-name warnings and the memory-file messages
  HWND mdi_client;
  HWND tool_bar;     // polled for the Stop button
  HWND status_pane;  // the message bar's text pane
  HFONT normal_font; // the normal interface font; the stock variable font while none
};
MessageWindows& AppMessageWindows();

// Loads string `id` (at most 127 characters) and uses it as a wvsprintf
// format for the further arguments; the text is cut at 159 characters.
int MessageBoxId(HWND owner, UINT style, UINT id, ...);
// The standard reaction to every failed allocation: "Insufficient memory".
int NoMemoryMessage();
// The string in a warning box with no owner; 0 without a box when the string
// does not exist.
int WarningId(UINT id);
void WarningIdOwner(HWND owner, UINT id);
// String `id` formatted with `text` (a file name, shown upper-cased; the
// caller's text is left as it is), owned by the frame.
void WarningIdString(UINT id, const char* text);

// Id 0 shows the idle text; otherwise string `id`. 0 when the string does not exist.
int ShowStatusId(UINT id);
// Shows the text in the message bar's pane at once; null or "" shows "Ready".
// 0 when there is no pane.
int SetStatusText(const char* text);
// Draws the pane's progress bar at `percent` (0-100) with `text`, or the
// pane's own text when null.
void SetStatusProgress(int percent, const char* text);

// The abort flag: set by Esc or the Stop button during a long operation.
// Each long operation clears it at its start.
extern int16_t g_abortFlag;
inline void ClearUserAbort() { g_abortFlag = 0; }
// Lets the Stop button and Esc through, and answers the abort flag (1 = abort).
int CheckUserAbort();

// Copies the whole bitmap to (x, y) with SRCCOPY; BitBlt's result.
BOOL DrawBitmapAt(HDC dc, int x, int y, HBITMAP bitmap);
// A sunken two-pixel frame around `rect` (outside it), light grey inside
// when `fill` is set.
void DrawSunkenFrame(HDC dc, const RECT* rect, BOOL fill);

// The status text control (class ZCSStatic): its window text, in a sunken
// light-grey box; WM_COMMAND (wParam = percent, lParam = a text or null)
// draws the progress bar at once. Control id 908 centres the text.
constexpr int IDC_CENTRED_STATUS = 908;
LRESULT StatusTextWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The picture button (class ZCPButton, 14 extra bytes): the bitmaps named by
// its window text (pressed) and that text with "o" appended (normal).
// Window words: 8 state (1 pressed), 10 behaviour (1 notify on release, 0 on
// press), 12 capture flag; WM_USER answers the word at offset wParam.
constexpr int PB_PRESSED_BITMAP = 0;
constexpr int PB_NORMAL_BITMAP = 4;
constexpr int PB_STATE = 8;
constexpr int PB_BEHAVIOUR = 10;
constexpr int PB_CAPTURE = 12;
LRESULT PictureButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The behaviour given to picture buttons as they are created; their creator sets it first.
extern int16_t g_pictureButtonLook;

// a * b / c without overflow, saturated to the 32-bit range. c = 0 gives 0 when a or b is 0,
// 0x7FFFFFFF when the signs agree, else 0x80000001.
int32_t MulDivLong(int32_t a, int32_t b, int32_t c);
// a * b / c, the product exact, the result clamped to -32768 ... 32767;
// c = 0 gives -32768.
int16_t MulDivShort(int16_t a, int16_t b, int16_t c);

// The version as major.minor in the high and low byte of the low word; the
// high word as GetVersion gives it.
DWORD GetWindowsVersion();
// 1 from version 3.10 on.
BOOL IsWindows31();

namespace shell::testing {
// The nth CheckUserAbort poll from now (1 = the next) sets the abort flag
// as Esc would. 0 cancels.
void InjectAbortAtPoll(int nth);
}  // namespace shell::testing
