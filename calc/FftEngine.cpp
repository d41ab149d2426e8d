#include "calc/FftEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "calc/FftLaneMoves.h"
#include "calc/FftSplitKernel.h"

namespace {

constexpr size_t kMaxRadix = 31;           // larger prime factors go through Bluestein
constexpr size_t kFourStepFrom = 1 << 14;  // longer transforms are split in two
constexpr size_t kBlock = 16;              // neighbouring transforms gathered at once
// Doubles between the gathered transforms beyond their length: one cache
// line, so that a block's transforms, whose lengths are often powers of two,
// do not all fall into the same cache set.
constexpr size_t kPad = 8;
// For powers of two: how far apart the tiles of neighbouring row blocks lie
// beyond their values (eight cache lines, so that a column gather's
// squares spread over the cache's sets).
constexpr size_t kTilePad = 64;

const double kPi = 4 * std::atan(1.0);

size_t TileBlock(size_t n2) { return FftSplitKernel::kLanes * n2 + kTilePad; }

// Radices in the order the recursion takes them: fours first, then twos,
// then the odd primes rising, each with the length that remains after it.
// Empty when a prime above kMaxRadix remains.
std::vector<size_t> Factorise(size_t n) {
  std::vector<size_t> out;
  size_t rest = n;
  auto take = [&](size_t p) {
    rest /= p;
    out.push_back(p);
    out.push_back(rest);
  };
  while (rest % 4 == 0 && rest > 1) take(4);
  while (rest % 2 == 0 && rest > 1) take(2);
  for (size_t p = 3; rest > 1 && p <= kMaxRadix; p += 2) {
    while (rest % p == 0) take(p);
  }
  if (rest > 1) out.clear();
  return out;
}

// The product of leading radices that comes nearest the square root of n
// from below, at least the first radix.
size_t SplitPoint(const std::vector<size_t>& factors, size_t n) {
  size_t split = factors[0];
  for (size_t i = 2; i < factors.size(); i += 2) {
    if (split * factors[i] * split * factors[i] > n) break;
    split *= factors[i];
  }
  return split;
}

// The product without the library's checks for infinite parts, which cost
// a call per multiplication.
inline FftComplex Mul(const FftComplex& a, const FftComplex& b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

size_t NextPowerOfTwo(size_t n) {
  size_t m = 1;
  while (m < n) m <<= 1;
  return m;
}

}  // namespace

FftComplex FftRootOfUnity(size_t k, size_t n) {
  // The angle 2 pi k / n reduced to its octant, so that sin and cos are
  // taken of at most pi / 4.
  const size_t k8 = 8 * (k % n);
  const size_t octant = k8 / n;
  const double frac = static_cast<double>(k8 - octant * n) / static_cast<double>(n);
  double c, s;
  auto at = [&](double t) {  // t in [0, 1]: of an eighth of a turn
    c = std::cos(t * kPi / 4);
    s = std::sin(t * kPi / 4);
  };
  FftComplex w;
  switch (octant) {
    case 0:
      at(frac);
      w = {c, s};
      break;
    case 1:
      at(1 - frac);
      w = {s, c};
      break;
    case 2:
      at(frac);
      w = {-s, c};
      break;
    case 3:
      at(1 - frac);
      w = {-c, s};
      break;
    case 4:
      at(frac);
      w = {-c, -s};
      break;
    case 5:
      at(1 - frac);
      w = {-s, -c};
      break;
    case 6:
      at(frac);
      w = {s, -c};
      break;
    default:
      at(1 - frac);
      w = {c, -s};
      break;
  }
  return std::conj(w);
}

// n = n1 * n2 points as n1 transforms of n2 points over the interleaved
// sub-sequences, twiddled, then n2 transforms of n1 points across them;
// each transform is gathered into a short buffer that stays in the cache.
// The middle values and the twiddles are kept as separate real and
// imaginary parts, which the power-of-two kernels take as they are.
struct FftPlan::FourStep {
  size_t n1 = 0, n2 = 0;
  FftPlan rows, columns;                     // of n2 and of n1 points
  std::vector<double> twiddleRe, twiddleIm;  // e^(-2 pi i k1 m2 / n), row k1; split, of row blocks
  std::vector<double> laneTwiddleRe, laneTwiddleIm;  // split: of the lanes in a row block
  std::vector<double> middleRe, middleIm;            // n1 rows of n2 values, each kPad longer; split, in tiles
  std::vector<FftComplex> in, out;           // one block's transforms, mixed radix
  std::vector<double> split;                 // one block's transforms, split
};

struct FftPlan::Bluestein {
  FftPlan convolution;             // of a power of two at least 2n - 1
  std::vector<FftComplex> chirp;   // e^(-pi i k^2 / n)
  std::vector<FftComplex> kernel;  // the transformed conjugate chirp, over m, divided by m
  std::vector<FftComplex> a, b;    // working arrays of m values
};

FftPlan::FftPlan() = default;
FftPlan::~FftPlan() = default;

bool FftPlan::Init(size_t n) {
  n_ = 0;
  bluestein_.reset();
  fourStep_.reset();
  split_.reset();
  factors_.clear();
  twiddles_.clear();
  if (n == 0) return false;
  try {
    factors_ = Factorise(n);
    scratch_.assign(n, {});
    bool ok;
    if (n > 1 && factors_.empty()) {
      ok = InitBluestein(n);
    } else if (n >= kFourStepFrom) {
      ok = InitFourStep(n);
    } else if ((n & (n - 1)) == 0) {
      auto split = std::make_unique<FftSplitKernel>();
      ok = split->Init(n);
      splitRe_.assign(n, 0);
      splitIm_.assign(n, 0);
      split_ = std::move(split);
    } else {
      twiddles_.resize(n);
      for (size_t k = 0; k < n; ++k) twiddles_[k] = FftRootOfUnity(k, n);
      ok = true;
    }
    if (ok) n_ = n;
    return ok;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool FftPlan::InitFourStep(size_t n) {
  auto f = std::make_unique<FourStep>();
  f->n1 = SplitPoint(factors_, n);
  f->n2 = n / f->n1;
  if (!f->rows.Init(f->n2) || !f->columns.Init(f->n1)) return false;
  // Both halves of a power of two are at least 64 points long, whole tiles.
  const bool split = f->rows.split_ && f->columns.split_;
  if (split) {
    InitTileTwiddles(*f, n);
    f->middleRe.resize(f->n1 / FftSplitKernel::kLanes * TileBlock(f->n2));
    f->middleIm.resize(f->middleRe.size());
    f->split.resize(2 * FftSplitKernel::kLanes * std::max(f->n1, f->n2));  // the imaginary parts after the real ones
  } else {
    f->twiddleRe.resize(n);
    f->twiddleIm.resize(n);
    for (size_t k1 = 0; k1 < f->n1; ++k1) {
      for (size_t m2 = 0; m2 < f->n2; ++m2) {
        const FftComplex w = FftRootOfUnity(k1 * m2, n);
        f->twiddleRe[k1 * f->n2 + m2] = w.real();
        f->twiddleIm[k1 * f->n2 + m2] = w.imag();
      }
    }
    // Rows one cache line longer than their values, so that a column of
    // them spreads over the cache's sets.
    f->middleRe.resize(f->n1 * (f->n2 + kPad));
    f->middleIm.resize(f->n1 * (f->n2 + kPad));
    f->in.resize(kBlock * (std::max(f->n1, f->n2) + kPad));
    f->out.resize(f->in.size());
  }
  fourStep_ = std::move(f);
  return true;
}

// Row k1 = kLanes t + b's twiddle at m2 is the product of the block's,
// e^(-2 pi i kLanes t m2 / n), and the lane's, e^(-2 pi i b m2 / n): two
// tables of n / kLanes and kLanes n2 values instead of one of n, which a
// long transform would otherwise read through once more.
void FftPlan::InitTileTwiddles(FourStep& f, size_t n) {
  constexpr size_t kLanes = FftSplitKernel::kLanes;
  f.twiddleRe.resize(n / kLanes);
  f.twiddleIm.resize(n / kLanes);
  for (size_t t = 0; t < f.n1 / kLanes; ++t) {
    for (size_t m2 = 0; m2 < f.n2; ++m2) {
      const FftComplex w = FftRootOfUnity(kLanes * t * m2 % n, n);
      f.twiddleRe[t * f.n2 + m2] = w.real(), f.twiddleIm[t * f.n2 + m2] = w.imag();
    }
  }
  f.laneTwiddleRe.resize(kLanes * f.n2);
  f.laneTwiddleIm.resize(kLanes * f.n2);
  for (size_t m2 = 0; m2 < f.n2; ++m2) {
    for (size_t b = 0; b < kLanes; ++b) {
      const FftComplex w = FftRootOfUnity(b * m2, n);
      f.laneTwiddleRe[m2 * kLanes + b] = w.real(), f.laneTwiddleIm[m2 * kLanes + b] = w.imag();
    }
  }
}

bool FftPlan::InitBluestein(size_t n) {
  auto b = std::make_unique<Bluestein>();
  const size_t m = NextPowerOfTwo(2 * n - 1);
  if (!b->convolution.Init(m)) return false;
  b->chirp.resize(n);
  for (size_t k = 0; k < n; ++k) {
    // k^2 mod 2n keeps the angle exact for long transforms.
    unsigned __int128 square = static_cast<unsigned __int128>(k) * k;
    b->chirp[k] = FftRootOfUnity(static_cast<size_t>(square % (2 * n)), 2 * n);
  }
  b->a.assign(m, {});
  b->b.assign(m, {});
  b->kernel.assign(m, {});
  b->b[0] = std::conj(b->chirp[0]);
  for (size_t k = 1; k < n; ++k) b->b[k] = b->b[m - k] = std::conj(b->chirp[k]);
  b->convolution.RunMixed(b->b.data(), b->kernel.data(), nullptr);
  const double scale = 1.0 / static_cast<double>(m);
  for (FftComplex& v : b->kernel) v *= scale;
  bluestein_ = std::move(b);
  return true;
}

bool FftPlan::Run(const FftComplex* in, FftComplex* out, int sign, bool (*abort)()) const {
  if (n_ == 0 || (abort && abort())) return false;
  if (sign < 0) return RunMixed(in, out, abort);
  // The inverse sum is the conjugate of the forward sum of the conjugates.
  for (size_t k = 0; k < n_; ++k) scratch_[k] = std::conj(in[k]);
  if (!RunMixed(scratch_.data(), out, abort)) return false;
  for (size_t k = 0; k < n_; ++k) out[k] = std::conj(out[k]);
  return true;
}

bool FftPlan::RunMixed(const FftComplex* in, FftComplex* out, bool (*abort)()) const {
  if (n_ == 1) {
    out[0] = in[0];
    return true;
  }
  if (fourStep_) {
    if (fourStep_->split.empty()) return RunFourStep(in, out, abort);
    return RunFourStepSplit(in, out, Weights{n_, nullptr, nullptr, n_, false}, abort);
  }
  if (bluestein_) return RunBluestein(in, out, abort);
  if (split_) {
    const uint32_t* reversal = split_->reversal();
    for (size_t k = 0; k < n_; ++k) splitRe_[reversal[k]] = in[k].real(), splitIm_[reversal[k]] = in[k].imag();
    split_->Run(splitRe_.data(), splitIm_.data());
    for (size_t k = 0; k < n_; ++k) out[k] = {splitRe_[k], splitIm_[k]};
  } else {
    Work(out, in, 1, factors_.data());
  }
  return !(abort && abort());
}

// The chirp convolution, both of its transforms forward: the inverse sum at
// k is the forward sum at m - k. A split convolution takes the chirp and the
// kernel on its way through the data.
bool FftPlan::RunBluestein(const FftComplex* in, FftComplex* out, bool (*abort)()) const {
  Bluestein& b = *bluestein_;
  const FftPlan& convolution = b.convolution;
  const size_t m = b.a.size();
  if (convolution.fourStep_ && !convolution.fourStep_->split.empty()) {
    if (!convolution.RunFourStepSplit(in, b.b.data(), Weights{n_, b.chirp.data(), b.kernel.data(), m, false}, abort))
      return false;
    return convolution.RunFourStepSplit(b.b.data(), out, Weights{m, nullptr, b.chirp.data(), n_, true}, abort);
  }
  for (size_t k = 0; k < n_; ++k) b.a[k] = Mul(in[k], b.chirp[k]);
  std::fill(b.a.begin() + static_cast<std::ptrdiff_t>(n_), b.a.end(), FftComplex());
  if (!convolution.RunMixed(b.a.data(), b.b.data(), abort)) return false;
  for (size_t k = 0; k < m; ++k) b.b[k] = Mul(b.b[k], b.kernel[k]);
  if (!convolution.RunMixed(b.b.data(), b.a.data(), abort)) return false;
  out[0] = Mul(b.a[0], b.chirp[0]);
  for (size_t k = 1; k < n_; ++k) out[k] = Mul(b.a[m - k], b.chirp[k]);
  return !(abort && abort());
}

// Input point k1 + n1 k2 and output point m2 + n2 m1. The transforms go in
// blocks of kBlock neighbours so that each gather and scatter moves whole
// cache lines.
bool FftPlan::RunFourStep(const FftComplex* in, FftComplex* out, bool (*abort)()) const {
  FourStep& f = *fourStep_;
  const size_t n1 = f.n1, n2 = f.n2, s1 = n1 + kPad / 2, s2 = n2 + kPad / 2;
  FftComplex* gathered = f.in.data();
  FftComplex* done = f.out.data();
  for (size_t k1 = 0; k1 < n1; k1 += kBlock) {
    const size_t count = std::min(kBlock, n1 - k1);
    for (size_t k2 = 0; k2 < n2; ++k2)
      for (size_t b = 0; b < count; ++b) gathered[b * s2 + k2] = in[k1 + b + n1 * k2];
    for (size_t b = 0; b < count; ++b) {
      f.rows.RunMixed(gathered + b * s2, done + b * s2, nullptr);
      TwiddleRow(f, k1 + b, done + b * s2);
    }
  }
  if (abort && abort()) return false;
  for (size_t m2 = 0; m2 < n2; m2 += kBlock) {
    const size_t count = std::min(kBlock, n2 - m2);
    for (size_t k1 = 0; k1 < n1; ++k1)
      for (size_t b = 0; b < count; ++b)
        gathered[b * s1 + k1] = {f.middleRe[k1 * (n2 + kPad) + m2 + b], f.middleIm[k1 * (n2 + kPad) + m2 + b]};
    for (size_t b = 0; b < count; ++b) f.columns.RunMixed(gathered + b * s1, done + b * s1, nullptr);
    for (size_t m1 = 0; m1 < n1; ++m1)
      for (size_t b = 0; b < count; ++b) out[m2 + b + n2 * m1] = done[b * s1 + m1];
  }
  return !(abort && abort());
}

void FftPlan::TwiddleRow(FourStep& f, size_t k1, const FftComplex* row) {
  const double* wr = f.twiddleRe.data() + k1 * f.n2;
  const double* wi = f.twiddleIm.data() + k1 * f.n2;
  double* re = f.middleRe.data() + k1 * (f.n2 + kPad);
  double* im = f.middleIm.data() + k1 * (f.n2 + kPad);
  for (size_t m2 = 0; m2 < f.n2; ++m2) {
    re[m2] = row[m2].real() * wr[m2] - row[m2].imag() * wi[m2];
    im[m2] = row[m2].real() * wi[m2] + row[m2].imag() * wr[m2];
  }
}

// The same for powers of two on split parts, kLanes neighbouring
// transforms at once in the kernel's lanes: the input points of a row
// gather are neighbours, and so are the outputs of a column scatter. The
// middle values are kept in tiles, row block by row block, so that each
// column gather reads them in squares of kLanes x kLanes.
bool FftPlan::RunFourStepSplit(const FftComplex* in, FftComplex* out, const Weights& weights, bool (*abort)()) const {
  constexpr size_t kLanes = FftSplitKernel::kLanes;
  FourStep& f = *fourStep_;
  const size_t n1 = f.n1, n2 = f.n2, block = TileBlock(n2);
  const FftSplitKernel& rows = *f.rows.split_;
  const FftSplitKernel& columns = *f.columns.split_;
  double* re = f.split.data();
  double* im = re + f.split.size() / 2;
  for (size_t k1 = 0; k1 < n1; k1 += kLanes) {
    const size_t present = weights.count > k1 ? weights.count - k1 : 0;
    FftGatherRows({in + k1, weights.pre ? weights.pre + k1 : nullptr, n1, n2, present, rows.reversal()}, re, im);
    rows.RunLanes(re, im);
    TwiddleSplitRows(f, k1 / kLanes, re, im);
  }
  if (abort && abort()) return false;
  for (size_t m2 = 0; m2 < n2; m2 += kLanes) {
    FftGatherTiles({f.middleRe.data() + m2 * kLanes, f.middleIm.data() + m2 * kLanes, block, n1, columns.reversal()},
                   re, im);
    columns.RunLanes(re, im);
    if (weights.reversed) {
      ScatterReversed(re, im, m2, n1, n2, weights, out);
    } else {
      FftScatterColumns(re, im, weights.post ? weights.post + m2 : nullptr, n2, n1, out + m2);
    }
  }
  return !(abort && abort());
}

// The scatter of a column block to out[k] times post[k], k = -m (mod n),
// for the points below outCount: the last step of a chirp convolution.
void FftPlan::ScatterReversed(const double* re, const double* im, size_t m2, size_t n1, size_t n2,
                              const Weights& weights, FftComplex* out) {
  constexpr size_t kLanes = FftSplitKernel::kLanes;
  for (size_t m1 = 0; m1 < n1; ++m1) {
    const size_t first = m2 + n2 * m1;
    for (size_t c = 0; c < kLanes; ++c) {
      const size_t k = first + c == 0 ? 0 : n1 * n2 - first - c;
      if (k < weights.outCount) out[k] = Mul({re[kLanes * m1 + c], im[kLanes * m1 + c]}, weights.post[k]);
    }
  }
}

// Row block `tile` (rows kLanes tile on) out of the kernel's lanes, times
// its twiddles, into its tiles.
void FftPlan::TwiddleSplitRows(FourStep& f, size_t tile, const double* rowRe, const double* rowIm) {
  FftTwiddleLanes({f.twiddleRe.data() + tile * f.n2, f.twiddleIm.data() + tile * f.n2, f.laneTwiddleRe.data(),
                   f.laneTwiddleIm.data(), f.n2},
                  rowRe, rowIm, f.middleRe.data() + tile * TileBlock(f.n2), f.middleIm.data() + tile * TileBlock(f.n2));
}

// Decimation in time: the p interleaved sub-sequences are transformed into
// consecutive blocks of m values, which one butterfly pass then combines.
void FftPlan::Work(FftComplex* out, const FftComplex* in, size_t stride, const size_t* factors) const {
  const size_t p = factors[0], m = factors[1];
  if (m == 1 && p == 4) {
    // The last radix-4 step needs no twiddle: a 4-point transform.
    const FftComplex a = in[0], b = in[stride], c = in[2 * stride], d = in[3 * stride];
    const FftComplex s = a + c, t = a - c, u = b + d, v = b - d;
    out[0] = s + u;
    out[2] = s - u;
    out[1] = {t.real() + v.imag(), t.imag() - v.real()};
    out[3] = {t.real() - v.imag(), t.imag() + v.real()};
    return;
  }
  if (m == 1) {
    for (size_t q = 0; q < p; ++q) out[q] = in[q * stride];
  } else {
    for (size_t q = 0; q < p; ++q) Work(out + q * m, in + q * stride, stride * p, factors + 2);
  }
  Butterfly(out, stride, p, m);
}

void FftPlan::Butterfly(FftComplex* out, size_t stride, size_t p, size_t m) const {
  const FftComplex* tw = twiddles_.data();
  if (p == 2) {
    for (size_t k = 0; k < m; ++k) {
      FftComplex t = Mul(out[k + m], tw[k * stride]);
      out[k + m] = out[k] - t;
      out[k] += t;
    }
    return;
  }
  if (p == 4) {
    for (size_t k = 0; k < m; ++k) {
      FftComplex s0 = Mul(out[k + m], tw[k * stride]);
      FftComplex s1 = Mul(out[k + 2 * m], tw[2 * k * stride]);
      FftComplex s2 = Mul(out[k + 3 * m], tw[3 * k * stride]);
      FftComplex s5 = out[k] - s1;
      FftComplex a = out[k] + s1;
      FftComplex s3 = s0 + s2, s4 = s0 - s2;
      out[k] = a + s3;
      out[k + 2 * m] = a - s3;
      out[k + m] = {s5.real() + s4.imag(), s5.imag() - s4.real()};
      out[k + 3 * m] = {s5.real() - s4.imag(), s5.imag() + s4.real()};
    }
    return;
  }
  // Any other radix: each output is the direct sum of its p inputs, the
  // twiddle and the radix's root in one table entry.
  std::array<FftComplex, kMaxRadix> in{};
  for (size_t u = 0; u < m; ++u) {
    for (size_t q = 0; q < p; ++q) in[q] = out[u + q * m];
    for (size_t q = 0, k = u; q < p; ++q, k += m) {
      FftComplex sum = in[0];
      size_t index = 0;
      for (size_t r = 1; r < p; ++r) {
        index += stride * k;
        if (index >= n_) index -= n_;
        sum += Mul(in[r], tw[index]);
      }
      out[k] = sum;
    }
  }
}
