// The records new objects and new text start from, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dialogs/DefaultRecords.h"

namespace {

// Two upper-case digits a byte, in memory order, so 16-bit values appear low byte first: 480 is
// 0x01E0 and reads "E001".
std::string HexOf(const void* data, size_t size) {
  std::string out;
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", p[i]);
    out += b;
  }
  return out;
}

// Covers sizeof the whole record, so a changed size or field order fails as well as a changed
// value.
template <typename T>
std::string HexOf(const T& record) {
  return HexOf(&record, sizeof record);
}

// Counts bytes, not digits: Zeros(27) is 54 characters. With the 5 letters of "Arial" that fills a
// face name of 32 bytes, as 26 does after "Symbol".
std::string Zeros(size_t bytes) { return std::string(bytes * 2, '0'); }

// Height 480, weight 700, out precision 7, quality 2, pitch and family 0x22,
// face "Arial".
const std::string kDefaultFont =
    std::string("E001" "0000" "0000" "0000" "BC02") + "00000000" "07000222" "417269616C" + Zeros(27);

TEST(DefaultRecordsTest, BytesOfEachRecord) {
  const DefaultRecords& r = AppDefaultRecords();
  FontRecord symbol;
  InitSymbolFont(&symbol);
  ParagraphLayout layout;
  InitParagraphLayout(&layout);
  // The sixteen words that end the paragraph format step by 720: "D002" is 720, "A005" is 1440,
  // and so on up to "002D", 11520.
  struct Case {
    const char* name;
    std::string got, want;
  } cases[] = {
      {"font", HexOf(r.font), kDefaultFont},
      {"symbol font", HexOf(symbol),
       std::string("6801" "0000" "0000" "0000" "BC02") + "00000002" "00000212" "53796D626F6C" + Zeros(26)},
      {"character format", HexOf(r.charFormat), "E0010000000001" + Zeros(9)},
      {"paragraph layout", HexOf(layout), "E0010000000001" + Zeros(9)},
      {"text colour", HexOf(r.textColor), Zeros(16)},
      {"paragraph format", HexOf(r.paragraph),
       Zeros(7) + "01" + Zeros(2) + Zeros(32) + "D002" "A005" "7008" "400B" "100E" "E010" "B013" "8016" "5019" "201C" "F01E"
           "C021" "9024" "6027" "302A" "002D"},
      {"line style", HexOf(r.line), "FFFFFFFFFFFFFFFF2001" "3500" "1400" "0A00" "00000000" "FFFFFF00" + Zeros(8)},
      {"fill style", HexOf(r.fill), "00000100" "00000000" "FFFFFF00" "A0050000" "A0050000" + Zeros(12)},
  };
  // EXPECT lets the loop go on, so one wrong record does not hide the others.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

}  // namespace
