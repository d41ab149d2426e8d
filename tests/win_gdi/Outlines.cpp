// A filled polygon's 1-px solid outline against the line rule: exactly the
// LineDDA pixels of its closed edges inside the bitmap, each painted once
// (under R2_NOT a pixel painted twice would flip back), however often the
// edges meet or cross a row, and the brush never paints over it.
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
