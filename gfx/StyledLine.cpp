#include "gfx/StyledLine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "gfx/DashMasks.h"
#include "gfx/DisplayIC.h"
#include "gfx/DrawState.h"
#include "gfx/Round.h"
#include "gfx/View.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Resources.h"
#include "win/kernel/Strings.h"

namespace {

// Puts back the pen, brush and colours the caller had selected.
class ToolGuard {
 public:
  explicit ToolGuard(HDC dc)
      : dc_(dc),
        pen_(GetCurrentObject(dc, OBJ_PEN)),
        brush_(GetCurrentObject(dc, OBJ_BRUSH)),
        mode_(GetBkMode(dc)),
        text_(GetTextColor(dc)),
        back_(GetBkColor(dc)) {}
  ~ToolGuard() {
    SelectObject(dc_, pen_);
    SelectObject(dc_, brush_);
    SetBkMode(dc_, mode_);
    SetTextColor(dc_, text_);
    SetBkColor(dc_, back_);
  }

 private:
  HDC dc_;
  HGDIOBJ pen_, brush_;
  int mode_;
  COLORREF text_, back_;
};

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

long ISqrt(double v) { return v <= 0 ? 0 : static_cast<long>(std::sqrt(v)); }

struct Vec {
  double x, y;
};
Vec Sub(POINT a, POINT b) { return Vec{double(a.x - b.x), double(a.y - b.y)}; }
double Cross(Vec u, Vec v) { return u.x * v.y - u.y * v.x; }
double Dot(Vec u, Vec v) { return u.x * v.x + u.y * v.y; }
double Len(Vec u) {
  // Along an axis the root is the length itself (exact while the square is).
  if (u.x == 0 && std::fabs(u.y) < 0x1p26) return std::fabs(u.y);
  if (u.y == 0 && std::fabs(u.x) < 0x1p26) return std::fabs(u.x);
  return static_cast<double>(ISqrt(u.x * u.x + u.y * u.y));
}

bool Solid(const LineStyle* s) { return s->dashMask == 0xFF; }

// While a solid wide line is drawn on a raster device its shapes, all in one
// brush with no pen, are gathered and drawn by one DrawShapes call: the same
// pixels in the same order, without a DC call and two selections each.
class ShapeGather {
 public:
  ShapeGather(HDC dc, HBRUSH brush) : dc_(dc), brush_(brush), outer_(current_) {
    // What an outer gather holds is drawn first, and its lists are free again.
    if (outer_) outer_->Flush();
    current_ = this;
  }
  ~ShapeGather() {
    Flush();
    current_ = outer_;
  }
  ShapeGather(const ShapeGather&) = delete;
  ShapeGather& operator=(const ShapeGather&) = delete;

  // The gather taking shapes of this brush on this DC, or null; a shape of
  // another brush is drawn by itself, after what was gathered before it.
  static ShapeGather* For(HDC dc, HBRUSH brush) {
    if (!current_ || current_->dc_ != dc) return nullptr;
    if (current_->brush_ == brush) return current_;
    current_->Flush();
    return nullptr;
  }
  void Add(win::ShapeKind kind, const POINT* p, int n) {
    for (int i = 0; i < n; ++i) points_.push_back(p[i]);
    runs_.push_back(win::ShapeRun{kind, n});
    if (runs_.size() >= kRun) Flush();
  }

 private:
  void Flush() {
    if (runs_.empty()) return;
    SelectObject(dc_, brush_);
    SelectObject(dc_, GetStockObject(NULL_PEN));
    win::DrawShapes(dc_, points_.data(), runs_.data(), static_cast<int>(runs_.size()));
    points_.clear();
    runs_.clear();
  }

  static constexpr size_t kRun = 4096;
  static thread_local ShapeGather* current_;
  // Kept from line to line, so that short lines do no heap work.
  static thread_local std::vector<POINT> points_;
  static thread_local std::vector<win::ShapeRun> runs_;
  HDC dc_;
  HBRUSH brush_;
  ShapeGather* outer_;
};
thread_local ShapeGather* ShapeGather::current_ = nullptr;
thread_local std::vector<POINT> ShapeGather::points_;
thread_local std::vector<win::ShapeRun> ShapeGather::runs_;

void Quad(HDC dc, HBRUSH brush, const POINT q[4]) {
  if (!brush) return;
  if (ShapeGather* g = ShapeGather::For(dc, brush)) return g->Add(win::ShapeKind::Polygon, q, 4);
  SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, q, 4);
}

// Strip k of p across a quadrilateral whose width runs from edge (q0, q1) to (q3, q2).
void StripOf(const POINT q[4], int k, int p, POINT out[4]) {
  auto lerp = [](POINT a, POINT b, int num, int den) {
    return POINT{a.x + static_cast<int>((int64_t(b.x - a.x) * num) / den),
                 a.y + static_cast<int>((int64_t(b.y - a.y) * num) / den)};
  };
  out[0] = lerp(q[0], q[3], k, p);
  out[1] = lerp(q[1], q[2], k, p);
  out[2] = lerp(q[1], q[2], k + 1, p);
  out[3] = lerp(q[0], q[3], k + 1, p);
}

