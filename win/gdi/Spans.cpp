#include "win/gdi/Spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "win/gdi/Defs.h"

namespace win::gdi {
namespace {

int CeilHalf(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

// Floor division for a positive divisor, in 64 bits whenever n fits.
int64_t FloorDiv(__int128 n, int64_t d, int64_t* rem) {
  if (n >= INT64_MIN && n <= INT64_MAX) {
    int64_t q = static_cast<int64_t>(n) / d, r = static_cast<int64_t>(n) % d;
    if (r < 0) --q, r += d;
    *rem = r;
    return q;
  }
  __int128 q = n / d, r = n % d;
  if (r < 0) --q, r += d;
  *rem = static_cast<int64_t>(r);
  return static_cast<int64_t>(q);
}

// One non-horizontal edge from (x0, top) down to row `bottom`, stepped row
// by row in exact integer arithmetic. Row y samples the edge at y + 1/2; the
// first pixel whose centre lies at or right of the crossing is
// x0 + ceil(((2 (y - top) + 1) dx - dy) / 2 dy), kept as the quotient `x` and
// the remainder `rem` of that division, so that the pixels are exactly those
// of the rational crossing, however long or far away the edge.
struct Edge {
  int y0, y1;  // rows y0 .. y1-1 (inside the clip)
  int dir;     // +1 drawn downwards, -1 upwards
  int64_t x, rem, den, step, step_rem;

  Edge(POINT top, POINT bottom, int dir_, const RECT& clip) : dir(dir_) {
    y0 = std::max(top.y, clip.top), y1 = std::min(bottom.y, clip.bottom);
    int64_t dx = int64_t{bottom.x} - top.x;
    den = 2 * (int64_t{bottom.y} - top.y);
    __int128 n = (2 * (__int128{y0} - top.y) + 1) * dx - den / 2;
    x = top.x + FloorDiv(n + den - 1, den, &rem);  // ceil(n / den)
    step = FloorDiv(2 * __int128{dx}, den, &step_rem);
  }
  void Next() {
    x += step;
    rem += step_rem;
    if (rem >= den) rem -= den, ++x;
  }
};

struct Crossing {
  int64_t x;
  int dir;
};

// Scratch kept between calls, so filling many small shapes does no heap work.
struct ScanScratch {
  std::vector<Edge> edges;
  std::vector<Edge*> active;
  std::vector<Crossing> xs;
};
thread_local ScanScratch g_scratch;

// A polygon whose edges are all horizontal or vertical with just two vertical
// edges, both over the same rows (a box, however its corners are listed): its
// pixels are the box between those edges, right and bottom edges left out.
bool RectangleOf(const POINT* p, int n, RECT* out) {
  int vertical = 0;
  POINT e[2][2];
  for (int i = 0; i < n; ++i) {
    POINT a = p[i], b = p[(i + 1) % n];
    if (a.y == b.y) continue;
    if (a.x != b.x || vertical == 2) return false;
    e[vertical][0] = a, e[vertical][1] = b;
    ++vertical;
  }
  if (vertical != 2) return false;
  auto top = [](const POINT* v) { return std::min(v[0].y, v[1].y); };
  auto bottom = [](const POINT* v) { return std::max(v[0].y, v[1].y); };
  if (top(e[0]) != top(e[1]) || bottom(e[0]) != bottom(e[1])) return false;
  *out = RECT{std::min(e[0][0].x, e[1][0].x), top(e[0]), std::max(e[0][0].x, e[1][0].x), bottom(e[0])};
  return true;
}

int ClampX(int64_t x, const RECT& clip) { return static_cast<int>(std::clamp<int64_t>(x, clip.left, clip.right)); }

// The spans of one row from its crossings, sorted by x.
void EmitRow(int y, const std::vector<Crossing>& xs, int fill_mode, const RECT& clip, std::vector<Span>* out) {
  int wind = 0;
  size_t row_start = out->size();
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    wind += xs[i].dir;
    bool inside = fill_mode == WINDING ? wind != 0 : (i % 2 == 0);
    if (!inside) continue;
    int a = ClampX(xs[i].x, clip), b = ClampX(xs[i + 1].x, clip);
    if (a >= b) continue;
    if (out->size() > row_start && out->back().x1 >= a)
      out->back().x1 = std::max(out->back().x1, b);
    else
      out->push_back(Span{y, a, b});
  }
}

// A ring that goes down once and up once (level edges aside), as every
// convex polygon does: each row it covers crosses one edge going down and one
// going up, and either fill mode fills between the two.
bool MonotoneInY(const POINT* p, int n) {
  int first = 0, last = 0, turns = 0;
  for (int i = 0; i < n; ++i) {
    const int a = p[i].y, b = p[i + 1 < n ? i + 1 : 0].y;
    if (a == b) continue;
    const int dir = a < b ? 1 : -1;
    if (first == 0)
      first = dir;
    else if (dir != last && ++turns > 2)
      return false;
    last = dir;
  }
  if (last != first) ++turns;
  return turns == 2;
}

// Rows y .. y_end - 1 between two edges. The edges step in locals and each
// row's span is written in place, kept only when it is not empty, so a thin
// shape's rows cost a few instructions each. A ring within the clip's columns
// crosses its rows within them too: its spans need no clamping.
template <bool kClamp>
void SpansBetween(Edge* left, Edge* right, int y, int y_end, const RECT& clip, std::vector<Span>* out) {
  if (y >= y_end) return;
  Edge e0 = *left, e1 = *right;
  const size_t start = out->size();
  out->resize(start + static_cast<size_t>(y_end - y));
  Span* at = out->data() + start;
  for (; y < y_end; ++y) {
    const int64_t l = std::min(e0.x, e1.x), r = std::max(e0.x, e1.x);
    const int a = kClamp ? ClampX(l, clip) : static_cast<int>(l), b = kClamp ? ClampX(r, clip) : static_cast<int>(r);
    *at = Span{y, a, b};
    at += a < b;
    e0.Next();
    e1.Next();
  }
  out->resize(static_cast<size_t>(at - out->data()));
  *left = e0, *right = e1;
}

// The edge covering row y of one side of a monotone ring, walking from
// vertex *at (at or above row y) one way round, past the edges ending there.
Edge SideEdge(const POINT* p, int n, int way, int* at, int y, const RECT& clip) {
  for (;;) {
    const int to = *at + way >= n ? *at + way - n : *at + way;
    if (p[to].y > y) return Edge(p[*at], p[to], way == 1 ? 1 : -1, clip);
    *at = to;
  }
}

// The rows of a ring monotone in y: the span between its two sides, followed
// down from the top vertex, forward round the ring and backward: the same
// crossings and spans the active edge table gives, without sorting edges.
void MonotoneSpans(const POINT* p, int n, const RECT& clip, std::vector<Span>* out) {
  int top = 0, bottom = p[0].y, x0 = p[0].x, x1 = p[0].x;
  for (int i = 1; i < n; ++i) {
    if (p[i].y < p[top].y) top = i;
    bottom = std::max(bottom, p[i].y);
    x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
  }
  const bool clamp = x0 < clip.left || x1 > clip.right;
  int y = std::max(p[top].y, clip.top);
  const int y_last = std::min(bottom, clip.bottom);
  if (y >= y_last) return;
  int at[2] = {top, top};
  Edge e0 = SideEdge(p, n, 1, &at[0], y, clip), e1 = SideEdge(p, n, n - 1, &at[1], y, clip);
  for (;;) {
    const int y_end = std::min(e0.y1, e1.y1);
    if (clamp)
      SpansBetween<true>(&e0, &e1, y, y_end, clip, out);
    else
      SpansBetween<false>(&e0, &e1, y, y_end, clip, out);
    y = y_end;
    if (y >= y_last) return;
    if (e0.y1 <= y) e0 = SideEdge(p, n, 1, &at[0], y, clip);
    if (e1.y1 <= y) e1 = SideEdge(p, n, n - 1, &at[1], y, clip);
  }
}

}  // namespace

void RectSpans(const RECT& r, const RECT& clip, std::vector<Span>* out) {
  int x0 = std::max(r.left, clip.left), x1 = std::min(r.right, clip.right);
  if (x0 >= x1) return;
  for (int y = std::max(r.top, clip.top), y1 = std::min(r.bottom, clip.bottom); y < y1; ++y)
    out->push_back(Span{y, x0, x1});
}

void PolygonSpans(const POINT* points, const int* counts, int polygons, int fill_mode, const RECT& clip,
                  std::vector<Span>* out) {
  RECT box;
  if (polygons == 1 && counts[0] <= 8 && RectangleOf(points, counts[0], &box)) {
    RectSpans(box, clip, out);
    return;
  }
  if (polygons == 1 && MonotoneInY(points, counts[0])) {
    MonotoneSpans(points, counts[0], clip, out);
    return;
  }
  ScanScratch& s = g_scratch;
  s.edges.clear();
  const POINT* p = points;
  for (int k = 0; k < polygons; ++k) {
    int n = counts[k];
    for (int i = 0; i < n; ++i) {
      POINT a = p[i], b = p[(i + 1) % n];
      if (a.y == b.y) continue;
      int dir = a.y < b.y ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      if (std::max(a.y, clip.top) >= std::min(b.y, clip.bottom)) continue;
      s.edges.emplace_back(a, b, dir, clip);
    }
    p += n;
  }
  if (s.edges.empty()) return;
  std::sort(s.edges.begin(), s.edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  s.active.clear();
  size_t next = 0;
  int y = s.edges[0].y0;
  while (next < s.edges.size() || !s.active.empty()) {
    if (s.active.empty()) y = std::max(y, s.edges[next].y0);
    while (next < s.edges.size() && s.edges[next].y0 <= y) s.active.push_back(&s.edges[next++]);
    // Kept in x order: from one row to the next the order barely changes.
    for (size_t i = 1; i < s.active.size(); ++i) {
      Edge* e = s.active[i];
      size_t j = i;
      for (; j > 0 && s.active[j - 1]->x > e->x; --j) s.active[j] = s.active[j - 1];
      s.active[j] = e;
    }
    s.xs.clear();
    for (const Edge* e : s.active) s.xs.push_back(Crossing{e->x, e->dir});
    EmitRow(y, s.xs, fill_mode, clip, out);
    ++y;
    size_t kept = 0;
    for (Edge* e : s.active)
      if (e->y1 > y) {
        e->Next();
        s.active[kept++] = e;
      }
    s.active.resize(kept);
  }
}

std::vector<Span> PolygonSpans(const POINT* points, const int* counts, int polygons, int fill_mode, const RECT& clip) {
  std::vector<Span> out;
  PolygonSpans(points, counts, polygons, fill_mode, clip, &out);
  return out;
}

namespace {

// Horizontal extent of row y inside the ellipse of `box`: false when none.
bool EllipseRow(const RECT& box, int y, int* x0, int* x1) {
  double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
  double a = (double(box.right) - box.left) / 2.0, b = (double(box.bottom) - box.top) / 2.0;
  if (a <= 0 || b <= 0) return false;
  double dy = (y + 0.5 - cy) / b;
  if (dy * dy > 1) return false;
  double half = a * std::sqrt(1 - dy * dy);
  *x0 = CeilHalf(cx - half);
  *x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
  return *x0 < *x1;
}

}  // namespace

// Small ellipses (a wide line's round dots) keep their rows, relative to the
// box's corner, from one drawing to the next, one slot per size class: the
// rows do not depend on where the box lies (every size up to the limit was
// checked at every position from -70 to 70 and at random and far ones).
constexpr int kKeptEllipseSize = 64;
struct KeptEllipse {
  int w = 0, h = 0;
  std::vector<std::pair<int, int>> rows;  // x0, x1 from the box's left; empty when x0 >= x1
};
thread_local KeptEllipse g_kept_ellipses[8];

const KeptEllipse& KeptRows(int w, int h) {
  KeptEllipse& k = g_kept_ellipses[static_cast<size_t>((w * 3 + h) & 7)];
  if (k.w == w && k.h == h) return k;
  k.w = w, k.h = h;
  k.rows.assign(static_cast<size_t>(h), {0, 0});
  const RECT at{0, 0, w, h};
  for (int y = 0; y < h; ++y) {
    int a, b;
    if (EllipseRow(at, y, &a, &b)) k.rows[static_cast<size_t>(y)] = {a, b};
  }
  return k;
}

void EllipseSpans(const RECT& box, const RECT& clip, std::vector<Span>* out) {
  int y0 = std::max(box.top, clip.top), y1 = std::min(box.bottom, clip.bottom);
  const int64_t w = int64_t{box.right} - box.left, h = int64_t{box.bottom} - box.top;
  if (w > 0 && h > 0 && w <= kKeptEllipseSize && h <= kKeptEllipseSize) {
    const KeptEllipse& k = KeptRows(static_cast<int>(w), static_cast<int>(h));
    for (int y = y0; y < y1; ++y) {
      auto [a, b] = k.rows[static_cast<size_t>(y - box.top)];
      a = std::max(a + box.left, static_cast<int>(clip.left));
      b = std::min(b + box.left, static_cast<int>(clip.right));
      if (a < b) out->push_back(Span{y, a, b});
    }
    return;
  }
  for (int y = y0; y < y1; ++y) {
    int a, b;
    if (!EllipseRow(box, y, &a, &b)) continue;
    a = std::max(a, static_cast<int>(clip.left));
    b = std::min(b, static_cast<int>(clip.right));
    if (a < b) out->push_back(Span{y, a, b});
  }
}

std::vector<Span> EllipseSpans(const RECT& box, const RECT& clip) {
  std::vector<Span> out;
  EllipseSpans(box, clip, &out);
  return out;
}

void SweepAngles(const RECT& box, POINT start, POINT end, double* a0, double* a1) {
  double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
  *a0 = std::atan2(-(start.y - cy), start.x - cx);
  *a1 = std::atan2(-(end.y - cy), end.x - cx);
}

namespace {

// The first x in [lo, hi) where f differs from f(lo), or hi: f changes at most
// once there, so a binary search finds it.
template <class F>
int FirstChange(int lo, int hi, const F& f) {
  const bool first = f(lo);
  if (f(hi - 1) == first) return hi;
  int same = lo, other = hi - 1;
  while (other - same > 1) {
    const int mid = same + (other - same) / 2;
    (f(mid) == first ? same : other) = mid;
  }
  return other;
}

}  // namespace

std::vector<Span> SectorSpans(const RECT& box, POINT start, POINT end, Curve kind, const RECT& clip) {
  double a0, a1;
  SweepAngles(box, start, end, &a0, &a1);
  double sweep = a1 - a0;
  while (sweep <= 0) sweep += 2 * M_PI;
  double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
  double rx = (double(box.right) - box.left) / 2.0, ry = (double(box.bottom) - box.top) / 2.0;
  if (rx <= 0 || ry <= 0) return {};
  // Chord: the side of the line from the start to the end point of the arc
  // that the arc is on; the points are where the radials meet the ellipse.
  auto on_radial = [&](double a, double* x, double* y) {
    double t = 1 / std::sqrt(std::pow(std::cos(a) / rx, 2) + std::pow(std::sin(a) / ry, 2));
    *x = cx + t * std::cos(a);
    *y = cy - t * std::sin(a);
  };
  double sx, sy, ex, ey;
  on_radial(a0, &sx, &sy);
  on_radial(a1, &ex, &ey);
  double yc = 0;
  // A pixel centre's angle from the start radial, and how many turns were
  // added to bring it into [0, 2 pi).
  auto angle = [&](int x, int* turns) {
    double a = std::atan2(-(yc - cy), x + 0.5 - cx) - a0;
    *turns = 0;
    while (a < 0) a += 2 * M_PI, ++*turns;
    while (a >= 2 * M_PI) a -= 2 * M_PI, --*turns;
    return a;
  };
  auto inside = [&](int x) {
    if (kind == Curve::Chord) {
      // Left of the chord from end to start (y down): the arc's side.
      double xc = x + 0.5;
      return (sx - ex) * (yc - ey) - (sy - ey) * (xc - ex) <= 0;
    }
    int turns;
    return angle(x, &turns) <= sweep;
  };
  auto turns_of = [&](int x) {
    int turns = 0;
    if (kind != Curve::Chord) angle(x, &turns);
    return turns;
  };
  // Along a row the chord's side changes once, and a centre's angle moves one
  // way: the turns added change at most twice, and between those changes the
  // test changes at most once. So each row's runs are found by bisection.
  std::vector<Span> out;
  for (const Span& s : EllipseSpans(box, clip)) {
    yc = s.y + 0.5;
    int run = -1;
    for (int x = s.x0; x < s.x1;) {
      const int first_turns = turns_of(x);
      const int piece_end = FirstChange(x, s.x1, [&](int at) { return turns_of(at) == first_turns; });
      const bool in = inside(x);
      const int flip = FirstChange(x, piece_end, inside);
      const int in_from = in ? x : flip, in_to = in ? flip : piece_end;
      if (in_from < in_to) {
        if (run >= 0 && out.back().x1 == in_from) {
          out.back().x1 = in_to;
        } else {
          out.push_back(Span{s.y, in_from, in_to});
        }
        run = 1;
      }
      x = piece_end;
    }
  }
  return out;
}

std::vector<Span> RoundRectSpans(const RECT& box, int cw, int ch, const RECT& clip) {
  std::vector<Span> out;
  int64_t w = int64_t{box.right} - box.left, h = int64_t{box.bottom} - box.top;
  cw = static_cast<int>(std::min<int64_t>(std::abs(int64_t{cw}), w));
  ch = static_cast<int>(std::min<int64_t>(std::abs(int64_t{ch}), h));
  RECT corner{box.left, box.top, box.left + cw, box.top + ch};
  int y0 = std::max(box.top, clip.top), y1 = std::min(box.bottom, clip.bottom);
  for (int y = y0; y < y1; ++y) {
    int a = box.left, b = box.right;
    int cy = -1;
    if (y < box.top + ch / 2) cy = y - box.top;
    else if (y >= box.bottom - (ch - ch / 2)) cy = y - (box.bottom - ch);
    if (cy >= 0 && cw > 0 && ch > 0) {
      int ea, eb;
      if (!EllipseRow(corner, box.top + cy, &ea, &eb)) continue;
      a = box.left + (ea - box.left);
      b = box.right - (corner.right - eb);
    }
    a = std::max(a, static_cast<int>(clip.left));
    b = std::min(b, static_cast<int>(clip.right));
    if (a < b) out.push_back(Span{y, a, b});
  }
  return out;
}

}  // namespace win::gdi
