/*
 * Wraps Boost.Math and the C library's gamma routines for use by formulas, turning exceptions and
 * non-finite results into plain answers. The incomplete functions set `out` even when they then
 * answer false, while Factorial and BetaFunction can signal a failure through HUGE_VAL.
 * KolmogorovProbability sums its own series.
 */
#include "calc/SpecialFunctions.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/factorials.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <exception>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double LogGamma(double x) {
  if (x <= 1) {
    // The gamma function overflows just above 0 and is negative or undefined at some arguments
    // below it. Those cases answer 0, as no finite real logarithm is available.
    double g = std::tgamma(x);
    return g > 0 && std::isfinite(g) ? std::log(g) : 0.0;
  }
  return std::lgamma(x);
}

double Factorial(int n) {
  if (n < 0) return 0.0;
  // 170! is the largest factorial that fits in a double.
  if (n <= 170) return boost::math::factorial<double>(static_cast<unsigned>(n));
  return HUGE_VAL;  // the caller reports the overflow
}

double BetaFunction(double z, double w) {
  if (z > 0 && w > 0) {
    try {
      return boost::math::beta(z, w);
    } catch (const std::exception&) {
      return HUGE_VAL;
    }
  }
  // Negative arguments: the gamma ratio with its signs.
  int sz = 1, sw = 1, szw = 1;
  // Each call gives the logarithm of the magnitude and stores the sign apart. Adding logarithms
  // avoids overflow in the separate gammas, and the signs are multiplied back in afterwards.
  double l = lgamma_r(z, &sz) + lgamma_r(w, &sw) - lgamma_r(z + w, &szw);
  return sz * sw * szw * std::exp(l);
}

bool IncompleteGammaP(double a, double x, double& out) {
  out = 0.0;
  if (x < 0 || a <= 0) return true;
  if (x == 0) return true;
  try {
    out = boost::math::gamma_p(a, x);
    return std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

bool IncompleteGammaQ(double a, double x, double& out) {
  out = 0.0;
  if (x < 0 || a <= 0) return true;
  if (x == 0) {
    out = 1.0;
    return true;
  }
  try {
    out = boost::math::gamma_q(a, x);
    return std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

namespace {
bool Beta(bool complement, double a, double b, double x, double& out) {
  out = 0.0;
  if (x < 0 || x > 1) return true;
  // The test of x comes first, so an x outside 0..1 succeeds with 0 even when a or b is unusable.
  if (a <= 0 || b <= 0 || !std::isfinite(a) || !std::isfinite(b)) return false;
  try {
    out = complement ? boost::math::ibetac(a, b, x) : boost::math::ibeta(a, b, x);
    return std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

bool IncompleteBeta(double a, double b, double x, double& out) { return Beta(false, a, b, x, out); }

bool IncompleteBetaComplement(double a, double b, double x, double& out) {
  if (x < 0 || x > 1) {
    out = 1.0;  // Ix is taken as 0 there
    return true;
  }
  return Beta(true, a, b, x, out);
}

// Q_KS(l) = 2 sum (-1)^(j-1) exp(-2 j^2 l^2). For small l that series converges
// too slowly; there the dual form 1 - sqrt(2 pi)/l sum exp(-(2k-1)^2 pi^2 / (8 l^2))
// is used, which converges fast exactly where the first does not.
double KolmogorovProbability(double lambda) {
  // Written as a negation so that NaN takes this branch too.
  if (!(lambda > 0)) return 1.0;
  if (lambda < 1.18) {
    double s = 0;
    for (int k = 1; k <= 20; ++k) {
      // The exponents grow with the odd squares 1, 9, 25. At lambda = 1 the first two terms are
      // about 0.29 and 0.000015, and the result is about 0.27.
      double t = std::exp(-(2.0 * k - 1) * (2.0 * k - 1) * kPi * kPi / (8 * lambda * lambda));
      s += t;
      if (t < 1e-17 * s) break;
    }
    return 1.0 - std::sqrt(2 * kPi) / lambda * s;
  }
  double fac = 2, sum = 0;
  for (int j = 1; j <= 100; ++j) {
    double term = fac * std::exp(-2 * lambda * lambda * j * j);
    sum += term;
    // For a very large lambda the terms underflow to 0; the test then holds as 0 <= 0 and the
    // answer is 0, not the 1 below.
    if (std::fabs(term) <= 1e-17 * std::fabs(sum)) return sum;
    fac = -fac;
  }
  return 1.0;
}
