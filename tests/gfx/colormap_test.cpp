#include "tests/gfx/Fixture.h"

#include <cmath>
#include <set>

#include "gfx/ColorMap.h"
#include "gfx/Gradient.h"
#include "gfx/LineStyle.h"
#include "win/test/TraceDc.h"

namespace {

constexpr COLORREF kC0 = RGB(255, 0, 0), kC1 = RGB(0, 255, 0), kC2 = RGB(0, 0, 255);

ColorMap Levels(int16_t step, bool blend = false) {
  ColorMap m{};
  m.levels[0] = 0, m.levels[1] = 10, m.levels[2] = 20;
  m.colors[0] = kC0, m.colors[1] = kC1, m.colors[2] = kC2;
  m.levelCount = 3;
  m.blend = blend;
  m.bandStep = step;
  return m;
}

}  // namespace

TEST(GfxColorMap, LookupByLevelWithAndWithoutBlending) {
  ColorMap m = Levels(10);
  struct Case {
    double v;
    bool blend;
    COLORREF want;
  } cases[] = {
      {-5, false, kC0}, {25, false, kC2}, {10, false, kC1}, {9.99, false, kC0}, {15, false, kC1},
      {15, true, BlendColor(kC1, kC2, 128, 256)}, {0, true, kC0}, {20, true, kC2},
  };
  for (const Case& c : cases) {
    m.blend = c.blend;
    EXPECT_EQ(ColorMapLookup(&m, c.v), c.want) << c.v;
  }
  ColorMap empty{};
  EXPECT_EQ(ColorMapLookup(&empty, 3), 0u);
  m.levelCount = 200;  // from a file: at most 16 levels are read
  m.levels[15] = 1e9;
  EXPECT_NE(ColorMapLookup(&m, 1e12), 0xFFFFFFFFu);
}

TEST_F(GfxTest, BandedLineTakesTheLevelColoursAlongItsLength) {
  win::test::TraceDc trace(300, 100);
  Begin(trace.hdc());
  ColorMap m = Levels(10);
  ColorMapDrawLine(&m, 0, 50, 0, 300, 50, 30);
  auto lines = trace.Calls("Polyline");
  ASSERT_EQ(lines.size(), 30u);
  std::vector<COLORREF> colours;
  for (const auto& l : lines) {
    LOGPEN p = l.pen;
    COLORREF c = p.lopnColor;
    colours.push_back(c);
  }
  EXPECT_EQ(colours[0], kC0);
  EXPECT_EQ(colours[9], kC0);
  EXPECT_EQ(colours[10], kC1);
  EXPECT_EQ(colours[29], kC2);
  EXPECT_EQ(lines[29].args.back(), 50);
  EXPECT_EQ(lines[29].args[2], 300) << "the last piece ends at the end point";
  trace.Clear();
  ColorMapDrawLine(&m, 0, 50, 5, 300, 50, 5);
  EXPECT_EQ(trace.Calls("Polyline").size(), 1u) << "equal values: one segment";
  GfxFreeDrawingTools();
  Begin(dc);
}

TEST_F(GfxTest, GradedTrianglesAndQuadsAreBandedInValueOrder) {
  PixelsYUp(0, 199);
  ColorMap m = Levels(10, true);
  FillGradedTriangle(&m, {10, 10, 0}, {190, 10, 20}, {10, 190, 10});
  Fresh();
  // Along the bottom edge the value rises from 0 to 20 left to right.
  std::vector<COLORREF> row;
  for (int x = 12; x < 188; ++x) {
    COLORREF c = At(x, 199 - 12);
    if (row.empty() || row.back() != c) row.push_back(c);
  }
  EXPECT_GE(row.size(), 10u);
  EXPECT_EQ(row.front(), kC0);
  for (size_t i = 1; i < row.size(); ++i)
    EXPECT_LE(GetRValue(row[i]) + GetGValue(row[i]) / 2, GetRValue(row[i - 1]) + GetGValue(row[i - 1]) / 2 + 1)
        << "colours in value order";
  EXPECT_EQ(At(150, 199 - 150), kWhite) << "nothing outside the triangle";
  // A band step of 0 makes it one colour: the mean.
  Close();
  Open(200, 200);
  PixelsYUp(0, 199);
  m = Levels(0, false);
  FillGradedTriangle(&m, {10, 10, 0}, {190, 10, 20}, {10, 190, 10});
  Fresh();
  EXPECT_EQ(At(20, 180), kC1);
  EXPECT_EQ(At(170, 180), kC1);
  // A quad rising from corner 1 to corner 3 in three levels, unblended.
  Close();
  Open(200, 200);
  PixelsYUp(0, 199);
  m = Levels(5, false);
  const ColorMapCorner quad[4] = {{10, 10, 0}, {190, 10, 15}, {190, 190, 30}, {10, 190, 15}};
  ColorMapFillQuad(&m, quad);
  Fresh();
  EXPECT_EQ(At(15, 199 - 15), kC0);
  EXPECT_EQ(At(100, 199 - 100), kC1);
  EXPECT_EQ(At(185, 199 - 185), kC2);
  EXPECT_EQ(AppDrawState().penStyle, 0) << "the pen style is set back";
}

TEST_F(GfxTest, ValuesThatAreNoNumbersTakeOneColour) {
  ColorMap m = Levels(10, true);
  EXPECT_EQ(ColorMapLookup(&m, std::nan("")), kC0);
  m.levels[1] = std::nan("");
  EXPECT_EQ(ColorMapLookup(&m, 5), kC1) << "a level that is no number: its band, unblended";
  m = Levels(10, true);
  PixelsYUp(0, 199);
  FillGradedTriangle(&m, {10, 10, std::nan("")}, {190, 10, 20}, {10, 190, 10});
  const ColorMapCorner quad[4] = {{10, 10, 0}, {190, 10, std::nan("")}, {190, 190, 30}, {10, 190, 15}};
  ColorMapFillQuad(&m, quad);
  Fresh();
  EXPECT_NE(At(50, 150), kWhite);
}

