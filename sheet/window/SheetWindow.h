// Spreadsheet windows: the MDI child that shows a worksheet in four panes
// under a tab strip, its window procedures and the layout of its children.
#pragma once

#include <cstdint>

#include "sheet/CellFormat.h"
#include "sheet/CellRange.h"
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
// The same, only for a window with its worksheet.
CSheetWindow* SheetWindowWithWorksheet(HWND window);
// The window's selection as a range (open counts only from 0 to the limit).
CellRange SheetSelectedRange(const CSheetWindow& object);
// The record of a pane window; null for any other window.
SheetPane* SheetPaneRecord(HWND pane);

void CreateSheetChildren(HWND window, CSheetWindow* object);
void CreatePaneChildren(HWND pane, int id);
void LayoutSheetTabs(HWND window);
void LayoutSheetPanes(HWND window, int x, int y);
// ---- Painting cells on any device -----------------------------------------------------
constexpr uint16_t kPaintScreen = 1;  // selection, off-sheet grey and highlights
constexpr uint16_t kPaintGridlines = 2;
constexpr uint16_t kPaintMono = 4;  // black text, gridlines and borders
struct CellPaintRequest {
  uint8_t table;
  int32_t firstRow;
  int16_t firstColumn;
  HGLOBAL numberFormats;  // the document's list; 0: numbers in General
  ChartDoc* document;     // its fonts
  HGLOBAL highlights;     // SheetHighlight blocks, 0 for none
  SheetSelection selection;
  CellRange selectionRange;
  int16_t width, height;  // the area to fill, device units
  HDC measuringDc;
  uint16_t flags;
  int16_t ppiX, ppiY;
};
// The cells of the request's table from its first row and column, at most
// kMaxGridCells of each, onto any device.
void PaintCells(HDC dc, const Worksheet* ws, const CellPaintRequest& request);
// The request of a pane's grid on the screen.
CellPaintRequest ScreenPaintRequest(const CSheetWindow& object, const SheetPane& pane, const RECT& client);
// The clipboard's picture of the range: a METAFILEPICT of at most 10 by 10
// inches of its cells; 0 when it cannot be made.
HGLOBAL CopyRangeAsMetafile(const Worksheet* ws, const CellRange& range);
// A printed page's headings for the request's cells: the table ("T1") in the
// corner, row numbers left of and column letters above the origin, for the
// rows and columns that fit the request's height and width.
void PrintSheetHeadings(HDC dc, const Worksheet* ws, const CellPaintRequest& request);
// Headers of the columns and rows a pane shows, with letters and numbers.
void PaintColumnHeaders(HDC dc, HWND header, const SheetPane& pane);
void PaintRowHeaders(HDC dc, HWND header, const SheetPane& pane);
// The table tabs of the strip: widths from the tables' names, their
// rectangles, the tab under a point (-1 for none) and their paint.
void MeasureTableTabs(CSheetWindow* object);
bool GetTabRect(int tab, RECT* out, const CSheetWindow& object);
int TabHitTest(POINT at, RECT* out, const CSheetWindow& object);
void PaintTableTabs(HDC dc, CSheetWindow* object, HWND window);
// The grid's cells with the selection and the current cell's frame.
void PaintSheetGrid(HDC dc, HWND grid, const CSheetWindow& object, const SheetPane& pane, const RECT& update);
// The width of the row header showing row `row`, in pixels.
int RowHeaderWidth(int32_t row);

// ---- Where the cells lie --------------------------------------------------------------
// At most this many rows and columns are measured, drawn and walked per grid.
constexpr int kMaxGridCells = 256;
// A row's height and a column's width on the screen: the default for -1,
// nothing for a size of 0 or any other negative one.
int RowPixels(const Worksheet* ws, int table, int32_t row);
int ColumnPixels(const Worksheet* ws, int table, int column);
// The same on a device of `ppi` pixels per inch; a default size scales the
// screen's, a row without a height follows its fonts on the screen.
int RowPixelsAt(const Worksheet* ws, int table, int32_t row, int ppi);
// What automatic row heights are measured with: the fonts of the document
// holding `ws` (none without one) and the screen's pixels per inch.
RowFontMetrics ScreenRowFontMetrics(const Worksheet* ws);
int ColumnPixelsAt(const Worksheet* ws, int table, int column, int ppi);
// The size of a cell of default height and width on the screen, in pixels:
// measured on the interface font once at start-up, which alone sets it.
struct DefaultCellSize {
  int width, height;
};
const DefaultCellSize& AppDefaultCellSize();
void SetDefaultCellSize(int width, int height);
HWND PaneGrid(HWND pane);
// Rows and columns from the pane's first ones (or before them) needed to
// fill the grid; at least 1, at most kMaxGridCells each.
void CountVisibleCells(HWND grid, const SheetPane& pane, int32_t* rows, int* columns);
void CountVisibleCellsBackward(HWND grid, const SheetPane& pane, int32_t* rows, int* columns);
// The cell's rectangle in the grid's client area; false before the pane's
// first row or column or too far past them to be shown.
bool GridCellRect(const SheetPane& pane, int32_t row, int column, RECT* out);
// The same, true only when the cell starts inside the grid.
bool IsCellVisible(HWND grid, const SheetPane& pane, int32_t row, int column, RECT* out);
// The cell under a point of the grid.
void CellFromPoint(const SheetPane& pane, int y, int x, int* column, int32_t* row);
// On a device of the given pixels per inch: the rectangle of cell `to` with
// cell `from`'s top-left corner at 0,0 (negative before it); false when the
// two lie more than kMaxGridCells rows or columns apart.
bool CellOffsetRect(const Worksheet* ws, int ppi_x, int ppi_y, int table, int32_t from_row, int from_column,
                    int32_t to_row, int to_column, RECT* out);
