// Cell entry in a spreadsheet window: the current cell shown in the entry
// bar, an entry begun, references put in by pointing, and the typed text
// decided into a formula, a number, a date or a text and stored.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/CellRange.h"
#include "win/user.h"

class CSheetWindow;
class Worksheet;

// The cell's entry as the entry bar shows it: a formula's text, a number to
// 16 significant digits in the local form, else the display text.
std::string CellEntryText(const Worksheet* ws, int table, int32_t row, int column);
// "T1A1" for the cell in the reference field and, with `show_entry`, its
// entry in the edit (as the program's change).
void ShowCellInEntryBar(const Worksheet* ws, int table, int32_t row, int column, bool show_entry);

// Begins (the target is the selection now) or ends an entry, with the
// disabled in-cell edit over the target's anchor cell while it is pending.
void SetEntryPending(CSheetWindow* object, bool pending);

// Whether the text up to `last` (blanks skipped) ends with '=', or with one
// of ( * + , - / ^ after an '='.
bool IsReferenceInsertPoint(const char* text, int last);
bool IsFormulaOperatorChar(char c);
// True when the edit's caret is at a place a reference may go; with a
// selection, puts the selection's reference (or its variable's name) there in
// place of the reference typed or pointed at before.
bool InsertReferenceIntoEntry(HWND edit, const Worksheet* ws, const SheetSelection* selection);

// Decides `text` into an entry and stores it at the target; the target
// becomes the range written (a formula may name its own). False when nothing
// was stored.
bool CommitEntryText(Worksheet* ws, const char* text, CellRange* target);
// The same for the entry bar's text.
bool CommitCellEntry(Worksheet* ws, CellRange* target);
// Stores the window's pending entry and recalculates what it changed.
bool CommitSheetEntry(CSheetWindow* object);
