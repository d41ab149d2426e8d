#include "calc/FftSplitKernel.h"

#include <new>

#include "calc/FftEngine.h"
#include "calc/FftLanes.h"

namespace {

// The first stage on its own: 2-point transforms of neighbours.
[[gnu::always_inline]] inline void LonePass(double* re, double* im, size_t n) {
  for (size_t k = 0; k < n; k += 2) {
    const double r = re[k + 1], i = im[k + 1];
    re[k + 1] = re[k] - r, im[k + 1] = im[k] - i;
    re[k] += r, im[k] += i;
  }
}

// The first two stages: 4-point transforms, which need no twiddle.
[[gnu::always_inline]] inline void FirstFusedPass(double* re, double* im, size_t n) {
  for (size_t k = 0; k < n; k += 4) {
    const double a0r = re[k] + re[k + 1], a0i = im[k] + im[k + 1];
    const double a1r = re[k] - re[k + 1], a1i = im[k] - im[k + 1];
    const double a2r = re[k + 2] + re[k + 3], a2i = im[k + 2] + im[k + 3];
    const double a3r = re[k + 2] - re[k + 3], a3i = im[k + 2] - im[k + 3];
    re[k] = a0r + a2r, im[k] = a0i + a2i;
    re[k + 2] = a0r - a2r, im[k + 2] = a0i - a2i;
    re[k + 1] = a1r + a3i, im[k + 1] = a1i - a3r;
    re[k + 3] = a1r - a3i, im[k + 3] = a1i + a3r;
  }
}

// The stages of half-length h and 2h at once over one block of 4h points:
// the first pairs (x0, x1) and (x2, x3) with W(2h)^j, the second (a0, a2)
// with W(4h)^j and (a1, a3) with W(4h)^(j + h) = -i W(4h)^j.
[[gnu::always_inline]] inline void FusedBlock(double* __restrict r0, double* __restrict r1, double* __restrict r2,
                                              double* __restrict r3, double* __restrict i0, double* __restrict i1,
                                              double* __restrict i2, double* __restrict i3,
                                              const double* __restrict w1r, const double* __restrict w1i,
                                              const double* __restrict w2r, const double* __restrict w2i, size_t h) {
  for (size_t j = 0; j < h; ++j) {
    const double t1r = r1[j] * w1r[j] - i1[j] * w1i[j], t1i = r1[j] * w1i[j] + i1[j] * w1r[j];
    const double t3r = r3[j] * w1r[j] - i3[j] * w1i[j], t3i = r3[j] * w1i[j] + i3[j] * w1r[j];
    const double a0r = r0[j] + t1r, a0i = i0[j] + t1i, a1r = r0[j] - t1r, a1i = i0[j] - t1i;
    const double a2r = r2[j] + t3r, a2i = i2[j] + t3i, a3r = r2[j] - t3r, a3i = i2[j] - t3i;
    const double u2r = a2r * w2r[j] - a2i * w2i[j], u2i = a2r * w2i[j] + a2i * w2r[j];
    const double u3r = a3r * w2r[j] - a3i * w2i[j], u3i = a3r * w2i[j] + a3i * w2r[j];
    r0[j] = a0r + u2r, i0[j] = a0i + u2i;
    r2[j] = a0r - u2r, i2[j] = a0i - u2i;
    r1[j] = a1r + u3i, i1[j] = a1i - u3r;
    r3[j] = a1r - u3i, i3[j] = a1i + u3r;
  }
}

[[gnu::always_inline]] inline void FusedPass(double* re, double* im, size_t n, size_t h, const double* tw) {
  for (size_t base = 0; base < n; base += 4 * h) {
    double* r = re + base;
    double* i = im + base;
    FusedBlock(r, r + h, r + 2 * h, r + 3 * h, i, i + h, i + 2 * h, i + 3 * h, tw, tw + h, tw + 2 * h, tw + 3 * h, h);
  }
}

int Log2(size_t n) {
  int bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  return bits;
}

// The first fused pass's half-length: 2 after a lone stage, else 1.
size_t FirstHalf(int bits) { return bits % 2 ? 2 : 1; }

[[gnu::always_inline]] inline void Passes(double* re, double* im, size_t n, const double* tw) {
  const int bits = Log2(n);
  if (bits % 2) LonePass(re, im, n);
  for (size_t h = FirstHalf(bits); 4 * h <= n; h *= 4) {
    if (h == 1) {
      FirstFusedPass(re, im, n);
      continue;
    }
    FusedPass(re, im, n, h, tw);
    tw += 4 * h;
  }
}

// Eight transforms at once, point k of transform b at [8k + b]: every
// butterfly of every stage is then a loop over eight lanes that share one
// twiddle, which the compiler turns into whole vectors however short the
// stage. The first stages run chunk by chunk so that a chunk stays in the
// first-level cache; each does the same sums in the same order as a pass
// over the whole.
constexpr size_t kLanes = FftSplitKernel::kLanes;
constexpr size_t kChunk = 64;  // points of each transform: 16 KB of the eight

using fft_lanes::At;
using fft_lanes::kWidth;
using fft_lanes::Lane;

[[gnu::always_inline]] inline void LoneLanes(double* re, double* im, size_t n) {
  for (size_t k = 0; k < n * kLanes; k += 2 * kLanes) {
    for (size_t b = k; b < k + kLanes; b += kWidth) {
      const Lane r0 = At(re + b), i0 = At(im + b), r1 = At(re + b + kLanes), i1 = At(im + b + kLanes);
      At(re + b) = r0 + r1, At(im + b) = i0 + i1;
      At(re + b + kLanes) = r0 - r1, At(im + b + kLanes) = i0 - i1;
    }
  }
}

[[gnu::always_inline]] inline void FirstFusedLanes(double* re, double* im, size_t n) {
  for (size_t k = 0; k < n * kLanes; k += 4 * kLanes) {
    for (size_t b = k; b < k + kLanes; b += kWidth) {
      double* r = re + b;
      double* i = im + b;
      const Lane x0r = At(r), x1r = At(r + kLanes), x2r = At(r + 2 * kLanes), x3r = At(r + 3 * kLanes);
      const Lane x0i = At(i), x1i = At(i + kLanes), x2i = At(i + 2 * kLanes), x3i = At(i + 3 * kLanes);
      const Lane a0r = x0r + x1r, a0i = x0i + x1i, a1r = x0r - x1r, a1i = x0i - x1i;
      const Lane a2r = x2r + x3r, a2i = x2i + x3i, a3r = x2r - x3r, a3i = x2i - x3i;
      At(r) = a0r + a2r, At(i) = a0i + a2i;
      At(r + 2 * kLanes) = a0r - a2r, At(i + 2 * kLanes) = a0i - a2i;
      At(r + kLanes) = a1r + a3i, At(i + kLanes) = a1i - a3r;
      At(r + 3 * kLanes) = a1r - a3i, At(i + 3 * kLanes) = a1i + a3r;
    }
  }
}

// FusedBlock with each of the h points eight lanes wide.
[[gnu::always_inline]] inline void FusedLanesBlock(double* r, double* i, const double* tw, size_t h) {
  const size_t q = h * kLanes;
  for (size_t j = 0; j < h; ++j) {
    const double w1r = tw[j], w1i = tw[h + j], w2r = tw[2 * h + j], w2i = tw[3 * h + j];
    for (size_t b = j * kLanes; b < (j + 1) * kLanes; b += kWidth) {
      double* r0 = r + b;
      double* i0 = i + b;
      const Lane x0r = At(r0), x0i = At(i0), x1r = At(r0 + q), x1i = At(i0 + q);
      const Lane x2r = At(r0 + 2 * q), x2i = At(i0 + 2 * q), x3r = At(r0 + 3 * q), x3i = At(i0 + 3 * q);
      const Lane t1r = x1r * w1r - x1i * w1i, t1i = x1r * w1i + x1i * w1r;
      const Lane t3r = x3r * w1r - x3i * w1i, t3i = x3r * w1i + x3i * w1r;
      const Lane a0r = x0r + t1r, a0i = x0i + t1i, a1r = x0r - t1r, a1i = x0i - t1i;
      const Lane a2r = x2r + t3r, a2i = x2i + t3i, a3r = x2r - t3r, a3i = x2i - t3i;
      const Lane u2r = a2r * w2r - a2i * w2i, u2i = a2r * w2i + a2i * w2r;
      const Lane u3r = a3r * w2r - a3i * w2i, u3i = a3r * w2i + a3i * w2r;
      At(r0) = a0r + u2r, At(i0) = a0i + u2i;
      At(r0 + 2 * q) = a0r - u2r, At(i0 + 2 * q) = a0i - u2i;
      At(r0 + q) = a1r + u3i, At(i0 + q) = a1i - u3r;
      At(r0 + 3 * q) = a1r - u3i, At(i0 + 3 * q) = a1i + u3r;
    }
  }
}

// Over `span` points from re and im, the passes whose blocks of 4h points
// are longer than `from` points and at most `to`; tw is the first pass's.
[[gnu::always_inline]] inline void LanePasses(double* re, double* im, size_t span, size_t from, size_t to, int bits,
                                              const double* tw) {
  if (from == 0 && bits % 2) LoneLanes(re, im, span);
  for (size_t h = FirstHalf(bits); 4 * h <= to; h *= 4) {
    if (4 * h <= from) {
      if (h > 1) tw += 4 * h;
      continue;
    }
    if (h == 1) {
      FirstFusedLanes(re, im, span);
      continue;
    }
    for (size_t base = 0; base < span; base += 4 * h) FusedLanesBlock(re + base * kLanes, im + base * kLanes, tw, h);
    tw += 4 * h;
  }
}

[[gnu::always_inline]] inline void Lanes(double* re, double* im, size_t n, const double* tw) {
  const int bits = Log2(n);
  const size_t chunk = n < kChunk ? n : kChunk;
  for (size_t base = 0; base < n; base += chunk)
    LanePasses(re + base * kLanes, im + base * kLanes, chunk, 0, chunk, bits, tw);
  if (chunk < n) LanePasses(re, im, n, chunk, n, bits, tw);
}

// The passes twice: for any x86-64, and with the wider vectors of AVX2 where
// the processor has them.
void PlainPasses(double* re, double* im, size_t n, const double* tw) { Passes(re, im, n, tw); }
void PlainLanes(double* re, double* im, size_t n, const double* tw) { Lanes(re, im, n, tw); }
#if defined(__x86_64__)
[[gnu::target("avx2")]] void WidePasses(double* re, double* im, size_t n, const double* tw) { Passes(re, im, n, tw); }
[[gnu::target("avx2")]] void WideLanes(double* re, double* im, size_t n, const double* tw) { Lanes(re, im, n, tw); }
#else
void WidePasses(double* re, double* im, size_t n, const double* tw) { Passes(re, im, n, tw); }
void WideLanes(double* re, double* im, size_t n, const double* tw) { Lanes(re, im, n, tw); }
#endif

}  // namespace

