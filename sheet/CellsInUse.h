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
