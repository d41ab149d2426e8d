// The Row Height and Column Width prompts: a size typed in points (rows) or
// in the user's length unit (columns), or the automatic height or default
// width checked. The worksheet's Format commands and the table charts ask
// through them.
#pragma once

#include <cstdint>

#include "win/user.h"

#pragma pack(push, 1)
// What the dialog is given and hands back, five words.
struct SizeDialogRecord {
  uint16_t units;      // kSizeUnitsPoints for rows, kSizeUnitsLength for columns
  uint16_t typed;      // out: a value was typed
  uint16_t value;      // twips
  uint16_t changed;    // out: the value or the check box was touched
  uint16_t automatic;  // automatic row height or default column width
};
#pragma pack(pop)
static_assert(sizeof(SizeDialogRecord) == 10);

constexpr uint16_t kSizeUnitsLength = 0;
constexpr uint16_t kSizeUnitsPoints = 1;

// Each runs its dialog with `*twips` and `*automatic` shown; on OK both are
// set from it and the answer is true.
bool AskRowHeight(HWND owner, int* twips, bool* automatic);
bool AskColumnWidth(HWND owner, int* twips, bool* automatic);
