// Where a worksheet's range formulas lie, filed per table by the first row,
// the last row and the last column they reach. A table that grows asks only
// for the formulas reaching past its old extent; an overlap test only for
// those near its range.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "sheet/CellRange.h"
#include "win/base.h"

struct FormulaSpan {
  int first_table, last_table;
  int32_t first_row, last_row;
  int first_column, last_column;
};

// The bounds a range reaches, open counts at the sheet's limits.
FormulaSpan SpanOfRange(const CellRange& range);

class RangeFormulaIndex {
 public:
  void Clear();
  void Add(HGLOBAL record, const CellRange& range);
  void Remove(HGLOBAL record);
  // Appends each record whose span meets rows r0..r1 and columns c0..c1 of
  // table t; a record can be appended more than once.
  void Find(int t, int32_t r0, int32_t r1, int c0, int c1, std::vector<HGLOBAL>* out) const;
  const FormulaSpan* SpanOf(HGLOBAL record) const;

 private:
  // Table, then a row or a column, then the record: a record is found and
  // removed by its key, however many records share the row or column.
  using Key = std::tuple<int, int32_t, uint16_t>;
  using Map = std::set<Key>;
  Map by_first_row_, by_last_row_, by_last_column_;
  std::unordered_map<uint16_t, FormulaSpan> spans_;
};
