// Filled shapes: the interior from the span generator painted with the brush,
// the outline with the pen, never the same pixel twice.
#include <cmath>

#include "win/gdi/Bresenham.h"
#include "win/gdi/CosmeticLine.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/Pen.h"
#include "win/gdi/SpanRows.h"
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

void FillDeviceRect(Painter& p, RECT r, const Paint& paint) {
  const RECT& c = p.ClipBox();
  p.FillBox(RECT{r.left, std::max(r.top, c.top), r.right, std::min(r.bottom, c.bottom)}, paint);
}

// The box's one-pixel frame: its top and bottom rows and the columns between,
// each pixel once.
void FrameBox(Painter& p, const RECT& r, const Paint& paint) {
  FillDeviceRect(p, RECT{r.left, r.top, r.right, r.top + 1}, paint);
  if (r.bottom - 1 > r.top) FillDeviceRect(p, RECT{r.left, r.bottom - 1, r.right, r.bottom}, paint);
  FillDeviceRect(p, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, paint);
  if (r.right - 1 > r.left) FillDeviceRect(p, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, paint);
}

// The pixel lists of one shape, kept between calls so that filling many small
// shapes does no heap work; a shape drawn while another is being drawn (a
// hook of the screen) takes lists of its own.
struct ShapeLists {
  // `taken` (every outline pixel) is kept apart only where the outline has
  // gaps; otherwise it is `on`.
  std::vector<Span> interior, on, off, taken;
  bool gaps = false;
  std::vector<POINT> dev;
  PixelSet pixels;
  bool busy = false;
};
thread_local ShapeLists g_lists;

class Lists {
 public:
  Lists() : l_(g_lists.busy ? own_ : g_lists) {
    l_.busy = true;
    l_.interior.clear(), l_.on.clear(), l_.off.clear(), l_.taken.clear();
    l_.gaps = false;
  }
  ~Lists() { l_.busy = false; }
  ShapeLists* operator->() { return &l_; }

 private:
  ShapeLists own_;
  ShapeLists& l_;
};

// The cosmetic pen's pixels along the points, dashes and gaps apart.
void CosmeticOutlinePixels(Painter& p, PenDraw& pen, const POINT* pts, size_t n, bool closed, PixelSet* out) {
  const RECT& clip = p.ClipBox();
  auto walk = [&](POINT a, POINT b) {
    int64_t len = std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y));
    int start = pen.style_pos;
    WalkLine(a, b, &clip, [&](int x, int y, int64_t i) {
      out->Add(x, y, pen.style == PS_SOLID || DashOn(pen.style, static_cast<int>((start + i) % 24)));
    });
    pen.style_pos = static_cast<int>((start + len) % 24);
  };
  for (size_t i = 1; i < n; ++i) walk(pts[i - 1], pts[i]);
  if (closed && n > 1) walk(pts[n - 1], pts[0]);
}

// The outline of a wide pen: dash pixels only, no gaps.
void WideOutline(Lists& l, std::vector<Span> spans) { l->on = std::move(spans); }

// Paints interior and outline; the outline wins where they meet, and each
// pixel is painted once, whatever the ROP.
void Compose(Dc& dc, Painter& p, Lists& l, const PenDraw& pen) {
  Paint brush = BrushPaint(dc, dc.s.brush);
  const std::vector<Span>& taken = l->gaps ? l->taken : l->on;
  if (!brush.none && taken.empty())
    p.FillSpans(l->interior, brush);
  else if (!brush.none)
    SubtractSpans(l->interior, taken, [&](int y, int x0, int x1) { p.FillSpan(y, x0, x1, brush); });
  if (pen.none) return;
  PaintSpans(p, l->on, ColorPaint(pen.color));
  if (pen.gaps_painted) PaintSpans(p, l->off, ColorPaint(pen.gap_color));
}

