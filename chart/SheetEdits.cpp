/*
 * Moves worksheet cells when rows, columns or tables come and go or a block is turned, and keeps
 * what names cells by position in step. Inserting rows or columns grows the used extent before any
 * range is touched, then adjusts format records, curve ranges and references, and swaps the cells
 * outward last. Deleting them adjusts formats and curve ranges, clears the doomed cells, shifts
 * the references and closes the gap. Curve roles are reached through one walk, ForEachSheetRole,
 * which also serves saving and restoring their ranges, and the arithmetic of a range's change sits
 * in EditSpan.
 */
#include "chart/SheetEdits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Abort.h"
#include "base/MessageBox.h"
#include "calc/CellEntry.h"
#include "calc/CurvePtrArray.h"
#include "calc/DataVariable.h"
#include "calc/RangeFormulas.h"
#include "calc/ReferenceAdjust.h"
#include "calc/SheetVariables.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/CellsInUse.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kAbortPollCells = 1000;
constexpr int kMaxTableCount = 254;  // a worksheet never holds more tables

CellRange TableBlock(int t, int32_t r0, int32_t rows, int c0, int columns) {
  return CellRange{uint8_t(t), 1, kRangeFormBlock, 0, r0, int16_t(c0), rows, int16_t(columns)};
}
// Table t and those after it, open in all three dimensions, so the range needs no knowledge of the
// tables' sizes.
CellRange TablesFrom(int t) { return CellRange{uint8_t(t), kOpenTables, kRangeIsRange, 0, 0, 0, kOpenRows, kOpenColumns}; }

bool ValidTable(const Worksheet* ws, int t) { return ws && t >= 0 && t < ws->table_count; }

// The table's used extent grown to rows x columns: its far cell made.
bool GrowUsed(Worksheet* ws, int t, int32_t rows, int columns) {
  const SheetTable& table = ws->tables[t];
  if (table.rows >= rows && table.columns >= columns) return true;
  // The corner comes from the larger of both extents, so neither dimension shrinks: a 10 x 3 table
  // asked for 12 x 2 gets cell (11, 2). Growing needs at least one row and one column, or an index
  // would be -1.
  const int32_t r = std::max(table.rows, rows) - 1;
  const int c = std::max<int>(table.columns, columns) - 1;
  // The corner's own flags are read and written back, so the write does not replace them with
  // made-up ones.
  CellFlags f = 0;
  WorksheetGetCell(ws, t, r, c, &f, nullptr, nullptr);
  return WorksheetSetCell(ws, t, r, c, &f, nullptr, nullptr) && WorksheetGetCell(ws, t, r, c, nullptr, nullptr, nullptr);
}

void RemoveTouching(Worksheet* ws, const CellRange& range, bool links) {
  // Each loop repeats until its call finds nothing more in the range.
  while (RemoveRangeFormulaInRange(ws, range)) {
  }
  while (DeleteSheetVariableInRange(ws, range)) {
  }
  // The link remover is a hook that may not be set; then links are passed over.
  if (auto remove = AppCellEntryLinks().removeLinksInRange; remove && links)
    while (remove(ws, range)) {
    }
}

// One dimension of AdjustRangeForEdit, over the edited span [e1, e2].
void EditSpan(int64_t* first, int64_t* count, bool open, int64_t r2, int64_t e1, int64_t e2, bool insert,
              int64_t limit) {
  // All bounds are inclusive. An open count is a marker rather than a length, so only `first` may
  // move under it. The 64-bit type lets the sums exceed the limit before they are capped.
  const int64_t n = e2 - e1 + 1, r1 = *first;
  if (insert) {
    // Inserting at the first cell moves the range instead of widening it: for 5..9, two inserted
    // at 5 give 7..11, while two inserted at 7 give 5..11.
    if (r1 >= e1)
      *first = std::min(r1 + n, limit);
    else if (r2 >= e1 && !open)
      *count += n;
  } else if (r1 > e2) {
    *first -= n;
  } else if (r1 >= e1 && r2 > e2) {
    *first = e1;
    // The front is cut off: deleting 2..4 from 3..9 takes away two cells and leaves 2..6. A range
    // wholly inside the deleted span takes the next branch and shrinks to one cell at e1, so it
    // never becomes empty.
    if (!open) *count -= e2 - r1 + 1;
  } else if (r1 >= e1) {
    *first = e1;
    *count = 1;
  } else if (r2 >= e2) {
    if (!open) *count -= n;
  } else if (r2 >= e1) {
    // The tail is cut off: deleting 4..8 from 2..5 leaves 2..3.
    if (!open) *count -= r2 - e1 + 1;
  }
  if (*count > 0 && *first + *count - 1 > limit) *count = limit - *first + 1;
}

