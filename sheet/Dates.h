// Day numbers: the whole part counts days from day 1 = 1 January 1900 in the
// Julian calendar (every fourth year is a leap year, 1900 and 2100 too), the
// fraction is the time of day.
#pragma once

#include <cstdint>

struct FormattedNumber;

constexpr int32_t kLastDayNumber = 1721424;  // 31 December 6612

#pragma pack(push, 1)
struct DateParts {
  int16_t year;
  int16_t quarter;           // 1-4
  int16_t month;             // 1-12
  int16_t month_in_quarter;  // 1-3
  int16_t day;
  int16_t weekday;           // 1 Sunday to 7 Saturday
  int16_t hour;
  int16_t minute;
  int16_t second;
};
#pragma pack(pop)

// String ids of the date words.

int32_t DateToDayNumber(int month, int day, int year);
void DayNumberToDate(int32_t n, int* month, int* day, int* year);
// False (parts zeroed) for a value outside day 0 to the last day number.
bool SplitDayNumber(double value, DateParts* out);
// Formats a day number by the date and time tokens of a section's text;
// nonzero on success, 0 when the date words cannot be loaded.
int FormatDateTimeText(double value, const char* section_text, FormattedNumber* out);
// Characters read (the whole text), or 0 when the text is not a date.
// Numeric dates read month/day/year.
int ParseDateTime(const char* text, double* out);
// "m/d/yy" for whole days, "m/d/yy hh:mm" otherwise; null when size is 0.
char* FormatDateValue(char* out, double value, int size);
// Units: 1 years, 2 quarters, 3 months, 4 weeks, 5 days, 6 hours, 7 minutes.
double AdvanceDateTick(int unit, double value);
