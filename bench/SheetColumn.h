// What the calculation benchmarks share: a one-column range of a worksheet
// and the headless display's polling (bench/Headless.h).
#pragma once

#include <cstdint>

#include "bench/Headless.h"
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
