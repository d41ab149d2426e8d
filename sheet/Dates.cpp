// Day numbers, typed dates and times, date tokens and date-axis ticks.
#include "sheet/Dates.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "res/ssdlg.h"
#include "sheet/FormatNumber.h"
#include "sheet/SheetStrings.h"
#include "base/TextRoutines.h"

namespace {

// The '|'-separated word lists, loaded once.
struct DateWords {
  // am_pm is used as morning, afternoon, then the same pair again for a section whose token is not
  // in the token's own case. FormatDateTimeText() picks by that order, and ParseDateTime() counts
  // on the odd places being afternoon.
  char months[256], short_months[128], ordinals[64], quarter_words[64], am_pm[64], am_pm_token[16];
  bool loaded = false;
};

// A failed load leaves loaded false, so the next call tries the lists again; until they are all
// there the callers get null and give up.
const DateWords* Words() {
  static DateWords words;
  if (!words.loaded)
    words.loaded = LoadStringList(IDS_MONTHS, words.months, sizeof words.months) &&
                   LoadStringList(IDS_SHORT_MONTHS, words.short_months, sizeof words.short_months) &&
                   LoadStringList(IDS_QUARTER_ORDINALS, words.ordinals, sizeof words.ordinals) &&
                   LoadStringList(IDS_QUARTER_WORDS, words.quarter_words, sizeof words.quarter_words) &&
                   LoadStringList(IDS_AM_PM_WORDS, words.am_pm, sizeof words.am_pm);
  if (words.loaded && !words.am_pm_token[0]) {
    // A single entry: its last character is no separator.
    words.loaded = SheetString(IDS_AM_PM_TOKEN, words.am_pm_token, sizeof words.am_pm_token) > 0;
  }
  return words.loaded ? &words : nullptr;
}

const char* Word(const char* list, int n) {
  const char* s = ListStringAt(list, n);
  return s ? s : "";
}

bool SameNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// Index of the list word equal to the text, ignoring case; -1 when none.
int MatchListWord(const char* list, const std::string& text) {
  // An empty entry ends the list just as a missing one does, so an empty text matches nothing.
  for (int i = 0;; ++i) {
    const char* w = ListStringAt(list, i);
    if (!w || !*w) return -1;
    if (SameNoCase(text, w)) return i;
  }
}

// A time of day split from a fraction, from rounded whole seconds.
struct TimeOfDay {
  int64_t day;
  int hour, minute, second;
};

// The fraction is rounded to whole seconds before it is divided up, so that a noisy fraction
// cannot show as 11:59:59 instead of noon. Rounding may reach a full day: 1.999999 gives 86,400
// seconds and becomes day 2 at 0:00:00.
TimeOfDay SplitTime(double value) {
  TimeOfDay t;
  double whole = std::trunc(value);
  int64_t seconds = static_cast<int64_t>(std::llround((value - whole) * 86400.0));
  t.day = static_cast<int64_t>(whole);
  if (seconds >= 86400) {
    ++t.day;
    seconds -= 86400;
  }
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  return t;
}

void Append(std::string& out, const char* fmt, int v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, fmt, v);
  out += buffer;
}

}  // namespace

// Counts in years that start in March, so the leap day falls at the end: January and February
// become months 14 and 15 of the year before. For 1 January 1900, j is -4712, jy -4713 and jm 14;
// the sum is -1721424 + 428 + 1 + 1720995 = 0, and the result is 1.
int32_t DateToDayNumber(int month, int day, int year) {
  if (year == 6613) return 0;
  int64_t j = int64_t(year) - 6613;
  if (j < 0) ++j;
  int64_t jy, jm;
  if (month > 2) {
    jy = j;
    jm = month + 1;
  } else {
    jy = j - 1;
    jm = month + 13;
  }
  // The year term is negative for the years in use, so it needs floor: trunc would turn
  // -1721423.25 into -1721423 and put the day one too late.
  double n = std::floor(365.25 * double(jy)) + std::floor(30.6001 * double(jm)) + day + 1720995.0;
  // For years up to 6612, j is at most 0 and the left side at most 403, so no century correction
  // is made and each fourth year stays a leap year.
  if (day + 31.0 * (month + 12.0 * double(j)) >= 2299161.0) {
    double a = std::trunc(0.01 * double(jy));
    n += 2 - a + std::trunc(0.25 * a);
  }
  return static_cast<int32_t>(n + 1);
}

