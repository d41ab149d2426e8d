/*
 * Checks byte conversions and system metrics against literal values. Code page 1252 is tested in
 * both directions, with a flag that tells whether the conversion lost anything, and then through
 * its letter cases and its comparison without case. The symbol table and the metrics are plain
 * lookups that answer 0 for what they do not know. Most tests walk a table of cases and print the
 * failing byte or index, and none depends on another.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/base/Cp1252.h"
#include "win/base/SymbolEncoding.h"
#include "win/base/SystemMetrics.h"

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  bool exact = false;
  // The flag starts out false, so the call itself has to set it. Bytes 1252 leaves undefined must
  // survive too: 0x81 becomes U+0081 and comes back.
  EXPECT_EQ(win::Utf8ToCp1252(win::Cp1252ToUtf8(all), &exact), all);
  EXPECT_TRUE(exact);
  struct Case {
    uint8_t byte;
    char32_t cp;
  } cases[] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x81, 0x81}, {0x8C, 0x152}, {0x92, 0x2019},
               {0x9F, 0x178}, {0xA0, 0xA0}, {0xE9, 0xE9}, {0xFF, 0xFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(win::Cp1252ToUnicode(c.byte), c.cp) << int(c.byte);
    EXPECT_EQ(win::UnicodeToCp1252(c.cp), c.byte) << int(c.byte);
  }
}

TEST(Cp1252, TextWithoutA1252FormBecomesQuestionMarks) {
  struct Case {
    std::string utf8, want;
  } cases[] = {
      {"\xE4\xB8\xAD.txt", "?.txt"},  // a CJK character
      {"a\xFF" "b", "a?b"},             // not UTF-8 at all
      {"a\xC3", "a?"},                  // cut short
      {"\xC0\x80", "??"},               // over-long NUL
      {"\xED\xA0\x80", "???"},          // a surrogate
      {"\xF0\x9F\x98\x80!", "?!"},      // outside the basic plane
  };
  for (const Case& c : cases) {
    bool exact = true;
    EXPECT_EQ(win::Utf8ToCp1252(c.utf8, &exact), c.want) << c.utf8;
    EXPECT_FALSE(exact) << c.utf8;
  }
}

TEST(Cp1252, LetterCases) {
  struct Case {
    // The distance between the cases varies, so no single offset works: 0xE9 to 0xC9 is 0x20, 0x9A
    // to 0x8A is 0x10, and 0xFF to 0x9F is 0x60.
    uint8_t lower, upper;
  } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE9, 0xC9}, {0xFE, 0xDE}, {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}};
  for (const Case& c : pairs) {
    EXPECT_EQ(win::Cp1252Upper(c.lower), c.upper) << int(c.lower);
    EXPECT_EQ(win::Cp1252Lower(c.upper), c.lower) << int(c.upper);
    EXPECT_TRUE(win::Cp1252IsLower(c.lower) && win::Cp1252IsUpper(c.upper)) << int(c.lower);
  }
  // No single upper-case byte, and signs that are not letters.
  for (uint8_t same : {uint8_t{0xDF}, uint8_t{0xB5}, uint8_t{0xF7}, uint8_t{0xD7}, uint8_t{'1'}, uint8_t{'_'}}) {
    EXPECT_EQ(win::Cp1252Upper(same), same) << int(same);
    EXPECT_EQ(win::Cp1252Lower(same), same) << int(same);
  }
  EXPECT_FALSE(win::Cp1252IsAlpha(0xD7));
  EXPECT_FALSE(win::Cp1252IsAlpha(0xF7));
  EXPECT_TRUE(win::Cp1252IsAlpha(0xDF));
  // The literals are split after \xDF because a hex escape would take the following "e" as another
  // digit.
  EXPECT_EQ(win::Cp1252CompareNoCase("stra\xDF" "e \xE9", "STRA\xDF" "E \xC9"), 0);
  EXPECT_LT(win::Cp1252CompareNoCase("abc", "abcd"), 0);
}

TEST(SymbolEncoding, GreekAndMathematics) {
  struct Case {
    uint8_t byte;
    char32_t cp;
  } cases[] = {{'a', 0x3B1}, {'p', 0x3C0}, {'W', 0x3A9}, {'D', 0x394}, {'j', 0x3D5}, {'1', '1'}, {' ', ' '},
               {0x22, 0x2200}, {0x2D, 0x2212}, {0xA5, 0x221E}, {0xB0, 0xB0}, {0xB1, 0xB1}, {0xD6, 0x221A},
               {0xE5, 0x2211}, {0xF2, 0x222B}, {0xE6, 0x239B}, {0x7F, 0}, {0x90, 0}, {0xF0, 0}, {0xFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(win::SymbolToUnicode(c.byte), c.cp) << int(c.byte);
}

TEST(SystemMetrics, FixedValuesOfThePlatform) {
  struct Case {
    int index, value;
  } cases[] = {{SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CYCAPTION, 20}, {SM_CXVSCROLL, 17},
               {SM_CYHSCROLL, 17},  {SM_CXFRAME, 4},    {SM_CYFRAME, 4},    {SM_CXSIZE, 18},
               {SM_CYSIZE, 18},     {SM_CXBORDER, 1},   {SM_CYBORDER, 1},   {SM_CYMENU, 18},
               {-1, 0},             {SM_CMETRICS, 0}};
  for (const Case& c : cases) EXPECT_EQ(win::SystemMetric(c.index), c.value) << c.index;
  static_assert(SM_CYCAPTION == 4 && SM_CXSIZE == 30 && SM_CXFRAME == 32);
}
