// The zoom and scroll arithmetic of chart windows, in page twips at 96 dpi.
#include <gtest/gtest.h>

#include "chart/ChartDoc.h"
#include "shell/PageWindow.h"
#include "win/user.h"

namespace {

const PrintSetup kLetter{15840, 12240, 0, 0, 0, 0};  // 11 x 8.5 in, no margins

// Fit to page: the page plus a quarter inch on every side, centred across
// the longer way of the window.
TEST(PageView, FitCoversBothBranchesAndEquality) {
  struct Case { int w, h; PageFit want; };
  const Case cases[] = {
      // Wide window: the height decides, the page centred across, a quarter inch above.
      {1199, 599, {9000, 12960, -5040, 360}},
      // Tall window: the width decides, origin x at the quarter inch.
      {599, 999, {9000, 16560, -360, 7680}},
      // Equal proportions (16560 x 12960 at 1/24): the width branch.
      {689, 539, {10350, 16560, -360, 360}},
  };
  for (const Case& k : cases) {
    PageFit f = FitPageToClient(kLetter, k.w, k.h, 96, 96);
    EXPECT_EQ(f.zoomNum, k.want.zoomNum) << k.w << "x" << k.h;
    EXPECT_EQ(f.zoomDen, k.want.zoomDen) << k.w << "x" << k.h;
    EXPECT_EQ(f.originX, k.want.originX) << k.w << "x" << k.h;
    EXPECT_EQ(f.originY, k.want.originY) << k.w << "x" << k.h;
  }
}

// Margins that leave nothing, and extents past 16 bits, still give a pair
// in 1 ... 32767 of the right ratio.
TEST(PageView, FitPairStaysInSixteenBits) {
  const PrintSetup no_area{1000, 1000, 800, 800, 900, 900};
  PageFit f = FitPageToClient(no_area, 100, 100, 96, 96);
  EXPECT_GE(f.zoomNum, 1);
  EXPECT_GE(f.zoomDen, 1);
  EXPECT_EQ(f.zoomDen, 721);  // a 1-twip page plus its surround
  const PrintSetup huge{2000000, 1000000, 0, 0, 0, 0};
  f = FitPageToClient(huge, 5000, 5000, 96, 96);
  EXPECT_GE(f.zoomNum, 1);
  EXPECT_LE(f.zoomDen, 32767);
  EXPECT_NEAR(static_cast<double>(f.zoomNum) / f.zoomDen, 75015.0 / 2000720.0, 1e-3);
  f = FitPageToClient(kLetter, 30000, 30000, 96, 96);
  EXPECT_LE(f.zoomNum, 32767);
  EXPECT_NEAR(static_cast<double>(f.zoomNum) / f.zoomDen, 450015.0 / 16560.0, 0.05);
}

// A fixed zoom: bars only where the view is smaller than the page; a
// horizontal bar takes height from the vertical decision and the reverse.
TEST(PageView, BarsAtAFixedZoom) {
  const int bar_h = GetSystemMetrics(SM_CYHSCROLL), bar_w = GetSystemMetrics(SM_CXVSCROLL);
  // Large window at 100 %: centred, no bar.
  PageBars b = PlacePageBars(kLetter, 1300, 1000, 1, 1, 0, 0, 96, 96);
  EXPECT_FALSE(b.horizontal);
  EXPECT_FALSE(b.vertical);
  EXPECT_EQ(b.originX, (15840 - 1300 * 15) / 2);
  EXPECT_EQ(b.originY, (1000 * 15 - 12240) / 2);
  // Just tall enough for the page, until the horizontal bar takes its height.
  b = PlacePageBars(kLetter, 1000, 816 + bar_h - 1, 1, 1, 7920, -6120, 96, 96);
  EXPECT_TRUE(b.horizontal);
  EXPECT_TRUE(b.vertical);
  b = PlacePageBars(kLetter, 1000, 816 + bar_h, 1, 1, 7920, -6120, 96, 96);
  EXPECT_TRUE(b.horizontal);
  EXPECT_FALSE(b.vertical);
  // Just wide enough, until the vertical bar takes its width.
  b = PlacePageBars(kLetter, 1056 + bar_w - 1, 700, 1, 1, 7920, -6120, 96, 96);
  EXPECT_TRUE(b.horizontal);
  EXPECT_TRUE(b.vertical);
  EXPECT_EQ(b.rangeX, 15840 - (1056 + bar_w - 1 - bar_w) * 15);
  // The centre clamps to the page: origin inside the bars' ranges.
  b = PlacePageBars(kLetter, 500, 400, 1, 1, 100000, 100000, 96, 96);
  EXPECT_EQ(b.originX, b.rangeX);
  EXPECT_EQ(b.originY, 0);
  b = PlacePageBars(kLetter, 500, 400, 1, 1, -100000, -100000, 96, 96);
  EXPECT_EQ(b.originX, 0);
  EXPECT_EQ(b.originY, -b.rangeY);
}

}  // namespace
