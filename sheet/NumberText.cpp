/*
 * Rewrites a number's text in place, in a buffer of `size` bytes. The grouping looks for the local
 * decimal sign, so text still written with '.' has to be localized first.
 */
#include "sheet/NumberText.h"

#include <cstring>

void LocalizeNumberTextIn(char* text, size_t size, char decimal_sign, char thousands_sign) {
  if (decimal_sign == '.' && thousands_sign == ',') return;
  for (size_t i = 0; i < size && text[i]; ++i) {
    if (text[i] == '.')
      text[i] = decimal_sign;
    else if (text[i] == ',')
      text[i] = thousands_sign;
  }
}

bool InsertThousandsSeparatorsIn(char* text, size_t size, char decimal_sign, char thousands_sign) {
  size_t length = std::strlen(text);
  const char* dot = std::strchr(text, decimal_sign);
  size_t i = dot ? size_t(dot - text) : length;
  if (length + i / 3 >= size) return false;
  // Works leftwards from the decimal sign, so positions still to be visited never shift:
  // "1234567.5" becomes "1234,567.5", then "1,234,567.5".
  for (; i > 3; i -= 3) {
    // A sign is no digit: "-123" must not become "-,123".
    if (i == 4 && (text[0] == '-' || text[0] == '+')) break;
    size_t at = i - 3;
    std::memmove(text + at + 1, text + at, length - at + 1);
    text[at] = thousands_sign;
    ++length;
  }
  return true;
}
