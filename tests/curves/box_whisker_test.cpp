// Box-whisker plots: the figures' polygons on the trace page for each
// combination of parts, the placement of boxes in shared categories, the
// samples' symbols and hit records, the extents, and the 3-D solids in the
// scene list.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/CurveRoles.h"
#include "curves/BoxWhisker.h"
#include "curves/RendererFrame.h"
#include "gfx/SceneList.h"
#include "tests/curves/GraphFixture.h"

namespace {

constexpr int kBox = 6, kBox3D = 35;
constexpr uint8_t kMedian = 0x01, kNotch = 0x02, kBoxPart = 0x04, kWhiskers = 0x08, kSamples = 0x10;

class BoxTest : public GraphTest {
 protected:
  // `boxes` series of the statistics 1 .. 7 (and the mean 4.5) plus `shift`
  // a series, in columns 0 ..; samples in columns 10 ..
  HGLOBAL Boxes(int boxes, uint8_t parts, uint8_t width = 40, int kind = kBox, double shift = 0) {
    for (int s = 0; s < boxes; ++s)
      for (int k = 0; k < 8; ++k) WorksheetSetNumber(sheet, 0, k, s, (k == 7 ? 4.5 : k + 1) + shift * s);
    HGLOBAL c = Curve(kind, parts, 0, width);
    SetRole(c, kRolePercentiles, Columns(0, 0, 8, 1));
    SetRole(c, kRoleBoxValues, Columns(0, 0, 8, static_cast<int16_t>(boxes)));
    SetRole(c, kRoleY, Columns(0, 10, 20, static_cast<int16_t>(boxes)));
    return c;
  }
  std::vector<std::array<int, 4>> Segments() const {
    std::vector<std::array<int, 4>> out;
    POINT at{};
    for (const auto& e : trace.calls()) {
      if (e.call == "MoveTo") at = {e.args[0], e.args[1]};
      if (e.call == "LineTo") {
        out.push_back({static_cast<int>(at.x), static_cast<int>(at.y), e.args[0], e.args[1]});
        at = {e.args[0], e.args[1]};
      }
      if (e.call == "Polyline")
        for (size_t i = 2; i + 1 < e.args.size(); i += 2)
          out.push_back({e.args[i - 2], e.args[i - 1], e.args[i], e.args[i + 1]});
    }
    return out;
  }
};

// Rectangles equal within a pixel of rounding.
void ExpectRects(const std::vector<std::array<int, 4>>& got, const std::vector<std::array<int, 4>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1) << i << " " << k;
}

