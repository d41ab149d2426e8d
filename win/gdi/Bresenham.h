// The one line generator: the pixels from a to b, b itself left out, as
// LineTo, Polyline, LineDDA and the cosmetic pens all draw them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "win/base.h"

namespace win::gdi {

// f(x, y, i) for step i = 0 .. length-1; steps outside `clip` (when given)
// are skipped without being walked, so far-away lines cost nothing.
template <class F>
void WalkLine(POINT a, POINT b, const RECT* clip, F&& f) {
  int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  bool xmajor = adx >= ady;
  int64_t len = xmajor ? adx : ady;
  if (len == 0) return;
  int64_t minor = xmajor ? ady : adx;
  // Steps whose major coordinate lies inside the clip.
  int64_t first = 0, last = len;  // [first, last)
  if (clip) {
    int64_t lo = xmajor ? clip->left : clip->top, hi = xmajor ? clip->right : clip->bottom;
    int64_t start = xmajor ? a.x : a.y;
    int s = xmajor ? sx : sy;
    int64_t i0, i1;
    if (s > 0) {
      i0 = lo - start;
      i1 = hi - start;
    } else {
      i0 = start - hi + 1;
      i1 = start - lo + 1;
    }
    first = std::max<int64_t>(first, i0);
    last = std::min<int64_t>(last, i1);
    if (first >= last) return;
  }
  // Minor offset of step i: floor((2 i minor + len) / (2 len)).
  int64_t den = 2 * len;
  int64_t num = 2 * first * minor + len;
  int64_t q = num / den, r = num % den;
  int64_t inc = 2 * minor;
  for (int64_t i = first; i < last; ++i) {
    int64_t x, y;
    if (xmajor) {
      x = a.x + sx * i;
      y = a.y + sy * q;
    } else {
      y = a.y + sy * i;
      x = a.x + sx * q;
    }
    if (clip && (x < clip->left || x >= clip->right || y < clip->top || y >= clip->bottom)) {
      // Past the far side of the clip along the minor axis nothing more shows.
      bool beyond = xmajor ? (sy > 0 ? y >= clip->bottom : y < clip->top)
                           : (sx > 0 ? x >= clip->right : x < clip->left);
      if (beyond) return;
    } else {
      f(static_cast<int>(x), static_cast<int>(y), i);
    }
    r += inc;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

}  // namespace win::gdi
