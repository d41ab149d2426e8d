// A double as display text by a parsed number format.
#pragma once

#include <cstdint>

#include "sheet/NumberFormat.h"

#pragma pack(push, 1)
struct FormattedNumber {
  char text[128];
  char superscript[32];  // the exponent of a power-of-ten form
  int16_t has_superscript;
  int16_t has_colour;
  COLORREF colour;
};
#pragma pack(pop)

// 1, or 0 when the number did not fit (the text is then all '#'); a null or
// unparsed format formats as General. Uses the signs of the international
// settings.
int FormatNumber(double value, const NumberFormat* format, FormattedNumber* out);
