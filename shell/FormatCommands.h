// Format > Style and the double click on an object: the dialog that fits
// the first selected object, its change recorded as one undo step.
#pragma once

#include "win/user.h"

// Command 254; 1 when a dialog or the text editor was opened.
int FormatSelection(HWND chart_window);
// Fills the Style command's slot.
void RegisterFormatCommands();
