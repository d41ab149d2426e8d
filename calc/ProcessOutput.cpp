/*
 * Gives the data processings their common access to worksheets: preparing output tables, reading
 * finite numbers and pairs, and taking the mean and squared deviations of a sample. The functions
 * keep no state between calls.
 */
#include "calc/ProcessOutput.h"

#include <cmath>

#include "calc/DataSeam.h"
#include "calc/FormulaMessages.h"
#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"

void EnsureOutputTables(Worksheet* out, int count) {
  int table = 0;
  while (WorksheetTableCount(out) < count && WorksheetAddTable(out, 1, 1, &table)) {
  }
}

void NameOutputTable(Worksheet* out, int table, unsigned id) { SetTableName(FormulaString(id).c_str(), out, table); }

void SetOutputText(Worksheet* out, int table, int32_t row, int column, const std::string& text) {
  WorksheetSetText(out, table, row, column, text.c_str());
}

bool ReadFiniteNumber(const Worksheet* ws, int table, int32_t row, int column, double* v) {
  return WorksheetGetNumber(ws, table, row, column, v) && std::isfinite(*v);
}

Moments MomentsOf(const std::vector<double>& v) {
  Moments m;
  if (v.empty()) return m;
  double sum = 0;
  for (double x : v) sum += x;
  double mean = sum / v.size();
  // In exact arithmetic this sum would be 0; what is left is the rounding error of the mean, which
  // is then added back.
  double residual = 0;
  for (double x : v) residual += x - mean;
  m.mean = mean + residual / v.size();
  for (double x : v) m.squares += (x - m.mean) * (x - m.mean);
  return m;
}

bool ReadFinitePairs(const Worksheet* source, const CellRange& x, const CellRange& y, bool indexAsX,
                     std::vector<double>* xs, std::vector<double>* ys) {
  auto read = AppDataVariableServices().readXYZTriples;
  if (!read) return false;
  // Both start out null, so the clean-up frees just the blocks that were handed over, even after a
  // failed read.
  HGLOBAL hx{}, hy{};
  int32_t count = 0;
  bool ok = read(source, x, y, nullptr, indexAsX ? kReadIndexAsX : 0, 0, 0, 0, &hx, &hy, nullptr, &count) != 0;
  if (ok && count > 0) {
    // The locks end with this block, before the memory is freed.
    DataLock<const double> vx(hx), vy(hy);
    for (int32_t k = 0; k < count; ++k) {
      if (!std::isfinite(vx.get()[k]) || !std::isfinite(vy.get()[k])) continue;
      xs->push_back(vx.get()[k]);
      ys->push_back(vy.get()[k]);
    }
  }
  for (HGLOBAL h : {hx, hy})
    if (h) GlobalFree(h);
  return ok;
}
