// Walks over cells: clearing and merging a whole worksheet, and the range
// walkers (copy, min/max, counts, number collection).
#include <algorithm>
#include <cstring>

#include "sheet/AbortPoll.h"
#include "sheet/CellStore.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

// Calls f(table, row, column) over a resolved range, stopping when f answers false.
template <class F>
bool ForEachCell(const CellRange& r, F&& f) {
  // Columns run fastest, then rows, then tables: 2 tables of 2 rows and 3 columns make 12 calls.
  for (int t = r.first_table; t < int(r.first_table) + r.table_count; ++t)
    for (int32_t i = 0; i < r.row_count; ++i)
      for (int j = 0; j < r.column_count; ++j)
        if (!f(t, r.first_row + i, r.first_column + j)) return false;
  // A range with a zero count also ends here, without a single call.
  return true;
}

}  // namespace

// Clears cell by cell so that each cell's items are released. An abort leaves the cells done so
// far empty and all table sizes as they were.
bool WorksheetClearAllCells(Worksheet* ws) {
  if (!ws) return false;
  AbortPoll poll;
  for (int t = 0; t < ws->table_count; ++t) {
    SheetTable& table = ws->tables[t];
    for (int32_t r = 0; r < table.rows; ++r)
      for (int c = 0; c < table.columns; ++c) {
        WorksheetClearCell(ws, t, r, c);
        if (poll.Aborted()) return false;
      }
  }
  // The sizes drop to 0 only once every table is cleared; the arrays keep their capacity for
  // reuse.
  for (int t = 0; t < ws->table_count; ++t) {
    ws->tables[t].rows = 0;
    ws->tables[t].columns = 0;
  }
  return true;
}

// An abort keeps the merges already made and leaves the remaining overlays in place; the caller
// gets no sign of it.
void WorksheetMergeOverlays(Worksheet* ws) {
  if (!ws) return;
  AbortPoll poll;
  for (int t = 0; t < ws->table_count; ++t) {
    const SheetTable& table = ws->tables[t];
    for (int32_t r = 0; r < table.rows; ++r)
      for (int c = 0; c < table.columns; ++c) {
        WorksheetMergeCellOverlay(ws, t, r, c);
        if (poll.Aborted()) return;
      }
  }
}

// False can come from a failed cell or an abort; the cells copied by then stay in the destination.
bool CopyRangeCells(const Worksheet* src, const CellRange& r, Worksheet* dst, int table, int32_t row, int column) {
  if (!src || !dst) return false;
  AbortPoll poll;
  // Last to first, so a block can move down or right within one table.
  for (int t = r.first_table; t < int(r.first_table) + r.table_count; ++t)
    for (int32_t i = r.row_count - 1; i >= 0; --i)
      for (int j = r.column_count - 1; j >= 0; --j) {
        // Each target keeps its distance from the range's start. Copying rows 0 to 2 down by one
        // writes row 3 first, then 2, then 1, so each source row is read before it is overwritten.
        if (!WorksheetCopyCell(src, t, r.first_row + i, r.first_column + j, dst, table + (t - r.first_table),
                               row + i, column + j))
          return false;
        if (poll.Aborted()) return false;
      }
  return true;
}

// The outs are filled even on failure, with the figures gathered so far. A range without numbers
// succeeds with 0.0, 0.0 and count 0.
bool RangeMinMax(const Worksheet* ws, const CellRange& r, double* min, double* max, int32_t* count) {
  double lo = 0.0, hi = 0.0;
  int32_t n = 0;
  bool ok = ws != nullptr;
  if (ok) {
    AbortPoll poll;
    ok = ForEachCell(r, [&](int t, int32_t row, int c) {
      double d;
      if (WorksheetGetNumber(ws, t, row, c, &d)) {
        // The first number seeds both ends, so the starting 0.0 does not count as a value: 45,
        // 165, 260 give 45 and 260.
        if (n == 0) lo = hi = d;
        else if (d < lo) lo = d;
        else if (d > hi) hi = d;
        ++n;
      }
      return !poll.Aborted();
    });
  }
  if (min) *min = lo;
  if (max) *max = hi;
  if (count) *count = n;
  return ok;
}

