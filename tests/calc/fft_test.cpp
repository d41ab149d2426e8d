// Fourier transforms of a curve's data: the 2N-point transform of the
// samples and N zeros (forward) and of a spectrum mirrored about its Nyquist
// point (inverse), checked against a direct long-double sum for lengths of
// small factors and of large primes, in both formats; the padding keeps the
// samples' interval; the inverse's baseband question; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <vector>

#include "calc/Fft.h"
#include "chart/CurveData.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "base/Abort.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/user/MessageBox.h"

namespace {

using Long = long double;
using LongComplex = std::complex<Long>;
// The L suffix keeps the digits beyond double precision, where long double has room for them.
const Long kLongPi = 3.141592653589793238462643383279502884L;

// ProcessFft reads x, y and z from columns A to C of source and writes to out. Input starts at row
// 0, but row 0 of out holds the column titles, so result r is read at row r + 1. Tests change p
// and fill source before calling Run.
struct FftRun {
  SheetFixture source, out;
  FftParams p{};
  // p starts zeroed, so fields not set here, such as extraZeros, are 0. Shown messages are cleared
  // so that ShownBoxes holds only those of this run.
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
  // Each x comes from its index and not from a running sum, so rounding does not build up over
  // long columns.
  void Xs(int count, double first, double step) {
    for (int i = 0; i < count; ++i) source.Set(i, 0, first + i * step);
  }
  int Run() { return ProcessFft(source.ws, &p, out.ws); }
  double At(int32_t row, int column) const { return out.Number(row, column); }
};

// e^(-pi i * m / n) for m < 2n.
std::vector<LongComplex> Roots(uint64_t n) {
  // The table covers a full turn of 2n steps, so any product of indices can be looked up modulo
  // 2n.
  std::vector<LongComplex> roots(2 * n);
  for (uint64_t m = 0; m < 2 * n; ++m) {
    Long angle = kLongPi * static_cast<Long>(m) / static_cast<Long>(n);
    roots[m] = {std::cos(angle), -std::sin(angle)};
  }
  return roots;
}

// The first n points of the 2n-point sum of y (n values) followed by n zeros.
std::vector<LongComplex> DirectForward(const std::vector<Long>& y) {
  const uint64_t n = y.size();
  const std::vector<LongComplex> roots = Roots(n);
  std::vector<LongComplex> out(n);
  // m follows r * j modulo 2n by adding r each time. For n = 4 and r = 3 it runs 0, 3, 6, 1. The
  // zeros add nothing, so j stops at n.
  for (uint64_t r = 0; r < n; ++r)
    for (uint64_t j = 0, m = 0; j < n; ++j, m = (m + r) % (2 * n)) out[r] += y[j] * roots[m];
  return out;
}

// The first n samples of the 2n-point inverse sum of a spectrum whose point
// 0 is taken real, point n is 0 and points n + 1 .. 2n - 1 mirror 1 .. n - 1.
std::vector<Long> DirectInverse(const std::vector<LongComplex>& c) {
  const uint64_t n = c.size();
  const std::vector<LongComplex> roots = Roots(n);
  std::vector<Long> out(n);
  for (uint64_t j = 0; j < n; ++j) {
    Long sum = c[0].real();
    // Points r and 2n - r are conjugates, and so are their roots, so each pair adds twice a real
    // part. The conjugated root turns the forward sign into the inverse one. The sum is not
    // divided by 2n; callers scale the spectrum first.
    for (uint64_t r = 1, m = j; r < n; ++r, m = (m + j) % (2 * n)) sum += 2 * (c[r] * std::conj(roots[m])).real();
    out[j] = sum;
  }
  return out;
}

double Sample(int j) { return std::sin(0.3 * j) + 0.01 * j * j - 0.5; }

TEST(ProcessFft, BothDirectionsAndFormatsEqualTheDirectSum) {
  for (int n : {2, 3, 5, 9, 12, 97, 1009, 4096, 4099}) {
    SCOPED_TRACE(n);
    const double interval = 0.5;
    std::vector<Long> y(n);
    for (int j = 0; j < n; ++j) y[j] = Sample(j) * static_cast<Long>(interval);  // scaled by the interval
    const std::vector<LongComplex> spectrum = DirectForward(y);
    Long largest = 0;
    for (const LongComplex& v : spectrum) largest = std::max(largest, std::abs(v));
    // The tolerance is set by the largest point, since rounding errors in a transform follow the
    // size of the whole spectrum and would swamp a relative test at points near 0.
    const double tolerance = 1e-12 * static_cast<double>(largest);
    // The 2N-point transform divides the sampling rate into 2N steps: n = 5 at interval 0.5 gives
    // 0.2.
    const double step = 1 / (2.0 * n * interval);

    for (uint8_t magnitudePhase : {0, 1}) {
      if (magnitudePhase && n > 1009) continue;
      SCOPED_TRACE(magnitudePhase ? "magnitude and phase" : "real and imaginary");
      FftRun run;
      run.p.magnitudePhase = magnitudePhase;
      // Phases come out in radians, as std::polar below expects them.
      run.p.degrees = 0;
      // The samples start at x = 3, yet the expected spectrum counts them from j = 0: the start
      // must not turn the phases.
      run.Xs(n, 3, interval);
      for (int j = 0; j < n; ++j) run.source.Set(j, 1, Sample(j));
      ASSERT_EQ(run.Run(), 1);
      for (int r = 0; r < n; ++r) {
        const LongComplex want = spectrum[r];
        ASSERT_NEAR(run.At(r + 1, 0), r * step, 1e-15 * n) << r;
        if (!magnitudePhase) {
          ASSERT_NEAR(run.At(r + 1, 1), static_cast<double>(want.real()), tolerance) << r;
          ASSERT_NEAR(run.At(r + 1, 2), static_cast<double>(want.imag()), tolerance) << r;
        } else {
          // Magnitude and phase are compared as one complex point, because a phase alone may
          // differ by a full turn or be mostly rounding where the magnitude is tiny.
          std::complex<double> got = std::polar(run.At(r + 1, 1), run.At(r + 1, 2));
          ASSERT_NEAR(std::abs(got - std::complex<double>(want)), 0, tolerance) << r;
        }
      }
      // Exactly n rows follow the titles; the mirrored upper half of the spectrum is not written.
      EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, n + 1, 0));
    }