// The inverse of DateToDayNumber(); each result pointer may be null. For n = 1, jb is 1524, jc 3,
// jd 1095 and je 14, which leaves day 429 - 428 = 1, month 13 - 12 = 1 and year 3 - 4715 + 6612 =
// 1900.
void DayNumberToDate(int32_t n, int* month, int* day, int* year) {
  double j = double(n) - 1;
  double ja = j;
  // Days up to kLastDayNumber lie below this bound, so they keep the plain four-year cycle,
  // matching DateToDayNumber().
  if (j >= 2299161.0) {
    double alpha = std::trunc((j - 1867216.0 - 0.25) * (1.0 / 36524.25));
    ja = j + 1 + alpha - std::trunc(0.25 * alpha);
  }
  double jb = ja + 1524;
  double jc = std::trunc(6680.0 + (jb - 2439870.0 - 122.1) * (1.0 / 365.25));
  double jd = 365.0 * jc + std::trunc(0.25 * jc);
  double je = std::trunc((jb - jd) * (1.0 / 30.6001));
  int d = static_cast<int>(jb - jd - std::trunc(30.6001 * je));
  int m = static_cast<int>(je - 1);
  if (m > 12) m -= 12;
  int y = static_cast<int>(jc - 4715);
  // The counted year starts in March, and only January and February belong to the calendar year in
  // which it ends.
  if (m > 2) --y;
  y += 6612;
  if (month) *month = m;
  if (day) *day = d;
  if (year) *year = y;
}

bool SplitDayNumber(double value, DateParts* out) {
  std::memset(out, 0, sizeof *out);
  // Checked before SplitTime(), whose conversion to an integer needs a finite value of moderate
  // size. The parts are already zero at this point.
  if (!std::isfinite(value) || value < 0 || value >= kLastDayNumber + 1.0) return false;
  TimeOfDay t = SplitTime(value);
  int32_t n = static_cast<int32_t>(t.day);
  int month, day, year;
  DayNumberToDate(n, &month, &day, &year);
  out->year = static_cast<int16_t>(year);
  out->month = static_cast<int16_t>(month);
  // May gives quarter (5 - 1) / 3 + 1 = 2, and month 5 - 3 = 2 within it.
  out->quarter = static_cast<int16_t>((month - 1) / 3 + 1);
  out->month_in_quarter = static_cast<int16_t>(month - 3 * (out->quarter - 1));
  out->day = static_cast<int16_t>(day);
  // Day 1 gives 1, day 7 gives 7 and day 8 gives 1 again; day 0 gives 7.
  out->weekday = static_cast<int16_t>(((n + 6) % 7 + 7) % 7 + 1);
  out->hour = static_cast<int16_t>(t.hour);
  out->minute = static_cast<int16_t>(t.minute);
  out->second = static_cast<int16_t>(t.second);
  return true;
}

