// The saturating multiply-divide routines.
#include "base/MulDiv.h"

int32_t MulDivLong(int32_t a, int32_t b, int32_t c) {
  if (c == 0) {
    if (a == 0 || b == 0) return 0;
    return (a > 0) == (b > 0) ? INT32_C(0x7FFFFFFF) : -INT32_C(0x7FFFFFFF);
  }
  // The product is formed in 64 bits so that it never wraps; a quotient
  // outside the 32-bit range saturates.
  int64_t q = static_cast<int64_t>(a) * b / c;
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(q);
}

int16_t MulDivShort(int16_t a, int16_t b, int16_t c) {
  if (c == 0) return INT16_MIN;
  int32_t q = static_cast<int32_t>(a) * b / c;
  if (q > INT16_MAX) return INT16_MAX;
  if (q < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(q);
}
