// Spline interpolation of a curve's pairs: the samples against a clamped
// spline built another way (from its slopes, in long double) with the end
// slopes of the parabolas through three points, straight data staying
// straight, the question for x values that do not increase, the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/Interpolation.h"
#include "chart/CurveData.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/user/MessageBox.h"

namespace {

using Long = long double;

// Holds one set of parameters across calls to Run, which matters because the interpolation writes
// its parametric flag back into them. The y vector must be at least as long as x.
struct InterpRun {
  SheetFixture source, out;
  InterpolationParams p{};
  InterpRun(const std::vector<double>& x, const std::vector<double>& y, int32_t samples) {
    RegisterCurveData();
    p.samples = samples;
    p.xInput = 2;
    p.x = Block(0, 0, 0, kOpenRows, 1);
    p.y = Block(0, 0, 1, kOpenRows, 1);
    for (size_t k = 0; k < x.size(); ++k) {
      source.Set(static_cast<int32_t>(k), 0, x[k]);
      source.Set(static_cast<int32_t>(k), 1, y[k]);
    }
    // Forgets boxes recorded earlier, so that what ShownBoxes returns comes from this run.
    ClearShown();
  }
  int Run() { return InterpolateCurveData(source.ws, &p, out.ws); }
};

// End slope of the parabola through three points, at the first of them.
Long ParabolaSlope(Long x0, Long y0, Long x1, Long y1, Long x2, Long y2) {
  // With the first point as origin, y = s * d + c * d * d at both others, and eliminating c leaves
  // the slope s. For y = x * x at 1, 2, 3: (1 * 8 - 4 * 3) / (1 * 2 * -1) = 2. Two equal x values
  // would make the divisor zero.
  Long d1 = x1 - x0, d2 = x2 - x0;
  return (d1 * d1 * (y2 - y0) - d2 * d2 * (y1 - y0)) / (d1 * d2 * (d1 - d2));
}

// The clamped spline from its slopes at the points (the continuity of the
// second derivative as a tridiagonal system in the slopes), as Hermite cubics.
std::vector<Long> SlopeFormSpline(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<Long>& at) {
  // Needs at least three points with strictly increasing x, as the interval widths are divisors.
  // The arrays a, b and c are the lower, main and upper diagonals and d the right side, used only
  // for the inner points 1 to n - 2.
  const size_t n = x.size();
  std::vector<Long> m(n), a(n), b(n), c(n), d(n);
  m[0] = ParabolaSlope(x[0], y[0], x[1], y[1], x[2], y[2]);
  // The same formula read backwards from the last point; the negative distances cancel out.
  m[n - 1] = ParabolaSlope(x[n - 1], y[n - 1], x[n - 2], y[n - 2], x[n - 3], y[n - 3]);
  for (size_t i = 1; i + 1 < n; ++i) {
    Long h0 = Long(x[i]) - x[i - 1], h1 = Long(x[i + 1]) - x[i];
    a[i] = 1 / h0;
    b[i] = 2 / h0 + 2 / h1;
    c[i] = 1 / h1;
    d[i] = 3 * ((Long(y[i]) - y[i - 1]) / (h0 * h0) + (Long(y[i + 1]) - y[i]) / (h1 * h1));
  }
  // The end slopes are already known, so their terms move to the right side. With three points
  // both corrections fall on the same row.
  d[1] -= a[1] * m[0];
  d[n - 2] -= c[n - 2] * m[n - 1];
  for (size_t i = 2; i + 1 < n; ++i) {  // elimination
    Long w = a[i] / b[i - 1];
    b[i] -= w * c[i - 1];
    d[i] -= w * d[i - 1];
  }
  // The last inner row has no unknown after it, because its m[n - 1] term was moved to d above.
  // Stopping at 1 leaves m[0] alone and keeps the unsigned index from wrapping.
  for (size_t i = n - 2; i >= 1; --i) m[i] = (d[i] - (i + 2 < n ? c[i] * m[i + 1] : 0)) / b[i];
  std::vector<Long> out;
  for (Long u : at) {
    // The interval index stops at n - 2, so a sample on the last x is evaluated at t = 1 of the
    // last interval instead of reading past the points.
    size_t k = 0;
    while (k + 2 < n && u >= x[k + 1]) ++k;
    Long h = Long(x[k + 1]) - x[k], t = (u - x[k]) / h;
    // At t = 0 only h00 is 1 and at t = 1 only h01, so the curve passes through the points. The
    // slopes are per unit of x, hence their factor h below.
    Long h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
    Long h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
    out.push_back(h00 * y[k] + h10 * h * m[k] + h01 * y[k + 1] + h11 * h * m[k + 1]);
  }
  return out;
}

TEST(InterpolateCurveData, SamplesEqualTheClampedSplineWithTheParabolaEndSlopes) {
  const std::vector<double> x = {0, 0.5, 1.75, 2, 3.5, 5, 5.25, 7};
  std::vector<double> y;
  for (double v : x) y.push_back(std::sin(v) + v * v * v / 20);
  InterpRun run(x, y, 50);
  ASSERT_EQ(run.Run(), 1);
  char name[64];
  GetTableName(run.out.ws, 0, name, sizeof name);
  EXPECT_STREQ(name, "Interpolated Curve");
  EXPECT_EQ(run.out.Text(0, 0), "X");
  EXPECT_EQ(run.out.Text(0, 1), "Y");
  std::vector<Long> at;
  // The samples include both ends: 50 of them make 49 steps, and s = 49 gives exactly 7.
  for (int s = 0; s < 50; ++s) at.push_back(Long(7) * s / 49);
  const std::vector<Long> want = SlopeFormSpline(x, y, at);
  for (int s = 0; s < 50; ++s) {
    EXPECT_NEAR(run.out.Number(s + 1, 0), static_cast<double>(at[s]), 1e-12) << s;
    EXPECT_NEAR(run.out.Number(s + 1, 1), static_cast<double>(want[s]), 1e-12) << s;
  }
  // Row 0 holds the headings and rows 1 to 50 the samples, so row 51 must be untouched.
  EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 51, 0));
  EXPECT_TRUE(ShownBoxes().empty());
}

