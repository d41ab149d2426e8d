#include "gfx/ColorMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "gfx/AppPalette.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/LineStyle.h"
#include "gfx/Path.h"
#include "gfx/Round.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "win/gdi.h"

namespace {

int LevelCount(const ColorMap* map) { return std::min<int>(map->levelCount, 16); }

int BandCount(int extent, const ColorMap* map) {
  if (map->bandStep <= 0) return 0;
  return std::min(256, extent / map->bandStep);
}

struct Pt {
  double x, y, v;
};

// A small convex polygon: a triangle or quadrilateral, or a band cut from one
// (each edge gives at most its start and two crossings). Kept on the stack:
// a surface fills one or more of these for every cell.
struct Poly {
  static constexpr size_t kMax = 12;
  Pt pts[kMax];
  size_t n = 0;
  Poly() = default;
  Poly(std::initializer_list<Pt> list) {
    for (const Pt& p : list) push_back(p);
  }
  void push_back(const Pt& p) {
    if (n < kMax) pts[n++] = p;
  }
  size_t size() const { return n; }
  const Pt& operator[](size_t i) const { return pts[i]; }
  const Pt* begin() const { return pts; }
  const Pt* end() const { return pts + n; }
};

// The point of an edge where the value is `level`, worked out from the
// edge's lower end so that neighbouring bands share their boundary exactly.
Pt Crossing(const Pt& p, const Pt& q, double level) {
  const Pt& lo = p.v <= q.v ? p : q;
  const Pt& hi = p.v <= q.v ? q : p;
  double t = (level - lo.v) / (hi.v - lo.v);
  return Pt{lo.x + (hi.x - lo.x) * t, lo.y + (hi.y - lo.y) * t, level};
}

// The part of a convex polygon where lo <= value <= hi (no upper bound
// when `open`), the value interpolated linearly along each edge.
Poly Band(const Poly& poly, double lo, double hi, bool open) {
  Poly out;
  size_t n = poly.size();
  auto inside = [&](double v) { return v >= lo && (open || v <= hi); };
  for (size_t i = 0; i < n; ++i) {
    const Pt& p = poly[i];
    const Pt& q = poly[(i + 1) % n];
    if (inside(p.v)) out.push_back(p);
    // Crossings in the order met from p to q.
    double levels[2] = {lo, hi};
    if (p.v > q.v) std::swap(levels[0], levels[1]);
    for (double l : levels) {
      if (open && l == hi) continue;
      if ((p.v < l && l < q.v) || (q.v < l && l < p.v)) out.push_back(Crossing(p, q, l));
    }
  }
  return out;
}

// Fills the polygons of one banded shape in turn, each in its colour, as a
// path of its rounded points closed and filled would. On a raster output
// with a plain solid fill and no path pending, a run of polygons in one
// colour is painted by one DrawShapes call in a kept brush with no pen: the
// same pixels and extents, and the drawing state's colours and styles as the
// path leaves them (its pen and brush are made again only when they differ).
// Elsewhere (scene capture, metafiles, gradients, patterns and pictures)
// each polygon goes through the path.
class BandFiller {
 public:
  explicit BandFiller(ColorMapBrushes* brushes) : brushes_(brushes) {
    const DrawState& s = AppDrawState();
    const DrawContext& ctx = AppDrawContext();
    batched_ = !ctx.capture && !ctx.outputSuppressed && !ctx.metafile && s.pointCount == 0 && s.subPathCount == 0 &&
               s.gradient == 0 && s.fillKind == 0;
  }
  ~BandFiller() { Flush(); }
  BandFiller(const BandFiller&) = delete;
  BandFiller& operator=(const BandFiller&) = delete;

  void Fill(const Poly& poly, COLORREF color) {
    if (poly.size() < 3) return;
    if (!batched_) return FillThroughPath(poly, color);
    if (open_ && (color != color_ || points_ + Poly::kMax + 1 > kPoints || runs_ == kRuns)) Flush();
    open_ = true, color_ = color;
    POINT* out = point_ + points_;
    int n = 0;
    for (const Pt& p : poly) {
      const long x = RoundHalfAway(p.x), y = RoundHalfAway(p.y);
      const POINT d{ClampToShort(static_cast<int32_t>(x)), ClampToShort(static_cast<int32_t>(y))};
      if (n > 0 && d.x == out[n - 1].x && d.y == out[n - 1].y) continue;
      out[n++] = d;
      GfxAddToExtents(static_cast<int>(x), static_cast<int>(y));
    }
    if (n >= 2 && (out[0].x != out[n - 1].x || out[0].y != out[n - 1].y)) out[n++] = out[0];
    if (n < 2) return;  // a lone point fills nothing
    run_[runs_++] = win::ShapeRun{win::ShapeKind::Polygon, n};
    points_ += n;
  }

