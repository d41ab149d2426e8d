// Wide strokes of random paths against the rule itself, pixel by pixel: a
// pixel is painted when its centre lies within half the width of the path,
// a centre on the boundary when the stroke goes on to its right (or, where
// the boundary runs straight across, below it). Ends and vertices may sit on
// half pixels, as an inside-frame outline's corners do.
#include <random>
#include <vector>

#include "tests/win_gdi/Fixture.h"
#include "win/gdi/Pen.h"

namespace {

using win::gdi::DPoint;
using win::gdi::Span;

// In doubled coordinates, so that every value here is a whole number.
bool InStroke(int64_t sx, int64_t sy, const std::vector<DPoint>& path, bool closed, int64_t r) {
  auto inSegment = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    const int64_t dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const int64_t t = (sx - ax) * dx + (sy - ay) * dy;
    __int128 d2, lim;
    int64_t nx, ny;
    if (len2 == 0 || t <= 0 || t >= len2) {
      const bool atB = len2 != 0 && t >= len2;
      nx = sx - (atB ? bx : ax), ny = sy - (atB ? by : ay);
      d2 = nx * nx + ny * ny, lim = r * r;
    } else {
      const int64_t cross = (sx - ax) * dy - (sy - ay) * dx;
      d2 = __int128{cross} * cross, lim = __int128{r} * r * len2;
      nx = cross > 0 ? dy : -dy, ny = cross > 0 ? -dx : dx;
    }
    return d2 < lim || (d2 == lim && (nx < 0 || (nx == 0 && ny < 0)));
  };
  const size_t n = path.size();
  for (size_t i = 0; i < n; ++i) {
    const DPoint a = path[i], b = i + 1 < n ? path[i + 1] : path[0];
    if (i + 1 == n && !closed && n > 1) break;
    if (inSegment(std::llround(a.x * 2), std::llround(a.y * 2), std::llround(b.x * 2), std::llround(b.y * 2)))
      return true;
  }
  return false;
}

TEST(WideStroke, PaintsExactlyTheCentresWithinHalfTheWidth) {
  std::mt19937 rng(11);
  constexpr int kSize = 48;
  long painted = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    std::vector<DPoint> path;
    const int n = 1 + static_cast<int>(rng() % 6);
    const bool halves = rng() % 3 == 0;
    for (int i = 0; i < n; ++i) {
      DPoint p{double(rng() % kSize), double(rng() % kSize)};
      if (halves) p.x += 0.5 * (rng() % 2), p.y += 0.5 * (rng() % 2);
      // Many outlines run along the axes: keep a coordinate now and then.
      if (i > 0 && rng() % 2) (rng() % 2 ? p.x : p.y) = rng() % 2 ? path.back().x : path.back().y;
      path.push_back(p);
    }
    const int width = 2 + static_cast<int>(rng() % 10);
    const bool closed = rng() % 2;
    const RECT clip{static_cast<int>(rng() % 10), static_cast<int>(rng() % 10), kSize - static_cast<int>(rng() % 10),
                    kSize - static_cast<int>(rng() % 10)};
    const std::vector<Span> spans = win::gdi::WideStroke(clip, {path}, closed, width);
    std::vector<char> got(kSize * kSize, 0);
    for (size_t i = 0; i < spans.size(); ++i) {
      const Span& s = spans[i];
      ASSERT_LT(s.x0, s.x1);
      if (i > 0) {
        ASSERT_TRUE(s.y > spans[i - 1].y || (s.y == spans[i - 1].y && s.x0 > spans[i - 1].x1)) << i;
      }
      for (int x = s.x0; x < s.x1; ++x) {
        ASSERT_TRUE(s.y >= clip.top && s.y < clip.bottom && x >= clip.left && x < clip.right);
        got[static_cast<size_t>(s.y * kSize + x)] = 1;
      }
    }
    for (int y = clip.top; y < clip.bottom; ++y)
      for (int x = clip.left; x < clip.right; ++x) {
        const bool want = InStroke(2 * x, 2 * y, path, closed, width);
        painted += want;
        ASSERT_EQ(got[static_cast<size_t>(y * kSize + x)], want) << x << "," << y << " width " << width;
      }
  }
  EXPECT_GT(painted, 100000);  // the rounds did paint
}

}  // namespace
