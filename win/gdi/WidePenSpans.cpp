// Wide solid strokes of polylines without a mask: the stroke is every point
// within half the pen's width of the path (round ends and joins), the union
// of one capsule per segment, and a pixel is painted when its centre lies in
// it. Each capsule gives one run per row, found in exact integer arithmetic;
// the rows are swept top to bottom and each row's runs merged.
//
// Coordinates are doubled, so that pixel centres and the half-pixel corners
// an inside-frame rectangle asks for are whole numbers: pixel (x, y) samples
// (2x, 2y) and a path point p stands for the pixel centre of p, (2p.x, 2p.y).
// A centre on the boundary counts when the shape goes on to its right, or,
// where the boundary runs straight across, downward: right and bottom edges
// are left out, as for fills.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "win/gdi/Pen.h"

namespace win::gdi {
namespace {

using i128 = __int128;

// Within these (doubled) products fit in 64 bits and their squares in 128,
// and floating point places a boundary within a sample; it is the range of
// device coordinates Cairo's fixed point takes.
constexpr double kExactLimit = double(int64_t{1} << 24);
constexpr int kWidthLimit = 1 << 16;

int64_t FloorDiv(int64_t n, int64_t d) {
  if (d < 0) n = -n, d = -d;
  int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// floor(n / d) from an estimate q of it that is off by at most tol: the
// estimate's floor unless q lies that close to a whole number.
int64_t SettledFloor(double q, double tol, int64_t n, int64_t d) {
  const double f = std::floor(q);
  if (q - f > tol && f + 1 - q > tol) return static_cast<int64_t>(f);
  return FloorDiv(n, d);
}
int64_t SettledCeil(double q, double tol, int64_t n, int64_t d) { return -SettledFloor(-q, tol, -n, d); }

// How far an estimate made of a few roundings of terms of these sizes can
// be off: far under a sample within the exact range.
double Tolerance(double a, double b) { return (std::fabs(a) + std::fabs(b)) * 0x1p-48 + 0x1p-40; }

// A boundary point with outward normal n counts when the shape goes on to
// its right (n.x < 0) or, on a horizontal stretch, below it (n.y < 0).
bool BoundaryCounts(i128 nx, i128 ny) { return nx < 0 || (nx == 0 && ny < 0); }

// The run of a disc of radius R (doubled) on each row offset w from its
// centre: samples from centre + lo to centre + hi, inclusive; shared by every
// end and vertex of one stroke.
struct DiscRow {
  int64_t lo, hi;  // lo > hi: the row misses the disc
};

std::vector<DiscRow> DiscRows(int64_t r) {
  std::vector<DiscRow> rows(static_cast<size_t>(2 * r + 1));
  for (int64_t w = -r; w <= r; ++w) {
    int64_t q = r * r - w * w;
    auto s = static_cast<int64_t>(std::sqrt(static_cast<double>(q)));
    while (s * s > q) --s;
    while ((s + 1) * (s + 1) <= q) ++s;
    // Left end: normal points left, it counts. Right end: it does not,
    // unless it is the top point itself (then the normal points up).
    bool on_right_end = s * s == q && (s > 0 || w >= 0);
    rows[static_cast<size_t>(w + r)] = DiscRow{-s, s - (on_right_end ? 1 : 0)};
  }
  return rows;
}

struct Capsule {
  int64_t ax, ay, bx, by;  // doubled ends
  int64_t dx, dy;          // b - a
  int64_t len2;
  double len;
  double along, along_end;  // dy / dx and len2 / dx, for the ends along it
  double across, reach;     // dx / dy and R len / dy, for the sides
  int top, bottom;  // rows top .. bottom - 1
  // Rows steady_top .. steady_bottom - 1 all have the same run (along a
  // vertical segment, where the band covers the end discs' rows).
  int steady_top, steady_bottom;
};

// Kept between strokes, so that many small ones do no heap work but their
// output; the disc rows stay while the width does.
struct StrokeScratch {
  int64_t r = -1;
  std::vector<DiscRow> disc;
  std::vector<Capsule> caps;
  std::vector<const Capsule*> active;
  std::vector<std::pair<int64_t, int64_t>> runs;
};
thread_local StrokeScratch g_scratch;

class Stroke {
 public:
  Stroke(const RECT& clip, int64_t r)
      : clip_(clip), r_(r), disc_(g_scratch.disc), caps_(g_scratch.caps), active_(g_scratch.active),
        runs_(g_scratch.runs) {
    if (g_scratch.r != r) g_scratch.disc = DiscRows(r), g_scratch.r = r;
    caps_.clear();
  }

  void Add(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    Capsule c{ax, ay, bx, by, bx - ax, by - ay, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    c.len2 = c.dx * c.dx + c.dy * c.dy;
    c.len = std::sqrt(static_cast<double>(c.len2));
    if (c.dx != 0) c.along = double(c.dy) / double(c.dx), c.along_end = double(c.len2) / double(c.dx);
    if (c.dy != 0) c.across = double(c.dx) / double(c.dy), c.reach = double(r_) * c.len / double(c.dy);
    c.top = static_cast<int>(std::max<int64_t>(CeilDiv(std::min(ay, by) - r_, 2), clip_.top));
    c.bottom = static_cast<int>(std::min<int64_t>(FloorDiv(std::max(ay, by) + r_, 2) + 1, clip_.bottom));
    int64_t left = CeilDiv(std::min(ax, bx) - r_, 2), right = FloorDiv(std::max(ax, bx) + r_, 2);
    if (c.top >= c.bottom || right < clip_.left || left >= clip_.right) return;
    if (c.dx == 0 && c.dy != 0) {
      c.steady_top = static_cast<int>(CeilDiv(std::min(ay, by), 2));
      c.steady_bottom = static_cast<int>(FloorDiv(std::max(ay, by), 2) + 1);
    }
    caps_.push_back(c);
  }

  std::vector<Span> Spans() {
    std::vector<Span> out;
    std::sort(caps_.begin(), caps_.end(), [](const Capsule& a, const Capsule& b) { return a.top < b.top; });
    std::vector<const Capsule*>& active = active_;
    std::vector<std::pair<int64_t, int64_t>>& runs = runs_;
    active.clear();
    size_t next = 0;
    int y = caps_.empty() ? 0 : caps_[0].top;
    while (next < caps_.size() || !active.empty()) {
      if (active.empty()) y = std::max(y, caps_[next].top);
      while (next < caps_.size() && caps_[next].top <= y) active.push_back(&caps_[next++]);
      runs.clear();
      // Rows on which no capsule starts or ends and each gives its steady
      // run repeat the first of them.
      int repeat_to = next < caps_.size() ? caps_[next].top : clip_.bottom;
      for (const Capsule* c : active) {
        int64_t x0, x1;
        if (Row(*c, y, &x0, &x1)) runs.emplace_back(x0, x1);
        repeat_to = std::min({repeat_to, c->bottom, y >= c->steady_top ? c->steady_bottom : y + 1});
      }
      const size_t row_start = out.size();
      Emit(y, runs, &out);
      const size_t row_end = out.size();
      for (++y; y < repeat_to; ++y)
        for (size_t i = row_start; i < row_end; ++i) out.push_back(Span{y, out[i].x0, out[i].x1});
      std::erase_if(active, [&](const Capsule* c) { return c->bottom <= y; });
    }
    return out;
  }

 private:
  // Samples x0 .. x1 - 1 (pixels) of row y inside the capsule.
  bool Row(const Capsule& c, int y, int64_t* x0, int64_t* x1) const {
    const int64_t y2 = 2 * int64_t{y};
    int64_t lo = INT64_MAX, hi = INT64_MIN;  // pixel columns, inclusive
    auto take = [&](int64_t a, int64_t b) {
      if (a > b) return;
      lo = std::min(lo, a), hi = std::max(hi, b);
    };
    DiscPart(c.ax, c.ay, y2, take);
    if (c.len2 != 0) {
      DiscPart(c.bx, c.by, y2, take);
      BandPart(c, y2, take);
    }
    if (lo > hi) return false;
    *x0 = lo, *x1 = hi + 1;
    return true;
  }

  template <class Take>
  void DiscPart(int64_t cx, int64_t cy, int64_t y2, Take& take) const {
    int64_t w = y2 - cy;
    if (w < -r_ || w > r_) return;
    const DiscRow& d = disc_[static_cast<size_t>(w + r_)];
    if (d.lo > d.hi) return;
    take(CeilDiv(cx + d.lo, 2), FloorDiv(cx + d.hi, 2));
  }

  // The band along the segment between the perpendiculars through its ends
  // (those ends lie inside the end discs, so closing them changes nothing).
  template <class Take>
  void BandPart(const Capsule& c, int64_t y2, Take& take) const {
    const int64_t w = y2 - c.ay;
    // Along the segment: 0 <= u dx + w dy <= len2, for u = 2x - ax.
    int64_t lo, hi;
    const int64_t wdy = w * c.dy;
    if (c.dx == 0) {
      if (wdy < 0 || wdy > c.len2) return;
      // Across a vertical one: |u| < R, and -R, whose normal points left.
      lo = -r_, hi = r_ - 1;
    } else {
      int64_t a = -wdy, b = c.len2 - wdy;
      double qa = -double(w) * c.along, qb = c.along_end + qa;
      if (c.dx < 0) std::swap(a, b), std::swap(qa, qb);
      const double tol = Tolerance(qa, c.along_end);
      lo = SettledCeil(qa, tol, a, c.dx), hi = SettledFloor(qb, tol, b, c.dx);
      if (c.dy == 0) {
        // Across a horizontal one the row is in or out as a whole.
        if (!SideCounts(c, -w * c.dx)) return;
      } else {
        int64_t sa, sb;
        if (!SideRange(c, w, &sa, &sb)) return;
        lo = std::max(lo, sa), hi = std::min(hi, sb);
      }
    }
    // u = 2x - ax: pixels whose doubled centre falls in [lo, hi].
    if (lo > hi) return;
    take(CeilDiv(lo + c.ax, 2), FloorDiv(hi + c.ax, 2));
  }

  // The u across which c(u) = u dy - w dx lies within R len of 0: from
  // floating point, settled exactly at both ends.
  bool SideRange(const Capsule& c, int64_t w, int64_t* lo, int64_t* hi) const {
    const double mid = double(w) * c.across;
    double ua = mid - c.reach, ub = mid + c.reach;
    if (ua > ub) std::swap(ua, ub);
    const double tol = Tolerance(mid, c.reach);
    int64_t a = static_cast<int64_t>(std::ceil(ua)), b = static_cast<int64_t>(std::floor(ub));
    const bool settle_a = double(a) - ua < tol || ua - double(a - 1) < tol;
    const bool settle_b = ub - double(b) < tol || double(b + 1) - ub < tol;
    if (settle_a || settle_b) {
      // An end on or next to a sample: decided exactly.
      auto in = [&](int64_t u) { return SideCounts(c, u * c.dy - w * c.dx); };
      a = static_cast<int64_t>(std::floor(ua)), b = static_cast<int64_t>(std::ceil(ub));
      while (a <= b && !in(a)) ++a;
      if (a > b) return false;
      while (in(a - 1)) --a;
      while (!in(b)) --b;
      while (in(b + 1)) ++b;
    }
    if (a > b) return false;
    *lo = a, *hi = b;
    return true;
  }

  // Whether a point whose signed distance across the segment, times len, is
  // `cross` lies in the band, boundary by the rule above; the normal there
  // is sign(cross) (dy, -dx).
  bool SideCounts(const Capsule& c, int64_t cross) const {
    const i128 lim = i128{r_} * r_ * c.len2, sq = i128{cross} * cross;
    if (sq != lim) return sq < lim;
    const int s = cross > 0 ? 1 : -1;
    return BoundaryCounts(s * i128{c.dy}, -s * i128{c.dx});
  }

  void Emit(int y, std::vector<std::pair<int64_t, int64_t>>& runs, std::vector<Span>* out) const {
    std::sort(runs.begin(), runs.end());
    const size_t row_start = out->size();
    for (auto [a, b] : runs) {
      a = std::max<int64_t>(a, clip_.left), b = std::min<int64_t>(b, clip_.right);
      if (a >= b) continue;
      if (out->size() > row_start && out->back().x1 >= a)
        out->back().x1 = std::max(out->back().x1, static_cast<int>(b));
      else
        out->push_back(Span{y, static_cast<int>(a), static_cast<int>(b)});
    }
  }

  RECT clip_;
  int64_t r_;
  const std::vector<DiscRow>& disc_;
  std::vector<Capsule>& caps_;
  std::vector<const Capsule*>& active_;
  std::vector<std::pair<int64_t, int64_t>>& runs_;
};

}  // namespace

bool ExactWideStroke(const RECT& clip, const std::vector<std::vector<DPoint>>& paths, bool closed, int width,
                     std::vector<Span>* out) {
  if (width < 1 || width > kWidthLimit) return false;
  for (const auto& path : paths)
    for (const DPoint& p : path)
      if (!(std::fabs(p.x) < kExactLimit && std::fabs(p.y) < kExactLimit) || p.x * 2 != std::round(p.x * 2) ||
          p.y * 2 != std::round(p.y * 2))
        return false;
  Stroke s(clip, width);
  auto doubled = [](const DPoint& p) {
    return std::pair<int64_t, int64_t>{std::llround(p.x * 2), std::llround(p.y * 2)};
  };
  for (const auto& path : paths) {
    if (path.empty()) continue;
    for (size_t i = 0; i < path.size(); ++i) {
      auto [ax, ay] = doubled(path[i]);
      if (i + 1 < path.size()) {
        auto [bx, by] = doubled(path[i + 1]);
        s.Add(ax, ay, bx, by);
      } else if (closed || path.size() == 1) {
        auto [bx, by] = doubled(path[0]);
        s.Add(ax, ay, bx, by);
      }
    }
  }
  *out = s.Spans();
  return true;
}

}  // namespace win::gdi