void SwapRows(Worksheet* ws, int t, int32_t a, int32_t b, int columns) {
  for (int c = 0; c < columns; ++c) WorksheetSwapCells(ws, t, a, c, ws, t, b, c);
}

#pragma pack(push, 1)
// Packed because the records are stored as raw bytes in a string. A role is identified by its
// position (object index, side, role index), not by a handle, so a record matches only while those
// positions hold.
struct SavedRole {
  int32_t object;
  uint8_t side;
  uint16_t role;
  CellRange given;
};
#pragma pack(pop)

// Calls f(object index, side, role index, role) for every role of the
// document's curves that reads the worksheet.
template <class F>
void ForEachSheetRole(Worksheet* ws, F&& f) {
  ChartDoc* doc = ws ? ws->document : nullptr;
  if (!doc) return;
  const int total = DocObjectTotal(doc);
  for (int i = 0; i < total; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    // Undo copies are left out, so an edit changes only the live curves.
    if (!object || PageObjIsUndoCopy(object) || PageObjGetKind(object) != OBJ_CURVE) continue;
    // The curve's data stays locked while f runs on its roles.
    DataLock<const CurveRecord> curve(PageObjGetData(object));
    if (!curve) continue;
    for (int side = 0; side < 2; ++side) {
      CurvePtrArray* roles = CurveArrayFromId(curve->roles[side]);
      if (!roles) continue;
      for (size_t k = 0; k < roles->items.size(); ++k) {
        CCurveRole* role = RoleAt(roles, static_cast<int>(k));
        if (role && DataVariableSheet(doc, role) == ws) f(i, side, static_cast<int>(k), role);
      }
    }
  }
}

}  // namespace

std::string SaveCurveRanges(Worksheet* ws) {
  std::string out;
  ForEachSheetRole(ws, [&](int object, int side, int k, CCurveRole* role) {
    const SavedRole saved{object, uint8_t(side), uint16_t(k), role->given};
    out.append(reinterpret_cast<const char*>(&saved), sizeof saved);
  });
  return out;
}

void RestoreCurveRanges(Worksheet* ws, const std::string& saved) {
  std::vector<SavedRole> list(saved.size() / sizeof(SavedRole));
  // Copying is skipped for an empty list, where data() may be null.
  if (!list.empty()) std::memcpy(list.data(), saved.data(), list.size() * sizeof(SavedRole));
  size_t next = 0;
  ForEachSheetRole(ws, [&](int object, int side, int k, CCurveRole* role) {
    // The records were saved in the order of this same walk, so the search resumes after the last
    // match. A role without a record leaves `next` where it is, and records of roles that have
    // gone are stepped over by the next match.
    for (size_t i = next; i < list.size(); ++i) {
      if (list[i].object != object || list[i].side != side || list[i].role != k) continue;
      SetDataVariableRange(ws->document, list[i].given, role);
      next = i + 1;
      break;
    }
  });
}

bool AdjustRangeForEdit(const Worksheet* ws, const CellRange& edited, CellRange* range, int op) {
  if (!range) return false;
  // This relies on the numbering of the operations: the insertions start at kInsertRows and the
  // deletions lie below it.
  const bool insert = op >= kInsertRows;
  const int dim = (op == kDeleteRows || op == kInsertRows) ? 1 : (op == kDeleteColumns || op == kInsertColumns) ? 2 : 0;
  // A row or column edit concerns one table, so a range that does not include that table stays as
  // it is. One spanning several tables is changed as a whole, having a single row and column
  // extent.
  if (dim != 0 && (edited.first_table < range->first_table || edited.first_table > RangeLastTable(*range)))
    return false;
  // The clipped copy only supplies the last index, which an open count cannot give; the result is
  // built from the range as stored, so open counts stay open.
  CellRange resolved;
  ClipRangeToSheet(ws, *range, &resolved);
  CellRange out = *range;
  int64_t first, count;
  bool open;
  int64_t r2, e1, e2, limit;
  if (dim == 1) {
    first = out.first_row, count = out.row_count, open = out.row_count == kOpenRows;
    r2 = RangeLastRow(resolved), e1 = edited.first_row, e2 = RangeLastRow(edited), limit = kMaxRow;
  } else if (dim == 2) {
    first = out.first_column, count = out.column_count, open = out.column_count == kOpenColumns;
    r2 = RangeLastColumn(resolved), e1 = edited.first_column, e2 = RangeLastColumn(edited), limit = kMaxColumn;
  } else {
    first = out.first_table, count = out.table_count, open = out.table_count == kOpenTables;
    r2 = RangeLastTable(resolved), e1 = edited.first_table, e2 = RangeLastTable(edited), limit = kMaxTable;
  }
  EditSpan(&first, &count, open, r2, e1, e2, insert, limit);
  if (dim == 1) {
    out.first_row = int32_t(first), out.row_count = int32_t(count);
  } else if (dim == 2) {
    out.first_column = int16_t(first), out.column_count = int16_t(count);
  } else {
    out.first_table = uint8_t(first), out.table_count = uint8_t(count);
  }
  // Comparing the bytes spares the caller from setting a range that did not change.
  if (std::memcmp(&out, range, sizeof out) == 0) return false;
  *range = out;
  return true;
}

