// Filled shapes: the interior from the span generator painted with the brush,
// the outline with the pen, never the same pixel twice.
#include <cmath>

#include "win/gdi/Bresenham.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/Pen.h"
#include "win/gdi/Spans.h"

using namespace win::gdi;

namespace win::gdi {

void PaintRegion(Painter& p, const Region& r, const Paint& paint) {
  int n = 0;
  const pixman_box32_t* b = r.Boxes(&n);
  for (int i = 0; i < n; ++i)
    for (int y = b[i].y1; y < b[i].y2; ++y) p.FillSpan(y, b[i].x1, b[i].x2, paint);
}

namespace {

// Clip box grown so that shapes cut by it keep their true boundary.
RECT Grown(const RECT& r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

Region CosmeticOutlinePixels(Painter& p, PenDraw& pen, const std::vector<POINT>& pts, bool closed,
                             Region* gaps) {
  std::vector<Span> on, off;
  const RECT& clip = p.ClipBox();
  auto walk = [&](POINT a, POINT b) {
    int64_t len = std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y));
    int start = pen.style_pos;
    WalkLine(a, b, &clip, [&](int x, int y, int64_t i) {
      bool dash_on = pen.style == PS_SOLID || DashOn(pen.style, static_cast<int>((start + i) % 24));
      (dash_on ? on : off).push_back(Span{y, x, x + 1});
    });
    pen.style_pos = static_cast<int>((start + len) % 24);
  };
  for (size_t i = 1; i < pts.size(); ++i) walk(pts[i - 1], pts[i]);
  if (closed && pts.size() > 1) walk(pts.back(), pts.front());
  Region r = Region::FromSpans(on);
  if (gaps) {
    *gaps = Region::FromSpans(off);
    gaps->Subtract(r);
  }
  return r;
}

// Paints interior and outline; the outline wins where they meet.
void Compose(Dc& dc, Painter& p, Region interior, const Region& outline, const Region& gaps,
             const PenDraw& pen) {
  interior.Subtract(outline);
  interior.Subtract(gaps);
  PaintRegion(p, interior, BrushPaint(dc, dc.s.brush));
  if (pen.none) return;
  PaintRegion(p, outline, ColorPaint(pen.color));
  if (pen.gaps_painted) PaintRegion(p, gaps, ColorPaint(pen.gap_color));
}

bool Start(HDC hdc, Dc** out) {
  *out = FindDc(hdc);
  return *out != nullptr;
}

}  // namespace
}  // namespace win::gdi

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc;
  if (!Start(hdc, &dc)) return FALSE;
  if (Record<Op::Rectangle>(*dc, {{left, top, right, bottom}})) return TRUE;
  RECT r = RectToDevice(dc->s, left, top, right, bottom);
  if (dc->in_path) {
    std::vector<Span> area;
    for (int y = r.top; y < r.bottom; ++y) area.push_back(Span{y, r.left, r.right});
    AddToPath(*dc, area);
    return TRUE;
  }
  Painter p(*dc);
  if (!p.Active() || r.left == r.right || r.top == r.bottom) return TRUE;
  PenDraw pen = PenFor(*dc);
  Paint brush = BrushPaint(*dc, dc->s.brush);
  const RECT& c = p.ClipBox();
  auto fill = [&](RECT f, const Paint& paint) {
    int y0 = std::max(f.top, c.top), y1 = std::min(f.bottom, c.bottom);
    for (int y = y0; y < y1; ++y) p.FillSpan(y, f.left, f.right, paint);
  };
  if (pen.none) {
    fill(r, brush);
    return TRUE;
  }
  if (!pen.wide && pen.style == PS_SOLID) {
    Paint ink = ColorPaint(pen.color);
    fill(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, brush);
    fill(RECT{r.left, r.top, r.right, r.top + 1}, ink);
    if (r.bottom - 1 > r.top) fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, ink);
    fill(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, ink);
    if (r.right - 1 > r.left) fill(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, ink);
    return TRUE;
  }
  Region interior(r);
  interior.Intersect(c);
  Region outline, gaps;
  if (!pen.wide) {
    std::vector<POINT> pts{{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    outline = CosmeticOutlinePixels(p, pen, pts, true, &gaps);
  } else {
    double inset = pen.inside_frame ? pen.width / 2.0 : 0;
    double l = r.left + inset, t = r.top + inset, rr = r.right - 1 - inset, b = r.bottom - 1 - inset;
    outline = Region::FromSpans(WideStroke(c, {{{l, t}, {rr, t}, {rr, b}, {l, b}}}, true, pen.width));
  }
  Compose(*dc, p, std::move(interior), outline, gaps, pen);
  return TRUE;
}

namespace {

bool RecordCurve(Dc& dc, Curve kind, const RECT& box, POINT start, POINT end) {
  switch (kind) {
    case Curve::Ellipse:
      return Record<Op::Ellipse>(dc, {box});
    case Curve::Arc:
      return Record<Op::Arc>(dc, {box, start, end});
    case Curve::Chord:
      return Record<Op::Chord>(dc, {box, start, end});
    case Curve::Pie:
      return Record<Op::Pie>(dc, {box, start, end});
  }
  return false;
}

BOOL DrawCurve(HDC hdc, Curve kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (RecordCurve(*dc, kind, RECT{left, top, right, bottom}, POINT{xs, ys}, POINT{xe, ye})) return TRUE;
  RECT r = RectToDevice(dc->s, left, top, right, bottom);
  POINT s = ToDevice(dc->s, xs, ys), e = ToDevice(dc->s, xe, ye);
  bool full = kind == Curve::Ellipse || (s.x == e.x && s.y == e.y);
  if (dc->in_path && kind != Curve::Arc) {
    RECT page{0, 0, dc->caps.horzres, dc->caps.vertres};
    AddToPath(*dc, full ? EllipseSpans(r, page) : SectorSpans(r, s, e, kind, page));
    return TRUE;
  }
  Painter p(*dc);
  if (!p.Active() || r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
  PenDraw pen = PenFor(*dc);
  if (pen.inside_frame && pen.wide) {
    int in = pen.width / 2;
    r = RECT{r.left + in, r.top + in, r.right - in, r.bottom - in};
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  }
  // Rows beyond the clip still shape the boundary at its edge: grow by one.
  RECT clip = Grown(p.ClipBox(), 1);
  std::vector<Span> spans;
  if (full) spans = EllipseSpans(r, clip);
  else
    spans = SectorSpans(r, s, e, kind, clip);
  Region shape = Region::FromSpans(spans);
  Region outline;
  if (!pen.none && !pen.wide) {
    if (kind == Curve::Arc && !full) {
      // The arc is the part of the ellipse's boundary inside the sweep.
      outline = Boundary(Region::FromSpans(EllipseSpans(r, clip)));
      outline.Intersect(shape);
    } else {
      outline = Boundary(shape);
    }
  } else if (!pen.none) {
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double rx = (r.right - r.left - 1) / 2.0, ry = (r.bottom - r.top - 1) / 2.0;
    double a0 = 0, a1 = 0;
    SweepAngles(r, s, e, &a0, &a1);
    Curve closed = full ? Curve::Ellipse : kind;
    outline = Region::FromSpans(WideEllipse(p.ClipBox(), cx, cy, rx, ry, pen.width, a0, a1, closed));
  }
  Region interior = kind == Curve::Arc ? Region() : shape;
  interior.Intersect(p.ClipBox());
  outline.Intersect(p.ClipBox());
  Compose(*dc, p, std::move(interior), outline, Region(), pen);
  return TRUE;
}

}  // namespace

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) { return DrawCurve(hdc, Curve::Ellipse, l, t, r, b, 0, 0, 0, 0); }
BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawCurve(hdc, Curve::Arc, l, t, r, b, xs, ys, xe, ye);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawCurve(hdc, Curve::Pie, l, t, r, b, xs, ys, xe, ye);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawCurve(hdc, Curve::Chord, l, t, r, b, xs, ys, xe, ye);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (Record<Op::RoundRect>(*dc, {{left, top, right, bottom}, w, h})) return TRUE;
  RECT r = RectToDevice(dc->s, left, top, right, bottom);
  Painter p(*dc);
  if (!p.Active() || r.right <= r.left || r.bottom <= r.top) return TRUE;
  PenDraw pen = PenFor(*dc);
  Region shape = Region::FromSpans(RoundRectSpans(r, DeviceWidth(dc->s, w), DeviceHeight(dc->s, h), Grown(p.ClipBox(), 1)));
  Region outline = pen.none ? Region() : Boundary(shape);
  shape.Intersect(p.ClipBox());
  outline.Intersect(p.ClipBox());
  Compose(*dc, p, std::move(shape), outline, Region(), pen);
  return TRUE;
}

