/*
 * Turns a DC's selected pen into a PenDraw and draws one-pixel lines with it. PenFor chooses
 * between nothing, a cosmetic line and a wide one; CosmeticSegment paints the cosmetic kind,
 * asking DashOn about styled pens. The dash position lives in the PenDraw, so the segments of one
 * polyline must share that object and come in order.
 */
#include "win/gdi/Pen.h"

#include "win/gdi/Bresenham.h"
#include "win/gdi/CosmeticLine.h"
#include "win/gdi/Mapping.h"

namespace win::gdi {
namespace {

// Dash patterns in device pixels: on, off, on, off ...
struct Pattern {
  int n;
  int run[6];
};
// Indexed by the PS_ style number, so the order must stay. The runs of a styled pen add up to 24
// or, for the dot, to 6, which divides 24.
const Pattern kPatterns[] = {
    {0, {}},                      // solid
    {2, {18, 6}},                 // dash
    {2, {3, 3}},                  // dot
    {4, {9, 6, 3, 6}},            // dash dot
    {6, {9, 3, 3, 3, 3, 3}},      // dash dot dot
};

}  // namespace

// For PS_DASHDOT at 16, taking off the runs 9 and 6 leaves 1, inside the third run, which is a
// dash.
bool DashOn(int style, int pos) {
  if (style < PS_DASH || style > PS_DASHDOTDOT) return true;
  const Pattern& p = kPatterns[style];
  int period = 0;
  for (int i = 0; i < p.n; ++i) period += p.run[i];
  pos %= period;
  for (int i = 0; i < p.n; ++i) {
    if (pos < p.run[i]) return (i & 1) == 0;
    pos -= p.run[i];
  }
  return true;
}

PenDraw PenFor(const Dc& dc) {
  PenDraw d;
  PenObject* pen = FindPen(dc.s.pen);
  if (!pen || pen->style == PS_NULL) return d;
  d.none = false;
  d.color = ResolveColor(dc, pen->color);
  d.width = std::max(1, DeviceWidth(dc.s, pen->width));
  d.wide = d.width > 1;
  d.inside_frame = pen->style == PS_INSIDEFRAME;
  // A styled pen wider than one device pixel draws solid.
  d.style = (pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT && !d.wide) ? pen->style : PS_SOLID;
  d.gaps_painted = dc.s.bk_mode == OPAQUE;
  d.gap_color = ResolveColor(dc, dc.s.bk_color);
  return d;
}

void CosmeticSegment(Painter& p, PenDraw& pen, POINT a, POINT b) {
  if (pen.style == PS_SOLID) {
    SolidCosmeticLine(p, pen.color, a, b);
  } else {
    const RECT& clip = p.ClipBox();
    int64_t len = std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y));
    int start = pen.style_pos;
    WalkLine(a, b, &clip, [&](int x, int y, int64_t i) {
      if (DashOn(pen.style, static_cast<int>((start + i) % 24)))
        p.Pixel(x, y, pen.color);
      else if (pen.gaps_painted)
        p.Pixel(x, y, pen.gap_color);
    });
    // Counted from the end points, not from the pixels painted, so clipping does not shift the
    // next segment's dashes: from 20, a segment of 10 leaves 6.
    pen.style_pos = static_cast<int>((start + len) % 24);
  }
}

void PaintSpans(Painter& p, const std::vector<Span>& spans, const Paint& paint) { p.FillSpans(spans, paint); }

}  // namespace win::gdi
