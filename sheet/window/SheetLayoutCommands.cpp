// Format > Border, Row Height and Column Width of the spreadsheet window:
// what the dialogs start from (the selection's first and last cells, its
// first row or column) and the level the answer is stored at.
#include <algorithm>

#include "base/AppState.h"
#include "base/ColorList.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "gfx/ViewMapping.h"
#include "sheet/CellFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/CellBordersDialog.h"
#include "sheet/window/SheetFormatCommands.h"
#include "sheet/window/SheetUndo.h"
#include "sheet/window/SheetWindow.h"
#include "sheet/window/SizeDialogs.h"
#include "win/kernel.h"

namespace {

// Only a range that starts at row 0 and has the open count passes. One that spells out the full
// number of rows does not, and is then treated cell by cell.
bool AllRows(const CellRange& r) { return r.first_row == 0 && r.row_count == kOpenRows; }
bool AllColumns(const CellRange& r) { return r.first_column == 0 && r.column_count == kOpenColumns; }

// An open table count runs to the last table: with three tables and first_table 1 it gives 2. It
// is never less than 1, so the callers' loops run at least once even if the first table lies past
// the end.
int TableCount(const Worksheet* ws, const CellRange& r) {
  return r.table_count == kOpenTables ? std::max(WorksheetTableCount(ws) - r.first_table, 1) : r.table_count;
}

// The borders' start: top and left from the selection's first cell, bottom
// and right from its last.
void StartSides(const Worksheet* ws, const CellRange& r, uint8_t sides[4]) {
  // A side is written only when its cell's format can be read; otherwise the caller's value stays,
  // which is zero in the request CellBordersCommand passes.
  CellStyle first{}, last{};
  int unused = 0;
  if (GetCellFormat(ws, r.first_table, r.first_row, r.first_column, kPropBorders, &unused, &first)) {
    sides[kSideTop] = first.borders[kSideTop];
    sides[kSideLeft] = first.borders[kSideLeft];
  }
  if (GetCellFormat(ws, r.first_table, RangeLastRow(r), RangeLastColumn(r), kPropBorders, &unused, &last)) {
    sides[kSideBottom] = last.borders[kSideBottom];
    sides[kSideRight] = last.borders[kSideRight];
  }
}

// The shade's start: the anchor cell's, or for whole columns the first
// column's (else its table's), for whole tables the table's.
uint16_t StartShade(const Worksheet* ws, const CSheetWindow& object, const CellRange& r) {
  CellStyle style{};
  // This default shade is the answer wherever no cell, column or table supplies one.
  InitShadeStyle(&style);
  CellStyle found = style;
  int unused = 0;
  // When the selection isn't made of whole columns, the anchor cell decides, and that need not be
  // the top left cell of the range.
  if (!AllRows(r)) {
    const SheetSelection& s = object.selection;
    if (GetCellFormat(ws, s.anchor_table, s.anchor_row, s.anchor_column, kPropShade, &unused, &found))
      return found.shade;
    return style.shade;
  }
  CellStyle level{};
  // An index below 0 means no style at that level. Whole tables skip the column level by starting
  // at -1, and a column without a style falls through to its table.
  int index = AllColumns(r) ? -1 : ColumnFormatStyle(ws, r.first_table, r.first_column);
  if (index < 0) index = TableFormatStyle(ws, r.first_table);
  // A style may exist for other properties alone, so its shade counts only when the flag says it
  // was set.
  if (index >= 0 && GetCellStyle(ws, index, &level) && (level.flags & kStyleShade)) return level.shade;
  return style.shade;
}

bool Sides(Worksheet* ws, int table, int32_t row, int32_t rows, int column, int columns, uint8_t top, uint8_t left,
           uint8_t bottom, uint8_t right) {
  // An empty block counts as success, so OutlineOfTable can pass the stretch between two corners
  // without checking it: for one column its width is -1, for two it is 0.
  if (rows <= 0 || columns <= 0) return true;
  CellStyle source{};
  source.borders[kSideTop] = top;
  source.borders[kSideLeft] = left;
  source.borders[kSideBottom] = bottom;
  source.borders[kSideRight] = right;
  return ApplyCellFormat(ws, table, row, rows, column, columns, 0, kPropBorders, &source);
}

// Goes round the edge in blocks so that each edge cell gets all its sides in one call. For rows 2
// to 5 and columns 1 to 4, that is row 2 as column 1, columns 2 to 3 and column 4, row 5 likewise,
// then rows 3 to 4 in columns 1 and 4. Cells inside the outline are not touched.
bool OutlineOfTable(Worksheet* ws, int t, const CellRange& r, const uint8_t s[4]) {
  const int32_t r1 = r.first_row, r2 = RangeLastRow(r);
  const int c1 = r.first_column, c2 = RangeLastColumn(r);
  const uint8_t top = s[kSideTop], left = s[kSideLeft], bottom = s[kSideBottom], right = s[kSideRight];
  const bool one_row = r1 == r2, one_column = c1 == c2;
  // In a single row the top cells are also the bottom ones and must carry both sides; the block
  // for the last row is then skipped.
  const uint8_t below = one_row ? bottom : 0;
  bool ok = Sides(ws, t, r1, 1, c1, 1, top, left, below, one_column ? right : 0);
  ok &= Sides(ws, t, r1, 1, c1 + 1, c2 - c1 - 1, top, 0, below, 0);
  // With one column the first corner has already been given the right side, so a second call on
  // the same cell is left out.
  if (!one_column) ok &= Sides(ws, t, r1, 1, c2, 1, top, 0, below, right);
  if (!one_row) {
    ok &= Sides(ws, t, r2, 1, c1, 1, 0, left, bottom, one_column ? right : 0);
    ok &= Sides(ws, t, r2, 1, c1 + 1, c2 - c1 - 1, 0, 0, bottom, 0);
    if (!one_column) ok &= Sides(ws, t, r2, 1, c2, 1, 0, 0, bottom, right);
  }
  if (!AllRows(r)) {
    // Two rows have nothing between them, so the sides need rows of their own only from three rows
    // up.
    if (r2 - r1 > 1) {
      ok &= Sides(ws, t, r1 + 1, r2 - r1 - 1, c1, 1, 0, left, 0, one_column ? right : 0);
      if (!one_column) ok &= Sides(ws, t, r1 + 1, r2 - r1 - 1, c2, 1, 0, 0, 0, right);
    }
    return ok;
  }
  // Whole columns: the outer columns carry the sides themselves.
  ok &= ClearCellFormat(ws, t, t, c1, c1, r1, r2, kPropClearBorders);
  ok &= ClearCellFormat(ws, t, t, c2, c2, r1, r2, kPropClearBorders);
  CellStyle column{};
  column.borders[kSideLeft] = left;
  // A single column takes both sides in one style; otherwise the right side goes to the last
  // column in a call of its own.
  column.borders[kSideRight] = one_column ? right : 0;
  ok &= ApplyColumnFormat(ws, t, c1, 1, 0, kPropBorders, &column);
  if (!one_column) {
    CellStyle last{};
    last.borders[kSideRight] = right;
    ok &= ApplyColumnFormat(ws, t, c2, 1, 0, kPropBorders, &last);
  }
  return ok;
}

// A height for all rows is stored once with the table, any other in the cells of the rows. The
// callers pass -1 to make the height automatic again.
void SetRowHeights(Worksheet* ws, const CellRange& r, int twips) {
  const int tables = TableCount(ws, r);
  if (AllRows(r)) {
    SetTableFormatField(ws, r.first_table, tables, twips, kFieldRowHeight);
    return;
  }
  // Over every column, as the height is read from the row's records.
  const int32_t rows = r.row_count == kOpenRows ? kMaxRow + 1 - r.first_row : r.row_count;
  for (int t = r.first_table; t < r.first_table + tables; ++t)
    SetCellFormatField(ws, t, r.first_row, rows, 0, kMaxColumn + 1, twips, kFieldRowHeight);
}

void SetColumnWidths(Worksheet* ws, const CellRange& r, int twips) {
  const int tables = TableCount(ws, r);
  if (AllColumns(r)) {
    SetTableFormatField(ws, r.first_table, tables, twips, kFieldColumnWidth);
    return;
  }
  // An open count is turned into the columns left: starting at column 3, that is kMaxColumn - 2.
  const int columns = r.column_count == kOpenColumns ? kMaxColumn + 1 - r.first_column : r.column_count;
  for (int t = r.first_table; t < r.first_table + tables; ++t)
    SetColumnFormatField(ws, t, r.first_column, columns, twips, kFieldColumnWidth);
}

}  // namespace

