// Bubbles and pie-bubbles: the scale factors of the area and height values,
// the base radius by the point count, the widened extents, colour coding
// and the rotation preview, the far-to-near order and pie-bubbles' series.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "curves/Bubbles.h"
#include "gfx/ColorMap.h"
#include "gfx/FillStylePool.h"
#include "tests/curves/CountingCapture.h"
#include "tests/curves/GraphFixture.h"

namespace {

// The tests reach the bubble code at three depths: the bare scale function, the layout steps run
// by hand without drawing, and whole draws judged by the recorded GDI calls and hit records. Each
// one writes worksheet cells, binds their columns to a curve's roles, sets the axes and only then
// lays out or draws. The trace, the style pool, the view transform and the capture pointer outlive
// a single draw, so a test that draws twice clears the trace or resets the pointer in between.
constexpr int kBubbleKind = 15, kPieBubbleKind = 5;
constexpr uint8_t kLog = 0x01, kSize = 0x02, kHeight = 0x04;

// The expected size is the square root of the area's share of the greatest, so that the drawn area
// follows the value, while the height factor is the share itself. On a log scale the share is 1 +
// log10(value / greatest) / 3, which reaches 0 three decades down. A greatest value that cannot
// serve as a divisor gives 1, and a value that cannot be scaled against a valid greatest gives 0.
TEST(BubbleScale, AreaAndHeightGiveTheFactors) {
  struct Case {
    const char* what;
    uint8_t options;
    double area, height, greatestArea, greatestHeight;
    double size, heightFactor;
  } cases[] = {
      {"nothing follows the values", 0, 1, 1, 4, 4, 1, 1},
      {"linear, a quarter of the area: half the size", kSize, 1, 0, 4, 0, 0.5, 1},
      {"linear, the greatest", kSize, 4, 0, 4, 0, 1, 1},
      {"linear, no greatest area", kSize, 3, 0, 0, 0, 1, 1},
      {"linear, the other sign than the greatest", kSize, -1, 0, 4, 0, 0, 1},
      {"log, three decades down", kSize | kLog, 0.001, 0, 1, 0, 0, 1},
      {"log, one decade down", kSize | kLog, 0.1, 0, 1, 0, std::sqrt(2 / 3.0), 1},
      {"log, the greatest", kSize | kLog, 1, 0, 1, 0, 1, 1},
      {"log, no value", kSize | kLog, 0, 0, 1, 0, 0, 1},
      {"log, greatest not positive", kSize | kLog, 0.5, 0, -1, 0, 1, 1},
      {"linear height", kHeight, 0, 2, 0, 8, 1, 0.25},
      {"log height, one decade down", kHeight | kLog, 0, 0.1, 0, 1, 1, 2 / 3.0},
  };
  CurveRecord curve{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    curve.styleOptions = c.options;
    double size, height;
    BubbleScale(&curve, c.area, c.height, c.greatestArea, c.greatestHeight, &size, &height);
    EXPECT_NEAR(size, c.size, 1e-12);
    EXPECT_NEAR(height, c.heightFactor, 1e-12);
  }
  curve.styleOptions = kSize | kLog;
  double size, height;
  BubbleScale(&curve, 0.1, 0, 1, 0, &size, &height);
  // One decade down leaves 2/3 of the range, and its root is 0.81650. That lies 0.000497 from
  // 0.816, just inside the tolerance, so tightening the tolerance needs more digits here.
  EXPECT_NEAR(size, 0.816, 0.0005);
}

class BubbleTest : public GraphTest {
 protected:
  // X in column 0, Y in 1, area in 2, more in 3 and 4.
  HGLOBAL Bubbles(int32_t points, uint8_t options = 0, uint8_t size = 100, int kind = kBubbleKind) {
    HGLOBAL c = Curve(kind, options, 0, size);
    SetRole(c, kRoleX, Columns(0, 0, points, 1));
    SetRole(c, kRoleY, Columns(0, 1, points, 1));
    SetRole(c, kRoleArea, Columns(0, 2, points, 1));
    return c;
  }
  // Runs the layout without drawing, in the order the steps depend on: collect the points, map
  // their positions, compute the radii, then sort by depth. Items therefore come back in depth
  // order, not necessarily in row order. The curve data is unlocked and released before the
  // context that supplied it is freed, so callers should read only values held in the items
  // themselves.
  std::vector<BubbleItem> Laid(HGLOBAL c) {
    HGLOBAL context = CurveContextBuild(doc, c);
    HGLOBAL h = GetCurveData(context, 0);
    auto* d = static_cast<CurveData*>(GlobalLock(h));
    std::vector<BubbleItem> items;
    CollectBubbleItems(doc, d, &items);
    MapBubblePositions(d, &items);
    LayoutBubbles(d, &items);
    SortBubblesByDepth(&items);
    GlobalUnlock(h);
    ReleaseCurveData(h);
    CurveContextFree(context);
    return items;
  }
  void SetColorMap() {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    ColorMap map{};
    map.levels[0] = 0, map.levels[1] = 10;
    map.colors[0] = RGB(200, 0, 0), map.colors[1] = RGB(0, 0, 200);
    map.levelCount = 2;
    std::memcpy(g->colorMap, &map, sizeof map);
  }
  // Polygons are listed in the order they were recorded, so the colours also show the drawing
  // order.
  std::vector<COLORREF> BrushColors() const {
    std::vector<COLORREF> out;
    for (const auto& e : trace.Calls("Polygon")) out.push_back(e.brush.lbColor);
    return out;
  }
};

TEST_F(BubbleTest, TheBaseRadiusShrinksWithThePointCount) {
  for (int n : {1, 4}) {
    SCOPED_TRACE(n);
    // Each count starts from a fresh document, so that cells and curves of the previous count
    // cannot leak in.
    TearDown();
    SetUp();
    for (int p = 0; p < n; ++p) {
      WorksheetSetNumber(sheet, 0, p, 0, p);
      WorksheetSetNumber(sheet, 0, p, 1, p);
      WorksheetSetNumber(sheet, 0, p, 2, 1 + p);
    }
    HGLOBAL c = Bubbles(n);
    Axes(c, -1, 4, -1, 4);
    std::vector<BubbleItem> items = Laid(c);
    ASSERT_EQ(items.size(), static_cast<size_t>(n));
    // Going from one point to four halves the radius, as 0.5 / sqrt(n) would: 0.5, then 0.25.
    EXPECT_DOUBLE_EQ(items[0].rx, n == 1 ? 0.5 : 0.25);
    EXPECT_DOUBLE_EQ(items[0].ry, n == 1 ? 0.5 : 0.25);
    // The areas are 1 to n, so the last of four bubbles holds 4 of 1 + 2 + 3 + 4 = 10.
    EXPECT_DOUBLE_EQ(items[n - 1].share, n == 1 ? 1.0 : 4 / 10.0);
  }
  // Areas 1 and 4 with the size following them linearly: radii 1 : 2.
  Column(0, {0, 1});
  Column(1, {0, 1});
  Column(2, {1, 4});
  HGLOBAL c = Bubbles(2, kSize);
  Axes(c, -1, 4, -1, 4);
  std::vector<BubbleItem> items = Laid(c);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_DOUBLE_EQ(items[1].rx, 2 * items[0].rx);
}

TEST_F(BubbleTest, ExtentsWidenByATenthAndSkipPointsWithoutAPosition) {
  Column(0, {2, 12, 7, 5});
  // The last Y is 0, below the others. Were the point without an X counted, the least Y would fall
  // from 1 to 0 and the widened range would change.
  Column(1, {1, 3, 2, 0});
  WorksheetSetText(sheet, 0, 3, 0, "none");  // the last point has no X
  HGLOBAL c = Bubbles(4);
  double x0, x1, y0, y1;
  EXPECT_EQ(GetBubbleExtents(doc, PageObjGetData(c), 0, &x0, &x1, &y0, &y1), 3);
  // X spans 2 to 12, so a tenth of 10 is added at each end; Y spans 1 to 3 and gains 0.2 at each
  // end.
  EXPECT_DOUBLE_EQ(x0, 1);
  EXPECT_DOUBLE_EQ(x1, 13);
  EXPECT_DOUBLE_EQ(y0, 0.8);
  EXPECT_DOUBLE_EQ(y1, 3.2);
  HGLOBAL empty = Bubbles(0);
  // Seeded with a nonzero value so that the 0 expected below proves the outputs are written even
  // when there are no points.
  x0 = x1 = 5;
  EXPECT_EQ(GetBubbleExtents(doc, PageObjGetData(empty), 0, &x0, &x1, &y0, &y1), 0);
  EXPECT_EQ(x1, 0.0);
  Axes(c, 0, 14, 0, 4);
  ClearHitRecords(c);
  Draw(c, DrawBubbles);
  EXPECT_EQ(trace.Calls("Polygon").size(), 3u);
  EXPECT_EQ(Hits(c).size(), 3u);
}

TEST_F(BubbleTest, ColourCodingTakesTheMapsColourEvenWithAFullPool) {
  Column(0, {1, 2});
  Column(1, {1, 2});
  Column(2, {1, 1});
  Column(3, {-5, 50});  // below and above the map's levels
  SetColorMap();
  HGLOBAL c = Bubbles(2);
  SetRole(c, kRoleColorCoding, Columns(0, 3, 2, 1));
  {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->colorOptions = 0x02;
  }
  Axes(c, 0, 3, 0, 3);
  Draw(c, DrawBubbles);
  EXPECT_EQ(BrushColors(), (std::vector<COLORREF>{RGB(200, 0, 0), RGB(0, 0, 200)}));
  // With every style byte taken the colours are set directly; the pool stays.
  for (int i = 0; doc->fillStyles->Count() < 256; ++i) DocFillStyleWithColor(doc, 0, RGB(1, 2, i % 256) + (i << 16));
  // The count is taken once the pool is full, and the map's first colour is then changed to one
  // the loop did not add. The second draw cannot find it among the loop's styles.
  const int full = doc->fillStyles->Count();
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    reinterpret_cast<ColorMap*>(g->colorMap)->colors[0] = RGB(10, 200, 10);
  }
  trace.Clear();
  Draw(c, DrawBubbles);
  EXPECT_EQ(doc->fillStyles->Count(), full);
  EXPECT_EQ(BrushColors().front(), RGB(10, 200, 10));
}

