/*
 * Computes runs of points along a cubic or quadratic through neighbouring data points. The
 * parametric functions derive coefficients from evenly spaced parameters, while the y-of-x ones
 * shift the window to point s, solve for the polynomial by determinants and fall back to the
 * parametric ones when that fails. Both kinds evaluate through SafeMultiply. Integer runs are
 * truncated to device units, and world runs stay in doubles. No state is kept, and the caller
 * provides room for n points in the output.
 */
#include "gfx/Smoothing.h"

#include <cmath>

namespace {

// Two factors above 1e150 could pass the range of a double, about 1.8e308, so SafeMultiply answers
// before multiplying. With just one such factor the product is formed and then clamped to 1e100,
// which also catches infinity.
constexpr double kHugeFactor = 1e150;
constexpr double kTinyFactor = 1e-150;
constexpr double kProductLimit = 1e100;
constexpr double kProductFloor = 1e-100;
constexpr int kShortLimit = 32767;

// Below two points a run has no parameter step: one point is the segment's
// start, none is nothing. Answers false when the caller has nothing more to do.
template <typename T>
bool ShortRun(const T* window, T* out, int s, int n) {
  // True means the run is complete and the caller returns at once; false means n is at least 2, so
  // the divisions by n - 1 that follow are valid.
  if (n >= 2) return false;
  if (n == 1) out[0] = window[s];
  return true;
}

// Runs from 0 to 1 with both ends included: n = 5 gives 0, 0.25, 0.5, 0.75 and 1.
double Step(int i, int n) { return static_cast<double>(i) / (n - 1); }

// Coefficients of the Lagrange cubic through (-1, p0), (0, p1), (1, p2), (2, p3).
void CubicCoefficients(double p0, double p1, double p2, double p3, double c[4]) {
  // The values 0, 1, 4, 9 give c = 1, 2, 1, 0, that is (t + 1) squared, which returns 0 at t = -1
  // and 9 at t = 2.
  c[0] = p1;
  c[1] = (-2 * p0 - 3 * p1 + 6 * p2 - p3) / 6;
  c[2] = (p0 - 2 * p1 + p2) / 2;
  c[3] = (-p0 + 3 * p1 - 3 * p2 + p3) / 6;
}

// Coefficients of the Lagrange quadratic through (0, p0), (1, p1), (2, p2).
void QuadCoefficients(double p0, double p1, double p2, double c[3]) {
  // Here the parameter starts at the first point: 1, 4, 9 give c = 1, 2, 1, again (t + 1) squared.
  c[0] = p0;
  c[1] = (4 * p1 - 3 * p0 - p2) / 2;
  c[2] = (p0 - 2 * p1 + p2) / 2;
}

// The polynomial y = c[0] + c[1] X + ... through points (X_k, Y_k) by
// Cramer's rule; false when two X are equal (the determinant is 0).
bool SolveCubicOfX(const double X[4], const double Y[4], double c[4]) {
  double m[4][4];
  for (int k = 0; k < 4; ++k) {
    // Columns run from the cube down to the constant. Each coefficient is the determinant with its
    // column replaced by Y, divided by det.
    m[k][0] = X[k] * X[k] * X[k];
    m[k][1] = X[k] * X[k];
    m[k][2] = X[k];
    m[k][3] = 1;
  }
  const double det = Det4(m);
  if (det == 0 || !std::isfinite(det)) return false;
  double coef[4];
  for (int col = 0; col < 4; ++col) {
    double r[4][4];
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j) r[k][j] = j == col ? Y[k] : m[k][j];
    coef[col] = Det4(r) / det;
  }
  // The solved columns start at the highest power, while c starts at the constant as EvalCubic
  // expects, so the order is reversed.
  c[3] = coef[0], c[2] = coef[1], c[1] = coef[2], c[0] = coef[3];
  return true;
}

bool SolveQuadOfX(const double X[3], const double Y[3], double c[3]) {
  double m[3][3];
  for (int k = 0; k < 3; ++k) {
    m[k][0] = X[k] * X[k];
    m[k][1] = X[k];
    m[k][2] = 1;
  }
  const double det = Det3(m);
  // An infinite or NaN determinant is refused like a zero one, which sends the caller to the
  // parametric form.
  if (det == 0 || !std::isfinite(det)) return false;
  double coef[3];
  for (int col = 0; col < 3; ++col) {
    double r[3][3];
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) r[k][j] = j == col ? Y[k] : m[k][j];
    coef[col] = Det3(r) / det;
  }
  c[2] = coef[0], c[1] = coef[1], c[0] = coef[2];
  return true;
}

