#include <vector>

#include "win/gdi/Bresenham.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/Pen.h"

using namespace win::gdi;

namespace win::gdi {

// Draws a polyline given in device pixels with the DC's pen.
void StrokeDevicePolyline(Dc& dc, const POINT* pts, size_t n, bool closed) {
  if (n < 2 && !closed) return;
  PenDraw pen = PenFor(dc);
  if (pen.none) return;
  Painter p(dc);
  if (!p.Active()) return;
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
  for (int i = 0; i < count; ++i) dev[static_cast<size_t>(i)] = ToDevice(dc->s, points[i].x, points[i].y);
  StrokeDevicePolyline(*dc, dev.data(), dev.size(), false);
  return TRUE;
}

void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data) {
  if (!proc) return;
  WalkLine(POINT{x1, y1}, POINT{x2, y2}, nullptr, [&](int x, int y, int64_t) { proc(x, y, data); });
}