 private:
  static void FillThroughPath(const Poly& poly, COLORREF color) {
    GfxSetFillColor(color);
    GfxMoveTo(static_cast<int>(std::lround(poly[0].x)), static_cast<int>(std::lround(poly[0].y)), 1);
    for (size_t i = 1; i < poly.size(); ++i)
      GfxLineTo(static_cast<int>(std::lround(poly[i].x)), static_cast<int>(std::lround(poly[i].y)), 1);
    GfxClosePath();
    GfxFill();
  }
  void Flush() {
    if (!open_) return;
    GfxSetFillColor(color_);
    const DrawContext& ctx = AppDrawContext();
    HDC dc = ctx.outputDC;
    COLORREF color = color_;
    if (!ctx.printerDC && ctx.paletteInUse && (color >> 24) == 0) color = PaletteIndexForColor(color, &AppPalette());
    if (HBRUSH brush = brushes_->For(color)) {
      HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
      SetPolyFillMode(dc, ALTERNATE);
      if (runs_ > 0) win::DrawShapes(dc, point_, run_, runs_);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
    } else {
      // No brush to be had: the drawing state's tools, and its warning.
      GfxRealizeTools();
      SetPolyFillMode(dc, ALTERNATE);
      if (runs_ > 0) win::DrawShapes(dc, point_, run_, runs_);
    }
    open_ = false, points_ = 0, runs_ = 0;
  }