// The whole rows and columns from the first ones that fit width by height
// (at most kMaxGridCells each, none past the sheet) and the size they take.
void FitCellsInArea(const Worksheet* ws, int ppi_x, int ppi_y, int table, int32_t first_row, int first_column,
                    int width, int height, int32_t* rows, int* columns, SIZE* size);

// ---- Moving the view and the selection ------------------------------------------------
// A scroll bar's thumb, 0 to 1024, for a first row or column within an extent;
// monotonic for every extent up to the last row.
int PaneScrollThumb(int64_t position, int64_t extent);
void SetPaneScrollBars(HWND pane);
// Rows and columns of default size that fit the MDI client, less one each.
void GridCapacity(int32_t* rows, int* columns);
void SetPaneScrollExtent(HWND pane);
void RefreshPaneScrollBars(HWND window);
// The row-header width the largest row shown in any pane needs.
int NeededRowHeaderWidth(HWND window);
// Headers, corner and grid of every pane that has room, repainted at once
// with `update`.
void SheetWindowInvalidate(HWND window, bool update);
bool ScrollCellIntoView(HWND pane, int32_t row, int column);
// A navigation command from the pane: the selection moves (or, with Shift,
// extends); with `move` false only the view pages.
void NavigateSheet(HWND pane, UINT command, bool move);
// WM_VSCROLL and WM_HSCROLL of a pane: lines, pages and the thumb.
void ScrollPaneRows(HWND pane, int code, int thumb);
void ScrollPaneColumns(HWND pane, int code, int thumb);
// The table index, or the table count for one that does not exist.
int SheetWindowSelectTable(HWND window, int table);

// ---- The mouse on headers, corner, split bars and tabs ---------------------------------
// The spreadsheet window a child window lies in.
HWND SheetWindowOf(HWND child);
// Menu `menu_id`'s first pop-up at a point of `from`, its commands to the frame.
void ShowSheetContextMenu(HWND from, int menu_id, POINT at);
LRESULT SheetCornerMouse(HWND corner, UINT msg, LPARAM lp);
// True when the message was the tab strip's.
bool SheetTabMouse(HWND window, UINT msg, LPARAM lp);

// ---- The Range Association's choices ---------------------------------------------------
// A new list of SheetCurveEntry blocks, one per curve side reading `ws`, in
// the document's object order; 0 when none does.
HGLOBAL BuildSheetCurveList(ChartDoc* doc, const Worksheet* ws);
void RebuildSheetCurveList(CSheetWindow* object);
// The Range Association's place in the list, -1 when it is not there.
int SheetCurveListIndex(const CSheetWindow* object);
// Binds the window to a curve of its list: by position k (1-based, 0 none)
// or, after a graph was made from the sheet, the first entry of that graph.
void SetHighlightRange(HWND sheet_window, uint16_t value, int by_position);

// ---- Tables and Go To -------------------------------------------------------------------
// A new table shown in the window, up to the last one a worksheet holds.
void AddSheetTableCommand(HWND window);
// Create Variable: a name for the selected range.
void CreateVariableCommand(HWND window);
// The Spreadsheet Variables dialog: the worksheet's names edited and deleted.
void SheetVariablesDialog(HWND window);
// The worksheet's variable names into a list or combo box, by its add-string message.
void AddVariableNames(HWND box, UINT add_message, const Worksheet* ws);
// The Change Table dialog: a table by its number.
void ChangeTableCommand(HWND window);
// The Go To Cell dialog: the cell typed becomes the selection, scrolled into view in `pane`.
void GoToCellCommand(HWND window, HWND pane);

// ---- What a window record keeps of the window ------------------------------------------
struct SheetDisplayState {
  uint8_t table = 0;
  SheetSelection selection{};
  int16_t verticalSplit = 0, horizontalSplit = 0;
  int32_t firstRows[4] = {};  // panes 10, 11, 12, 13
  int16_t firstColumns[4] = {};
};
bool GetSheetDisplayState(HWND window, SheetDisplayState* out);
// Takes the state when it fits the worksheet and the sheet's limits (true);
// otherwise the window shows A1 of the first table, unsplit (false).
bool SetSheetDisplayState(HWND window, const SheetDisplayState& state);

// The chart side is told the worksheet changed; the window and its document
// are marked modified.
void SheetChangedNotification(CSheetWindow* object);

// The spreadsheet window's command handler and menu state, registered at start-up.
int HandleSheetCommand(HWND window, UINT id, LPARAM lp);
// The spreadsheet menu `menu` about to open for `window`; the Graph menu is
// one further on while the child is maximised.
void UpdateSheetMenus(HWND window, HMENU menu, bool maximized);
void RegisterSheetMenus();
void RegisterSheetWindow();
