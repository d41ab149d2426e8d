/*
 * Averages colours in integers, dropping halves: 10 and 13 give 11.
 */
#include "gfx/BlendColor.h"

COLORREF BlendColorHalf(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
             (GetBValue(a) + GetBValue(b)) / 2);
}