namespace {

// A square from (10, 10) to (50, 50) whose value is its x - 10: the banded
// quad fill from corner 1 to corner 3 cuts it into upright bands.
constexpr ColorMapCorner kRisingQuad[4] = {{10, 10, 0}, {50, 10, 40}, {50, 50, 40}, {10, 50, 0}};

}  // namespace

TEST_F(GfxTest, QuadBandsPaintTheirOwnPixelsInTheirColours) {
  PixelsYUp(0, 199);
  // Step 10 over a box of 40 + 40 gives 8 bands of 5 values (5 pixels):
  // values 0 and 5 take colour 0, 10 and 15 colour 1, 20 on colour 2, over
  // the whole quad in the colour of 20.
  ColorMap m = Levels(10, false);
  AppExtents()[0].activity = -1;
  ColorMapFillQuad(&m, kRisingQuad);
  const ExtentsBox box = AppExtents()[0];
  GfxClearExtents();
  Fresh();
  // The polygons' pixels: columns 10-49 of rows 149-188 (y 50 down to 11).
  for (int y = 145; y < 193; ++y)
    for (int x = 5; x < 56; ++x) {
      COLORREF want = kWhite;
      if (y >= 149 && y <= 188 && x >= 10 && x <= 49) want = x < 20 ? kC0 : x < 30 ? kC1 : kC2;
      ASSERT_EQ(At(x, y), want) << x << ", " << y;
    }
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 50);
  EXPECT_EQ(box.top, 50);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_EQ(AppDrawState().fillColor, kC2) << "the last band's colour is the fill colour";
  EXPECT_EQ(AppDrawState().penStyle, 0);

  // Blended, a band a pixel: 40 bands in 21 colours, more than are kept at once.
  Close();
  Open(200, 200);
  PixelsYUp(0, 199);
  m = Levels(2, true);
  ColorMapFillQuad(&m, kRisingQuad);
  Fresh();
  for (int x = 10; x < 50; ++x) {
    EXPECT_EQ(At(x, 160), ColorMapLookup(&m, x - 10)) << x;
    EXPECT_EQ(At(x, 188), ColorMapLookup(&m, x - 10)) << x;
  }
}

TEST_F(GfxTest, EachBandIsAPolygonCallInItsBrushWithNoPen) {
  win::test::TraceDc trace(100, 100);
  Begin(trace.hdc());
  ColorMap m = Levels(10, false);
  ColorMapFillQuad(&m, kRisingQuad);
  std::vector<win::test::TraceEntry> polygons = trace.Calls("Polygon");
  const COLORREF want[] = {kC2, kC0, kC0, kC1, kC1, kC2, kC2, kC2, kC2};
  ASSERT_EQ(polygons.size(), std::size(want));
  for (size_t i = 0; i < polygons.size(); ++i) {
    EXPECT_EQ(polygons[i].brush.lbColor, want[i]) << i;
    EXPECT_EQ(polygons[i].pen.lopnStyle, PS_NULL) << i;
  }
  // Band 2 runs from x 20 to 25, closed.
  EXPECT_EQ(polygons[3].args, (std::vector<int>{20, 10, 25, 10, 25, 50, 20, 50, 20, 10}));
  GfxFreeDrawingTools();
  Begin(dc);
}

// A quad's fill turns the pen off and back: the line drawn after it, with a
// style fresh from selection or already drawn with, keeps its own colours,
// width and dashes.
TEST_F(GfxTest, LineAfterAnUnoutlinedQuadKeepsItsColourWidthAndDashes) {
  constexpr COLORREF kLine = RGB(200, 100, 0);
  struct Case {
    uint8_t dash;
    int width;
    bool drawnBefore;
    const char* row;  // x 80 .. 103 on y 100: '#' the line's colour, '.' white
  } cases[] = {
      {0xFF, 0, false, "########################"}, {0xFF, 0, true, "########################"},
      {0xFF, 3, false, "########################"}, {0xFF, 3, true, "########################"},
      {0xCC, 3, false, "######......######......"}, {0xCC, 3, true, "######......######......"},
  };
  ColorMap m = Levels(10, false);
  for (const Case& c : cases) {
    Close();
    Open(200, 200);
    LineStyle s;
    LineStyleInit(c.dash, 0x80, c.width, 1, kLine, RGB(255, 255, 255), 1, kCapFlat, 2, 1, 1440, 1440, &s);
    GfxSelectLineStyle(&s);
    auto line = [](int y) {
      GfxNewPath();
      GfxMoveTo(80, y, 1);
      GfxLineTo(160, y, 1);
      GfxStroke();
    };
    if (c.drawnBefore) line(150);
    ColorMapFillQuad(&m, kRisingQuad);
    line(100);
    Fresh();
    std::string row;
    for (int x = 80; x < 104; ++x) row += At(x, 100) == kLine ? '#' : At(x, 100) == kWhite ? '.' : '?';
    EXPECT_EQ(row, c.row) << "dash " << int(c.dash) << " width " << c.width << " drawn before " << c.drawnBefore;
    std::string across;
    for (int y = 97; y < 104; ++y) across += At(82, y) == kLine ? '#' : At(82, y) == kWhite ? '.' : '?';
    EXPECT_EQ(across, c.width ? "..###.." : "...#...") << "the width";
    GfxSelectLineStyle(nullptr);
    LineStyleFreeTools(&s);
  }
}
