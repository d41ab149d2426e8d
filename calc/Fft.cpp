#include "calc/Fft.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/DataSeam.h"
#include "calc/FormulaMessages.h"
#include "calc/FormulaPass.h"
#include "res/ssdlg.h"
#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"
#include "shell/services/Abort.h"
#include "shell/services/MessageBox.h"
#include "win/kernel/Memory.h"
#include "win/user/MessageBox.h"

namespace {

struct Complex {
  double re, im;
};

Complex Mul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Complex Add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex Sub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

const double kTwoPi = 8 * std::atan(1.0);

// The step of a rotation by theta: w + w * Step(theta) turns w by theta with
// less rounding than multiplying by (cos, sin).
Complex Step(double theta) {
  double half = std::sin(theta / 2);
  return {-2 * half * half, std::sin(theta)};
}
Complex Turn(Complex w, Complex step) { return Add(w, Mul(w, step)); }

// A movable zero-filled block freed on every path.
class Block {
 public:
  ~Block() {
    if (data_) GlobalUnlock(handle_);
    if (handle_) GlobalFree(handle_);
  }
  bool Allocate(size_t count) {
    size_t bytes = count * sizeof(Complex);
    if (count == 0 || bytes / sizeof(Complex) != count || bytes > UINT32_MAX) return false;
    handle_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes));
    data_ = handle_ ? static_cast<Complex*>(GlobalLock(handle_)) : nullptr;
    return data_ != nullptr;
  }
  Complex* get() const { return data_; }

 private:
  HGLOBAL handle_{};
  Complex* data_ = nullptr;
};

// The points read: x, then the first and second values.
struct Points {
  HGLOBAL x{}, a{}, b{};
  int32_t count = 0;
  ~Points() {
    for (HGLOBAL h : {x, a, b})
      if (h) GlobalFree(h);
  }
};

struct Transform {
  const FftParams& p;
  size_t n;          // N: the points plus the forward padding
  Complex* z;        // 2N values
  Complex* scratch;  // 2N values
  std::vector<size_t> factors;
  double step = 0;   // of the output axis
  double sign() const { return p.forward ? -1.0 : 1.0; }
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

double Cosine(double angle) { return std::cos(AngleInDegrees ? angle * kTwoPi / 360 : angle); }
double Sine(double angle) { return std::sin(AngleInDegrees ? angle * kTwoPi / 360 : angle); }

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
      t.z[j] = {a[j], 0};
    } else if (!t.p.magnitudePhase) {
      t.z[j] = {a[j], b[j]};
    } else {
      t.z[j] = {a[j] * Cosine(b[j]), a[j] * Sine(b[j])};
    }
  }
  if (ok && !t.p.forward && x[0] != 0)
    ok = MessageBoxId(FormulaFrameWindow(), MB_OKCANCEL | MB_ICONQUESTION, IDS_FFT_BASEBAND) == IDOK;
  if (ok) {
    double interval = (x[points.count - 1] - x[0]) / static_cast<double>(t.n - 1);
    t.step = 1 / (2 * static_cast<double>(t.n) * interval);
    if (t.p.scaled)
      for (size_t j = 0; j < t.n; ++j) t.z[j] = {t.z[j].re * interval, t.z[j].im * interval};
  }
  for (HGLOBAL h : {points.x, points.a, points.b})
    if (h) GlobalUnlock(h);
  return ok;
}

// The prime factors of 2N, twos first, then the odd ones rising.
bool FactorFftLength(Transform& t) {
  size_t m = 2 * t.n;
  while (m % 2 == 0) {
    t.factors.push_back(2);
    m /= 2;
  }
  for (size_t d = 3; d <= m / d; d += 2) {
    if (CheckUserAbort()) {
      t.factors.clear();
      return false;
    }
    while (m % d == 0) {
      t.factors.push_back(d);
      m /= d;
    }
  }
  if (m >= 2) t.factors.push_back(m);
  return !t.factors.empty();
}

// The samples go to the upper half; forward the lower half is zero, inverse
// it mirrors the upper half's conjugates. The rotation by i^N and the signs
// at odd positions centre the output on the upper half.
void ArrangeFftInput(Transform& t) {
  size_t n = t.n;
  for (size_t k = 0; k < n; ++k) t.z[n + k] = t.z[k];
  if (t.p.forward) {
    for (size_t k = 0; k < n; ++k) t.z[k] = {0, 0};
  } else {
    for (size_t q = 1; q < n; ++q) t.z[n - q] = {t.z[n + q].re, -t.z[n + q].im};
  }
  for (size_t k = 0; k < 2 * n; ++k) {
    Complex v = t.z[k];
    switch (n % 4) {
      case 1: v = {-v.im, v.re}; break;
      case 2: v = {-v.re, -v.im}; break;
      case 3: v = {v.im, -v.re}; break;
      default: break;
    }
    t.z[k] = (k % 2) ? Complex{-v.re, -v.im} : v;
  }
}

