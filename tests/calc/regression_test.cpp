// Regression fits of a curve's pairs into a live worksheet: the certified
// values of the NIST linear least-squares reference data sets to the digits
// each must keep, the worksheet's layout and formulas (a changed parameter
// recalculates the curve), the order limits, columns that add nothing, the
// log-linear forms' bad points, and the polynomial surface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/FormulaText.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "calc/Regression.h"
#include "chart/CurveData.h"
#include "res/ssdlg.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Table index, within the output worksheet, of the parameter list: names in column 0 and values in
// column 1, starting at row 1. The curve itself is read from table 0.
constexpr int kParams = 1;

// One fit from input to output: the constructor lays the pairs into a source sheet and fills the
// parameters, a test may then change p, and Run performs the fit. Run passes p by pointer, so an
// order lowered by the fit can be read back from p afterwards.
struct FitRun {
  SheetFixture source, out;
  RegressionParams p{};
  FitRun(int subtype, int order, const std::vector<double>& x, const std::vector<double>& y) {
    RegisterCurveData();
    p.subtype = static_cast<uint8_t>(subtype);
    p.order = static_cast<uint8_t>(order);
    p.cycles = 1;
    // With sampling 1 the output's x column repeats the data's own x values, one row per pair. A
    // test that wants an even spacing sets sampling to 0 and supplies xMin, xMax and xSamples
    // itself.
    p.sampling = 1;
    p.xInput = 2;
    p.xSamples = static_cast<int32_t>(x.size());
    // Each range takes the length of its own vector: x lies in column 0 and y in column 1, both
    // from row 0 with no header above them.
    p.x = Block(0, 0, 0, static_cast<int32_t>(x.size()), 1);
    p.y = Block(0, 0, 1, static_cast<int32_t>(y.size()), 1);
    for (size_t k = 0; k < x.size(); ++k) source.Set(static_cast<int32_t>(k), 0, x[k]);
    for (size_t k = 0; k < y.size(); ++k) source.Set(static_cast<int32_t>(k), 1, y[k]);
    // Boxes recorded by an earlier fit would otherwise be counted by tests that compare ShownBoxes
    // after Run.
    ClearShown();
  }
  int Run() { return RegressionCurveData(source.ws, &p, out.ws); }
  // k counts parameters from 0, so parameter k sits in row k + 1, next to the name that
  // ParamName(k) reads.
  double Param(int k) const { return out.Number(k + 1, 1, kParams); }
  std::string ParamName(int k) const { return out.Text(k + 1, 0, kParams); }
  // The formula text over a cell of the output.
  std::string FormulaAt(int table, int32_t row, int column) const {
    FormulaPosition at{};
    uint16_t length = 0;
    HGLOBAL code = GetCellFormula(out.ws, table, row, column, &at, &length);
    // A cell without a formula handle gives an empty string, so a comparison with the expected
    // formula fails instead of locking a null handle.
    if (!code) return "";
    std::string text;
    {
      // The inner block ends the lock before GlobalFree releases the handle below; without it the
      // lock's destructor would run on memory already freed.
      DataLock<const uint8_t> bytes(code);
      FormulaCodeToString(out.ws, nullptr, bytes.get(), length, nullptr, &text);
    }
    GlobalFree(code);
    return text;
  }
};

// The values 0, 1, ..., n - 1; the Wampler sets use them as x and the surface tests as axes whose
// values are all distinct.
std::vector<double> Counting(int n) {
  std::vector<double> v(n);
  for (int k = 0; k < n; ++k) v[k] = k;
  return v;
}

// One reference set. The members are filled by position, with y ahead of x, so swapping the two
// lists in an initializer would still compile and fit the wrong way round. b runs from the
// constant term up to the highest power, order + 1 values in all, and digits sets how closely they
// must be met.
struct Certified {
  const char* name;
  int order;
  std::vector<double> y, x;
  std::vector<double> b;
  int digits;
};

