/*
 * Fits one of the six curve forms to x-y pairs and writes the result as a worksheet that
 * recalculates itself. RegressionCurveData resolves the ranges and hands curves to
 * FitCurveRegression, which lays out the sample table, reads the finite pairs and picks a fit.
 * Each fit returns a Fit: named coefficients plus formula text that uses those names. The
 * coefficients become parameter cells with variables before the formula over them is compiled, and
 * the recalculation comes last. The record is shared throughout, and fits that lower its order
 * write the lowered order back.
 */
#include "calc/Regression.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calc/DataVariable.h"
#include "calc/LeastSquares.h"
#include "calc/ProcessOutput.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "calc/RegressionSheet.h"
#include "res/ssdlg.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"

namespace {

constexpr uint8_t kSampleAtInputs = 1;
constexpr uint8_t kXInputPoints = 1;
constexpr int kMaxPolynomialOrder = kMaxFitTerms - 2;  // 80 coefficients
constexpr int kMaxHarmonics = (kMaxFitTerms - 2) / 2;  // 79 coefficients
constexpr int kValueTable = 0;
constexpr int kXColumn = 0, kYColumn = 1, kY0Column = 2, kResidColumn = 3;
// How many points pass between two abort polls while a system is built.
constexpr int32_t kPointsPerPoll = 1024;

struct Pairs {
  std::vector<double> x, y;
};

// The names in `params` must be spelled as in `formula`, since the formula reaches the
// coefficients only through the variables made from them. Their order is the row order of the
// parameter table.
struct Fit {
  std::vector<std::pair<std::string, double>> params;
  std::string formula;
  bool badPoints = false;
};

// k is passed twice so that one helper serves forms with one or two %d; printf ignores a surplus
// argument. "+a%d*x^%d" with 3 gives "+a3*x^3".
std::string Numbered(const char* form, int k) {
  char buf[64];
  std::snprintf(buf, sizeof buf, form, k, k);
  return buf;
}

// Step 1: the tables, headers, variables and sizing cells.
bool WriteFrame(Worksheet* out, int32_t n, bool atInputs) {
  EnsureOutputTables(out, 2);
  NameOutputTable(out, kValueTable, IDS_REGRESSION_TABLE);
  NameOutputTable(out, kParameterTable, IDS_REGRESSION_PARAMETERS);
  SetOutputText(out, kValueTable, 0, kXColumn, "Input");
  SetOutputText(out, kValueTable, 0, kYColumn, "Output");
  // Row 0 holds the headings, so samples fill rows 1 to n and a zero at row n reaches the last of
  // them. A failure here stops the regression before any fitting.
  if (!WorksheetSetNumber(out, kValueTable, n, kYColumn, 0.0)) return false;
  DefineBlockVariable(out, "x", kValueTable, kRangeFormColumn, 1, kXColumn, n, 1);
  DefineBlockVariable(out, "y", kValueTable, kRangeFormColumn, 1, kYColumn, n, 1);
  if (atInputs) {
    DefineBlockVariable(out, "y0", kValueTable, kRangeFormColumn, 1, kY0Column, n, 1);
    DefineBlockVariable(out, "resid", kValueTable, kRangeFormColumn, 1, kResidColumn, n, 1);
    if (!WorksheetSetNumber(out, kValueTable, n, kResidColumn, 0.0)) return false;
    SetOutputText(out, kValueTable, 0, kY0Column, "y0");
    SetOutputText(out, kValueTable, 0, kResidColumn, "Residual");
  }
  WriteParameterHeaders(out);
  return true;
}

// Step 2: the x column, at the input values or at equal steps.
void WriteSamples(const Worksheet* source, const CellRange& x, const CellRange& y, const RegressionParams& p, int32_t n,
                  Worksheet* out) {
  if (p.sampling == kSampleAtInputs) {
    for (int32_t i = 0; i < n; ++i) {
      if (CheckUserAbort()) break;
      double at = i, y0;
      // A failed read may still have stored a non-finite value in `at`, so the point number is put
      // back. Point numbers count from 0: the fourth point falls back to x = 3.
      if (p.xInput != kXInputPoints && !RangePointNumber(source, x, i, &at)) at = i;
      WorksheetSetNumber(out, kValueTable, i + 1, kXColumn, at);
      // A y that is missing or not finite leaves its y0 cell unwritten rather than zero, so it
      // does not pass for a measurement.
      if (RangePointNumber(source, y, i, &y0)) WorksheetSetNumber(out, kValueTable, i + 1, kY0Column, y0);
    }
    CompileRangeFormula(out, nullptr, "resid=y0-y");
    return;
  }
  // n samples have n - 1 gaps between them: 0 to 10 in 11 samples gives a step of 1. A single
  // sample would divide by zero, so it uses 1 and lands on xMin.
  const double h = n > 1 ? n - 1 : 1;
  const double step = (p.xMax - p.xMin) / h;
  for (int32_t i = 0; i < n; ++i) WorksheetSetNumber(out, kValueTable, i + 1, kXColumn, p.xMin + i * step);
}

// Least squares of v on the powers 0..m of u, taken on u mapped onto [-1, 1]
// and given back as monomial coefficients.
std::vector<double> FitPowers(const std::vector<double>& u, const std::vector<double>& v, int m) {
  LeastSquares ls;
  // Callers index the coefficients without checking, so a failed Reset still returns m + 1 of
  // them, all zero.
  if (!ls.Reset(m + 1)) return std::vector<double>(m + 1, 0.0);
  const Scaling s = ScalingOf(u.data(), static_cast<int32_t>(u.size()));
  double row[kMaxFitTerms];
  for (size_t k = 0; k < u.size(); ++k) {
    // An abort only ends the gathering of points; the system is then solved from the rows added so
    // far.
    if (k % kPointsPerPoll == 0 && k && CheckUserAbort()) break;
    const double t = s(u[k]);
    row[0] = 1;
    // Each power is the previous one times t, so row[i] is t^i and column i belongs to the
    // coefficient of that power.
    for (int i = 1; i <= m; ++i) row[i] = row[i - 1] * t;
    ls.Add(row, v[k]);
  }
  return MonomialCoefficients(ls.Solve(), s);
}

// The order the data bear: at most `limit`, below the point count.
int ClampOrder(int order, int limit, int32_t points) {
  // Order m has m + 1 coefficients and so needs at least m + 1 points: order 5 on 3 points becomes
  // 2. The final max keeps an empty range from giving -1.
  if (order > limit) order = limit;
  if (points <= order) order = points - 1;
  return std::max(order, 0);
}

Fit FitLinear(const Pairs& d) {
  std::vector<double> c = FitPowers(d.x, d.y, 1);
  return Fit{{{"a", c[0]}, {"b", c[1]}}, "y=a+b*x"};
}

// ln|y| against x (exponential) or ln x (power), on the points whose y has
// the sign of the first used one (and, for the power, x > 0).
Fit FitLogLinear(const Pairs& d, bool power) {
  Pairs logs;
  double sign = 0;
  bool bad = false;
  for (size_t k = 0; k < d.x.size(); ++k) {
    const double x = d.x[k], y = d.y[k];
    // The first usable point fixes the sign, and later ones must share it because a*b^x and a*x^b
    // with x > 0 never change sign. For y = -2, 3, -8 the 3 is skipped and flagged.
    const bool usable = y != 0 && (!power || x > 0) && (sign == 0 || (y < 0) == (sign < 0));
    if (!usable) {
      bad = true;
      continue;
    }
    if (sign == 0) sign = y < 0 ? -1 : 1;
    logs.x.push_back(power ? std::log(x) : x);
    logs.y.push_back(std::log(std::fabs(y)));
  }
  std::vector<double> c = FitPowers(logs.x, logs.y, 1);
  // The fitted line is ln|y| = ln a + slope * u, so a is exp(c[0]) with the sign taken off earlier
  // restored. In the exponential form the slope is ln b and needs exp too; in the power form the
  // slope is b itself.
  double a = std::exp(c[0]);
  if (sign < 0) a = -a;
  Fit fit{{{"a", a}, {"b", power ? c[1] : std::exp(c[1])}}, power ? "y=a*x^b" : "y=a*b^x"};
  fit.badPoints = bad;
  return fit;
}

// The base frequency is in radians per unit of x, so the worksheet's
// formulas must take radians whatever new worksheets take.
Fit FitFourier(const Pairs& d, RegressionParams* p, int32_t rows, Worksheet* out) {
  out->calc_flags &= ~kCalcDegrees;
  int n = p->order;
  if (2 * n + 1 > kMaxFitTerms - 1) n = kMaxHarmonics;
  // n harmonics need 2n + 1 points, one for the constant and two for each harmonic. Order 4 on 6
  // rows drops to 2, which takes 5 coefficients.
  if (rows <= 2 * n) n = (rows - 1) / 2;
  n = std::max(n, 0);
  p->order = static_cast<uint8_t>(n);
  const double span = p->xMax - p->xMin;
  // atan(1) * 8 is 2 pi, so w is 2 pi * cycles / span: one cycle over a span of 10 gives about
  // 0.628. A zero span takes 1 to avoid the division.
  const double w = span == 0 ? 1.0 : std::atan(1.0) * p->cycles / span * 8;
  LeastSquares ls;
  std::vector<double> c(2 * n + 1, 0.0);
  if (ls.Reset(2 * n + 1)) {
    double row[kMaxFitTerms];
    for (size_t k = 0; k < d.x.size(); ++k) {
      if (k % kPointsPerPoll == 0 && k && CheckUserAbort()) break;
      row[0] = 1;
      for (int h = 1; h <= n; ++h) {
        // Harmonic h keeps its cosine in column 2h - 1 and its sine in 2h, after the constant in
        // column 0. The loop that names the coefficients below relies on the same layout.
        row[2 * h - 1] = std::cos(h * w * d.x[k]);
        row[2 * h] = std::sin(h * w * d.x[k]);
      }
      ls.Add(row, d.y[k]);
    }
    c = ls.Solve();
  }
  Fit fit{{{"a0", c[0]}}, "y=a0"};
  FormulaTextBuffer text("y=a0");
  for (int h = 1; h <= n; ++h) {
    fit.params.emplace_back(Numbered("a%d", h), c[2 * h - 1]);
    fit.params.emplace_back(Numbered("b%d", h), c[2 * h]);
    text.Append(h == 1 ? std::string("+a1*cos(w*x)+b1*sin(w*x)")
                       : Numbered("+a%d*cos(%d*w*x)", h) + Numbered("+b%d*sin(%d*w*x)", h));
  }
  // w becomes a parameter as well, so editing that one cell rescales every harmonic.
  fit.params.emplace_back("w", w);
  fit.formula = text.Text();
  return fit;
}

// The powers' terms of a polynomial formula after its constant.
void AppendPowerTerms(FormulaTextBuffer* text, int m) {
  for (int k = 1; k <= m; ++k) text->Append(k == 1 ? std::string("+a1*x") : Numbered("+a%d*x^%d", k));
}

Fit FitPolynomial(const Pairs& d, RegressionParams* p, int32_t rows, bool reciprocal) {
  const int m = ClampOrder(p->order, kMaxPolynomialOrder, rows);
  p->order = static_cast<uint8_t>(m);
  Pairs used;
  bool bad = false;
  for (size_t k = 0; k < d.x.size(); ++k) {
    // 1/y does not exist at y = 0, so such points are left out and flagged.
    if (reciprocal && d.y[k] == 0) {
      bad = true;
      continue;
    }
    used.x.push_back(d.x[k]);
    // The reciprocal form fits the polynomial to 1/y, and its formula inverts the polynomial again
    // to give y.
    used.y.push_back(reciprocal ? 1 / d.y[k] : d.y[k]);
  }
  std::vector<double> c = FitPowers(used.x, used.y, m);
  Fit fit;
  for (int k = 0; k <= m; ++k) fit.params.emplace_back(Numbered("a%d", k), c[k]);
  FormulaTextBuffer text(reciprocal ? "y = 1/(a0" : "y=a0");
  AppendPowerTerms(&text, m);
  if (reciprocal) text.Append(")");
  fit.formula = text.Text();
  fit.badPoints = bad;
  return fit;
}

}  // namespace