// Walks the section run by run: a repeated letter forms one token, and its length picks the form.
// When the words cannot be loaded, out is left as it was.
int FormatDateTimeText(double value, const char* section_text, FormattedNumber* out) {
  const DateWords* w = Words();
  if (!w) return 0;
  if (value < 1) value = 1.0;
  // A value past the calendar fills the text with 127 '#' characters and also answers 0, so a
  // caller can still show the text.
  if (!std::isfinite(value) || value >= kLastDayNumber + 1.0) {
    std::memset(out->text, '#', 127);
    out->text[127] = 0;
    return 0;
  }
  // Tokens are matched in the upper-case copy, while literal text is taken from the written one.
  // Both have the same length, so one index serves for both.
  std::string written = section_text, upper = written;
  for (char& c : upper) c = static_cast<char>(std::toupper((unsigned char)c));
  TimeOfDay t = SplitTime(value);
  int month, day, year;
  DayNumberToDate(static_cast<int32_t>(t.day), &month, &day, &year);
  std::string token = w->am_pm_token;
  const std::string written_token = token;
  for (char& c : token) c = static_cast<char>(std::toupper((unsigned char)c));
  // Looked up over the whole section beforehand, because the hour is normally written before the
  // marker and must already know whether to use the 12-hour clock.
  const bool twelve_hours = upper.find(token) != std::string::npos;
  const bool upper_words = written.find(written_token) != std::string::npos;
  bool pm = false;
  std::string text;
  for (size_t i = 0; i < upper.size();) {
    char c = upper[i];
    if (c == '\\') {
      // An escaped character shows as it is written.
      if (i + 1 < upper.size()) text += written[i + 1];
      i += 2;
      continue;
    }
    // Tested before the letter runs, so that a date letter inside the token is not taken for a
    // field. The token must not be empty: it would match here without moving i, which is why
    // Words() insists on a positive length.
    if (upper.compare(i, token.size(), token) == 0) {
      text += Word(w->am_pm, (pm ? 1 : 0) + (upper_words ? 0 : 2));
      i += token.size();
      continue;
    }
    size_t n = 1;
    while (i + n < upper.size() && upper[i + n] == c) ++n;
    switch (c) {
      case 'D': Append(text, n == 2 ? "%.2d" : "%d", day); break;
      case 'M':
        // The length alone tells months from minutes: M is the month number, MM the minutes, MMM
        // the short name and anything longer the full name. The neighbouring tokens play no part,
        // so "hh:mm" and "m/d/yy" can share a section.
        if (n == 1) Append(text, "%d", month);
        else if (n == 2) Append(text, "%.2d", t.minute);
        else text += Word(n == 3 ? w->short_months : w->months, std::min(std::max(month, 1), 12) - 1);
        break;
      case 'Y':
        if (n == 2) Append(text, "%.2d", year % 100);
        else Append(text, "%d", year);
        break;
      case 'H': {
        int hour = t.hour;
        // Hour 0 shows as 12, 12 stays 12 with pm set, and 15 shows as 3 with pm set. The marker
        // reads pm when its turn comes.
        if (twelve_hours) {
          if (hour >= 12) {
            pm = true;
            hour -= 12;
          }
          if (hour == 0) hour = 12;
        }
        Append(text, n == 2 ? "%.2d" : "%d", hour);
        break;
      }
      case 'S': Append(text, "%.2d", t.second); break;
      case 'Q': {
        int q = (month - 1) / 3 + 1;
        // One or two letters give a number with a word, the number first when a Y follows
        // directly. Longer runs give an ordinal and a word: May, in quarter 2, takes ordinal entry
        // 1.
        if (n <= 2) {
          char buffer[32];
          if (i + n < upper.size() && upper[i + n] == 'Y')
            std::snprintf(buffer, sizeof buffer, "%.1d%s", q, Word(w->quarter_words, 2));
          else
            std::snprintf(buffer, sizeof buffer, "%s%.1d", Word(w->quarter_words, 2), q);
          text += buffer;
        } else {
          text += Word(w->ordinals, q - 1);
          text += ' ';
          text += Word(w->quarter_words, n == 3 ? 1 : 0);
        }
        break;
      }
      default: text.append(written, i, n); break;
    }
    i += n;
  }
  // The text buffer takes 127 characters and the terminator.
  if (text.size() > 127) text.resize(127);
  std::memcpy(out->text, text.c_str(), text.size() + 1);
  return 1;
}

namespace {

// A typed date: tokens end at a blank, '/', '-' or ':'.
class DateReader {
 public:
  explicit DateReader(const char* text) : text_(text) {}

