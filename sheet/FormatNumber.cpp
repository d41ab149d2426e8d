// Formatting a double by a parsed number format: plain numbers, exponents and
// powers of ten, fractions; date and time sections go to the date tokens.
#include "sheet/FormatNumber.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "sheet/Dates.h"
#include "sheet/NumberText.h"
#include "base/IntlSettings.h"

namespace {

constexpr int kTextMax = 127;

int Overflow(FormattedNumber* out) {
  std::memset(out->text, '#', kTextMax);
  out->text[kTextMax] = 0;
  return 0;
}

// Strips leading zeros beyond the minimum of integer digits or pads to it.
bool PadIntegerDigits(std::string& text, size_t size, int minimum, char decimal_sign) {
  // A leading sign is skipped and the digits are counted up to the decimal sign, so "-0.50" with a
  // minimum of 0 becomes "-.50" and "5.2" with a minimum of 3 becomes "005.2".
  size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  size_t end = text.find(decimal_sign, start);
  if (end == std::string::npos) end = text.size();
  int digits = static_cast<int>(end - start);
  while (digits > minimum && text[start] == '0') {
    text.erase(start, 1);
    --digits;
  }
  if (digits < minimum) {
    if (text.size() + (minimum - digits) > size) return false;
    text.insert(start, size_t(minimum - digits), '0');
  }
  return true;
}

// Rounds half away from zero.
double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

std::string WholeNumberText(double v) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.0f", v);
  return buffer;
}

// The nearest fraction with denominators 2..9 (2..99 with two digits): an
// improper fraction, numerator rounded half away from zero.
std::string FractionText(double value, int denominator_digits) {
  if (std::floor(value) == value) return WholeNumberText(value);
  int last = denominator_digits >= 2 ? 99 : 9;
  int best = 2;
  double best_error = INFINITY;
  for (int d = 2; d <= last; ++d) {
    double error = std::fabs(value - RoundHalfAway(value * d) / d);
    // Strictly less, so the smallest of equally good denominators wins: 0.5 gives 1/2, not 2/4.
    // For 1.25 the error is 0.25 with halves, 0.083 with thirds and 0 with quarters, giving 5/4.
    if (error < best_error) {
      best_error = error;
      best = d;
    }
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f/%d", RoundHalfAway(value * best), best);
  return buffer;
}

// Copies the mask with the number text at the first '#' and every other '#'
// dropped; escaped characters stand as they are.
void FillNumberMask(const char* mask, const std::string& number, char* out) {
  size_t n = 0;
  bool placed = false;
  for (const char* p = mask; *p && n < kTextMax; ++p) {
    if (*p == '\\') {
      if (!p[1]) break;
      out[n++] = *++p;
    } else if (*p == '#') {
      if (placed) continue;
      placed = true;
      // A number that does not fit is left out whole, and no later '#' tries again because placed
      // is already set.
      if (n + number.size() <= kTextMax) {
        std::memcpy(out + n, number.data(), number.size());
        n += number.size();
      }
    } else {
      out[n++] = *p;
    }
  }
  out[n] = 0;
}

// Prints with %E, splits at the 'E' and lays both parts into the mask: the mantissa at the first
// '#', the exponent at the first '#' after an 'E' or '^'. With two decimals 1234 prints as
// 1.23E+03; the mask ####E## and two exponent digits then give 1.23E03, with the plus only when
// kSignExponentPlus is set.
void FormatExponent(double value, const NumberFormatSection& s, FormattedNumber* out, char decimal_sign,
                    char thousands_sign) {
  int digits = std::min<int>(s.exponent_digits, 10);
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.*E", int(s.decimals), value);
  LocalizeNumberTextIn(buffer, sizeof buffer, decimal_sign, thousands_sign);
  std::string text = buffer;
  if ((s.sign & kSignMantissaPlus) && value > 0 && text.size() < kTextMax) text.insert(0, 1, '+');
  size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  std::string exponent = e == std::string::npos ? "" : text.substr(e + 1);
  if (!exponent.empty() && exponent[0] == '+' && !(s.sign & kSignExponentPlus)) exponent.erase(0, 1);
  // Leading zeros of the exponent are cut or padded to the template's digits.
  size_t start = (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) ? 1 : 0;
  while (exponent.size() - start > size_t(digits) && exponent[start] == '0') exponent.erase(start, 1);
  if (exponent.size() - start < size_t(digits)) exponent.insert(start, digits - (exponent.size() - start), '0');

  char* dest = out->text;
  size_t room = kTextMax - 1, n = 0, inserted = 0;
  const std::string* current = &mantissa;
  // pending lets one '#' take the current part and is set again when the exponent takes over.
  // switched marks that the 'E' has passed; a later unescaped one is dropped.
  bool pending = true, switched = false;
  for (const char* p = s.mask; *p; ++p) {
    char c = *p;
    if (c == '\\') {
      if (!p[1]) break;
      c = *++p;
    } else if (c == '#') {
      if (pending) {
        pending = false;
        if (inserted + current->size() <= room) {
          size_t k = std::min(current->size(), size_t(kTextMax) - n);
          std::memcpy(dest + n, current->data(), k);
          n += k;
          inserted += current->size();
        }
      }
      continue;
    } else if ((c == 'E' || c == 'e') && !switched) {
      switched = true;
      if (n < kTextMax) dest[n++] = c;
      current = &exponent;
      pending = true;
      continue;
    } else if (c == 'E' || c == 'e') {
      continue;
    } else if (c == '^' && dest == out->text) {
      // Closes the main text and goes on in the superscript field with fresh counts. The '^'
      // itself is not shown: #x10^## puts the mantissa and x10 in text, the exponent in
      // superscript.
      dest[n] = 0;
      out->has_superscript = 1;
      dest = out->superscript;
      n = 0;
      inserted = 0;
      room = 30;
      current = &exponent;
      pending = true;
      continue;
    }
    size_t limit = dest == out->text ? kTextMax : 31;
    if (n < limit) dest[n++] = c;
  }
  dest[n] = 0;
}

}  // namespace

