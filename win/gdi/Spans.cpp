#include "win/gdi/Spans.h"

#include <algorithm>
#include <cmath>

namespace win::gdi {
namespace {

struct Edge {
  double x0, y0, x1, y1;
  int dir;
};

int CeilHalf(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

}  // namespace

std::vector<Span> PolygonSpans(const POINT* points, const int* counts, int polygons, int fill_mode,
                               const RECT& clip) {
  std::vector<Edge> edges;
  double ymin = 1e300, ymax = -1e300;
  const POINT* p = points;
  for (int k = 0; k < polygons; ++k) {
    int n = counts[k];
    for (int i = 0; i < n; ++i) {
      POINT a = p[i], b = p[(i + 1) % n];
      if (a.y == b.y) continue;
      Edge e = a.y < b.y ? Edge{double(a.x), double(a.y), double(b.x), double(b.y), 1}
                         : Edge{double(b.x), double(b.y), double(a.x), double(a.y), -1};
      edges.push_back(e);
      ymin = std::min(ymin, e.y0), ymax = std::max(ymax, e.y1);
    }
    p += n;
  }
  std::vector<Span> out;
  if (edges.empty()) return out;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  int y_first = std::max<int>(clip.top, CeilHalf(ymin));
  int y_last = std::min<int>(clip.bottom, CeilHalf(ymax));  // exclusive
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> xs;
  size_t next = 0;
  for (int y = y_first; y < y_last; ++y) {
    double yc = y + 0.5;
    while (next < edges.size() && edges[next].y0 <= yc) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->y1 <= yc; }),
                 active.end());
    xs.clear();
    for (const Edge* e : active) {
      if (e->y0 > yc) continue;
      double x = e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
      xs.push_back({x, e->dir});
    }
    std::sort(xs.begin(), xs.end());
    int wind = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      wind += xs[i].second;
      bool inside = fill_mode == 2 ? wind != 0 : (i % 2 == 0);
      if (!inside) continue;
      int a = std::max<int>(clip.left, CeilHalf(xs[i].first));
      int b = std::min<int>(clip.right, CeilHalf(xs[i + 1].first));
      if (a < b) {
        if (!out.empty() && out.back().y == y && out.back().x1 >= a)
          out.back().x1 = std::max(out.back().x1, b);
        else
          out.push_back(Span{y, a, b});
      }
    }
  }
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

std::vector<Span> EllipseSpans(const RECT& box, const RECT& clip) {
  std::vector<Span> out;
  int y0 = std::max(box.top, clip.top), y1 = std::min(box.bottom, clip.bottom);
  for (int y = y0; y < y1; ++y) {
    int a, b;
    if (!EllipseRow(box, y, &a, &b)) continue;
    a = std::max(a, static_cast<int>(clip.left));
    b = std::min(b, static_cast<int>(clip.right));
    if (a < b) out.push_back(Span{y, a, b});
  }
  return out;
}

void SweepAngles(const RECT& box, POINT start, POINT end, double* a0, double* a1) {
  double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
  *a0 = std::atan2(-(start.y - cy), start.x - cx);
  *a1 = std::atan2(-(end.y - cy), end.x - cx);
}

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
  std::vector<Span> out;
  for (const Span& s : EllipseSpans(box, clip)) {
    double yc = s.y + 0.5;
    int run = -1;
    for (int x = s.x0; x <= s.x1; ++x) {
      bool in = false;
      if (x < s.x1) {
        double xc = x + 0.5;
        if (kind == Curve::Chord) {
          // Left of the chord from end to start (y down): the arc's side.
          double cross = (sx - ex) * (yc - ey) - (sy - ey) * (xc - ex);
          in = cross <= 0;
        } else {
          double a = std::atan2(-(yc - cy), xc - cx) - a0;
          while (a < 0) a += 2 * M_PI;
          while (a >= 2 * M_PI) a -= 2 * M_PI;
          in = a <= sweep;
        }
      }
      if (in && run < 0) run = x;
      if (!in && run >= 0) {
        out.push_back(Span{s.y, run, x});
        run = -1;
      }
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

Region Boundary(const Region& shape) {
  Region inner = shape;
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    Region moved = shape;
    moved.Offset(dx, dy);
    inner.Intersect(moved);
  }
  Region edge = shape;
  edge.Subtract(inner);
  return edge;
}

}  // namespace win::gdi
