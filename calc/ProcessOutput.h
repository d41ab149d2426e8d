// What the data processings share when they write an output worksheet: its
// tables and their names, texts, the numbers they read, and the mean and
// spread of a sample computed so that a large mean does not cancel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Worksheet;

// Adds tables until the worksheet has `count` (or no more can be made).
void EnsureOutputTables(Worksheet* out, int count);
// Names the table from the string of that id.
void NameOutputTable(Worksheet* out, int table, unsigned id);
void SetOutputText(Worksheet* out, int table, int32_t row, int column, const std::string& text);
struct CellRange;
// The curve readers' pairs of the resolved ranges (the point number as x
// with `indexAsX`), dropping pairs with a non-finite value; false when the
// read failed.
bool ReadFinitePairs(const Worksheet* source, const CellRange& x, const CellRange& y, bool indexAsX,
                     std::vector<double>* xs, std::vector<double>* ys);
// A finite number of the cell; texts, blanks and non-finite values are missing.
bool ReadFiniteNumber(const Worksheet* ws, int table, int32_t row, int column, double* v);

struct Moments {
  double mean = 0;
  double squares = 0;  // sum of (v - mean)^2
};
// In two passes, the mean corrected by the first pass's residual sum.
Moments MomentsOf(const std::vector<double>& v);
