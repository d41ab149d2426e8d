/*
 * Converts between selections, which name two corners, and ranges, which name a first cell and
 * counts, and answers questions about both. An open count means "through the last one": the
 * RangeLast functions turn it into a fixed limit for the geometric tests, while ClipRangeToSheet
 * replaces it with the extent of the worksheet's tables. The functions that walk cells refuse open
 * counts, so such a range must go through ClipRangeToSheet first. Cell flags tell whether a cell
 * is linked or in a range formula, whereas a formula's anchor is looked up in the worksheet's list
 * of range formulas.
 */
#include "sheet/CellRange.h"

#include <algorithm>
#include <cstring>

#include "sheet/CellsInUse.h"
#include "sheet/RangeFormula.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

// Digits come out last first and are then reversed. Column 27 starts as v = 28: 27 % 26 = 1 gives
// B, v becomes 1 and gives A, so the result is AB. Taking 1 off before each division is what makes
// up for the missing zero digit.
char* ColumnLetters(int column, char* buffer) {
  char reversed[kColumnLettersSize];
  size_t n = 0;
  for (int64_t v = int64_t(column) + 1; v > 0 && n + 1 < kColumnLettersSize; v = (v - 1) / 26)
    reversed[n++] = static_cast<char>('A' + (v - 1) % 26);
  for (size_t i = 0; i < n; ++i) buffer[i] = reversed[n - 1 - i];
  buffer[n] = 0;
  return buffer;
}

int RangeLastTable(const CellRange& r) {
  return r.table_count == kOpenTables ? kMaxTable : r.first_table + r.table_count - 1;
}

// First row 10 with count 5 ends at 14; the sum is made in 64 bits so that it cannot overflow
// before the cast.
int32_t RangeLastRow(const CellRange& r) {
  return r.row_count == kOpenRows ? kMaxRow : static_cast<int32_t>(int64_t(r.first_row) + r.row_count - 1);
}

int RangeLastColumn(const CellRange& r) {
  return r.column_count == kOpenColumns ? kMaxColumn : r.first_column + r.column_count - 1;
}

// A count of 0 puts the last position before the first, so such a range contains no cell.
bool RangeContains(int table, int32_t row, int column, const CellRange& r) {
  return table >= r.first_table && table <= RangeLastTable(r) && row >= r.first_row && row <= RangeLastRow(r) &&
         column >= r.first_column && column <= RangeLastColumn(r);
}

// Both ends are inclusive, so ranges sharing a single cell overlap; they must meet in tables, rows
// and columns at once.
bool RangesOverlap(const CellRange& a, const CellRange& b) {
  auto meet = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) { return a0 <= b1 && b0 <= a1; };
  return meet(a.first_table, RangeLastTable(a), b.first_table, RangeLastTable(b)) &&
         meet(a.first_row, RangeLastRow(a), b.first_row, RangeLastRow(b)) &&
         meet(a.first_column, RangeLastColumn(a), b.first_column, RangeLastColumn(b));
}

bool SelectionToRange(const SheetSelection& selection, CellRange* out) {
  if (!out) return false;
  // Copied out of the packed record, so no reference binds to a packed field.
  struct {
    uint8_t anchor_table, active_table;
    int32_t anchor_row, active_row;
    int16_t anchor_column, active_column;
  } s{selection.anchor_table, selection.active_table, selection.anchor_row,
      selection.active_row, selection.anchor_column, selection.active_column};
  CellRange r{};
  r.first_table = std::min(s.anchor_table, s.active_table);
  // Tables 0 to 254 count 255, which equals kOpenTables, so the full span opens without a case of
  // its own.
  r.table_count = static_cast<uint8_t>(std::abs(int(s.anchor_table) - int(s.active_table)) + 1);
  r.first_row = std::min(s.anchor_row, s.active_row);
  r.first_column = std::min(s.anchor_column, s.active_column);
  // Anchor row 7 and active row 3 give first row 3 and count 5. The count opens only for an anchor
  // at 0 and an active row at the limit; dragged the other way, the same rows get a finite count.
  r.row_count = (s.anchor_row == 0 && s.active_row == kMaxRow)
                    ? kOpenRows
                    : static_cast<int32_t>(std::abs(int64_t(s.anchor_row) - s.active_row) + 1);
  r.column_count = (s.anchor_column == 0 && s.active_column == kMaxColumn)
                       ? kOpenColumns
                       : static_cast<int16_t>(std::abs(int(s.anchor_column) - int(s.active_column)) + 1);
  bool one_row = r.row_count == 1, one_column = r.column_count == 1;
  r.flags = one_row && one_column ? kRangeFormCell
            : one_row             ? kRangeFormRow
            : one_column          ? kRangeFormColumn
                                  : kRangeFormBlock;
  *out = r;
  return true;
}