void AdjustCurveRanges(Worksheet* ws, const CellRange& edited, int op) {
  ForEachSheetRole(ws, [&](int, int, int, CCurveRole* role) {
    CellRange r = role->given;
    if (AdjustRangeForEdit(ws, edited, &r, op)) SetDataVariableRange(ws->document, r, role);
  });
}

int ClearRangeContents(Worksheet* ws, const CellRange& range) {
  if (!ws) return 0;
  RemoveTouching(ws, range, true);
  // An empty cell counts as done without being cleared.
  return ForEachCellInUse(ws, range, [&](int t, int32_t r, int c) {
           return WorksheetIsCellEmpty(ws, t, r, c) || WorksheetClearCell(ws, t, r, c);
         })
             ? 1
             : 0;
}

bool ClearRangeOverlays(Worksheet* ws, const CellRange* range) {
  if (!ws) return false;
  const CellRange all = TablesFrom(0);
  const CellRange& r = range ? *range : all;
  // A leftover abort request would otherwise stop this run at its first poll.
  ClearUserAbort();
  int polled = 0;
  const int last = std::min<int>(RangeLastTable(r), ws->table_count - 1);
  for (int t = r.first_table; t <= last; ++t) {
    int32_t r0, r1;
    int c0, c1;
    if (!RangeInUseOfTable(ws, r, t, &r0, &r1, &c0, &c1)) continue;
    for (int32_t row = r1; row >= r0; --row)
      for (int c = c1; c >= c0; --c) {
        // The count runs on across tables, so the poll comes at every 1000th cell visited.
        // Overlays dropped before an abort stay dropped.
        if (++polled % kAbortPollCells == 0 && CheckUserAbort()) return false;
        if (WorksheetOverlayKind(ws, t, row, c)) WorksheetClearOverlay(ws, t, row, c);
      }
  }
  return true;
}

int InsertRows(Worksheet* ws, int t, int32_t b, int32_t n) {
  if (!ValidTable(ws, t) || b < 0 || n <= 0) return 0;
  const int32_t rows = ws->tables[t].rows;
  const int columns = ws->tables[t].columns;
  const CellRange edited = TableBlock(t, b, n, 0, std::max(columns, 1));
  // Past the used cells there is nothing to move, but format records can still lie there and must
  // shift.
  if (rows == 0 || columns == 0 || b >= rows) return AdjustFormatRecords(ws, edited, kInsertRows), 1;
  // Rows run from 0 to kMaxRow, hence the + 1; the 64-bit sum cannot overflow on a large n.
  if (int64_t(rows) + n > int64_t(kMaxRow) + 1 || !GrowUsed(ws, t, rows + n, columns)) return NoMemoryMessage(), 0;
  AdjustFormatRecords(ws, edited, kInsertRows);
  AdjustCurveRanges(ws, edited, kInsertRows);
  AdjustWorksheetReferences(ws, TableBlock(t, b, rows - b, 0, columns), RangeShift{0, n, 0});
  // Working from the bottom up keeps rows from being overwritten out of order: with 5 rows, b = 1
  // and n = 2, the swaps are 4-6, 3-5, 2-4, 1-3, and the empty rows end at 1 and 2.
  for (int32_t r = rows - 1; r >= b; --r) SwapRows(ws, t, r, r + n, columns);
  return 1;
}