    // The spectrum back to the samples: its frequencies step by 1 / (2 N d).
    FftRun back;
    back.p.forward = 0;
    back.p.magnitudePhase = 0;
    back.Xs(n, 0, step);
    // The input is the direct sum's spectrum and not the forward run's output, so errors in the
    // two directions cannot cancel out.
    for (int r = 0; r < n; ++r) {
      back.source.Set(r, 1, static_cast<double>(spectrum[r].real()));
      back.source.Set(r, 2, static_cast<double>(spectrum[r].imag()));
    }
    ASSERT_EQ(back.Run(), 1);
    std::vector<LongComplex> scaled(spectrum);
    for (LongComplex& v : scaled) v *= static_cast<Long>(step);
    // The expected values are not Sample itself: the inverse takes point n as 0, so any part of
    // the samples at that frequency is lost. Scaling by the frequency step makes up the 1 / 2N
    // left after the forward scaling by the interval.
    const std::vector<Long> samples = DirectInverse(scaled);
    Long biggest = 0;
    for (Long v : samples) biggest = std::max(biggest, std::fabs(v));
    for (int j = 0; j < n; ++j) {
      // Times come back from 0, not from 3, as the spectrum does not carry the start.
      ASSERT_NEAR(back.At(j + 1, 0), j * interval, 1e-12 * n) << j;
      ASSERT_NEAR(back.At(j + 1, 1), static_cast<double>(samples[j]), 1e-12 * static_cast<double>(biggest)) << j;
    }
  }
}

// Eight ones alternate in sign to a sum of 0 at point n, so nothing is lost there and the inverse
// returns the ones exactly. An odd number of ones would leave 1 at that point.
TEST(ProcessFft, OnesForwardThenInverseGiveTheOnesBack) {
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
  // The 16-point transform of eight ones and eight zeros (a direct sum done
  // apart): step 1/16, magnitude 8 at 0, the even points 0.
  const double magnitude[] = {8, 5.1258308954830127, 0, 1.7999524462728433,
                              0, 1.2026897738700895, 0, 1.0195911582083206};
  // At odd r the sum is 2 / (1 - e^(-pi i r / 8)), whose phase is 11.25 r - 90 degrees: -78.75 at
  // r = 1 and -56.25 at r = 3.
  const double phase[] = {0, -78.75, 0, -56.25, 0, -33.75, 0, -11.25};
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    EXPECT_NEAR(run.At(r + 1, 0), r * 0.0625, 1e-15);
    EXPECT_NEAR(run.At(r + 1, 1), magnitude[r], 1e-12);
    // Where the magnitude is 0 the phase is only rounding noise, so it is not compared.
    if (magnitude[r] > 0) {
      EXPECT_NEAR(run.At(r + 1, 2), phase[r], 1e-11);
    }
  }

  FftRun back;
  back.p.forward = 0;
  // The output goes back in as it stands, without its title row; both runs use magnitude and phase
  // in degrees.
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 3; ++c) back.source.Set(r, c, run.At(r + 1, c));
  }
  ASSERT_EQ(back.Run(), 1);
  EXPECT_EQ(back.out.Text(0, 0), "Time");
  EXPECT_EQ(back.out.Text(0, 1), "Amplitude");
  for (int j = 0; j < 8; ++j) {
    EXPECT_NEAR(back.At(j + 1, 0), j, 1e-12);
    EXPECT_NEAR(back.At(j + 1, 1), 1.0, 1e-12);
  }
  // The inverse fills two columns only, time and amplitude.
  EXPECT_TRUE(WorksheetIsCellEmpty(back.out.ws, 0, 1, 2));
}

