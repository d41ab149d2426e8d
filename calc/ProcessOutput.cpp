#include "calc/ProcessOutput.h"

#include <cmath>

#include "calc/FormulaMessages.h"
#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"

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
  double residual = 0;
  for (double x : v) residual += x - mean;
  m.mean = mean + residual / v.size();
  for (double x : v) m.squares += (x - m.mean) * (x - m.mean);
  return m;
}
