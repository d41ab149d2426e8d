// Runs of shapes drawn by one DrawShapes call against the fill rules, pixel
// by pixel: a pixel belongs to a shape when its centre (x + 1/2, y + 1/2)
// lies inside it; a polygon's row takes a centre on its left edge and leaves
// one on its right edge, crossings counted alternately; a rectangle is its
// box, right and bottom edges left out; an ellipse takes the centres inside
// or on the ellipse inscribed in its box. Copied, the run paints the union
// of its shapes; inverted, each pixel flips once for every shape covering it.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/win_gdi/Fixture.h"
#include "win/test/TraceDc.h"

namespace {

struct Shapes {
  std::vector<POINT> points;
  std::vector<win::ShapeRun> shapes;
  void Add(win::ShapeKind kind, std::vector<POINT> p) {
    shapes.push_back(win::ShapeRun{kind, static_cast<int>(p.size())});
    points.insert(points.end(), p.begin(), p.end());
  }
};

enum class Cover { Out, In, OnEdge };

// In doubled coordinates, so that pixel centres are whole numbers.
Cover InPolygon(const POINT* p, int n, int64_t sx, int64_t sy) {
  bool in = false;
  for (int i = 0; i < n; ++i) {
    const int64_t ax = 2 * int64_t{p[i].x}, ay = 2 * int64_t{p[i].y};
    const int64_t bx = 2 * int64_t{p[(i + 1) % n].x}, by = 2 * int64_t{p[(i + 1) % n].y};
    if (ay == by || sy < std::min(ay, by) || sy >= std::max(ay, by)) continue;
    // The crossing lies at or left of the centre.
    const int64_t lhs = (sy - ay) * (bx - ax), rhs = (sx - ax) * (by - ay);
    if (by > ay ? lhs <= rhs : lhs >= rhs) in = !in;
  }
  return in ? Cover::In : Cover::Out;
}

Cover InEllipse(RECT r, int64_t sx, int64_t sy) {
  const int64_t a = r.right - r.left, b = r.bottom - r.top;
  if (a < 1 || b < 1) return Cover::Out;
  const int64_t u = sx - (r.left + r.right), v = sy - (r.top + r.bottom);
  const int64_t lhs = u * u * b * b + v * v * a * a, rhs = a * a * b * b;
  // A centre exactly on the ellipse is left to the floating point of the
  // span generator: not checked.
  return lhs < rhs ? Cover::In : lhs == rhs ? Cover::OnEdge : Cover::Out;
}

RECT Normal(POINT a, POINT b) {
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Cover InShape(const win::ShapeRun& s, const POINT* d, int x, int y) {
  const int64_t sx = 2 * x + 1, sy = 2 * y + 1;
  switch (s.kind) {
    case win::ShapeKind::Polygon: return s.count >= 2 ? InPolygon(d, s.count, sx, sy) : Cover::Out;
    case win::ShapeKind::Rectangle: {
      const RECT r = Normal(d[0], d[1]);
      return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? Cover::In : Cover::Out;
    }
    case win::ShapeKind::Ellipse: return InEllipse(Normal(d[0], d[1]), sx, sy);
  }
  return Cover::Out;
}

// A run like a wide line's and worse: boxes continuing one another (or
// nearly) up and down in two alternating columns, mitred columns, dots in,
// astride and just past the boxes, slanted, crossed and flat quadrilaterals,
// triangles, pentagons, a pentagram, rectangles.
Shapes RandomRun(std::mt19937& rng, int most) {
  Shapes run;
  auto c = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  int col = c(4, 50), wide = c(0, 4), y = c(0, 60);
  RECT last{col, y, col + wide, y};
  std::vector<POINT> dot = {{col, y}, {col + 3, y + 3}};
  const int shapes = c(1, most);
  for (int i = 0; i < shapes; ++i) {
    switch (c(0, 10)) {
      case 0:
      case 1: {
        // A box from about y to a new y, in one of two columns, listed either way round.
        const int x0 = col + c(0, 1), x1 = x0 + wide, y0 = y + (c(0, 3) ? 0 : c(-2, 2));
        const int y1 = std::clamp(y0 + c(-6, 6), -2, 66);
        if (c(0, 1))
          run.Add(win::ShapeKind::Polygon, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
        else
          run.Add(win::ShapeKind::Polygon, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        last = RECT{x0, std::min(y0, y1), x1, std::max(y0, y1)};
        y = y1;
        if (c(0, 6) == 0) col = c(4, 50), wide = c(0, 4);
        break;
      }
      case 2: {
        // A mitred piece of the column: upright sides, slanted ends.
        const int x0 = col, x1 = col + wide + 1, y1 = std::clamp(y + c(-6, 6), -2, 66);
        run.Add(win::ShapeKind::Polygon,
                {{x0, y - c(0, 2)}, {x0, y1 + c(0, 2)}, {x1, y1 - c(0, 2)}, {x1, y + c(0, 2)}});
        y = y1;
        break;
      }
      case 3: {
        // A dot, or the last one again, or nearly.
        const int r = c(0, 3), s = c(0, 3);
        if (c(0, 2)) dot = {{col + c(-2, 2) - r, y - s}, {col + c(-2, 2) + r + 1, y + s + c(0, 1)}};
        if (c(0, 2) == 0) (c(0, 1) ? dot[1].x : dot[1].y) += c(0, 1) ? 1 : -1;
        run.Add(win::ShapeKind::Ellipse, dot);
        break;
      }
      case 4:
        // Within a pixel of the last box's edges.
        run.Add(win::ShapeKind::Ellipse,
                {{last.left + c(-1, 1), last.top + c(-1, 1)}, {last.right + c(-1, 1), last.bottom + c(-1, 1)}});
        break;
      case 5: run.Add(win::ShapeKind::Rectangle, {{c(-4, 66), c(-4, 66)}, {c(-4, 66), c(-4, 66)}}); break;
      case 8: {
        // Below or right of the last box, one of its width or height, a row
        // or column apart or touching.
        const int gap = c(0, 1), more = c(1, 4);
        if (c(0, 1))
          run.Add(win::ShapeKind::Rectangle, {{last.left, last.bottom + gap}, {last.right, last.bottom + gap + more}});
        else
          run.Add(win::ShapeKind::Polygon, {{last.right + gap, last.top},
                                            {last.right + gap + more, last.top},
                                            {last.right + gap + more, last.bottom},
                                            {last.right + gap, last.bottom}});
        break;
      }
      case 6: run.Add(win::ShapeKind::Ellipse, {{c(-4, 66), c(-4, 66)}, {c(-4, 66), c(-4, 66)}}); break;
      case 7:
        if (c(0, 3) == 0) {
          const int x = c(-8, 40), y0 = c(-8, 40);
          run.Add(win::ShapeKind::Polygon,
                  {{x + 12, y0}, {x + 19, y0 + 22}, {x, y0 + 8}, {x + 24, y0 + 8}, {x + 5, y0 + 22}});
          break;
        }
        [[fallthrough]];
      default: {
        // Three to five points anywhere: convex, crossed or flat.
        std::vector<POINT> p(static_cast<size_t>(c(3, 5)));
        for (POINT& q : p) q = POINT{c(-8, 72), c(-8, 72)};
        if (c(0, 4) == 0) p[2] = p[1];
        run.Add(win::ShapeKind::Polygon, p);
      }
    }
  }
  return run;
}

class ShapeRunTest : public GdiTest {
 protected:
  // The pixels the rules give the run under the ROP: 1 white (untouched),
  // 0 black, -1 a centre on an ellipse, not checked.
  std::vector<int> Expected(const Shapes& run, int rop, RECT clip) const {
    std::vector<int> times(kW * kH, 0), unsure(kW * kH, 0);
    std::vector<POINT> dev = run.points;
    LPtoDP(dc, dev.data(), static_cast<int>(dev.size()));
    clip = RECT{std::max(0, int(clip.left)), std::max(0, int(clip.top)), std::min(kW, int(clip.right)),
                std::min(kH, int(clip.bottom))};
    const POINT* d = dev.data();
    for (const win::ShapeRun& s : run.shapes) {
      const int n = s.kind == win::ShapeKind::Polygon ? s.count : 2;
      RECT box = clip;
      for (int i = 0; i < n; ++i) {
        box.left = i ? std::min(box.left, d[i].x) : d[i].x, box.right = i ? std::max(box.right, d[i].x) : d[i].x;
        box.top = i ? std::min(box.top, d[i].y) : d[i].y, box.bottom = i ? std::max(box.bottom, d[i].y) : d[i].y;
      }
      for (int y = std::max(box.top, clip.top); y < std::min(box.bottom + 1, clip.bottom); ++y)
        for (int x = std::max(box.left, clip.left); x < std::min(box.right + 1, clip.right); ++x) {
          const Cover in = InShape(s, d, x, y);
          times[y * kW + x] += in == Cover::In;
          unsure[y * kW + x] |= in == Cover::OnEdge;
        }
      d += n;
    }
    std::vector<int> want(kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
      const bool painted = rop == R2_COPYPEN ? times[i] > 0 : times[i] % 2 == 1;
      want[i] = unsure[i] ? -1 : painted ? 0 : 1;
    }
    return want;
  }
  std::vector<uint32_t> Bits() const {
    std::vector<uint32_t> bits(kW * kH);
    GetBitmapBits(bitmap, kW * kH * 4, bits.data());
    return bits;
  }
};

TEST_F(ShapeRunTest, PaintsEachShapeByTheFillRules) {
  std::mt19937 rng(5);
  SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  long painted = 0;
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    const int rop = round % 3 == 2 ? R2_NOT : R2_COPYPEN;
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    // Some rounds through a scaling mapping, some through a clip.
    if (round % 4 == 1) {
      SetMapMode(dc, MM_ANISOTROPIC);
      SetWindowExt(dc, 3, 2);
      SetViewportExt(dc, 2, 3);
      SetViewportOrg(dc, -3, -5);
    }
    RECT clip{0, 0, kW, kH};
    if (round % 5 == 3) {
      clip = RECT{static_cast<int>(rng() % 20), static_cast<int>(rng() % 20), 44 + static_cast<int>(rng() % 20),
                  44 + static_cast<int>(rng() % 20)};
      HRGN r = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
      SelectClipRgn(dc, r);
      DeleteObject(r);
    }
    SetROP2(dc, rop);
    const Shapes run = RandomRun(rng, round % 50 == 0 ? 400 : 40);
    ASSERT_TRUE(win::DrawShapes(dc, run.points.data(), run.shapes.data(), static_cast<int>(run.shapes.size())));
    SetROP2(dc, R2_COPYPEN);
    const std::vector<int> want = Expected(run, rop, clip);
    SelectClipRgn(dc, HRGN());
    SetMapMode(dc, MM_TEXT);
    SetViewportOrg(dc, 0, 0);
    const std::vector<uint32_t> got = Bits();
    for (int i = 0; i < kW * kH; ++i) {
      if (want[i] < 0) continue;
      painted += want[i] == 0;
      ASSERT_EQ(got[i] & 0xFFFFFF, want[i] ? 0xFFFFFFu : 0u)
          << i % kW << "," << i / kW << (rop == R2_NOT ? " inverted" : "");
    }
  }
  EXPECT_GT(painted, 100000);  // the rounds did paint
  SelectObject(dc, old_brush);
}

// A recording device receives the run as the calls it stands for.
TEST_F(GdiTest, AShapeRunReachesARecorderAsItsCalls) {
  win::test::TraceDc trace(16, 16);
  const POINT p[] = {{1, 1}, {5, 1}, {3, 4}, {0, 0}, {4, 4}, {2, 2}, {9, 8}};
  const win::ShapeRun runs[] = {
      {win::ShapeKind::Polygon, 3}, {win::ShapeKind::Ellipse, 2}, {win::ShapeKind::Rectangle, 2}};
  ASSERT_TRUE(win::DrawShapes(trace.hdc(), p, runs, 3));
  std::vector<std::string> calls;
  for (const auto& e : trace.calls()) calls.push_back(e.call);
  EXPECT_EQ(calls, (std::vector<std::string>{"Polygon", "Ellipse", "Rectangle"}));
  EXPECT_EQ(trace.Calls("Rectangle")[0].args, (std::vector<int>{2, 2, 9, 8}));
}

}  // namespace