// NIST StRD linear least squares: data and certified estimates as published.
const std::vector<Certified>& ReferenceSets() {
  // Built on the first call and kept for the rest of the run, which is what makes returning a
  // reference valid.
  static const std::vector<Certified> sets = {
      {"Norris",
       1,
       {0.1, 338.8, 118.1, 888.0, 9.2,   228.1, 668.5, 998.5, 449.1, 778.9, 559.2, 0.3,
        0.1, 778.1, 668.8, 339.3, 448.9, 10.8,  557.7, 228.3, 998.0, 888.8, 119.6, 0.3,
        0.6, 557.6, 339.3, 888.0, 998.5, 778.9, 10.2,  117.6, 228.9, 668.4, 449.2, 0.2},
       {0.2, 337.4, 118.2, 884.6, 10.1,  226.5, 666.3, 996.3, 448.6, 777.0, 558.2, 0.4,
        0.6, 775.5, 666.9, 338.0, 447.5, 11.6,  556.0, 228.1, 995.8, 887.6, 120.2, 0.3,
        0.3, 556.8, 339.1, 887.2, 999.0, 779.0, 11.1,  118.3, 229.2, 669.1, 448.9, 0.5},
       {-0.262323073774029, 1.00211681802045},
       11},
      {"Pontius",
       2,
       {.11019,  .21956,  .32949,  .43899,  .54803,  .65694,  .76562,  .87487,  .98292,  1.09146,
        1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947, 1.84646, 1.95392, 2.06128, 2.16844,
        .11052,  .22018,  .32939,  .43886,  .54798,  .65739,  .76596,  .87474,  .98300,  1.09150,
        1.20004, 1.30818, 1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829},
       {150000,  300000,  450000,  600000,  750000,  900000,  1050000, 1200000, 1350000, 1500000,
        1650000, 1800000, 1950000, 2100000, 2250000, 2400000, 2550000, 2700000, 2850000, 3000000,
        150000,  300000,  450000,  600000,  750000,  900000,  1050000, 1200000, 1350000, 1500000,
        1650000, 1800000, 1950000, 2100000, 2250000, 2400000, 2550000, 2700000, 2850000, 3000000},
       {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14},
       11},
      {"Filip",
       10,
       {0.8116, 0.9072, 0.9052, 0.9039, 0.8053, 0.8377, 0.8667, 0.8809, 0.7975, 0.8162, 0.8515, 0.8766, 0.8885, 0.8859,
        0.8959, 0.8913, 0.8959, 0.8971, 0.9021, 0.909,  0.9139, 0.9199, 0.8692, 0.8872, 0.89,   0.891,  0.8977, 0.9035,
        0.9078, 0.7675, 0.7705, 0.7713, 0.7736, 0.7775, 0.7841, 0.7971, 0.8329, 0.8641, 0.8804, 0.7668, 0.7633, 0.7678,
        0.7697, 0.77,   0.7749, 0.7796, 0.7897, 0.8131, 0.8498, 0.8741, 0.8061, 0.846,  0.8751, 0.8856, 0.8919, 0.8934,
        0.894,  0.8957, 0.9047, 0.9129, 0.9209, 0.9219, 0.7739, 0.7681, 0.7665, 0.7703, 0.7702, 0.7761, 0.7809, 0.7961,
        0.8253, 0.8602, 0.8809, 0.8301, 0.8664, 0.8834, 0.8898, 0.8964, 0.8963, 0.9074, 0.9119, 0.9228},
       {-6.860120914, -4.324130045, -4.358625055, -4.358426747, -6.955852379, -6.661145254, -6.355462942, -6.118102026,
        -7.115148017, -6.815308569, -6.519993057, -6.204119983, -5.853871964, -6.109523091, -5.79832982,  -5.482672118,
        -5.171791386, -4.851705903, -4.517126416, -4.143573228, -3.709075441, -3.499489089, -6.300769497, -5.953504836,
        -5.642065153, -5.031376979, -4.680685696, -4.329846955, -3.928486195, -8.56735134,  -8.363211311, -8.107682739,
        -7.823908741, -7.522878745, -7.218819279, -6.920818754, -6.628932138, -6.323946875, -5.991399828, -8.781464495,
        -8.663140179, -8.473531488, -8.247337057, -7.971428747, -7.676129393, -7.352812702, -7.072065318, -6.774174009,
        -6.478861916, -6.159517513, -6.835647144, -6.53165267,  -6.224098421, -5.910094889, -5.598599459, -5.290645224,
        -4.974284616, -4.64454848,  -4.290560426, -3.885055584, -3.408378962, -3.13200249,  -8.726767166, -8.66695597,
        -8.511026475, -8.165388579, -7.886056648, -7.588043762, -7.283412422, -6.995678626, -6.691862621, -6.392544977,
        -6.067374056, -6.684029655, -6.378719832, -6.065855188, -5.752272167, -5.132414673, -4.811352704, -4.098269308,
        -3.66174277,  -3.2644011},
       {-1467.48961422980, -2772.17959193342, -2316.37108160893, -1127.97394098372, -354.478233703349,
        -75.1242017393757, -10.8753180355343, -1.06221498588947, -0.670191154593408E-01, -0.246781078275479E-02,
        -0.402962525080404E-04},
       9},
      {"Wampler1",
       5,
       {1,      6,      63,     364,    1365,   3906,    9331,    19608,   37449,   66430,  111111,
        177156, 271453, 402234, 579195, 813616, 1118481, 1508598, 2000719, 2613660, 3368421},
       Counting(21),
       {1, 1, 1, 1, 1, 1},
       8},
      {"Wampler2",
       5,
       {1.00000, 1.11111, 1.24992,  1.42753,  1.65984,  1.96875,  2.38336,  2.94117,  3.68928,  4.68559, 6.00000,
        7.71561, 9.92992, 12.75603, 16.32384, 20.78125, 26.29536, 33.05367, 41.26528, 51.16209, 63.00000},
       Counting(21),
       {1, 0.1, 0.01, 0.001, 0.0001, 0.00001},
       8},
      {"Wampler3",
       5,
       {760,    -2042,  2111,   -1684,  3888,   1858,    11379,   17560,   39287,   64382,  113159,
        175108, 273291, 400186, 581243, 811568, 1121004, 1506550, 2002767, 2611612, 3369180},
       Counting(21),
       {1, 1, 1, 1, 1, 1},
       8},
      {"Wampler4",
       5,
       {75901,  -204794, 204863, -204436, 253665, -200894, 214131,  -185192, 221249,  -138370, 315911,
        -27644, 455253,  197434, 783995,  608816, 1370781, 1303798, 2205519, 2408860, 3444321},
       Counting(21),
       {1, 1, 1, 1, 1, 1},
       8},
      {"Wampler5",
       5,
       {7590001,   -20479994, 20480063,  -20479636, 25231365,  -20476094, 20489331,
        -20460392, 18417449,  -20413570, 20591111,  -20302844, 18651453,  -20077766,
        21059195,  -19666384, 26348481,  -18971402, 22480719,  -17866340, 10958421},
       Counting(21),
       {1, 1, 1, 1, 1, 1},
       6},
  };
  return sets;
}

