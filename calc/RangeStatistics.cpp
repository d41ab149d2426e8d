/*
 * Computes one number from one sample or from two, with the function chosen by a numeric code. The
 * two predicates say which entry point a code belongs to, and each entry point zeroes its result
 * before switching on the code. Apart from the correlation, the two-sample codes come in pairs
 * that share one computation: one returns the statistic, the other turns it into a probability
 * through the special functions. Nothing is kept between calls and the inputs are only read, so
 * sorting and selecting are done on copies.
 */
#include "calc/RangeStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/SpecialFunctions.h"

namespace {

// The caller must rule out n = 0, as MeanVar and the correlation do before calling.
double Mean(const double* v, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += v[i];
  return s / static_cast<double>(n);
}

// Sum of (x - m)^p over the sample.
double CentralSum(const double* v, size_t n, double m, int p) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) {
    double d = v[i] - m;
    double t = d;
    for (int k = 1; k < p; ++k) t *= d;
    s += t;
  }
  return s;
}

struct Sample {
  double mean = 0, var = 0;
  size_t n = 0;
};

// Divides by n - 1, so fewer than two values are refused and s stays untouched. For {1, 2, 3} the
// mean is 2 and the variance (1 + 0 + 1) / 2 = 1.
bool MeanVar(const double* v, size_t n, Sample& s) {
  if (n < 2) return false;
  s.n = n;
  s.mean = Mean(v, n);
  s.var = CentralSum(v, n, s.mean, 2) / static_cast<double>(n - 1);
  return true;
}

// The two-sided Student probability from t and df.
bool StudentProbability(double t, double df, double& out) {
  // The third argument is 1 at t = 0 and falls toward 0 as t grows either way; squaring t drops
  // its sign, which makes the result two-sided.
  return IncompleteBeta(df / 2, 0.5, df / (df + t * t), out);
}

}  // namespace

bool IsOneRangeFunctionCode(uint16_t code) {
  switch (code) {
    // 162 is accepted here but has no case in OneRangeStatistic, which answers false for it, so
    // its value has to be computed elsewhere.
    case 17: case 88: case 95: case 97: case 133: case 140: case 143: case 155: case 162: case 163: case 164:
      return true;
    default:
      return false;
  }
}

bool IsTwoRangeFunctionCode(uint16_t code) {
  switch (code) {
    case 22: case 23: case 152: case 153: case 165: case 166: case 167: case 168: case 169: case 170:
    case 172: case 173: case 174:
      return true;
    default:
      return false;
  }
}

bool OneRangeStatistic(uint16_t code, const double* v, size_t n, double& out) {
  out = 0;
  switch (code) {
    case 143:
    case 17: {
      double s = 0;
      for (size_t i = 0; i < n; ++i) s += v[i];
      // An empty sample yields 0 for both codes, because the divisor is raised to 1.
      out = code == 17 ? s / static_cast<double>(n ? n : 1) : s;
      return true;
    }
    case 163: {
      if (n == 0) return true;
      std::vector<double> s(v, v + n);
      size_t h = n / 2;
      // After the partial sort s[h] is the upper middle value and nothing before it is larger, so
      // for even n the lower middle is the maximum of the first h. {4, 1, 3, 2} has h = 2, giving
      // 3 and 2, hence 2.5.
      std::nth_element(s.begin(), s.begin() + h, s.end());
      out = s[h];
      if (n % 2 == 0) out = (out + *std::max_element(s.begin(), s.begin() + h)) / 2;
      return true;
    }
    case 95:
    case 97:
      if (n == 0) return false;
      out = code == 95 ? *std::max_element(v, v + n) : *std::min_element(v, v + n);
      return true;
    default:
      break;
  }
  Sample s;
  // The remaining codes need a variance, so a single value has no result.
  if (!MeanVar(v, n, s)) return false;
  switch (code) {
    case 164: {
      double d = 0;
      for (size_t i = 0; i < n; ++i) d += std::fabs(v[i] - s.mean);
      out = d / static_cast<double>(n);
      return true;
    }
    case 155: out = s.var; return true;
    case 140: out = std::sqrt(s.var); return true;
    case 133:
      // The variance in the divisor is the n - 1 one, while the sum is averaged over n. A sample
      // without spread gives 0 rather than a division by zero.
      out = s.var == 0 ? 0 : CentralSum(v, n, s.mean, 3) / (n * s.var * std::sqrt(s.var));
      return true;
    case 88:
      out = s.var == 0 ? 0 : CentralSum(v, n, s.mean, 4) / (n * s.var * s.var) - 3;
      return true;
    default:
      return false;
  }
}

