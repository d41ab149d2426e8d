/*
 * Draws rectangles, lines, pies, polygons and pattern fills through the GDI calls and checks the
 * result pixel by pixel on the fixture's kW by kH bitmap. A test selects a pen and a brush, draws,
 * then reads back with GetPixel, Count or Pixels; where it draws again, it mostly fills the bitmap
 * white first. One test draws nothing and checks the coordinate mapping alone. Brushes and pens
 * that were selected are replaced by stock ones before they are deleted, since a DC must not be
 * left holding a deleted object.
 */
#include <set>
#include <utility>

#include "tests/win_gdi/Fixture.h"

// The right and bottom edges are left out: columns and rows 0 to 9 give 10 * 10 = 100 pixels, and
// the neighbours at x = 10 and y = 10 stay white.
TEST_F(GdiTest, RectangleWithNullPenFillsExactlyItsBox) {
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 0, 0, 10, 10);
  EXPECT_EQ(Count(kBlack), 100);
  EXPECT_EQ(GetPixel(dc, 9, 9), kBlack);
  EXPECT_EQ(GetPixel(dc, 10, 9), kWhite);
  EXPECT_EQ(GetPixel(dc, 9, 10), kWhite);
}

TEST_F(GdiTest, NotRopTwiceRestoresEveryPixel) {
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 30));
  // Dots of twenty colours, so that the inversion has more than plain white to bring back.
  for (int i = 0; i < 20; ++i) SetPixel(dc, i * 3, i * 2, RGB(i * 10, 50, 200 - i));
  auto before = Pixels();
  SetROP2(dc, R2_NOT);
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  for (HPEN pen : {HPEN(GetStockObject(BLACK_PEN)), wide}) {
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // R2_NOT ignores the pen and brush colours and flips what is there. A pixel flipped n times in
    // one pass is flipped 2n times after both, so it returns to its old colour however the shapes
    // overlap, provided both passes touch the same pixels.
    for (int pass = 0; pass < 2; ++pass) {
      Rectangle(dc, 5, 7, 40, 33);
      Ellipse(dc, 3, 3, 50, 41);
      Pie(dc, 10, 10, 60, 50, 60, 20, 10, 20);
      POINT tri[] = {{2, 2}, {60, 10}, {20, 60}};
      Polygon(dc, tri, 3);
      MoveTo(dc, 0, 63);
      LineTo(dc, 63, 0);
    }
    EXPECT_EQ(Pixels(), before);
  }
  // The wide pen is still selected after the loop, so a stock pen takes its place before it is
  // deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(wide);
  DeleteObject(hatch);
}

namespace {
// The LineDDA callback; data carries the address of the set that gathers the points.
void Collect(int x, int y, LPARAM data) {
  reinterpret_cast<std::set<std::pair<int, int>>*>(data)->insert({x, y});
}
}  // namespace

TEST_F(GdiTest, LineToSetsExactlyTheLineDdaPixels) {
  // Flat, shallow and steep lines, some of them running right to left or upwards, since rounding
  // may depend on the direction.
  const int lines[][4] = {{0, 0, 10, 0}, {3, 4, 50, 17}, {60, 2, 5, 40}, {10, 60, 12, 1}, {40, 40, 3, 40}};
  for (auto& l : lines) {
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    MoveTo(dc, l[0], l[1]);
    LineTo(dc, l[2], l[3]);
    std::set<std::pair<int, int>> dda, drawn;
    LineDDA(l[0], l[1], l[2], l[3], Collect, reinterpret_cast<LPARAM>(&dda));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (GetPixel(dc, x, y) == kBlack) drawn.insert({x, y});
    EXPECT_EQ(drawn, dda);
    EXPECT_FALSE(drawn.count({l[2], l[3]})) << "the end point is left out";
    // The loop runs by reference, so comparing addresses picks out the first line: from x = 0 to
    // 10 it sets x = 0 to 9.
    if (&l == &lines[0]) {
      EXPECT_EQ(drawn.size(), 10u) << "ten units set ten pixels";
    }
  }
}

