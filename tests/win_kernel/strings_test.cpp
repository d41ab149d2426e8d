/*
 * Checks string, character, formatting and arithmetic calls, mostly with tables of inputs and
 * expected results. Text is taken as single bytes of the Windows ANSI code page, so accented
 * letters appear as hex escapes. The tests share no state; those that need buffers have their own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "win/kernel.h"

namespace {
// wsprintf stores at most 1,024 bytes, so this buffer is large enough for any format. The length
// check also rules out a null inside the text.
template <class... A>
std::string F(const char* format, A... args) {
  char buf[1100];
  int n = wsprintf(buf, format, args...);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf))) << format;
  return buf;
}
}  // namespace

TEST(Strings, WsprintfConversions) {
  // The less plain rows: %hd keeps 16 bits, 70000 - 65536 = 4464; %.0d prints nothing for 0; an
  // unknown %q loses only its percent sign.
  struct Case {
    std::string got, want;
  } cases[] = {
      {F("%d|%i", -5, 7), "-5|7"},
      {F("[%5d][%-5d][%05d]", 42, 42, -42), "[   42][42   ][-0042]"},
      {F("%.3d %.0d", 7, 0), "007 "},
      {F("%u %lu", -1, 4000000000u), "4294967295 4000000000"},
      {F("%ld", INT_MIN), "-2147483648"},
      {F("%hd %hu", 70000, 70000), "4464 4464"},
      {F("%x %X %#x %#X %04x", 255, 255, 255, 255, 10), "ff FF 0xff 0XFF 000a"},
      {F("%c%3c%-3c|", 'A', 'B', 'C'), "A  BC  |"},
      {F("%s|%.2s|%4s|%-4s|", "abc", "abc", "ab", "ab"), "abc|ab|  ab|ab  |"},
      {F("%s", static_cast<const char*>(nullptr)), "(null)"},
      {F("100%% %q", 1), "100% q"},
      {F("end %"), "end %"},
      {F("%sT%d%s%s%s%ld", "$", 1, "", "AB", "$", 10), "$T1AB$10"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Strings, FormattedOutputIsBounded) {
  std::string long_text(2000, 'x');
  char buf[1100];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(wsprintf(buf, "%s%s", long_text.c_str(), "tail"), 1023);
  EXPECT_EQ(buf[1023], '\0');
  EXPECT_EQ(buf[1024], '#') << "nothing past the platform's 1,024 bytes";
  char small[8];
  // The whole text would be 12 characters; the answer is the 7 stored, where snprintf would give
  // 12.
  EXPECT_EQ(win::FormatN(small, sizeof small, "%d-%s", 12345, "abcdef"), 7);
  EXPECT_STREQ(small, "12345-a");
}

TEST(Strings, CopiesAndComparisons) {
  char buf[16] = "zzzzzzzzzzzzzzz";
  EXPECT_EQ(lstrcpyn(buf, "abcdef", 4), buf);
  EXPECT_STREQ(buf, "abc");
  lstrcpyn(buf, "xyz", 0);
  EXPECT_STREQ(buf, "abc");
  EXPECT_STREQ(lstrcat(buf, "de"), "abcde");
  EXPECT_STREQ(lstrcpy(buf, nullptr), "");
  EXPECT_EQ(lstrcpy(nullptr, "a"), nullptr);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("\xE9t\xE9"), 3);
  // Letters decide first and case only breaks a tie: "B" follows "a" though its byte is smaller,
  // and "abc" comes before "ABC". Null compares like an empty string.
  struct Case {
    const char *a, *b;
    int cmp, cmpi;
  } cases[] = {
      {"abc", "abc", 0, 0},       {"abc", "ABC", -1, 0},   {"ABC", "abc", 1, 0},
      {"a", "B", -1, -1},         {"B", "a", 1, 1},        {"abc", "abcd", -1, -1},
      {"\xE9t\xE9", "\xC9T\xC9", -1, 0},  {"", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp) << c.a;
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi) << c.a;
  }
}

TEST(Strings, AnsiCaseAndCharacterClasses) {
  // The literal is split because the e would otherwise be read as a further hex digit. The byte DF
  // has no capital in this code page and stays.
  char text[] = "stra\xDF" "e \xE9\xE0\xFF \x9A";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "STRA\xDF" "E \xC9\xC0\x9F \x8A");
  AnsiLower(text);
  EXPECT_STREQ(text, "stra\xDF" "e \xE9\xE0\xFF \x9A");
  // One character passed in place of a pointer.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{0xE9}))), 0xC9u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t{'Q'}))), uintptr_t{'q'});
  const char* s = "ab";
  EXPECT_EQ(AnsiNext(s), s + 1);
  EXPECT_EQ(AnsiNext(s + 2), s + 2);
  EXPECT_EQ(AnsiPrev(s, s + 1), s);
  EXPECT_EQ(AnsiPrev(s, s), s);
  // D7 lies among the accented capitals but is the multiplication sign, so it belongs to none of
  // the classes.
  struct Case {
    char c;
    bool alpha, alnum, upper, lower;
  } cases[] = {{'a', 1, 1, 0, 1}, {'Z', 1, 1, 1, 0}, {'5', 0, 1, 0, 0}, {'_', 0, 0, 0, 0},
               {'\xC9', 1, 1, 1, 0}, {'\xDF', 1, 1, 0, 1}, {'\xD7', 0, 0, 0, 0}, {'\x8A', 1, 1, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(!!IsCharAlpha(c.c), c.alpha) << int(c.c);
    EXPECT_EQ(!!IsCharAlphaNumeric(c.c), c.alnum) << int(c.c);
    EXPECT_EQ(!!IsCharUpper(c.c), c.upper) << int(c.c);
    EXPECT_EQ(!!IsCharLower(c.c), c.lower) << int(c.c);
  }
  char name[] = "C:\\CAF\xC9.DAT";
  char oem[16];
  EXPECT_EQ(AnsiToOem(name, oem), -1);
  EXPECT_STREQ(oem, name);
  EXPECT_EQ(OemToAnsi(oem, oem), -1);
  EXPECT_STREQ(oem, name);
}

TEST(Strings, MulDivRoundsHalfAwayFromZero) {
  // Halves move away from zero: 10 * -3 / 4 = -7.5 gives -8. The product may pass the range of an
  // int as long as the quotient fits. A zero divisor or a quotient that does not fit gives -1,
  // which is also a true result for -1 * 1 / 2.
  struct Case {
    int a, b, c, want;
  } cases[] = {
      {1, 1, 2, 1},    {-1, 1, 2, -1},   {3, 1, 2, 2},          {-3, 1, 2, -2},         {10, -3, 4, -8},
      {2, 3, -4, -2},  {-2, -3, -4, -2}, {0, 5, 3, 0},          {1, 1, 3, 0},           {2, 1, 3, 1},
      {5, 1, 0, -1},   {INT_MAX, 2, 1, -1}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1}, {1440, 96, 1440, 96},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Strings, VersionIsThreeTen) {
  DWORD v = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
}
