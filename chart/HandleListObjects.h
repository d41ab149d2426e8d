// Handle lists whose items are page objects or blocks of their own.
#pragma once

#include "base/HandleList.h"

// HandleListNthOfKind comparisons (low word of its flags).
constexpr DWORD HLK_RAW_KIND = 1;
constexpr DWORD HLK_DISPLAY_KIND = 2;

// A new list of copies of the items' blocks, or 0 (nothing left over) on failure.
HGLOBAL HandleListDuplicate(HGLOBAL node);
// The nth (from 0) page object of the list of that kind; the high word of
// `flags` is a stop item at which the walk ends with 0.
HGLOBAL HandleListNthOfKind(HGLOBAL node, int kind, int n, DWORD flags);
// The first item that is a curve object, or 0.
HGLOBAL FirstCurveInList(HGLOBAL node);
