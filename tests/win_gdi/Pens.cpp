#include <algorithm>
#include <vector>

#include "tests/win_gdi/Fixture.h"

namespace {
// Pixels of row y from x0 (inclusive) to x1 (exclusive) that have colour c.
int RowCount(HDC dc, int y, int x0, int x1, COLORREF c) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += GetPixel(dc, x, y) == c;
  return n;
}
}  // namespace

TEST_F(GdiTest, StyledPensDashCosmeticallyAndDrawSolidWhenWide) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  struct Case {
    int style, width, bk_mode;
    int red_min, red_max, blue;  // along a 48-pixel line
  } cases[] = {
      {PS_DASH, 0, TRANSPARENT, 30, 42, 0},   // dashes with gaps left alone
      {PS_DOT, 0, OPAQUE, 20, 28, -1},        // gaps painted in the background colour
      {PS_DASH, 2, TRANSPARENT, 48, 50, 0},   // wider than a pixel: solid, round ends
      {PS_SOLID, 0, OPAQUE, 48, 48, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style * 100 + c.width);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HPEN pen = CreatePen(c.style, c.width, red);
    HGDIOBJ old = SelectObject(dc, pen);
    SetBkColor(dc, blue);
    SetBkMode(dc, c.bk_mode);
    MoveTo(dc, 0, 10);
    LineTo(dc, 48, 10);
    int reds = RowCount(dc, 10, 0, kW, red);
    EXPECT_GE(reds, c.red_min);
    EXPECT_LE(reds, c.red_max);
    int blues = RowCount(dc, 10, 0, kW, blue);
    if (c.blue >= 0) EXPECT_EQ(blues, c.blue);
    else EXPECT_EQ(reds + blues, 48);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

TEST_F(GdiTest, PenWidthScalesWithTheXExtent) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 100, 100);
  SetViewportExt(dc, 10, 10);
  HPEN pen = CreatePen(PS_SOLID, 50, 0);  // five device pixels
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, 100, 300);
  LineTo(dc, 500, 300);
  SetMapMode(dc, MM_TEXT);
  int column = 0;
  for (int y = 0; y < kH; ++y) column += GetPixel(dc, 30, y) == kBlack;
  EXPECT_EQ(column, 5);
  EXPECT_EQ(GetPixel(dc, 30, 30), kBlack);
  // Round ends reach past the end points.
  EXPECT_EQ(GetPixel(dc, 51, 30), kBlack);
  SelectObject(dc, old);
  DeleteObject(pen);
}

TEST_F(GdiTest, IsotropicMappingKeepsTheAspect) {
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExt(dc, 1000, 1000);
  SetViewportExt(dc, 50, -20);
  POINT p{1000, 1000};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, -20);
  SetMapMode(dc, MM_LOMETRIC);  // 0.1 mm, y up
  POINT q{254, -254};
  LPtoDP(dc, &q, 1);
  EXPECT_EQ(q.x, 96);
  EXPECT_EQ(q.y, 96);
}

// A quarter scale: halves round away from zero, for small coordinates and
// for those past 2^30 alike.
TEST_F(GdiTest, MappingRoundsHalvesAwayFromZeroAtAnySize) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 4, -4);
  SetViewportExt(dc, 1, 1);
  constexpr int kBig = 1 << 30;
  const struct {
    int x, device;
  } cases[] = {{1, 0},  {2, 1},   {-2, -1}, {6, 2}, {-6, -2}, {kBig - 2, 1 << 28}, {kBig + 2, (1 << 28) + 1},
               {-kBig - 2, -(1 << 28) - 1}};
  for (const auto& c : cases) {
    POINT p{c.x, c.x};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, c.device) << c.x;
    EXPECT_EQ(p.y, -c.device) << c.x;
  }
}

// Many points at once map as one does: (v - window origin) * viewport extent
// / window extent, rounded half away from zero, plus the viewport origin,
// for scales that leave remainders of every kind.
TEST_F(GdiTest, PointListsMapByTheRoundingRule) {
  const struct {
    int wext, vext, worg, vorg;
  } scales[] = {{1440, 96, 0, 1200}, {3, 7, 5, -9}, {-1000003, 999983, -77, 3}, {96, -1440, 11, 0}, {7, 1, 0, 0},
                {5, 5, 3, -2}};
  std::vector<POINT> in;
  for (int v = -3000; v <= 3000; ++v) in.push_back(POINT{v, -v * 7});
  for (int v : {(1 << 30) - 1, 1 << 30, -(1 << 30), 123456789, -987654321, 2147483647, -2147483647 - 1})
    in.push_back(POINT{v, v});
  SetMapMode(dc, MM_ANISOTROPIC);
  for (const auto& k : scales) {
    SetWindowExt(dc, k.wext, k.wext);
    SetViewportExt(dc, k.vext, k.vext);
    SetWindowOrg(dc, k.worg, k.worg);
    SetViewportOrg(dc, k.vorg, k.vorg);
    std::vector<POINT> out = in;
    LPtoDP(dc, out.data(), static_cast<int>(out.size()));
    auto rule = [&](int v) {
      const __int128 p = static_cast<__int128>(int64_t{v} - k.worg) * k.vext;
      const __int128 ap = p < 0 ? -p : p, ac = k.wext < 0 ? -k.wext : k.wext;
      const __int128 q = (2 * ap + ac) / (2 * ac);
      const __int128 d = ((p < 0) != (k.wext < 0) ? -q : q) + k.vorg;
      return static_cast<int>(std::clamp<__int128>(d, -(1 << 29), 1 << 29));
    };
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(out[i].x, rule(in[i].x)) << in[i].x << " at " << k.wext << ":" << k.vext;
      ASSERT_EQ(out[i].y, rule(in[i].y)) << in[i].y << " at " << k.wext << ":" << k.vext;
    }
  }
}

TEST_F(GdiTest, HatchBrushPaintsLinesAndLeavesTransparentGaps) {
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 255));
  SetBkMode(dc, TRANSPARENT);
  RECT r{0, 0, 16, 16};
  FillRect(dc, &r, hatch);
  EXPECT_EQ(Count(RGB(0, 0, 255)), 2 * 16);
  EXPECT_EQ(Count(kWhite), kW * kH - 32);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 255, 0));
  FillRect(dc, &r, hatch);
  EXPECT_EQ(Count(RGB(0, 255, 0)), 16 * 16 - 32);
  DeleteObject(hatch);
}