TEST(FitCurveRegression, ReproducesTheNistCertifiedEstimates) {
  for (const Certified& set : ReferenceSets()) {
    SCOPED_TRACE(set.name);
    // Order 1 goes through the linear form and the higher orders through the polynomial one, so
    // both forms are held to certified values.
    FitRun run(set.order == 1 ? kFitLinear : kFitPolynomial, set.order, set.x, set.y);
    // A fit that does not return 1 ends the whole test here, as its parameters would mean nothing;
    // a coefficient that is merely off is reported below and the loop goes on.
    ASSERT_EQ(run.Run(), 1);
    for (size_t k = 0; k < set.b.size(); ++k) {
      SCOPED_TRACE(k);
      // The tolerance is relative to the certified value. Pontius' last coefficient is about
      // -3.2E-15, so at 11 digits it may be off by about 3.2E-26; a fixed tolerance such as 1E-11
      // would accept 0 in its place. A NaN estimate fails too, because the comparison with it is
      // false.
      EXPECT_LE(std::fabs(run.Param(static_cast<int>(k)) - set.b[k]),
                std::pow(10.0, -set.digits) * std::fabs(set.b[k]));
    }
  }
}

TEST(FitCurveRegression, LinearFitWritesALiveWorksheet) {
  // The pairs lie exactly on y = 1 + 2x, so a must come out as 1, b as 2 and every residual as 0,
  // up to rounding.
  FitRun run(kFitLinear, 1, {0, 1, 2}, {1, 3, 5});
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.out.Text(0, 0), "Input");
  EXPECT_EQ(run.out.Text(0, 1), "Output");
  EXPECT_EQ(run.out.Text(0, 2), "y0");
  EXPECT_EQ(run.out.Text(0, 3), "Residual");
  EXPECT_EQ(run.ParamName(0), "a");
  EXPECT_EQ(run.ParamName(1), "b");
  EXPECT_NEAR(run.Param(0), 1, 1e-14);
  EXPECT_NEAR(run.Param(1), 2, 1e-14);
  for (int32_t i = 0; i < 3; ++i) {
    // A tolerance of 0 asks for the exact value: the input x is copied, not computed.
    EXPECT_NEAR(run.out.Number(i + 1, 0), i, 0);
    EXPECT_NEAR(run.out.Number(i + 1, 1), 1 + 2 * i, 1e-13);
    EXPECT_NEAR(run.out.Number(i + 1, 3), 0, 1e-13);
  }
  // The formula refers to the parameters by name, which is what ties the curve to the parameter
  // table and lets the edit below reach it.
  EXPECT_EQ(run.FormulaAt(0, 1, 1), "=a+b*x");
  // A new a recalculates the curve and its residuals.
  WorksheetSetNumber(run.out.ws, kParams, 1, 1, 11.0);
  // The range names just the one cell that was changed, the value of a; the recalculation has to
  // find the dependent curve cells from it.
  CellRange a = Cell(kParams, 1, 1);
  RecalcRanges(run.out.ws, &a);
  // Row 3 holds x = 2, so with a = 11 the curve gives 11 + 2 * 2 = 15. The data's y there is 5 and
  // the residual is data minus curve, 5 - 15 = -10, which also fixes its sign.
  EXPECT_NEAR(run.out.Number(3, 1), 15, 1e-13);
  EXPECT_NEAR(run.out.Number(3, 3), -10, 1e-13);
}

