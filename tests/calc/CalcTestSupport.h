// Helpers shared by the formula tests: code built record by record, parsing
// into bytes, worksheets with cells, and what the user was shown.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "calc/FormulaCode.h"
#include "calc/FormulaError.h"
#include "calc/FormulaParser.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Rec(uint8_t op, const void* payload = nullptr, uint16_t n = 0) {
  Bytes b{op, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
  const auto* p = static_cast<const uint8_t*>(payload);
  b.insert(b.end(), p, p + n);
  return b;
}
inline Bytes Num(double v) { return Rec(kOpNumber, &v, 8); }
inline Bytes Op(uint8_t op) { return Rec(op); }
inline Bytes Fn(uint16_t code, uint16_t argc) {
  FunctionCall c{code, argc};
  return Rec(kOpFunction, &c, 4);
}
inline Bytes RefRec(const CellRange& r) { return Rec(kOpReference, &r, 16); }
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One cell of table t, 0-based, all parts relative.
inline CellRange Cell(int t, int32_t row, int column, uint8_t flags = 0) {
  CellRange r{};
  r.first_table = static_cast<uint8_t>(t);
  r.table_count = 1;
  r.flags = flags;
  r.first_row = row;
  r.row_count = 1;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = 1;
  return r;
}
inline CellRange Block(int t, int32_t row, int column, int32_t rows, int columns, uint8_t flags = kRangeIsRange) {
  CellRange r = Cell(t, row, column, flags);
  r.row_count = rows;
  r.column_count = static_cast<int16_t>(columns);
  return r;
}

struct Parsed {
  bool ok = false;
  Bytes code;
  CellRange target{};
  CFormulaError error;
};

inline Parsed Parse(const char* text, const Worksheet* ws = nullptr, class FormulaVariableTable* vars = nullptr,
                    uint8_t table = 0) {
  Parsed p;
  InitFormulaError(&p.error, 0, HWND());
  uint16_t length = 0;
  HGLOBAL h = ParseFormula(ws, vars, text, table, &p.target, &length, &p.error);
  if (!h) return p;
  p.ok = true;
  if (DataLock<const uint8_t> bytes(h); bytes) p.code.assign(bytes.get(), bytes.get() + length);
  GlobalFree(h);
  return p;
}

// The string-table text of an id.
std::string StringText(unsigned id);
// What was shown since the last Clear: warning boxes, and the message bar's
// text when one was set.
std::vector<std::string> ShownBoxes();
std::vector<std::string> ShownStatus();
void ClearShown();
// The answer the next boxes give (IDOK, IDCANCEL ...).
void AnswerBoxesWith(int answer);

// A worksheet of one table; deleted with the fixture.
struct SheetFixture {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  ~SheetFixture() { WorksheetDelete(ws); }
  void Set(int32_t row, int column, double v, int table = 0) { WorksheetSetNumber(ws, table, row, column, v); }
  void SetText(int32_t row, int column, const char* s, int table = 0) { WorksheetSetText(ws, table, row, column, s); }
  double Number(int32_t row, int column, int table = 0) const {
    double v = -12345;
    WorksheetGetNumber(ws, table, row, column, &v);
    return v;
  }
  std::string Text(int32_t row, int column, int table = 0) const {
    char buf[256] = {};
    WorksheetGetText(ws, table, row, column, buf, sizeof buf);
    return buf;
  }
};
