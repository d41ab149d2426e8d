#include "win/gdi/CosmeticLine.h"

#include "win/gdi/Bresenham.h"
#include "win/gdi/Rop.h"

namespace win::gdi {
namespace {

// A long line along x used to go to the span painter, which leaves the
// pixels of R2_NOP alone; the pixel painter masks them to 24 bits.
constexpr int64_t kSpanRunLength = 16;

// The row-at-a-time painter for a clip that is not one box, or a
// monochrome surface: spans for long lines along x, pixels otherwise.
void PaintThroughPainter(Painter& p, uint32_t color, POINT a, POINT b, const LineGeometry& g) {
  if (!(g.xmajor && g.len >= kSpanRunLength)) {
    WalkLine(a, b, &p.ClipBox(), [&](int x, int y, int64_t) { p.Pixel(x, y, color); });
    return;
  }
  const Paint ink = ColorPaint(color);
  int row = 0, lo = 0, hi = -1;
  auto flush = [&] {
    if (lo <= hi) p.FillSpan(row, lo, hi + 1, ink);
  };
  WalkLine(a, b, &p.ClipBox(), [&](int x, int y, int64_t) {
    if (lo <= hi && y == row && (x == hi + 1 || x == lo - 1)) {
      lo = std::min(lo, x), hi = std::max(hi, x);
      return;
    }
    flush();
    row = y, lo = hi = x;
  });
  flush();
}

// Steps first .. last-1, every pixel inside the surface: offsets into the
// pixel words move by one along x and by a row's words along y.
template <class Put>
void WriteSteps(const Surface& s, POINT origin, const LineGeometry& g, int64_t first, int64_t last, Put put) {
  auto* bits = reinterpret_cast<uint32_t*>(s.bits);
  const int64_t pitch = s.stride / 4;
  int64_t q, r;
  g.StepState(first, &q, &r);
  const POINT start = g.PixelAt(first);
  int64_t at = (int64_t{start.y} + origin.y) * pitch + start.x + origin.x;
  const int64_t major = g.xmajor ? g.sx : g.sy * pitch, minor = g.xmajor ? g.sy * pitch : g.sx;
  if (g.minor == 0) {
    // Level and upright lines (every bar's edge) never take a minor step.
    for (int64_t i = first; i < last; ++i, at += major) put(bits[at]);
    return;
  }
  const int64_t den = 2 * g.len, inc = 2 * g.minor;
  for (int64_t i = first; i < last; ++i) {
    put(bits[at]);
    at += major;
    r += inc;
    if (r >= den) {
      r -= den;
      at += minor;
    }
  }
}

uint32_t RotateLeft(uint32_t v, unsigned n) {
  n &= 31;
  return n ? (v << n) | (v >> (32 - n)) : v;
}

}  // namespace

void DashedCosmeticLine(Painter& p, const DashInk& ink, POINT a, POINT b) {
  const LineGeometry g(a, b);
  int64_t first = 0, last = g.len;
  // Short pieces of dense data mostly lie inside the clip: no steps to cut.
  const RECT& clip = p.ClipBox();
  const bool inside = std::min(a.x, b.x) >= clip.left && std::max(a.x, b.x) < clip.right &&
                      std::min(a.y, b.y) >= clip.top && std::max(a.y, b.y) < clip.bottom;
  if (!inside) g.ClipSteps(clip, &first, &last);
  if (first >= last) return;
  uint32_t bits = RotateLeft(ink.mask, static_cast<unsigned>((ink.phase + first) & 31));
  Surface* s = p.DirectSurface();
  if (!s || p.Rop() != R2_COPYPEN) {
    WalkLine(a, b, &p.ClipBox(), [&](int x, int y, int64_t) {
      const bool on = bits >> 31;
      bits = RotateLeft(bits, 1);
      if (on || !ink.transparentGaps) p.Pixel(x, y, on ? ink.on : ink.off);
    });
    return;
  }
  const POINT o = p.SurfaceOffset(), u = inside ? a : g.PixelAt(first), v = inside ? b : g.PixelAt(last - 1);
  p.MarkPainted(std::min(u.x, v.x) + o.x, std::min(u.y, v.y) + o.y, std::max(u.x, v.x) + o.x + 1,
                std::max(u.y, v.y) + o.y + 1);
  WriteSteps(*s, o, g, first, last, [&](uint32_t& px) {
    const bool on = bits >> 31;
    bits = RotateLeft(bits, 1);
    if (on)
      px = ink.on;
    else if (!ink.transparentGaps)
      px = ink.off;
  });
}

void SolidCosmeticLine(Painter& p, uint32_t color, POINT a, POINT b) {
  const LineGeometry g(a, b);
  Surface* s = p.DirectSurface();
  if (!s) {
    PaintThroughPainter(p, color, a, b, g);
    return;
  }
  int64_t first, last;
  g.ClipSteps(p.ClipBox(), &first, &last);
  if (first >= last) return;
  const POINT o = p.SurfaceOffset(), u = g.PixelAt(first), v = g.PixelAt(last - 1);
  p.MarkPainted(std::min(u.x, v.x) + o.x, std::min(u.y, v.y) + o.y, std::max(u.x, v.x) + o.x + 1,
                std::max(u.y, v.y) + o.y + 1);
  const int rop = p.Rop();
  if (rop == R2_COPYPEN) {
    WriteSteps(*s, o, g, first, last, [color](uint32_t& px) { px = color; });
  } else if (rop != R2_NOP || !(g.xmajor && g.len >= kSpanRunLength)) {
    WriteSteps(*s, o, g, first, last, [color, rop](uint32_t& px) { px = Rop2(rop, color, px); });
  }
}

}  // namespace win::gdi