  static constexpr int kRuns = 32, kPoints = kRuns * (Poly::kMax + 1);
  ColorMapBrushes* brushes_;
  bool batched_;
  bool open_ = false;
  COLORREF color_ = 0;
  int points_ = 0, runs_ = 0;
  POINT point_[kPoints];
  win::ShapeRun run_[kRuns];
};

int BoxExtent(const Poly& pts) {
  double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (const Pt& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return static_cast<int>((x1 - x0) + (y1 - y0));
}

// Fills the polygon in n bands of equal value steps from lo to hi.
void FillBands(BandFiller& filler, const ColorMap* map, const Poly& poly, double lo, double hi, int n) {
  double step = (hi - lo) / n;
  for (int k = 0; k < n; ++k) {
    if (CheckUserAbort()) return;
    double a = lo + k * step, b = lo + (k + 1) * step;
    filler.Fill(Band(poly, a, b, k == n - 1), ColorMapLookup(map, a));
  }
}

}  // namespace

COLORREF ColorMapLookup(const ColorMap* map, double value) {
  if (CheckUserAbort()) return 0;
  int count = LevelCount(map);
  if (count == 0) return 0;
  // Values and levels come from documents: a value that is no number takes the first colour.
  if (std::isnan(value) || value <= map->levels[0]) return map->colors[0];
  if (value >= map->levels[count - 1]) return map->colors[count - 1];
  int e = 1;
  while (e < count - 1 && !(value < map->levels[e])) ++e;
  double lo = map->levels[e - 1], hi = map->levels[e];
  if (map->blend && lo != hi) {
    double t = (value - lo) / (hi - lo) * 256;
    int step = std::isfinite(t) ? static_cast<int>(std::clamp(std::trunc(t), 0.0, 255.0)) : 0;
    return BlendColor(map->colors[e - 1], map->colors[e], static_cast<int16_t>(step), 256);
  }
  return map->colors[e - 1];
}

void ColorMapDrawLine(const ColorMap* map, int x1, int y1, double v1, int x2, int y2, double v2) {
  int n = BandCount(std::abs(x2 - x1) + std::abs(y2 - y1), map);
  if (v1 == v2 || n == 0) {
    GfxSetPenColor(ColorMapLookup(map, v1));
    GfxMoveTo(x1, y1, 1);
    GfxLineTo(x2, y2, 1);
    GfxStroke();
    return;
  }
  double t = 0;
  int cx = x1, cy = y1;
  for (int k = 0; k < n; ++k) {
    double t2 = static_cast<double>(k + 1) / n;
    GfxSetPenColor(ColorMapLookup(map, v1 + t * (v2 - v1)));
    int nx = static_cast<int>(std::trunc(x1 + t2 * (x2 - x1))), ny = static_cast<int>(std::trunc(y1 + t2 * (y2 - y1)));
    GfxMoveTo(cx, cy, 1);
    GfxLineTo(nx, ny, 1);
    GfxStroke();
    cx = nx, cy = ny;
    t = t2;
  }
}

void DrawColorMapLine3D(const ColorMap* map, double x1, double y1, double z1, double v1, double x2, double y2,
                        double z2, double v2) {
  POINT a, b;
  GfxProjectToPoint(x1, y1, z1, &a);
  GfxProjectToPoint(x2, y2, z2, &b);
  ColorMapDrawLine(map, a.x, a.y, v1, b.x, b.y, v2);
}

namespace {

void GradedTriangle(BandFiller& filler, const ColorMap* map, ColorMapCorner a, ColorMapCorner b, ColorMapCorner c) {
  // A corner without a number makes the triangle one colour.
  for (ColorMapCorner* k : {&a, &b, &c})
    if (!std::isfinite(k->value)) k->value = 0;
  ColorMapCorner s[3] = {a, b, c};
  std::sort(s, s + 3, [](const ColorMapCorner& p, const ColorMapCorner& q) { return p.value < q.value; });
  const Poly tri = {
      {double(a.x), double(a.y), a.value}, {double(b.x), double(b.y), b.value}, {double(c.x), double(c.y), c.value}};
  filler.Fill(tri, ColorMapLookup(map, (s[0].value + s[2].value) * 0.5));
  int n = BandCount(BoxExtent(tri), map);
  if (n > 0 && s[2].value != s[0].value) FillBands(filler, map, tri, s[0].value, s[2].value, n);
}

void FillQuad(BandFiller& filler, const ColorMap* map, const ColorMapCorner corners[4]) {
  // Rotate the cycle so that corner 1 has the lowest value.
  // A corner without a number counts as 0.
  ColorMapCorner in[4];
  for (int i = 0; i < 4; ++i) {
    in[i] = corners[i];
    if (!std::isfinite(in[i].value)) in[i].value = 0;
  }
  int low = 0;
  for (int i = 1; i < 4; ++i)
    if (in[i].value < in[low].value) low = i;
  ColorMapCorner q[4];
  for (int i = 0; i < 4; ++i) q[i] = in[(low + i) % 4];
  double b = q[1].value, c = q[2].value, d = q[3].value;
  int hi = -1;
  if (b <= c && d <= c)
    hi = 2;
  else if (d <= c && c <= b)
    hi = 1;
  else if (b <= c && c <= d)
    hi = 3;
  if (hi < 0) {
    GradedTriangle(filler, map, q[0], q[1], q[2]);
    GradedTriangle(filler, map, q[0], q[3], q[2]);
  } else if (!CheckUserAbort()) {
    Poly poly;
    for (const ColorMapCorner& k : q) poly.push_back(Pt{double(k.x), double(k.y), k.value});
    double vl = q[0].value, vh = q[hi].value;
    const Poly ends = {poly[0], poly[static_cast<size_t>(hi)]};
    filler.Fill(poly, ColorMapLookup(map, vl + 0.5 * (vh - vl)));
    int n = BandCount(BoxExtent(ends), map);
    if (n > 0 && vh != vl) FillBands(filler, map, poly, vl, vh, n);
  }
}

// The pen off for an unoutlined fill, then back as it was: a line style
// the round trip leaves unchanged keeps its tools.
struct PenOff {
  uint8_t pen;
  LineStyleToolsMark tools;
};

PenOff TurnPenOff() {
  const LineStyleToolsMark tools = LineStyleMarkTools(AppDrawState().lineStyleCopy);
  return PenOff{GfxSetPenStyle(kNoLine), tools};
}

void TurnPenBack(const PenOff& off) {
  GfxSetPenStyle(off.pen);
  LineStyleKeepMarkedTools(off.tools, AppDrawState().lineStyleCopy);
}

}  // namespace

ColorMapBrushes::~ColorMapBrushes() {
  for (int i = 0; i < used_; ++i) DeleteObject(brush_[i]);
}

HBRUSH ColorMapBrushes::For(COLORREF color) {
  for (int i = 0; i < used_; ++i)
    if (color_[i] == color) return brush_[i];
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return brush;
  int slot = used_;
  if (used_ < kSlots) {
    ++used_;
  } else {
    // Full: the oldest brush makes way (none stays selected between fills).
    slot = next_, next_ = (next_ + 1) % kSlots;
    DeleteObject(brush_[slot]);
  }
  color_[slot] = color, brush_[slot] = brush;
  return brush;
}

void FillGradedTriangle(const ColorMap* map, ColorMapCorner a, ColorMapCorner b, ColorMapCorner c) {
  ColorMapBrushes brushes;
  const PenOff pen = TurnPenOff();
  {
    BandFiller filler(&brushes);
    GradedTriangle(filler, map, a, b, c);
  }
  TurnPenBack(pen);
}

void ColorMapFillQuad(const ColorMap* map, const ColorMapCorner corners[4]) { ColorMapFillQuad(map, corners, nullptr); }

void ColorMapFillQuad(const ColorMap* map, const ColorMapCorner corners[4], ColorMapBrushes* brushes) {
  ColorMapBrushes own;
  const PenOff pen = TurnPenOff();
  {
    BandFiller filler(brushes ? brushes : &own);
    FillQuad(filler, map, corners);
  }
  TurnPenBack(pen);
}

void FillColorMapQuad3D(const ColorMap* map, const ColorMapCorner3D corners[4]) {
  FillColorMapQuad3D(map, corners, nullptr);
}

void FillColorMapQuad3D(const ColorMap* map, const ColorMapCorner3D corners[4], ColorMapBrushes* brushes) {
  ColorMapCorner q[4];
  for (int i = 0; i < 4; ++i) {
    POINT p;
    GfxProjectToPoint(corners[i].x, corners[i].y, corners[i].z, &p);
    q[i] = ColorMapCorner{p.x, p.y, corners[i].value};
  }
  ColorMapFillQuad(map, q, brushes);
}
