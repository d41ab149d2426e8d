/*
 * Checks the conversion between twips and the texts shown for measurements, line widths and
 * spacings, in both directions, and the grouping of long numbers. A Locale object sets the
 * program's measurement system and signs, and has to exist before the calls that depend on them.
 * Other functions get their settings as an argument. The expected values rest on 1440 twips to an
 * inch, 20 to a point and 240 to a line.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Measure.h"
#include "base/IntlSettings.h"

namespace {

// Sets the program's measurement system and signs for one test.
class Locale {
 public:
  Locale(bool metric, char decimal, char thousands) {
    CIntlSettings& s = intl_.get();
    s.flags = metric ? CIntlSettings::kMetric : 0;
    s.decimal_sign = decimal;
    s.thousands_sign = thousands;
  }
 private:
  shell::testing::ScopedIntlSettings intl_;
};

// The text is copied into the returned string before the local buffer goes away.
std::string Measure(int twips) {
  char b[kMeasureTextSize];
  FormatMeasure(b, sizeof b, twips);
  return b;
}
std::string Width(int twips) {
  char b[kMeasureTextSize];
  FormatLineWidth(b, sizeof b, twips);
  return b;
}
std::string Spacing(int twips) {
  char b[kMeasureTextSize];
  FormatSpacing(b, sizeof b, twips);
  return b;
}

}  // namespace

// 1500 twips are 2.646 cm, shown as 2.65. 12000 twips are 8.33333 inches, but that text would read
// back as 11999.995 and lose a twip if the fraction were cut. The expected 8.33368 gives about
// 12000.5 and so keeps 12000.
TEST(Measure, FormatsInEachSystem) {
  struct Case {
    bool metric;
    int twips;
    const char* text;
  } cases[] = {
      {true, 567, "1 cm"},     {true, 20, "1 pt"},     {true, 110, "1.9 mm"},  {true, 1500, "2.65 cm"},
      {true, 0, "0 cm"},       {false, 1440, "1\""},   {false, 144, "0.1\""},  {false, 240, "12 pts"},
      {false, 250, "0.17\""},  {false, 2000, "1.38889\""}, {false, 12000, "8.33368\""}, {false, 2880, "2\""},
  };
  for (const Case& c : cases) {
    Locale l(c.metric, '.', ',');
    EXPECT_EQ(Measure(c.twips), c.text) << c.twips << (c.metric ? " metric" : " inches");
  }
  // Inch texts above an inch read back as the twips they show.
  Locale l(false, '.', ',');
  // Visits 1441, 1448 and so on up to 32766, just under the limit ParseMeasure stops at. The first
  // mismatch ends the test.
  for (int t = 1441; t <= 32767; t += 7) ASSERT_EQ(ParseMeasure(Measure(t).c_str()), t) << Measure(t);
}

// A written unit wins over the system in force, while a bare 1.5 means inches (2160) or
// centimetres (850). Results stop at 32767 either way from zero, and hexadecimal is not accepted.
TEST(Measure, ParsesUnitsAndBareNumbers) {
  struct Case {
    bool metric;
    const char* text;
    int twips;
  } cases[] = {
      {false, "2.5 CM", 1417}, {false, "12pt", 240},     {false, "3 mm", 170},   {false, "1.5", 2160},
      {true, "1.5", 850},      {false, "2 in", 2880},    {false, "1\"", 1440},   {false, "1 li", 240},
      {false, "100 tw", 100},  {false, "50000 pt", 32767}, {false, "-50000 pt", -32767},
      {false, "1e20 in", 32767}, {false, "abc", 0},      {false, "0x10 pt", 0},
  };
  for (const Case& c : cases) {
    Locale l(c.metric, '.', ',');
    EXPECT_EQ(ParseMeasure(c.text), c.twips) << c.text;
  }
  bool found = false;
  Locale l(false, '.', ',');
  // Unlike ParseMeasure this does not limit the result: 50000 * 20 = 1000000. Without a unit it
  // returns the bare number and clears found, leaving the caller to choose the unit.
  EXPECT_EQ(ParseMeasureUnits("50000 pt", &found, AppIntlSettings()), 1000000);
  EXPECT_TRUE(found);
  EXPECT_EQ(ParseMeasureUnits("7", &found, AppIntlSettings()), 7);
  EXPECT_FALSE(found);
}

TEST(Measure, LineWidthsAndSpacings) {
  Locale l(false, '.', ',');
  EXPECT_EQ(Width(20), "1 pt");
  EXPECT_EQ(Width(30), "1.5 pts");
  EXPECT_EQ(Width(40), "2 pts");
  // The sign is dropped, so a negative width shows its size.
  EXPECT_EQ(Width(-40), "2 pts");
  EXPECT_EQ(ParseLineWidth("12"), 240);
  EXPECT_EQ(ParseLineWidth("7 pts"), 140);
  // 360 / 240 = 1.5 lines, while 100 twips, less than a line, appear as 100 / 20 = 5 points.
  EXPECT_EQ(Spacing(360), "1.5 li");
  EXPECT_EQ(Spacing(480), "2 li");
  EXPECT_EQ(Spacing(100), "5 pts");
  EXPECT_EQ(Spacing(90), "4.5 pts");
  EXPECT_EQ(Spacing(0), "0");
  // A bare spacing counts lines, 1.5 * 240 = 360, where a bare line width counts points.
  EXPECT_EQ(ParseSpacing("1.5"), 360);
  EXPECT_EQ(ParseSpacing("12 pts"), 240);
  EXPECT_EQ(ParseSpacing("90 tw"), 90);
}

TEST(Measure, CommaDecimalSign) {
  Locale l(true, ',', '.');
  EXPECT_EQ(Spacing(360), "1,5 li");
  EXPECT_EQ(ParseSpacing("1,5"), 360);
  EXPECT_EQ(ParseSpacing("1,5 li"), 360);
  EXPECT_EQ(Measure(1500), "2,65 cm");
  EXPECT_EQ(ParseMeasure("2,5 cm"), 1417);
  EXPECT_EQ(Width(30), "1,5 pts");
  char b[32];
  // The decimal point becomes the local sign, but no thousands sign is put in.
  EXPECT_STREQ(FormatLocalDouble(b, sizeof b, "%.2lf", 1234.5, AppIntlSettings()), "1234,50");
  double v = 0;
  EXPECT_EQ(ParseLocalDouble("3,25", &v, AppIntlSettings()), 1);
  EXPECT_DOUBLE_EQ(v, 3.25);
}

TEST(Measure, ThousandsSeparators) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"1234567.89", "1,234,567.89"}, {"-123", "-123"}, {"-1234", "-1,234"},
               {"123", "123"}, {"1234", "1,234"}, {"-123456", "-123,456"}};
  // Passed directly, so the program's own settings play no part. As built, it groups with a comma
  // and takes a point as the decimal sign.
  CIntlSettings s;
  for (const Case& c : cases) {
    char b[32];
    // The separators go in place, so the text needs a buffer with room to grow. The minus sign is
    // not counted as a digit, which keeps "-123" from becoming "-,123".
    std::snprintf(b, sizeof b, "%s", c.in);
    ASSERT_EQ(InsertThousandsSeparators(b, sizeof b, s), 1) << c.in;
    EXPECT_STREQ(b, c.out);
  }
  // Seven digits and the null fill all 8 bytes, and two commas would need 10. The call must refuse
  // and leave the text whole.
  char small[8] = "1234567";
  EXPECT_EQ(InsertThousandsSeparators(small, sizeof small, s), 0);
  EXPECT_STREQ(small, "1234567");
}
