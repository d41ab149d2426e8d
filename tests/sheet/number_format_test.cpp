/*
 * Checks how number templates are validated, turned into text and kept in a document's list of
 * formats. Format compiles a template through Parsed and runs FormatNumber; Local rewrites the
 * expected text, written with '.' and ',', into the signs in force. The NumberFormats suite runs
 * its tests under two pairs of signs, which its Signs member sets before the test body starts.
 * Templates are stored with '.' and ',' whatever the locale, and only shown text follows the local
 * signs. The later tests cover General output, the size limit of a list, the message for a bad
 * template and the stored bytes under a German locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "sheet/FormatNumber.h"
#include "base/HandleList.h"
#include "base/IntlSettings.h"
#include "tests/win_kernel/Locales.h"
#include "tests/win_kernel/TempHome.h"
#include "win/user/MessageBox.h"

namespace {

// Runs a test in a '.'/',' locale or a ','/'.' one.
class Signs {
 public:
  Signs(char decimal, char thousands) {
    intl_.get().decimal_sign = decimal;
    intl_.get().thousands_sign = thousands;
  }

 private:
  // Held as a member so that the changed settings last as long as the Signs object.
  shell::testing::ScopedIntlSettings intl_;
};

// Shown texts written with '.' and ',', in the signs of the locale.
std::string Local(std::string s) {
  const CIntlSettings& intl = AppIntlSettings();
  // Both signs are exchanged in one pass, so a '.' turned into ',' is not turned back: "1,234.50"
  // becomes "1.234,50".
  for (char& c : s) {
    if (c == '.') c = intl.decimal_sign;
    else if (c == ',') c = intl.thousands_sign;
  }
  return s;
}

NumberFormat Parsed(const std::string& templ) {
  NumberFormat f;
  EXPECT_TRUE(NumberFormatInit(&f, templ.c_str(), kCategoryNumber, FALSE)) << templ;
  return f;
}

// The out argument receives the whole result, for tests that look at the colour or the superscript
// as well as the text.
std::string Format(double v, const std::string& templ, FormattedNumber* out = nullptr) {
  NumberFormat f = Parsed(templ);
  FormattedNumber n;
  FormatNumber(v, &f, &n);
  if (out) *out = n;
  return n.text;
}

class NumberFormats : public ::testing::TestWithParam<std::pair<char, char>> {
 protected:
  NumberFormats() : signs_(GetParam().first, GetParam().second) {}
  Signs signs_;
};

TEST_P(NumberFormats, PlainSections) {
  struct Case {
    double value;
    const char* templ;
    const char* text;  // written with '.' and ','
  };
  // '#' shows no digit for a leading zero, so 0 in "#,###" is empty, yet a template's decimal sign
  // stays even with nothing after it, as in "5.". Each '%' multiplies by 100: 3 in "0%%" is 30000.
  // Halves round away from zero, 1234.5 to 1,235.
  const Case cases[] = {
      {-2.7, "0", "-3"},  // rounds like every other template
      {2.7, "0", "3"},
      {0, "#,###", ""},
      {0.5, "#.##", ".5"},
      {5, "#.##", "5."},
      {5.1, "0.0#", "5.1"},
      {1234.5, "#,##0.00", "1,234.50"},
      {-1234567.891, "#,##0.00", "-1,234,567.89"},
      {1234.5, "$#,##0", "$1,235"},
      {0.257, "0%", "26%"},
      {0.257, "0.00%", "25.70%"},
      {3, "0%%", "30000%%"},
      {42, "000", "042"},
      {7, "+0", "+7"},
      {-7, "+0", "-7"},
      {12, "0 \\d\\a\\y\\s", "12 days"},
      {3, "\\[Blue]0", "[Blue]3"},
      {5e12, "0", "5000000000000"},
      {123456789012.0, "#,##0", "123,456,789,000"},  // nine significant digits
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.templ), Local(c.text)) << c.templ << " of " << c.value;
}

TEST_P(NumberFormats, TwoSectionsAndColours) {
  FormattedNumber n;
  // A negative value takes the second section, whose parentheses stand in for the minus sign; the
  // colour belongs to that section alone.
  EXPECT_EQ(Format(-1234.5, "#,##0;[Red](#,##0)", &n), Local("(1,235)"));
  EXPECT_TRUE(n.has_colour);
  EXPECT_EQ(+n.colour, RGB(255, 0, 0));
  EXPECT_EQ(Format(1234.5, "#,##0;[Red](#,##0)", &n), Local("1,235"));
  EXPECT_FALSE(n.has_colour);
  EXPECT_EQ(Format(0, "0.0;(0.0)"), Local("0.0")) << "zero takes the first section";
  // With a single section the minus sign is added by the formatter. The colour name may contain a
  // space.
  EXPECT_EQ(Format(-4, "[dk red]0"), "-4");
}

TEST_P(NumberFormats, ExponentsAndFractions) {
  FormattedNumber n;
  EXPECT_EQ(Format(0, "0.00E+00"), Local("0.00E+00"));
  // 12345 is 1.2345 times ten to the 4th, cut to two decimals. Without a '+' in the template a
  // positive exponent shows no sign.
  EXPECT_EQ(Format(12345, "0.00E00"), Local("1.23E04"));
  EXPECT_EQ(Format(0.00012345, "0.00E+00"), Local("1.23E-04"));
  EXPECT_EQ(Format(12345, "0.00e+000"), Local("1.23e+004"));
  // After "10^" the exponent goes into the separate superscript text, so 1000 gives "10" with "03"
  // above it.
  EXPECT_EQ(Format(1000, "10^00", &n), "10");
  EXPECT_TRUE(n.has_superscript);
  EXPECT_STREQ(n.superscript, "03");
  EXPECT_EQ(Format(12345, "0.00x10^00", &n), Local("1.23x10"));
  EXPECT_STREQ(n.superscript, "04");
  EXPECT_EQ(Format(12345, "0.00E-00"), Local("1.23E-00")) << "the '-' ends the field";
  // The whole part is not split off: 1.5 becomes 3/2, followed by the space of the template. A
  // whole number drops its denominator.
  EXPECT_EQ(Format(1.5, "# ?/?"), "3/2 ");
  EXPECT_EQ(Format(2, "# ?/?"), "2 ");
  EXPECT_EQ(Format(0.33, "?/?"), "1/3");  // the nearest fraction
  EXPECT_EQ(Format(-1.5, "?/?"), "-3/2");
  EXPECT_EQ(Format(0.123, "# ?" "?/??"), "8/65 ");
}

TEST_P(NumberFormats, TemplateValidity) {
  struct Case {
    const char* templ;
    bool valid;
  };
  // Date letters cannot stand bare beside digits: "0 days" is refused, and its letters pass once
  // each is escaped. An escaped '[' starts no colour, so the d of "\\[Red]0" is bare as well.
  const Case cases[] = {
      {"[Blue", false}, {"[Purplish]0", false}, {"\\[Blue]0", true}, {"\\[Red]0", false},
      {"0 days", false}, {"0 \\d\\a\\y\\s", true}, {"m/d/yy", true}, {"0.00 dd", false},
      {"?/?", true},     {"0.?/?", false},      {"# ?", false},       {"0.00E-00", true},
      {"General", true}, {"general", true},     {"h:mm AM/PM", true}, {"0%", true},
  };
  for (const Case& c : cases) {
    NumberFormat f;
    EXPECT_EQ(NumberFormatInit(&f, c.templ, 0, FALSE) != 0, c.valid) << c.templ;
  }
  NumberFormat f;
  NumberFormatInit(&f, "hh:mm", kCategoryTime, FALSE);
  // Both bits are masked out together, because a time template carries the date bit too while a
  // plain date lacks the time bit.
  EXPECT_EQ(f.positive.kind & (kSectionDate | kSectionTime), kSectionDate | kSectionTime);
  NumberFormatInit(&f, "m/d/yy", kCategoryDate, FALSE);
  EXPECT_EQ(f.positive.kind & (kSectionDate | kSectionTime), kSectionDate);
  NumberFormatInit(&f, "0%%", kCategoryPercent, FALSE);
  EXPECT_EQ(+f.positive.scale, 10000.0);
  // A template longer than the field is cut to 127 characters and still ends in a zero.
  std::string long_template(200, '0');
  NumberFormatInit(&f, long_template.c_str(), kCategoryNumber, FALSE);
  EXPECT_EQ(std::string(f.template_text), std::string(127, '0'));

  struct Mask {
    const char* templ;
    const char* mask;
  };
  // A mask is as long as its template. Digit places, signs and the fraction bar become '#', while
  // E, x, the "10^" before a superscript, spaces and the '$' stay as they are.
  const Mask masks[] = {{"#,##0.00", "########"}, {"0.00E+00", "####E###"}, {"0.00x10^00", "####x10^##"},
                        {"# ?/?", "# ###"},       {"$#,##0", "$#####"}};
  for (const Mask& m : masks) EXPECT_STREQ(Parsed(m.templ).positive.mask, m.mask) << m.templ;
}

TEST_P(NumberFormats, BuiltInListInStoredSignsShowingLocalOnes) {
  HGLOBAL list = BuildDefaultNumberFormats();
  ASSERT_EQ(HandleListCount(list), 35);
  int index = FindNumberFormat(list, "#,##0.00");
  ASSERT_EQ(index, 4);
  NumberFormat f;
  ASSERT_TRUE(NumberFormatListGet(list, index, &f));
  EXPECT_TRUE(f.flags & kFormatBuiltIn);
  FormattedNumber n;
  FormatNumber(1234.5, &f, &n);
  EXPECT_EQ(std::string(n.text), Local("1,234.50"));
  EXPECT_EQ(FindNumberFormat(list, "general"), -1) << "the lookup is exact";
  EXPECT_EQ(FindNumberFormat(list, "General"), 0);
  // The built-in entries have the indexes 0 to 34, so 35 is one past the end.
  EXPECT_FALSE(NumberFormatListGet(list, 35, &f));
  // Kind 2 with two decimals and separators is a built-in already.
  EXPECT_EQ(FindOrAddNumberFormatIn(&list, 2, 2, 0x10, nullptr, nullptr), 4);
  // Kind 4 with three decimals and a suffix builds "0.000E+00 kg". It is not in the list yet and
  // goes to the end; the same request later finds it there instead of adding a second one.
  int added = FindOrAddNumberFormatIn(&list, 4, 3, 0, nullptr, " kg");
  EXPECT_EQ(added, 35);
  NumberFormatListGet(list, added, &f);
  EXPECT_EQ(std::string(f.template_text), "0.000E+00 kg");
  EXPECT_FALSE(f.flags & kFormatBuiltIn);
  EXPECT_EQ(FindOrAddNumberFormatIn(&list, 4, 3, 0, nullptr, " kg"), added);
  ChartDoc doc;
  EXPECT_EQ(FindOrAddNumberFormat(&doc, 1, 0, 0, nullptr, nullptr), 1) << "\"0\" after the built-in General";
  EXPECT_EQ(FindOrAddNumberFormat(&doc, 9, 0, 0, "x", "y"), 0) << "any other kind is General";
  EXPECT_EQ(HandleListCount(doc.numberFormats), 35);
  char name[32];
  EXPECT_GT(NumberFormatCategoryName(7, name, sizeof name), 0);
  EXPECT_STREQ(name, "Scientific");
  EXPECT_EQ(NumberFormatCategoryName(8, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  HandleListFreeAll(&list);
}

TEST_P(NumberFormats, TemplatesAreShownAndTypedInTheLocalSigns) {
  struct Case {
    const char *stored, *shown;  // shown written with '.' and ','
  } cases[] = {{"#,##0.00", "#,##0.00"}, {"0.0\\.0", "0.0\\.0"}, {"General", "General"}};
  for (const Case& c : cases) {
    const std::string shown = Local(c.shown);
    const size_t escaped = std::string(c.shown).find('\\');
    std::string want = shown;
    // Local also changed the sign behind the backslash, but an escaped sign is literal text and
    // has to be put back: under the comma locale "0.0\\.0" is shown as "0,0\\.0".
    if (escaped != std::string::npos) want[escaped + 1] = c.shown[escaped + 1];  // an escaped sign stays
    EXPECT_EQ(TemplateForDisplay(c.stored), want) << c.stored;
    // Typing back what was shown must give the stored template again.
    EXPECT_EQ(TemplateFromEntry(want.c_str()), c.stored) << c.stored;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberFormats,
                         ::testing::Values(std::make_pair('.', ','), std::make_pair(',', '.')));

TEST(NumberFormatting, GeneralAndBadInput) {
  Signs signs(',', '.');
  FormattedNumber n;
  // Without a format the value is written as General, still in the local signs.
  FormatNumber(1234.5, nullptr, &n);
  EXPECT_STREQ(n.text, "1234,5");
  NumberFormat f;
  NumberFormatInit(&f, "0.00", kCategoryNumber, FALSE);  // a template's '.' is its decimal sign in every locale
  FormatNumber(3, &f, &n);
  EXPECT_STREQ(n.text, "3,00");
  NumberFormatInit(&f, "0", kCategoryNumber, FALSE);
  // A value that cannot be shown returns 0 and fills the text with '#'.
  EXPECT_EQ(FormatNumber(1e80, &f, &n), 0);
  EXPECT_EQ(std::string(n.text), std::string(127, '#'));
  EXPECT_EQ(FormatNumber(NAN, &f, &n), 0);
  EXPECT_EQ(FormatNumber(-INFINITY, &f, &n), 0);
}

}  // namespace

namespace {

TEST(NumberFormatting, ADocumentListHoldsAtMost256Formats) {
  HGLOBAL list = BuildDefaultNumberFormats();
  // Three kinds with up to 100 decimals offer about 300 templates, more than the 221 places left
  // after the 35 built-in ones, so the list fills up while kind 8 still has few decimals.
  for (int kind : {3, 4, 8})
    for (int decimals = 1; decimals <= 100 && HandleListCount(list) < kMaxNumberFormats; ++decimals)
      ASSERT_GE(FindOrAddNumberFormatIn(&list, kind, decimals, 0, nullptr, nullptr), 0) << kind << " " << decimals;
  ASSERT_EQ(HandleListCount(list), kMaxNumberFormats);
  EXPECT_EQ(FindOrAddNumberFormatIn(&list, 8, 99, 0, nullptr, nullptr), -1) << "a 257th is refused";
  // A full list only refuses additions. This template was the first one added, so it sits right
  // after the built-in entries.
  EXPECT_EQ(FindOrAddNumberFormatIn(&list, 3, 1, 0, nullptr, nullptr), 35) << "one there is still found";
  EXPECT_EQ(HandleListCount(list), kMaxNumberFormats);
  HandleListFreeAll(&list);
}

TEST(NumberFormatting, AnInvalidTemplateIsRefusedWithItsMessage) {
  win::test::MessageBoxRecorder boxes;
  // The answer is set before the call that opens the box.
  boxes.Answer(IDOK);
  // Adding to an empty handle starts a list, and the first format gets index 0.
  HGLOBAL list = HGLOBAL();
  ASSERT_EQ(AddNumberFormat(&list, "0.00", kCategoryNumber, FALSE), 0);
  EXPECT_EQ(AddNumberFormat(&list, "[Purplish]0", kCategoryNumber, FALSE), -1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Number format template not valid.");
  EXPECT_EQ(boxes.Boxes()[0].style, UINT(MB_ICONEXCLAMATION));
  EXPECT_EQ(HandleListCount(list), 1);
  HandleListFreeAll(&list);
}

}  // namespace

namespace {

// A new document's formats as bytes: each template, its category and flags,
// read with the international settings of the current locale.
std::string NewDocumentFormats(char* decimal_sign) {
  shell::testing::ScopedIntlSettings intl;
  ReadIntlSettings(&intl.get());
  *decimal_sign = intl.get().decimal_sign;
  ChartDoc doc;
  EXPECT_EQ(FindOrAddNumberFormat(&doc, 2, 2, 0x10, nullptr, nullptr), 4) << "\"#,##0.00\" is built in";
  EXPECT_EQ(FindOrAddNumberFormat(&doc, 3, 1, 0, nullptr, nullptr), 35);
  std::string bytes;
  NumberFormat f;
  // The loop ends when the list refuses the first index past its end.
  for (int i = 0; NumberFormatListGet(doc.numberFormats, i, &f); ++i) {
    bytes.append(f.template_text, strnlen(f.template_text, sizeof f.template_text));
    bytes += '|';
    bytes += static_cast<char>('0' + f.category);
    bytes += static_cast<char>('0' + (f.flags & kFormatBuiltIn ? 1 : 0));
    bytes += '\n';
  }
  return bytes;
}

TEST(NumberFormatLocales, TemplatesAreTheSameBytesUnderACommaLocale) {
  TempHome home;
  char c_sign = 0, de_sign = 0;
  std::string c_formats, de_formats;
  {
    ScopedEnv c("LC_ALL", "C");
    c_formats = NewDocumentFormats(&c_sign);
  }
  if (!GermanLocale()) GTEST_SKIP() << "the de_DE.UTF-8 locale cannot be generated here (localedef failed)";
  {
    ScopedEnv de("LC_ALL", "de_DE.UTF-8");
    de_formats = NewDocumentFormats(&de_sign);
  }
  EXPECT_EQ(c_sign, '.');
  // Without a real decimal comma here, the equal bytes below would prove nothing.
  ASSERT_EQ(de_sign, ',') << "the German locale gives a decimal comma";
  EXPECT_EQ(de_formats, c_formats);
  // A line holds the template, a bar, the category digit and 1 for built-in, so "|11" is category
  // 1 and built in. The leading line break ties the match to a whole template.
  EXPECT_NE(c_formats.find("\n#,##0.00|11\n"), std::string::npos) << c_formats;
  EXPECT_NE(c_formats.find("\n0.0e+00|70\n"), std::string::npos) << c_formats;
}

}  // namespace
