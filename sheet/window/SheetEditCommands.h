// The spreadsheet window's Edit menu: Cut, Copy, Paste, Clear, Clear Tag and
// Clear Link, Insert, Delete and Transpose, and Undo, each with the undo
// snapshot it takes and the repaint, recalculation and notice that follow.
#pragma once

#include "sheet/CellRange.h"
#include "win/user.h"

class CSheetWindow;

void CopyCellsCommand(CSheetWindow* object);
void CutCells(CSheetWindow* object);
// The paste's destination for the clipboard's text: the selection, a single
// cell grown to the text's size (with `select`, the selection follows). False
// without text, or after "Data to be pasted will not fit in selected range!".
bool PreparePasteRange(HWND window, CellRange* range, bool select);
void PasteCellsCommand(HWND window);
void ClearCells(CSheetWindow* object);
void ClearOverlays(CSheetWindow* object);
void ClearLinks(CSheetWindow* object);
void InsertCellsCommand(HWND window);
void DeleteCellsCommand(HWND window);
void TransposeCommand(HWND window);
void UndoSheetCommand(HWND window);

// The Edit command `id` run in the window; false for any other command.
bool RunSheetEditCommand(HWND window, CSheetWindow* object, UINT id);
