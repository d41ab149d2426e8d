// Linear least squares for the regression fits, accumulated one point at a
// time: the triangular factor of a QR decomposition is updated by Givens
// rotations as each point arrives, so the memory stays that of the
// coefficients (at most kMaxFitTerms) whatever the number of points. The
// solution keeps the columns' order and gives 0 to a column that adds
// nothing, beyond rounding, to the columns before it.
#pragma once

#include <cstdint>
#include <vector>

// The most coefficients of any fit.
constexpr int kMaxFitTerms = 81;

class LeastSquares {
 public:
  // False when the work space cannot be had.
  bool Reset(int terms);
  int Terms() const { return n_; }
  // One point: its `Terms()` basis values and its target value.
  void Add(const double* row, double target);
  // The coefficients, one per term.
  std::vector<double> Solve() const;

 private:
  int n_ = 0;
  std::vector<double> r_;    // upper triangle, row stride n_
  std::vector<double> qty_;  // the rotated targets
  std::vector<double> row_;  // the point being rotated in
};

// Maps values onto [-1, 1] by their centre and half-width (a zero width
// counts as 1), so that powers of them stay well scaled.
struct Scaling {
  double centre = 0, half = 1;
  double operator()(double v) const { return (v - centre) / half; }
};
Scaling ScalingOf(const double* v, int32_t count);
// From the least and greatest value (none when low > high).
Scaling ScalingOfSpan(double low, double high);
// The monomial coefficients of sum_k b[k] * ((x - centre) / half)^k.
std::vector<double> MonomialCoefficients(const std::vector<double>& b, const Scaling& s);
