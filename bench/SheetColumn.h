// What the calculation benchmarks share: a one-column range of a worksheet
// and the idle hook that lets the abort polls of a headless run go on.
#pragma once

#include <cstdint>

#include "sheet/Worksheet.h"

// Rows 0 .. rows - 1 of one column of table 0.
inline CellRange BenchColumn(int column, int32_t rows) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeFormColumn;
  r.row_count = rows;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = 1;
  return r;
}

inline bool KeepPolling() { return true; }
