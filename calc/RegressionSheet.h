// What the curve and surface regressions share when they write their live
// worksheet: the named cells of the parameters, the variables over the
// sample tables and the formula text, built within its fixed buffer.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/CellRange.h"

class Worksheet;

// The parameters' table.
constexpr int kParameterTable = 1;

CellRange SheetBlock(int table, uint8_t flags, int32_t row, int column, int32_t rows, int columns);
// A named variable over the block; false when memory failed.
bool DefineBlockVariable(Worksheet* out, const char* name, int table, uint8_t flags, int32_t row, int column,
                         int32_t rows, int columns);
// "Parameter" and "Value" over the parameters' table.
void WriteParameterHeaders(Worksheet* out);
// Parameter `row`: its name and value, and a variable of that name for the cell.
void WriteParameter(Worksheet* out, int32_t row, const std::string& name, double value);

// A formula text that takes a term only while it and its terminator fit in
// the buffer the formula is built in.
class FormulaTextBuffer {
 public:
  static constexpr size_t kBytes = 4096;
  explicit FormulaTextBuffer(const std::string& start) { Append(start); }
  void Append(const std::string& term) {
    if (text_.size() + term.size() + 1 <= kBytes) text_ += term;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The number at point `i` of a resolved range, walked by its shape (down a
// column, along a row, or through tables); false when it holds no finite number.
bool RangePointNumber(const Worksheet* ws, const CellRange& range, int32_t i, double* v);
// The number of points of a resolved range by its shape.
int32_t ShapePointCount(const CellRange& range);
