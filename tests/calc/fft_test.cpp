// Fourier transforms of a curve's data: forward spectra for lengths whose
// doubled value has factors 2, 3 and 5 (reference values from a direct
// double-precision sum of the same transform), the zero padding and its
// interval, the inverse with its baseband question, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "calc/Fft.h"
#include "chart/CurveData.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "shell/services/Abort.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/user/MessageBox.h"

namespace {

struct FftRun {
  SheetFixture source, out;
  FftParams p{};
  FftRun() {
    RegisterCurveData();
    p.forward = p.scaled = p.magnitudePhase = p.degrees = 1;
    p.x = Block(0, 0, 0, kOpenRows, 1);
    p.y = Block(0, 0, 1, kOpenRows, 1);
    p.z = Block(0, 0, 2, kOpenRows, 1);
    ClearShown();
  }
  void Column(int column, const std::vector<double>& values) {
    for (size_t i = 0; i < values.size(); ++i) source.Set(static_cast<int32_t>(i), column, values[i]);
  }
  void Xs(int count, double first, double step) {
    for (int i = 0; i < count; ++i) source.Set(i, 0, first + i * step);
  }
  int Run() { return ProcessFft(source.ws, &p, out.ws); }
};

struct Pair {
  double a, b;
};

// Near-zero values keep no meaningful phase: only their size is compared.
void ExpectRows(const FftRun& run, const std::vector<Pair>& want, bool phases, double step) {
  for (size_t r = 0; r < want.size(); ++r) {
    SCOPED_TRACE(r);
    int32_t row = static_cast<int32_t>(r + 1);
    EXPECT_NEAR(run.out.Number(row, 0), r * step, 1e-15);
    EXPECT_NEAR(run.out.Number(row, 1), want[r].a, 1e-12);
    if (!phases || want[r].a > 1e-9) {
      EXPECT_NEAR(run.out.Number(row, 2), want[r].b, 1e-11);
    }
  }
  EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, static_cast<int32_t>(want.size() + 1), 0));
}

TEST(ProcessFft, ForwardMagnitudeAndPhaseOfEightOnes) {
  FftRun run;
  run.Xs(8, 0, 1);
  run.Column(1, std::vector<double>(8, 1.0));
  ASSERT_EQ(run.Run(), 1);
  char name[64];
  GetTableName(run.out.ws, 0, name, sizeof name);
  EXPECT_STREQ(name, "Fourier Tranform");
  EXPECT_EQ(run.out.Text(0, 0), "Frequency");
  EXPECT_EQ(run.out.Text(0, 1), "Magnitude");
  EXPECT_EQ(run.out.Text(0, 2), "Phase");
  ExpectRows(run,
             {{8, 0},
              {5.1258308954830127, -78.749999999999858},
              {0, 0},
              {1.7999524462728433, -56.249999999999979},
              {0, 0},
              {1.2026897738700895, -33.749999999999666},
              {0, 0},
              {1.0195911582083206, -11.249999999999824}},
             true, 0.0625);
}

TEST(ProcessFft, ForwardRealAndImaginaryOverFactorsTwoThreeFive) {
  FftRun run;
  run.p.magnitudePhase = 0;
  run.Xs(15, 0, 0.5);  // 2N = 30
  for (int i = 0; i < 15; ++i) run.source.Set(i, 1, std::sin(0.5 * i) + 0.125 * i);
  run.source.SetText(15, 0, "end");  // a pair that is not two numbers is skipped
  run.source.Set(15, 1, 99);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(run.out.Text(0, 1), "Real");
  EXPECT_EQ(run.out.Text(0, 2), "Imaginary");
  ExpectRows(run,
             {{0, 6.9676958683585823},
              {3.9750448197172261, -0.55188808822529889},
              {0.44687539286316524, 1.4742701143788919},
              {3.4529390415587136, -1.9779968849257725},
              {-1.888837521024715, -1.0789237481927691},
              {1.3497492695812785, 0.15078628974965991},
              {-1.0374341322680047, -0.84098244430527225},
              {0.82228015731915649, 0.42466840615962592},
              {-0.65952775043149059, -0.78298632405553037},
              {0.52851795693451753, 0.51948292052508283},
              {-0.41805274332966802, -0.76009590007933714},
              {0.32137048370455334, 0.56145320352138861},
              {-0.23403009344663317, -0.74968065307304987},
              {0.1528871017078095, 0.58047571225354411},
              {-0.075540444161221937, -0.74544897885222028}},
             false, 1 / (30 * 0.5));
}