TEST(FitCurveRegression, OrdersFallToWhatTheDataBear) {
  // The order asked for, the number of pairs and the order the fit must settle on. Five pairs
  // carry a Fourier order of 2, whose 2 * 2 + 1 = 5 coefficients just fit, where order 3 would
  // need 7. Three pairs carry a polynomial of order 2. The two large cases, 39 and 79, both end at
  // 80 parameters.
  struct Case {
    int subtype, order, rows, expected;
  } cases[] = {
      {kFitFourier, 45, 100, 39},
      {kFitFourier, 3, 5, 2},
      {kFitPolynomial, 5, 3, 2},
      {kFitPolynomial, 90, 100, 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    std::vector<double> x = Counting(c.rows), y(c.rows);
    for (int k = 0; k < c.rows; ++k) y[k] = std::sin(0.3 * k);
    FitRun run(c.subtype, c.order, x, y);
    // The constructor leaves xMin and xMax at 0, while the Fourier form takes its period from
    // their distance, so they have to span the data before Run.
    run.p.xMin = 0;
    run.p.xMax = c.rows - 1;
    ASSERT_EQ(run.Run(), 1);
    EXPECT_EQ(run.p.order, c.expected);
    // A Fourier fit lists a0, a pair for each harmonic, and w, hence 2 * order + 2 names; a
    // polynomial lists order + 1. For order 2 that is 6 and 3.
    const int params = c.subtype == kFitFourier ? 2 * c.expected + 2 : c.expected + 1;
    EXPECT_FALSE(run.ParamName(params - 1).empty());
    // The row after the last parameter must be blank, which shows that the names were cut to the
    // lowered order and not to the one asked for.
    EXPECT_TRUE(run.ParamName(params).empty());
  }
}

// A column that repeats earlier ones gets 0; the others fit as if it were not there.
TEST(FitCurveRegression, ColumnsThatAddNothingGetZero) {
  {
    // With every x at 0 the slope's column is all zeros, so the constant alone fits the data: the
    // mean (1 + 2 + 4 + 5) / 4 = 3.
    FitRun run(kFitLinear, 1, {0, 0, 0, 0}, {1, 2, 4, 5});
    ASSERT_EQ(run.Run(), 1);
    EXPECT_NEAR(run.Param(0), 3, 1e-14);
    // Compared exactly: a column left out of the fit yields a true 0, whereas one kept by mistake
    // would leave some rounding residue.
    EXPECT_EQ(run.Param(1), 0);
  }
  {
    // Five pairs but just two distinct x values, so no more than a line can be determined. It runs
    // through the mean y at each x: (1 + 3) / 2 = 2 at x = 1 and (5 + 6 + 10) / 3 = 7 at x = 2.
    FitRun run(kFitPolynomial, 3, {1, 1, 2, 2, 2}, {1, 3, 5, 6, 10});
    ASSERT_EQ(run.Run(), 1);
    // The order stays at 3 because five pairs are enough for four coefficients by count; the
    // repeated x values show up as zero coefficients instead.
    EXPECT_EQ(run.p.order, 3);
    EXPECT_NEAR(run.Param(0) + run.Param(1), 2, 1e-12);
    EXPECT_NEAR(run.Param(0) + 2 * run.Param(1), 7, 1e-12);
    EXPECT_EQ(run.Param(2), 0);
    EXPECT_EQ(run.Param(3), 0);
  }
}

TEST(FitCurveRegression, FourierSeriesRecoversItsHarmonics) {
  std::vector<double> x(40), y(40);
  // One full period covers xMin to xMax, 0 to 39 here, so the generated harmonics use the same w
  // that the fit must report.
  const double w = 2 * M_PI / 39;
  for (int k = 0; k < 40; ++k) {
    x[k] = k;
    y[k] = 2 + 3 * std::cos(w * k) - std::sin(w * k) + 0.5 * std::sin(2 * w * k);
  }
  FitRun run(kFitFourier, 2, x, y);
  run.p.xMin = 0;
  run.p.xMax = 39;
  ASSERT_EQ(run.Run(), 1);
  // The parameters are listed harmonic by harmonic, cosine before sine, with w last. The data have
  // no cos(2wx) term, so a2 is 0.
  const double expected[] = {2, 3, -1, 0, 0.5, w};
  const char* names[] = {"a0", "a1", "b1", "a2", "b2", "w"};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(run.ParamName(k), names[k]);
    EXPECT_NEAR(run.Param(k), expected[k], 1e-12);
  }
  EXPECT_EQ(run.FormulaAt(0, 1, 1), "=a0+a1*cos(w*x)+b1*sin(w*x)+a2*cos(2*w*x)+b2*sin(2*w*x)");
  // Row 0 holds the headers, so row 11 is the pair at x = 10.
  EXPECT_NEAR(run.out.Number(11, 1), y[10], 1e-12);
}