int DeleteRows(Worksheet* ws, int t, int32_t b, int32_t n) {
  if (!ValidTable(ws, t) || b < 0 || n <= 0) return 0;
  const int32_t rows = ws->tables[t].rows;
  const int columns = ws->tables[t].columns;
  // Formats take the full n, before it is cut to the used rows, since they may reach beyond them.
  AdjustFormatRecords(ws, TableBlock(t, b, n, 0, std::max(columns, 1)), kDeleteRows);
  if (b >= rows) return 1;
  n = std::min(n, rows - b);
  const CellRange edited = TableBlock(t, b, n, 0, columns);
  AdjustCurveRanges(ws, edited, kDeleteRows);
  CellRange deleted = edited;
  // Opened sideways so that formulas, variables and links right of the used columns go too.
  deleted.column_count = kOpenColumns;
  ClearRangeContents(ws, deleted);
  AdjustWorksheetReferences(ws, TableBlock(t, b, rows - b, 0, columns), RangeShift{0, -n, 0});
  // Top down here: with 6 rows, b = 1 and n = 2, the swaps are 3-1, 4-2, 5-3. The cleared rows
  // collect at 4 and 5, and the new row count of 4 leaves them out.
  for (int32_t k = 0; b + n + k < rows; ++k) SwapRows(ws, t, b + n + k, b + k, columns);
  ws->tables[t].rows = rows - n;
  return 1;
}

int InsertColumns(Worksheet* ws, int t, int b, int n) {
  if (!ValidTable(ws, t) || b < 0 || n <= 0) return 0;
  const int32_t rows = ws->tables[t].rows;
  const int columns = ws->tables[t].columns;
  const CellRange edited = TableBlock(t, 0, std::max(rows, 1), b, n);
  if (rows == 0 || columns == 0 || b >= columns) return AdjustFormatRecords(ws, edited, kInsertColumns), 1;
  if (columns + n > kMaxColumn + 1 || !GrowUsed(ws, t, rows, columns + n)) return NoMemoryMessage(), 0;
  AdjustFormatRecords(ws, edited, kInsertColumns);
  AdjustCurveRanges(ws, edited, kInsertColumns);
  AdjustWorksheetReferences(ws, TableBlock(t, 0, rows, b, columns - b), RangeShift{0, 0, n});
  // Right to left, for the same reason as the bottom-up walk in InsertRows.
  for (int32_t r = 0; r < rows; ++r)
    for (int c = columns - 1; c >= b; --c) WorksheetSwapCells(ws, t, r, c, ws, t, r, c + n);
  return 1;
}

int DeleteColumns(Worksheet* ws, int t, int b, int n) {
  if (!ValidTable(ws, t) || b < 0 || n <= 0) return 0;
  const int32_t rows = ws->tables[t].rows;
  const int columns = ws->tables[t].columns;
  AdjustFormatRecords(ws, TableBlock(t, 0, std::max(rows, 1), b, n), kDeleteColumns);
  if (b >= columns) return 1;
  n = std::min(n, columns - b);
  const CellRange edited = TableBlock(t, 0, rows, b, n);
  AdjustCurveRanges(ws, edited, kDeleteColumns);
  CellRange deleted = edited;
  deleted.row_count = kOpenRows;
  // Clearing must precede the shift below, while the deleted columns still have their old numbers.
  ClearRangeContents(ws, deleted);
  AdjustWorksheetReferences(ws, TableBlock(t, 0, rows, b, columns - b), RangeShift{0, 0, -n});
  for (int32_t r = 0; r < rows; ++r)
    for (int k = 0; b + n + k < columns; ++k) WorksheetSwapCells(ws, t, r, b + n + k, ws, t, r, b + k);
  ws->tables[t].columns = static_cast<int16_t>(columns - n);
  return 1;
}

int InsertTable(Worksheet* ws, int t) {
  // An index equal to the table count is allowed and appends.
  if (!ws || t < 0 || t > ws->table_count) return 0;
  if (ws->table_count >= kMaxTableCount) return WarningId(IDS_MAX_TABLES), 0;
  int added = 0;
  if (!WorksheetAddTable(ws, 0, 0, &added)) return NoMemoryMessage(), 0;
  const CellRange edited = TableBlock(t, 0, 1, 0, 1);
  AdjustVariableRanges(ws, TablesFrom(t), RangeShift{1, 0, 0});
  AdjustLinkRanges(ws, TablesFrom(t), RangeShift{1, 0, 0});
  AdjustFormatRecords(ws, edited, kInsertTables);
  AdjustCurveRanges(ws, edited, kInsertTables);
  AdjustRangeFormulaRanges(ws, TablesFrom(t), RangeShift{1, 0, 0});
  AdjustRangeFormulaCode(ws, TablesFrom(t), RangeShift{1, 0, 0});
  // The new table was made at the end and is rotated into place by moving whole table records: A B
  // C with t = 1 becomes A, new, B, C.
  const SheetTable fresh = ws->tables[added];
  for (int i = added; i > t; --i) ws->tables[i] = ws->tables[i - 1];
  ws->tables[t] = fresh;
  return 1;
}

