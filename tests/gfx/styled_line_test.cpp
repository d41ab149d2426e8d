#include "tests/gfx/Fixture.h"

#include <algorithm>

#include "gfx/LineStyle.h"
#include "gfx/StyledLine.h"

namespace {

// A style whose widths are pixels: fitted at 1440 dpi on a DC of one unit per pixel.
void PixelStyle(LineStyle* s, uint8_t dash, int width, int cap, int join, COLORREF color = RGB(0, 0, 0)) {
  LineStyleInit(dash, 0x80, width, 1, color, RGB(255, 255, 255), 1, cap, join, 1, 1440, 1440, s);
}

}  // namespace

TEST_F(GfxTest, MitredRightAngleReachesItsOuterCorner) {
  LineStyle s;
  PixelStyle(&s, 0xFF, 9, 2, 2);
  const POINT pts[3] = {{20, 100}, {100, 100}, {100, 20}};  // right, then up (y down)
  ASSERT_EQ(StyledPolyline(dc, pts, 3, &s), 1);
  Fresh();
  // The outer corner lies half the width beyond the vertex on both axes.
  // The 9 pixels run from 4 before to 4 after the centre line.
  EXPECT_EQ(At(104, 104), RGB(0, 0, 0)) << "mitre tip";
  EXPECT_EQ(At(105, 105), kWhite);
  EXPECT_EQ(At(60, 100), RGB(0, 0, 0));
  EXPECT_EQ(At(60, 96), RGB(0, 0, 0));
  EXPECT_EQ(At(60, 95), kWhite);
  // With a plain join the corner is not filled out.
  LineStyleFreeTools(&s);
  Close();
  Open(200, 200);
  PixelStyle(&s, 0xFF, 9, 2, 1);
  StyledPolyline(dc, pts, 3, &s);
  Fresh();
  EXPECT_EQ(At(104, 104), kWhite);
  EXPECT_EQ(At(102, 102), kWhite);
}

TEST_F(GfxTest, HairpinGetsARoundDotAndCapsLengthenOnlyWhenSquare) {
  LineStyle s;
  PixelStyle(&s, 0xFF, 9, 2, 2);
  const POINT hairpin[3] = {{20, 100}, {150, 100}, {20, 104}};
  StyledPolyline(dc, hairpin, 3, &s);
  Fresh();
  EXPECT_EQ(At(153, 102), RGB(0, 0, 0)) << "the dot rounds the turn";
  EXPECT_EQ(At(165, 102), kWhite) << "no mitre spike";
  LineStyleFreeTools(&s);
}

struct CapCase {
  int cap;
  bool beyond;  // whether the line reaches past its end points
};

class StyledLineCapTest : public GfxTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(StyledLineCapTest, OnlyTheFlatCapStopsAtTheEnds) {
  const CapCase& c = GetParam();
  LineStyle s;
  PixelStyle(&s, 0xFF, 10, c.cap, 2);
  const POINT seg[2] = {{50, 50}, {150, 50}};
  StyledPolyline(dc, seg, 2, &s);
  Fresh();
  EXPECT_EQ(At(153, 50) == RGB(0, 0, 0), c.beyond) << "cap " << c.cap;
  EXPECT_EQ(At(46, 50) == RGB(0, 0, 0), c.beyond) << "cap " << c.cap;
  EXPECT_EQ(At(100, 50), RGB(0, 0, 0));
  LineStyleFreeTools(&s);
}

INSTANTIATE_TEST_SUITE_P(Caps, StyledLineCapTest,
                         ::testing::Values(CapCase{2, false}, CapCase{1, true}, CapCase{0, true}));

TEST_F(GfxTest, OnePixelDashCarriesItsPhaseAcrossACorner) {
  LineStyle s;
  PixelStyle(&s, 0xCC, 1, 2, 2);  // two on, two off
  ASSERT_EQ(s.deviceWidth, 1);
  // 7 pixels along x (phase 0-6), the corner pixel shared, then down.
  const POINT pts[3] = {{10, 10}, {16, 10}, {16, 30}};
  StyledPolyline(dc, pts, 3, &s);
  Fresh();
  std::string along, down;
  for (int x = 10; x <= 16; ++x) along += At(x, 10) == 0 ? '#' : '.';
  for (int y = 11; y <= 18; ++y) down += At(16, y) == 0 ? '#' : '.';
  EXPECT_EQ(along, "##..##.");
  EXPECT_EQ(down, ".##..##.") << "the pattern goes on after the corner instead of restarting";
  // A line of one segment starts the pattern too.
  const POINT one[2] = {{10, 40}, {16, 40}};
  StyledPolyline(dc, one, 2, &s);
  Fresh();
  std::string single;
  for (int x = 10; x <= 16; ++x) single += At(x, 40) == 0 ? '#' : '.';
  EXPECT_EQ(single, "##..##.");
}

