// The frame's MDI children: the active one and its kind, all of them and
// their count, and their titles.
#pragma once

#include <cstdint>
#include <vector>

#include "win/user.h"

// The active MDI child and its kind (900, 901, or 0 for none or another kind).
HWND ActiveMdiChild(BOOL* maximized = nullptr);
int32_t ChildKind(HWND child);
// The children of the MDI client, first to last.
std::vector<HWND> MdiChildren();
int CountMdiChildren(HWND client);
// Every child titled `old_title` (in any case) takes `new_title` upper-cased.
void RenameChildWindows(const char* old_title, const char* new_title);
