/*
 * Turns cell and range references into text and back. The text counts from 1 or A while the ranges
 * hold indexes from 0, so both directions shift by one. Reading a range tries a sheet variable
 * name first, then one address, then a second after a colon; RangeRefOrVariableText likewise
 * prefers a variable's name when writing. ParseCellAddress and ParseRangeRef take a prefix and
 * answer its length, which ParseRangeText uses to insist on the whole text.
 */
#include "calc/CellReference.h"

#include <cstdio>
#include <cstring>

#include "calc/FormulaNumber.h"
#include "calc/SheetVariables.h"

namespace {

constexpr size_t kMaxAddress = 39;
// Column values count from 1 and must stay below this: BZR is (2 * 26 + 26) * 26 + 18 = 2046 and
// is read, BZS is refused.
constexpr int kColumnValueLimit = 2047;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendColumnLetters(std::string& out, int column) {
  char letters[kColumnLettersSize];
  out += ColumnLetters(column, letters);
}

void AppendCell(std::string& out, int table, int32_t row, int column, bool tableAbs, bool columnAbs, bool rowAbs) {
  if (tableAbs) out += '$';
  out += 'T';
  out += std::to_string(table + 1);
  if (columnAbs) out += '$';
  AppendColumnLetters(out, column);
  if (rowAbs) out += '$';
  out += std::to_string(static_cast<long>(row) + 1);
}

// Column letters and row digits after an optional table part, from `p`.
bool ParseColumnRow(const char* copy, size_t& i, int* column, int32_t* row, int& flags) {
  if (copy[i] == '$') {
    flags |= kAddrColumnAbs;
    ++i;
  }
  if (!IsUpperLetter(copy[i])) return false;
  int value = 0;
  while (IsUpperLetter(copy[i])) {
    // Letters are digits from 1 to 26 with no zero: AB is 1 * 26 + 2 = 28, column index 27. The
    // limit is tested at each letter, so the value cannot overflow.
    value = value * 26 + (copy[i] - 'A' + 1);
    if (value >= kColumnValueLimit) return false;
    ++i;
  }
  if (copy[i] == '$') {
    flags |= kAddrRowAbs;
    ++i;
  }
  if (!IsDigit(copy[i])) return false;
  int64_t number = 0;
  while (IsDigit(copy[i])) {
    number = number * 10 + (copy[i] - '0');
    if (number - 1 > kMaxRow) return false;
    ++i;
  }
  if (number < 1) return false;
  *column = value - 1;
  *row = static_cast<int32_t>(number - 1);
  return true;
}

}  // namespace

std::string FormatRangeRef(const CellRange& r) {
  std::string out;
  AppendCell(out, r.first_table, r.first_row, r.first_column, r.flags & kRangeFirstTableAbs,
             r.flags & kRangeFirstColumnAbs, r.flags & kRangeFirstRowAbs);
  // A range marked kRangeIsRange keeps both corners even when it covers one cell, so T1A1:T1A1
  // does not shrink to T1A1.
  bool single = !(r.flags & kRangeIsRange) && r.table_count <= 1 && r.row_count <= 1 && r.column_count <= 1;
  if (single) return out;
  out += ':';
  AppendCell(out, RangeLastTable(r), RangeLastRow(r), RangeLastColumn(r), r.flags & kRangeLastTableAbs,
             r.flags & kRangeLastColumnAbs, r.flags & kRangeLastRowAbs);
  return out;
}

char* FormatRangeRef(char* buffer, size_t size, const CellRange& range) {
  if (!buffer || size == 0) return buffer;
  std::snprintf(buffer, size, "%s", FormatRangeRef(range).c_str());
  return buffer;
}

int ParseCellAddress(const char* text, int* table, int32_t* row, int* column, size_t* length, bool* noTable) {
  if (!text) return 0;
  char copy[kMaxAddress + 1];
  size_t n = 0;
  while (n < kMaxAddress && text[n]) {
    copy[n] = Upper(text[n]);
    ++n;
  }
  copy[n] = 0;

  int flags = 0;
  size_t i = 0;
  int t = 0;
  bool withTable = false;
  if (copy[0] == '$') {
    flags |= kAddrTableAbs;
    i = 1;
  }
  // T can open a table part or be the column: T5B3 is cell B3 on table index 4, but T5 has no
  // column after its digits and is read as column T, row 5.
  if (copy[i] == 'T' && IsDigit(copy[i + 1])) {
    size_t j = i + 1;
    int number = 0;
    while (IsDigit(copy[j]) && number <= 255) number = number * 10 + (copy[j++] - '0');
    if (number >= 1 && number <= 255 && !IsDigit(copy[j]) && (copy[j] == '$' || IsUpperLetter(copy[j]))) {
      t = number - 1;
      withTable = true;
      i = j;
    }
  }
  if (!withTable) {
    // No table part: read from the start as a cell; a leading '$' marks the column.
    flags = 0;
    i = 0;
  }
  int c = 0;
  int32_t r = 0;
  if (!ParseColumnRow(copy, i, &c, &r, flags)) return 0;
  if (table) *table = t;
  if (row) *row = r;
  if (column) *column = c;
  if (length) *length = i;
  if (noTable) *noTable = !withTable;
  // The parsed bit keeps a plain A1 from answering 0, which means failure.
  return flags | kCellAddressParsed;
}