TEST_F(GdiTest, PieSweepsCounterClockwise) {
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // From the right (3 o'clock) to the top (12 o'clock): the upper right quarter.
  Pie(dc, 0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(GetPixel(dc, 30, 10), kBlack);
  EXPECT_EQ(GetPixel(dc, 10, 10), kWhite);
  EXPECT_EQ(GetPixel(dc, 30, 30), kWhite);
  EXPECT_EQ(GetPixel(dc, 10, 30), kWhite);
  // The chord keeps the part beyond the line from start to end point.
  RECT all{0, 0, kW, kH};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  Chord(dc, 0, 0, 40, 40, 40, 20, 20, 0);
  // The chord's line runs from (40, 20) to (20, 0), that is y = x - 20. At x = 33 it passes y =
  // 13, so (33, 7) lies beyond it; at x = 25 it passes y = 5, so (25, 10) lies on the centre's
  // side.
  EXPECT_EQ(GetPixel(dc, 33, 7), kBlack);
  EXPECT_EQ(GetPixel(dc, 25, 10), kWhite);
  EXPECT_EQ(GetPixel(dc, 10, 30), kWhite);
  // An arc draws its outline in the sweep only, never the interior.
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Arc(dc, 0, 0, 40, 40, 40, 20, 20, 0);
  int top_right = 0, rest = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (GetPixel(dc, x, y) == kBlack) (x >= 19 && y <= 20 ? top_right : rest)++;
  // A quarter circle of radius 20 takes about 20 * 1.41 = 28 pixels when neighbours may touch by
  // their corners.
  EXPECT_GT(top_right, 25);
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(GetPixel(dc, 30, 10), kWhite);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiTest, AnisotropicTwipsMapping) {
  SetMapMode(dc, MM_ANISOTROPIC);
  // 1440 / 96 = 15 logical units make one pixel, and the negative extent turns y over: -1440 maps
  // to +96.
  SetWindowExt(dc, 1440, -1440);
  SetViewportExt(dc, 96, 96);
  POINT p[] = {{1440, -1440}, {15, -15}, {-8, 7}, {0, 0}};
  LPtoDP(dc, p, 4);
  EXPECT_EQ(p[0].x, 96);
  EXPECT_EQ(p[0].y, 96);
  EXPECT_EQ(p[1].x, 1);   // 1.0
  EXPECT_EQ(p[2].x, -1);  // -0.533 rounds to -1
  EXPECT_EQ(p[2].y, 0);   // -0.467 rounds to 0
  POINT back{96, 96};
  DPtoLP(dc, &back, 1);
  EXPECT_EQ(back.x, 1440);
  EXPECT_EQ(back.y, -1440);
}

TEST_F(GdiTest, MonochromePatternBrushTransparentLeavesOneBits) {
  // Rows alternate 0x55 / 0xAA: a checkerboard; 16-bit aligned rows.
  uint8_t bits[16];
  // A row takes two bytes, the second being padding. 0x55 is 01010101 with the leftmost pixel in
  // the highest bit, so row 0 starts with a 0 bit and then a 1 bit.
  for (int i = 0; i < 8; ++i) bits[i * 2] = (i & 1) ? 0xAA : 0x55, bits[i * 2 + 1] = 0;
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(mono);
  DeleteObject(mono);  // the brush keeps its own copy
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkColor(dc, RGB(0, 0, 255));
  RECT r{0, 0, 8, 8};
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, brush);
  Rectangle(dc, 0, 0, 8, 8);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));  // bit 0: text colour
  EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);          // bit 1: left alone
  SetBkMode(dc, OPAQUE);
  // The pattern is 8 pixels wide, so x = 8 shows the same bit as x = 0.
  r = RECT{8, 0, 16, 8};
  FillRect(dc, &r, brush);
  EXPECT_EQ(GetPixel(dc, 8, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 9, 0), RGB(0, 0, 255));  // bit 1: background colour
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST_F(GdiTest, PolyPolygonFillModes) {
  // A square with a square inside it, both drawn the same way round.
  POINT pts[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
  int counts[] = {4, 4};
  // The centre lies inside both squares: two crossings are even, which leaves a hole under
  // ALTERNATE, while two turns the same way add up to a winding number of 2, which WINDING fills.
  struct {
    int mode;
    COLORREF hole;
  } cases[] = {{ALTERNATE, kWhite}, {WINDING, kBlack}};
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  for (auto c : cases) {
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetPolyFillMode(dc, c.mode);
    PolyPolygon(dc, pts, counts, 2);
    EXPECT_EQ(GetPixel(dc, 15, 15), c.hole) << c.mode;
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlack);
    EXPECT_EQ(GetPixel(dc, 29, 29), kBlack);
    EXPECT_EQ(GetPixel(dc, 30, 29), kWhite) << "right edge exclusive";
    // The outer square has 30 * 30 = 900 pixels and the hole 10 * 10 = 100.
    EXPECT_EQ(Count(kBlack), c.mode == ALTERNATE ? 900 - 100 : 900);
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}
