// Runs of filled shapes in one call (a wide line's segments and dots). Each
// shape's pixels are those of its own Polygon, Rectangle or Ellipse call.
// Painted in turn, the result is that of the calls under any ROP; painted by
// copying, only the union of the shapes counts, so boxes continuing one
// another are painted as one and a dot inside such a box not at all.
#include <algorithm>
#include <optional>
#include <vector>

#include "win/gdi/Mapping.h"
#include "win/gdi/Pen.h"
#include "win/gdi/Spans.h"

namespace win::gdi {
namespace {

constexpr size_t kSpanBatch = 4096;
constexpr size_t kKeptDots = 64;
constexpr size_t kOpenBoxes = 4;

// The shapes as separate calls: for recording DCs, open paths and pens that
// outline.
BOOL DrawEachShape(HDC hdc, const POINT* points, const ShapeRun* shapes, int count) {
  for (int i = 0; i < count; ++i) {
    const ShapeRun& s = shapes[i];
    if (s.kind == ShapeKind::Polygon) {
      Polygon(hdc, points, s.count);
      points += std::max(0, s.count);
      continue;
    }
    const POINT a = points[0], b = points[1];
    if (s.kind == ShapeKind::Rectangle)
      Rectangle(hdc, a.x, a.y, b.x, b.y);
    else
      Ellipse(hdc, a.x, a.y, b.x, b.y);
    points += 2;
  }
  return TRUE;
}

size_t PointCount(const ShapeRun* shapes, int count) {
  size_t n = 0;
  for (int i = 0; i < count; ++i)
    n += shapes[i].kind == ShapeKind::Polygon ? static_cast<size_t>(std::max(0, shapes[i].count)) : 2;
  return n;
}

bool Inside(const RECT& r, const RECT& box) {
  return r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom;
}

// A polygon of four points that is an upright box: its pixels are the box's.
bool BoxOf(const POINT* d, RECT* box) {
  const bool upright = d[0].x == d[1].x && d[2].x == d[3].x && d[0].y == d[3].y && d[1].y == d[2].y;
  const bool across = d[0].y == d[1].y && d[2].y == d[3].y && d[0].x == d[3].x && d[1].x == d[2].x;
  if (!upright && !across) return false;
  *box = NormalRect(RECT{d[0].x, d[0].y, d[2].x, d[2].y});
  return true;
}

// Copying, a run shrinks before it is mapped: the mapping keeps the order of
// coordinates, so boxes that are one box in logical units are one on the
// device too, and a dot asked for again straight after paints nothing new.
class LogicalRun {
 public:
  LogicalRun(const POINT* points, const ShapeRun* shapes, int count) {
    points_.clear(), runs_.clear();
    for (int i = 0; i < count; ++i) {
      const ShapeRun& s = shapes[i];
      const int n = s.kind == ShapeKind::Polygon ? std::max(0, s.count) : 2;
      RECT box;
      if (s.kind == ShapeKind::Rectangle)
        Box(NormalRect(RECT{points[0].x, points[0].y, points[1].x, points[1].y}));
      else if (s.kind == ShapeKind::Polygon && n == 4 && BoxOf(points, &box))
        Box(box);
      else if (s.kind != ShapeKind::Ellipse || !(dot_ && SameDot(points)))
        Keep(s, points, n);
      points += n;
    }
    EndBoxes();
  }
  const std::vector<POINT>& Points() const { return points_; }
  const std::vector<ShapeRun>& Runs() const { return runs_; }

 private:
  bool SameDot(const POINT* p) const {
    return p[0].x == dot_at_[0].x && p[0].y == dot_at_[0].y && p[1].x == dot_at_[1].x && p[1].y == dot_at_[1].y;
  }
  void Keep(const ShapeRun& s, const POINT* p, int n) {
    if (s.kind == ShapeKind::Ellipse) dot_ = true, dot_at_[0] = p[0], dot_at_[1] = p[1];
    runs_.push_back(s);
    points_.insert(points_.end(), p, p + n);
  }
  void Box(const RECT& r) {
    for (size_t i = 0; i < open_; ++i)
      if (win::JoinBoxes(&boxes_[i], r)) return;
    if (open_ == kOpenBoxes) EndBoxes();
    boxes_[open_++] = r;
  }
  void EndBoxes() {
    for (size_t i = 0; i < open_; ++i) {
      const POINT corners[2] = {{boxes_[i].left, boxes_[i].top}, {boxes_[i].right, boxes_[i].bottom}};
      Keep(ShapeRun{ShapeKind::Rectangle, 2}, corners, 2);
    }
    open_ = 0;
  }

  RECT boxes_[kOpenBoxes]{};
  size_t open_ = 0;
  bool dot_ = false;
  POINT dot_at_[2]{};
  // Kept from call to call, so that runs do no heap work once warm.
  static thread_local std::vector<POINT> points_;
  static thread_local std::vector<ShapeRun> runs_;
};
thread_local std::vector<POINT> LogicalRun::points_;
thread_local std::vector<ShapeRun> LogicalRun::runs_;

// The spans of the run, in the order the calls would paint them, or (when
// copying) of their union in any order.
class ShapeSpans {
 public:
  ShapeSpans(Painter& p, const Paint& brush, int fill_mode, bool copy)
      : p_(p), brush_(brush), clip_(p.ClipBox()), fill_mode_(fill_mode), copy_(copy) {
    spans_.clear();
    dots_.clear();
  }
  ~ShapeSpans() {
    EndBoxes();
    Flush();
  }

