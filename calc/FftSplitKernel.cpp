#include "calc/FftSplitKernel.h"

#include <new>

#include "calc/FftEngine.h"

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

// The passes twice: for any x86-64, and with the wider vectors of AVX2 where
// the processor has them. Neither fuses a multiply into an add, so both give
// the same bits.
void PlainPasses(double* re, double* im, size_t n, const double* tw) { Passes(re, im, n, tw); }
#if defined(__x86_64__)
[[gnu::target("avx2")]] void WidePasses(double* re, double* im, size_t n, const double* tw) { Passes(re, im, n, tw); }
bool HaveWideVectors() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#else
void WidePasses(double* re, double* im, size_t n, const double* tw) { Passes(re, im, n, tw); }
bool HaveWideVectors() { return false; }
#endif

}  // namespace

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
  (HaveWideVectors() ? WidePasses : PlainPasses)(re, im, n_, twiddles_.data());
}