// Paints a quadrilateral in the colour, cut into cross-mask strips.
void PaintBand(HDC dc, LineStyle* s, const POINT q[4], HBRUSH colorBrush) {
  int p = s->period;
  if (p <= 1) {
    Quad(dc, colorBrush, q);
    return;
  }
  bool lines = s->deviceWidth / p < 2;
  for (int k = 0; k < p; ++k) {
    bool on = (s->crossMask & (0x80 >> (k % 8))) != 0;
    if (!on && s->transparentGaps) continue;
    POINT strip[4];
    StripOf(q, k, p, strip);
    if (lines) {
      SelectObject(dc, s->colorPen[on ? 0 : 1]);
      POINT mid[2] = {{(strip[0].x + strip[3].x) / 2, (strip[0].y + strip[3].y) / 2},
                      {(strip[1].x + strip[2].x) / 2, (strip[1].y + strip[2].y) / 2}};
      MoveTo(dc, mid[0].x, mid[0].y);
      LineTo(dc, mid[1].x, mid[1].y);
    } else {
      Quad(dc, on ? colorBrush : s->colorBrush[1], strip);
    }
  }
}

// The perpendicular offset of length w, turning the same way for every direction.
POINT Offset(POINT a, POINT b, int w) {
  int dx = b.x - a.x, dy = b.y - a.y;
  if (dy == 0) return POINT{0, dx >= 0 ? w : -w};
  if (dx == 0) return POINT{dy >= 0 ? -w : w, 0};
  long len = ISqrt(double(dx) * dx + double(dy) * dy);
  if (len == 0) len = 1;
  return POINT{static_cast<int>(-int64_t(dy) * w / len), static_cast<int>(int64_t(dx) * w / len)};
}

// The mitre factor at a vertex: how far per unit of half width the corners
// move along the segment; false for a turn sharper than the limit (a round
// dot goes there instead).
bool MitreFactor(Vec u, Vec v, double threshold, double* k) {
  if (Cross(u, v) == 0) return false;
  double lu = Len(u), lv = Len(v);
  if (lu * lv * threshold < -Dot(u, v)) return false;
  double den = lu * lv + Dot(u, v);
  if (den == 0) return false;
  *k = Cross(u, v) / den;
  return true;
}

void SolidSegment(HDC dc, LineStyle* s, POINT a, POINT b, POINT prev, POINT next) {
  if (s->deviceWidth < 2 && s->dashMode == 1) {
    if (GetCurrentObject(dc, OBJ_PEN) != s->colorPen[0]) SelectObject(dc, s->colorPen[0]);
    MoveTo(dc, a.x, a.y);
    LineTo(dc, b.x, b.y);
    return;
  }
  double w = s->drawWidth;
  bool horizontal = a.y == b.y, vertical = a.x == b.x;
  HBRUSH brush = s->colorBrush[0];
  if ((horizontal || vertical) && s->dashMode == 0 && !Solid(s)) {
    brush = s->dashBrush[horizontal ? 0 : 1];
    SetBkMode(dc, s->transparentGaps ? TRANSPARENT : OPAQUE);
    SetTextColor(dc, s->color);
    SetBkColor(dc, s->secondColor);
  }
  bool joined = s->join != 0 && (!Same(prev, a) || !Same(next, b));
  int wi = static_cast<int>(w);
  POINT o = Offset(a, b, wi);
  POINT h{o.x / 2, o.y / 2};
  if ((!horizontal && !vertical) || joined) {
    Vec v = Sub(b, a);
    double lv = Len(v);
    Vec d{lv ? v.x / lv : 0, lv ? v.y / lv : 0};
    // The two sides' widths: h on the - side, o - h on the + side.
    double minus = Len(Vec{double(h.x), double(h.y)}), plus = Len(Vec{double(o.x - h.x), double(o.y - h.y)});
    double ka = 0, kb = 0;
    if (s->join == 2) {
      if (!Same(prev, a) && !MitreFactor(Sub(a, prev), v, s->miterThreshold, &ka)) {
        StyledLineDot(dc, a.x, a.y, s);
        ka = 0;
      }
      if (!Same(next, b) && !MitreFactor(v, Sub(next, b), s->miterThreshold, &kb)) {
        StyledLineDot(dc, b.x, b.y, s);
        kb = 0;
      }
    }
    // Corners A - h, B - h, B + o - h, A + o - h; at A the + side moves
    // forward and the - side back by the mitre, at B the other way round.
    auto pt = [](double x, double y) {
      return POINT{static_cast<int>(RoundHalfAway(x)), static_cast<int>(RoundHalfAway(y))};
    };
    POINT q[4] = {pt(a.x - h.x - ka * minus * d.x, a.y - h.y - ka * minus * d.y),
                  pt(b.x - h.x + kb * minus * d.x, b.y - h.y + kb * minus * d.y),
                  pt(b.x + o.x - h.x - kb * plus * d.x, b.y + o.y - h.y - kb * plus * d.y),
                  pt(a.x + o.x - h.x + ka * plus * d.x, a.y + o.y - h.y + ka * plus * d.y)};
    PaintBand(dc, s, q, brush);
    return;
  }
  // Horizontal and vertical segments without joins: rectangles one unit
  // longer, so that the end pixel is painted. Across the line they cover
  // the width exactly: the platform's rectangles fill their right and
  // bottom edges' insides already.
  int hw = wi / 2, rest = wi - hw;
  int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  RECT r = horizontal ? RECT{x0, y0 - hw, x1 + 1, y0 + rest} : RECT{x0 - hw, y0, x0 + rest, y1 + 1};
  int p = s->period;
  SelectObject(dc, GetStockObject(NULL_PEN));
  if (p <= 1) {
    const POINT box[2] = {{r.left, r.top}, {r.right, r.bottom}};
    if (ShapeGather* g = ShapeGather::For(dc, brush)) return g->Add(win::ShapeKind::Rectangle, box, 2);
    SelectObject(dc, brush);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    return;
  }
  for (int k = 0; k < p; ++k) {
    bool on = (s->crossMask & (0x80 >> (k % 8))) != 0;
    if (!on && s->transparentGaps) continue;
    SelectObject(dc, on ? brush : s->colorBrush[1]);
    if (horizontal) {
      int t = r.top + static_cast<int>((int64_t(r.bottom - r.top) * k) / p);
      int u = r.top + static_cast<int>((int64_t(r.bottom - r.top) * (k + 1)) / p);
      Rectangle(dc, r.left, t, r.right, u);
    } else {
      int t = r.left + static_cast<int>((int64_t(r.right - r.left) * k) / p);
      int u = r.left + static_cast<int>((int64_t(r.right - r.left) * (k + 1)) / p);
      Rectangle(dc, t, r.top, u, r.bottom);
    }
  }
}

