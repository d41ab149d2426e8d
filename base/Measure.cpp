/*
 * Turns typed measurements into twips and twips into display text. Parsing upper-cases a bounded
 * copy, reads the leading number, chooses a factor by the unit found and truncates; the callers
 * differ in what a number without a unit means. Formatting chooses a unit by size and divisibility
 * and builds the text with '.'. The local signs are put in as the last step, and only once, since
 * a second pass could swap them back.
 */
#include "base/Measure.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/IntlSettings.h"

namespace {

// 1440 / 2.54 to two decimals; the millimetre factor is a tenth of it.
constexpr double kTwipsPerCm = 566.93;
constexpr double kTwipsPerMm = 56.693;

// A copy of at most `limit` characters of `text`, upper-cased.
void UpperCopy(const char* text, char* out, int limit) {
  // The buffer needs limit + 1 bytes, as the NUL comes on top of the limit.
  int i = 0;
  for (; text[i] && i < limit; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  out[i] = 0;
}

// Truncates towards zero into 32 bits; values beyond saturate, NaN is 0.
int32_t Truncate32(double v) {
  // Casting NaN or a value outside the range to int32_t is undefined, so these cases are settled
  // before the cast.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

int ClampShort(int32_t v) { return v > 32767 ? 32767 : v < -32767 ? -32767 : v; }

double LeadingNumber(const char* text) {
  double v = 0;
  ParseLocalDouble(text, &v, AppIntlSettings());
  return v;
}

void Finish(char* buffer, int size, const char* text, bool localize) {
  if (size <= 0) return;
  // The smaller of the caller's room and 40 characters; a longer text is cut.
  int limit = size - 1 < kMeasureTextSize - 1 ? size - 1 : kMeasureTextSize - 1;
  std::snprintf(buffer, limit + 1, "%s", text);
  if (localize) LocalizeNumberText(buffer, size, AppIntlSettings());
}

}  // namespace

int32_t ParseMeasureUnits(const char* text, bool* found, const CIntlSettings& settings) {
  char copy[40];
  UpperCopy(text, copy, 39);
  double v = 0;
  ParseLocalDouble(copy, &v, settings);
  *found = true;
  // The first unit that matches in this order decides. "12 pt" gives 240; "1 cm" gives 566.93 +
  // 0.5, cut to 567, where the half makes up for a factor that is not whole.
  if (std::strchr(copy, '"') || std::strstr(copy, "IN")) return Truncate32(v * 1440);
  if (std::strstr(copy, "PT")) return Truncate32(v * 20);
  if (std::strstr(copy, "LI")) return Truncate32(v * 240);
  if (std::strstr(copy, "TW")) return Truncate32(v);
  if (std::strstr(copy, "MM")) return Truncate32(v * kTwipsPerMm + 0.5);
  if (std::strstr(copy, "CM")) return Truncate32(v * kTwipsPerCm + 0.5);
  *found = false;
  return Truncate32(v);
}

int ParseMeasure(const char* text) {
  const CIntlSettings& s = AppIntlSettings();
  bool found;
  int32_t t = ParseMeasureUnits(text, &found, s);
  if (!found) {
    // Read again because t has already lost its fraction: "2.5" left 2 there, but must give 3600
    // twips in inches or 1417 in centimetres.
    double v = LeadingNumber(text);
    t = s.metric() ? Truncate32(v * kTwipsPerCm + 0.5) : Truncate32(v * 1440);
  }
  return ClampShort(t);
}

int ParseLineWidth(const char* text) {
  bool found;
  int32_t t = ParseMeasureUnits(text, &found, AppIntlSettings());
  // Points are read afresh to keep the fraction: "1.5" gives 30 twips.
  if (!found) t = Truncate32(LeadingNumber(text) * 20);
  return ClampShort(t);
}

int ParseSpacing(const char* text) {
  char copy[60];
  UpperCopy(text, copy, 59);
  double v = LeadingNumber(copy);
  if (std::strstr(copy, "PT")) return ClampShort(Truncate32(v * 20));
  if (std::strstr(copy, "TW")) return ClampShort(Truncate32(v));
  // Any text without PT or TW counts in lines, so "1.5" and "1.5 li" both give 360.
  return ClampShort(Truncate32(v * 240));
}

void FormatMeasure(char* buffer, int size, int t) {
  char text[64];
  if (AppIntlSettings().metric()) {
    int n = Truncate32(t * 254.0 / 1440 + 0.5);  // tenths of a millimetre
    // 567 twips make 100 tenths and show as "1 cm". Up to 25 mm, whole points come next, so 720
    // shows as "36 pt", and 115 is left to show as "2 mm".
    if (n % 100 == 0 || std::abs(n) > 250)
      std::snprintf(text, sizeof text, "%lg cm", n * 0.01);
    else if (t % 20 == 0)
      std::snprintf(text, sizeof text, "%d pt", t / 20);
    else
      std::snprintf(text, sizeof text, "%lg mm", n * 0.1);
  } else if (t % 144 == 0 || t > 1440) {
    // Reading truncates, so a value shown rounded down would come back one
    // twip short (12000 as 11999): show the middle of the twip instead.
    std::snprintf(text, sizeof text, "%lg\"", t / 1440.0);
    // Checked while the text still has '.', before Finish puts in the local sign; strtod stops at
    // the inch mark.
    if (Truncate32(std::strtod(text, nullptr) * 1440) != t)
      std::snprintf(text, sizeof text, "%lg\"", (t + (t < 0 ? -0.5 : 0.5)) / 1440.0);
  } else if (t % 20 == 0) {
    std::snprintf(text, sizeof text, "%d pts", t / 20);
  } else {
    // Rounded to hundredths of an inch: 150 twips show as 0.10.
    std::snprintf(text, sizeof text, "%.2lf\"", t / 1440.0);
  }
  Finish(buffer, size, text, true);
}

void FormatLineWidth(char* buffer, int size, int t) {
  // Only the size of the width is shown, so -30 and 30 both give "1.5 pts".
  if (t < 0) t = -t;
  char text[64];
  if (t == 20)
    std::snprintf(text, sizeof text, "1 pt");
  else if (t % 20 == 0)
    std::snprintf(text, sizeof text, "%d pts", t / 20);
  else
    std::snprintf(text, sizeof text, "%lg pts", t * 0.05);
  Finish(buffer, size, text, true);
}

void FormatSpacing(char* buffer, int size, int t) {
  char text[64];
  bool localize = false;
  if (t == 0) {
    std::snprintf(text, sizeof text, "0");
  } else if (t % 240 == 0) {
    // Whole lines are tested before half lines, so 480 gives "2 li" and 360 gives "1.5 li". Only
    // the texts with a fraction need the local decimal sign.
    std::snprintf(text, sizeof text, "%d li", t / 240);
  } else if (t % 120 == 0) {
    std::snprintf(text, sizeof text, "%.1lf li", t / 240.0);
    localize = true;
  } else if (t % 20 == 0) {
    std::snprintf(text, sizeof text, "%d pts", t / 20);
  } else {
    std::snprintf(text, sizeof text, "%.1lf pts", t * 0.05);
    localize = true;
  }
  Finish(buffer, size, text, localize);
}

void LocalizeNumberText(char* text, int size, const CIntlSettings& settings) {
  if (settings.decimal_sign == '.' && settings.thousands_sign == ',') return;
  // One pass looks at each character once, so signs that trade places come out right: "1,234.5"
  // becomes "1.234,5". Two separate replacements would mix them up.
  for (int i = 0; i < size && text[i]; ++i) {
    if (text[i] == '.')
      text[i] = settings.decimal_sign;
    else if (text[i] == ',')
      text[i] = settings.thousands_sign;
  }
}

void CopyLocalizedNumber(const char* source, char* buffer, int size, const CIntlSettings& settings) {
  if (size <= 0) return;
  std::snprintf(buffer, size, "%s", source);
  LocalizeNumberText(buffer, size, settings);
}

// The format must take exactly one double. Returns buffer, so the call can stand inside an
// expression.
char* FormatLocalDouble(char* buffer, int size, const char* format, double value,
                        const CIntlSettings& settings) {
  char work[256];
  std::snprintf(work, sizeof work, format ? format : "%lg", value);
  CopyLocalizedNumber(work, buffer, size, settings);
  return buffer;
}

// Expects a bare number that already has the local decimal sign, as the integer part is taken to
// end there. It works from the right: "1234567.5" becomes "1234,567.5" and then "1,234,567.5".
int InsertThousandsSeparators(char* text, int size, const CIntlSettings& settings) {
  int length = static_cast<int>(std::strlen(text));
  const char* dot = std::strchr(text, settings.decimal_sign);
  int i = dot ? static_cast<int>(dot - text) : length;
  // i / 3 is an upper bound on the signs to insert, tested before the text is touched, so a
  // refusal leaves it unchanged.
  if (length + i / 3 >= size) return 0;
  for (; i > 3; i -= 3) {
    // Three digits behind a minus sign need no separator: "-123456" becomes "-123,456", not
    // "-,123,456".
    if (i == 4 && text[0] == '-') break;
    int at = i - 3;
    // The count takes in the NUL, so the text stays terminated as it moves right.
    std::memmove(text + at + 1, text + at, length - at + 1);
    text[at] = settings.thousands_sign;
    ++length;
  }
  return 1;
}
