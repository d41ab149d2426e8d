/*
 * Computes the arithmetic operators and the numeric functions of formulas. Arguments are checked
 * before the math library is called, and a bad one goes through Fail, which reports a message and
 * returns a substitute so that the calculation can carry on with a finite number.
 * CallScalarFunction selects the function by code and returns its value through `out`, with a
 * status that is separate from those reports. The random functions share one generator state, so
 * each draw changes what the next one gives.
 */
#include "calc/ScalarFunctions.h"

#include <cmath>

#include "calc/FormulaPass.h"
#include "calc/SpecialFunctions.h"

namespace {

// Serves both as the overflow threshold and as the value put in place of an overflowed result. It
// lies below the largest double, about 1.8e308, which leaves room for one more step before
// infinity.
constexpr double kLimit = 1e300;
// The square root of kLimit: two factors both above it have a product above 1e300. kTiny mirrors
// it for products below 1e-300.
constexpr double kSmallLimit = 1e150;
constexpr double kTiny = 1e-150;
constexpr double kTrigLimit = 1e10;
constexpr double kHypLimit = 700;
constexpr double kExpLimit = 702;
constexpr double kPowLimit = 300;
constexpr double kErfLimit = 26;

const double kPi = 4.0 * std::atan(1.0);
// atan(1) is 45 degrees in radians, so a 45th of it is one degree.
const double kDegree = std::atan(1.0) * (1.0 / 45.0);

double Fail(unsigned message, double substitute, bool unowned = false) {
  ReportFunctionFailure(message, unowned);
  return substitute;
}

// A non-finite result is an overflow (or, for NaN, a domain error).
double Checked(double r) {
  if (std::isnan(r)) return Fail(kMsgDomainError, 0.0);
  if (std::isinf(r)) return Fail(kMsgOverflow, r > 0 ? kLimit : -kLimit);
  return r;
}

// Integer arguments are 16-bit; a value outside that cannot be one.
bool ToInt16(double x, int& out) {
  // Both bounds are open because truncation follows: -32768.9 becomes -32768 and 32767.9 becomes
  // 32767. Written as a negated test, it also rejects NaN. Fractions are dropped silently, so
  // callers that need a whole number test IsInteger first.
  if (!(x > -32769.0 && x < 32768.0)) return false;
  out = static_cast<int>(std::trunc(x));
  return true;
}

// The finite test is needed because trunc leaves an infinity equal to itself.
bool IsInteger(double x) { return std::isfinite(x) && std::trunc(x) == x; }

double ToRadians(double x) { return AngleInDegrees ? x * kDegree : x; }
double FromRadians(double x) { return AngleInDegrees ? x / kDegree : x; }

double Erf(double x) {
  if (std::fabs(x) > kErfLimit) return x > 0 ? 1.0 : -1.0;
  return std::erf(x);
}
double Erfc(double x) {
  if (std::fabs(x) > kErfLimit) return x > 0 ? 0.0 : 2.0;
  return std::erfc(x);
}

double Comb(double nx, double kx) {
  int n, k;
  if (!IsInteger(nx) || !IsInteger(kx) || !ToInt16(nx, n) || !ToInt16(kx, k) || n < 0 || k < 0 || k > n)
    return Fail(kMsgDomainError, 0.0);
  // C(n, k) equals C(n, n - k), so the shorter loop is taken. C(10, 8) runs with k = 2: 9, then 9
  // * 10 / 2 = 45.
  if (k > n / 2) k = n - k;
  // c * (n - k + i) is i * C(n - k + i, i): exact while below 2^53.
  double c = 1.0;
  for (int i = 1; i <= k; ++i) {
    // Tested before the product: c is at most 1e300 and the factor at most 32767, so the product
    // stays finite.
    if (c > kLimit) return Fail(kMsgOverflow, kLimit);
    c = c * (n - k + i) / i;
  }
  return c;
}

double Perm(double nx, double kx) {
  int n, k;
  if (!IsInteger(nx) || !IsInteger(kx) || !ToInt16(nx, n) || !ToInt16(kx, k) || n < 0 || k < 0 || k > n)
    return Fail(kMsgDomainError, 0.0);
  double p = 1.0;
  // Multiplies n down through n - k + 1: Perm(5, 2) is 5 * 4 = 20, and k = 0 gives 1.
  for (int i = 0; i < k; ++i) {
    p *= n - i;
    if (p > kLimit) return Fail(kMsgOverflow, kLimit);
  }
  return p;
}

double Gamma(double x) {
  if (x < -168 || x > 170) return Fail(kMsgOverflow, kLimit);
  // Zero and the negative integers are poles of the gamma function, so they are refused before
  // tgamma sees them.
  if (x < 1 && IsInteger(x)) return Fail(kMsgDomainError, 0.0);
  return std::tgamma(x);
}

// Runs from 0 to 32767/32768: 0 can occur, 1 cannot.
double Uniform() { return FormulaRandom() / 32768.0; }

// Starts at a fixed value, so without seeding each run draws the same sequence.
uint32_t g_random_state = 1;

}  // namespace