// Boxes in one brush on a DC that paints them by copying and records no
// calls: only their union counts, so boxes continuing one another go on as
// one. A few stay open, as a line going up and down alternates two.
class OpenBoxes {
 public:
  OpenBoxes(HDC dc, HBRUSH brush) : dc_(dc), brush_(brush) {}
  ~OpenBoxes() { Flush(); }
  OpenBoxes(const OpenBoxes&) = delete;
  OpenBoxes& operator=(const OpenBoxes&) = delete;

  static bool Apply(HDC dc) { return GetROP2(dc) == R2_COPYPEN && !win::DcRecords(dc); }
  void Add(const RECT& r) {
    for (int i = 0; i < open_; ++i)
      if (win::JoinBoxes(&boxes_[i], r)) return;
    if (open_ == kOpen) Flush();
    boxes_[open_++] = r;
  }
  void Flush() {
    for (int i = 0; i < open_; ++i) {
      const RECT& b = boxes_[i];
      const POINT q[4] = {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}};
      Quad(dc_, brush_, q);
    }
    open_ = 0;
  }

 private:
  static constexpr int kOpen = 4;
  HDC dc_;
  HBRUSH brush_;
  RECT boxes_[kOpen]{};
  int open_ = 0;
};

// The pixels a quadrilateral of level and upright sides covers, as a box.
bool UprightBox(const POINT q[4], RECT* box) {
  const bool upright = q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y;
  const bool across = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x;
  if (!upright && !across) return false;
  *box = RECT{std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y), std::max(q[0].x, q[2].x), std::max(q[0].y, q[2].y)};
  return true;
}

// The dashed painter: pixel by pixel along the segment in device pixels.
struct DashWalk {
  HDC dc;
  LineStyle* s;
  uint32_t dash;
  int size;
  bool hairline;
  int run = -1;  // the bit of the current run, -1 before the first pixel
  POINT first{}, last{};
  POINT off{};
  // Where the runs in the colour go when only their union counts, or null.
  OpenBoxes* boxes = nullptr;
  // The dash unit and the place in it of `phase`, kept so that a walk of
  // short segments does not divide for each.
  int phase = -1, unit = 0, into = 0;
};

int DashBitAt(const DashWalk& w, int phase) { return (w.dash >> (31 - (phase / w.size) % 32)) & 1; }

// Paints the run from its first pixel up to `end`, the pixel after its last.
void PaintRun(DashWalk& w, POINT end) {
  if (w.run < 0) return;
  LineStyle* s = w.s;
  if (!w.run && s->transparentGaps) return;
  POINT h{w.off.x / 2, w.off.y / 2};
  POINT q[4] = {{w.first.x - h.x, w.first.y - h.y}, {end.x - h.x, end.y - h.y},
                {end.x + w.off.x - h.x, end.y + w.off.y - h.y},
                {w.first.x + w.off.x - h.x, w.first.y + w.off.y - h.y}};
  RECT box;
  if (w.run && w.boxes && s->period <= 1 && UprightBox(q, &box)) return w.boxes->Add(box);
  if (w.run) return PaintBand(w.dc, s, q, s->colorBrush[0]);
  // A gap in the second colour is painted over what came before it.
  if (w.boxes) w.boxes->Flush();
  Quad(w.dc, s->colorBrush[1], q);
}

// The pixels of the segments (device pixels under the pixel mapping), each
// from its start to its end, set one after another in the colours of their
// dash bits; the phase ends one past the last.
void SetHairlineDashPixels(HDC dc, const POINT* points, int count, LineStyle* s, uint32_t dash) {
  win::DashPixels d{dash, s->dashPhase, s->color, s->secondColor, s->transparentGaps != 0};
  win::SetDashPixels(dc, points, count, &d);
  s->dashPhase = d.phase;
}

void DashPixel(int x, int y, LPARAM data) {
  DashWalk& w = *reinterpret_cast<DashWalk*>(data);
  LineStyle* s = w.s;
  int bit = DashBitAt(w, s->dashPhase);
  ++s->dashPhase;
  if (bit != w.run) {
    PaintRun(w, POINT{x, y});
    w.run = bit;
    w.first = POINT{x, y};
  }
  w.last = POINT{x, y};
}

// One logical unit a device pixel, for the time the dashed painter walks.
void SetPixelMapping(HDC dc) {
  DWORD vo = GetViewportOrg(dc), ve = GetViewportExt(dc);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, static_cast<int16_t>(LOWORD(vo)), static_cast<int16_t>(HIWORD(vo)));
  SetWindowExt(dc, static_cast<int16_t>(LOWORD(ve)), static_cast<int16_t>(HIWORD(ve)));
}

