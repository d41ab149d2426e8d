#include "calc/FormulaNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/IntlSettings.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr size_t kMaxLiteral = 79;
}  // namespace

int ParseFormulaNumber(const char* text, double* value, size_t* length) {
  if (value) *value = 0;
  if (length) *length = 0;
  if (!text) return 0;
  const char decimal = AppIntlSettings().decimal_sign;
  char buf[kMaxLiteral + 1];
  size_t i = 0, o = 0;
  auto take = [&](char c) { buf[o++] = c; ++i; };
  auto room = [&] { return i < kMaxLiteral && text[i]; };
  if (room() && (text[i] == '+' || text[i] == '-')) take(text[i]);
  size_t digits = 0;
  while (room() && IsDigit(text[i])) take(text[i]), ++digits;
  // A decimal comma counts only before a digit, so that "f(1, 5)" and
  // "f(1,x)" still read the comma as the argument separator.
  if (room() && text[i] == decimal && (decimal != ',' || IsDigit(text[i + 1]))) {
    ++i;
    buf[o++] = '.';
    while (room() && IsDigit(text[i])) take(text[i]), ++digits;
  }
  if (digits == 0) return 0;
  if (room() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < kMaxLiteral && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < kMaxLiteral && IsDigit(text[j])) {
      buf[o++] = 'e';
      ++i;
      if (text[i] == '+' || text[i] == '-') take(text[i]);
      while (room() && IsDigit(text[i])) take(text[i]);
    }
  }
  buf[o] = 0;
  const char* start = buf[0] == '+' ? buf + 1 : buf;
  double v = 0;
  auto [end, ec] = std::from_chars(start, buf + o, v);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the doubles: too small reads as 0, too large as infinity (which
    // arithmetic then reports as an overflow).
    const char* e = std::strchr(start, 'e');
    v = (e && e[1] == '-') ? 0.0 : HUGE_VAL;
    if (*start == '-') v = -v;
  } else if (ec != std::errc()) {
    return 0;
  }
  if (value) *value = v;
  if (length) *length = i;
  return 1;
}

bool IsFormulaNameChar(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == '_' || c >= 0x80;
}

int ScanFormulaName(const char* text, size_t* length) {
  if (length) *length = 0;
  if (!text || !IsFormulaNameChar(static_cast<unsigned char>(text[0])) || IsDigit(text[0])) return 0;
  size_t n = 0;
  while (IsFormulaNameChar(static_cast<unsigned char>(text[n]))) ++n;
  if (length) *length = n;
  return 1;
}

std::string FormatFormulaNumber(double value) {
  // A literal beyond the doubles reads as infinity; it is written so that it
  // reads back the same.
  if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
  // "%lg" where that reads back exactly, more digits where it does not.
  char buf[40];
  for (int precision = 6; precision <= 17; ++precision) {
    auto r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::general, precision);
    *r.ptr = 0;
    double back = 0;
    std::from_chars(buf, r.ptr, back);
    if (back == value) break;
  }
  const char decimal = AppIntlSettings().decimal_sign;
  if (decimal != '.')
    for (char* p = buf; *p; ++p)
      if (*p == '.') *p = decimal;
  return buf;
}