// The cosmetic outline's pixels sorted into the lists.
void SortOutline(Lists& l) {
  l->pixels.Sort(&l->on, &l->off, &l->taken);
  l->gaps = !l->taken.empty();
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
  if (pen.none) {
    FillDeviceRect(p, r, brush);
    return TRUE;
  }
  if (!pen.wide && pen.style == PS_SOLID) {
    FillDeviceRect(p, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, brush);
    FrameBox(p, r, ColorPaint(pen.color));
    return TRUE;
  }
  Lists l;
  RectSpans(r, c, &l->interior);
  if (!pen.wide) {
    POINT pts[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    l->pixels.Reset(c);
    CosmeticOutlinePixels(p, pen, pts, 4, true, &l->pixels);
    SortOutline(l);
  } else {
    double inset = pen.inside_frame ? pen.width / 2.0 : 0;
    double l0 = r.left + inset, t = r.top + inset, rr = r.right - 1 - inset, b = r.bottom - 1 - inset;
    WideOutline(l, WideStroke(c, {{{l0, t}, {rr, t}, {rr, b}, {l0, b}}}, true, pen.width));
  }
  Compose(*dc, p, l, pen);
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
  Lists l;
  if (pen.none && full && kind != Curve::Arc) {
    // Only the interior (a wide line's round dots): its spans, straight out.
    EllipseSpans(r, clip, &l->interior);
    Compose(*dc, p, l, pen);
    return TRUE;
  }
  std::vector<Span> shape = full ? EllipseSpans(r, clip) : SectorSpans(r, s, e, kind, clip);
  if (!pen.none && !pen.wide) {
    if (kind == Curve::Arc && !full) {
      // The arc is the part of the ellipse's boundary inside the sweep.
      IntersectSpans(BoundarySpans(EllipseSpans(r, clip)), shape, [&](int y, int x0, int x1) {
        l->on.push_back(Span{y, x0, x1});
      });
    } else {
      l->on = BoundarySpans(shape);
    }
  } else if (!pen.none) {
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double rx = (r.right - r.left - 1) / 2.0, ry = (r.bottom - r.top - 1) / 2.0;
    double a0 = 0, a1 = 0;
    SweepAngles(r, s, e, &a0, &a1);
    Curve closed = full ? Curve::Ellipse : kind;
    l->on = WideEllipse(p.ClipBox(), cx, cy, rx, ry, pen.width, a0, a1, closed);
  }
  if (kind != Curve::Arc) l->interior = std::move(shape);
  Compose(*dc, p, l, pen);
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
  Lists l;
  l->interior = RoundRectSpans(r, DeviceWidth(dc->s, w), DeviceHeight(dc->s, h), Grown(p.ClipBox(), 1));
  if (!pen.none) l->on = BoundarySpans(l->interior);
  Compose(*dc, p, l, pen);
  return TRUE;
}

namespace {

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The ring's corners: its points without repeats (the closing one too) and
// without those in the middle of a level or upright edge, which add no pixel
// to the edges' walk or the interior. The number left, 0 for more than
// kRingMost points.
constexpr int kRingMost = 8;
int RingCorners(const POINT* p, int n, POINT* out) {
  if (n > kRingMost) return 0;
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (m == 0 || !Same(out[m - 1], p[i])) out[m++] = p[i];
  while (m > 1 && Same(out[m - 1], out[0])) --m;
  for (int i = 0; m > 2 && i < m;) {
    const POINT a = out[(i + m - 1) % m], b = out[i], c = out[(i + 1) % m];
    const bool level = a.y == b.y && b.y == c.y && (b.x > a.x) == (c.x > b.x);
    const bool upright = a.x == b.x && b.x == c.x && (b.y > a.y) == (c.y > b.y);
    if (!level && !upright) {
      ++i;
      continue;
    }
    for (int j = i; j + 1 < m; ++j) out[j] = out[j + 1];
    --m, i = 0;
  }
  return m;
}

// Points that are the corners of a box in turn, either way round from any
// corner, or the two ends of a level or upright segment (a box flattened to
// it, drawn there and back), once repeats and points along an edge are left
// out: `box` holds the corner pixels, right and bottom included.
bool CornersOfBox(const POINT* p, int n, RECT* box) {
  POINT q[kRingMost];
  const int m = RingCorners(p, n, q);
  POINT far;
  if (m == 1 || m == 2) {
    far = q[m - 1];
    if (q[0].x != far.x && q[0].y != far.y) return false;
  } else if (m == 4) {
    const bool across = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
    const bool down = q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y;
    if (!across && !down) return false;
    far = q[2];
  } else {
    return false;
  }
  *box = RECT{std::min(q[0].x, far.x), std::min(q[0].y, far.y), std::max(q[0].x, far.x), std::max(q[0].y, far.y)};
  // The frame reaches one past the far corner.
  return box->right < INT32_MAX && box->bottom < INT32_MAX;
}

// A box polygon without pen or with a solid 1-px one, straight out as rows:
// its interior covers the corners' columns and rows, far ones left out, and
// its edges' line pixels are the frame of the box one wider and taller, which
// a single point does not have. The same pixels as the general passes.
void PaintCornerBox(Dc& dc, Painter& p, const RECT& box, const PenDraw& pen) {
  const Paint brush = BrushPaint(dc, dc.s.brush);
  if (pen.none) {
    FillDeviceRect(p, box, brush);
    return;
  }
  if (box.left == box.right && box.top == box.bottom) return;
  const RECT frame{box.left, box.top, box.right + 1, box.bottom + 1};
  FillDeviceRect(p, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, brush);
  FrameBox(p, frame, ColorPaint(pen.color));
}

// ROPs whose result ignores the pixel painted over: a pixel painted by the
// brush and then the pen, or by the pen twice, ends as painted by the pen once.
bool PaintsOver(int rop) { return rop == R2_COPYPEN || rop == R2_NOTCOPYPEN || rop == R2_BLACK || rop == R2_WHITE; }

// Under such a ROP a solid 1-px outline needs no pixel sort: the interior is
// painted whole, then each closed ring's edges straight over it, the same
// pixels the outline's collection would give.
void PaintInteriorThenEdges(Dc& dc, Painter& p, Lists& l, const POINT* ring, const int* counts, int polygons,
                            uint32_t color) {
  const Paint brush = BrushPaint(dc, dc.s.brush);
  if (!brush.none) p.FillSpans(l->interior, brush);
  for (int k = 0; k < polygons; ++k) {
    const int n = counts[k];
    for (int i = 1; i < n; ++i) SolidCosmeticLine(p, color, ring[i - 1], ring[i]);
    SolidCosmeticLine(p, color, ring[n - 1], ring[0]);
    ring += n;
  }
}

BOOL DrawPolygons(Dc& dc, const POINT* points, const int* counts, int polygons) {
  int total = 0;
  for (int k = 0; k < polygons; ++k) {
    if (counts[k] < 2) return FALSE;
    total += counts[k];
  }
  Lists l;
  std::vector<POINT>& dev = l->dev;
  dev.resize(static_cast<size_t>(total));
  PointsToDevice(dc.s, points, dev.size(), dev.data());
  if (dc.in_path) {
    AddToPath(dc, PolygonSpans(dev.data(), counts, polygons, dc.s.fill_mode, RECT{0, 0, dc.caps.horzres, dc.caps.vertres}));
    return TRUE;
  }
  Painter p(dc);
  if (!p.Active()) return TRUE;
  PenDraw pen = PenFor(dc);
  RECT box;
  if (polygons == 1 && (pen.none || (!pen.wide && pen.style == PS_SOLID)) && CornersOfBox(dev.data(), counts[0], &box)) {
    PaintCornerBox(dc, p, box, pen);
    return TRUE;
  }
  PolygonSpans(dev.data(), counts, polygons, dc.s.fill_mode, p.ClipBox(), &l->interior);
  if (!pen.none && !pen.wide && pen.style == PS_SOLID && PaintsOver(p.Rop())) {
    PaintInteriorThenEdges(dc, p, l, dev.data(), counts, polygons, pen.color);
    return TRUE;
  }
  if (!pen.none && !pen.wide) {
    l->pixels.Reset(p.ClipBox());
    const POINT* ring = dev.data();
    for (int k = 0; k < polygons; ++k) {
      CosmeticOutlinePixels(p, pen, ring, static_cast<size_t>(counts[k]), true, &l->pixels);
      ring += counts[k];
    }
    SortOutline(l);
  } else if (!pen.none) {
    std::vector<std::vector<DPoint>> wide;
    const POINT* ring = dev.data();
    for (int k = 0; k < polygons; ++k) {
      std::vector<DPoint> d;
      for (int i = 0; i < counts[k]; ++i) d.push_back(DPoint{double(ring[i].x), double(ring[i].y)});
      wide.push_back(std::move(d));
      ring += counts[k];
    }
    WideOutline(l, WideStroke(p.ClipBox(), wide, true, pen.width));
  }
  Compose(dc, p, l, pen);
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
  FrameBox(p, r, BrushPaint(*dc, brush));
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
  // One pixel a call, as dashes set them: no painter is built for it.
  const POINT d = ToDevice(dc->s, x, y);
  Surface* s = dc->surface;
  const int sx = d.x + dc->origin.x, sy = d.y + dc->origin.y;
  if (!s || !dc->effective.Contains(sx, sy)) return CLR_INVALID;
  const uint32_t px = ResolveColor(*dc, color);
  if (s->bpp == 32)
    s->Row32(sy)[sx] = px;
  else
    s->Put(sx, sy, MonoOf(px));
  NotifyDrawn(s, RECT{sx, sy, sx + 1, sy + 1});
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