// The points lie on y = 2x + 1, where the end parabolas give slope 2 and the spline is the line
// itself. A single sample leaves samples - 1 at zero, so the step cannot come from that division.
TEST(InterpolateCurveData, StraightDataStaysStraightAndOneSampleIsTheFirstPoint) {
  InterpRun run({0, 1, 3, 4, 9}, {1, 3, 7, 9, 19}, 7);
  ASSERT_EQ(run.Run(), 1);
  for (int s = 0; s < 7; ++s) {
    double u = 9.0 * s / 6;
    EXPECT_NEAR(run.out.Number(s + 1, 1), 2 * u + 1, 1e-12) << s;
  }
  InterpRun one({0, 1, 3, 4}, {1, 3, 7, 9}, 1);
  ASSERT_EQ(one.Run(), 1);
  EXPECT_EQ(one.out.Number(1, 0), 0);
  EXPECT_NEAR(one.out.Number(1, 1), 1, 1e-12);
  EXPECT_TRUE(WorksheetIsCellEmpty(one.out.ws, 0, 2, 0));
}

TEST(InterpolateCurveData, XThatDoesNotIncreaseAsksToGoParametric) {
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    InterpRun run({0, 1, 1, 2}, {0, 1, 2, 3}, 4);
    AnswerBoxesWith(answer);
    int result = run.Run();
    // Put back before the assertions, since a failing ASSERT_EQ returns at once and would leave
    // later tests answering with Cancel.
    AnswerBoxesWith(IDOK);
    ASSERT_EQ(ShownBoxes(), std::vector<std::string>{StringText(IDS_INTERP_NON_MONOTONIC)});
    EXPECT_EQ(result, answer == IDOK ? 1 : 0);
    EXPECT_EQ(run.p.parametric, answer == IDOK ? 1 : 0);
    if (answer == IDCANCEL) continue;
    // Against the point number: y = t is straight, x runs 0, 1, 1, 2 at t = 0, 1, 2, 3.
    for (int s = 0; s < 4; ++s) EXPECT_NEAR(run.out.Number(s + 1, 1), s, 1e-12);
    // Four samples over t = 0 to 3 fall on the points themselves, so the ends of x are the first
    // and last values given.
    EXPECT_NEAR(run.out.Number(1, 0), 0, 1e-12);
    EXPECT_NEAR(run.out.Number(4, 0), 2, 1e-12);
    ClearShown();
    EXPECT_EQ(run.Run(), 1);  // the flag is kept: no question again
    EXPECT_TRUE(ShownBoxes().empty());
  }
}

// Four complete pairs are the minimum; a NAN in x removes its whole pair. A sample count of zero
// or less is refused without a box, though the data would do.
TEST(InterpolateCurveData, TooFewPairsOrNoSamplesWriteNothing) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    int32_t samples;
    bool warned;
  } cases[] = {
      {"three pairs", {0, 1, 2}, {0, 1, 4}, 10, true},
      {"a missing value leaves three", {0, 1, 2, NAN}, {0, 1, 4, 9}, 10, true},
      {"no samples", {0, 1, 2, 3}, {0, 1, 4, 9}, 0, false},
      {"negative samples", {0, 1, 2, 3}, {0, 1, 4, 9}, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InterpRun run(c.x, c.y, c.samples);
    EXPECT_EQ(run.Run(), 0);
    if (c.warned) {
      EXPECT_EQ(ShownBoxes(), std::vector<std::string>{StringText(IDS_INTERP_TOO_FEW)});
    } else {
      EXPECT_TRUE(ShownBoxes().empty());
    }
    EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 1, 1));
  }
}

}  // namespace
