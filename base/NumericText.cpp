/*
 * Checks and converts numbers typed in the locale's form, and holds a small bounded string copy.
 * Both number routines take their signs from AppIntlSettings and peel the text in the same order:
 * leading blanks, parentheses, then the currency prefix. The check then tests what is left
 * character by character, while the conversion drops the thousands signs and hands the rest to
 * ParseLocalDouble. The conversion does not run the check itself.
 */
#include "base/NumericText.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/IntlSettings.h"

namespace {

constexpr size_t kMaxNumberText = 40;
constexpr size_t kMaxParsedText = 99;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A thousands sign is grouping only before three digits that end the text or
// precede another thousands sign or the decimal sign.
bool IsGrouping(const std::string& s, size_t i, const CIntlSettings& intl) {
  // With ',' as the sign, "1,234" and "1,234,567" pass; "1,23" lacks a third digit, and "1,2345"
  // has a digit where a sign or the end must come.
  for (size_t k = 1; k <= 3; ++k)
    if (i + k >= s.size() || !IsDigit(s[i + k])) return false;
  size_t after = i + 4;
  return after == s.size() || s[after] == intl.thousands_sign || s[after] == intl.decimal_sign;
}

bool IsNumberBody(const std::string& s, const CIntlSettings& intl) {
  if (s.empty()) return false;
  char first = s[0];
  if (!IsDigit(first) && first != '+' && first != '-' && first != intl.decimal_sign) return false;
  // A leading decimal sign uses up the only one allowed. An exponent rules out a later one too, so
  // with '.' as the sign "1E2.5" is refused.
  bool decimal = first == intl.decimal_sign, exponent = false;
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) continue;
    if (c == intl.decimal_sign && !decimal && !exponent) {
      decimal = true;
    } else if ((c == 'E' || c == 'e') && !exponent) {
      exponent = true;
    } else if ((c == '+' || c == '-') && (s[i - 1] == 'E' || s[i - 1] == 'e')) {
    } else if (c == intl.thousands_sign && IsGrouping(s, i, intl)) {
    } else {
      return false;
    }
  }
  return true;
}

// An empty prefix does not match, so a locale without a currency text goes on to the percent test.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return !prefix.empty() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

int IsNumericText(const char* text) {
  const CIntlSettings& intl = AppIntlSettings();
  std::string s = Trimmed(text);
  if (s.empty() || s.size() >= kMaxNumberText) return 0;
  if (s[0] == '(') {
    if (s.back() != ')' || s.size() < 2) return 0;
    s = s.substr(1, s.size() - 2);
  }
  if (StartsWith(s, intl.currency)) {
    s.erase(0, intl.currency.size());
  } else {
    // Percent is looked for only when no currency was removed: with "$" as currency, "$5%" keeps
    // its '%' and fails the body check.
    size_t percent = s.find('%');
    if (percent != std::string::npos) {
      if (percent + 1 != s.size()) return 0;
      s.pop_back();
    }
  }
  return IsNumberBody(s, intl) ? 1 : 0;
}

double ParseNumericText(const char* text) {
  const CIntlSettings& intl = AppIntlSettings();
  std::string s = text ? text : "";
  size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  s.erase(0, b);
  bool negate = false;
  if (!s.empty() && s[0] == '(') {
    // For "(12)" close is 3, so two characters from index 1 remain and the result is negated.
    // Anything but blanks after the parenthesis gives 0.
    size_t close = s.find(')');
    if (close == std::string::npos) return 0.0;
    for (size_t i = close + 1; i < s.size(); ++i)
      if (!IsBlank(s[i])) return 0.0;
    negate = true;
    s = s.substr(1, close - 1);
  }
  if (StartsWith(s, intl.currency)) s.erase(0, intl.currency.size());
  s = s.substr(0, kMaxParsedText);
  std::string copy;
  for (char c : s)
    if (c != intl.thousands_sign) copy += c;
  double value = 0;
  ParseLocalDouble(copy.c_str(), &value, intl);
  if (copy.find('%') != std::string::npos) value *= 0.01;
  return negate ? -value : value;
}

// A null source gives an empty string.
char* CopyStringN(char* destination, const char* source, size_t n) {
  size_t i = 0;
  for (; source && i < n && source[i]; ++i) destination[i] = source[i];
  destination[i] = 0;
  return destination;
}
