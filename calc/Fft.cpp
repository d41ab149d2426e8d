#include "calc/Fft.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "calc/DataSeam.h"
#include "calc/FftEngine.h"
#include "calc/FormulaMessages.h"
#include "calc/FormulaPass.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "win/kernel/Memory.h"
#include "win/user/MessageBox.h"

namespace {

const double kPi = 4 * std::atan(1.0);

// The points read: x, then the first and second values.
struct Points {
  HGLOBAL x{}, a{}, b{};
  int32_t count = 0;
  ~Points() {
    for (HGLOBAL h : {x, a, b})
      if (h) GlobalFree(h);
  }
};

// The 2N-point transform of real samples (forward: N samples with their
// padding, then N zeros) or to real samples (inverse: the first N points of
// a spectrum whose other half mirrors it, Nyquist 0), computed as one
// complex transform of N points.
struct Transform {
  const FftParams& p;
  size_t n;                                        // N: the points plus the forward padding
  std::vector<double> samples;                     // forward input, N values
  std::vector<FftComplex> values, packed, result;  // N values each
  FftPlan plan;
  double step = 0;  // of the output axis
};

bool ReadPoints(const Worksheet* source, const FftParams& p, Points* points) {
  auto read = AppDataVariableServices().readXYZTriples;
  if (!read) return false;
  CellRange x, y, z;
  if (!ClipRangeToSheet(source, p.x, &x) || !ClipRangeToSheet(source, p.y, &y)) return false;
  if (p.forward) return read(source, x, y, nullptr, 0, 0, 0, 0, &points->x, &points->a, nullptr, &points->count);
  if (!ClipRangeToSheet(source, p.z, &z)) return false;
  return read(source, x, y, &z, 0, 0, 0, 0, &points->x, &points->a, &points->b, &points->count);
}

double Cosine(double angle) { return std::cos(AngleInDegrees ? angle * kPi / 180 : angle); }
double Sine(double angle) { return std::sin(AngleInDegrees ? angle * kPi / 180 : angle); }

bool AllocateTransform(Transform& t) {
  try {
    if (t.p.forward) t.samples.assign(t.n, 0.0);
    t.values.assign(t.n, {});
    t.packed.assign(t.n, {});
    t.result.assign(t.n, {});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Checks the x values, reads the values and scales them by the interval of
// the points read: padding lengthens the transform, not the interval.
bool PrepareFftInput(Transform& t, const Points& points) {
  const auto* x = static_cast<const double*>(GlobalLock(points.x));
  const auto* a = static_cast<const double*>(GlobalLock(points.a));
  const auto* b = points.b ? static_cast<const double*>(GlobalLock(points.b)) : nullptr;
  bool ok = true;
  for (int32_t j = 0; ok && j < points.count; ++j) {
    if (CheckUserAbort()) {
      ok = false;
    } else if (j > 0 && !(x[j] > x[j - 1])) {
      WarningId(IDS_FFT_NON_MONOTONIC);
      ok = false;
    } else if (t.p.forward) {
      t.samples[j] = a[j];
    } else if (!t.p.magnitudePhase) {
      t.values[j] = {a[j], b[j]};
    } else {
      t.values[j] = {a[j] * Cosine(b[j]), a[j] * Sine(b[j])};
    }
  }
  if (ok && !t.p.forward && x[0] != 0)
    ok = MessageBoxId(FormulaFrameWindow(), MB_OKCANCEL | MB_ICONQUESTION, IDS_FFT_BASEBAND) == IDOK;
  if (ok) {
    double interval = (x[points.count - 1] - x[0]) / static_cast<double>(points.count - 1);
    t.step = 1 / (2 * static_cast<double>(t.n) * interval);
    if (t.p.scaled) {
      for (double& v : t.samples) v *= interval;
      for (FftComplex& v : t.values) v *= interval;
    }
  }
  for (HGLOBAL h : {points.x, points.a, points.b})
    if (h) GlobalUnlock(h);
  return ok;
}

bool Aborted() { return CheckUserAbort() != 0; }

// The plan of the N-point transform: its factors, roots and, for a large
// prime factor, the chirp; false after "Insufficient memory" or an abort.
bool FactorFftLength(Transform& t) {
  if (Aborted()) return false;
  if (t.plan.Init(t.n)) return true;
  NoMemoryMessage();
  return false;
}

// e^(sign * pi i k / N): the half-turn roots of the 2N-point transform.
FftComplex HalfRoot(size_t k, size_t n, int sign) {
  FftComplex w = FftRootOfUnity(k, 2 * n);
  return sign < 0 ? w : std::conj(w);
}

// Forward: the even and odd samples become the real and imaginary parts of
// N values. Inverse: the even and odd halves of the full spectrum are folded
// so that one N-point sum gives the even and odd output samples.
void ArrangeFftInput(Transform& t) {
  const size_t n = t.n;
  if (t.p.forward) {
    for (size_t k = 0; k < n; ++k) {
      double even = 2 * k < n ? t.samples[2 * k] : 0.0;
      double odd = 2 * k + 1 < n ? t.samples[2 * k + 1] : 0.0;
      t.packed[k] = {even, odd};
    }
    return;
  }
  // A real output takes the real part of the point at frequency 0.
  t.values[0] = {t.values[0].real(), 0.0};
  const FftComplex i{0, 1};
  for (size_t k = 0; k < n; ++k) {
    FftComplex mirror = k == 0 ? FftComplex{} : std::conj(t.values[n - k]);  // X(k + N); X(N) = 0
    FftComplex even = t.values[k] + mirror;
    FftComplex odd = (t.values[k] - mirror) * HalfRoot(k, n, 1);
    t.packed[k] = even + i * odd;
  }
}

bool FftButterflies(Transform& t) {
  return t.plan.Run(t.packed.data(), t.result.data(), t.p.forward ? -1 : 1, Aborted);
}

// The transform's first N points: forward, X(r) from the packed sum; inverse,
// the samples taken from the real and imaginary parts.
FftComplex OutputValue(const Transform& t, size_t r) {
  const size_t n = t.n;
  if (!t.p.forward) {
    const FftComplex& w = t.result[r / 2];
    return {r % 2 ? w.imag() : w.real(), 0.0};
  }
  const FftComplex z = t.result[r], mirror = std::conj(t.result[(n - r) % n]);
  const FftComplex even = (z + mirror) * 0.5;
  const FftComplex odd = (z - mirror) * FftComplex{0, -0.5};
  return even + HalfRoot(r, n, -1) * odd;
}

bool WriteFftOutput(const Transform& t, Worksheet* out) {
  const FftParams& p = t.p;
  int32_t last = static_cast<int32_t>(t.n);
  WorksheetSetNumber(out, 0, last, p.forward ? 2 : 1, 0.0);
  if (p.forward) {
    WorksheetSetText(out, 0, 0, 0, "Frequency");
    WorksheetSetText(out, 0, 0, 1, p.magnitudePhase ? "Magnitude" : "Real");
    WorksheetSetText(out, 0, 0, 2, p.magnitudePhase ? "Phase" : "Imaginary");
  } else {
    WorksheetSetText(out, 0, 0, 0, "Time");
    WorksheetSetText(out, 0, 0, 1, "Amplitude");
  }
  const double toDegrees = 180 / kPi;
  for (size_t r = 0; r < t.n; ++r) {
    if (CheckUserAbort()) return false;
    int32_t row = static_cast<int32_t>(r + 1);
    FftComplex v = OutputValue(t, r);
    WorksheetSetNumber(out, 0, row, 0, p.scaled ? static_cast<double>(r) * t.step : static_cast<double>(r + 1));
    if (!p.forward) {
      WorksheetSetNumber(out, 0, row, 1, v.real());
    } else if (p.magnitudePhase) {
      double phase = (v.real() == 0 && v.imag() == 0) ? 0.0 : std::atan2(v.imag(), v.real());
      WorksheetSetNumber(out, 0, row, 1, std::abs(v));
      WorksheetSetNumber(out, 0, row, 2, p.degrees ? phase * toDegrees : phase);
    } else {
      WorksheetSetNumber(out, 0, row, 1, v.real());
      WorksheetSetNumber(out, 0, row, 2, v.imag());
    }
  }
  return true;
}

}  // namespace

int ProcessFft(const Worksheet* source, const FftParams* params, Worksheet* out) {
  const FftParams& p = *params;
  FormulaAngleScope angles(p.degrees != 0);
  SetTableName(FormulaString(IDS_FFT_TABLE).c_str(), out, 0);
  Points points;
  if (!ReadPoints(source, p, &points)) return 0;
  if (points.count < 2) {
    WarningId(IDS_INSUFFICIENT_DATA);
    return 0;
  }
  // Negative padding would drop samples the arrays must still hold.
  uint64_t zeros = p.forward && p.extraZeros > 0 ? static_cast<uint64_t>(p.extraZeros) : 0;
  uint64_t n = static_cast<uint64_t>(points.count) + zeros;
  // The 2N complex values of the transform are addressed in 32 bits.
  if (2 * n * sizeof(FftComplex) > UINT32_MAX) {
    NoMemoryMessage();
    return 0;
  }
  Transform t{p, static_cast<size_t>(n), {}, {}, {}, {}, {}, 0};
  if (!AllocateTransform(t)) {
    NoMemoryMessage();
    return 0;
  }
  if (!PrepareFftInput(t, points)) return 0;
  if (!FactorFftLength(t)) return 0;
  ArrangeFftInput(t);
  return FftButterflies(t) && WriteFftOutput(t, out) ? 1 : 0;
}