TEST_F(BubbleTest, TheRotationPreviewGetsNeitherColoursNorLabels) {
  Column(0, {1, 2});
  Column(1, {1, 2});
  Column(2, {1, 1});
  Column(3, {-5, 50});
  WorksheetSetText(sheet, 0, 0, 4, "a");
  WorksheetSetText(sheet, 0, 1, 4, "b");
  SetColorMap();
  HGLOBAL c = Bubbles(2);
  SetRole(c, kRoleColorCoding, Columns(0, 3, 2, 1));
  SetRole(c, kRoleDataLabels, Columns(0, 4, 2, 1));
  {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->colorOptions = 0x02;
  }
  SetLabelByte(c, 0x10);
  Axes(c, 0, 3, 0, 3);
  const int styles = doc->fillStyles->Count();
  CountingCapture capture;
  // The capture is global drawing state, so it must be reset before the ordinary draw below, and
  // before the local object goes out of scope.
  AppDrawContext().capture = &capture;
  Draw(c, DrawBubbles);
  AppDrawContext().capture = nullptr;
  EXPECT_EQ(capture.fills, 2);
  EXPECT_EQ(doc->fillStyles->Count(), styles) << "no colour-coded styles";
  for (const auto& e : trace.calls()) EXPECT_NE(e.call, "ExtTextOut");
  trace.Clear();
  Draw(c, DrawBubbles);
  int texts = 0;
  for (const auto& e : trace.calls()) texts += e.call == "ExtTextOut" || e.call == "TextOut";
  EXPECT_EQ(texts, 2);
  // The control for the checks above: the same curve does add styles and write both labels once no
  // capture is set, so their absence in the preview is not due to the setup.
  EXPECT_GT(doc->fillStyles->Count(), styles);
}

