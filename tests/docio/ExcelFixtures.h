// Excel BIFF2 to BIFF4 streams written from the records' public layouts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace excel_fixtures {

// Low byte first, and only the low 16 bits of v are kept: 34000 (0x84D0) gives D0 84.
inline std::string U16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string U32(uint32_t v) { return U16(int(v & 0xFFFF)) + U16(int(v >> 16)); }
// The length counts the body alone, not these four leading bytes, and is cut to 16 bits, so a body
// must stay below 65536 bytes.
inline std::string Rec(int type, const std::string& body) { return U16(type) + U16(int(body.size())) + body; }
// Copies the host's own byte order, so the streams are right only on a little-endian machine.
inline std::string Double(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}

// BOF bodies: version word, substream type (0x10 worksheet, 0x20 chart, 0x100 workbook).
inline std::string Bof2(int stream = 0x10) { return Rec(0x0009, U16(2) + U16(stream)); }
// Here and in Bof4 the version word is 0, so the record type alone tells the version.
inline std::string Bof3(int stream = 0x10) { return Rec(0x0209, U16(0) + U16(stream)); }
inline std::string Bof4(int stream = 0x10) { return Rec(0x0409, U16(0) + U16(stream) + U16(0)); }
inline const std::string kEof = Rec(0x000A, "");

// BIFF2 cells: row, column, 3 attribute bytes.
inline std::string Cell2(int row, int column) { return U16(row) + U16(column) + std::string(3, '\0'); }
// BIFF3/4 cells: row, column, XF index.
inline std::string Cell3(int row, int column, int xf) { return U16(row) + U16(column) + U16(xf); }

// The length is a single byte, so text may have at most 255 characters; Label uses two bytes.
inline std::string Format4(int index, const std::string& text) { return Rec(0x041E, U16(index) + char(text.size()) + text); }
// The format index is the second of 12 bytes. The record holds no number of its own: its place in
// the stream is its XF index.
inline std::string Xf4(int format) { return Rec(0x0443, std::string(1, '\0') + char(format) + std::string(10, '\0')); }
inline std::string Number(int row, int column, int xf, double v) { return Rec(0x0203, Cell3(row, column, xf) + Double(v)); }
inline std::string Label(int row, int column, const std::string& text) {
  return Rec(0x0204, Cell3(row, column, 0) + U16(int(text.size())) + text);
}
// A FORMULA result whose top word 0xFFFF marks it special: type byte, value byte.
inline std::string Special(int type, int value) { return std::string{char(type), 0, char(value), 0, 0, 0, '\xFF', '\xFF'}; }
// Result, flags, formula length 1 and a token the reader never looks at.
inline std::string Formula4(int row, int column, int xf, const std::string& result) {
  return Rec(0x0406, Cell3(row, column, xf) + result + U16(0) + U16(1) + "\x17");
}
// Both lengths come before both texts: one byte for the name, two for the formula.
inline std::string Name(const std::string& name, const std::string& formula) {
  return Rec(0x0218, U16(0) + char(0) + char(name.size()) + U16(int(formula.size())) + name + formula);
}

// Formats 0 General, 1 0.00, 2 m/d/yy, 3 h:mm; XF n names format n.
inline std::string Biff4Lists() {
  // The XF records must stay in this order, since cells refer to them by position.
  return Format4(0, "General") + Format4(1, "0.00") + Format4(2, "m/d/yy") + Format4(3, "h:mm") + Xf4(0) + Xf4(1) +
         Xf4(2) + Xf4(3);
}

// The 0x027E cells pack a number in 32 bits: bit 1 marks an integer in the upper 30 bits, bit 0 a
// division by 100. So 3078 is 769, 3079 is 7.69, and 0x3FF00000, with neither bit, is the top half
// of the double 1.0. The 0x0207 string must directly follow the formula whose Special(0, 0) result
// announces it.
inline std::string Biff4Fixture() {
  return Bof4() + Rec(0x0042, U16(437)) + Biff4Lists() + Rec(0x0200, U16(0) + U16(6) + U16(0) + U16(4) + U16(0)) +
         Number(0, 0, 2, 34000) + Number(0, 1, 1, 34000) + Number(0, 2, 3, 34000.75) +
         Rec(0x027E, Cell3(1, 0, 0) + U32(3078)) + Rec(0x027E, Cell3(1, 1, 0) + U32(3079)) +
         Rec(0x027E, Cell3(1, 2, 0) + U32(0x3FF00000)) + Label(2, 0, "biff5") + Rec(0x0099, "unlisted") +
         Rec(0x0205, Cell3(3, 0, 0) + "\x07\x01") + Rec(0x0205, Cell3(3, 1, 0) + "\x30\x01") +
         Rec(0x0205, Cell3(3, 2, 0) + std::string("\x01\x00", 2)) + Formula4(4, 0, 0, Special(0, 0)) + Rec(0x0207, U16(3) + "sum") +
         Formula4(4, 1, 0, Double(2.5)) + Formula4(4, 2, 0, Special(2, 7)) + Formula4(4, 3, 0, Special(1, 1)) +
         Rec(0x0201, Cell3(5, 0, 0)) + Name("Corner", "\x24" + U16(0) + char(0)) +
         Name("Block", "\x25" + U16(0) + U16(5) + char(0) + char(3)) + kEof;
}

// Formula flags, formula length and string lengths take one byte each here, where BIFF4 cells use
// two. 65535 is the largest value the integer cell can hold.
inline std::string Biff2Fixture() {
  return Bof2() + Rec(0x0002, Cell2(0, 0) + U16(65535)) + Rec(0x0003, Cell2(0, 1) + Double(-2.25)) +
         Rec(0x0004, Cell2(1, 0) + char(5) + "hello") + Rec(0x0005, Cell2(1, 1) + std::string("\x01\x00", 2)) +
         Rec(0x0005, Cell2(1, 2) + "\x2A\x01") +
         Rec(0x0006, Cell2(2, 0) + Special(0, 0) + char(0) + char(1) + "\x17") + Rec(0x0007, char(4) + std::string("text")) +
         Rec(0x0006, Cell2(2, 1) + Double(4.5) + char(0) + char(1) + "\x17") + kEof;
}

}  // namespace excel_fixtures
