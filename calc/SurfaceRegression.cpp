/*
 * Fits a polynomial in x and y to a range of Z values and writes the coefficients and the fitted
 * formula to the output worksheet. FitSurfaceRegression lays out the tables and the sample grid,
 * lowers the orders to what the data can bear, and has SurfaceNormalEquations gather the
 * least-squares system in scaled variables. SurfaceMonomials then turns the solution back into
 * coefficients of plain powers. The coefficient of x^i y^j sits at i * (q + 1) + j in the system
 * and the solution alike, and the loops that fill and read them must agree on that.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/DataVariable.h"
#include "calc/LeastSquares.h"
#include "calc/ProcessOutput.h"
#include "calc/RangeFormulas.h"
#include "calc/Regression.h"
#include "calc/RegressionSheet.h"
#include "res/ssdlg.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"

namespace {

constexpr uint8_t kSampleAtInputs = 1;
constexpr uint8_t kXInputPoints = 1;
constexpr int kMaxSurfaceOrder = 8;
constexpr int kFitTable = 0, kInputTable = 2, kResidualTable = 3;

// The size of the value block alone. Row 0 and column 0 of a table hold the y and x positions, so
// the values start at row 1, column 1 and end at row nx, column ny.
struct Grid {
  int32_t nx;
  int ny;
};

bool Finite(const Worksheet* ws, const CellRange& r, int32_t row, int column, double* v) {
  return RangeGetNumber(ws, &r, 0, row, column, v) && std::isfinite(*v);
}

// One point of the Z range at (row, column); false when any value is missing.
bool SurfacePoint(const Worksheet* ws, const CellRange& x, const CellRange& y, const CellRange& z, bool pointNumbers,
                  int32_t row, int column, double xyz[3]) {
  if (!Finite(ws, z, row, column, &xyz[2])) return false;
  // Row and column numbers, counted from 0, take the place of x and y, and those two ranges are
  // not read.
  if (pointNumbers) {
    xyz[0] = row;
    xyz[1] = column;
    return true;
  }
  return Finite(ws, x, row, column, &xyz[0]) && Finite(ws, y, row, column, &xyz[1]);
}

void DefineShapeOfZ(Worksheet* out, const char* name, int table, const Grid& g) {
  DefineBlockVariable(out, name, table, kRangeFormBlock, 1, 1, g.nx, g.ny);
}

// Steps 1-3: the tables, variables and sample grid.
bool WriteSurfaceFrame(const Worksheet* source, const CellRange& x, const CellRange& y, const CellRange& z,
                       const RegressionParams& p, const Grid& g, Worksheet* out) {
  EnsureOutputTables(out, 4);
  NameOutputTable(out, kFitTable, IDS_REGRESSION_TABLE);
  NameOutputTable(out, kParameterTable, IDS_REGRESSION_PARAMETERS);
  NameOutputTable(out, kInputTable, IDS_REGRESSION_INPUT_SURFACE);
  NameOutputTable(out, kResidualTable, IDS_REGRESSION_RESIDUALS);
  DefineBlockVariable(out, "x", kFitTable, kRangeFormColumn, 1, 0, g.nx, 1);
  DefineBlockVariable(out, "y", kFitTable, kRangeFormRow, 0, 1, 1, g.ny);
  DefineShapeOfZ(out, "z", kFitTable, g);
  WriteParameterHeaders(out);
  // The far corner of the block is written first and its answer checked, because the caller
  // reports a failure here as lack of memory. The writes in the loops below go unchecked.
  if (!WorksheetSetNumber(out, kFitTable, g.nx, g.ny, 0.0)) return false;
  if (p.sampling != kSampleAtInputs) {
    // N samples span N - 1 steps: from 0 to 10 with 11 samples the step is 1 and the last sample
    // falls on 10. The max keeps a single sample from dividing by zero.
    const double hx = (p.xMax - p.xMin) / std::max(1, g.nx - 1), hy = (p.yMax - p.yMin) / std::max(1, g.ny - 1);
    for (int32_t i = 0; i < g.nx; ++i) WorksheetSetNumber(out, kFitTable, i + 1, 0, p.xMin + i * hx);
    for (int j = 0; j < g.ny; ++j) WorksheetSetNumber(out, kFitTable, 0, j + 1, p.yMin + j * hy);
    return true;
  }
  for (int t : {kInputTable, kResidualTable})
    if (!WorksheetSetNumber(out, t, g.nx, g.ny, 0.0)) return false;
  DefineShapeOfZ(out, "z0", kInputTable, g);
  DefineShapeOfZ(out, "resid", kResidualTable, g);
  const bool points = p.xInput == kXInputPoints;
  for (int32_t i = 0; i < g.nx; ++i) {
    if (CheckUserAbort()) break;
    double at = i;
    // A position that is not a finite number falls back to its index. It is assigned again because
    // the failed read may already have changed `at`.
    if (!points && !Finite(source, x, i, 0, &at)) at = i;
    for (int t : {kFitTable, kInputTable, kResidualTable}) WorksheetSetNumber(out, t, i + 1, 0, at);
    // The y positions do not depend on the row, so the condition on i writes them during the first
    // pass only.
    for (int j = 0; j < g.ny && i == 0; ++j) {
      double yj = j;
      if (!points && !Finite(source, y, 0, j, &yj)) yj = j;
      for (int t : {kFitTable, kInputTable, kResidualTable}) WorksheetSetNumber(out, t, 0, j + 1, yj);
    }
    for (int j = 0; j < g.ny; ++j) {
      double v;
      if (Finite(source, z, i, j, &v)) WorksheetSetNumber(out, kInputTable, i + 1, j + 1, v);
    }
  }
  // At this point z has no formula yet; FitSurfaceRegression compiles that one last, once the
  // coefficients are known.
  CompileRangeFormula(out, nullptr, "resid=z0-z");
  return true;
}

// The order a range's numbers bear: below their count, at least 1.
int OrderFor(int order, const Worksheet* source, const CellRange& range, bool pointNumbers, int32_t points) {
  int p = std::min(order, kMaxSurfaceOrder);
  int32_t count = points;
  if (!pointNumbers) {
    double lo, hi;
    if (!RangeMinMax(source, range, &lo, &hi, &count)) count = 0;
  }
  // A polynomial of order n needs n + 1 positions. With 3 numbers and a requested order of 5 the
  // result is 2; with no numbers it is 1.
  if (count <= p) p = std::max<int32_t>(count - 1, 1);
  return p;
}

// Step 4: orders that the Z range's numbers can determine; the lowering ends
// when neither order can fall further.
void ReduceOrders(const Worksheet* source, const CellRange& z, int* p, int* q) {
  double lo, hi;
  int32_t count = 0;
  if (!RangeMinMax(source, z, &lo, &hi, &count)) count = 0;
  // Allows at most one term fewer than there are Z numbers, and no more than kMaxFitTerms, which
  // sizes the row buffer in SurfaceNormalEquations.
  const int limit = std::clamp(count - 1, 1, kMaxFitTerms);
  // Example with a limit of 9: orders 4 and 3 need 20 terms, 3 and 2 need 12, and 2 and 1 need 6,
  // which ends the loop. An order that has reached 1 stays there while the other goes on falling.
  while ((*p + 1) * (*q + 1) > limit && (*p > 1 || *q > 1)) {
    if (*p > 1) --*p;
    if (*q > 1) --*q;
  }
}

std::string CoefficientName(int i, int j) {
  char buf[32];
  // Orders end at kMaxSurfaceOrder, 8, so each index is a single digit and a12 can only mean i =
  // 1, j = 2.
  std::snprintf(buf, sizeof buf, "a%d%d", i, j);
  return buf;
}

std::string PowerTerm(char variable, int power) {
  if (power == 0) return "";
  std::string term = std::string("*") + variable;
  if (power > 1) term += "^" + std::to_string(power);
  return term;
}

// The coefficients of x^i y^j from those of the mapped variables, one
// dimension after the other.
std::vector<double> SurfaceMonomials(std::vector<double> b, int p, int q, const Scaling& sx, const Scaling& sy) {
  // The coefficients lie row by row, w of them for each power of x. The scalings of x and y are
  // independent, so the first loop converts the powers of x at a fixed j, and the second converts
  // the powers of y at a fixed i.
  const int w = q + 1;
  for (int j = 0; j <= q; ++j) {
    std::vector<double> column(p + 1);
    for (int i = 0; i <= p; ++i) column[i] = b[i * w + j];
    column = MonomialCoefficients(column, sx);
    for (int i = 0; i <= p; ++i) b[i * w + j] = column[i];
  }
  for (int i = 0; i <= p; ++i) {
    std::vector<double> row(b.begin() + i * w, b.begin() + (i + 1) * w);
    row = MonomialCoefficients(row, sy);
    std::copy(row.begin(), row.end(), b.begin() + i * w);
  }
  return b;
}

}  // namespace

int SurfaceNormalEquations(const Worksheet* source, const CellRange& x, const CellRange& y, const CellRange& z,
                           bool pointNumbers, int p, int q, LeastSquares* system, Scaling* sx, Scaling* sy) {
  if (!system->Reset((p + 1) * (q + 1))) return 0;
  // First the extents of the points, so that their powers stay well scaled.
  double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
  const int columns = z.column_count;
  const int32_t rows = z.row_count;
  double xyz[3];
  // The points are read twice, because the scaling must be settled before any power is formed.
  // Both passes apply the same test, so the extents cover just the points that can enter the
  // system.
  for (int c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      if (!SurfacePoint(source, x, y, z, pointNumbers, r, c, xyz)) continue;
      for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], xyz[k]), hi[k] = std::max(hi[k], xyz[k]);
    }
  }
  *sx = ScalingOfSpan(lo[0], hi[0]);
  *sy = ScalingOfSpan(lo[1], hi[1]);
  // The orders p and q may not exceed kMaxSurfaceOrder, nor their terms kMaxFitTerms, or these
  // buffers overflow. FitSurfaceRegression lowers its orders with both limits in mind.
  double row[kMaxFitTerms], px[kMaxSurfaceOrder + 1], py[kMaxSurfaceOrder + 1];
  for (int c = 0; c < columns; ++c) {
    // An abort still answers 1, so the caller goes on to solve with the points gathered so far.
    if (CheckUserAbort()) return 1;
    for (int32_t r = 0; r < rows; ++r) {
      if (!SurfacePoint(source, x, y, z, pointNumbers, r, c, xyz)) continue;
      px[0] = py[0] = 1;
      for (int i = 1; i <= p; ++i) px[i] = px[i - 1] * (*sx)(xyz[0]);
      for (int j = 1; j <= q; ++j) py[j] = py[j - 1] * (*sy)(xyz[1]);
      for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) row[i * (q + 1) + j] = px[i] * py[j];
      system->Add(row, xyz[2]);
    }
  }
  return 1;
}

int FitSurfaceRegression(const Worksheet* source, const CellRange& x, const CellRange& y, const CellRange& z,
                         RegressionParams* params, Worksheet* out) {
  RegressionParams& p = *params;
  // A sample count of 0 becomes 1, so the grid has at least one cell.
  const Grid g{std::clamp<int32_t>(p.xSamples, 1, kMaxSeries), std::clamp<int>(p.ySamples, 1, kMaxColumn)};
  if (!WriteSurfaceFrame(source, x, y, z, p, g, out)) {
    NoMemoryMessage();
    return 0;
  }
  const bool points = p.xInput == kXInputPoints;
  // With point numbers x runs along the rows of Z and y along its columns, so those counts stand
  // in for the numbers of the ranges.
  int px = OrderFor(p.order, source, x, points, z.row_count);
  int qy = OrderFor(p.yOrder, source, y, points, z.column_count);
  ReduceOrders(source, z, &px, &qy);
  // The lowered orders go back into the caller's parameters, which then hold what was fitted and
  // not what was asked for.
  p.order = static_cast<uint8_t>(px);
  p.yOrder = static_cast<uint8_t>(qy);
  LeastSquares system;
  Scaling sx, sy;
  if (!SurfaceNormalEquations(source, x, y, z, points, px, qy, &system, &sx, &sy)) return 0;
  const std::vector<double> a = SurfaceMonomials(system.Solve(), px, qy, sx, sy);
  FormulaTextBuffer text("z=");
  for (int i = 0; i <= px; ++i) {
    for (int j = 0; j <= qy; ++j) {
      const int t = i * (qy + 1) + j;
      WriteParameter(out, t + 1, CoefficientName(i, j), a[t]);
      // For i = 2, j = 1 this appends +a21*x^2*y. The first term has no plus sign and, with both
      // powers 0, is just a00.
      text.Append((t ? "+" : "") + CoefficientName(i, j) + PowerTerm('x', i) + PowerTerm('y', j));
    }
  }
  CompileRangeFormula(out, nullptr, text.Text().c_str());
  return 1;
}