int FormulaRandom() {
  // A linear congruential step that relies on unsigned wrap-around at 2^32. Bits 16 to 30 are
  // returned, since the low bits of such a generator repeat quickly. From state 1 the next state
  // is 2745024 and the result 41.
  g_random_state = g_random_state * 214013u + 2531011u;
  return static_cast<int>((g_random_state >> 16) & 0x7FFF);
}

void SeedFormulaRandom(uint32_t seed) { g_random_state = seed; }

double FormulaAdd(double a, double b) {
  // Two operands at the limit with the same sign count as overflow even though 2e300 is still
  // finite, so substitutes do not quietly grow. Returning `a` keeps the sign.
  if ((a >= kLimit && b >= kLimit) || (a <= -kLimit && b <= -kLimit)) return Fail(kMsgOverflow, a);
  double r = a + b;
  return std::isfinite(r) ? r : Fail(kMsgOverflow, a);
}

double FormulaSubtract(double a, double b) {
  // The mirror of addition: here operands of opposite sign move away from zero.
  if ((a >= kLimit && b <= -kLimit) || (a <= -kLimit && b >= kLimit)) return Fail(kMsgOverflow, a);
  double r = a - b;
  return std::isfinite(r) ? r : Fail(kMsgOverflow, a);
}

double FormulaMultiply(double a, double b) {
  if (std::fabs(a) > kSmallLimit && std::fabs(b) > kSmallLimit) return Fail(kMsgOverflow, kLimit);
  // Zero factors are excluded because a product of exactly 0 is no underflow; 1e-200 times 1e-200
  // is one.
  if (a != 0 && b != 0 && std::fabs(a) < kTiny && std::fabs(b) < kTiny) return Fail(kMsgUnderflow, 0.0);
  double r = a * b;
  // Catches what the paired test above misses: 1e200 * 1e140 has only one factor over 1e150 but
  // still becomes infinite.
  return std::isfinite(r) ? r : Fail(kMsgOverflow, kLimit);
}

double FormulaDivide(double a, double b) {
  if (b == 0) return Fail(kMsgDivideByZero, kLimit);
  // Extreme quotients are sorted out before dividing: 1e200 / 1e-200 is an overflow, and the
  // reverse is an underflow giving 0.
  if (std::fabs(a) > kSmallLimit && std::fabs(b) < kTiny) return Fail(kMsgOverflow, kLimit);
  if (a != 0 && std::fabs(a) < kTiny && std::fabs(b) > kSmallLimit) return Fail(kMsgUnderflow, 0.0);
  double r = a / b;
  return std::isfinite(r) ? r : Fail(kMsgOverflow, kLimit);
}