int DeleteTable(Worksheet* ws, int t) {
  if (!ValidTable(ws, t)) return 0;
  CellRange whole = TablesFrom(t);
  whole.table_count = 1;
  // Done while index t still means the doomed table; afterwards it names the one that followed.
  RemoveTouching(ws, whole, true);
  WorksheetDeleteTable(ws, t);
  if (ws->table_count == 0 && !WorksheetAddTable(ws, 0, 0, nullptr)) NoMemoryMessage();
  const CellRange edited = TableBlock(t, 0, 1, 0, 1);
  AdjustFormatRecords(ws, edited, kDeleteTables);
  AdjustCurveRanges(ws, edited, kDeleteTables);
  AdjustWorksheetReferences(ws, TablesFrom(t), RangeShift{-1, 0, 0});
  return 1;
}

CellRange TransposeSquare(const CellRange& r) {
  const int32_t s = std::max<int32_t>(int32_t{r.row_count}, int32_t{r.column_count});
  CellRange out = r;
  out.table_count = 1;
  out.row_count = s;
  // The width is capped at the columns left on the sheet, so the result can be narrower than a
  // true square.
  out.column_count = static_cast<int16_t>(std::min<int32_t>(s, kMaxColumn + 1 - r.first_column));
  return out;
}

int TransposeRange(const CellRange& range, Worksheet* ws) {
  const int t = range.first_table;
  if (!ValidTable(ws, t) || range.row_count <= 0 || range.column_count <= 0) return 0;
  const int32_t rows = ws->tables[t].rows, m = range.row_count, r0 = range.first_row;
  const int columns = ws->tables[t].columns, k = range.column_count, c0 = range.first_column;
  if (r0 == 0 && c0 == 0 && m == rows && k == columns) return TransposeTable(ws, t);
  // Rows become columns: a block taller than the columns left cannot turn.
  const bool fits = int64_t(c0) + m <= kMaxColumn + 1;
  // The square sticks out past a block that is not square, and cells there would be turned along
  // with it. A 5 x 2 block at column 1 passes in a 3-column table, but with 4 columns in use,
  // column 3 would be caught.
  const bool reaches = m == k || (m > k ? c0 + k >= columns : r0 + m >= rows);
  if (!fits || !reaches) return WarningId(IDS_INVALID_TRANSPOSE), 0;
  if (!GrowUsed(ws, t, std::max(rows, r0 + k), std::max(columns, c0 + m))) return 0;
  const CellRange square = TransposeSquare(range);
  while (RemoveRangeFormulaInRange(ws, square)) {
  }
  while (DeleteSheetVariableInRange(ws, square)) {
  }
  const int32_t s = std::max(m, static_cast<int32_t>(k));
  // Only pairs below the diagonal are visited, since a second swap would undo the first. A 3 x 2
  // block swaps (1,0)-(0,1), (2,0)-(0,2) and (2,1)-(1,2).
  for (int32_t i = 0; i < s; ++i)
    for (int32_t j = 0; j < i; ++j) WorksheetSwapCells(ws, t, r0 + i, c0 + j, ws, t, r0 + j, c0 + i);
  return 1;
}

int TransposeTable(Worksheet* ws, int t) {
  if (!ValidTable(ws, t)) return 0;
  const int32_t rows = ws->tables[t].rows;
  const int columns = ws->tables[t].columns;
  if (rows > kMaxColumn + 1) return WarningId(IDS_INVALID_TRANSPOSE), 0;
  if (ws->table_count >= kMaxTables) return WarningId(IDS_MAX_TABLES), 0;
  int added = 0;
  if (!WorksheetAddTable(ws, 0, 0, &added)) return NoMemoryMessage(), 0;
  // The scratch table gets the turned size, 2 x 4 for a 4 x 2 table. Nothing in table t has
  // changed yet, so on failure dropping the scratch table is enough.
  if (rows && columns && !GrowUsed(ws, added, columns, rows)) {
    WorksheetDeleteTable(ws, added);
    return 0;
  }
  RemoveTouching(ws, TableBlock(t, 0, std::max(rows, 1), 0, std::max(columns, 1)), true);
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) WorksheetSwapCells(ws, t, r, c, ws, added, c, r);
  // Exchanging the records keeps the turned table at index t; the old one, now at `added`, is then
  // deleted.
  std::swap(ws->tables[t], ws->tables[added]);
  WorksheetDeleteTable(ws, added);
  return 1;
}