// Rows 5 to kMaxRow give an open count here, where SelectionToRange gives kMaxRow - 4.
void SelectionToCellRange(const SheetSelection& selection, CellRange* out) {
  if (!out) return;
  const int t1 = selection.anchor_table, t2 = selection.active_table;
  const int32_t r1 = selection.anchor_row, r2 = selection.active_row;
  const int c1 = selection.anchor_column, c2 = selection.active_column;
  CellRange r{};
  r.first_table = static_cast<uint8_t>(std::min(t1, t2));
  r.first_row = std::min(r1, r2);
  r.first_column = static_cast<int16_t>(std::min(c1, c2));
  r.table_count =
      std::max(t1, t2) >= kMaxTable ? kOpenTables : static_cast<uint8_t>(std::max(t1, t2) - r.first_table + 1);
  r.row_count = std::max(r1, r2) >= kMaxRow ? kOpenRows : std::max(r1, r2) - r.first_row + 1;
  r.column_count =
      std::max(c1, c2) >= kMaxColumn ? kOpenColumns : static_cast<int16_t>(std::max(c1, c2) - r.first_column + 1);
  const bool one_cell = t1 == t2 && r1 == r2 && c1 == c2;
  r.flags = one_cell ? kRangeFromSelection : kRangeFromSelection | kRangeIsRange;
  *out = r;
}

void ClipRangeToUsedArea(const Worksheet* ws, const CellRange& range, CellRange* out) {
  if (!out) return;
  CellRange r = range;
  if (ws && r.first_table < ws->table_count) {
    const SheetTable& t = ws->tables[r.first_table];
    // Only the first table's extents are consulted, even when the range spans several tables.
    const bool inside = r.first_row < t.rows && r.first_column < t.columns;
    if (inside && r.table_count != kOpenTables && r.first_table + r.table_count >= ws->table_count)
      r.table_count = kOpenTables;
    // With 20 rows in use, first row 5 and count 15 reach 20 and open; count 10 stays as it is.
    if (inside && r.row_count != kOpenRows && int64_t(r.first_row) + r.row_count >= t.rows) r.row_count = kOpenRows;
    if (inside && r.column_count != kOpenColumns && r.first_column + r.column_count >= t.columns)
      r.column_count = kOpenColumns;
  }
  *out = r;
}

// Open counts become the fixed limits, so SelectionToRange opens them again only if the range
// started at 0.
void RangeToSelection(const CellRange& r, SheetSelection* out) {
  if (!out) return;
  out->anchor_table = r.first_table;
  out->anchor_row = r.first_row;
  out->anchor_column = r.first_column;
  out->active_table = static_cast<uint8_t>(RangeLastTable(r));
  out->active_row = RangeLastRow(r);
  out->active_column = static_cast<int16_t>(RangeLastColumn(r));
}

int32_t SelectionNormalize(SheetSelection* s) {
  // The copy keeps the old corners, since each swap overwrites the field it still has to read.
  // Tables, rows and columns are ordered separately, so the anchor ends up as the lowest corner on
  // every axis.
  SheetSelection v = *s;
  if (v.active_table < v.anchor_table) s->anchor_table = v.active_table, s->active_table = v.anchor_table;
  if (v.active_row < v.anchor_row) s->anchor_row = v.active_row, s->active_row = v.anchor_row;
  if (v.active_column < v.anchor_column) s->anchor_column = v.active_column, s->active_column = v.anchor_column;
  return s->active_row;
}

// Replaces open counts only: a finite count is kept even where it runs past the tables in use.
bool ClipRangeToSheet(const Worksheet* ws, const CellRange& range, CellRange* out) {
  CellRange r = range;
  // Failure still writes the range, with open counts closed to 1, so callers get finite counts but
  // must check the result.
  auto fail = [&] {
    if (r.table_count == kOpenTables) r.table_count = 1;
    if (r.row_count == kOpenRows) r.row_count = 1;
    if (r.column_count == kOpenColumns) r.column_count = 1;
    *out = r;
    return false;
  };
  if (!ws || r.first_table >= ws->table_count) return fail();
  // Resolved first, because the table count decides which branch below handles rows and columns.
  if (r.table_count == kOpenTables) r.table_count = static_cast<uint8_t>(ws->table_count - r.first_table);
  if (r.table_count > 1) {
    int last = std::min<int>(r.first_table + r.table_count, ws->table_count);
    // The widest table decides: from row 5, tables of 10 and 30 rows leave 5 and 25, so the count
    // is 25.
    int64_t rows = INT64_MIN, columns = INT64_MIN;
    for (int t = r.first_table; t < last; ++t) {
      rows = std::max<int64_t>(rows, int64_t(ws->tables[t].rows) - r.first_row);
      columns = std::max<int64_t>(columns, int64_t(ws->tables[t].columns) - r.first_column);
    }
    // A first row beyond every table leaves a negative extent, held at -1 so that the test below
    // fails it.
    if (r.row_count == kOpenRows) r.row_count = static_cast<int32_t>(std::max<int64_t>(rows, -1));
    if (r.column_count == kOpenColumns) r.column_count = static_cast<int16_t>(std::max<int64_t>(columns, -1));
    if (r.row_count >= 0 && r.column_count >= 0) {
      *out = r;
      return true;
    }
    return fail();
  }
  const SheetTable& t = ws->tables[r.first_table];
  if (r.first_row < t.rows && r.first_column < t.columns) {
    if (r.row_count == kOpenRows) r.row_count = t.rows - r.first_row;
    if (r.column_count == kOpenColumns) r.column_count = static_cast<int16_t>(t.columns - r.first_column);
    *out = r;
    return true;
  }
  return fail();
}

