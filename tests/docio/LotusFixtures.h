// Lotus WK1 and WK3 streams written from the records' public layouts.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace lotus_fixtures {

inline std::string U16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string Rec(int opcode, const std::string& body) { return U16(opcode) + U16(int(body.size())) + body; }
inline std::string Double(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}
// The 10-byte extended form: 64-bit mantissa with its integer bit, then sign
// and exponent (bias 16383).
inline std::string Extended(double v) {
  int e = 0;
  double m = std::frexp(std::fabs(v), &e);  // v = m * 2^e, m in [0.5, 1)
  uint64_t mantissa = uint64_t(std::ldexp(m, 64));
  std::string s;
  for (int i = 0; i < 8; ++i) s += char(mantissa >> (8 * i));
  return s + U16((v < 0 ? 0x8000 : 0) | (e - 1 + 16383));
}

// WK1 cell bodies: format byte, column, row.
inline std::string Cell1(int row, int column) { return std::string(1, '\xFF') + U16(column) + U16(row); }
// WK3 cell bodies: row, sheet, column.
inline std::string Cell3(int row, int sheet, int column) { return U16(row) + char(sheet) + char(column); }

inline const std::string kEof = Rec(0x01, "");

inline std::string Wk1Fixture() {
  std::string nan_bytes = Double(std::numeric_limits<double>::quiet_NaN());
  return Rec(0x00, U16(0x0406)) + Rec(0x06, U16(0) + U16(0) + U16(2) + U16(5)) +
         Rec(0x0F, Cell1(0, 0) + "^Title" + '\0') + Rec(0x0E, Cell1(1, 0) + Double(1.5)) +
         Rec(0x0E, Cell1(2, 0) + Double(std::numeric_limits<double>::infinity())) +
         Rec(0x0E, Cell1(3, 0) + nan_bytes) + Rec(0x0D, Cell1(4, 0) + U16(-5)) +
         Rec(0x10, Cell1(0, 1) + Double(2.5) + U16(3) + "\x01\x02\x03") +
         Rec(0x0B, std::string(16, 'N') + U16(0) + U16(0) + U16(1) + U16(1)) + Rec(0x0071, "unlisted") + kEof;
}

// Row 0 of sheet 0: column 0 a day-month-year date, column 1 a time, columns
// 2 to 4 (an item with a repeat count of 2) month/day/year. Row 2 of sheet 1
// takes row 0 of sheet 0; row 3 of sheet 0 refers to itself. Row 5 of sheet
// 0: month/day, day-month and month-year.
inline std::string Wk3Fixture() {
  const std::string row0 = std::string("\x72\0\0\0", 4) + std::string("\x77\0\0\0", 4) +
                           std::string("\x79\0\0\x80", 4) + '\x02';
  return Rec(0x00, U16(0x1000)) + Rec(0x13, std::string{0, 0} + U16(0) + row0) +
         Rec(0x13, std::string{1, 2} + U16(2) + U16(0) + U16(0)) +
         Rec(0x13, std::string{0, 2} + U16(3) + U16(0) + U16(3)) +
         Rec(0x13, std::string{0, 0} + U16(5) + std::string("\x7A\0\0\0\x73\0\0\0\x74\0\0\0", 12)) +
         Rec(0x17, Cell3(5, 0, 0) + Extended(34000)) + Rec(0x17, Cell3(5, 0, 1) + Extended(34000)) +
         Rec(0x17, Cell3(5, 0, 2) + Extended(34000)) + Rec(0x17, Cell3(0, 0, 0) + Extended(34000)) +
         Rec(0x17, Cell3(0, 0, 1) + Extended(34000)) + Rec(0x19, Cell3(0, 0, 4) + Extended(34000) + "\x05\x06") +
         Rec(0x17, Cell3(0, 0, 5) + Extended(34000)) + Rec(0x18, Cell3(1, 0, 0) + U16(20)) +
         Rec(0x18, Cell3(1, 0, 1) + U16(19)) + Rec(0x18, Cell3(1, 0, 2) + U16(0xFFFE)) +
         Rec(0x16, Cell3(1, 0, 3) + "'left" + '\0') + Rec(0x14, Cell3(1, 0, 4)) + Rec(0x15, Cell3(1, 0, 5)) +
         Rec(0x17, Cell3(2, 1, 0) + Extended(34000)) + Rec(0x17, Cell3(3, 0, 0) + Extended(7)) +
         Rec(0x17, Cell3(4, 255, 0) + Extended(1)) + Rec(0x17, Cell3(4, 0, 0) + std::string(8, '\x11') + U16(0xFFFF)) +
         Rec(0x17, Cell3(4, 0, 1) + std::string(8, '\x11') + U16(0x7FFE)) + Rec(0x1B, U16(6001) + "xxxx") + kEof;
}

// One number at the last row and column of each of six sheets: 118 bytes
// whose cells would need 16.8 million slots a sheet.
inline std::string FarCellsWk3() {
  std::string wk3 = Rec(0x00, U16(0x1000));
  for (int sheet = 0; sheet < 6; ++sheet) wk3 += Rec(0x17, Cell3(65535, sheet, 255) + Extended(1));
  return wk3 + kEof;
}

}  // namespace lotus_fixtures
