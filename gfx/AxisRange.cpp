#include "gfx/AxisRange.h"

#include <cmath>

#include "calc/DataSeam.h"

namespace {
constexpr double kFifthBelow = 2.0;  // spans of under 2 decades' units step by a fifth
constexpr double kHalfBelow = 5.0;   // under 5 by a half
}  // namespace

double TidyStep(double span) {
  span = std::fabs(span);
  if (span == 0.0 || !std::isfinite(span)) return 0.0;
  double s = std::pow(10.0, std::floor(std::log10(span)));
  double r = span / s;
  if (r < kFifthBelow)
    s *= 0.2;
  else if (r < kHalfBelow)
    s *= 0.5;
  return s;
}

void NiceAxisRange(double* low, double* high, double* step) {
  double span = *high - *low;
  if (span == 0.0) {
    *step = 1.0;
    return;
  }
  double s = TidyStep(span);
  *step = s;
  if (s == 0.0) return;
  *low = std::floor(*low / s) * s;
  *high = std::ceil(*high / s) * s;
}

void RegisterAxisRange() { AppDataVariableServices().niceAxisRange = NiceAxisRange; }
