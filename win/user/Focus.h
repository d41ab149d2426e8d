// Keyboard focus, activation and mouse capture.
#pragma once

#include "win/base.h"

HWND SetFocus(HWND hwnd);          // the previous focus
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);   // the previously active window
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);        // the previous capture
void ReleaseCapture();
HWND GetCapture();