namespace {

BOOL DrawPolygons(Dc& dc, const POINT* points, const int* counts, int polygons) {
  int total = 0;
  for (int k = 0; k < polygons; ++k) {
    if (counts[k] < 2) return FALSE;
    total += counts[k];
  }
  std::vector<POINT> dev(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) dev[static_cast<size_t>(i)] = ToDevice(dc.s, points[i].x, points[i].y);
  if (dc.in_path) {
    AddToPath(dc, PolygonSpans(dev.data(), counts, polygons, dc.s.fill_mode, RECT{0, 0, dc.caps.horzres, dc.caps.vertres}));
    return TRUE;
  }
  Painter p(dc);
  if (!p.Active()) return TRUE;
  PenDraw pen = PenFor(dc);
  Region interior = Region::FromSpans(PolygonSpans(dev.data(), counts, polygons, dc.s.fill_mode, p.ClipBox()));
  Region outline, gaps;
  if (!pen.none) {
    size_t at = 0;
    std::vector<std::vector<DPoint>> wide;
    for (int k = 0; k < polygons; ++k) {
      std::vector<POINT> ring(dev.begin() + static_cast<long>(at), dev.begin() + static_cast<long>(at) + counts[k]);
      at += static_cast<size_t>(counts[k]);
      if (!pen.wide) {
        Region g;
        outline.Unite(CosmeticOutlinePixels(p, pen, ring, true, &g));
        gaps.Unite(g);
      } else {
        std::vector<DPoint> d;
        for (const POINT& q : ring) d.push_back(DPoint{double(q.x), double(q.y)});
        wide.push_back(std::move(d));
      }
    }
    if (pen.wide) outline = Region::FromSpans(WideStroke(p.ClipBox(), wide, true, pen.width));
    gaps.Subtract(outline);
  }
  Compose(dc, p, std::move(interior), outline, gaps, pen);
  return TRUE;
}

}  // namespace

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  Dc* dc = FindDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (Record<Op::Polygon>(*dc, {{points, static_cast<size_t>(count)}})) return TRUE;
  return DrawPolygons(*dc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons) {
  Dc* dc = FindDc(hdc);
  if (!dc || !points || !counts || polygons < 1) return FALSE;
  if (dc->recorder) {
    size_t total = 0;
    for (int k = 0; k < polygons; ++k) total += static_cast<size_t>(std::max(0, counts[k]));
    if (Record<Op::PolyPolygon>(*dc, {{points, total}, {counts, static_cast<size_t>(polygons)}})) return TRUE;
  }
  return DrawPolygons(*dc, points, counts, polygons);
}

