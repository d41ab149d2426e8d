/*
 * Carries points sixteen lanes at a time between interleaved complex arrays and split real and
 * imaginary arrays, four lanes per vector operation. Both gathers write point k to row
 * reversal[k], the placement FftSplitKernel::RunLanes needs beforehand, while the twiddle and the
 * scatter keep points in their given order. Each loop is written once as an always-inlined body,
 * wrapped in a Plain and a Wide function, and the public entry points choose between the two on
 * each call through HaveWideVectors. No state is kept here: tables and buffers belong to the
 * caller.
 */
#include "calc/FftLaneMoves.h"

#include <algorithm>
#include <type_traits>

#include "calc/FftLanes.h"
#include "calc/FftSplitKernel.h"

namespace {

using fft_lanes::At;
using fft_lanes::kWidth;
using fft_lanes::Lane;

constexpr size_t kLanes = FftSplitKernel::kLanes;
// How many strides ahead a gather or a scatter asks for its points, so
// that their fetches from memory overlap.
constexpr size_t kAhead = 16;

// Asks for the cache lines of kLanes points from p on, to read them or
// (when p may be written) to write them.
template <typename Point>
[[gnu::always_inline]] inline void PrefetchLanes(Point* p) {
  // The constness of Point picks the hint, so a gather from const input asks to read and a scatter
  // into its output asks to write.
  constexpr int kWrite = std::is_const_v<Point> ? 0 : 1;
  const char* first = reinterpret_cast<const char*>(p);
  const char* last = first + kLanes * sizeof(FftComplex) - 1;
  for (const char* line = first; line < last; line += 64) __builtin_prefetch(line, kWrite, 2);
  // p need not start a cache line, so the 256 bytes can touch a fifth one: from 16 bytes into a
  // line, the loop asks at offsets 16, 80, 144 and 208, and the last byte, 271, lies in the next
  // line.
  __builtin_prefetch(last, kWrite, 2);
}

#if defined(__clang__)
// Indices 0 to 3 pick lanes of a, and 4 to 7 lanes of b.
#define QDV_SHUFFLE(a, b, ...) __builtin_shufflevector(a, b, __VA_ARGS__)
#else
#define QDV_SHUFFLE(a, b, ...) __builtin_shuffle(a, b, (LaneIndex){__VA_ARGS__})
#endif
// The mask of __builtin_shuffle must match the shuffled vectors in lane count and lane size, hence
// 64-bit integers beside doubles.
typedef long long LaneIndex __attribute__((vector_size(kWidth * sizeof(long long))));

// kWidth complex values from p, as their real and their imaginary parts.
[[gnu::always_inline]] inline void Split(const FftComplex* p, Lane& re, Lane& im) {
  const double* d = reinterpret_cast<const double*>(p);
  const Lane lo = At(d), hi = At(d + kWidth);
  // lo holds r0 i0 r1 i1 and hi holds r2 i2 r3 i3, so the even indices collect the real parts.
  re = QDV_SHUFFLE(lo, hi, 0, 2, 4, 6);
  im = QDV_SHUFFLE(lo, hi, 1, 3, 5, 7);
}

[[gnu::always_inline]] inline void Join(Lane re, Lane im, FftComplex* p) {
  double* d = reinterpret_cast<double*>(p);
  At(d) = QDV_SHUFFLE(re, im, 0, 4, 1, 5);
  At(d + kWidth) = QDV_SHUFFLE(re, im, 2, 6, 3, 7);
}

[[gnu::always_inline]] inline void Times(Lane& re, Lane& im, Lane wr, Lane wi) {
  // The new real part waits in r because the imaginary part still needs the old re.
  const Lane r = re * wr - im * wi;
  im = re * wi + im * wr;
  re = r;
}

[[gnu::always_inline]] inline void GatherRows(const FftRowGather& g, double* re, double* im) {
  for (size_t k = 0; k < g.count; ++k) {
    const size_t first = g.stride * k;
    const FftComplex* from = g.in + first;
    // Rows starting at or past present are only zeroed, so nothing is fetched for them.
    if (k + kAhead < g.count && first + g.stride * kAhead < g.present) PrefetchLanes(from + g.stride * kAhead);
    double* toRe = re + kLanes * g.reversal[k];
    double* toIm = im + kLanes * g.reversal[k];
    // With stride 32 and present 40, row 1 starts at 32 and has 8 given points, and row 2 starts
    // at 64 and has none. The comparison comes first because present - first would wrap around in
    // unsigned arithmetic.
    const size_t given = first < g.present ? std::min(kLanes, g.present - first) : 0;
    if (given == kLanes) {
      for (size_t b = 0; b < kLanes; b += kWidth) {
        Lane r, i;
        Split(from + b, r, i);
        if (g.pre) {
          Lane wr, wi;
          Split(g.pre + first + b, wr, wi);
          Times(r, i, wr, wi);
        }
        At(toRe + b) = r, At(toIm + b) = i;
      }
      continue;
    }
    // A row cut short goes value by value, since a load of four could read past present; the
    // product uses the same sums as Times.
    for (size_t b = 0; b < given; ++b) {
      FftComplex v = from[b];
      if (g.pre) {
        const FftComplex w = g.pre[first + b];
        v = {v.real() * w.real() - v.imag() * w.imag(), v.real() * w.imag() + v.imag() * w.real()};
      }
      toRe[b] = v.real(), toIm[b] = v.imag();
    }
    // Writing the zeros out means re and im need no clearing before the call.
    for (size_t b = given; b < kLanes; ++b) toRe[b] = toIm[b] = 0;
  }
}

// a[i][j] = a[j][i] for four rows of four lanes.
[[gnu::always_inline]] inline void Transpose(Lane& a0, Lane& a1, Lane& a2, Lane& a3) {
  // t0 becomes a0[0] a1[0] a0[2] a1[2] and t2 the same of a2 and a3; their low halves joined give
  // column 0, their high halves column 2.
  const Lane t0 = QDV_SHUFFLE(a0, a1, 0, 4, 2, 6), t1 = QDV_SHUFFLE(a0, a1, 1, 5, 3, 7);
  const Lane t2 = QDV_SHUFFLE(a2, a3, 0, 4, 2, 6), t3 = QDV_SHUFFLE(a2, a3, 1, 5, 3, 7);
  a0 = QDV_SHUFFLE(t0, t2, 0, 1, 4, 5), a1 = QDV_SHUFFLE(t1, t3, 0, 1, 4, 5);
  a2 = QDV_SHUFFLE(t0, t2, 2, 3, 6, 7), a3 = QDV_SHUFFLE(t1, t3, 2, 3, 6, 7);
}

// One part of one square: lane b of point c to lane c of point to[b].
[[gnu::always_inline]] inline void TransposeSquare(const double* square, double* const* to) {
  for (size_t c = 0; c < kLanes; c += kWidth) {
    for (size_t b = 0; b < kLanes; b += kWidth) {
      // Each 4 x 4 block lands mirrored: for c = 4 and b = 8, lanes 8 to 11 of points 4 to 7
      // become lanes 4 to 7 of points to[8] to to[11]. The destination must not overlap the
      // square, or unread values would be overwritten.
      const double* from = square + c * kLanes + b;
      Lane a0 = At(from), a1 = At(from + kLanes), a2 = At(from + 2 * kLanes), a3 = At(from + 3 * kLanes);
      Transpose(a0, a1, a2, a3);
      At(to[b] + c) = a0, At(to[b + 1] + c) = a1, At(to[b + 2] + c) = a2, At(to[b + 3] + c) = a3;
    }
  }
}

[[gnu::always_inline]] inline void GatherTiles(const FftTileGather& g, double* re, double* im) {
  double* toRe[kLanes];
  double* toIm[kLanes];
  // count must be a multiple of kLanes, because each step reads sixteen entries of reversal.
  for (size_t k = 0; k < g.count; k += kLanes) {
    const size_t at = k / kLanes * g.block;
    for (size_t b = 0; b < kLanes; ++b)
      toRe[b] = re + kLanes * g.reversal[k + b], toIm[b] = im + kLanes * g.reversal[k + b];
    TransposeSquare(g.re + at, toRe);
    TransposeSquare(g.im + at, toIm);
  }
}

[[gnu::always_inline]] inline void TwiddleLanes(const FftTwiddles& t, const double* re, const double* im, double* outRe,
                                                double* outIm) {
  for (size_t m = 0; m < t.count; ++m) {
    const double br = t.blockRe[m], bi = t.blockIm[m];
    for (size_t b = kLanes * m; b < kLanes * (m + 1); b += kWidth) {
      const Lane lr = At(t.lanesRe + b), li = At(t.lanesIm + b);
      Lane r = At(re + b), i = At(im + b);
      // The full twiddle is formed here from one factor per point and one per lane, so no table of
      // the products is needed.
      Times(r, i, lr * br - li * bi, lr * bi + li * br);
      // Both parts are loaded before either is stored, so the output may be the input arrays
      // themselves.
      At(outRe + b) = r, At(outIm + b) = i;
    }
  }
}

[[gnu::always_inline]] inline void ScatterColumns(const double* re, const double* im, const FftComplex* post,
                                                  size_t stride, size_t count, FftComplex* out) {
  for (size_t m = 0; m < count; ++m) {
    FftComplex* to = out + stride * m;
    if (m + kAhead < count) PrefetchLanes(to + stride * kAhead);
    for (size_t c = 0; c < kLanes; c += kWidth) {
      Lane r = At(re + kLanes * m + c), i = At(im + kLanes * m + c);
      if (post) {
        Lane wr, wi;
        Split(post + stride * m + c, wr, wi);
        Times(r, i, wr, wi);
      }
      Join(r, i, to + c);
    }
  }
}

#if defined(__x86_64__)
// The bodies must be inlined into functions carrying this attribute to be compiled for AVX2. It
// does not enable fused multiply-add, which keeps the results equal to the plain form, and such a
// function may run only where HaveWideVectors is true.
#define QDV_WIDE [[gnu::target("avx2")]]
#else
#define QDV_WIDE
#endif
void PlainGather(const FftRowGather& g, double* re, double* im) { GatherRows(g, re, im); }
QDV_WIDE void WideGather(const FftRowGather& g, double* re, double* im) { GatherRows(g, re, im); }
void PlainTiles(const FftTileGather& g, double* re, double* im) { GatherTiles(g, re, im); }
QDV_WIDE void WideTiles(const FftTileGather& g, double* re, double* im) { GatherTiles(g, re, im); }
void PlainTwiddle(const FftTwiddles& t, const double* re, const double* im, double* outRe, double* outIm) {
  TwiddleLanes(t, re, im, outRe, outIm);
}
QDV_WIDE void WideTwiddle(const FftTwiddles& t, const double* re, const double* im, double* outRe, double* outIm) {
  TwiddleLanes(t, re, im, outRe, outIm);
}
void PlainScatter(const double* re, const double* im, const FftComplex* post, size_t stride, size_t count,
                  FftComplex* out) {
  ScatterColumns(re, im, post, stride, count, out);
}
QDV_WIDE void WideScatter(const double* re, const double* im, const FftComplex* post, size_t stride, size_t count,
                          FftComplex* out) {
  ScatterColumns(re, im, post, stride, count, out);
}

}  // namespace

void FftGatherRows(const FftRowGather& gather, double* re, double* im) {
  (fft_lanes::HaveWideVectors() ? WideGather : PlainGather)(gather, re, im);
}

void FftGatherTiles(const FftTileGather& gather, double* re, double* im) {
  (fft_lanes::HaveWideVectors() ? WideTiles : PlainTiles)(gather, re, im);
}

void FftTwiddleLanes(const FftTwiddles& twiddles, const double* re, const double* im, double* outRe, double* outIm) {
  (fft_lanes::HaveWideVectors() ? WideTwiddle : PlainTwiddle)(twiddles, re, im, outRe, outIm);
}

void FftScatterColumns(const double* re, const double* im, const FftComplex* post, size_t stride, size_t count,
                       FftComplex* out) {
  (fft_lanes::HaveWideVectors() ? WideScatter : PlainScatter)(re, im, post, stride, count, out);
}