// Window coordinates relative to window point s.
template <int N>
void Relative(const POINT* window, int s, double X[N], double Y[N]) {
  for (int k = 0; k < N; ++k) {
    // Point s lands on (0, 0) and X[s + 1] becomes the segment's signed width. Converting before
    // subtracting avoids integer overflow, and smaller X keep the cubes in the determinants small.
    X[k] = static_cast<double>(window[k].x) - window[s].x;
    Y[k] = static_cast<double>(window[k].y) - window[s].y;
  }
}

template <int N>
void RelativeValues(const double* x, const double* y, int s, double X[N], double Y[N]) {
  for (int k = 0; k < N; ++k) {
    X[k] = x[k] - x[s];
    Y[k] = y[k] - y[s];
  }
}

}  // namespace

double SafeMultiply(double a, double b) {
  const double fa = std::fabs(a), fb = std::fabs(b);
  if (fa > kHugeFactor && fb > kHugeFactor) return (a > 0) == (b > 0) ? kProductLimit : -kProductLimit;
  if (a != 0 && b != 0 && fa < kTinyFactor && fb < kTinyFactor) return 0;
  const double p = a * b;
  if (p > kProductLimit) return kProductLimit;
  if (p < -kProductLimit) return -kProductLimit;
  if (std::fabs(p) < kProductFloor) return 0;
  return p;
}

double EvalCubic(double c0, double c1, double c2, double c3, double t) {
  // Nested multiplication from the highest power down, with each product guarded; the additions
  // then work on terms of at most about 1e100 plus a coefficient.
  return c0 + SafeMultiply(t, c1 + SafeMultiply(t, c2 + SafeMultiply(t, c3)));
}

double EvalQuad(double c0, double c1, double c2, double t) { return c0 + SafeMultiply(t, c1 + SafeMultiply(t, c2)); }

int ClampDoubleToShort(double x) {
  if (std::isnan(x)) return 0;  // no position at all: the axis origin, never undefined
  // The range is symmetric, so -32768 becomes -32767. Inside it the cast cuts toward zero: 12.9
  // gives 12 and -12.9 gives -12.
  if (x < -kShortLimit) return -kShortLimit;
  if (x > kShortLimit) return kShortLimit;
  return static_cast<int>(x);
}

double Det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

double Det4(const double m[4][4]) {
  double det = 0;
  for (int col = 0; col < 4; ++col) {
    double minor[3][3];
    // The minor leaves out row 0 and column col; k advances only on kept columns. Signs alternate
    // from plus at column 0.
    for (int r = 1; r < 4; ++r)
      for (int c = 0, k = 0; c < 4; ++c)
        if (c != col) minor[r - 1][k++] = m[r][c];
    const double term = m[0][col] * Det3(minor);
    det += col % 2 ? -term : term;
  }
  return det;
}

void SmoothValuesCubic(const double window[4], double* out, int s, int n) {
  if (ShortRun(window, out, s, n)) return;
  double c[4];
  CubicCoefficients(window[0], window[1], window[2], window[3], c);
  // Window point 1 sits at t = 0, hence the s - 1: segment 0 covers -1 to 0, segment 1 covers 0 to
  // 1 and segment 2 covers 1 to 2.
  for (int i = 0; i < n; ++i) out[i] = EvalCubic(c[0], c[1], c[2], c[3], s - 1 + Step(i, n));
}

void SmoothSegmentCubic(const POINT window[4], POINT* out, int s, int n) {
  if (ShortRun(window, out, s, n)) return;
  double cx[4], cy[4];
  CubicCoefficients(window[0].x, window[1].x, window[2].x, window[3].x, cx);
  CubicCoefficients(window[0].y, window[1].y, window[2].y, window[3].y, cy);
  for (int i = 0; i < n; ++i) {
    const double t = s - 1 + Step(i, n);
    out[i] = POINT{ClampDoubleToShort(EvalCubic(cx[0], cx[1], cx[2], cx[3], t)),
                   ClampDoubleToShort(EvalCubic(cy[0], cy[1], cy[2], cy[3], t))};
  }
}

void SmoothValuesQuad(const double window[3], double* out, int s, int n) {
  if (ShortRun(window, out, s, n)) return;
  double c[3];
  QuadCoefficients(window[0], window[1], window[2], c);
  out[0] = window[s];
  for (int i = 1; i < n; ++i) out[i] = EvalQuad(c[0], c[1], c[2], s + Step(i, n));
}