// The pixels of a level or upright segment the painter would walk one by
// one, taken a stretch of one dash bit at a time: the bit changes only where
// the phase crosses a multiple of the dash size.
void WalkStraight(DashWalk& w, POINT a, POINT b) {
  const POINT unit{(b.x > a.x) - (b.x < a.x), (b.y > a.y) - (b.y < a.y)};
  const int n = std::abs(b.x - a.x) + std::abs(b.y - a.y) + 1;
  const int phase = w.s->dashPhase;
  // The phase is never negative: its dash unit and the place in it.
  if (phase != w.phase) w.phase = phase, w.unit = phase / w.size, w.into = phase % w.size;
  int unitIndex = w.unit, into = w.into;
  auto bitOf = [&](int u) { return static_cast<int>((w.dash >> (31 - (u & 31))) & 1); };
  for (int k = 0; k < n;) {
    const int bit = bitOf(unitIndex);
    int next = k + w.size - into;
    into = 0;
    ++unitIndex;
    while (next < n && bitOf(unitIndex) == bit) next += w.size, ++unitIndex;
    if (bit != w.run) {
      const POINT at{a.x + k * unit.x, a.y + k * unit.y};
      PaintRun(w, at);
      w.run = bit;
      w.first = at;
    }
    k = next;
  }
  w.last = b;
  w.s->dashPhase = phase + n;
  // The next segment starts on this one's last pixel.
  w.phase = phase + n - 1;
  w.into += n - 1;
  if (w.into >= 2 * w.size) {
    w.unit += w.into / w.size, w.into %= w.size;
  } else if (w.into >= w.size) {
    w.into -= w.size, ++w.unit;
  }
}

// The runs of one wide segment in device pixels, from its first pixel to its
// last; the shared vertex is counted once.
void WalkDashes(DashWalk& w, POINT a, POINT b) {
  w.run = -1;
  w.off = Offset(a, b, w.size);
  if (a.x == b.x || a.y == b.y) {
    WalkStraight(w, a, b);
  } else {
    LineDDA(a.x, a.y, b.x, b.y, DashPixel, reinterpret_cast<LPARAM>(&w));
    DashPixel(b.x, b.y, reinterpret_cast<LPARAM>(&w));
  }
  int dx = b.x - a.x, dy = b.y - a.y;
  bool alongX = std::abs(dx) >= std::abs(dy);
  PaintRun(w, POINT{w.last.x + (alongX ? (dx > 0) - (dx < 0) : 0), w.last.y + (alongX ? 0 : (dy > 0) - (dy < 0))});
  --w.s->dashPhase;
}

void DashedSegment(HDC dc, LineStyle* s, POINT a, POINT b) {
  if (!s->colorBrush[0] || !s->colorBrush[1]) return;
  bool metafile = AppDrawContext().metafile;
  POINT p[2] = {a, b};
  HDC ic;
  if (metafile) {
    // Through the current view at the display's resolution.
    ic = CreateDisplayIC();
    if (!ic) return;
    const ViewTransform& v = AppView();
    int rx, ry;
    DisplayLogPixels(&rx, &ry);
    SetMapMode(ic, MM_ANISOTROPIC);
    SetWindowOrg(ic, static_cast<int16_t>(v.originX), static_cast<int16_t>(v.originY));
    SetWindowExt(ic, 1440, -1440);
    SetViewportExt(ic, rx, ry);
    LPtoDP(ic, p, 2);
  } else {
    LPtoDP(dc, p, 2);
    SaveDC(dc);
    SetPixelMapping(dc);
  }
  DashWalk w{dc, s, ExpandDashMask(s->dashMask, 8), std::max<int>(1, s->deviceWidth), s->deviceWidth <= 1 && !metafile};
  if (w.hairline) {
    SetHairlineDashPixels(dc, p, 2, s, w.dash);
    --s->dashPhase;
  } else {
    // Wide dashes in the colour are gathered under the pixel mapping.
    std::optional<ShapeGather> dashes;
    if (!metafile && s->period <= 1) dashes.emplace(dc, s->colorBrush[0]);
    WalkDashes(w, p[0], p[1]);
  }
  if (metafile)
    DeleteDC(ic);
  else
    RestoreDC(dc, -1);
}

void Segment(HDC dc, LineStyle* s, POINT a, POINT b, POINT prev, POINT next) {
  if (!Solid(s) && s->dashMode != 0)
    DashedSegment(dc, s, a, b);
  else
    SolidSegment(dc, s, a, b, prev, next);
}

// Moves `p` by half the width along the direction from `from` to `p`.
POINT Extend(POINT from, POINT p, int width) {
  int dx = p.x - from.x, dy = p.y - from.y;
  long len = ISqrt(double(dx) * dx + double(dy) * dy);
  int half = width / 2;
  if (len == 0) return POINT{p.x + half, p.y};
  return POINT{p.x + MulDiv(half, dx, static_cast<int>(len)), p.y + MulDiv(half, dy, static_cast<int>(len))};
}

POINT StartCap(HDC dc, LineStyle* s) {
  if (s->cap == kCapRounded) StyledLineDot(dc, s->start.x, s->start.y, s);
  if (s->cap == kCapSquare) return Extend(s->second, s->start, s->drawWidth);
  return s->start;
}

POINT EndCap(HDC dc, LineStyle* s, POINT from, POINT end) {
  if (s->cap == kCapRounded) StyledLineDot(dc, end.x, end.y, s);
  if (s->cap == kCapSquare) return Extend(from, end, s->drawWidth);
  return end;
}

bool Ready(LineStyle* s) { return s->toolsValid || LineStyleRealize(s); }

// The points of a whole line of two or more with its caps' moves: the start
// cap drawn (a round one's dot), the end moved for a square cap; the end's
// dot is the caller's, before its last segment.
POINT CappedEnd(const POINT* points, int count, const LineStyle* s) {
  return s->cap == kCapSquare ? Extend(points[count - 2], points[count - 1], s->drawWidth) : points[count - 1];
}

