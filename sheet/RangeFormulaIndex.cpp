#include "sheet/RangeFormulaIndex.h"

#include <algorithm>

FormulaSpan SpanOfRange(const CellRange& r) {
  return FormulaSpan{r.first_table, RangeLastTable(r), r.first_row, RangeLastRow(r),
                     r.first_column, RangeLastColumn(r)};
}

void RangeFormulaIndex::Clear() {
  by_first_row_.clear();
  by_last_row_.clear();
  by_last_column_.clear();
  spans_.clear();
}

void RangeFormulaIndex::Add(HGLOBAL record, const CellRange& range) {
  Remove(record);
  FormulaSpan s = SpanOfRange(range);
  if (s.first_table > s.last_table || s.first_row > s.last_row || s.first_column > s.last_column) return;
  uint16_t word = record.Word();
  spans_[word] = s;
  for (int t = s.first_table; t <= s.last_table; ++t) {
    by_first_row_.emplace(t, s.first_row, word);
    by_last_row_.emplace(t, s.last_row, word);
    by_last_column_.emplace(t, s.last_column, word);
  }
}

void RangeFormulaIndex::Remove(HGLOBAL record) {
  auto found = spans_.find(record.Word());
  if (found == spans_.end()) return;
  const FormulaSpan s = found->second;
  for (int t = s.first_table; t <= s.last_table; ++t) {
    by_first_row_.erase(Key{t, s.first_row, record.Word()});
    by_last_row_.erase(Key{t, s.last_row, record.Word()});
    by_last_column_.erase(Key{t, s.last_column, record.Word()});
  }
  spans_.erase(found);
}

const FormulaSpan* RangeFormulaIndex::SpanOf(HGLOBAL record) const {
  auto found = spans_.find(record.Word());
  return found == spans_.end() ? nullptr : &found->second;
}

// A formula that meets the block ends at or after r0, starts at or before r1
// and ends at or after column c0. The three sets are walked in turn, one step
// each, until one of them is exhausted: every answer lies in that one, so the
// cost is bounded by the smallest of the three.
void RangeFormulaIndex::Find(int t, int32_t r0, int32_t r1, int c0, int c1, std::vector<HGLOBAL>* out) const {
  if (r0 > r1 || c0 > c1) return;
  auto endsFrom = by_last_row_.lower_bound(Key{t, r0, 0});
  auto endsTo = by_last_row_.lower_bound(Key{t + 1, INT32_MIN, 0});
  auto startsFrom = by_first_row_.lower_bound(Key{t, INT32_MIN, 0});
  auto startsTo = by_first_row_.upper_bound(Key{t, r1, UINT16_MAX});
  auto columnsFrom = by_last_column_.lower_bound(Key{t, c0, 0});
  auto columnsTo = by_last_column_.lower_bound(Key{t + 1, INT32_MIN, 0});
  auto consider = [&](uint16_t word) {
    const FormulaSpan& s = spans_.at(word);
    if (s.last_row < r0 || s.first_row > r1 || s.last_column < c0 || s.first_column > c1) return;
    out->push_back(HGLOBAL(word));
  };
  while (endsFrom != endsTo && startsFrom != startsTo && columnsFrom != columnsTo) {
    consider(std::get<2>(*endsFrom++));
    consider(std::get<2>(*--startsTo));
    consider(std::get<2>(*columnsFrom++));
  }
}
