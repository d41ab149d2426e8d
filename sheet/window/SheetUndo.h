// The spreadsheet window's one step of undo: before a change the window
// keeps what the change will overwrite (a range's cells, formulas and links,
// or the whole worksheet with the curve ranges that follow its rows), and
// Undo swaps it with what is there now, so that Undo again redoes.
#pragma once

#include "sheet/CellRange.h"

class CSheetWindow;

// Snapshot kinds.
constexpr int kUndoNone = 0;       // discards the snapshot
constexpr int kUndoWorksheet = 2;  // the whole worksheet, before a delete or transpose
constexpr int kUndoInsert = 3;     // the same before an insert or a new table
constexpr int kUndoRange = 10;     // the cells, formulas and links of a range

// Takes the snapshot of `kind` (of `range` for kUndoRange), replacing the
// one before; false when it cannot be made (the window then has none).
bool SaveUndoSnapshot(CSheetWindow* object, int kind, const CellRange* range);
// After the change a snapshot was taken for (and after Undo): what the
// worksheet is now is what Undo swaps with. A change by anyone else since
// (point editing, a DDE update, processing) makes the snapshot stale: Undo
// then greys and would overwrite nothing.
void NoteUndoBaseline(CSheetWindow* object);
bool SheetUndoAvailable(const CSheetWindow* object);
// Puts the snapshot back and keeps what it replaced in its place; false,
// changing nothing, when that cannot be done.
bool UndoSheet(CSheetWindow* object);
void FreeSheetUndo(CSheetWindow* object);