// An offset is held at an edge only where the range's flag for that edge is set. With first_row 1,
// row_count 4 and kRangeLastRowAbs, offset 6 becomes 3 and gives row 4; without the flag it gives
// row 7, outside the range.
void RangeCellAddress(const CellRange& r, int table_offset, int32_t row_offset, int column_offset, int* table,
                      int32_t* row, int* column) {
  if ((r.flags & kRangeLastTableAbs) && table_offset >= r.table_count) table_offset = r.table_count - 1;
  if ((r.flags & kRangeFirstRowAbs) && row_offset < 0) row_offset = 0;
  if ((r.flags & kRangeLastRowAbs) && row_offset >= r.row_count) row_offset = r.row_count - 1;
  if ((r.flags & kRangeFirstColumnAbs) && column_offset < 0) column_offset = 0;
  if ((r.flags & kRangeLastColumnAbs) && column_offset >= r.column_count) column_offset = r.column_count - 1;
  if (table) *table = r.first_table + table_offset;
  if (row) *row = r.first_row + row_offset;
  if (column) *column = r.first_column + column_offset;
}

bool RangeGetNumber(const Worksheet* ws, const CellRange* range, int table_offset, int32_t row_offset,
                    int column_offset, double* out) {
  if (!range) {
    if (out) *out = 0.0;
    return false;
  }
  int t, c;
  int32_t r;
  RangeCellAddress(*range, table_offset, row_offset, column_offset, &t, &r, &c);
  // The address may lie outside the table; the accessor then answers false with 0.0.
  return WorksheetGetNumber(ws, t, r, c, out);
}

bool RangeGetText(const Worksheet* ws, const CellRange* range, int table_offset, int32_t row_offset,
                  int column_offset, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  // Emptied first, so a null range still leaves a valid string.
  buffer[0] = 0;
  if (!range) return false;
  int t, c;
  int32_t r;
  RangeCellAddress(*range, table_offset, row_offset, column_offset, &t, &r, &c);
  // `size` counts the NUL, while WorksheetGetText takes the characters alone, hence one less.
  return WorksheetGetText(ws, t, r, c, buffer, size - 1);
}

// After an abort the count covers the cells visited so far, and the result is false.
bool RangeCountCells(const Worksheet* ws, const CellRange& r, int32_t* count) {
  int32_t n = 0;
  AbortPoll poll;
  bool ok = ForEachCell(r, [&](int t, int32_t row, int c) {
    if (!WorksheetIsCellEmpty(ws, t, row, c)) ++n;
    return !poll.Aborted();
  });
  if (count) *count = n;
  return ok;
}

// Works in two passes: the first counts the numeric cells to size the block, the second fills it.
// Four numbers take a block of 32 bytes.
bool CollectRangeNumbers(const Worksheet* ws, const CellRange& r, HGLOBAL* block, int32_t* count) {
  if (block) *block = HGLOBAL();
  if (count) *count = 0;
  if (!ws || !block || !count) return false;
  int64_t slots = 0;
  AbortPoll poll;
  ForEachCell(r, [&](int t, int32_t row, int c) {
    if (WorksheetCellIsNumeric(ws, t, row, c)) ++slots;
    return !poll.Aborted();
  });
  // No numbers is a success, with handle 0 and count 0.
  if (slots == 0) return true;
  // Keeps the byte size within a DWORD and the slot count within the int32 that `count` returns.
  if (slots * 8 > 0x7FFF0000) {
    NoMemoryMessage();
    return false;
  }
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(slots * 8));
  int32_t n = 0;
  {
    // The inner scope ends the lock before the handle goes to the caller.
    DataLock<double> out(h);
    if (!out) {
      GlobalFree(h);
      NoMemoryMessage();
      return false;
    }
    ForEachCell(r, [&](int t, int32_t row, int c) {
      double d;
      if (WorksheetGetNumber(ws, t, row, c, &d)) out.get()[n++] = d;
      // Stops as soon as the block is full, so no number is written past the slots counted in the
      // first pass.
      return n < slots && !poll.Aborted();
    });
  }
  *block = h;
  *count = n;
  return true;
}

// The walk ends at the first text cell. A false from the callback means either found or aborted,
// so the answer is taken from `found` instead of the walk's result.
int RangeHasTextCell(const Worksheet* ws, const CellRange& r) {
  int found = 0;
  AbortPoll poll;
  ForEachCell(r, [&](int t, int32_t row, int c) {
    if (WorksheetCellIsText(ws, t, row, c)) {
      found = 1;
      return false;
    }
    return !poll.Aborted();
  });
  return found;
}
