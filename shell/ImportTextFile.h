// Insert Text File (command 107): an .rtf or .txt file into the open text
// editor at its caret, or onto the page as a new text object.
#pragma once

#include "win/user.h"

// 1 when the file's text went in.
int ImportRtfFile(HWND chart_window);
// Fills the command's slot.
void RegisterTextImport();
