// The shell's own drawing helpers and the controls of the message bar and the
// QuickStart dialog. Message boxes, status text and abort polling, which
// every subsystem uses, are in base/.
#pragma once

#include <cstdint>

#include "win/base.h"

// Copies the whole bitmap to (x, y) with SRCCOPY; BitBlt's result.
BOOL DrawBitmapAt(HDC dc, int x, int y, HBITMAP bitmap);
// A sunken two-pixel frame around `rect` (outside it), light grey inside
// when `fill` is set.
void DrawSunkenFrame(HDC dc, const RECT* rect, BOOL fill);

// The status text control (class ZCSStatic): its window text, in a sunken
// light-grey box; WM_COMMAND (wParam = percent, lParam = a text or null)
// draws the progress bar at once. Control id IDC_CENTRED_STATUS centres the text.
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
