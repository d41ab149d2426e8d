/*
 * Checks dates kept as day numbers, where day 1 is January 1, 1900 and the fraction is the time of
 * day. The conversions are tested first in both directions, then splitting into parts, then the
 * text side: formatting through templates, reading typed dates and stepping axis ticks. FormatDate
 * compiles a template with NumberFormatInit and hands the result to FormatNumber, so the date
 * cases take the same path as number formats. The last test drives formatting and parsing with
 * generated strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

#include "sheet/Dates.h"
#include "sheet/FormatNumber.h"

namespace {

TEST(Dates, DayNumbersAndDatesAreInverses) {
  // Walks the calendar forwards alongside the day numbers.
  const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 1, day = 1, year = 1900;
  for (int32_t n = 1; n <= kLastDayNumber; ++n) {
    int m, d, y;
    DayNumberToDate(n, &m, &d, &y);
    if (m != month || d != day || y != year) FAIL() << "day " << n << " gives " << m << "/" << d << "/" << y;
    if (DateToDayNumber(month, day, year) != n) FAIL() << "date of day " << n;
    // Every fourth year counts as a leap year, 1900 included, so day 60 is February 29, 1900 and
    // March 1 is day 61.
    int length = month_days[month - 1] + (month == 2 && year % 4 == 0);
    if (++day > length) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  // The years 1900 to 6612 hold 1178 * 1461 + 366 = 1721424 days under that rule, so the walk has
  // to cover them all to arrive in 6613.
  EXPECT_EQ(year, 6613);
  EXPECT_EQ(DateToDayNumber(1, 1, 1900), 1);
  EXPECT_EQ(DateToDayNumber(2, 29, 1900), 60);
  EXPECT_EQ(DateToDayNumber(3, 1, 1900), 61);
  EXPECT_EQ(DateToDayNumber(12, 31, 1999), 36525);
}

TEST(Dates, SplitDayNumber) {
  DateParts p;
  // The years 1900 to 1992 take 93 * 365 + 24 = 33969 days, which makes day 34000 January 31,
  // 1993; 0.75 * 24 gives hour 18.
  ASSERT_TRUE(SplitDayNumber(34000.75, &p));
  EXPECT_EQ(+p.year, 1993);
  EXPECT_EQ(+p.month, 1);
  EXPECT_EQ(+p.day, 31);
  EXPECT_EQ(+p.quarter, 1);
  EXPECT_EQ(+p.weekday, 1);  // a Sunday
  EXPECT_EQ(+p.hour, 18);
  ASSERT_TRUE(SplitDayNumber(1, &p));
  EXPECT_EQ(+p.weekday, 1);
  // 0.9999 of a minute is 59.994 seconds. Rounding to 60 must carry into the minute, never show as
  // second 60.
  ASSERT_TRUE(SplitDayNumber(34000 + 0.9999 / 1440, &p));  // just below a full minute
  EXPECT_EQ(+p.minute, 1);
  EXPECT_EQ(+p.second, 0);
  EXPECT_FALSE(SplitDayNumber(NAN, &p));
  EXPECT_FALSE(SplitDayNumber(1e300, &p));
}

// EXPECT_TRUE is used because ASSERT_TRUE cannot return from a function with a result; a refused
// template is reported and still formatted.
std::string FormatDate(double value, const char* templ) {
  NumberFormat f;
  EXPECT_TRUE(NumberFormatInit(&f, templ, kCategoryDate, FALSE)) << templ;
  FormattedNumber n;
  FormatNumber(value, &f, &n);
  return n.text;
}

TEST(Dates, DateTokens) {
  struct Case {
    double value;
    const char* templ;
    const char* text;
  };
  // The same letters mean month or minute by position: in "m/d/yy hh:mm" the first m gives 12 for
  // December and the mm after hh gives 30.
  const Case cases[] = {
      {1.5, "h:mm AM/PM", "12:00 PM"},
      {0.5, "h:mm AM/PM", "12:00 AM"},  // below 1: day 1 at midnight
      {1.75, "hh:mm", "18:00"},
      {34000, "mmmm d, yyyy", "January 31, 1993"},
      {34000, "d-mmm-yy", "31-Jan-93"},
      {34000, "qqqq, yyyy", "1st Quarter, 1993"},
      {34000, "qqq, yy", "1st Qtr, 93"},
      {34000, "yyqq", "93Q1"},
      {34000, "q, yy", "Q1, 93"},
      {34000, "m/d/yy", "1/31/93"},
      {34328.5 + 30.0 / 1440, "m/d/yy hh:mm", "12/25/93 12:30"},
      {1.25 + 5.0 / 86400, "h:mm:ss am/pm", "6:00:05 am"},
      {1 + 0.9999 / 1440, "hh:mm:ss", "00:01:00"},
      {34000, "d \\d", "31 d"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDate(c.value, c.templ), c.text) << c.templ;
  EXPECT_EQ(FormatDate(1e300, "m/d/yy"), std::string(127, '#'));
  EXPECT_EQ(FormatDate(NAN, "m/d/yy"), std::string(127, '#'));
  char text[32];
  EXPECT_STREQ(FormatDateValue(text, 34000, sizeof text), "1/31/93");
  EXPECT_STREQ(FormatDateValue(text, 34000.5, sizeof text), "1/31/93 12:00");
  EXPECT_EQ(FormatDateValue(text, 1, 0), nullptr);
}

int ThisYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

TEST(Dates, TypedDatesReadMonthDayYear) {
  struct Case {
    const char* text;
    double value;
  };
  const double d = DateToDayNumber(3, 15, 1993);
  // A missing day means the first: "Q3 93" is July 1, and "q3 15 93" is July 15. 12:30 AM adds
  // only the 30 minutes.
  const Case accepted[] = {
      {"3/15/93", d},
      {"  3-15-1993 14:05:30 ", d + 14 / 24.0 + 5 / 1440.0 + 30 / 86400.0},
      {"15 March 1993", d},
      {"March 15 93 2 PM", d + 14 / 24.0},
      {"march 93", double(DateToDayNumber(3, 1, 1993))},
      {"3/93", double(DateToDayNumber(3, 1, 1993))},
      {"Q3 93", double(DateToDayNumber(7, 1, 1993))},
      {"q3 15 93 10:30 am", DateToDayNumber(7, 15, 1993) + 10 / 24.0 + 30 / 1440.0},
      {"12/25/93 12:30 PM", 34328 + 12 / 24.0 + 30 / 1440.0},
      {"12/25/93 12:30 AM", 34328 + 30 / 1440.0},
      {"12/25", double(DateToDayNumber(12, 25, ThisYear()))},
      {"1/2/2099", double(DateToDayNumber(1, 2, 2099))},
  };
  for (const Case& c : accepted) {
    double v = -1;
    // The result is the number of characters read, so success means the whole text, outer spaces
    // included.
    EXPECT_EQ(ParseDateTime(c.text, &v), int(std::strlen(c.text))) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  const char* refused[] = {"25/12/93",     "3/15 10:30", "Jan 5 93",       "3 1993 10:30", "3/15/93 10:30:15 PM",
                           "",             "   ",        "March",          "15",           "3/15/1899",
                           "3/15/93 24:00", "3/15/93 13 PM", "3/15/93 x", "3//15/93",     "3/15/93 10:60",
                           "99999999999999999999/1/93", "1/1/12345678901234567890"};
  for (const char* text : refused) {
    double v = -1;
    EXPECT_EQ(ParseDateTime(text, &v), 0) << text;
    // A refused text must leave the caller's value as it was.
    EXPECT_EQ(v, -1) << text;
  }
  EXPECT_EQ(ParseDateTime(nullptr, nullptr), 0);
}

TEST(Dates, DateTicks) {
  // Ticks 1 to 3 land on the first of a month and drop the half day; ticks 4, 6 and 0 add a fixed
  // step and keep it. Tick 2 goes three months on, from November to February 1.
  const double d = DateToDayNumber(11, 20, 1993) + 0.5;
  EXPECT_EQ(AdvanceDateTick(1, d), DateToDayNumber(1, 1, 1994));
  EXPECT_EQ(AdvanceDateTick(2, d), DateToDayNumber(2, 1, 1994));
  EXPECT_EQ(AdvanceDateTick(3, d), DateToDayNumber(12, 1, 1993));
  EXPECT_EQ(AdvanceDateTick(4, d), d + 7);
  EXPECT_EQ(AdvanceDateTick(6, d), d + 1.0 / 24);
  EXPECT_EQ(AdvanceDateTick(0, d), d + 1);
  EXPECT_EQ(AdvanceDateTick(1, NAN), -1.0);
}

// Random and hostile input must neither crash nor misbehave under the sanitizers.
TEST(Dates, FuzzFormattingAndParsing) {
  std::mt19937 rng(99);
  const char alphabet[] = "0#?.,;%E+-e^x10/ \\[]RedBluemdyqhsAM/PM:\"$()";
  const double values[] = {0, -0.0, 1, -1, 0.5, 1e300, -1e300, 1e80, 1e-300, NAN, INFINITY, -INFINITY,
                           2147483647.5, 9.2e18, 1721424.9, 1721425, -5};
  for (int i = 0; i < 3000; ++i) {
    std::string templ;
    size_t length = rng() % 3 == 0 ? 200 : rng() % 20;
    // The terminating zero is left out of the draw, since it would cut the template short.
    for (size_t k = 0; k < length; ++k) templ += alphabet[rng() % (sizeof alphabet - 1)];
    NumberFormat f;
    // The result is ignored on purpose: even a refused template must leave a format that
    // FormatNumber can take.
    NumberFormatInit(&f, templ.c_str(), int(rng() % 8), FALSE);
    for (double v : values) {
      FormattedNumber n;
      FormatNumber(v, &f, &n);
      ASSERT_LT(std::strlen(n.text), sizeof n.text);
      ASSERT_LT(std::strlen(n.superscript), sizeof n.superscript);
    }
    ParseDateTime(templ.c_str(), nullptr);
  }
}

}  // namespace