// One box at x 0 (400 px a unit), y 0 .. 8 (50 px a unit); width 40 %:
// x 120 .. 280, the notch 147 .. 253, the caps 180 .. 220; the statistics
// at y 50, 100, 150, 200, 250, 300, 350.
TEST_F(BoxTest, EachCombinationOfPartsDrawsItsPolygons) {
  struct Case {
    const char* what;
    uint8_t parts;
    std::vector<std::array<int, 4>> fills;  // left, right, bottom, top
    size_t vertices;                        // of each fill, the first repeated to close it
    size_t segments;                        // outlines of four strokes a polygon, whisker strokes
  } cases[] = {
      {"box", kBoxPart, {{120, 280, 100, 300}}, 5, 4},
      {"box split at the median", kBoxPart | kMedian, {{120, 280, 100, 200}, {120, 280, 200, 300}}, 5, 8},
      {"notch without median: rectangles round an empty band",
       kBoxPart | kNotch,
       {{120, 280, 100, 150}, {120, 280, 250, 300}},
       5,
       8},
      {"notched box", kBoxPart | kNotch | kMedian, {{120, 280, 100, 200}, {120, 280, 200, 300}}, 7, 12},
      {"notch and median without box: unoutlined trapezoids meeting at 0.66 w",
       kNotch | kMedian,
       {{120, 280, 150, 200}, {120, 280, 200, 250}},
       5,
       0},
      {"whiskers alone: a stem and two caps", kWhiskers, {}, 0, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    trace.Clear();
    HGLOBAL c = Boxes(1, k.parts);
    Axes(c, -0.5, 0.5, 0, 8);
    Draw(c, DrawBoxWhisker);
    ExpectRects(Rects(), k.fills);
    for (const auto& e : trace.Calls("Polygon")) EXPECT_EQ(e.args.size(), 2 * k.vertices);
    const auto s = Segments();
    ASSERT_EQ(s.size(), k.segments);
    if (k.parts == kWhiskers) {
      ExpectRects({s[0], s[1], s[2]}, {{180, 50, 220, 50}, {200, 50, 200, 350}, {180, 350, 220, 350}});
    }
  }
  // The trapezoids narrow to the notch at the median.
  TearDown();
  SetUp();
  trace.Clear();
  HGLOBAL c = Boxes(1, kNotch | kMedian);
  Axes(c, -0.5, 0.5, 0, 8);
  Draw(c, DrawBoxWhisker);
  const auto fills = trace.Calls("Polygon");
  ASSERT_EQ(fills.size(), 2u);
  const std::vector<int> trapezoid = {120, 150, 280, 150, 253, 200, 147, 200, 120, 150};
  ASSERT_EQ(fills[0].args.size(), trapezoid.size());
  for (size_t i = 0; i < trapezoid.size(); ++i) EXPECT_NEAR(fills[0].args[i], trapezoid[i], 1) << i;
}

TEST_F(BoxTest, BoxesStandAtTheirPositionsAndShareCategoriesBySlots) {
  // Three boxes alone on x -0.5 .. 2.5 (133.3 px a unit), 60 % wide.
  HGLOBAL c = Boxes(3, kBoxPart, 60);
  Axes(c, -0.5, 2.5, 0, 8);
  Draw(c, DrawBoxWhisker);
  auto r = Rects();
  ASSERT_EQ(r.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR((r[i][0] + r[i][1]) / 2.0, 66.7 + 133.3 * i, 1) << i;
  EXPECT_NEAR(r[0][1] - r[0][0], 80, 1);
  double x0, x1, y0, y1;
  EXPECT_TRUE(GetBoxWhiskerExtents(doc, Data(c), 0, &x0, &x1, &y0, &y1));
  EXPECT_EQ((std::array<double, 4>{x0, x1, y0, y1}), (std::array<double, 4>{0, 2, 2, 6}));

  // A hidden series leaves no gap: the next box takes position 0.
  HideElement(c, 0, -1);
  trace.Clear();
  Draw(c, DrawBoxWhisker);
  r = Rects();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR((r[0][0] + r[0][1]) / 2.0, 66.7, 1);

  // A second box curve: each half as wide, side by side in the category.
  TearDown();
  SetUp();
  trace.Clear();
  HGLOBAL a = Boxes(1, kBoxPart, 40);
  HGLOBAL b = Boxes(1, kBoxPart, 40);
  Axes(a, -0.5, 0.5, 0, 8);
  Draw(a, DrawBoxWhisker);
  Axes(b, -0.5, 0.5, 0, 8);
  Draw(b, DrawBoxWhisker);
  r = Rects();
  ASSERT_EQ(r.size(), 2u);
  // Width 0.4 / 2 = 80 px each, centred at -0.1 and 0.1.
  ExpectRects(r, {{120, 200, 100, 300}, {200, 280, 100, 300}});
}

TEST_F(BoxTest, AllSamplesGetSymbolsAndTheFirst16HitRecords) {
  HGLOBAL c = Boxes(1, kSamples);
  for (int j = 0; j < 20; ++j) WorksheetSetNumber(sheet, 0, j, 10, 1 + j * 0.3);
  WorksheetSetNumber(sheet, 0, 3, 10, std::numeric_limits<double>::quiet_NaN());  // counts as missing
  {
    DataLock<CurveRecord> r(Data(c));
    r->symbolWord = static_cast<uint16_t>(kSymbolShape << kSymbolClassShift | 2);
    r->symbolSize = 10;
  }
  Axes(c, -0.5, 0.5, 0, 8);
  Draw(c, DrawBoxWhisker);
  int sampleHits = 0;
  for (const HitRecord& h : Hits(c)) sampleHits += h.word == 1;
  EXPECT_EQ(sampleHits, 16);
  EXPECT_EQ(ForEachBoxSample(doc, Data(c), 0, -1, nullptr, nullptr), 19);
  double x0, x1, y0, y1;
  EXPECT_TRUE(GetBoxWhiskerExtents(doc, Data(c), 0, &x0, &x1, &y0, &y1));
  EXPECT_EQ(y0, 1);
  EXPECT_DOUBLE_EQ(y1, 1 + 19 * 0.3);
}

// ---- 3-D ------------------------------------------------------------------------------------------

class Box3DTest : public BoxTest {
 protected:
  // One figure into a scene of our own, the curve unfilled so that no face
  // is culled.
  void AddFigure(uint8_t parts, SceneList* scene) {
    HGLOBAL c = Boxes(1, parts, 40, kBox3D);
    {
      DataLock<CurveRecord> r(Data(c));
      r->boxDepth = 160;  // 0.4 deep
      r->attrs.flags = static_cast<uint16_t>(r->attrs.flags & ~SA_FILLED);
    }
    Axes(c, -0.5, 0.5, 0, 8);
    HGLOBAL context = CurveContextBuild(doc, c);
    RendererFrame f;
    ASSERT_TRUE(BeginRendererFrame(context, 0, kFrameNoStatus | kFrameNoColorMap, nullptr, &f));
    BoxWhiskerContext bc{};
    bc.frame = &f;
    ComputeBoxLayout(f.curve, 1, &bc.geometry);
    SceneListInit(&f.pools, scene);
    bc.scene = scene;
    ForEachBoxStats(doc, Data(c), 0, AddBoxFigure3D, &bc);
    EndRendererFrame(&f);
    CurveContextFree(context);
    curve = c;
  }
  HGLOBAL curve{};
};

TEST_F(Box3DTest, BodiesFollowTheTableOfParts) {
  struct Case {
    const char* what;
    uint8_t parts;
    int32_t vertices, primitives;
  } cases[] = {
      {"box alone: one box", kBoxPart, 8, 6},
      {"box and notch: two boxes", kBoxPart | kNotch, 16, 12},
      {"box and median: two boxes split at the median", kBoxPart | kMedian, 16, 12},
      {"notch alone: two flat quadrilaterals", kNotch, 20, 2},
      {"median alone: one", kMedian, 20, 1},
      {"notched with box: the mesh", kBoxPart | kNotch | kMedian, 20, 18},
      {"notched without box", kNotch | kMedian, 20, 10},
      {"whiskers alone: two plates", kWhiskers, 8, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    trace.Clear();
    SceneList scene;
    AddFigure(k.parts, &scene);
    EXPECT_EQ(scene.vertexCount, k.vertices);
    EXPECT_EQ(scene.primitiveCount, k.primitives);
    if (k.parts == (kBoxPart | kNotch | kMedian)) {
      // The median ring is 66 % of the width and depth: vertices 2 and 7.
      const SceneVertex& l = scene.vertices[2];
      const SceneVertex& r = scene.vertices[7];
      EXPECT_NEAR(r.x - l.x, 0.66 * 0.4, 1e-12);
      EXPECT_NEAR(l.z, -0.2 + 0.66 * 0.2, 1e-12);
      EXPECT_NEAR(scene.vertices[12].z, -0.2 - 0.66 * 0.2, 1e-12);
      EXPECT_NEAR(scene.vertices[0].x, -0.2, 1e-12);
    }
    if (k.parts == (kBoxPart | kMedian)) {
      // Vertex 0 to 17 (y 6 down to 4) and 2 to 15 (4 down to 2): each
      // box's corners from its least to its greatest.
      EXPECT_NEAR(scene.vertices[0].y, 0.0, 1e-12);
      EXPECT_NEAR(scene.vertices[6].y, 0.25, 1e-12);
      EXPECT_NEAR(scene.vertices[8].y, -0.25, 1e-12);
      EXPECT_NEAR(scene.vertices[14].y, 0.0, 1e-12);
    }
    SceneListFree(&scene);
  }
}

TEST_F(Box3DTest, HitsGoOnTheFaceOfGreaterDepth) {
  for (int spin : {0, 180}) {
    SCOPED_TRACE(spin);
    TearDown();
    SetUp();
    trace.Clear();
    TurnedView(20, spin);
    SceneList scene;
    AddFigure(kBoxPart, &scene);
    const auto hits = Hits(curve);
    ASSERT_EQ(hits.size(), 4u);
    // Vertex 0 (front, z 0) or 10 (back, z -0.4) of the box: the one nearer
    // the viewer projects with the greater depth.
    const double z = spin == 0 ? 0.0 : -0.4;
    int16_t x, y, d;
    GfxProjectPoint(-0.2, -0.5 + 6 / 8.0, z, &x, &y, &d);
    const int hx = hits[0].x, hy = hits[0].y;
    EXPECT_EQ(hx, x);
    EXPECT_EQ(hy, y);
    SceneListFree(&scene);
  }
}

}  // namespace
