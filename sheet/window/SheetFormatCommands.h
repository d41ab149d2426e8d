// The spreadsheet window's Format menu and alignment buttons: a number
// format, an alignment, a table's name and the angle units, each applied at
// the level the selection covers (cells, whole columns or whole tables).
#pragma once

#include <cstddef>

#include "sheet/CellRange.h"
#include "win/user.h"

class CSheetWindow;
class Worksheet;
struct CellStyle;

// The property at the selection's level: whole tables, whole columns, else
// the block of cells.
// For borders and shades the bits come from `source`.
bool ApplyCellFormatToSelection(Worksheet* ws, const CellRange& range, int value, int property,
                                const CellStyle* source = nullptr);
// The four sides (top, left, bottom, right) on the range's outline: each
// edge cell gets only the sides it lies on, cells inside keep theirs; for
// whole columns the outer columns take their sides at column level and
// lose their cells' own borders.
bool ApplyOutlineBorders(Worksheet* ws, const CellRange& range, const uint8_t sides[4]);

// The font and alignment of the selection's first cell made the tool bar's
// current ones and shown there.
void ShowCellAttrsOnToolbar(HWND window);
// After a format command: the document and window modified, the cells
// repainted, and what Undo swaps with taken as it is now.
void NoteSheetFormatted(HWND window, CSheetWindow* object);

void NumberFormatCommand(HWND window);
// The anchor cell's font (a small default one without) and its alignment
// changed in the font and alignment dialogs, then applied to the selection.
void SheetCharacterCommand(HWND window);
void SheetAlignmentCommand(HWND window);
// The four alignment commands: the anchor's own alignment again switches it off.
void AlignSelectionCommand(HWND window, UINT id);
void TableNameCommand(HWND window);
// Format > Border, Row Height and Column Width.
void CellBordersCommand(HWND window);
void RowHeightCommand(HWND window);
void ColumnWidthCommand(HWND window);
// Graph > 1 ... 12: the Range Association's role `role` set in the Graph
// Range dialog; true when it changed.
bool GraphRangeCommand(HWND window, int role);
void AngleUnitsCommand(HWND window);
// A name made unique among the worksheet's other tables by ":2", ":3" ...
// after a base cut short enough that the name stays within `limit`.
void UniqueTableName(const Worksheet* ws, int table, char* name, size_t limit);

// The Format command `id` run in the window; false for any other command.
bool RunSheetFormatCommand(HWND window, UINT id);
