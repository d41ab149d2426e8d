// Format > Numbers: the number format of the selected legends, axes and
// curve elements chosen in the Number Format dialog, one undo step.
#pragma once

#include "win/user.h"

// Command 257; 1 when a format was stored.
int FormatSelectionNumbers(HWND chart_window);
// Fills the Numbers command's slot and the Number Format page's slots.
void RegisterNumberFormatPage();