TEST(FitCurveRegression, LogLinearFormsSkipBadPointsWithOneWarning) {
  {  // the first y is negative: only negative values are used
    // The values at x = 0, 2 and 4 are -2, -18 and -162, which is -2 * 3^x. The positive 5 and 7
    // do not fit the sign of the first y and are left out.
    FitRun run(kFitExponential, 1, {0, 1, 2, 3, 4}, {-2, 5, -18, 7, -162});
    ASSERT_EQ(run.Run(), 1);
    EXPECT_NEAR(run.Param(0), -2, 1e-12);
    EXPECT_NEAR(run.Param(1), 3, 1e-12);
    // Two points are bad here, yet exactly one box may appear.
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{StringText(IDS_REGRESSION_BAD_POINTS)});
    EXPECT_EQ(run.FormulaAt(0, 1, 1), "=a*b^x");
  }
  {  // the power form also needs x > 0; b is the exponent itself
    // The pair at x = 0 has no logarithm and drops out; the other four lie on y = 3 * x^2, for
    // example 3 * 8^2 = 192.
    FitRun run(kFitPower, 1, {0, 1, 2, 4, 8}, {1, 3, 12, 48, 192});
    ASSERT_EQ(run.Run(), 1);
    EXPECT_NEAR(run.Param(0), 3, 1e-12);
    EXPECT_NEAR(run.Param(1), 2, 1e-12);
    EXPECT_EQ(ShownBoxes().size(), 1u);
  }
  {  // 1/y is the polynomial; y = 0 is a bad point
    // The usable pairs have 1/y = 1, 2 and 4 at x = 0, 1 and 3, which is 1 + x, so both parameters
    // are 1.
    FitRun run(kFitReciprocal, 1, {0, 1, 2, 3}, {1, 0.5, 0, 0.25});
    ASSERT_EQ(run.Run(), 1);
    EXPECT_NEAR(run.Param(0), 1, 1e-12);
    EXPECT_NEAR(run.Param(1), 1, 1e-12);
    EXPECT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(run.FormulaAt(0, 1, 1), "=1/(a0+a1*x)");
  }
}