void SmoothSegmentQuad(const POINT window[3], POINT* out, int s, int n) {
  if (ShortRun(window, out, s, n)) return;
  double cx[3], cy[3];
  QuadCoefficients(window[0].x, window[1].x, window[2].x, cx);
  QuadCoefficients(window[0].y, window[1].y, window[2].y, cy);
  // The start is copied exactly; the later points, the end included, are evaluated and truncated.
  out[0] = window[s];
  for (int i = 1; i < n; ++i) {
    const double t = s + Step(i, n);
    out[i] = POINT{ClampDoubleToShort(EvalQuad(cx[0], cx[1], cx[2], t)),
                   ClampDoubleToShort(EvalQuad(cy[0], cy[1], cy[2], t))};
  }
}

namespace {
// The run ends on the segment's own points: values truncated a hair below
// them would leave a one-unit step where two pieces meet.
void KeepSegmentEnds(const POINT* window, POINT* out, int s, int n) {
  out[0] = window[s];
  out[n - 1] = window[s + 1];
}
}  // namespace

void SmoothSegmentCubicX(const POINT window[4], POINT* out, int s, int n) {
  if (ShortRun(window, out, s, n)) return;
  double X[4], Y[4], c[4];
  Relative<4>(window, s, X, Y);
  if (!SolveCubicOfX(X, Y, c)) return SmoothSegmentCubic(window, out, s, n);
  // Negative when the curve runs leftward; the steps below then go down in x.
  const double span = X[s + 1];
  for (int i = 0; i < n; ++i) {
    const double u = i * span / (n - 1);
    // From x = 10 to 20 with n = 5, u is 0, 2.5, 5, 7.5, 10 and x becomes 10, 12, 15, 17, 20,
    // while y is taken at the uncut u. x needs no clamp, as it stays between two window points.
    out[i] = POINT{static_cast<int>(window[s].x + u),
                   ClampDoubleToShort(window[s].y + EvalCubic(c[0], c[1], c[2], c[3], u))};
  }
  KeepSegmentEnds(window, out, s, n);
}

void SmoothSegmentQuadX(const POINT window[3], POINT* out, int s, int n) {
  if (ShortRun(window, out, s, n)) return;
  double X[3], Y[3], c[3];
  Relative<3>(window, s, X, Y);
  if (!SolveQuadOfX(X, Y, c)) return SmoothSegmentQuad(window, out, s, n);
  const double span = X[s + 1];
  for (int i = 0; i < n; ++i) {
    const double u = i * span / (n - 1);
    out[i] = POINT{static_cast<int>(window[s].x + u), ClampDoubleToShort(window[s].y + EvalQuad(c[0], c[1], c[2], u))};
  }
  KeepSegmentEnds(window, out, s, n);
}

void SmoothWorldSegment(const double x[4], const double y[4], double* outX, double* outY, int s, int n) {
  // Both axes need their single point, so the short case is handled for each before the shared
  // solve.
  if (n < 2) {
    ShortRun(x, outX, s, n);
    ShortRun(y, outY, s, n);
    return;
  }
  double X[4], Y[4], c[4];
  RelativeValues<4>(x, y, s, X, Y);
  if (!SolveCubicOfX(X, Y, c)) {
    SmoothValuesCubic(x, outX, s, n);
    SmoothValuesCubic(y, outY, s, n);
    return;
  }
  for (int i = 0; i < n; ++i) {
    outX[i] = x[s] + i * X[s + 1] / (n - 1);
    // y is evaluated at the x actually stored, so rounding in outX does not move the point off the
    // curve.
    outY[i] = y[s] + EvalCubic(c[0], c[1], c[2], c[3], outX[i] - x[s]);
  }
}

void SmoothWorldSegmentQuad(const double x[3], const double y[3], double* outX, double* outY, int s, int n) {
  if (n < 2) {
    ShortRun(x, outX, s, n);
    ShortRun(y, outY, s, n);
    return;
  }
  double X[3], Y[3], c[3];
  RelativeValues<3>(x, y, s, X, Y);
  if (!SolveQuadOfX(X, Y, c)) {
    SmoothValuesQuad(x, outX, s, n);
    SmoothValuesQuad(y, outY, s, n);
    return;
  }
  for (int i = 0; i < n; ++i) {
    outX[i] = x[s] + i * X[s + 1] / (n - 1);
    outY[i] = y[s] + EvalQuad(c[0], c[1], c[2], outX[i] - x[s]);
  }
}

int SmoothingSteps(long pointCount) {
  constexpr long kFewPoints = 12, kSomePoints = 60;
  // The limits belong to the denser side: 12 points give 25, 13 to 60 give 10, and 61 give 5.
  if (pointCount <= kFewPoints) return 25;
  if (pointCount <= kSomePoints) return 10;
  return 5;
}
