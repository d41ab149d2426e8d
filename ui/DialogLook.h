// The grey three-dimensional dialog look of the versions before 4.0: light
// grey faces, a painted frame, sunken insets around fields and lists, and
// the program's own check-box, radio-button and group-box pictures.
//
// Every dialog procedure offers each message to PaintDialogFrame first,
// answers WM_CTLCOLOR with DialogCtlColor and calls SubclassDialogButtons in
// WM_INITDIALOG.
#pragma once

#include <cstdint>

#include "win/user.h"

void SubclassDialogButtons(HWND dialog);
// 1 when the message was handled (the caller answers it as handled).
BOOL PaintDialogFrame(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// The light-grey brush, with a transparent background set, for buttons,
// statics, the dialog itself and drop-down combo lists; 0 for the rest.
HBRUSH DialogCtlColor(HWND dialog, UINT msg, HDC dc, LPARAM lp);
void DrawDialogFrame(HWND dialog);
void DrawControlInsets(HDC dc, HWND window);
void DrawControlInset(HDC dc, const RECT& r);
BOOL IsSpinControl(HWND hwnd);
// EM_GETSEL into the outputs given; answers the end.
int32_t GetEditSelection(HWND edit, int32_t* start, int32_t* end);
// Whether the system is older than 4.0 (the program draws the look itself).
bool DrawsOwnDialogLook();

// The three-line convention as one call for dialog procedures: answers true
// with `*result` set when the look handled the message.
bool DialogLookMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, BOOL* result);