// Position P of digits d1 d2 ... (d1 lowest, in base f1, f2 ...) takes the
// input d1 * (M / f1) + d2 * (M / (f1 f2)) + ...
bool PermuteFftDigits(Transform& t) {
  size_t m = 2 * t.n;
  for (size_t pos = 0; pos < m; ++pos) {
    if (CheckUserAbort()) return false;
    size_t rest = pos, stride = m, index = 0;
    for (size_t f : t.factors) {
      stride /= f;
      index += (rest % f) * stride;
      rest /= f;
    }
    t.scratch[pos] = t.z[index];
  }
  for (size_t pos = 0; pos < m; ++pos) t.z[pos] = t.scratch[pos];
  return true;
}

// One group of radix f: the f inputs z[j + q*span], twiddled by w^q, combine
// into the outputs z[j + r*span] = sum of b_q * rho^(q r), in Horner form.
void RadixGroup(Transform& t, Complex* g, size_t f, size_t span, Complex stepW, Complex stepRho) {
  Complex w{1, 0};
  Complex* b = t.scratch;
  for (size_t j = 0; j < span; ++j) {
    if (f == 2) {
      Complex u = Mul(w, g[j + span]);
      g[j + span] = Sub(g[j], u);
      g[j] = Add(g[j], u);
    } else {
      Complex wq{1, 0};
      for (size_t q = 0; q < f; ++q) {
        b[q] = Mul(wq, g[j + q * span]);
        wq = Mul(wq, w);
      }
      Complex rho{1, 0};
      for (size_t r = 0; r < f; ++r) {
        Complex sum = b[f - 1];
        for (size_t q = f - 1; q-- > 0;) sum = Add(Mul(sum, rho), b[q]);
        g[j + r * span] = sum;
        rho = Turn(rho, stepRho);
      }
    }
    w = Turn(w, stepW);
  }
}

bool FftButterflies(Transform& t) {
  size_t m = 2 * t.n, span = 1;
  for (size_t f : t.factors) {
    Complex stepW = Step(t.sign() * kTwoPi / static_cast<double>(f * span));
    Complex stepRho = Step(t.sign() * kTwoPi / static_cast<double>(f));
    for (size_t g = 0; g < m; g += f * span) {
      if (CheckUserAbort()) return false;
      RadixGroup(t, t.z + g, f, span, stepW, stepRho);
    }
    span *= f;
  }
  for (size_t k = 1; k < m; k += 2) t.z[k] = {-t.z[k].re, -t.z[k].im};
  return true;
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
  double toDegrees = 180 / (4 * std::atan(1.0));
  for (size_t r = 0; r < t.n; ++r) {
    if (CheckUserAbort()) return false;
    int32_t row = static_cast<int32_t>(r + 1);
    Complex v = t.z[t.n + r];
    WorksheetSetNumber(out, 0, row, 0, p.scaled ? static_cast<double>(r) * t.step : static_cast<double>(r + 1));
    if (!p.forward) {
      WorksheetSetNumber(out, 0, row, 1, v.re);
    } else if (p.magnitudePhase) {
      double phase = (v.re == 0 && v.im == 0) ? 0.0 : std::atan2(v.im, v.re);
      WorksheetSetNumber(out, 0, row, 1, std::sqrt(v.re * v.re + v.im * v.im));
      WorksheetSetNumber(out, 0, row, 2, p.degrees ? phase * toDegrees : phase);
    } else {
      WorksheetSetNumber(out, 0, row, 1, v.re);
      WorksheetSetNumber(out, 0, row, 2, v.im);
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
  size_t zeros = p.forward && p.extraZeros > 0 ? static_cast<size_t>(p.extraZeros) : 0;
  Block values, scratch;
  Transform t{p, static_cast<size_t>(points.count) + zeros, nullptr, nullptr, {}};
  if (!values.Allocate(2 * t.n) || !scratch.Allocate(2 * t.n)) {
    NoMemoryMessage();
    return 0;
  }
  t.z = values.get();
  t.scratch = scratch.get();
  bool ok = PrepareFftInput(t, points) && FactorFftLength(t);
  if (ok) ArrangeFftInput(t);
  ok = ok && PermuteFftDigits(t) && FftButterflies(t) && WriteFftOutput(t, out);
  return ok ? 1 : 0;
}