int FormatNumber(double value, const NumberFormat* format, FormattedNumber* out) {
  std::memset(out, 0, sizeof *out);
  const CIntlSettings& intl = AppIntlSettings();
  const char dec = intl.decimal_sign, thou = intl.thousands_sign;
  if (!format || !(format->parse_state & kParseValid) || (format->parse_state & kParseGeneral)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%G", value);
    LocalizeNumberTextIn(buffer, sizeof buffer, dec, thou);
    std::snprintf(out->text, sizeof out->text, "%s", buffer);
    return 1;
  }
  const NumberFormatSection* s = &format->positive;
  // The negative section gets the value without its sign and has to mark it by its own literals:
  // 0;(0) turns -5 into (5). With one section the minus stays in the number.
  if ((format->parse_state & kParseTwoSections) && value < 0) {
    s = &format->negative;
    value = -value;
  }
  if (s->kind & kSectionColour) {
    out->has_colour = 1;
    out->colour = s->colour;
  }
  // Percent sections carry a scale of 100, so 0.25 under 0% becomes 25, followed by the '%' of the
  // mask.
  value *= s->scale;
  if (s->kind & (kSectionDate | kSectionTime)) return FormatDateTimeText(value, s->mask, out);
  // The limit also keeps the buffers below large enough: 80 digits, 40 decimals, a sign and a
  // point fit in 160 bytes.
  if (!std::isfinite(value) || std::fabs(value) >= 1e80) return Overflow(out);
  if (s->kind & kSectionFraction) {
    FillNumberMask(s->mask, FractionText(value, s->denominator_digits), out->text);
    return 1;
  }
  if (s->kind & kSectionExponent) {
    FormatExponent(value, *s, out, dec, thou);
    return 1;
  }
  std::string number;
  if (s->sign & kSignDecimal) {
    int n = std::min<int>(s->decimals, 40);
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.*f", n, value);
    LocalizeNumberTextIn(buffer, sizeof buffer, dec, thou);
    number = buffer;
    // Places asked for with '#' are optional, so their trailing zeros go: under 0.0## the value
    // 2.5 prints as 2.500 and ends as 2.5.
    int removable = n - s->min_decimals;
    while (removable-- > 0 && !number.empty() && number.back() == '0') number.pop_back();
  } else if (std::fabs(value) < 2147483647.0) {
    // Rounded beforehand because %.0f would take 2.5 to the even 2 instead of 3.
    number = WholeNumberText(RoundHalfAway(value));
    // A value such as -0.3 rounds to negative zero, which prints with a minus.
    if (number == "-0") number = "0";
  } else {
    // Larger values keep about nine digits and get zeros for the rest: 12345678901 has k = 2, so
    // 123456789 is followed by 00.
    int k = static_cast<int>(std::ceil(std::log10(std::fabs(value)))) - 9;
    number = WholeNumberText(std::floor(value / std::pow(10.0, k) + 0.5)) + std::string(size_t(k), '0');
  }
  if ((s->sign & kSignMantissaPlus) && value > 0) number.insert(0, 1, '+');
  // Has to come before the separators, since each character up to the decimal sign is counted as a
  // digit.
  PadIntegerDigits(number, 127, s->min_integer_digits, dec);
  if (s->kind & kSectionThousands) {
    char buffer[128];
    if (number.size() < sizeof buffer) {
      std::memcpy(buffer, number.c_str(), number.size() + 1);
      if (InsertThousandsSeparatorsIn(buffer, sizeof buffer, dec, thou)) number = buffer;
    }
  }
  FillNumberMask(s->mask, number, out->text);
  return 1;
}