double FormulaPower(double a, double b) {
  // A zero base is answered first because the logarithm below would be infinite.
  if (a == 0) return b == 0 ? Fail(kMsgDomainError, 0.0) : 0.0;
  if (a < 0 && !IsInteger(b)) return Fail(kMsgDomainError, a);
  // This is the decimal exponent of the result, so the range can be judged before pow runs: 10^400
  // gives 400, past the limit of 300. The sign of `a` does not matter here, and pow restores it
  // for whole exponents.
  double l = std::log10(std::fabs(a)) * b;
  if (l < -kPowLimit) return Fail(kMsgUnderflow, 0.0);
  if (l > kPowLimit) return Fail(kMsgOverflow, kLimit);
  return Checked(std::pow(a, b));
}

bool IsScalarFunctionCode(uint16_t code) {
  switch (code) {
    case 1: case 2: case 3: case 10: case 11: case 12: case 13: case 14: case 18: case 19:
    case 21: case 25: case 30: case 31: case 36: case 44: case 45: case 46: case 49: case 50:
    case 55: case 59: case 68: case 72: case 75: case 78: case 86: case 91: case 92: case 99:
    case 101: case 107: case 108: case 121: case 129: case 130: case 131: case 132: case 139:
    case 141: case 142: case 146: case 147: case 154: case 161:
      return true;
    default:
      return false;
  }
}

