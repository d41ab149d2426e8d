/*
 * Builds block ranges, named variables and parameter rows in the output worksheet, and reads input
 * ranges as a plain list of points. Each parameter row pairs a label and a value with a variable
 * of the same name, which is how formulas find the cell.
 */
#include "calc/RegressionSheet.h"

#include <cmath>

#include "calc/ProcessOutput.h"
#include "calc/SheetVariables.h"
#include "sheet/Worksheet.h"

CellRange SheetBlock(int table, uint8_t flags, int32_t row, int column, int32_t rows, int columns) {
  CellRange r{};
  r.first_table = static_cast<uint8_t>(table);
  r.table_count = 1;
  r.flags = flags;
  r.first_row = row;
  r.first_column = static_cast<int16_t>(column);
  r.row_count = rows;
  r.column_count = static_cast<int16_t>(columns);
  return r;
}

bool DefineBlockVariable(Worksheet* out, const char* name, int table, uint8_t flags, int32_t row, int column,
                         int32_t rows, int columns) {
  return DefineSheetVariable(out, name, SheetBlock(table, flags, row, column, rows, columns)) != 0;
}

void WriteParameterHeaders(Worksheet* out) {
  SetOutputText(out, kParameterTable, 0, 0, "Parameter");
  SetOutputText(out, kParameterTable, 0, 1, "Value");
}

void WriteParameter(Worksheet* out, int32_t row, const std::string& name, double value) {
  SetOutputText(out, kParameterTable, row, 0, name);
  WorksheetSetNumber(out, kParameterTable, row, 1, value);
  DefineBlockVariable(out, name.c_str(), kParameterTable, kRangeFormCell, row, 1, 1, 1);
}

// The first dimension longer than 1 is walked, in the order rows, columns, tables; a 3 by 2 block
// therefore yields only its first column. On false, *v may already hold a non-finite value.
bool RangePointNumber(const Worksheet* ws, const CellRange& range, int32_t i, double* v) {
  bool ok = range.row_count > 1      ? RangeGetNumber(ws, &range, 0, i, 0, v)
            : range.column_count > 1 ? RangeGetNumber(ws, &range, 0, 0, i, v)
            : range.table_count > 1  ? RangeGetNumber(ws, &range, i, 0, 0, v)
                                     : RangeGetNumber(ws, &range, 0, i, 0, v);
  return ok && std::isfinite(*v);
}

// Must test the dimensions in the same order as RangePointNumber, or counts and points would
// disagree. A 1 by 5 row gives 5.
int32_t ShapePointCount(const CellRange& range) {
  return range.row_count > 1      ? range.row_count
         : range.column_count > 1 ? range.column_count
         : range.table_count > 1  ? range.table_count
                                  : 1;
}