int FitCurveRegression(const Worksheet* source, const CellRange& x, const CellRange& y, RegressionParams* params,
                       Worksheet* out) {
  RegressionParams& p = *params;
  // A record read from a file may ask for any count: held to what the
  // refresh gives at most.
  const int32_t n = std::clamp<int32_t>(p.xSamples, 1, kMaxSeries);
  if (!WriteFrame(out, n, p.sampling == kSampleAtInputs)) {
    NoMemoryMessage();
    return 0;
  }
  WriteSamples(source, x, y, p, n, out);
  Pairs d;
  // By now the frame and samples are in `out`, so a return of 0 here does not mean the worksheet
  // is untouched.
  if (!ReadFinitePairs(source, x, y, p.xInput == kXInputPoints, &d.x, &d.y)) return 0;
  const int32_t rows = ShapePointCount(x);
  Fit fit;
  switch (p.subtype) {
    case kFitLinear: fit = FitLinear(d); break;
    case kFitExponential: fit = FitLogLinear(d, false); break;
    case kFitPower: fit = FitLogLinear(d, true); break;
    case kFitFourier: fit = FitFourier(d, &p, rows, out); break;
    case kFitPolynomial: fit = FitPolynomial(d, &p, rows, false); break;
    case kFitReciprocal: fit = FitPolynomial(d, &p, rows, true); break;
    // The surface form has its own routine and never belongs here; it and unknown subtypes write
    // no parameters.
    default: return 0;
  }
  if (fit.badPoints) WarningId(IDS_REGRESSION_BAD_POINTS);
  for (size_t k = 0; k < fit.params.size(); ++k)
    WriteParameter(out, static_cast<int32_t>(k + 1), fit.params[k].first, fit.params[k].second);
  CompileRangeFormula(out, nullptr, fit.formula.c_str());
  return 1;
}

int RegressionCurveData(const Worksheet* source, RegressionParams* params, Worksheet* out) {
  RegressionParams& p = *params;
  CellRange x{}, y{}, z{};
  if (!ClipRangeToSheet(source, p.y, &y)) return 0;
  if (!ClipRangeToSheet(source, p.x, &x)) {
    // With point numbers the X range is not needed for values, but its shape still gives the row
    // count, so Y stands in for it.
    if (p.xInput != kXInputPoints) return 0;
    x = y;
  }
  int done = 0;
  if (p.subtype == kFitSurface) {
    if (!ClipRangeToSheet(source, p.z, &z)) return 0;
    done = FitSurfaceRegression(source, x, y, z, params, out);
  } else {
    done = FitCurveRegression(source, x, y, params, out);
  }
  if (done) RecalcRanges(out, nullptr);
  return done;
}
