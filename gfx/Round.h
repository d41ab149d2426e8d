// Rounding of device coordinates without the library call.
#pragma once

#include <cmath>

// std::lround's result: the fraction is exact below 2^52.
inline long RoundHalfAway(double v) {
  if (!(std::fabs(v) < 0x1p52)) return std::lround(v);
  long t = static_cast<long>(v);
  const double f = v - static_cast<double>(t);
  if (f >= 0.5) ++t;
  if (f <= -0.5) --t;
  return t;
}