// Touches just the given low-byte bits; the high byte, with its evaluation state and error flag,
// stays as it was.
void SetRangeCellFlags(Worksheet* ws, const CellRange& r, uint8_t bits, bool set) {
  if (!ws || r.table_count == kOpenTables || r.row_count < 0 || r.column_count < 0) return;
  ForEachCellInUse(ws, r, [&](int t, int32_t row, int column) {
    CellFlags f;
    if (WorksheetGetCell(ws, t, row, column, &f, nullptr, nullptr))
      WorksheetSetCellFlags(ws, t, row, column, set ? (f | bits) : (f & ~CellFlags(bits)));
    return true;
  });
}

// The initializer follows the field order of CellRange, so reordering the struct would silently
// change all three of these ranges. This one takes a single column from row 1 down, leaving out
// the label in row 0.
void MakeRangeSpec213(int column, CellRange* out) {
  *out = CellRange{0, 1, kRangeFormColumn, 0, 1, static_cast<int16_t>(column), kOpenRows, 1};
}

void MakeRangeSpec230(int32_t row, CellRange* out) {
  *out = CellRange{0, 1, kRangeFormRow, 0, row, 1, 1, kOpenColumns};
}

// Starts at row 1 and column 1 to leave out both label strips of the table.
void MakeRangeSpec196(int table, CellRange* out) {
  *out = CellRange{static_cast<uint8_t>(table), 1, kRangeFormBlock, 0, 1, 1, kOpenRows, kOpenColumns};
}

bool FormulaCodeReferencesRange(const uint8_t* code, size_t length, const CellRange& range) {
  if (!code) return false;
  size_t at = 0;
  while (at + 3 <= length) {
    uint8_t opcode = code[at];
    // The length is stored low byte first: 24, 16, 0 opens a reference record with 16 bytes,
    // exactly one CellRange.
    size_t payload = size_t(code[at + 1]) | (size_t(code[at + 2]) << 8);
    at += 3;
    // Compared with what is left rather than added to the position, so a record running past the
    // end is caught before it is read.
    if (payload > length - at) return false;
    if (opcode == kOpcodeReference) {
      if (payload < sizeof(CellRange)) return false;
      CellRange ref;
      std::memcpy(&ref, code + at, sizeof ref);
      if (RangesOverlap(ref, range)) return true;
    }
    // Steps by the stated length, not the size of a CellRange, so longer reference records and
    // other opcodes are skipped whole.
    at += payload;
  }
  return false;
}

namespace {

// The flags are looked at only after the cell was found, as they are unset otherwise; a missing
// cell has no flag.
bool CellHasFlag(const Worksheet* ws, int table, int32_t row, int column, CellFlags bit) {
  CellFlags f;
  return WorksheetGetCell(ws, table, row, column, &f, nullptr, nullptr) && (f & bit);
}

}  // namespace

bool CellIsLinked(const Worksheet* ws, int table, int32_t row, int column) {
  return CellHasFlag(ws, table, row, column, kCellLinked);
}

bool CellInRangeFormula(const Worksheet* ws, int table, int32_t row, int column) {
  return CellHasFlag(ws, table, row, column, kCellInRangeFormula);
}

// True for the first cell of a range formula only, while CellInRangeFormula goes by the flag a
// cell carries.
bool IsRangeFormulaAnchor(const Worksheet* ws, int table, int32_t row, int column) {
  if (!ws) return false;
  for (HGLOBAL item : ws->range_formulas) {
    DataLock<const RangeFormula> rf(item);
    if (rf && rf->range.first_table == table && rf->range.first_row == row && rf->range.first_column == column)
      return true;
  }
  return false;
}

bool RangeHasLinkedCell(const Worksheet* ws, const CellRange& r) {
  if (!ws || r.table_count == kOpenTables || r.row_count < 0 || r.column_count < 0) return false;
  // The callback answers false at a linked cell, which makes the walk's result false, hence the
  // negation.
  return !ForEachCellInUse(ws, r, [&](int t, int32_t row, int column) { return !CellIsLinked(ws, t, row, column); });
}
