// Columns far narrower than a pixel on a twips page at 96 dpi (dozens in a
// pixel column, most of them narrower than a twip), drawn on a
// memory bitmap: each column a pixel wide or two paints its box's pixels
// (its top to its bottom row, both kept) in its line colour, a box of one
// pixel nothing, and a later column paints over an earlier one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chart/CurveArrays.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/LineStylePool.h"
#include "base/Abort.h"
#include "tests/curves/GraphFixture.h"
#include "win/test/MemoryCanvas.h"

namespace {

constexpr int kColumns = 2;
constexpr int kWidth = 60, kHeight = 120, kTwips = 15;
constexpr COLORREF kSeriesColor = RGB(0, 0, 160), kPointColor = RGB(200, 0, 0), kOtherColor = RGB(0, 140, 0);

class DenseColumnsTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    // The page window's mapping at 100 %: twips, y up.
    AppDrawContext().outputDC = canvas.dc;
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 1440, -1440);
    SetViewportExt(canvas.dc, 96, 96);
    SetViewportOrg(canvas.dc, 0, kHeight);
    ViewParams view{};
    view.originX = kWidth * kTwips / 2, view.originY = kHeight * kTwips / 2;
    view.scaleX = 20 * kTwips, view.scaleY = view.scaleZ = 100 * kTwips;
    GfxSetViewTransform(&view);
  }
  void TearDown() override {
    GfxFreeDrawingTools();
    GraphTest::TearDown();
  }

  // A line style of the document: solid, 20 twips, with flat ends.
  int Style(COLORREF color) {
    return LineStylePoolFindOrAddExplicit(0xFF, 0x80, 20, 1, color, RGB(255, 255, 255), 1, 2, 2, 1, 96, 96,
                                          doc->lineStyles.get());
  }
  void SetLineStyle(HGLOBAL curve, int series, int32_t point, int style) {
    DataLock<CurveRecord> r(Data(curve));
    CurvePtrArray* list = CurveOverrideList(r.get());
    ASSERT_NE(list, nullptr);
    const int slot = FindOrAddOverride(0, series, point, 0, list);
    ASSERT_GE(slot, 0);
    OverrideAt(list, slot)->record.attrs.mask |= kAttrLineStyle;
    OverrideAt(list, slot)->record.attrs.lineStyle = static_cast<uint8_t>(style);
  }

  // The page by the rule, from each bar's corners (its hit records, in
  // drawing order) and the line colour of its point.
  std::vector<COLORREF> Expected(HGLOBAL curve, COLORREF (*colorOf)(int series, int32_t point)) {
    std::vector<COLORREF> page(kWidth * kHeight, RGB(255, 255, 255));
    const std::vector<HitRecord> hits = Hits(curve);
    for (size_t i = 0; i + 3 < hits.size(); i += 4) {
      POINT p[4];
      for (int k = 0; k < 4; ++k) p[k] = POINT{hits[i + k].x, hits[i + k].y};
      LPtoDP(canvas.dc, p, 4);
      int x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
      for (const POINT& q : p) {
        x0 = std::min(x0, int(q.x)), x1 = std::max(x1, int(q.x));
        y0 = std::min(y0, int(q.y)), y1 = std::max(y1, int(q.y));
      }
      EXPECT_LE(x1 - x0, 1) << "bar " << i / 4 << " is a pixel or two wide";
      if (x0 == x1 && y0 == y1) continue;
      for (int y = std::max(y0, 0); y <= std::min(y1, kHeight - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, kWidth - 1); ++x)
          page[y * kWidth + x] = colorOf(hits[i].series, hits[i].point);
    }
    return page;
  }
  std::vector<COLORREF> Drawn() {
    std::vector<uint32_t> bits(kWidth * kHeight);
    GetBitmapBits(canvas.bitmap, static_cast<LONG>(bits.size() * 4), bits.data());
    std::vector<COLORREF> page(bits.size());
    for (size_t i = 0; i < bits.size(); ++i)
      page[i] = RGB((bits[i] >> 16) & 0xFF, (bits[i] >> 8) & 0xFF, bits[i] & 0xFF);
    return page;
  }
  static int Differences(const std::vector<COLORREF>& drawn, const std::vector<COLORREF>& expected) {
    int n = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i] == expected[i]) continue;
      if (n++ < 5)
        ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << ") is " << std::hex << drawn[i]
                      << ", the rule gives " << expected[i];
    }
    return n;
  }

  win::test::MemoryCanvas canvas{kWidth, kHeight, true};
};

TEST_F(DenseColumnsTest, EachColumnPaintsItsBoxInDrawingOrder) {
  // Two series of 580 columns on 20 pixels (the hit records of all fit),
  // about 29 to a pixel column, one unit of Y a pixel: the first series
  // 10 and 11 by turns (every other column a pixel taller than the one
  // before), a run in a colour of its own amid its neighbours, a few cut at
  // the top; the second from 0 down to -3 and -4, over the first at 0. The
  // columns a tenth of a twip wide, most of them a line down and back, and
  // a third of a twip, most of them boxes.
  const int n = 580;
  for (int r = 0; r < n; ++r) {
    WorksheetSetNumber(sheet, 0, r, 0, r % 97 == 50 ? 100 : 10 + r % 2);
    WorksheetSetNumber(sheet, 0, r, 1, -3 - r % 2);
  }
  auto colorOf = [](int series, int32_t point) {
    if (series == 1) return kOtherColor;
    return point >= 300 && point < 340 ? kPointColor : kSeriesColor;
  };
  HGLOBAL c = Curve(kColumns, 1);  // overlapping: both series on one slot
  SetRole(c, kRoleY, Columns(0, 0, n, 2));
  SetLineStyle(c, 0, -1, Style(kSeriesColor));
  SetLineStyle(c, 1, -1, Style(kOtherColor));
  for (int32_t point = 300; point < 340; ++point) SetLineStyle(c, 0, point, Style(kPointColor));
  Axes(c, -40.5, n + 39.5, -20, 80);  // clear of the plot's sides, which cut what crosses them
  for (uint8_t width : {5, 60}) {
    SCOPED_TRACE(testing::Message() << "columns " << int(width) << " % of the category wide");
    {
      DataLock<CurveRecord> r(Data(c));
      r->symbolWidth = width;
    }
    RECT all{0, 0, kWidth, kHeight};
    FillRect(canvas.dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ClearHitRecords(c);
    Draw(c, DrawVerticalColumns);
    ASSERT_EQ(PageObjHitCount(c), 4 * 2 * n) << "four hits a bar";
    EXPECT_EQ(Differences(Drawn(), Expected(c, colorOf)), 0);
  }
}

}  // namespace
