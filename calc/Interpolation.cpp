/*
 * Draws a smooth cubic curve through a worksheet's number pairs and writes equally spaced samples
 * of it. InterpolateCurveData reads and checks the pairs, then hands them to EvalSplineSamples,
 * which gets the second derivatives from SplineSecondDerivatives and walks the intervals once.
 * When x does not increase, x and y are each splined against the point number, in two passes that
 * fill one column apiece of the same rows.
 */
#include "calc/Interpolation.h"

#include <cmath>
#include <new>
#include <vector>

#include "calc/FormulaMessages.h"
#include "calc/ProcessOutput.h"
#include "res/ssdlg.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "win/user/MessageBox.h"

namespace {

constexpr int32_t kFewestPairs = 4;

struct Pairs {
  std::vector<double> x, y;
};

// The pairs of numbers of the ranges; non-finite values count as missing.
bool ReadPairs(const Worksheet* source, const InterpolationParams& p, Pairs* out) {
  CellRange x, y;
  return ClipRangeToSheet(source, p.x, &x) && ClipRangeToSheet(source, p.y, &y) &&
         ReadFinitePairs(source, x, y, p.xInput == 1, &out->x, &out->y);
}

// Strictly increasing: equal neighbours fail too, because the spline divides by the distance
// between adjacent points.
bool Increasing(const std::vector<double>& x) {
  for (size_t k = 1; k < x.size(); ++k) {
    if (!(x[k - 1] < x[k])) return false;
  }
  return true;
}

}  // namespace

// Solves the tridiagonal system for the second derivatives. The forward sweep stores the
// elimination factors in y2 and the reduced right-hand sides in u; the backward sweep then turns
// y2 into the result. Adjacent x values must differ.
int SplineSecondDerivatives(const double* x, const double* y, int32_t n, double* y2) {
  std::vector<double> u;
  try {
    u.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  // Slope at the first point of the parabola through the first three. For y = x * x at 1, 2, 3
  // this is (1 * 8 - 4 * 3) / (1 * 2 * -1) = 2.
  const double d1 = x[1] - x[0], d2 = x[2] - x[0];
  const double s0 = (d1 * d1 * (y[2] - y[0]) - d2 * d2 * (y[1] - y[0])) / (d1 * d2 * (d1 - d2));
  const double e1 = x[n - 2] - x[n - 1], e2 = x[n - 3] - x[n - 1];
  const double sn = (e1 * e1 * (y[n - 3] - y[n - 1]) - e2 * e2 * (y[n - 2] - y[n - 1])) / (e1 * e2 * (e1 - e2));
  y2[0] = -0.5;
  u[0] = (3 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - s0);
  for (int32_t i = 1; i < n - 1; ++i) {
    const double sigma = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double q = sigma * y2[i - 1] + 2;
    y2[i] = (sigma - 1) / q;
    const double slopes = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6 * slopes / (x[i + 1] - x[i - 1]) - sigma * u[i - 1]) / q;
  }
  const double h = x[n - 1] - x[n - 2];
  y2[n - 1] = ((3 / h) * (sn - (y[n - 1] - y[n - 2]) / h) - 0.5 * u[n - 2]) / (0.5 * y2[n - 2] + 1);
  // Must run downwards, as each value needs the finished one after it.
  for (int32_t k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
  return 1;
}

int EvalSplineSamples(const double* x, const double* y, int32_t n, Worksheet* out, int xColumn, int yColumn,
                      int32_t samples) {
  std::vector<double> y2;
  try {
    y2.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  if (!SplineSecondDerivatives(x, y, n, y2.data())) return 0;
  // The samples include both ends: x from 0 to 10 with 5 samples gives a step of 2.5. One sample
  // gives the first point alone.
  const double step = samples > 1 ? (x[n - 1] - x[0]) / (samples - 1) : 0.0;
  // The interval index only moves forward, since the abscissae do not decrease. It stops at n - 2,
  // so the last point is evaluated at the end of the last interval.
  int32_t k = 0;
  for (int32_t s = 0; s < samples; ++s) {
    if (CheckUserAbort()) return 0;
    const double at = x[0] + s * step;
    while (k + 2 < n && at >= x[k + 1]) ++k;
    const double h = x[k + 1] - x[k];
    // The weights add up to 1. At a point one is 1 and the other 0, the cubic terms vanish and the
    // curve passes through y exactly.
    const double a = (x[k + 1] - at) / h, b = (at - x[k]) / h;
    const double value = a * y[k] + b * y[k + 1] + ((a * a * a - a) * y2[k] + (b * b * b - b) * y2[k + 1]) * h * h / 6;
    if (xColumn >= 0) WorksheetSetNumber(out, 0, s + 1, xColumn, at);
    if (yColumn >= 0) WorksheetSetNumber(out, 0, s + 1, yColumn, value);
  }
  return 1;
}

int InterpolateCurveData(const Worksheet* source, InterpolationParams* params, Worksheet* out) {
  InterpolationParams& p = *params;
  NameOutputTable(out, 0, IDS_INTERPOLATED_CURVE);
  Pairs pairs;
  if (!ReadPairs(source, p, &pairs)) return 0;
  const int32_t n = static_cast<int32_t>(pairs.x.size());
  if (n < kFewestPairs) {
    WarningId(IDS_INTERP_TOO_FEW);
    return 0;
  }
  const int32_t samples = p.samples;
  if (samples <= 0) return 0;
  if (!p.parametric && !Increasing(pairs.x)) {
    if (MessageBoxId(FormulaFrameWindow(), MB_OKCANCEL | MB_ICONQUESTION, IDS_INTERP_NON_MONOTONIC) != IDOK) return 0;
    // Set in the caller's record, so the choice outlives this call.
    p.parametric = 1;
  }
  // Writing the last cell first shows whether the sheet can take all rows before any sampling is
  // done.
  if (!WorksheetSetNumber(out, 0, samples, 1, 0.0)) {
    NoMemoryMessage();
    return 0;
  }
  SetOutputText(out, 0, 0, 0, "X");
  SetOutputText(out, 0, 0, 1, "Y");
  if (!p.parametric) return EvalSplineSamples(pairs.x.data(), pairs.y.data(), n, out, 0, 1, samples);
  std::vector<double> t;
  try {
    t.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  for (int32_t k = 0; k < n; ++k) t[k] = k;
  // A failure or abort in the x pass skips the y pass.
  return EvalSplineSamples(t.data(), pairs.x.data(), n, out, -1, 0, samples) &&
                 EvalSplineSamples(t.data(), pairs.y.data(), n, out, -1, 1, samples)
             ? 1
             : 0;
}
