// Spreadsheet windows: the MDI child that shows a worksheet in four panes
// under a tab strip, its window procedures and the layout of its children.
#pragma once

#include "win/user.h"

class ChartDoc;
class CSheetWindow;
class Worksheet;
struct SheetPane;

LRESULT SheetWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SheetPaneProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SheetCellsProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SheetCornerProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SheetColsProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SheetRowsProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SheetVSplitProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SheetHSplitProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// A window object bound to `doc` and `sheet` (a new "Spreadsheet%d" of the
// document when `sheet` is null), or null after "Insufficient memory".
CSheetWindow* NewSheetWindow(ChartDoc* doc, Worksheet* sheet, int bound_curve, int data_side);
bool SheetWindowBind(CSheetWindow* object, ChartDoc* doc, Worksheet* sheet, int bound_curve, int data_side);
// Opens the MDI child showing `object`, titled by the text's file-name part,
// at `place` or cascaded; the window owns the object from here on. 0 when it
// cannot be made.
HWND CreateSheetMdiChild(const char* title, const RECT* place, CSheetWindow* object);
// Sets the object's modified bit, and with it the document's.
bool SheetWindowSetModified(CSheetWindow* object, bool flag);

// The object of a spreadsheet MDI child; null for any other window.
CSheetWindow* SheetWindowObject(HWND window);
// The record of a pane window; null for any other window.
SheetPane* SheetPaneRecord(HWND pane);

void CreateSheetChildren(HWND window, CSheetWindow* object);
void CreatePaneChildren(HWND pane, int id);
void LayoutSheetTabs(HWND window);
void LayoutSheetPanes(HWND window, int x, int y);
// The cells of a pane's grid over `area`, from the pane's first row and column.
void PaintCells(HDC dc, const RECT& area, const CSheetWindow& object, const SheetPane& pane);
// The width of the row header showing row `row`, in pixels.
int RowHeaderWidth(int32_t row);