TEST(FitCurveRegression, UniformSamplingAndTheFormWithoutFit) {
  FitRun run(kFitPolynomial, 2, {0, 1, 2, 3}, {1, 2, 5, 10});
  // Sampling 0 separates the curve's x values from the data: five samples spread over -1 to 1,
  // reaching below the smallest data x.
  run.p.sampling = 0;
  run.p.xSamples = 5;
  run.p.xMin = -1;
  run.p.xMax = 1;
  ASSERT_EQ(run.Run(), 1);
  // The last sample must hit xMax exactly, without the drift that repeated adding of a step could
  // bring.
  EXPECT_EQ(run.out.Number(5, 0), 1);
  EXPECT_NEAR(run.out.Number(5, 1), 2, 1e-12);  // y = 1 + x^2
  // The y0 column of the input values is absent, since these rows no longer correspond to the
  // data's pairs.
  EXPECT_TRUE(run.out.Text(0, 2).empty());
  // Without a fit the run returns 0 but still writes the curve's headers; the parameter table
  // stays empty.
  FitRun none(kFitNone, 1, {0, 1}, {1, 2});
  EXPECT_EQ(none.Run(), 0);
  EXPECT_EQ(none.out.Text(0, 0), "Input");
  EXPECT_TRUE(none.ParamName(0).empty());
}

// The surface counterpart of FitRun, with the same build, adjust, Run sequence. The function
// passed in is evaluated at each grid point, and being a plain function pointer it accepts just
// lambdas without captures.
struct SurfaceRun {
  SheetFixture source, out;
  RegressionParams p{};
  // Z over an x column (rows 1..) and a y row (columns 1..), as a surface lies.
  SurfaceRun(int xOrder, int yOrder, const std::vector<double>& xs, const std::vector<double>& ys,
             double (*z)(double, double)) {
    p.subtype = kFitSurface;
    p.order = static_cast<uint8_t>(xOrder);
    p.yOrder = static_cast<uint8_t>(yOrder);
    p.sampling = 1;
    p.xInput = 2;
    p.xSamples = static_cast<int32_t>(xs.size());
    p.ySamples = static_cast<int16_t>(ys.size());
    const int32_t rows = static_cast<int32_t>(xs.size());
    const int columns = static_cast<int>(ys.size());
    // The three ranges share one grid: x values down column 0, y values along row 0, and z(xs[i],
    // ys[j]) in cell (i + 1, j + 1). Shifting one range without the others would pair heights with
    // the wrong coordinates.
    p.x = Block(0, 1, 0, rows, 1, kRangeFormColumn);
    p.y = Block(0, 0, 1, 1, columns, kRangeFormRow);
    p.z = Block(0, 1, 1, rows, columns, kRangeFormBlock);
    for (int32_t i = 0; i < rows; ++i) source.Set(i + 1, 0, xs[i]);
    for (int j = 0; j < columns; ++j) source.Set(0, j + 1, ys[j]);
    for (int32_t i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) source.Set(i + 1, j + 1, z(xs[i], ys[j]));
    ClearShown();
  }
  int Run() { return RegressionCurveData(source.ws, &p, out.ws); }
};

