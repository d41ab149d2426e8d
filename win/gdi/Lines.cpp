#include <algorithm>
#include <climits>
#include <vector>

#include "win/gdi/Bresenham.h"
#include "win/gdi/CosmeticLine.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/Pen.h"

using namespace win::gdi;

namespace win::gdi {
namespace {

// A solid line painted over itself changes nothing under R2_COPYPEN, so a
// run of points in one pixel column paints the union of its segments: one
// stretch of the column from the lowest to the highest pixel they paint
// (each segment its first pixel on, its last point left out). Dense data
// puts hundreds of points in a column.
void SolidCopyPolyline(Painter& p, uint32_t color, const POINT* pts, size_t n) {
  size_t i = 0;
  while (i + 1 < n) {
    const int x = pts[i].x;
    if (pts[i + 1].x != x) {
      SolidCosmeticLine(p, color, pts[i], pts[i + 1]);
      ++i;
      continue;
    }
    int lo = INT_MAX, hi = INT_MIN;
    for (; i + 1 < n && pts[i + 1].x == x; ++i) {
      const int a = pts[i].y, b = pts[i + 1].y;
      if (a < b) lo = std::min(lo, a), hi = std::max(hi, b - 1);
      if (a > b) lo = std::min(lo, b + 1), hi = std::max(hi, a);
    }
    if (lo <= hi) SolidCosmeticLine(p, color, POINT{x, lo}, POINT{x, hi + 1});
  }
}

}  // namespace

// Draws a polyline given in device pixels with the DC's pen.
void StrokeDevicePolyline(Dc& dc, const POINT* pts, size_t n, bool closed) {
  if (n < 2 && !closed) return;
  PenDraw pen = PenFor(dc);
  if (pen.none) return;
  Painter p(dc);
  if (!p.Active()) return;
  if (!pen.wide && pen.style == PS_SOLID && p.Rop() == R2_COPYPEN) {
    SolidCopyPolyline(p, pen.color, pts, n);
    if (closed && n > 1) SolidCosmeticLine(p, pen.color, pts[n - 1], pts[0]);
    return;
  }
  if (!pen.wide) {
    for (size_t i = 1; i < n; ++i) CosmeticSegment(p, pen, pts[i - 1], pts[i]);
    if (closed && n > 1) CosmeticSegment(p, pen, pts[n - 1], pts[0]);
    return;
  }
  std::vector<DPoint> path;
  path.reserve(n);
  for (size_t i = 0; i < n; ++i) path.push_back(DPoint{double(pts[i].x), double(pts[i].y)});
  PaintSpans(p, WideStroke(p.ClipBox(), {path}, closed, pen.width), ColorPaint(pen.color));
}

}  // namespace win::gdi

DWORD MoveTo(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  Record<Op::MoveTo>(*dc, {x, y});
  POINT old = dc->s.pos;
  dc->s.pos = POINT{x, y};
  return MAKELONG(static_cast<unsigned>(old.x), static_cast<unsigned>(old.y));
}

DWORD GetCurrentPosition(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  return MAKELONG(static_cast<unsigned>(dc->s.pos.x), static_cast<unsigned>(dc->s.pos.y));
}

BOOL LineTo(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  POINT from = dc->s.pos;
  dc->s.pos = POINT{x, y};
  if (Record<Op::LineTo>(*dc, {x, y})) return TRUE;
  const POINT dev[2] = {ToDevice(dc->s, from.x, from.y), ToDevice(dc->s, x, y)};
  StrokeDevicePolyline(*dc, dev, 2, false);
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  Dc* dc = FindDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (Record<Op::Polyline>(*dc, {{points, static_cast<size_t>(count)}})) return TRUE;
  std::vector<POINT> dev(static_cast<size_t>(count));
  PointsToDevice(dc->s, points, dev.size(), dev.data());
  StrokeDevicePolyline(*dc, dev.data(), dev.size(), false);
  return TRUE;
}

void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data) {
  if (!proc) return;
  WalkLine(POINT{x1, y1}, POINT{x2, y2}, nullptr, [&](int x, int y, int64_t) { proc(x, y, data); });
}