std::vector<POINT> CappedPoints(HDC dc, const POINT* points, int count, LineStyle* s) {
  s->start = points[0];
  s->second = points[1];
  std::vector<POINT> out(points, points + count);
  out[0] = StartCap(dc, s);
  out[count - 1] = CappedEnd(points, count, s);
  return out;
}

// One-pixel dashes: the pixels the dashed painter would set one by one, in
// the same order and colours, under one pixel mapping for the line. When
// the mask has runs longer than a few pixels, each run goes to the width-0
// pen of its colour as a polyline of unit steps (each step paints its first
// pixel, the last point is left out); under R2_COPYPEN, which setting a
// pixel always uses, that paints exactly those pixels.
class HairlineRuns {
 public:
  HairlineRuns(HDC dc, LineStyle* s)
      : dc_(dc), s_(s), dash_(ExpandDashMask(s->dashMask, 8)), pixels_(LongestRun(dash_) <= kShortRun) {}
  ~HairlineRuns() { Flush(); }

  // The pixels of each segment from its start to its end, both included, as
  // the dashed painter walks them; the shared vertices are counted once.
  void Segments(const POINT* points, int count) {
    if (count < 2) return;
    if (pixels_) {
      // Runs of a few pixels cost less a pixel at a time.
      SetHairlineDashPixels(dc_, points, count, s_, dash_);
      --s_->dashPhase;
      return;
    }
    for (int i = 0; i + 1 < count; ++i) {
      LineDDA(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, Visit, reinterpret_cast<LPARAM>(this));
      Visit(points[i + 1].x, points[i + 1].y, reinterpret_cast<LPARAM>(this));
      --s_->dashPhase;
    }
  }

 private:
  // The longest run of equal bits of the mask, round the end too.
  static int LongestRun(uint32_t mask) {
    int longest = 0;
    for (int start = 0; start < 32; ++start) {
      int n = 1;
      while (n < 32 && ((mask >> ((start + n) % 32)) & 1) == ((mask >> start) & 1)) ++n;
      longest = std::max(longest, n);
    }
    return longest;
  }
  static void Visit(int x, int y, LPARAM data) {
    auto& r = *reinterpret_cast<HairlineRuns*>(data);
    LineStyle* s = r.s_;
    const int bit = (r.dash_ >> (31 - s->dashPhase % 32)) & 1;
    ++s->dashPhase;
    if (!bit && s->transparentGaps)
      r.Flush();
    else
      r.Add(POINT{x, y}, bit ? 0 : 1);
  }
  void Add(POINT p, int color) {
    if (!turns_.empty() && color == color_) {
      const POINT d{p.x - last_.x, p.y - last_.y};
      if (Same(d, POINT{0, 0})) return;  // a vertex met again, in the same colour
      if (std::abs(d.x) <= 1 && std::abs(d.y) <= 1) {
        if (!Same(d, dir_)) {
          if (!Same(dir_, POINT{0, 0})) turns_.push_back(last_);
          dir_ = d;
        }
        last_ = p;
        return;
      }
    }
    Flush();
    color_ = color;
    turns_.push_back(p);
    last_ = p;
    dir_ = POINT{0, 0};
  }
  void Flush() {
    if (turns_.empty()) return;
    if (Same(dir_, POINT{0, 0})) dir_ = POINT{1, 0};
    if (!Same(turns_.back(), last_)) turns_.push_back(last_);
    turns_.push_back(POINT{last_.x + dir_.x, last_.y + dir_.y});
    if (GetCurrentObject(dc_, OBJ_PEN) != s_->colorPen[color_]) SelectObject(dc_, s_->colorPen[color_]);
    Polyline(dc_, turns_.data(), static_cast<int>(turns_.size()));
    turns_.clear();
  }

  static constexpr int kShortRun = 4;
  HDC dc_;
  LineStyle* s_;
  uint32_t dash_;
  bool pixels_;               // the mask's runs are short: a pixel at a time
  std::vector<POINT> turns_;  // the run's first pixel and the pixels where it turns
  POINT last_{}, dir_{};
  int color_ = 0;  // 0 the colour, 1 the second colour
};

bool DashedHairlineRuns(HDC dc, const LineStyle* s) {
  return !Solid(s) && s->dashMode != 0 && s->deviceWidth <= 1 && s->join != 0 && !AppDrawContext().metafile &&
         s->colorBrush[0] && s->colorBrush[1] && s->colorPen[0] && s->colorPen[1] && GetROP2(dc) == R2_COPYPEN;
}

// A dashed hairline of two or more points as the vertex sequence draws it,
// caps and all, with one pixel mapping for all its segments but the last
// (the end cap's dot comes before the last segment).
void DashedHairline(HDC dc, const POINT* points, int count, LineStyle* s) {
  const POINT end = points[count - 1];
  std::vector<POINT> dev = CappedPoints(dc, points, count, s);
  LPtoDP(dc, dev.data(), count);
  SaveDC(dc);
  SetPixelMapping(dc);
  {
    HairlineRuns runs(dc, s);
    runs.Segments(dev.data(), count - 1);
  }
  if (s->cap == kCapRounded) {
    RestoreDC(dc, -1);
    StyledLineDot(dc, end.x, end.y, s);
    SaveDC(dc);
    SetPixelMapping(dc);
  }
  {
    HairlineRuns runs(dc, s);
    runs.Segments(dev.data() + count - 2, 2);
  }
  RestoreDC(dc, -1);
  s->vertexCount = 0;
  s->dashPhase = 0;
}

bool DashedWideRuns(const LineStyle* s) {
  return !Solid(s) && s->dashMode != 0 && s->deviceWidth > 1 && s->join != 0 && s->period <= 1 &&
         !AppDrawContext().metafile && s->colorBrush[0] && s->colorBrush[1];
}

