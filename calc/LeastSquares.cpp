/*
 * Fits linear coefficients to points that arrive one by one, without storing the points. Reset
 * sizes and clears the state, Add folds each point into the triangular factor and the rotated
 * targets, and Solve works on copies, so more points may be added after it. The scaling functions
 * bring values near [-1, 1] before powers are formed, and MonomialCoefficients converts a fit in
 * the scaled variable back to plain x.
 */
#include "calc/LeastSquares.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A column whose part independent of the columns before it is smaller than
// this fraction of its length holds nothing but rounding.
constexpr double kRoundingShare = 1e-12;

}  // namespace

bool LeastSquares::Reset(int terms) {
  n_ = std::clamp(terms, 0, kMaxFitTerms);
  try {
    r_.assign(static_cast<size_t>(n_) * n_, 0.0);
    qty_.assign(n_, 0.0);
    row_.assign(n_, 0.0);
  } catch (const std::bad_alloc&) {
    // With no terms left, Add does nothing and Solve returns an empty vector.
    n_ = 0;
    return false;
  }
  return true;
}

void LeastSquares::Add(const double* row, double target) {
  std::copy(row, row + n_, row_.begin());
  double b = target;
  for (int i = 0; i < n_; ++i) {
    const double a = row_[i];
    // Nothing to eliminate; this also keeps h from being 0 in the divisions below.
    if (a == 0) continue;
    double* ri = &r_[static_cast<size_t>(i) * n_];
    // The rotation moves a into the diagonal: 3 and 4 give h = 5, c = 0.6 and s = 0.8, and the
    // diagonal stays non-negative.
    const double h = std::hypot(ri[i], a);
    const double c = ri[i] / h, s = a / h;
    ri[i] = h;
    for (int k = i + 1; k < n_; ++k) {
      const double t = ri[k];
      ri[k] = c * t + s * row_[k];
      row_[k] = c * row_[k] - s * t;
    }
    const double t = qty_[i];
    qty_[i] = c * t + s * b;
    b = c * b - s * t;
  }
}

std::vector<double> LeastSquares::Solve() const {
  const int n = n_;
  std::vector<double> w(r_), z(qty_), coef(n, 0.0);
  std::vector<int> pivotRow(n, -1);
  auto at = [&](int i, int k) -> double& { return w[static_cast<size_t>(i) * n + k]; };
  // Householder reflections over the rows not yet used, column by column in
  // order; the column norms are those of the points' columns (R keeps them).
  int p = 0;
  for (int j = 0; j < n && p < n; ++j) {
    double length = 0;
    for (int i = 0; i <= j; ++i) length = std::hypot(length, r_[static_cast<size_t>(i) * n + j]);
    double sigma = 0;
    for (int i = p; i < n; ++i) sigma = std::hypot(sigma, at(i, j));
    // A dependent column gets no pivot and a coefficient of 0. p stays put, so the next column may
    // use that row.
    if (length == 0 || sigma <= kRoundingShare * length) continue;
    // The sign opposite to the pivot's avoids cancellation in v[0].
    const double alpha = at(p, j) > 0 ? -sigma : sigma;
    std::vector<double> v(n - p);
    for (int i = p; i < n; ++i) v[i - p] = at(i, j);
    v[0] -= alpha;
    double vv = 0;
    for (double e : v) vv += e * e;
    if (vv > 0) {
      for (int k = j; k < n; ++k) {
        double dot = 0;
        for (int i = p; i < n; ++i) dot += v[i - p] * at(i, k);
        const double f = 2 * dot / vv;
        for (int i = p; i < n; ++i) at(i, k) -= f * v[i - p];
      }
      double dot = 0;
      for (int i = p; i < n; ++i) dot += v[i - p] * z[i];
      const double f = 2 * dot / vv;
      for (int i = p; i < n; ++i) z[i] -= f * v[i - p];
    }
    pivotRow[j] = p++;
  }
  for (int j = n - 1; j >= 0; --j) {
    const int row = pivotRow[j];
    if (row < 0) continue;
    double sum = z[row];
    for (int k = j + 1; k < n; ++k) sum -= at(row, k) * coef[k];
    coef[j] = sum / at(row, j);
  }
  return coef;
}

Scaling ScalingOf(const double* v, int32_t count) {
  if (count <= 0) return Scaling{};
  const auto [lo, hi] = std::minmax_element(v, v + count);
  return ScalingOfSpan(*lo, *hi);
}

Scaling ScalingOfSpan(double low, double high) {
  Scaling s;
  if (!(low <= high)) return s;
  // Halving before adding keeps large values from overflowing. 2 and 10 give centre 6 and half 4.
  s.centre = low / 2 + high / 2;
  s.half = high / 2 - low / 2;
  if (!(s.half > 0) || !std::isfinite(s.half)) s.half = 1;
  return s;
}

std::vector<double> MonomialCoefficients(const std::vector<double>& b, const Scaling& s) {
  // Horner's scheme on polynomials: p <- p * (x - centre) / half + b[k].
  using Long = long double;
  const size_t m = b.size();
  std::vector<Long> p(m, 0.0L);
  const Long c = s.centre, h = s.half;
  for (size_t k = m; k-- > 0;) {
    // Runs downwards because p[i] needs the old p[i - 1]. For b = {1, 2}, centre 3 and half 2 the
    // result is {-2, 1}, that is x - 2.
    for (size_t i = m - 1; i > 0; --i) p[i] = (p[i - 1] - c * p[i]) / h;
    p[0] = -c * p[0] / h + b[k];
  }
  return std::vector<double>(p.begin(), p.end());
}
