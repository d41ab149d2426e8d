// The range formulas of a worksheet with a copy of their code, taken at one
// moment: finding the formula over a cell without walking the list.
#pragma once

#include <cstdint>
#include <vector>

#include "sheet/CellRange.h"
#include "win/kernel.h"

class Worksheet;

struct IndexedFormula {
  CellRange range;
  HGLOBAL record;
  const uint8_t* code;  // into the index's own copy
  uint16_t length;
};

class FormulaIndex {
 public:
  explicit FormulaIndex(const Worksheet* ws);
  FormulaIndex(const FormulaIndex&) = delete;
  FormulaIndex& operator=(const FormulaIndex&) = delete;

  size_t size() const { return formulas_.size(); }
  const IndexedFormula& at(size_t i) const { return formulas_[i]; }
  // The formula whose range holds the cell, or null.
  const IndexedFormula* Find(int table, int32_t row, int column) const;

 private:
  static uint64_t Key(int table, int32_t row, int column) {
    return (uint64_t(uint8_t(table)) << 48) | (uint64_t(uint32_t(row)) << 16) | uint16_t(column);
  }
  static constexpr uint64_t kNoKey = ~uint64_t{0};  // no cell has it: the table takes 8 bits
  // Rows next to one another in a column take slots next to one another, so
  // that a walk down a column reads the table in order; columns and tables
  // start far apart.
  size_t Slot(uint64_t key) const {
    const uint64_t row = (key >> 16) & 0xFFFFFFFFu, column = key & 0xFFFF, table = key >> 48;
    return static_cast<size_t>((row + column * 0x9E3779B1u + table * 0x85EBCA77u) & mask_);
  }
  void IndexSingles(const std::vector<size_t>& singles);
  void IndexBlocks();
  size_t FirstBlockHolding(int table, int32_t row, int column) const;

  std::vector<IndexedFormula> formulas_;
  std::vector<uint8_t> codes_;  // every formula's code end to end
  // One-cell formulas by their cell, the first of a cell kept: open
  // addressing in a table at most half full, each step a probe of the next
  // slot, so that a lookup among many costs a cache line or two.
  std::vector<uint64_t> singleKeys_;
  std::vector<uint32_t> singleFormulas_;
  size_t mask_ = 0;
  std::vector<size_t> blocks_;  // the others
  mutable size_t lastBlock_ = 0;
  // The others' cells as runs down one column of one table, in order of
  // table, column and first row, each with its block's place in blocks_ and
  // the furthest last row of the runs up to it in its column (so that a
  // walk back stops where no earlier run reaches the row). A block of more
  // columns than a few hundred is looked through by itself.
  struct BlockRun {
    int table, column;
    int32_t firstRow, lastRow, reach;
    size_t block;
  };
  std::vector<BlockRun> runs_;
  std::vector<size_t> wideBlocks_;  // places in blocks_, in order
};
