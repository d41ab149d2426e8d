// 3-D labels from glyph outlines: contours read and closed, splines
// flattened, spaces advancing without ink, and a turned label's characters
// filled inside its projected quadrilateral.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "StoryTestSupport.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "text/GlyphOutlines.h"
#include "text/TextBlockSeam.h"
#include "win/test/Png.h"
#include "win/test/TraceDc.h"

namespace {

POINTFX Fx(int x, int y) { return POINTFX{{0, static_cast<int16_t>(x)}, {0, static_cast<int16_t>(y)}}; }

TEST(GlyphOutlines, SplinesFlattenIntoAtMostTwentyPointsEndingAtTheLastControl) {
  POINT out[20];
  struct Case {
    int room, count;
    POINT last;
  } cases[] = {{30, 20, {40, 0}}, {20, 20, {40, 0}}, {4, 4, {40, 0}}, {1, 1, {40, 0}}};
  for (const Case& c : cases) {
    ASSERT_EQ(FlattenQuadSpline(out, c.room, Fx(0, 0), Fx(20, 40), Fx(40, 0)), c.count) << c.room;
    EXPECT_EQ(out[c.count - 1].x, c.last.x);
    EXPECT_EQ(out[c.count - 1].y, c.last.y);
  }
  // Half way: (P0 + 2 P1 + P2) / 4.
  FlattenQuadSpline(out, 20, Fx(0, 0), Fx(20, 40), Fx(40, 0));
  EXPECT_EQ(out[9].x, 20);
  EXPECT_EQ(out[9].y, 20);
}

class GlyphContext : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUnzoomedMapping(ic);
    LOGFONT lf = TestFont("Arial", 2400);
    font = CreateFontIndirect(&lf);
    SelectObject(ic, font);
  }
  void TearDown() override {
    SelectObject(ic, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(ic);
  }
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  HFONT font;
  POINT points[2000];
  int counts[50];
  int n = 0, polygons = 0;
};

TEST_F(GlyphContext, ContoursCloseOnTheirStartAndFirstPoint) {
  ASSERT_TRUE(GetGlyphPolygons(ic, 'O', points, 2000, &n, counts, 50, &polygons));
  ASSERT_EQ(polygons, 2);  // the outer and the inner ring
  EXPECT_EQ(counts[0] + counts[1], n);
  for (int first = 0, k = 0; k < polygons; first += counts[k++]) {
    const POINT a = points[first], b = points[first + counts[k] - 1];
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
  }
  // y grows downward: the glyph stands above the baseline, at negative y.
  EXPECT_LT(std::min_element(points, points + n, [](POINT a, POINT b) { return a.y < b.y; })->y, 0);
  // A space has no outline; limits too small refuse the glyph.
  EXPECT_FALSE(GetGlyphPolygons(ic, ' ', points, 2000, &n, counts, 50, &polygons));
  EXPECT_FALSE(GetGlyphPolygons(ic, 'O', points, 30, &n, counts, 50, &polygons));
  EXPECT_FALSE(GetGlyphPolygons(ic, 'O', points, 2000, &n, counts, 1, &polygons));
}

// The height of the outline drawn for "H" in page units: the extent of the
// points of its one PolyPolygon.
int DrawnHeight(HDC measure, const LOGFONT& lf) {
  win::test::TraceDc trace(400, 400);
  SetUnzoomedMapping(trace.hdc());
  HFONT font = CreateFontIndirect(&lf);
  SelectObject(measure, font);
  CTextBlock block;
  InitTextBlock(HGLOBAL(), &block);
  EXPECT_EQ(DrawGlyphOutlineText(trace.hdc(), measure, 0, 0, "H", 1, &block), 1);
  SelectObject(measure, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DestroyTextBlock(&block);
  const auto fills = trace.Calls("PolyPolygon");
  if (fills.size() != 1u || fills[0].args.empty()) return -1;
  const auto& a = fills[0].args;
  int low = a[2 + a[0]], high = low;
  for (size_t i = 2 + a[0]; i < a.size(); i += 2) low = std::min<int>(low, a[i]), high = std::max<int>(high, a[i]);
  return high - low;
}

// A font of height 0 is read at its natural size (12 points, the scale 1),
// not at a scale meant for a real height: its "H" is as tall as that of a
// 12-point font, whose outline is read 36 times larger and scaled back.
TEST(GlyphOutlines, AFontOfHeightZeroIsReadAtItsNaturalSize) {
  HDC measure = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SetUnzoomedMapping(measure);
  const int natural = DrawnHeight(measure, TestFont("Arial", 0));
  const int twelve = DrawnHeight(measure, TestFont("Arial", -240));
  DeleteDC(measure);
  ASSERT_GT(twelve, 100) << "a 12-point capital is about 170 twips";
  EXPECT_NEAR(natural, twelve, twelve / 20);
}

// A label on a turned plane: one PolyPolygon per inked character, every point
// inside the label's projected bounds; hollow blocks fill nothing.
TEST(GlyphOutlineLabels, ATurnedLabelFillsEachCharacterInsideItsQuadrilateral) {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL object = CreatePageObject(doc, OBJ_TEXT, 0, 0, 0);
  win::test::TraceDc trace(800, 800);
  SetUnzoomedMapping(trace.hdc());
  StyleAttrs attrs{};
  FontRecord f = TestFont("Arial", 240);
  DocFindOrAddFont(doc, &attrs.font, f, 0);
  attrs.paragraph.autoFlag = 1;
  ViewParams view{};
  view.originX = 4000, view.originY = -4000;
  view.scaleX = view.scaleY = view.scaleZ = 4000;
  view.angleX = 20, view.angleY = 30;
  view.flags = VP_3D;
  GfxSetViewTransform(&view);
  for (bool hollow : {false, true}) {
    CTextBlock block;
    InitTextBlock(object, &block);
    SetTextBlockLines(&attrs, "Ab c", &block);
    const double placement[9] = {0, 0, 0, 0.1, 0, 0, 0, 0.1, 0};
    SetTextBlockPosition3D(placement, &block);
    ASSERT_TRUE(block.blockFlags & kBlock3D);
    if (hollow) block.blockFlags |= kBlockHollow;
    trace.Clear();
    EXPECT_EQ(LayoutTextBlock(trace.hdc(), &block), 1);
    const auto fills = trace.Calls("PolyPolygon");
    ASSERT_EQ(fills.size(), 3u) << "A, b and c; the space draws nothing";
    for (const auto& e : fills) {
      EXPECT_EQ(e.brush.lbStyle, hollow ? BS_NULL : BS_SOLID);
      // args: the polygon count, the counts, then x, y pairs.
      ASSERT_FALSE(e.args.empty());
      for (size_t i = 1 + e.args[0]; i + 1 < e.args.size(); i += 2) {
        EXPECT_GE(e.args[i], block.left - 2);
        EXPECT_LE(e.args[i], block.right + 2);
        EXPECT_GE(e.args[i + 1], block.bottom - 2);
        EXPECT_LE(e.args[i + 1], block.top + 2);
      }
    }
    if (const char* folder = std::getenv("QDV_GLYPH_PNG"); folder && !hollow)
      win::test::SaveDcPng(trace.hdc(), std::string(folder) + "/label3d.png");
    DestroyTextBlock(&block);
  }
  PageObjFree(object);
  delete doc;
}

}  // namespace