bool TwoRangeStatistic(uint16_t code, const double* x, size_t nx, const double* y, size_t ny,
                       double constraints, double& out) {
  out = 0;
  switch (code) {
    case 174: {
      if (nx != ny || nx == 0) return false;
      double mx = Mean(x, nx), my = Mean(y, ny);
      double sxx = 0, syy = 0, sxy = 0;
      for (size_t i = 0; i < nx; ++i) {
        double dx = x[i] - mx, dy = y[i] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
      }
      // The product is 0 when either sample is constant, where the correlation is undefined.
      if (sxx * syy == 0) return false;
      out = sxy / std::sqrt(sxx * syy);
      return true;
    }
    case 22:
    case 23: {
      if (nx != ny || !std::isfinite(constraints)) return false;
      double df = static_cast<double>(nx) - std::trunc(constraints) - 1;
      double chi = 0;
      for (size_t j = 0; j < nx; ++j) {
        // A pair of zeros would divide 0 by 0, so it is skipped and costs a degree of freedom:
        // five pairs, no constraints and one such pair leave 5 - 0 - 1 - 1 = 3.
        if (x[j] == 0 && y[j] == 0) {
          df -= 1;
          continue;
        }
        chi += (x[j] - y[j]) * (x[j] - y[j]) / (x[j] + y[j]);
      }
      if (code == 23) {
        out = chi;
        return true;
      }
      return IncompleteGammaQ(df / 2, chi / 2, out);
    }
    case 152:
    case 153: {
      if (nx != ny) return false;
      Sample sx, sy;
      if (!MeanVar(x, nx, sx) || !MeanVar(y, ny, sy)) return false;
      double cov = 0;
      for (size_t j = 0; j < nx; ++j) cov += (x[j] - sx.mean) * (y[j] - sy.mean);
      cov /= static_cast<double>(nx - 1);
      // The variance of the paired differences, obtained from both variances and the covariance
      // without forming the differences.
      double sd = std::sqrt((sx.var + sy.var - 2 * cov) / static_cast<double>(nx));
      // Written as a negation so that a NaN, from a root of a slightly negative rounding result,
      // is refused along with 0.
      if (!(sd > 0)) return false;
      double t = (sx.mean - sy.mean) / sd;
      if (code == 152) {
        out = t;
        return true;
      }
      return StudentProbability(t, static_cast<double>(nx - 1), out);
    }
    case 165:
    case 166: {
      Sample sx, sy;
      if (!MeanVar(x, nx, sx) || !MeanVar(y, ny, sy)) return false;
      double df = static_cast<double>(nx + ny - 2);
      // Pools the two variances weighted by their degrees of freedom, which treats both samples as
      // having the same spread.
      double s = std::sqrt(((nx - 1) * sx.var + (ny - 1) * sy.var) / df * (1.0 / nx + 1.0 / ny));
      if (!(s > 0)) return false;
      double t = (sx.mean - sy.mean) / s;
      if (code == 166) {
        out = t;
        return true;
      }
      return StudentProbability(t, df, out);
    }
    case 167:
    case 168: {
      Sample sx, sy;
      if (!MeanVar(x, nx, sx) || !MeanVar(y, ny, sy)) return false;
      double u = sx.var / nx, v = sy.var / ny;
      if (!(u + v > 0)) return false;
      double t = (sx.mean - sy.mean) / std::sqrt(u + v);
      if (code == 168) {
        out = t;
        return true;
      }
      // Unequal variances give a fractional df. With ten values on each side and u = v = 1 it is 4
      // / (1/9 + 1/9) = 18, the same as the pooled count.
      double df = (u + v) * (u + v) / (u * u / (nx - 1) + v * v / (ny - 1));
      return StudentProbability(t, df, out);
    }
    case 169:
    case 170: {
      Sample sx, sy;
      if (!MeanVar(x, nx, sx) || !MeanVar(y, ny, sy)) return false;
      if (sx.var == 0 || sy.var == 0) return false;
      double f, d1, d2;
      // The larger variance goes on top, so f is at least 1, and the degrees of freedom must swap
      // along with it.
      if (sx.var > sy.var) {
        f = sx.var / sy.var, d1 = nx - 1.0, d2 = ny - 1.0;
      } else {
        f = sy.var / sx.var, d1 = ny - 1.0, d2 = nx - 1.0;
      }
      if (code == 170) {
        out = f;
        return true;
      }
      double xb = d2 / (d2 + d1 * f), i;
      if (!IncompleteBeta(d2 / 2, d1 / 2, xb, i)) return false;
      if (i <= 0.5) {
        out = 2 * i;
        return true;
      }
      // 2 - 2I, from the complement so that nothing cancels
      if (!IncompleteBetaComplement(d2 / 2, d1 / 2, xb, i)) return false;
      out = 2 * i;
      return true;
    }
    case 172:
    case 173: {
      if (nx == 0 || ny == 0) return false;
      std::vector<double> a(x, x + nx), b(y, y + ny);
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      size_t i = 0, j = 0;
      double fx = 0, fy = 0, d = 0;
      // Walks both sorted samples together; on a tie both advance before the gap is measured. {1,
      // 2} against {2, 3} gives gaps 0.5, then |0.5 - 1| = 0.5. Once one sample is used up its
      // fraction is 1 and the gap can only shrink, so the rest is not visited.
      while (i < nx && j < ny) {
        double p = a[i], q = b[j];
        if (p <= q) fx = static_cast<double>(++i) / nx;
        if (q <= p) fy = static_cast<double>(++j) / ny;
        d = std::max(d, std::fabs(fy - fx));
      }
      if (code == 173) {
        out = d;
        return true;
      }
      double ne = std::sqrt(static_cast<double>(nx) * ny / static_cast<double>(nx + ny));
      out = KolmogorovProbability(ne * d);
      return true;
    }
    default:
      return false;
  }
}
