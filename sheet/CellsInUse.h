// Walking the cells in use of a range, each table's own extent bounding the
// open counts.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"

// The part of `range` inside table t's rows and columns in use; false when
// nothing of it is in use.
inline bool RangeInUseOfTable(const Worksheet* ws, const CellRange& range, int t, int32_t* r0, int32_t* r1, int* c0,
                              int* c1) {
  if (!ws || t < 0 || t >= ws->table_count) return false;
  const SheetTable& table = ws->tables[t];
  *r0 = range.first_row;
  *r1 = std::min<int32_t>(RangeLastRow(range), table.rows - 1);
  *c0 = range.first_column;
  *c1 = std::min<int>(RangeLastColumn(range), table.columns - 1);
  return *r0 <= *r1 && *c0 <= *c1;
}

// The range without the rows and tables past the cells in use, each count
// kept at 2 or more when it was, so that the range keeps its shape (which way
// its series run): a range chosen longer than the data, or a damaged file's,
// then costs only the rows there are. Columns, 2,047 at most, stay.
inline void CutRangeToCellsInUse(const Worksheet* ws, CellRange* r) {
  if (!ws || r->first_table >= ws->table_count) return;
  const int last = std::min<int>(RangeLastTable(*r), ws->table_count - 1);
  int64_t rows = 0;
  for (int t = r->first_table; t <= last; ++t)
    rows = std::max<int64_t>(rows, int64_t(ws->tables[t].rows) - r->first_row);
  const auto cut = [](int64_t count, int64_t in_use) {
    return std::min(count, std::max(in_use, std::min<int64_t>(count, 2)));
  };
  r->row_count = static_cast<int32_t>(cut(r->row_count, rows));
  r->table_count = static_cast<uint8_t>(cut(r->table_count, last - r->first_table + 1));
}

// Calls f(table, row, column) in table, row, column order until it answers
// false; answers false then.
template <class F>
bool ForEachCellInUse(const Worksheet* ws, const CellRange& range, F&& f) {
  if (!ws) return true;
  int last = std::min<int>(RangeLastTable(range), ws->table_count - 1);
  for (int t = range.first_table; t <= last; ++t) {
    int32_t r0, r1;
    int c0, c1;
    if (!RangeInUseOfTable(ws, range, t, &r0, &r1, &c0, &c1)) continue;
    for (int32_t r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (!f(t, r, c)) return false;
  }
  return true;
}
