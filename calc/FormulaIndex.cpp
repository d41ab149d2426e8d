#include "calc/FormulaIndex.h"

#include <algorithm>

#include "sheet/RangeFormula.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

FormulaIndex::FormulaIndex(const Worksheet* ws) {
  if (!ws) return;
  // The codes go into one block, read in the order the list gives them.
  std::vector<size_t> offsets, singles;
  for (HGLOBAL item : ws->range_formulas) {
    DataLock<const RangeFormula> rf(item);
    if (!rf) continue;
    IndexedFormula f{rf->range, item, nullptr, 0};
    offsets.push_back(codes_.size());
    f.length = static_cast<uint16_t>(
        std::min<DWORD>(rf->code_length, GlobalSize(item) - static_cast<DWORD>(sizeof(RangeFormula))));
    codes_.insert(codes_.end(), RangeFormulaCode(rf.get()), RangeFormulaCode(rf.get()) + f.length);
    const CellRange& r = f.range;
    size_t i = formulas_.size();
    formulas_.push_back(f);
    if (r.table_count == 1 && r.row_count == 1 && r.column_count == 1)
      singles.push_back(i);
    else
      blocks_.push_back(i);
  }
  IndexSingles(singles);
  for (size_t i = 0; i < formulas_.size(); ++i)
    if (formulas_[i].length) formulas_[i].code = codes_.data() + offsets[i];
}

void FormulaIndex::IndexSingles(const std::vector<size_t>& singles) {
  if (singles.empty()) return;
  int bits = 1;
  while ((size_t{1} << bits) < 2 * singles.size()) ++bits;
  mask_ = (size_t{1} << bits) - 1;
  singleKeys_.assign(size_t{1} << bits, kNoKey);
  singleFormulas_.assign(size_t{1} << bits, 0);
  for (size_t i : singles) {
    const CellRange& r = formulas_[i].range;
    const uint64_t key = Key(r.first_table, r.first_row, r.first_column);
    size_t at = Slot(key);
    while (singleKeys_[at] != kNoKey && singleKeys_[at] != key) at = (at + 1) & mask_;
    if (singleKeys_[at] == key) continue;
    singleKeys_[at] = key;
    singleFormulas_[at] = static_cast<uint32_t>(i);
  }
}

const IndexedFormula* FormulaIndex::Find(int table, int32_t row, int column) const {
  if (!blocks_.empty()) {
    const IndexedFormula& last = formulas_[blocks_[lastBlock_]];
    if (RangeContains(table, row, column, last.range)) return &last;
  }
  if (!singleKeys_.empty()) {
    const uint64_t key = Key(table, row, column);
    for (size_t at = Slot(key); singleKeys_[at] != kNoKey; at = (at + 1) & mask_)
      if (singleKeys_[at] == key) return &formulas_[singleFormulas_[at]];
  }
  for (size_t k = 0; k < blocks_.size(); ++k) {
    if (RangeContains(table, row, column, formulas_[blocks_[k]].range)) {
      lastBlock_ = k;
      return &formulas_[blocks_[k]];
    }
  }
  return nullptr;
}