TEST(ProcessFft, ExtraZerosLengthenTheTransformAndShrinkTheInterval) {
  FftRun run;
  run.p.degrees = 0;
  run.p.extraZeros = 4;  // N = 12, interval 7 / 11
  run.Xs(8, 0, 1);
  for (int i = 0; i < 8; ++i) run.source.Set(i, 1, i * i - 3.0);
  ASSERT_EQ(run.Run(), 1);
  ExpectRows(run,
             {{73.818181818181813, 0},
              {72.651877864866975, -1.5667219648631692},
              {65.386134158312345, -3.0916997068512311},
              {49.252533977254977, 1.6313822595464766},
              {32.291927707111761, -0.17150355400240958},
              {26.802769811235958, -2.2154061070521651},
              {25.454545454545475, 2.2142974355881901},
              {20.639350395045611, 0.34001281443863435},
              {18.909746492131905, -1.7058169208215359},
              {19.31999681637275, 2.6897891260306346},
              {16.986399187345224, 0.79871204855636313},
              {16.544790196305343, -1.2472085137660498}},
             true, 1 / (24 * 7.0 / 11));
}

TEST(ProcessFft, InverseFromMagnitudeAndPhaseAfterTheBasebandQuestion) {
  const std::vector<double> amplitude = {-3.2071067811865506, -1.96592582628907,   -5.5267682375336484,
                                         1.7071067811865552,  0.19797663385793235, 0.75881904510252718};
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    FftRun run;
    run.p.forward = 0;
    run.Xs(6, 5, 1);  // frequencies from 5
    run.Column(1, {2, 1, 0.5, 0.25, 1.5, 1});
    run.Column(2, {0, 30, -45, 90, 120, -150});
    AnswerBoxesWith(answer);
    int result = run.Run();
    AnswerBoxesWith(IDOK);
    ASSERT_EQ(ShownBoxes(), std::vector<std::string>{StringText(IDS_FFT_BASEBAND)});
    if (answer == IDCANCEL) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 1, 1));
      continue;
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(run.out.Text(0, 0), "Time");
    EXPECT_EQ(run.out.Text(0, 1), "Amplitude");
    for (int r = 0; r < 6; ++r) {
      EXPECT_NEAR(run.out.Number(r + 1, 0), r / 12.0, 1e-15);
      EXPECT_NEAR(run.out.Number(r + 1, 1), amplitude[r], 1e-12);
    }
    EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 1, 2));
  }
}

TEST(ProcessFft, RefusesTooFewOrUnorderedPointsAndStopsOnAbort) {
  struct Case {
    const char* what;
    std::vector<double> xs;
    int abortAt;
    unsigned message;
  } cases[] = {
      {"one point", {0}, 0, IDS_INSUFFICIENT_DATA},
      {"repeated x", {0, 1, 1, 2}, 0, IDS_FFT_NON_MONOTONIC},
      {"falling x", {0, 2, 1}, 0, IDS_FFT_NON_MONOTONIC},
      {"abort", {0, 1, 2, 3}, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FftRun run;
    run.Column(0, c.xs);
    run.Column(1, std::vector<double>(c.xs.size(), 1.0));
    if (c.abortAt) shell::testing::InjectAbortAtPoll(c.abortAt);
    EXPECT_EQ(run.Run(), 0);
    ClearUserAbort();
    if (c.message) {
      EXPECT_EQ(ShownBoxes(), std::vector<std::string>{StringText(c.message)});
    }
    EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 1, 1));
  }
}

}  // namespace