// The colour's pixels of upright segments in one column, for wide dashes with
// transparent gaps whose union alone counts. A run's box from its first
// pixel to the pixel after its last covers, for each of its pixels, one row
// across the columns its direction gives: the pixel's own row going down,
// the row above it going up. So the rows are marked pixel by pixel, with no
// branch on the direction, and go out as boxes when the line leaves the
// column.
class ColumnDashes {
 public:
  // Dash units up to this many pixels: a table of bits for every phase of the mask.
  static constexpr int kMaxUnit = 64;

  explicit ColumnDashes(DashWalk& w) : w_(w), period_(32 * w.size) {
    // Twice over, so that a segment shorter than the period reads on without wrapping.
    for (int u = 0, j = 0; u < 64; ++u)
      for (int k = 0; k < w.size; ++k) bits_[j++] = static_cast<uint8_t>((w.dash >> (31 - u % 32)) & 1);
    if (rows_[0].empty()) rows_[0].assign(kRows, 0), rows_[1].assign(kRows, 0);
    row0_[0] = rows_[0].data() + kRowBias, row0_[1] = rows_[1].data() + kRowBias;
  }
  ~ColumnDashes() { Flush(); }
  ColumnDashes(const ColumnDashes&) = delete;
  ColumnDashes& operator=(const ColumnDashes&) = delete;

  // Walks the segments from p[i] to p[i + 1] on while each stays on one pixel
  // or is upright within the rows, marking their pixels, both ends
  // included; the index of the first segment it leaves to the caller. The
  // walk's state is held in locals, which the marks cannot overwrite.
  int Run(const POINT* p, int i, int to) {
    const int period = period_;
    const uint8_t* bits = bits_;
    int phase = w_.s->dashPhase, at = phase == phase_ ? at_ : phase % period;
    int x = x_, low = low_, high = high_;
    for (; i < to; ++i) {
      const POINT a = p[i], b = p[i + 1];
      if (Same(a, b)) continue;
      if (a.x != b.x || !InRows(a.y) || !InRows(b.y)) break;
      if (a.x != x || !marked_) {
        low_ = low, high_ = high;
        Flush();
        x = x_ = a.x, low = INT_MAX, high = INT_MIN, marked_ = true;
      }
      const int up = b.y < a.y, step = up ? -1 : 1, n = std::abs(b.y - a.y) + 1;
      uint8_t* rows = row0_[up];
      const int r = a.y - up, end = r + step * (n - 1);
      low = std::min(low, std::min(r, end)), high = std::max(high, std::max(r, end));
      int next = at + n - 1;
      if (n == 2) {
        // A step to the next pixel, the usual case of a long curve.
        rows[r] |= bits[at];
        rows[r + step] |= bits[at + 1];
        if (next >= period) next -= period;
      } else if (n <= period) {
        for (int k = 0; k < n; ++k) rows[r + step * k] |= bits[at + k];
        if (next >= period) next -= period;
      } else {
        for (int k = 0; k < n; ++k) rows[r + step * k] |= bits[(at + k) % period];
        next %= period;
      }
      phase += n - 1, at = next;
    }
    low_ = low, high_ = high;
    w_.s->dashPhase = phase_ = phase, at_ = at;
    return i;
  }
  // The marked rows as boxes, one for each stretch of rows a direction marked.
  void Flush() {
    if (!marked_) return;
    for (int up = 0; up < 2; ++up) {
      const POINT o = Offset(POINT{x_, 0}, POINT{x_, up ? -1 : 1}, w_.size), h{o.x / 2, 0};
      const int left = std::min(x_ - h.x, x_ + o.x - h.x), right = std::max(x_ - h.x, x_ + o.x - h.x);
      uint8_t* rows = row0_[up];
      for (int r = low_; r <= high_; ++r) {
        if (!rows[r]) continue;
        const int top = r;
        while (r <= high_ && rows[r]) rows[r++] = 0;
        w_.boxes->Add(RECT{left, top, right, r});
      }
    }
    marked_ = false;
    low_ = INT_MAX, high_ = INT_MIN;
  }

 private:
  // Rows from one above the top of the device's coordinates to their bottom.
  static constexpr int kRowBias = 32769, kRows = 65536 + 2;
  static bool InRows(int y) { return y >= -32768 && y <= 32767; }
  DashWalk& w_;
  const int period_;
  int phase_ = -1, at_ = 0;
  uint8_t bits_[2 * 32 * kMaxUnit];
  int x_ = 0, low_ = INT_MAX, high_ = INT_MIN;
  bool marked_ = false;
  // Kept from line to line and left clear, so that a column does no heap work.
  static thread_local std::vector<uint8_t> rows_[2];
  uint8_t* row0_[2];  // row 0 of each
};
thread_local std::vector<uint8_t> ColumnDashes::rows_[2];

