// The range formulas of a worksheet with a copy of their code, taken at one
// moment: finding the formula over a cell without walking the list.
#pragma once

#include <cstdint>
#include <unordered_map>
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
  std::vector<IndexedFormula> formulas_;
  std::vector<uint8_t> codes_;                     // every formula's code end to end
  std::unordered_map<uint64_t, size_t> singles_;  // one-cell formulas by their cell
  std::vector<size_t> blocks_;                     // the others
  mutable size_t lastBlock_ = 0;
};
