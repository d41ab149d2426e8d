#include <algorithm>
#include <climits>
#include <vector>

#include "win/gdi/Bresenham.h"
#include "win/gdi/CosmeticLine.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/Pen.h"
#include "win/gdi/Raster.h"
#include "win/gdi/Surface.h"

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
    // Upward a .. b-1, downward b+1 .. a, nothing when a = b: chosen without
    // branches, which random data would mispredict.
    for (; i + 1 < n && pts[i + 1].x == x; ++i) {
      const int a = pts[i].y, b = pts[i + 1].y;
      const bool moves = a != b;
      lo = std::min(lo, moves ? std::min(a, b + 1) : INT_MAX);
      hi = std::max(hi, moves ? std::max(a, b - 1) : INT_MIN);
    }
    if (lo <= hi) SolidCosmeticLine(p, color, POINT{x, lo}, POINT{x, hi + 1});
  }
}

// A polyline in device pixels with the pen on the painter.
void StrokeWith(Painter& p, PenDraw& pen, const POINT* pts, size_t n, bool closed) {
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

}  // namespace

// Draws a polyline given in device pixels with the DC's pen.
void StrokeDevicePolyline(Dc& dc, const POINT* pts, size_t n, bool closed) {
  if (n < 2 && !closed) return;
  PenDraw pen = PenFor(dc);
  if (pen.none) return;
  Painter p(dc);
  if (!p.Active()) return;
  StrokeWith(p, pen, pts, n, closed);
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

bool win::DcRecords(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  return dc && dc->recorder;
}

BOOL win::DrawPolylines(HDC hdc, const POINT* points, const int* counts, int runs) {
  Dc* dc = FindDc(hdc);
  if (!dc || !points || !counts) return FALSE;
  if (dc->recorder) {
    for (int i = 0; i < runs; ++i) {
      Polyline(hdc, points, counts[i]);
      points += std::max(0, counts[i]);
    }
    return TRUE;
  }
  size_t total = 0;
  for (int i = 0; i < runs; ++i) total += static_cast<size_t>(std::max(0, counts[i]));
  // Kept from call to call, so that runs do no heap work once warm.
  static thread_local std::vector<POINT> dev;
  dev.resize(total);
  PointsToDevice(dc->s, points, total, dev.data());
  const PenDraw pen = PenFor(*dc);
  if (pen.none) return TRUE;
  Painter p(*dc);
  if (!p.Active()) return TRUE;
  const POINT* run = dev.data();
  for (int i = 0; i < runs; ++i) {
    const int n = std::max(0, counts[i]);
    // A dashed pen starts each run at the start of its pattern, as a call does.
    PenDraw fresh = pen;
    if (n >= 2) StrokeWith(p, fresh, run, static_cast<size_t>(n), false);
    run += n;
  }
  return TRUE;
}

namespace {

int DashBit(const win::DashPixels& d, int64_t phase) { return (d.mask >> (31 - (phase & 31))) & 1; }

// A segment's dash pixels one SetPixel call each: for DCs that record their
// calls or map a unit to more or less than a pixel.
void SetDashPixelsOneByOne(HDC hdc, POINT a, POINT b, win::DashPixels* d) {
  auto put = [&](int x, int y) {
    const int bit = DashBit(*d, d->phase++);
    if (bit || !d->transparentGaps) SetPixel(hdc, x, y, bit ? d->color : d->gap);
  };
  WalkLine(a, b, nullptr, [&](int x, int y, int64_t) { put(x, y); });
  put(b.x, b.y);
}

// The same pixels of a segment painted straight into the surface (a, b in
// device pixels).
void PaintDashPixels(Painter& p, const DashInk& ink, POINT a, POINT b) {
  DashedCosmeticLine(p, ink, a, b);
  const int64_t len = LineGeometry(a, b).len;
  const bool end = (ink.mask >> (31 - ((ink.phase + len) & 31))) & 1;
  if (end || !ink.transparentGaps) p.Pixel(b.x, b.y, end ? ink.on : ink.off);
}

// Whether a unit mapping's move by the origins leaves the point unclamped.
bool Unclamped(POINT v, int64_t sx, int64_t sy) {
  return std::llabs(v.x + sx) <= kDeviceCoordLimit && std::llabs(v.y + sy) <= kDeviceCoordLimit;
}

}  // namespace

void win::SetDashPixels(HDC hdc, const POINT* points, int count, DashPixels* d) {
  if (count < 2) return;
  Dc* dc = FindDc(hdc);
  bool direct = dc && !dc->recorder && UnitMapping(dc->s);
  // ToDevice's move under a unit mapping.
  const int64_t sx = dc ? int64_t{dc->s.viewport_org.x} - dc->s.window_org.x : 0;
  const int64_t sy = dc ? int64_t{dc->s.viewport_org.y} - dc->s.window_org.y : 0;
  for (int i = 0; direct && i < count; ++i) direct = Unclamped(points[i], sx, sy);
  const POINT shift{static_cast<int>(sx), static_cast<int>(sy)};
  if (!direct) {
    for (int i = 0; i + 1 < count; ++i) {
      if (i) --d->phase;  // the shared vertex
      SetDashPixelsOneByOne(hdc, points[i], points[i + 1], d);
    }
    return;
  }
  // SetPixel takes no ROP: the painter copies.
  Painter p(*dc);
  p.SetRop(R2_COPYPEN);
  DashInk ink{d->mask, d->phase, ResolveColor(*dc, d->color), ResolveColor(*dc, d->gap), d->transparentGaps};
  for (int i = 0; i + 1 < count; ++i) {
    const POINT a{points[i].x + shift.x, points[i].y + shift.y}, b{points[i + 1].x + shift.x, points[i + 1].y + shift.y};
    if (p.Active()) PaintDashPixels(p, ink, a, b);
    ink.phase += LineGeometry(a, b).len;
  }
  d->phase = static_cast<int>(ink.phase) + 1;
}

void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data) {
  if (!proc) return;
  WalkLine(POINT{x1, y1}, POINT{x2, y2}, nullptr, [&](int x, int y, int64_t) { proc(x, y, data); });
}