// ---- Rectangles with a given brush --------------------------------------------------

namespace {

void FillDeviceRect(Painter& p, RECT r, const Paint& paint) {
  const RECT& c = p.ClipBox();
  int y0 = std::max(r.top, c.top), y1 = std::min(r.bottom, c.bottom);
  for (int y = y0; y < y1; ++y) p.FillSpan(y, r.left, r.right, paint);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* dc = FindDc(hdc);
  if (!dc || !rect || !FindBrush(brush)) return 0;
  if (Record<Op::FillRect>(*dc, {*rect, brush})) return 1;
  // FillRect paints with the brush as given, whatever the ROP2.
  RECT r = RectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  Painter p(*dc);
  p.SetRop(R2_COPYPEN);
  FillDeviceRect(p, r, BrushPaint(*dc, brush));
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* dc = FindDc(hdc);
  if (!dc || !rect || !FindBrush(brush)) return 0;
  if (Record<Op::FrameRect>(*dc, {*rect, brush})) return 1;
  RECT r = RectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  Painter p(*dc);
  p.SetRop(R2_COPYPEN);
  Paint paint = BrushPaint(*dc, brush);
  FillDeviceRect(p, RECT{r.left, r.top, r.right, r.top + 1}, paint);
  if (r.bottom - 1 > r.top) FillDeviceRect(p, RECT{r.left, r.bottom - 1, r.right, r.bottom}, paint);
  FillDeviceRect(p, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, paint);
  if (r.right - 1 > r.left) FillDeviceRect(p, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, paint);
  return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
  Dc* dc = FindDc(hdc);
  if (!dc || !rect) return;
  if (Record<Op::InvertRect>(*dc, {*rect})) return;
  RECT r = RectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  Painter p(*dc);
  p.SetRop(R2_NOT);
  FillDeviceRect(p, r, ColorPaint(0));
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
  Dc* dc = FindDc(hdc);
  if (!dc || !rect) return;
  if (Record<Op::DrawFocusRect>(*dc, {*rect})) return;
  RECT r = RectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  if (r.right <= r.left || r.bottom <= r.top) return;
  // A dotted frame inverted every other pixel, so drawing it again removes it.
  Painter p(*dc);
  p.SetRop(R2_XORPEN);
  std::vector<Span> dots;
  for (int x = r.left; x < r.right; ++x) {
    if (((x - r.left) & 1) == 0) dots.push_back(Span{r.top, x, x + 1});
    if (r.bottom - 1 > r.top && ((x - r.left + r.bottom - 1 - r.top) & 1) == 0)
      dots.push_back(Span{r.bottom - 1, x, x + 1});
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    if (((y - r.top) & 1) == 0) dots.push_back(Span{y, r.left, r.left + 1});
    if (r.right - 1 > r.left && ((y - r.top + r.right - 1 - r.left) & 1) == 0)
      dots.push_back(Span{y, r.right - 1, r.right});
  }
  PaintSpans(p, dots, ColorPaint(kWhite));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Dc* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  if (Record<Op::SetPixel>(*dc, {x, y, color})) return color;
  POINT d = ToDevice(dc->s, x, y);
  Painter p(*dc);
  if (!p.Visible(d.x, d.y)) return CLR_INVALID;
  p.SetRop(R2_COPYPEN);
  uint32_t px = ResolveColor(*dc, color);
  p.Pixel(d.x, d.y, px);
  return PixelToColor(px);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (!dc || !dc->surface) return CLR_INVALID;
  POINT d = ToDevice(dc->s, x, y);
  Painter p(*dc);
  if (!p.Visible(d.x, d.y)) return CLR_INVALID;
  return PixelToColor(dc->surface->Get(d.x + dc->origin.x, d.y + dc->origin.y));
}
