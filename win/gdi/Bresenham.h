// The one line generator: the pixels from a to b, b itself left out, as
// LineTo, Polyline, LineDDA and the cosmetic pens all draw them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "win/base.h"

namespace win::gdi {

// Step i (0 .. len-1) of a line moves i pixels along its major axis and
// q(i) = floor((2 i minor + len) / (2 len)) along the other.
struct LineGeometry {
  POINT a;
  int64_t len, minor;
  int sx, sy;
  bool xmajor;

  // Below this, products of two values fit in 64 bits.
  static constexpr int64_t kNarrow = int64_t{1} << 30;

  LineGeometry(POINT from, POINT to) : a(from) {
    const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    xmajor = adx >= ady;
    len = xmajor ? adx : ady;
    minor = xmajor ? ady : adx;
  }
  // The first step whose minor offset is at least k (len when none is).
  int64_t FirstStepAt(int64_t k) const {
    if (k <= 0) return 0;
    if (minor == 0) return len;
    // q(i) >= k  <=>  2 i minor >= (2 k - 1) len.
    const int64_t den = 2 * minor;
    if (k < kNarrow && len < kNarrow) return std::min((((2 * k - 1) * len) + den - 1) / den, len);
    const __int128 num = static_cast<__int128>(2 * k - 1) * len;
    return static_cast<int64_t>(std::min<__int128>((num + den - 1) / den, len));
  }
  // Step i's minor offset q and the remainder the walk carries from it.
  void StepState(int64_t i, int64_t* q, int64_t* r) const {
    if (i == 0) {
      // (0 + len) / (2 len): most lines start at their first step.
      *q = 0, *r = len;
      return;
    }
    if (i < kNarrow && minor < kNarrow) {
      const int64_t num = 2 * i * minor + len;
      *q = num / (2 * len), *r = num % (2 * len);
      return;
    }
    const __int128 num = static_cast<__int128>(2 * i) * minor + len;
    *q = static_cast<int64_t>(num / (2 * len));
    *r = static_cast<int64_t>(num % (2 * len));
  }
  // Step i's pixel.
  POINT PixelAt(int64_t i) const {
    int64_t q, r;
    StepState(i, &q, &r);
    return xmajor ? POINT{static_cast<int>(a.x + sx * i), static_cast<int>(a.y + sy * q)}
                  : POINT{static_cast<int>(a.x + sx * q), static_cast<int>(a.y + sy * i)};
  }
  // The steps [*first, *last) whose pixels lie inside the clip; a line
  // crosses a rectangle in one run.
  void ClipSteps(const RECT& clip, int64_t* first, int64_t* last) const {
    const int64_t lo = xmajor ? clip.left : clip.top, hi = xmajor ? clip.right : clip.bottom;
    const int64_t start = xmajor ? a.x : a.y;
    const int s = xmajor ? sx : sy;
    int64_t i0 = s > 0 ? lo - start : start - hi + 1, i1 = s > 0 ? hi - start : start - lo + 1;
    // The minor offsets inside the clip: k0 <= q(i) <= k1.
    const int64_t mlo = xmajor ? clip.top : clip.left, mhi = xmajor ? clip.bottom : clip.right;
    const int64_t m0 = xmajor ? a.y : a.x;
    const int t = xmajor ? sy : sx;
    const int64_t k0 = t > 0 ? mlo - m0 : m0 - mhi + 1, k1 = t > 0 ? mhi - 1 - m0 : m0 - mlo;
    if (k1 < 0) {
      *first = *last = 0;
      return;
    }
    i0 = std::max(i0, FirstStepAt(k0));
    i1 = std::min(i1, FirstStepAt(k1 + 1));
    *first = std::max<int64_t>(i0, 0);
    *last = std::max(*first, std::min(i1, len));
  }
};

// f(x, y, i) for step i = 0 .. length-1; steps outside `clip` (when given)
// are skipped without being walked, so far-away lines cost nothing.
template <class F>
void WalkLine(POINT a, POINT b, const RECT* clip, F&& f) {
  const LineGeometry g(a, b);
  int64_t first = 0, last = g.len;  // [first, last)
  if (clip) g.ClipSteps(*clip, &first, &last);
  if (first >= last) return;
  const int64_t den = 2 * g.len, inc = 2 * g.minor;
  int64_t q, r;
  g.StepState(first, &q, &r);
  for (int64_t i = first; i < last; ++i) {
    if (g.xmajor)
      f(static_cast<int>(a.x + g.sx * i), static_cast<int>(a.y + g.sy * q), i);
    else
      f(static_cast<int>(a.x + g.sx * q), static_cast<int>(a.y + g.sy * i), i);
    r += inc;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

}  // namespace win::gdi
