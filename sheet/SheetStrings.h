// String-table access for the spreadsheet's own texts.
#pragma once

#include "win/base.h"

constexpr UINT kExclamationBox = 0x0030;  // MB_OK | MB_ICONEXCLAMATION

// Loads string `id` (at most size - 1 characters); its length, 0 when missing.
int SheetString(UINT id, char* buffer, int size);
