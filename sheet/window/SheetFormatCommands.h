// The spreadsheet window's Format menu and alignment buttons: a number
// format, an alignment, a table's name and the angle units, each applied at
// the level the selection covers (cells, whole columns or whole tables).
#pragma once

#include <cstddef>

#include "sheet/CellRange.h"
#include "win/user.h"

class Worksheet;

// The property at the selection's level: whole tables, whole columns, else
// the block of cells.
bool ApplyCellFormatToSelection(Worksheet* ws, const CellRange& range, int value, int property);

void NumberFormatCommand(HWND window);
// The anchor cell's font (a small default one without) and its alignment
// changed in the font and alignment dialogs, then applied to the selection.
void SheetCharacterCommand(HWND window);
void SheetAlignmentCommand(HWND window);
// The four alignment commands: the anchor's own alignment again switches it off.
void AlignSelectionCommand(HWND window, UINT id);
void TableNameCommand(HWND window);
void AngleUnitsCommand(HWND window);
// A name made unique among the worksheet's other tables by ":2", ":3" ...
// after a base cut short enough that the name stays within `limit`.
void UniqueTableName(const Worksheet* ws, int table, char* name, size_t limit);

// The Format command `id` run in the window; false for any other command.
bool RunSheetFormatCommand(HWND window, UINT id);
