// How the selected pen draws on a DC: nothing, a cosmetic (one pixel,
// possibly styled) line, or a wide solid stroke.
#pragma once

#include <vector>

#include "win/gdi/Raster.h"
#include "win/gdi/Spans.h"

namespace win::gdi {

struct PenDraw {
  bool none = true;
  bool wide = false;
  int width = 1;  // device pixels
  int style = PS_SOLID;
  bool inside_frame = false;
  uint32_t color = 0;
  uint32_t gap_color = 0;
  bool gaps_painted = false;
  int style_pos = 0;  // carried from segment to segment
};

PenDraw PenFor(const Dc& dc);

// Whether pixel `pos` of a styled line is in a dash (the patterns repeat every 24).
bool DashOn(int style, int pos);

// One cosmetic segment from a to b (b left out), in device pixels.
void CosmeticSegment(Painter& p, PenDraw& pen, POINT a, POINT b);

// Coverage of a wide stroke along device-pixel polylines, as spans.
struct DPoint {
  double x, y;
};
std::vector<Span> WideStroke(const RECT& clip, const std::vector<std::vector<DPoint>>& paths, bool closed,
                             double width);
// The same stroke as the pixels whose centres lie within width / 2 of the
// path; false (nothing written) for points that are not whole or half
// pixels or lie too far out to be followed exactly.
bool ExactWideStroke(const RECT& clip, const std::vector<std::vector<DPoint>>& paths, bool closed, int width,
                     std::vector<Span>* out);
// Spans of the outline of a curve of `kind` with a wide pen; the sweep from a0
// to a1 is left out for a whole ellipse.
std::vector<Span> WideEllipse(const RECT& clip, double cx, double cy, double rx, double ry, double width, double a0,
                              double a1, Curve kind);

void PaintSpans(Painter& p, const std::vector<Span>& spans, const Paint& paint);

}  // namespace win::gdi