int ParseRangeRef(const Worksheet* ws, const char* text, CellRange* range, size_t* length, bool* noTable) {
  if (!text) return 0;
  unsigned char c0 = static_cast<unsigned char>(text[0]);
  if (ws && ((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z') || c0 == '_' || c0 >= 0x80)) {
    size_t n = 0;
    while (n < 128 && IsFormulaNameChar(static_cast<unsigned char>(text[n]))) ++n;
    std::string name(text, n);
    CellRange found;
    if (GetSheetVariableRange(ws, name.c_str(), &found)) {
      if (range) *range = found;
      if (length) *length = n;
      if (noTable) *noTable = false;
      return 1;
    }
  }
  int t1, c1;
  int32_t r1;
  size_t len1;
  bool noTable1;
  int f1 = ParseCellAddress(text, &t1, &r1, &c1, &len1, &noTable1);
  if (!f1) return 0;
  CellRange out{};
  size_t used = len1;
  if (text[len1] == ':') {
    int t2, c2;
    int32_t r2;
    size_t len2;
    bool noTable2;
    int f2 = ParseCellAddress(text + len1 + 1, &t2, &r2, &c2, &len2, &noTable2);
    // A1:T2B3 is refused, as a table on the second cell needs one on the first; T2A1:B3 puts both
    // cells on table 2.
    if (!f2 || (noTable1 && !noTable2)) return 0;
    if (!noTable1 && noTable2) t2 = t1;
    // Each axis is sorted on its own, so the corners may come in either order: A5:B2 gives first
    // row 1 with 4 rows and first column 0 with 2.
    int tl = t1 < t2 ? t1 : t2, th = t1 < t2 ? t2 : t1;
    int32_t rl = r1 < r2 ? r1 : r2, rh = r1 < r2 ? r2 : r1;
    int cl = c1 < c2 ? c1 : c2, ch = c1 < c2 ? c2 : c1;
    out.first_table = static_cast<uint8_t>(tl);
    // An end at the last table, row or column is stored as the open count in place of a number.
    out.table_count = th >= kMaxTable ? kOpenTables : static_cast<uint8_t>(th - tl + 1);
    out.first_row = rl;
    out.row_count = rh >= kMaxRow ? kOpenRows : rh - rl + 1;
    out.first_column = static_cast<int16_t>(cl);
    out.column_count = ch >= kMaxColumn ? kOpenColumns : static_cast<int16_t>(ch - cl + 1);
    // The low three bits hold the first cell's marks, and the second's are shifted up by 4; the
    // mask drops the parsed bit. $A1:B$2 gives 0x01 and 0x20, plus the range bit.
    out.flags = static_cast<uint8_t>((f1 & 7) | ((f2 & 7) << 4) | kRangeIsRange);
    used = len1 + 1 + len2;
  } else {
    out.first_table = static_cast<uint8_t>(t1);
    out.table_count = 1;
    out.first_row = r1;
    out.row_count = 1;
    out.first_column = static_cast<int16_t>(c1);
    out.column_count = 1;
    // One cell lends its marks to both corners, and the range bit is not added, so that it is
    // written back as one cell.
    out.flags = static_cast<uint8_t>((f1 & 7) | ((f1 & 7) << 4));
  }
  if (range) *range = out;
  if (length) *length = used;
  if (noTable) *noTable = noTable1;
  return 1;
}

int ParseRangeText(const Worksheet* ws, const char* text, CellRange* range) {
  if (!ws || !text) return 0;
  size_t used = 0;
  CellRange r;
  if (!ParseRangeRef(ws, text, &r, &used, nullptr) || text[used] != 0) return 0;
  if (range) *range = r;
  return 1;
}

// Sorts each pair as ParseRangeRef does, but takes each count straight from the difference, with
// no case for open ends: rows 7 and 3 give first row 3 and 5 rows.
void MakeCellRange(int table1, int table2, int32_t row1, int32_t row2, int column1, int column2,
                   int flags1, int flags2, bool forceRange, CellRange* out) {
  if (!out) return;
  CellRange r{};
  r.flags = static_cast<uint8_t>((flags1 & 7) | ((flags2 & 7) << 4) | (forceRange ? kRangeIsRange : 0));
  r.first_table = static_cast<uint8_t>(table1 < table2 ? table1 : table2);
  r.table_count = static_cast<uint8_t>((table1 < table2 ? table2 - table1 : table1 - table2) + 1);
  r.first_row = row1 < row2 ? row1 : row2;
  r.row_count = (row1 < row2 ? row2 - row1 : row1 - row2) + 1;
  r.first_column = static_cast<int16_t>(column1 < column2 ? column1 : column2);
  r.column_count = static_cast<int16_t>((column1 < column2 ? column2 - column1 : column1 - column2) + 1);
  *out = r;
}

int RangeRefOrVariableText(const Worksheet* ws, std::string* out, const CellRange& range, size_t maxLength) {
  std::string name;
  if (ws && FindSheetVariableByRange(ws, range, &name)) {
    if (name.size() > maxLength) name.resize(maxLength);
    if (out) *out = name;
    return 1;
  }
  std::string text = FormatRangeRef(range);
  if (text.size() > maxLength) text.resize(maxLength);
  if (out) *out = text;
  return 0;
}
