/*
 * Checks which typed strings count as numbers and what value they give, under the default and a
 * decimal-comma setting, and how a bounded string copy ends.
 */
#include "base/NumericText.h"

#include <gtest/gtest.h>

#include "base/IntlSettings.h"

namespace {

struct NumberCase {
  const char* text;
  int numeric;
  double value;
};

TEST(NumericText, TypedNumbersInTheLocalForm) {
  // Thousands groups need three digits, parentheses negate, and a currency sign excludes a percent
  // sign. A lone "-" counts as numeric with value 0, while the 40-digit number is refused.
  const NumberCase cases[] = {
      {" 12 ", 1, 12},          {"1,234.5", 1, 1234.5},   {"1,23", 0, 0},  {"1,2345", 0, 0},
      {"1,234,567", 1, 1234567}, {"$5", 1, 5},             {"(3)", 1, -3},
      {"($2.50)", 1, -2.5},     {"50%", 1, 0.5},          {"$5%", 0, 0},
      {"5%x", 0, 0},            {"1e-3", 1, 0.001},       {"1e5e3", 0, 0},
      {"(4", 0, 0},             {"", 0, 0},               {"abc", 0, 0},
      {"-", 1, 0},              {"1234567890123456789012345678901234567890", 0, 0},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(IsNumericText(c.text), c.numeric) << c.text;
    if (c.numeric) {
      EXPECT_DOUBLE_EQ(ParseNumericText(c.text), c.value) << c.text;
    }
  }
}

TEST(NumericText, DecimalCommaLocale) {
  shell::testing::ScopedIntlSettings intl;
  intl.get().decimal_sign = ',';
  intl.get().thousands_sign = '.';
  intl.get().currency = "DM";
  EXPECT_EQ(IsNumericText("DM1.234,5"), 1);
  EXPECT_DOUBLE_EQ(ParseNumericText("DM1.234,5"), 1234.5);
  EXPECT_EQ(IsNumericText("1,2,3"), 0);
}

TEST(NumericText, CopyStringNAlwaysTerminates) {
  // The limit of 3 leaves out the terminator, so the buffer needs 4 bytes.
  char buf[4];
  EXPECT_STREQ(CopyStringN(buf, "abcdef", 3), "abc");
  EXPECT_STREQ(CopyStringN(buf, "ab", 3), "ab");
  EXPECT_STREQ(CopyStringN(buf, nullptr, 3), "");
}

}  // namespace