TEST(FitSurfaceRegression, BilinearSurfaceAndItsFormula) {
  SurfaceRun run(1, 1, {0, 1, 2}, {10, 20, 30, 40}, [](double x, double y) { return 1 + 2 * y + 3 * x + 4 * x * y; });
  ASSERT_EQ(run.Run(), 1);
  // In a name the first digit is the power of x and the second the power of y, and the y power
  // runs fastest. So a01 belongs to y and is 2, while a10 belongs to x and is 3.
  const char* names[] = {"a00", "a01", "a10", "a11"};
  const double values[] = {1, 2, 3, 4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(run.out.Text(k + 1, 0, kParams), names[k]);
    EXPECT_NEAR(run.out.Number(k + 1, 1, kParams), values[k], 1e-11);
  }
  FormulaPosition at{};
  uint16_t length = 0;
  HGLOBAL code = GetCellFormula(run.out.ws, 0, 1, 1, &at, &length);
  ASSERT_TRUE(code);
  std::string text;
  {
    // As in FitRun, the lock has to end with this block before the handle is freed.
    DataLock<const uint8_t> bytes(code);
    FormulaCodeToString(run.out.ws, nullptr, bytes.get(), length, nullptr, &text);
  }
  GlobalFree(code);
  EXPECT_EQ(text, "=a00+a01*y+a10*x+a11*x*y");
  EXPECT_EQ(run.out.Number(3, 0), 2);
  EXPECT_EQ(run.out.Number(0, 4), 40);
  // The result keeps the source's layout, so row 3 and column 4 meet at x = 2, y = 40: 1 + 2 * 40
  // + 3 * 2 + 4 * 2 * 40 = 407. Tables 2 and 3 use the same cell positions.
  EXPECT_NEAR(run.out.Number(3, 4), 1 + 80 + 6 + 320, 1e-10);  // the fitted z at x = 2, y = 40
  EXPECT_NEAR(run.out.Number(3, 4, 2), 1 + 80 + 6 + 320, 0);   // the input surface
  EXPECT_NEAR(run.out.Number(3, 4, 3), 0, 1e-10);              // its residual
}

TEST(FitSurfaceRegression, OrdersFallUntilTheDataDetermineThemAndTheLoweringEnds) {
  auto plane = [](double x, double y) { return x - y; };
  // An order first falls below the number of values on its axis, then (X order + 1) * (Y order +
  // 1) has to stay below the count of z numbers, with 1 as the floor. On the 2 by 2 grid orders 1
  // and 1 still need 4 coefficients against a limit of 3, so a lowering loop without that floor
  // would not end.
  struct Case {
    int order, rows, columns, expectedX, expectedY;
  } cases[] = {
      {12, 10, 10, 8, 8},  // at most 8 each
      {4, 2, 5, 1, 3},     // 2 x values, 10 numbers: X order 1, then 2 x 4 <= 9
      {4, 5, 2, 3, 1},
      {4, 2, 2, 1, 1},  // 4 numbers: nothing can fall below 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows * 100 + c.columns);
    SurfaceRun run(c.order, c.order, Counting(c.rows), Counting(c.columns), plane);
    ASSERT_EQ(run.Run(), 1);
    EXPECT_EQ(run.p.order, c.expectedX);
    EXPECT_EQ(run.p.yOrder, c.expectedY);
  }
  // Scattered points, x, y and z in three columns: a Z range of 10 numbers
  // makes orders 4 and 4 fall together to 2 and 2.
  SurfaceRun ten(4, 4, {}, {}, plane);
  // The empty axes made the constructor write nothing, so the points are filled in here and the
  // three ranges below replace its empty ones. In both expressions the remainder is taken of k *
  // k, which keeps z = x - y.
  for (int32_t k = 0; k < 10; ++k) {
    ten.source.Set(k, 0, k);
    ten.source.Set(k, 1, k * k % 7);
    ten.source.Set(k, 2, k - k * k % 7);
  }
  ten.p.x = Block(0, 0, 0, 10, 1, kRangeFormColumn);
  ten.p.y = Block(0, 0, 1, 10, 1, kRangeFormColumn);
  ten.p.z = Block(0, 0, 2, 10, 1, kRangeFormColumn);
  ASSERT_EQ(ten.Run(), 1);
  // Orders 4 and 4 need 25 coefficients, 3 and 3 need 16, and 2 and 2 need 9, the first count
  // below 10.
  EXPECT_EQ(ten.p.order, 2);
  EXPECT_EQ(ten.p.yOrder, 2);
}

}  // namespace
