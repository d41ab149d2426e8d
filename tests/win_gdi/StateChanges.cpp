// Drawing calls take the DC's clip, surface, ROP and mapping as they are at
// the call, however many calls came before with another state.
#include <functional>
#include <utility>
#include <vector>

#include "tests/win_gdi/Fixture.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;  // black pixels [x0, x1) of the row

// The black runs of row y.
Runs BlackRuns(HDC dc, int y, int width) {
  Runs runs;
  for (int x = 0; x < width; ++x) {
    if (GetPixel(dc, x, y) != 0) continue;
    if (!runs.empty() && runs.back().second == x)
      ++runs.back().second;
    else
      runs.emplace_back(x, x + 1);
  }
  return runs;
}

}  // namespace

TEST_F(GdiTest, EachCallPaintsWithTheStateOfTheMoment) {
  struct Case {
    const char* name;
    std::function<void(HDC)> change;
    Runs black;
  };
  const Case cases[] = {
      {"unchanged", [](HDC) {}, {{0, kW}}},
      {"clip box", [](HDC d) { IntersectClipRect(d, 10, 0, 20, kH); }, {{10, 20}}},
      {"clip box cut out", [](HDC d) { ExcludeClipRect(d, 0, 0, 32, kH); }, {{32, kW}}},
      {"clip of two boxes",
       [](HDC d) {
         HRGN a = CreateRectRgn(0, 0, 8, kH), b = CreateRectRgn(16, 0, 24, kH);
         CombineRgn(a, a, b, RGN_OR);
         SelectClipRgn(d, a);
         DeleteObject(a);
         DeleteObject(b);
       },
       {{0, 8}, {16, 24}}},
      {"restored clip", [](HDC) {}, {{0, kW}}},
      {"viewport moved", [](HDC d) { SetViewportOrg(d, 5, 0); }, {{5, kW}}},
      {"no-op ROP", [](HDC d) { SetROP2(d, R2_NOP); }, {}},
      {"restored ROP", [](HDC) {}, {{0, kW}}},
  };
  RECT all{0, 0, kW, kH};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int saved = SaveDC(dc);
    c.change(dc);
    MoveTo(dc, 0, 10);
    LineTo(dc, kW, 10);
    RestoreDC(dc, saved);
    EXPECT_EQ(BlackRuns(dc, 10, kW), c.black);
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
}

// A bitmap swapped into the DC between calls is drawn on within its own
// bounds; the one swapped out again takes the whole line.
TEST_F(GdiTest, ABitmapSelectedBetweenCallsIsDrawnOnWithinItsBounds) {
  HBITMAP small = CreateBitmap(8, 8, 1, 32, nullptr);
  MoveTo(dc, 0, 2);
  LineTo(dc, kW, 2);
  HGDIOBJ big = SelectObject(dc, small);
  RECT box{0, 0, 8, 8};
  FillRect(dc, &box, HBRUSH(GetStockObject(WHITE_BRUSH)));
  MoveTo(dc, 0, 3);
  LineTo(dc, kW, 3);
  EXPECT_EQ(BlackRuns(dc, 3, 8), (Runs{{0, 8}}));
  EXPECT_EQ(BlackRuns(dc, 2, 8), Runs{}) << "the big bitmap's line is not on the small one";
  SelectObject(dc, big);
  MoveTo(dc, 0, 4);
  LineTo(dc, kW, 4);
  EXPECT_EQ(BlackRuns(dc, 2, kW), (Runs{{0, kW}}));
  EXPECT_EQ(BlackRuns(dc, 3, kW), Runs{});
  EXPECT_EQ(BlackRuns(dc, 4, kW), (Runs{{0, kW}}));
  DeleteObject(small);
}

// Lists of points map by the rounding rule on both sides of the size where
// the quotient needs more than 32 bits: with a window extent of 2^30 and a
// viewport extent of 3, 2^29 - 1 units are just under one and a half pixels,
// 2^29 units exactly one and a half, which rounds away from zero.
TEST_F(GdiTest, PointListsRoundAlikeAtEveryMagnitude) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 1 << 30, -(1 << 30));
  SetViewportExt(dc, 3, 3);
  constexpr int kHalf = 1 << 29;
  const struct {
    int logical, device;
  } cases[] = {{kHalf - 1, 1}, {kHalf, 2}, {kHalf + 1, 2}, {-(kHalf - 1), -1}, {-kHalf, -2}, {(kHalf / 3) * 2, 1},
               {0, 0}};
  std::vector<POINT> points;
  for (const auto& c : cases) points.push_back(POINT{c.logical, c.logical});
  LPtoDP(dc, points.data(), static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, cases[i].device) << cases[i].logical;
    EXPECT_EQ(points[i].y, -cases[i].device) << cases[i].logical;
  }
}
