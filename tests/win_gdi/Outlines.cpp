// A filled polygon's 1-px solid outline against the line rule: exactly the
// LineDDA pixels of its closed edges inside the bitmap, each painted once
// (under R2_NOT a pixel painted twice would flip back), however often the
// edges meet or cross a row, and the brush never paints over it.
#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tests/win_gdi/Fixture.h"

namespace {

using PixelList = std::set<std::pair<int, int>>;

void AddPixel(int x, int y, LPARAM data) { reinterpret_cast<PixelList*>(data)->insert({x, y}); }

PixelList EdgePixels(const std::vector<POINT>& p, int w, int h) {
  PixelList all, out;
  for (size_t i = 0; i < p.size(); ++i) {
    const POINT a = p[i], b = p[(i + 1) % p.size()];
    LineDDA(a.x, a.y, b.x, b.y, AddPixel, reinterpret_cast<LPARAM>(&all));
  }
  for (auto [x, y] : all)
    if (x >= 0 && x < w && y >= 0 && y < h) out.insert({x, y});
  return out;
}

}  // namespace

class OutlineTest : public GdiTest {
 protected:
  PixelList Black() const {
    PixelList out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (GetPixel(dc, x, y) == kBlack) out.insert({x, y});
    return out;
  }
  PixelList Drawn(const std::vector<POINT>& p, int pen, int brush) {
    RECT all{0, 0, kW, kH};
    SetROP2(dc, R2_COPYPEN);
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetROP2(dc, R2_NOT);
    SelectObject(dc, GetStockObject(pen));
    SelectObject(dc, GetStockObject(brush));
    Polygon(dc, p.data(), static_cast<int>(p.size()));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetROP2(dc, R2_COPYPEN);
    return Black();
  }
};

TEST_F(OutlineTest, SolidOutlineIsTheEdgesLinePixelsPaintedOnce) {
  // Thin columns and slivers (edges on one another), a comb whose rows the
  // outline crosses many times, and random polygons, some reaching past the
  // bitmap.
  std::vector<std::vector<POINT>> shapes = {
      {{10, 2}, {10, 60}, {10, 60}, {10, 2}},
      {{20, 3}, {20, 61}, {21, 61}, {21, 3}},
      {{5, 40}, {60, 40}, {60, 41}, {5, 41}},
      {{32, 32}, {63, 0}, {63, 1}},
      {{0, 50}, {6, 10}, {12, 50}, {18, 10}, {24, 50}, {30, 10}, {36, 50}, {42, 10}, {48, 50}, {54, 10}, {60, 50}},
  };
  std::mt19937 rng(23);
  for (int n : {3, 4, 5, 12, 40})
    for (int k = 0; k < 12; ++k) {
      std::uniform_int_distribution<int> at(n > 5 && k % 2 ? -20 : 0, n > 5 && k % 2 ? kW + 20 : kW - 1);
      std::vector<POINT> p;
      for (int i = 0; i < n; ++i) p.push_back(POINT{at(rng), at(rng)});
      shapes.push_back(p);
    }
  for (const auto& p : shapes) {
    const PixelList edges = EdgePixels(p, kW, kH);
    EXPECT_EQ(Drawn(p, BLACK_PEN, NULL_BRUSH), edges) << "polygon of " << p.size() << " starting " << p[0].x << "," << p[0].y;
    PixelList both = Drawn(p, NULL_PEN, BLACK_BRUSH);
    both.insert(edges.begin(), edges.end());
    EXPECT_EQ(Drawn(p, BLACK_PEN, BLACK_BRUSH), both) << "polygon of " << p.size() << " starting " << p[0].x << "," << p[0].y;
  }
}

// Boxes given as polygons against the pixel rule, with distinct pen and brush
// colours XORed onto white so that a pixel painted twice or by the wrong one
// shows: the interior is the corners' columns and rows with the far ones left
// out (either fill mode), the pen's pixels the LineDDA pixels of the closed
// ring, inside the clip only. Every corner order, both windings, the ring
// closed by a fifth point or not, zero widths and heights, a lone point,
// boxes flattened to a segment drawn there and back, boxes past the bitmap
// and past a clip rectangle.
TEST_F(OutlineTest, BoxPolygonsFollowThePixelRule) {
  const COLORREF ink = RGB(255, 0, 0), fill = RGB(0, 0, 255);
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HBRUSH brush = CreateSolidBrush(fill);
  std::mt19937 rng(25);
  std::uniform_int_distribution<int> at(-12, kW + 12), coin(0, 1), corner(0, 3);
  for (int k = 0; k < 200; ++k) {
    int x0 = at(rng), y0 = at(rng), x1 = at(rng), y1 = at(rng);
    if (k % 5 == 1) x1 = x0;
    if (k % 7 == 2) y1 = y0;
    if (k == 3) x1 = x0, y1 = y0;
    std::vector<POINT> ring = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (coin(rng)) std::reverse(ring.begin(), ring.end());
    std::rotate(ring.begin(), ring.begin() + corner(rng), ring.end());
    std::vector<POINT> given = ring;
    if (coin(rng)) given.push_back(given[0]);
    if (k % 11 == 4) given = {{x0, y0}, {x1, y0}};  // a box flattened to a segment, there and back
    if (k % 11 == 5) given = {{x0, y1}, {x0, y0}, {x0, y1}};
    const bool with_pen = k % 3 != 0, clipped = k % 4 == 0;
    const RECT clip = clipped ? RECT{7, 11, 50, 41} : RECT{0, 0, kW, kH};

    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    if (clipped) IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    SetPolyFillMode(dc, coin(rng) ? WINDING : ALTERNATE);
    SetROP2(dc, R2_XORPEN);
    HGDIOBJ old_pen = SelectObject(dc, with_pen ? HGDIOBJ(pen) : GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(dc, brush);
    Polygon(dc, given.data(), static_cast<int>(given.size()));
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    SetROP2(dc, R2_COPYPEN);
    SelectClipRgn(dc, nullptr);

    const PixelList edges = with_pen ? EdgePixels(given, kW, kH) : PixelList{};
    const bool flat = k % 11 == 4 || k % 11 == 5;
    const int left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        COLORREF want = kWhite;
        const bool in_clip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (in_clip && edges.count({x, y}))
          want = kWhite ^ ink;
        else if (in_clip && !flat && x >= left && x < right && y >= top && y < bottom)
          want = kWhite ^ fill;
        if (GetPixel(dc, x, y) != want && wrong++ == 0) first_x = x, first_y = y;
      }
    EXPECT_EQ(wrong, 0) << "box " << left << "," << top << " - " << right << "," << bottom << " from " << given[0].x
                        << "," << given[0].y << " of " << given.size() << (with_pen ? " with pen" : "")
                        << (clipped ? " clipped" : "") << ", first at " << first_x << "," << first_y;
  }
  DeleteObject(pen);
  DeleteObject(brush);
}