TEST(ProcessFft, NineOnesHavePhaseZeroAtFrequencyZero) {
  FftRun run;
  run.Xs(9, 0, 1);
  run.Column(1, std::vector<double>(9, 1.0));
  ASSERT_EQ(run.Run(), 1);
  // The point at frequency 0 is the plain sum of nine ones, so it is real and positive.
  EXPECT_NEAR(run.At(1, 1), 9, 1e-12);
  EXPECT_NEAR(run.At(1, 2), 0, 1e-12);
}

TEST(ProcessFft, ExtraZerosLengthenTheTransformAndKeepTheInterval) {
  FftRun run;
  // Eight samples and four zeros make N = 12, a 24-point transform with a frequency step of 1/24.
  run.p.extraZeros = 4;
  run.Xs(8, 0, 1);
  run.Column(1, std::vector<double>(8, 1.0));
  ASSERT_EQ(run.Run(), 1);
  for (int r = 0; r < 12; ++r) EXPECT_NEAR(run.At(r + 1, 0), r / 24.0, 1e-15);
  EXPECT_NEAR(run.At(1, 1), 8, 1e-12);  // the sum of the samples times their interval 1
  EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 13, 0));

  FftRun plain;  // a negative count adds nothing
  plain.p.extraZeros = -5;
  plain.Xs(8, 0, 1);
  plain.Column(1, std::vector<double>(8, 1.0));
  ASSERT_EQ(plain.Run(), 1);
  EXPECT_NEAR(plain.At(2, 0), 0.0625, 1e-15);
  EXPECT_TRUE(WorksheetIsCellEmpty(plain.out.ws, 0, 9, 0));
}

TEST(ProcessFft, InverseNotFromZeroAsksForBaseband) {
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    FftRun run;
    run.p.forward = 0;
    run.Xs(6, 5, 1);  // frequencies from 5
    run.Column(1, {2, 1, 0.5, 0.25, 1.5, 1});
    run.Column(2, {0, 30, -45, 90, 120, -150});
    AnswerBoxesWith(answer);
    int result = run.Run();
    // The answer is set back before the assertions, since a failed ASSERT leaves the test and
    // would carry the cancel over to later ones.
    AnswerBoxesWith(IDOK);
    ASSERT_EQ(ShownBoxes(), std::vector<std::string>{StringText(IDS_FFT_BASEBAND)});
    if (answer == IDCANCEL) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 1, 1));
      continue;
    }
    ASSERT_EQ(result, 1);
    // As if the frequencies started at 0: interval 1, times by 1/12.
    std::vector<LongComplex> c;
    const double mag[] = {2, 1, 0.5, 0.25, 1.5, 1}, deg[] = {0, 30, -45, 90, 120, -150};
    // std::polar takes radians. The frequency step is 1, so the spectrum needs no further scaling.
    for (int r = 0; r < 6; ++r) c.push_back(std::polar<Long>(mag[r], deg[r] * kLongPi / 180));
    const std::vector<Long> want = DirectInverse(c);
    for (int j = 0; j < 6; ++j) {
      EXPECT_NEAR(run.At(j + 1, 0), j / 12.0, 1e-15);
      EXPECT_NEAR(run.At(j + 1, 1), static_cast<double>(want[j]), 1e-12);
    }
  }
}

TEST(ProcessFft, RefusesTooFewOrUnorderedPointsAndStopsOnAbort) {
  // An abortAt of 0 injects no abort, and a message of 0 leaves the shown boxes unchecked.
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
  // The bad step never comes first: 0, 2, 1 rises before it falls, so a check of the first pair
  // alone would miss it. Equal neighbours are refused like falling ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FftRun run;
    run.Column(0, c.xs);
    run.Column(1, std::vector<double>(c.xs.size(), 1.0));
    if (c.abortAt) shell::testing::InjectAbortAtPoll(c.abortAt);
    EXPECT_EQ(run.Run(), 0);
    // The abort state is cleared after the run so that it cannot end the next one.
    ClearUserAbort();
    if (c.message) {
      EXPECT_EQ(ShownBoxes(), std::vector<std::string>{StringText(c.message)});
    }
    // A refused or aborted run leaves the first data row empty.
    EXPECT_TRUE(WorksheetIsCellEmpty(run.out.ws, 0, 1, 1));
  }
}

}  // namespace