#if defined(__x86_64__)
bool fft_lanes::HaveWideVectors() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#else
bool fft_lanes::HaveWideVectors() { return false; }
#endif

bool FftSplitKernel::Init(size_t n) {
  n_ = 0;
  if (n == 0 || (n & (n - 1)) != 0 || n > (size_t{1} << 31)) return false;
  try {
    const int bits = Log2(n);
    reversal_.assign(n, 0);
    for (size_t k = 1; k < n; ++k)
      reversal_[k] = static_cast<uint32_t>((reversal_[k >> 1] >> 1) | ((k & 1) << (bits - 1)));
    twiddles_.clear();
    for (size_t h = FirstHalf(bits); 4 * h <= n; h *= 4) {
      if (h == 1) continue;
      const size_t at = twiddles_.size();
      twiddles_.resize(at + 4 * h);
      for (size_t j = 0; j < h; ++j) {
        const FftComplex w1 = FftRootOfUnity(j, 2 * h), w2 = FftRootOfUnity(j, 4 * h);
        twiddles_[at + j] = w1.real(), twiddles_[at + h + j] = w1.imag();
        twiddles_[at + 2 * h + j] = w2.real(), twiddles_[at + 3 * h + j] = w2.imag();
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  n_ = n;
  return true;
}

void FftSplitKernel::Run(double* re, double* im) const {
  if (n_ < 2) return;
  (fft_lanes::HaveWideVectors() ? WidePasses : PlainPasses)(re, im, n_, twiddles_.data());
}

void FftSplitKernel::RunLanes(double* re, double* im) const {
  if (n_ < 2) return;
  (fft_lanes::HaveWideVectors() ? WideLanes : PlainLanes)(re, im, n_, twiddles_.data());
}