// Each table in the range gets a full outline of its own. A failure in one doesn't stop the
// others, but the result is then false.
bool ApplyOutlineBorders(Worksheet* ws, const CellRange& r, const uint8_t sides[4]) {
  if (!ws || !sides) return false;
  bool ok = true;
  const int tables = TableCount(ws, r);
  for (int t = r.first_table; t < r.first_table + tables; ++t) ok &= OutlineOfTable(ws, t, r, sides);
  return ok;
}

void CellBordersCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  Worksheet* ws = object->worksheet;
  const CellRange r = SheetSelectedRange(*object);
  BorderRequest request{};
  request.shade = StartShade(ws, *object, r);
  StartSides(ws, r, request.sides);
  BuildColorList(&request.colors);
  const int answer = RunCellBordersDialog(AppFrame(), &request);
  // The colour list belongs to this command and is freed before the answer is looked at, so that
  // cancelling frees it as well.
  HandleListFreeAll(&request.colors);
  if (answer != IDOK || !(request.changes & kAnythingChanged)) return;
  // The snapshot has to come before the first change, or undo would bring back a sheet already
  // altered. It comes after the check above, so a cancelled or unchanged dialog leaves the undo
  // state alone.
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  WaitCursor wait;
  if (request.changes & kShadeChanged) {
    CellStyle shade{};
    shade.shade = request.shade;
    // Only the shade property is named, so the zero fields of this style don't reach the cells'
    // other formats.
    ApplyCellFormatToSelection(ws, r, 0, kPropShade, &shade);
  }
  if (request.changes & kBordersChanged) ApplyOutlineBorders(ws, r, request.sides);
  NoteSheetFormatted(window, object);
}

void RowHeightCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  Worksheet* ws = object->worksheet;
  const CellRange r = SheetSelectedRange(*object);
  int twips = GetRowHeight(ws, r.first_table, r.first_row, nullptr);
  // A negative height stands for automatic. The dialog then starts from the height worked out for
  // the first row, while the flag keeps the choice itself.
  bool automatic = twips < 0;
  if (automatic) AutoRowHeight(ws, r.first_table, r.first_row, ScreenRowFontMetrics(ws), &twips);
  if (!AskRowHeight(AppFrame(), &twips, &automatic)) return;
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  SetRowHeights(ws, r, automatic ? -1 : twips);
  // New heights change how many rows a pane shows, so the scroll bars are brought up to date. The
  // borders command changes no sizes and leaves this out.
  RefreshPaneScrollBars(window);
  NoteSheetFormatted(window, object);
}

void ColumnWidthCommand(HWND window) {
  CSheetWindow* object = SheetWindowWithWorksheet(window);
  if (!object) return;
  Worksheet* ws = object->worksheet;
  const CellRange r = SheetSelectedRange(*object);
  int twips = GetColumnWidth(ws, r.first_table, r.first_column, nullptr);
  bool automatic = twips < 0;
  // An automatic width is shown as the default cell's, turned from pixels into twips: 64 pixels at
  // 96 to the inch give 64 * 1440 / 96 = 960.
  if (automatic) twips = MulDiv(AppDefaultCellSize().width, 1440, AppDisplayResolution().x);
  if (!AskColumnWidth(AppFrame(), &twips, &automatic)) return;
  SaveUndoSnapshot(object, kUndoWorksheet, nullptr);
  SetColumnWidths(ws, r, automatic ? -1 : twips);
  RefreshPaneScrollBars(window);
  NoteSheetFormatted(window, object);
}