  // The next token and the separator before it; false at the end or for a
  // token longer than 19 characters.
  bool Next(std::string* token, char* separator) {
    *separator = 0;
    // Blanks around a mark are swallowed and the mark wins, so "3 / 4" reports '/'; blanks alone
    // report ' '.
    bool blank = false;
    while (text_[at_] == ' ') ++at_, blank = true;
    if (text_[at_] == '/' || text_[at_] == '-' || text_[at_] == ':') {
      *separator = text_[at_++];
      while (text_[at_] == ' ') ++at_;
    } else if (blank) {
      *separator = ' ';
    }
    size_t start = at_;
    while (text_[at_] && text_[at_] != ' ' && text_[at_] != '/' && text_[at_] != '-' && text_[at_] != ':') ++at_;
    *token = std::string(text_ + start, at_ - start);
    // Two marks in a row, as in "3//4", leave an empty token, which ends the reading as a failure.
    return !token->empty() && token->size() <= 19;
  }
  bool AtEnd() const {
    size_t i = at_;
    while (text_[i] == ' ') ++i;
    return text_[i] == 0;
  }
  // ParseDateTime() succeeds only once the whole text is read, so the length of the text is the
  // answer.
  size_t Consumed() const { return std::strlen(text_); }

 private:
  // Borrowed: the text must outlive the reader.
  const char* text_;
  size_t at_ = 0;
};

// A whole token as an unsigned number (an optional sign, at most 9 digits).
bool ParseUnsigned(const std::string& token, int* out) {
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  // Rejects an empty token or a bare sign; the limit of 9 digits keeps v within an int.
  if (i == token.size() || token.size() - i > 9) return false;
  int v = 0;
  for (; i < token.size(); ++i) {
    if (!std::isdigit((unsigned char)token[i])) return false;
    v = v * 10 + (token[i] - '0');
  }
  *out = token[0] == '-' ? -v : v;
  return true;
}

// Takes either order and case, "Q3" or "3q"; 0 means no quarter.
int ParseQuarter(const std::string& token) {
  if (token.size() != 2) return 0;
  char a = static_cast<char>(std::toupper((unsigned char)token[0]));
  char b = static_cast<char>(std::toupper((unsigned char)token[1]));
  if (a == 'Q' && b >= '1' && b <= '4') return b - '0';
  if (b == 'Q' && a >= '1' && a <= '4') return a - '0';
  return 0;
}

// Two digits mean the 1900s, so 95 is 1995; 100 to 1899 are refused.
bool ReadYear(int v, int* year) {
  if (v >= 1900 && v <= 2099) *year = v;
  else if (v >= 0 && v <= 99) *year = v + 1900;
  else return false;
  return true;
}

int CurrentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace

// Reads two tokens that fix month, day or year, then an optional year, then an optional time,
// which is accepted only after a year. Anything left over makes the whole text no date, and *out
// is written only on success.
int ParseDateTime(const char* text, double* out) {
  const DateWords* w = Words();
  if (!text || !w) return 0;
  DateReader reader(text);
  std::string token;
  char sep;
  if (!reader.Next(&token, &sep) || (sep && sep != ' ')) return 0;
  int month = 0, day = 0, year = 0, v;
  bool day_first = false;
  if (ParseUnsigned(token, &v)) {
    if (v < 1 || v > 31) return 0;
    day = v;
    day_first = true;
  } else if (int m = MatchListWord(w->months, token); m >= 0) {
    month = m + 1;
  } else if (int q = ParseQuarter(token)) {
    // A quarter stands for its first month: Q2 gives 3 * 2 - 2 = 4, April.
    month = 3 * q - 2;
  } else {
    return 0;
  }
  // A second token is required, so a lone "5" is no date; refusing ':' keeps a bare time such as
  // "10:30" out.
  if (!reader.Next(&token, &sep) || sep == ':') return 0;
  if (day_first) {
    if (int m = MatchListWord(w->months, token); m >= 0) {
      month = m + 1;
    } else if (ParseUnsigned(token, &v)) {
      // With two numbers the first turns out to be the month. "3/15" is 15 March, while "3/95" is
      // March 1995 and leaves day 0 to be filled in below.
      if (day > 12) return 0;
      month = day;
      day = 0;
      if (v >= 1 && v <= 31) day = v;
      else if (!ReadYear(v, &year)) return 0;
    } else {
      return 0;
    }
  } else {
    if (!ParseUnsigned(token, &v)) return 0;
    if (v >= 1 && v <= 31) day = v;
    else if (!ReadYear(v, &year)) return 0;
  }
  int hour = 0, minute = 0, second = 0;
  if (!reader.AtEnd()) {
    if (!reader.Next(&token, &sep) || sep == ':') return 0;
    if (!day || !month || year || !ParseUnsigned(token, &v) || (v >= 1 && v <= 31) || !ReadYear(v, &year))
      return 0;
    if (!reader.AtEnd()) {
      if (!reader.Next(&token, &sep) || sep == ':' || !ParseUnsigned(token, &hour) || hour < 0 || hour > 23)
        return 0;
      int am_pm = -1;
      // The first turn takes minutes or an AM/PM word, the second seconds or the word, so "10 pm"
      // and "10:30 pm" both pass.
      for (int field = 0; field < 2 && !reader.AtEnd(); ++field) {
        if (!reader.Next(&token, &sep)) return 0;
        if (sep == ':') {
          if (!ParseUnsigned(token, &v) || v < 0 || v > 59 || am_pm >= 0) return 0;
          (field == 0 ? minute : second) = v;
          if (field == 0) continue;
          // Seconds may only be followed by blanks.
          break;
        }
        int word = sep == ' ' ? MatchListWord(w->am_pm, token) : -1;
        if (word < 0 || am_pm >= 0 || hour > 12) return 0;
        am_pm = word % 2;
        break;
      }
      if (!reader.AtEnd()) return 0;
      // 3 pm becomes 15, 12 pm stays 12 and 12 am becomes 0.
      if (am_pm == 1 && hour != 12) hour += 12;
      if (am_pm == 0 && hour == 12) hour = 0;
    }
  }
  if (!month) month = 1;
  // Fills what was left out: "March 1995" means the 1st, and "March 15" means this year.
  if (!day) day = 1;
  if (!year) year = CurrentYear();
  if (out) *out = DateToDayNumber(month, day, year) + hour / 24.0 + minute / 1440.0 + second / 86400.0;
  return static_cast<int>(reader.Consumed());
}

char* FormatDateValue(char* out, double value, int size) {
  if (!out || size <= 0) return nullptr;
  char text[128];
  // A value without a time of day gets the shorter template.
  bool whole = std::floor(value) == value;
  if (SheetString(whole ? IDS_TEMPLATE_SHORT_DATE : IDS_TEMPLATE_DATE_TIME, text, sizeof text) <= 0) {
    out[0] = 0;
    return out;
  }
  NumberFormat format;
  NumberFormatInit(&format, text, kCategoryDate, FALSE);
  FormattedNumber formatted;
  FormatNumber(value, &format, &formatted);
  std::snprintf(out, size_t(size), "%s", formatted.text);
  return out;
}

// Answers -1 when there is no next tick. Years, quarters and months move to the first day of a
// later month and drop the time; the other units add a fixed step and keep it.
double AdvanceDateTick(int unit, double value) {
  if (!std::isfinite(value)) return -1.0;
  switch (unit) {
    case 1:
    case 2:
    case 3: {
      if (value < 0 || value >= kLastDayNumber + 1.0) return -1.0;
      int month, day, year;
      DayNumberToDate(static_cast<int32_t>(std::floor(value)), &month, &day, &year);
      if (unit == 1) {
        month = 1;
        ++year;
      } else {
        // Three months are added to the current month, without lining up with calendar quarters:
        // 15 November leads to 1 February.
        month += unit == 2 ? 3 : 1;
        if (month > 12) {
          month -= 12;
          ++year;
        }
      }
      double next = DateToDayNumber(month, 1, year);
      // A step from 6612 into 6613 gets 0 from DateToDayNumber(); this test turns it into -1, so
      // that a loop over ticks does not run backwards.
      return next > value ? next : -1.0;
    }
    case 4: return value + 7;
    case 5: return value + 1;
    case 6: return value + 1.0 / 24;
    case 7: return value + 1.0 / 1440;
    default: return value + 1;
  }
}