// Failed means too few arguments or a special function that gave up; surplus arguments are
// ignored. A domain error or overflow has already been reported by Fail and still returns Ok with
// its substitute, so Ok alone does not mean the arguments were valid.
ScalarResult CallScalarFunction(uint16_t code, const double* a, int count, double& out) {
  auto need = [&](int n) { return count >= n; };
  out = 0.0;
  // Read only when there is an argument, so code 108, which needs none, can be called with a count
  // of 0.
  double x = count > 0 ? a[0] : 0.0;
  int n = 0;
  double v = 0.0;
  switch (code) {
    case 1: if (!need(1)) return ScalarResult::Failed; out = std::fabs(x); return ScalarResult::Ok;
    case 2:
    case 10:
      if (!need(1)) return ScalarResult::Failed;
      out = (x < -1 || x > 1) ? Fail(kMsgDomainError, 0.0) : FromRadians(code == 2 ? std::acos(x) : std::asin(x));
      return ScalarResult::Ok;
    case 3: if (!need(1)) return ScalarResult::Failed; out = x < 1 ? Fail(kMsgDomainError, 0.0) : Checked(std::acosh(x)); return ScalarResult::Ok;
    case 11: if (!need(1)) return ScalarResult::Failed; out = Checked(std::asinh(x)); return ScalarResult::Ok;
    case 12: if (!need(1)) return ScalarResult::Failed; out = FromRadians(std::atan(x)); return ScalarResult::Ok;
    case 14:
      if (!need(2)) return ScalarResult::Failed;
      // The first argument is the horizontal coordinate and the second the vertical, the reverse
      // of atan2's order: (0, 1) gives pi/2, or 90 in degrees. The origin has no direction.
      out = (a[0] == 0 && a[1] == 0) ? Fail(kMsgSingularity, 0.0) : FromRadians(std::atan2(a[1], a[0]));
      return ScalarResult::Ok;
    case 13:
      if (!need(1)) return ScalarResult::Failed;
      // At exactly 1 and -1 atanh is infinite, so the limit is returned with the matching sign and
      // no message.
      if (std::fabs(x) > 1) out = Fail(kMsgDomainError, 0.0);
      else if (x == 1) out = kLimit;
      else if (x == -1) out = -kLimit;
      else out = std::atanh(x);
      return ScalarResult::Ok;
    case 18: if (!need(2)) return ScalarResult::Failed; out = Checked(BetaFunction(a[0], a[1])); return ScalarResult::Ok;
    case 19: if (!need(1)) return ScalarResult::Failed; out = std::ceil(x); return ScalarResult::Ok;
    case 55: if (!need(1)) return ScalarResult::Failed; out = std::floor(x); return ScalarResult::Ok;
    case 21:
      if (!need(2)) return ScalarResult::Failed;
      // The degrees of freedom are truncated to an integer, so 3.7 counts as 3. Halving both
      // arguments turns the chi-square distribution into an incomplete gamma function.
      if (!ToInt16(a[1], n)) { out = Fail(kMsgDomainError, 0.0); return ScalarResult::Ok; }
      if (!IncompleteGammaP(n / 2.0, a[0] / 2.0, out)) return ScalarResult::Failed;
      return ScalarResult::Ok;
    case 25: if (!need(2)) return ScalarResult::Failed; out = Comb(a[0], a[1]); return ScalarResult::Ok;
    case 107: if (!need(2)) return ScalarResult::Failed; out = Perm(a[0], a[1]); return ScalarResult::Ok;
    case 30:
    case 130:
    case 146: {
      if (!need(1)) return ScalarResult::Failed;
      double r = ToRadians(x);
      // Compared after conversion to radians, so the limit is the same angle in either mode.
      if (std::fabs(r) >= kTrigLimit) {
        out = Fail(kMsgLossOfSignificance, code == 146 ? 0.0 : 1.0, code == 130);
        return ScalarResult::Ok;
      }
      out = code == 30 ? std::cos(r) : code == 130 ? std::sin(r) : Checked(std::tan(r));
      return ScalarResult::Ok;
    }
    case 31:
    case 132:
      if (!need(1)) return ScalarResult::Failed;
      if (x == 0) out = code == 31 ? 1.0 : 0.0;
      else if (std::fabs(x) >= kHypLimit) out = Fail(kMsgOverflow, kLimit, code == 132);
      else out = code == 31 ? std::cosh(x) : std::sinh(x);
      return ScalarResult::Ok;
    case 147:
      if (!need(1)) return ScalarResult::Failed;
      // tanh is already 1 or -1 to double precision long before this limit, so nothing is
      // reported.
      out = std::fabs(x) >= kHypLimit ? (x > 0 ? 1.0 : -1.0) : std::tanh(x);
      return ScalarResult::Ok;
    case 36: if (!need(1)) return ScalarResult::Failed; out = x == 0 ? 1.0 : 0.0; return ScalarResult::Ok;
    case 44: if (!need(1)) return ScalarResult::Failed; out = Erf(x); return ScalarResult::Ok;
    case 45: if (!need(1)) return ScalarResult::Failed; out = Erfc(x); return ScalarResult::Ok;
    // The upper tail of the standard normal distribution; x = 0 gives 0.5.
    case 121: if (!need(1)) return ScalarResult::Failed; out = 0.5 * Erfc(x / std::sqrt(2.0)); return ScalarResult::Ok;
    case 46:
      if (!need(1)) return ScalarResult::Failed;
      // A very negative argument yields 0 without a message, while the upper end is reported as
      // overflow.
      if (x < -kExpLimit) out = 0.0;
      else if (x >= kExpLimit) out = Fail(kMsgOverflow, kLimit);
      else out = std::exp(x);
      return ScalarResult::Ok;
    case 49:
      if (!need(1)) return ScalarResult::Failed;
      out = ToInt16(x, n) ? Checked(Factorial(n)) : Fail(kMsgDomainError, 0.0);
      return ScalarResult::Ok;
    case 50: {
      if (!need(3)) return ScalarResult::Failed;
      int n1, n2;
      if (!ToInt16(a[1], n1) || !ToInt16(a[2], n2)) { out = Fail(kMsgDomainError, 0.0); return ScalarResult::Ok; }
      // Maps the F ratio onto the beta function's interval for the upper tail: xb falls from 1
      // towards 0 as the ratio grows. With n1 = n2 = 4 and a ratio of 1, xb is 0.5.
      double xb = n2 / (n2 + n1 * a[0]);
      if (!IncompleteBeta(n2 / 2.0, n1 / 2.0, xb, out)) return ScalarResult::Failed;
      return ScalarResult::Ok;
    }
    case 59: if (!need(1)) return ScalarResult::Failed; out = Checked(Gamma(x)); return ScalarResult::Ok;
    case 68:
      if (!need(3)) return ScalarResult::Failed;
      return IncompleteBeta(a[0], a[1], a[2], out) ? ScalarResult::Ok : ScalarResult::Failed;
    case 75:
      if (!need(2)) return ScalarResult::Failed;
      return IncompleteGammaP(a[0], a[1], out) ? ScalarResult::Ok : ScalarResult::Failed;
    case 78:
      if (!need(1)) return ScalarResult::Failed;
      // The result is held to the 16-bit range: 40000 is reported and becomes 32767.
      if (std::fabs(x) > 32767) out = Fail(kMsgLossOfSignificance, x >= 0 ? 32767.0 : -32768.0);
      else out = std::trunc(x);
      return ScalarResult::Ok;
    case 86:
    case 161:
      if (!need(2)) return ScalarResult::Failed;
      // The order of a Bessel function must be a whole number here, not truncated as the degrees
      // of freedom are. yn is also refused at 0 and below, where it has no finite real value.
      if (!IsInteger(a[0]) || !ToInt16(a[0], n)) { out = Fail(kMsgDomainError, 0.0); return ScalarResult::Ok; }
      if (code == 161 && a[1] <= 0) { out = Fail(kMsgDomainError, 0.0); return ScalarResult::Ok; }
      out = Checked(code == 86 ? jn(n, a[1]) : yn(n, a[1]));
      return ScalarResult::Ok;
    case 91:
    case 92:
      if (!need(1)) return ScalarResult::Failed;
      out = x <= 0 ? Fail(kMsgDomainError, 0.0) : (code == 91 ? std::log(x) : std::log10(x));
      return ScalarResult::Ok;
    case 99:
      if (!need(2)) return ScalarResult::Failed;
      // fmod keeps the sign of the dividend: -7 with divisor 3 gives -1.
      out = a[1] <= 0 ? Fail(kMsgDomainError, 0.0) : std::fmod(a[0], a[1]);
      return ScalarResult::Ok;
    case 101: {
      if (!need(2)) return ScalarResult::Failed;
      // a[1] is the variance, not the standard deviation; it goes under the square root below, so
      // it may not be negative.
      if (a[1] < 0) { out = Fail(kMsgDomainError, 0.0); return ScalarResult::Ok; }
      double u1 = Uniform();
      double u2 = Uniform();
      if (u1 == 0) u1 = 1e-300;
      out = Checked(a[0] + std::sqrt(-2 * a[1] * std::log(u1)) * std::cos(2 * kPi * u2));
      return ScalarResult::Ok;
    }
    case 154: if (!need(2)) return ScalarResult::Failed; out = Checked(a[0] + (a[1] - a[0]) * Uniform()); return ScalarResult::Ok;
    case 108: out = kPi; return ScalarResult::Ok;
    case 129: if (!need(1)) return ScalarResult::Failed; out = x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; return ScalarResult::Ok;
    case 131:
      if (!need(1)) return ScalarResult::Failed;
      v = kPi * x;
      // sin(v)/v would be 0/0 here, so its limit of 1 is given directly.
      if (x == 0) out = 1.0;
      else if (std::fabs(v) >= kTrigLimit) out = 0.0;
      else out = std::sin(v) / v;
      return ScalarResult::Ok;
    case 139: if (!need(1)) return ScalarResult::Failed; out = x < 0 ? Fail(kMsgDomainError, 0.0) : std::sqrt(x); return ScalarResult::Ok;
    case 141: if (!need(1)) return ScalarResult::Failed; out = x >= 0 ? 1.0 : 0.0; return ScalarResult::Ok;
    case 142: {
      if (!need(2)) return ScalarResult::Failed;
      if (!ToInt16(a[1], n)) { out = Fail(kMsgDomainError, 0.0); return ScalarResult::Ok; }
      double t = a[0];
      // With both zero the quotient below would be 0/0; `out` keeps the 0 set at the top.
      if (n == 0 && t == 0) return ScalarResult::Ok;
      // Only t squared enters, so t and -t give the same result. With n = 4 and t = 2 the argument
      // is 4 / 8 = 0.5.
      if (!IncompleteBetaComplement(n / 2.0, 0.5, n / (n + t * t), out)) return ScalarResult::Failed;
      return ScalarResult::Ok;
    }
    default:
      return ScalarResult::Unsupported;
  }
}