// Gaps painted in the second colour, a diagonal and a way back over the
// last pixels: each pixel as the line walk meets it, bit 31 - phase of the
// mask, the later visit winning. Along the diagonal (7, 3) the walk steps
// y at steps 2, 4 and 6; the way back starts again at the corner's phase 7.
// Masks of short runs (two on, two off) and of long ones (five on, three off).
TEST_F(GfxTest, OnePixelDashesPaintTheirGapsInTheOrderTheyAreWalked) {
  const struct {
    uint8_t mask;
    const char* rows[4];
  } cases[] = {
      {0xCC, {".BB.", ".RR.", ".BB.", ".RBBRRBBR."}},  // (16, 13) off at phase 6, then on at 8
      {0xF8, {".BB.", ".BB.", ".BR.", ".RRBBBBBR."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.mask});
    Close();
    Open(200, 200);
    LineStyle s;
    LineStyleInit(c.mask, 0x80, 1, 1, RGB(0, 0, 0), RGB(255, 0, 0), 0, 2, 2, 1, 1440, 1440, &s);
    const POINT pts[3] = {{10, 10}, {17, 13}, {10, 13}};
    StyledPolyline(dc, pts, 3, &s);
    Fresh();
    auto row = [&](int y, int x0, int x1) {
      std::string out;
      for (int x = x0; x <= x1; ++x) out += At(x, y) == 0 ? 'B' : At(x, y) == RGB(255, 0, 0) ? 'R' : '.';
      return out;
    };
    EXPECT_EQ(row(10, 9, 12), c.rows[0]);
    EXPECT_EQ(row(11, 11, 14), c.rows[1]);
    EXPECT_EQ(row(12, 13, 16), c.rows[2]);
    EXPECT_EQ(row(13, 9, 18), c.rows[3]);
    LineStyleFreeTools(&s);
  }
}

TEST_F(GfxTest, WideDashesSpanTheirWidthAndDoubleLinesLeaveTheirGap) {
  LineStyle s;
  PixelStyle(&s, 0xCC, 3, 2, 2);
  const POINT pts[2] = {{10, 50}, {60, 50}};
  StyledPolyline(dc, pts, 2, &s);
  Fresh();
  std::string run;
  for (int x = 10; x < 34; ++x) run += At(x, 50) == 0 ? '#' : '.';
  EXPECT_EQ(run, "######......######......") << "each dash bit spans 3 pixels";
  LineStyleFreeTools(&s);
}

class DoubleLineTest : public GfxTest, public ::testing::WithParamInterface<int> {};

TEST_P(DoubleLineTest, LeavesItsGapOrPaintsItInTheSecondColour) {
  const int gaps = GetParam();
  LineStyle s;
  LineStyleInit(0xFF, 0xA0, 9, 3, RGB(0, 0, 255), RGB(255, 0, 0), gaps, 2, 2, 1, 1440, 1440, &s);
  const POINT seg[2] = {{20, 100}, {120, 100}};
  StyledPolyline(dc, seg, 2, &s);
  Fresh();
  std::string across;
  for (int y = 95; y <= 105; ++y) {
    COLORREF c = At(70, y);
    across += c == RGB(0, 0, 255) ? 'B' : c == RGB(255, 0, 0) ? 'r' : c == kWhite ? '.' : '?';
  }
  EXPECT_EQ(across, gaps ? ".BBB...BBB." : ".BBBrrrBBB.") << "gaps " << gaps;
  LineStyleFreeTools(&s);
}

INSTANTIATE_TEST_SUITE_P(Gaps, DoubleLineTest, ::testing::Values(0, 1));

TEST_F(GfxTest, OnePointPolylineIsADotOfTheWidth) {
  LineStyle s;
  PixelStyle(&s, 0xFF, 10, 2, 2);
  const POINT p{100, 100};
  StyledPolyline(dc, &p, 1, &s);
  Fresh();
  EXPECT_EQ(At(100, 100), RGB(0, 0, 0));
  EXPECT_EQ(At(104, 100), RGB(0, 0, 0));
  EXPECT_EQ(At(108, 100), kWhite);
  EXPECT_EQ(At(104, 104), kWhite) << "round, not square";
}

TEST_F(GfxTest, ClosedSquareIsJoinedAtItsStart) {
  LineStyle s;
  PixelStyle(&s, 0xFF, 9, 2, 2);
  StyledLineMoveTo(dc, 50, 50, &s);
  StyledLineLineTo(dc, 150, 50, &s);
  StyledLineLineTo(dc, 150, 150, &s);
  StyledLineLineTo(dc, 50, 150, &s);
  StyledLineClose(dc, &s);
  Fresh();
  EXPECT_EQ(s.vertexCount, 0);
  // A mitred closed square is a full square ring 9 pixels wide: no corner,
  // the first one included, is cut.
  int x0 = 200, y0 = 200, x1 = -1, y1 = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (At(x, y) == 0) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  EXPECT_EQ(x1 - x0 + 1, 108);  // 4 pixels before the first centre line, 4 after the last
  EXPECT_EQ(y1 - y0 + 1, 108);
  int wrong = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      bool ring = x < x0 + 9 || x > x1 - 9 || y < y0 + 9 || y > y1 - 9;
      wrong += (At(x, y) == 0) != ring;
    }
  EXPECT_EQ(wrong, 0);
}