// A wide dashed line of two or more points as the vertex sequence draws it,
// caps and all: the same runs segment by segment, under one pixel mapping
// and one gather for all its segments but the last (the end cap's dot comes
// before the last segment).
void DashedWide(HDC dc, const POINT* points, int count, LineStyle* s) {
  const POINT end = points[count - 1];
  std::vector<POINT> dev = CappedPoints(dc, points, count, s);
  LPtoDP(dc, dev.data(), count);
  DashWalk w{dc, s, ExpandDashMask(s->dashMask, 8), s->deviceWidth, false};
  auto walk = [&](int from, int to) {
    SaveDC(dc);
    SetPixelMapping(dc);
    {
      ShapeGather dashes(dc, s->colorBrush[0]);
      std::optional<OpenBoxes> boxes;
      if (OpenBoxes::Apply(dc)) boxes.emplace(dc, s->colorBrush[0]);
      w.boxes = boxes ? &*boxes : nullptr;
      std::optional<ColumnDashes> column;
      if (boxes && s->transparentGaps && w.size <= ColumnDashes::kMaxUnit) column.emplace(w);
      // A segment that stays on one pixel paints nothing and leaves the
      // phase as it was.
      for (int i = from; i < to; ++i) {
        if (column && (i = column->Run(dev.data(), i, to)) == to) break;
        if (!Same(dev[i], dev[i + 1])) WalkDashes(w, dev[i], dev[i + 1]);
      }
    }
    RestoreDC(dc, -1);
  };
  walk(0, count - 2);
  if (s->cap == kCapRounded) StyledLineDot(dc, end.x, end.y, s);
  walk(count - 2, count - 1);
  s->vertexCount = 0;
  s->dashPhase = 0;
}

}  // namespace

void StyledLineDot(HDC hdc, int x, int y, LineStyle* s) {
  if (!s->colorBrush[0]) return;
  if (ShapeGather* g = ShapeGather::For(hdc, s->colorBrush[0])) {
    const POINT box[2] = {{x - s->halfNegX, y + s->halfPosY}, {x + s->halfPosX, y - s->halfNegY}};
    return g->Add(win::ShapeKind::Ellipse, box, 2);
  }
  SelectObject(hdc, s->colorBrush[0]);
  SelectObject(hdc, GetStockObject(NULL_PEN));
  Ellipse(hdc, x - s->halfNegX, y + s->halfPosY, x + s->halfPosX, y - s->halfNegY);
}

void StyledLineMoveTo(HDC hdc, int x, int y, LineStyle* s) {
  if (!s->toolsValid) LineStyleRealize(s);
  (void)hdc;
  s->start = POINT{x, y};
  s->vertexCount = 1;
}

namespace {

// The vertex sequence and the finish, drawing with whatever tools the
// painters select; the callers put the caller's tools back.
void AddVertex(HDC hdc, int x, int y, LineStyle* s) {
  if (s->vertexCount == 0) return;
  POINT p{x, y};
  if (s->vertexCount == 1) {
    s->second = p;
    s->vertexCount = 2;
    return;
  }
  if (s->vertexCount == 2) {
    s->third = p;
    POINT a = StartCap(hdc, s);
    Segment(hdc, s, a, s->second, a, s->third);
    s->vertexCount = 3;
    return;
  }
  if (s->vertexCount == 3) {
    s->window[0] = s->start;
    s->window[1] = s->second;
    s->window[2] = s->third;
  }
  if (s->join == 0) StyledLineDot(hdc, s->window[1].x, s->window[1].y, s);
  Segment(hdc, s, s->window[1], s->window[2], s->window[0], p);
  s->window[0] = s->window[1];
  s->window[1] = s->window[2];
  s->window[2] = p;
  if (s->vertexCount < 32767) ++s->vertexCount;
}

void FinishLine(HDC hdc, LineStyle* s) {
  if (s->vertexCount == 2) {
    POINT a = StartCap(hdc, s);
    POINT b = EndCap(hdc, s, s->start, s->second);
    Segment(hdc, s, a, b, a, b);
  } else if (s->vertexCount == 3) {
    POINT b = EndCap(hdc, s, s->second, s->third);
    if (s->join == 0) StyledLineDot(hdc, s->second.x, s->second.y, s);
    Segment(hdc, s, s->second, b, s->start, b);
  } else if (s->vertexCount > 3) {
    if (s->join == 0) StyledLineDot(hdc, s->window[1].x, s->window[1].y, s);
    POINT b = EndCap(hdc, s, s->window[1], s->window[2]);
    Segment(hdc, s, s->window[1], b, s->window[0], b);
  }
  s->vertexCount = 0;
  s->dashPhase = 0;
}

}  // namespace

void StyledLineLineTo(HDC hdc, int x, int y, LineStyle* s) {
  if (s->vertexCount == 0) return;
  if (s->vertexCount == 1) {
    AddVertex(hdc, x, y, s);
    return;
  }
  ToolGuard guard(hdc);
  AddVertex(hdc, x, y, s);
}

void StyledLineFinish(HDC hdc, LineStyle* s) {
  ToolGuard guard(hdc);
  FinishLine(hdc, s);
}

void StyledLineClose(HDC hdc, LineStyle* s) {
  if (s->vertexCount == 2) {
    ToolGuard guard(hdc);
    if (s->join == 0) {
      StyledLineDot(hdc, s->start.x, s->start.y, s);
      StyledLineDot(hdc, s->second.x, s->second.y, s);
    }
    Segment(hdc, s, s->start, s->second, s->start, s->second);
  } else if (s->vertexCount >= 3) {
    POINT start = s->start, second = s->second;
    StyledLineLineTo(hdc, start.x, start.y, s);
    ToolGuard guard(hdc);
    if (s->join == 0) {
      StyledLineDot(hdc, s->window[1].x, s->window[1].y, s);
      StyledLineDot(hdc, start.x, start.y, s);
    }
    Segment(hdc, s, s->window[1], s->window[2], s->window[0], second);
    // The first segment was drawn without a join at the start: mitre it now.
    if (s->join == 2 && (Solid(s) || s->dashMode == 0)) Segment(hdc, s, start, second, s->window[1], s->third);
  }
  s->vertexCount = 0;
  s->dashPhase = 0;
}

