/*
 * Finds the range formula that covers a given cell. The constructor copies all formula codes into
 * one block and sorts the formulas into two groups. Formulas of a single cell go into a hash table
 * with open addressing; larger ones are split into column runs sorted by position, or kept in a
 * short list when they span too many columns. Find tries the block that matched last, then the
 * hash table, then the runs and the list.
 */
#include "calc/FormulaIndex.h"

#include <algorithm>
#include <tuple>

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
    // The length is limited to what the block holds after its header, so a stored length that is
    // too large does not read past it.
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
  IndexBlocks();
  // The code pointers are set only now, because codes_ may have moved its storage while it grew.
  for (size_t i = 0; i < formulas_.size(); ++i)
    if (formulas_[i].length) formulas_[i].code = codes_.data() + offsets[i];
}

void FormulaIndex::IndexSingles(const std::vector<size_t>& singles) {
  if (singles.empty()) return;
  // The table gets at least twice as many slots as entries, so 5 formulas get 16. Some slots thus
  // stay empty, which is what ends an unsuccessful search.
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
    // When two formulas claim the same cell, the earlier one in the list keeps it.
    if (singleKeys_[at] == key) continue;
    singleKeys_[at] = key;
    singleFormulas_[at] = static_cast<uint32_t>(i);
  }
}

namespace {

// A block runs down this many columns at most before it is looked through
// by itself.
constexpr int64_t kMaxBlockRuns = 256;

}  // namespace

void FormulaIndex::IndexBlocks() {
  for (size_t k = 0; k < blocks_.size(); ++k) {
    const CellRange& r = formulas_[blocks_[k]].range;
    const int lastTable = RangeLastTable(r), lastColumn = RangeLastColumn(r);
    const int32_t lastRow = RangeLastRow(r);
    if (lastTable < r.first_table || lastColumn < r.first_column || lastRow < r.first_row) continue;
    // The limit counts columns over all tables: 2 tables of 200 columns make 400 runs, so such a
    // block goes to the wide list.
    if (int64_t{lastTable - r.first_table + 1} * (lastColumn - r.first_column + 1) > kMaxBlockRuns) {
      wideBlocks_.push_back(k);
      continue;
    }
    for (int t = r.first_table; t <= lastTable; ++t)
      for (int c = r.first_column; c <= lastColumn; ++c) runs_.push_back(BlockRun{t, c, r.first_row, lastRow, 0, k});
  }
  std::sort(runs_.begin(), runs_.end(), [](const BlockRun& a, const BlockRun& b) {
    return std::tie(a.table, a.column, a.firstRow, a.block) < std::tie(b.table, b.column, b.firstRow, b.block);
  });
  for (size_t i = 0; i < runs_.size(); ++i) {
    BlockRun& run = runs_[i];
    const bool sameColumn = i > 0 && runs_[i - 1].table == run.table && runs_[i - 1].column == run.column;
    // The reach is the lowest row covered by this run or any earlier one in its column. Runs over
    // rows 1 to 50 and 10 to 12 both get a reach of 50.
    run.reach = sameColumn ? std::max(runs_[i - 1].reach, run.lastRow) : run.lastRow;
  }
}

// The place in blocks_ of the first block holding the cell, or blocks_.size().
size_t FormulaIndex::FirstBlockHolding(int table, int32_t row, int column) const {
  size_t first = blocks_.size();
  // Finds the first run starting beyond the cell, so every candidate in the cell's column lies
  // before it.
  auto after = std::upper_bound(runs_.begin(), runs_.end(), std::make_tuple(table, column, row),
                                [](const std::tuple<int, int, int32_t>& cell, const BlockRun& run) {
                                  return cell < std::make_tuple(run.table, run.column, run.firstRow);
                                });
  while (after != runs_.begin()) {
    const BlockRun& run = *--after;
    // Once the reach falls short of the row, no earlier run can hold the cell. For row 30 in the
    // example of IndexBlocks, the run 10 to 12 misses but its reach of 50 leads on to the run 1 to
    // 50.
    if (run.table != table || run.column != column || run.reach < row) break;
    if (run.lastRow >= row) first = std::min(first, run.block);
  }
  for (size_t k : wideBlocks_) {
    // The wide list is in ascending order, so nothing from here on can come before the block
    // already found.
    if (k >= first) break;
    if (RangeContains(table, row, column, formulas_[blocks_[k]].range)) return k;
  }
  return first;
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
  const size_t k = FirstBlockHolding(table, row, column);
  if (k == blocks_.size()) return nullptr;
  // Remembered even though the method is const, so that a following lookup in the same block ends
  // at the first test.
  lastBlock_ = k;
  return &formulas_[blocks_[k]];
}