  void Polygon(const POINT* d, int n) {
    RECT box;
    if (copy_ && n == 4 && BoxOf(d, &box)) return Box(box);
    // Polygon refuses fewer than two points.
    if (n >= 2) PolygonSpans(d, &n, 1, fill_mode_, clip_, &spans_);
    Added();
  }
  void Box(const RECT& r) {
    if (!copy_) {
      RectSpans(r, clip_, &spans_);
      return Added();
    }
    // Pixel rows or columns that meet or overlap make one box. A few boxes
    // stay open (a line going up and down alternates two of them).
    for (size_t i = 0; i < open_; ++i)
      if (win::JoinBoxes(&boxes_[i], r)) return;
    if (open_ == kOpenBoxes) EndBoxes();
    boxes_[open_++] = r;
  }
  void Ellipse(const RECT& r) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    if (!copy_) {
      EllipseSpans(r, clip_, &spans_);
      return Added();
    }
    // An ellipse lies within its box: kept until the boxes it may fall in
    // are complete.
    if (dots_.size() == kKeptDots) EndBoxes();
    dots_.push_back(r);
  }

 private:
  // The open boxes are complete: the dots inside none of them, then the boxes.
  void EndBoxes() {
    for (const RECT& r : dots_) {
      bool covered = dot_painted_ && EqualRect(r, last_dot_);
      for (size_t i = 0; i < open_ && !covered; ++i) covered = Inside(r, boxes_[i]);
      if (covered) continue;
      EllipseSpans(r, clip_, &spans_);
      last_dot_ = r, dot_painted_ = true;
    }
    dots_.clear();
    for (size_t i = 0; i < open_; ++i) RectSpans(boxes_[i], clip_, &spans_);
    open_ = 0;
    Added();
  }
  static bool EqualRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  void Added() {
    if (spans_.size() >= kSpanBatch) Flush();
  }
  void Flush() {
    p_.FillSpans(spans_, brush_);
    spans_.clear();
  }

  Painter& p_;
  const Paint& brush_;
  const RECT clip_;
  const int fill_mode_;
  const bool copy_;
  RECT boxes_[kOpenBoxes]{};
  size_t open_ = 0;
  RECT last_dot_{};
  bool dot_painted_ = false;
  // Kept from call to call, so that runs do no heap work once warm.
  static thread_local std::vector<Span> spans_;
  static thread_local std::vector<RECT> dots_;
};
thread_local std::vector<Span> ShapeSpans::spans_;
thread_local std::vector<RECT> ShapeSpans::dots_;

thread_local std::vector<POINT> g_dev;

}  // namespace
}  // namespace win::gdi

using namespace win::gdi;

bool win::JoinBoxes(RECT* box, const RECT& r) {
  if (r.left == box->left && r.right == box->right && r.top <= box->bottom && r.bottom >= box->top) {
    box->top = std::min(box->top, r.top), box->bottom = std::max(box->bottom, r.bottom);
    return true;
  }
  if (r.top == box->top && r.bottom == box->bottom && r.left <= box->right && r.right >= box->left) {
    box->left = std::min(box->left, r.left), box->right = std::max(box->right, r.right);
    return true;
  }
  return false;
}

BOOL win::DrawShapes(HDC hdc, const POINT* points, const ShapeRun* shapes, int count) {
  Dc* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (!points || !shapes || count <= 0) return TRUE;
  if (dc->recorder || dc->in_path || !PenFor(*dc).none) return DrawEachShape(hdc, points, shapes, count);
  Painter p(*dc);
  if (!p.Active()) return TRUE;
  const Paint brush = BrushPaint(*dc, dc->s.brush);
  if (brush.none) return TRUE;
  const bool copy = p.Rop() == R2_COPYPEN;
  std::optional<LogicalRun> logical;
  if (copy) {
    logical.emplace(points, shapes, count);
    points = logical->Points().data();
    shapes = logical->Runs().data();
    count = static_cast<int>(logical->Runs().size());
  }
  std::vector<POINT>& dev = g_dev;
  dev.resize(PointCount(shapes, count));
  PointsToDevice(dc->s, points, dev.size(), dev.data());
  ShapeSpans out(p, brush, dc->s.fill_mode, copy);
  const POINT* d = dev.data();
  for (int i = 0; i < count; ++i) {
    const ShapeRun& s = shapes[i];
    if (s.kind == ShapeKind::Polygon) {
      out.Polygon(d, s.count);
      d += std::max(0, s.count);
      continue;
    }
    const RECT r = NormalRect(RECT{d[0].x, d[0].y, d[1].x, d[1].y});
    if (s.kind == ShapeKind::Rectangle)
      out.Box(r);
    else
      out.Ellipse(r);
    d += 2;
  }
  return TRUE;
}
