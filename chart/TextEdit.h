// The in-place text editor over a text object: finding the open one and
// opening it. The editor window (class ZCEditRect, control 918 of the
// drawing window) owns the story it edits.
#pragma once

#include "win/user.h"

// The editor of the active chart window (on its text bar or its drawing
// window), or 0.
HWND GetActiveTextEditor();
