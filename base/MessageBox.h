// Message boxes keyed by string-table ids, captioned with the program's name.
#pragma once

#include "res/misc.h"
#include "win/base.h"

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
// String `id` in a warning box with no owner, the file name (when there is
// one) on a line under it, upper-cased as shown.
void WarningIdNamed(UINT id, const char* name);