// A solid hairline of two or more points as the vertex sequence draws it:
// its segments are LineTos with the width-0 pen, which leave out their last
// pixel as a polyline does, so all but the last go as one Polyline. The caps
// still apply (a square cap moves the ends by half the drawing width, a
// round one puts its dot at each end, the end's before the last segment).
bool SolidHairlinePolyline(const LineStyle* s) {
  return Solid(s) && s->dashMode == 1 && s->deviceWidth < 2 && s->join != 0 && s->colorPen[0];
}

// Every shape of the line is a polygon, rectangle or dot in the colour with
// no pen; a metafile keeps each call as made.
bool SolidWideShapes(const LineStyle* s) {
  return Solid(s) && s->period <= 1 && !(s->deviceWidth < 2 && s->dashMode == 1) && s->colorBrush[0] &&
         !AppDrawContext().metafile;
}

void SolidHairline(HDC dc, const POINT* points, int count, LineStyle* s) {
  const POINT end = points[count - 1];
  std::vector<POINT> pts = CappedPoints(dc, points, count, s);
  SelectObject(dc, s->colorPen[0]);
  if (count > 2) Polyline(dc, pts.data(), count - 1);
  if (s->cap == kCapRounded) {
    StyledLineDot(dc, end.x, end.y, s);
    SelectObject(dc, s->colorPen[0]);
  }
  MoveTo(dc, pts[count - 2].x, pts[count - 2].y);
  LineTo(dc, pts[count - 1].x, pts[count - 1].y);
  s->vertexCount = 0;
  s->dashPhase = 0;
}

int StyledPolyline(HDC hdc, const POINT* points, int count, LineStyle* s) {
  HairlineGather::Before(hdc, s);
  if (!Ready(s)) return 0;
  if (count <= 0) return 0;
  if (s->dashMask == 0) return 1;
  if (HairlineGather* gather = count >= 2 ? HairlineGather::For(hdc, s) : nullptr) {
    gather->Add(points, count);
    return 1;
  }
  if (count == 1) {
    ToolGuard guard(hdc);
    StyledLineDot(hdc, points[0].x, points[0].y, s);
    return 1;
  }
  ToolGuard guard(hdc);
  if (DashedHairlineRuns(hdc, s)) {
    DashedHairline(hdc, points, count, s);
    return 1;
  }
  if (DashedWideRuns(s)) {
    DashedWide(hdc, points, count, s);
    return 1;
  }
  if (SolidHairlinePolyline(s)) {
    SolidHairline(hdc, points, count, s);
    return 1;
  }
  std::optional<ShapeGather> shapes;
  if (SolidWideShapes(s)) shapes.emplace(hdc, s->colorBrush[0]);
  StyledLineMoveTo(hdc, points[0].x, points[0].y, s);
  for (int i = 1; i < count; ++i) AddVertex(hdc, points[i].x, points[i].y, s);
  FinishLine(hdc, s);
  return 1;
}

// ---- Gathered hairlines ----------------------------------------------------------------

namespace {

constexpr size_t kGatherPoints = 4096;
// Kept from stroke to stroke, so that gathering does no heap work once warm.
thread_local std::vector<POINT> g_gatherPoints;
thread_local std::vector<int> g_gatherCounts;

// A line SolidHairline would draw: no round cap, whose dots come between
// its segments.
bool Gathers(const LineStyle* s) { return SolidHairlinePolyline(s) && s->cap != kCapRounded; }

}  // namespace

thread_local HairlineGather* HairlineGather::current_ = nullptr;

HairlineGather::HairlineGather(HDC dc, LineStyle* style)
    : dc_(dc),
      style_(style),
      outer_(current_),
      active_(style && !AppDrawContext().metafile && !win::DcRecords(dc)) {
  // What an outer gather holds is drawn first, and the lists are free again.
  if (outer_) outer_->Flush();
  current_ = this;
}

HairlineGather::~HairlineGather() {
  Flush();
  current_ = outer_;
}

void HairlineGather::Before(HDC dc, const LineStyle* style) {
  HairlineGather* g = current_;
  // Tools realised again may be other pens: what was kept is drawn with its own.
  if (g && g->dc_ == dc && (style != g->style_ || !style->toolsValid)) g->Flush();
}

HairlineGather* HairlineGather::For(HDC dc, LineStyle* style) {
  HairlineGather* g = current_;
  if (!g || g->dc_ != dc) return nullptr;
  if (g->active_ && style == g->style_ && Gathers(style)) return g;
  g->Flush();
  return nullptr;
}

// The runs SolidHairline draws: all segments but the last as one polyline,
// then the last, its ends moved by the caps.
void HairlineGather::Add(const POINT* points, int count) {
  LineStyle* s = style_;
  s->start = points[0];
  s->second = points[1];
  const POINT first = StartCap(dc_, s), last = CappedEnd(points, count, s);
  if (count > 2) {
    g_gatherPoints.push_back(first);
    g_gatherPoints.insert(g_gatherPoints.end(), points + 1, points + count - 1);
    g_gatherCounts.push_back(count - 1);
  }
  g_gatherPoints.push_back(count > 2 ? points[count - 2] : first);
  g_gatherPoints.push_back(last);
  g_gatherCounts.push_back(2);
  end_ = last;
  s->vertexCount = 0;
  s->dashPhase = 0;
  if (g_gatherPoints.size() >= kGatherPoints) Flush();
}

void HairlineGather::Flush() {
  if (g_gatherCounts.empty()) return;
  {
    ToolGuard guard(dc_);
    SelectObject(dc_, style_->colorPen[0]);
    win::DrawPolylines(dc_, g_gatherPoints.data(), g_gatherCounts.data(), static_cast<int>(g_gatherCounts.size()));
    MoveTo(dc_, end_.x, end_.y);
  }
  g_gatherPoints.clear();
  g_gatherCounts.clear();
}