TEST_F(BubbleTest, FartherBubblesComeFirst) {
  const int n = 7;
  for (int p = 0; p < n; ++p) {
    // 5 and 7 share no factor, so the rows get x 0, 5, 3, 1, 6, 4, 2: each value once, and not
    // already sorted.
    WorksheetSetNumber(sheet, 0, p, 0, (p * 5) % n);  // x in a shuffled order
    WorksheetSetNumber(sheet, 0, p, 1, 0);
    WorksheetSetNumber(sheet, 0, p, 2, 1);
  }
  HGLOBAL c = Bubbles(n);
  Axes(c, 0, n, -1, 1);
  ViewParams view{};
  view.originX = view.originY = 200;
  view.scaleX = view.scaleY = view.scaleZ = 400;
  // The turn about Y makes depth depend on x. The transform stays set after the layout, so the
  // depths compared below are projected with the same view that the sort used.
  view.angleY = 40;
  view.flags = VP_3D;
  GfxSetViewTransform(&view);
  std::vector<BubbleItem> items = Laid(c);
  ASSERT_EQ(items.size(), static_cast<size_t>(n));
  for (int i = 1; i < n; ++i)
    EXPECT_LE(GfxProjectDepth(items[i - 1].px, items[i - 1].py, items[i - 1].pz),
              GfxProjectDepth(items[i].px, items[i].py, items[i].pz));
  EXPECT_NE(items.front().record.x, items.back().record.x);
}

TEST_F(BubbleTest, PieBubbleKShowsSeriesK) {
  // Bubbles 1-3 (bubble 0 has no X); the slice values' series run along the
  // rows, row 1 empty.
  Column(0, {0, 1, 2, 3});
  Column(1, {1, 1, 2, 3});
  Column(2, {1, 1, 1, 1});
  WorksheetSetText(sheet, 0, 0, 0, "none");
  for (int column : {5, 6}) {
    // Row 0 holds 1 and 2, though its bubble is not drawn. If series were matched to drawn bubbles
    // by counting, bubble 1 would wrongly show this row, and series 0 would appear among the hits.
    WorksheetSetNumber(sheet, 0, 0, column, column - 4);
    WorksheetSetNumber(sheet, 0, 2, column, 3);
    WorksheetSetNumber(sheet, 0, 3, column, 4);
  }
  HGLOBAL c = Bubbles(4, 0, 100, kPieBubbleKind);
  SetRole(c, kRoleSliceValues, Columns(0, 5, 4, 2));
  Axes(c, 0, 4, 0, 4);
  ClearHitRecords(c);
  Draw(c, DrawPieBubbles);
  std::vector<int> series;
  for (const HitRecord& h : Hits(c)) series.push_back(h.series);
  // Eight hits of series 2 come first, and the resize appends eight of series 3.
  std::vector<int> expected(8, 2);
  expected.resize(16, 3);
  EXPECT_EQ(series, expected) << "two slices of four hits each; bubble 1 has no pie";
}

}  // namespace
