// The view mapping: zoom pairs reduced and floored at 1, page twips to device
// pixels and back, the printable area, and the projected unit length.
#include <gtest/gtest.h>

#include <cstdint>

#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "win/gdi.h"
#include "win/test/Harness.h"

namespace {

uint32_t Pair(int num, int den) { return static_cast<uint16_t>(num) | (static_cast<uint32_t>(static_cast<uint16_t>(den)) << 16); }

struct Doc {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  ~Doc() { delete doc; }
};

class ViewMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    AppDisplayResolution() = {96, 96};
  }
  void TearDown() override { SetCurrentViewValues(1, 1, 0, 0); }
};

// The view's mapping set on a DC lands page points where the scale terms say,
// whatever the pair's common factors; a member below 1 counts as 1.
TEST_F(ViewMapping, ZoomPairsMapAsTheirReducedRatio) {
  struct Case { int16_t num, den; int32_t x, y; int wantX, wantY; };
  const Case cases[] = {
      {1024, 3072, 1440 * 3, -1440 * 3, 96, 96},  // 1/3
      {2048, 3072, 1440 * 3, -1440 * 3, 192, 192},  // 2/3
      {1024, 1024, 1440, -1440, 96, 96},
      {0, -5, 1440, -1440, 96, 96},
  };
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(ic);
  for (const Case& k : cases) {
    SetCurrentViewValues(k.num, k.den, 0, 0);
    SetViewMapping(ic, false);
    POINT p{k.x, k.y};
    LPtoDP(ic, &p, 1);
    EXPECT_EQ(p.x, k.wantX) << k.num << "/" << k.den;
    EXPECT_EQ(p.y, k.wantY) << k.num << "/" << k.den;
    int16_t dx = 0, dy = 0;
    PageToDeviceXY(k.x, k.y, &dx, &dy, Pair(k.num, k.den), 0, 0);
    EXPECT_EQ(dx, k.wantX);
    EXPECT_EQ(dy, k.wantY);
  }
  DeleteDC(ic);
}

// The conversions on the information context use the current view and leave
// the context's own mapping as it was; the printer DC takes over while set.
TEST_F(ViewMapping, ContextConversionsFollowTheView) {
  SetCurrentViewValues(1024, 2048, 1440, 720);
  POINT d{};
  LogicalToDevicePoint(720 + 2880, 1440 - 1440, &d, true);
  EXPECT_EQ(d.x, 96);
  EXPECT_EQ(d.y, 48);
  int x = 0, y = 0;
  DeviceToLogicalXY(96, 48, &x, &y, true);
  EXPECT_EQ(x, 720 + 2880);
  EXPECT_EQ(y, 0);
  LogicalToDeviceXY(1440, -2880, &x, &y, false);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 192);

  HDC printer = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SetMapMode(printer, MM_TEXT);
  AppCurrentPrinterDC() = printer;
  RECT r{10, 20, 30, 40};
  LogicalToDeviceRect(&r, true);
  AppCurrentPrinterDC() = HDC();
  DeleteDC(printer);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 40);
}

TEST_F(ViewMapping, DocumentPointsAndPageArea) {
  Doc d;
  RECT area{};
  ASSERT_EQ(GetPageAreaRect(d.doc, &area), 1);
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 15841);
  EXPECT_EQ(area.bottom, -12241);
  EXPECT_EQ(GetPageAreaRect(nullptr, &area), 0);
  // Sizes and margins at the ends of 32 bits give the page's ends.
  const PrintSetup kept = d.doc->pageSetup;
  d.doc->pageSetup = PrintSetup{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  ASSERT_EQ(GetPageAreaRect(d.doc, &area), 1);
  EXPECT_EQ(area.right, 32767);
  EXPECT_EQ(area.bottom, 32767);
  d.doc->pageSetup = kept;

  d.doc->zoomNum = 1024;
  d.doc->zoomDen = 2048;
  d.doc->originX = -360;
  d.doc->originY = 360;
  POINT16 p[2] = {{-360, 360}, {2520, -2520}};
  ASSERT_EQ(PageToDevicePoints(d.doc, p, 2), 1);
  EXPECT_EQ(p[0].x, 0);
  EXPECT_EQ(p[0].y, 0);
  EXPECT_EQ(p[1].x, 96);
  EXPECT_EQ(p[1].y, 96);
  ASSERT_EQ(DevicePointsToPage(d.doc, p, 2), 1);
  EXPECT_EQ(p[1].x, 2520);
  EXPECT_EQ(p[1].y, -2520);
  EXPECT_EQ(PageToDevicePoints(nullptr, p, 2), 0);

  ASSERT_EQ(SetCurrentView(d.doc), 1);
  EXPECT_EQ(AppCurrentView().zoomDen, 2048);
  EXPECT_EQ(AppCurrentView().originX, -360);
  EXPECT_EQ(SetCurrentView(nullptr), 0);
}

// At a zoom small enough that the pixels per inch round to 0 the conversion
// still divides: by 1.
TEST_F(ViewMapping, DeviceToTwipsAtTinyZooms) {
  int32_t x = 0, y = 0;
  DeviceToPageTwips(96, 48, &x, &y, Pair(1024, 1024), -100, 50);
  EXPECT_EQ(x, 50 + 1440);
  EXPECT_EQ(y, -100 + 720);
  DeviceToPageTwips(3, 2, &x, &y, Pair(1, 32767), 0, 0);
  EXPECT_EQ(x, 3 * 1440);
  EXPECT_EQ(y, 2 * 1440);
  DeviceToPageTwips(5, 5, nullptr, &y, Pair(0, 0), 0, 0);
  EXPECT_EQ(y, 75);
}

// The unit segment of a flat view spans the view's scale; one projected to a
// point divides by 1440.
TEST_F(ViewMapping, ProjectedLength) {
  ViewTransform saved = AppView();
  AppView() = {};
  AppView().myy = 200;
  double out = 0;
  ProjectedLengthToWorld(&out, 1000);
  EXPECT_DOUBLE_EQ(out, 5.0);
  AppView().myy = 0;
  ProjectedLengthToWorld(&out, 1440);
  EXPECT_DOUBLE_EQ(out, 1.0);
  AppView() = saved;
}

}  // namespace
