// Pie sectors as scene solids and flat paths, and pie curves on the trace
// page: the grid of pies, slice angles from the start angle, the aspect of
// the view, empty and negative slices, totals near the largest double.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "curves/PieSectors.h"
#include "curves/Pies.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/SceneList.h"
#include "gfx/StylePools.h"
#include "tests/curves/GraphFixture.h"

namespace {

constexpr int kPieKind = 3;

// ---- Sectors ----------------------------------------------------------------------------------

class SectorTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    pools = DocStylePools(doc);
    SceneListInit(&pools, &scene);
  }
  void TearDown() override {
    SceneListFree(&scene);
    GraphTest::TearDown();
  }
  // The vertex counts of the primitives added, in order.
  std::vector<int> Faces() const {
    std::vector<int> out;
    for (int i = 0; i < scene.primitiveCount; ++i) out.push_back(scene.primitives[i].vertexCount);
    return out;
  }
  StylePools pools;
  SceneList scene;
};

TEST_F(SectorTest, ArcStepsFollowTheSweepAndTheDevice) {
  struct Case {
    const char* what;
    double sweep, thickness;
    bool metafile;
    int vertices;            // 2P
    std::vector<int> faces;  // sides, rim, caps
  } cases[] = {
      {"sweep 0.2 on the screen: n 3, P 5", 0.2, 0.1, false, 10, {4, 4, 4, 4, 4, 5, 5}},
      {"a whole pie: n 42, P 44, caps split at 22", kPieTurn, 0.1, false, 88, {}},
      {"sweep 0.2 into a metafile: n 5, P 7", 0.2, 0.1, true, 14, {4, 4, 4, 4, 4, 4, 4, 7, 7}},
      {"thickness 0: the two caps only", 0.2, 0.0, false, 10, {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneListClear(&scene);
    AppDrawContext().metafile = c.metafile;
    ASSERT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, c.thickness, 0.5, c.sweep, 0, 0, 0, 0, &scene), 1);
    EXPECT_EQ(scene.vertexCount, c.vertices);
    if (!c.faces.empty()) {
      EXPECT_EQ(Faces(), c.faces);
      continue;
    }
    std::vector<int> faces = Faces();
    ASSERT_EQ(faces.size(), 2u + 42u + 4u);
    EXPECT_EQ(std::vector<int>(faces.end() - 4, faces.end()), (std::vector<int>{23, 23, 23, 23}));
  }
  AppDrawContext().metafile = false;
  EXPECT_EQ(SectorSegments(0.2, 40), 3);
  EXPECT_EQ(SectorSegments(kPieTurn, 40), 42);
}

TEST_F(SectorTest, TheFlagCullsAndFillsOrKeepsEveryFaceAsAnOutline) {
  ViewParams view{};
  view.originX = view.originY = 200;
  view.scaleX = view.scaleY = view.scaleZ = 400;
  view.angleX = 30;
  view.flags = VP_3D;
  GfxSetViewTransform(&view);
  ASSERT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, 0.1, 0, 2.0, 0, 0, 0, 0, &scene), 1);
  const int all = scene.primitiveCount;
  for (int i = 0; i < all; ++i) EXPECT_FALSE(scene.primitives[i].flags & kPrimFilled);
  SceneListClear(&scene);
  ASSERT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, 0.1, 0, 2.0, 0, 0, 0, 1, &scene), 1);
  EXPECT_EQ(all, 2 + 14 + 2);
  EXPECT_LT(scene.primitiveCount, all) << "filled solids lose their back faces";
  for (int i = 0; i < scene.primitiveCount; ++i) EXPECT_TRUE(scene.primitives[i].flags & kPrimFilled);
}

TEST_F(SectorTest, BevelsShiftTheirApexUnlessTheSliceIsTooNarrow) {
  struct Case {
    double sweep;
    bool shifted;
  } cases[] = {{0.1, false}, {1.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sweep);
    SceneListClear(&scene);
    ASSERT_EQ(AddPieSectorSolidEx(0, 0, 0, 0.4, 0.4, 0.2, 0.0, c.sweep, true, 0, 0, 0, 0, &scene), 1);
    const int P = SectorSegments(c.sweep, 40) + 2;
    EXPECT_EQ(scene.vertexCount, 4 * P);
    const SceneVertex& inner = scene.vertices[0];  // the inset top's centre
    const double shift = 0.4 * 0.1 / std::sin(c.sweep / 2);
    EXPECT_NEAR(inner.x, c.shifted ? std::sin(c.sweep / 2) * shift : 0.0, 1e-12);
    EXPECT_NEAR(inner.y, c.shifted ? std::cos(c.sweep / 2) * shift : 0.0, 1e-12);
    EXPECT_NEAR(inner.z, 0.2, 1e-12);
    // The outer top edge sits the bevel height (0.04, a tenth of the radius)
    // below the top.
    EXPECT_NEAR(scene.vertices[P].z, 0.16, 1e-12);
  }
}

TEST_F(SectorTest, WideSquareCappedOutlinesUseOnePooledRoundVariant) {
  LineStyleRecord wide;
  DefaultLineStyleRecord(&wide);
  wide.width = 30;
  wide.bits = 1 << 1;  // square cap
  const int style = LineStylePoolAddRecord(wide, pools.lineStyles);
  ASSERT_GE(style, 0);
  const int before = pools.lineStyles->Count();
  ASSERT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, 0.1, 0, 1.0, 0, 0, style, 0, &scene), 1);
  ASSERT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, 0.1, 1.0, 1.0, 0, 0, style, 0, &scene), 1);
  EXPECT_EQ(pools.lineStyles->Count(), before + 1) << "added once, found again";
  const int variant = scene.primitives[0].lineStyle;
  EXPECT_NE(variant, style);
  EXPECT_EQ(pools.lineStyles->At(variant)->cap, 0);
  EXPECT_EQ(pools.lineStyles->At(variant)->join, 0);
  EXPECT_EQ(pools.lineStyles->At(variant)->width, 30);
}

TEST_F(SectorTest, SolidsRefuseWhatTheyCannotBuild) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, 0.1, 0, nan, 0, 0, 0, 1, &scene), 0);
  EXPECT_EQ(
      AddPieSectorSolidEx(0, 0, 0, 0.3, 0.3, 0.1, 0, std::numeric_limits<double>::infinity(), true, 0, 0, 0, 1, &scene),
      0);
  EXPECT_EQ(scene.vertexCount, 0);
  SceneList orphan;
  SceneListInit(nullptr, &orphan);
  EXPECT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, 0.1, 0, 1, 0, 0, 0, 1, &orphan), 0);
  EXPECT_EQ(SceneDrawDiscNow(0, 0, 0, 0.3, 0.3, 0.1, 0, 0, 0, 1, &orphan), 0);
  // A disc is drawn at once and leaves the scene as it was.
  ASSERT_EQ(AddPieSectorSolid(0, 0, 0, 0.3, 0.3, 0.1, 0, 1, 0, 0, 0, 1, &scene), 1);
  const int vertices = scene.vertexCount, primitives = scene.primitiveCount;
  trace.Clear();
  EXPECT_EQ(SceneDrawDiscNow(0, 0, 0, 0.3, 0.3, 0.1, 0, 0, 0, 1, &scene), 1);
  EXPECT_EQ(scene.vertexCount, vertices);
  EXPECT_EQ(scene.primitiveCount, primitives);
  EXPECT_FALSE(trace.Calls("Polygon").empty());
}

// ---- Pie curves -------------------------------------------------------------------------------

class PieTest : public GraphTest {
 protected:
  HGLOBAL Pie(int16_t start = 0, uint8_t size = 100) {
    HGLOBAL c = Curve(kPieKind, 0, 0, size);
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->displayWord = start;
    return c;
  }
  // The device angle (from twelve o'clock towards three) of a hit around a centre.
  static double Angle(const HitRecord& h, const HitRecord& centre) {
    double a = std::atan2(h.x - centre.x, h.y - centre.y);
    return a < 0 ? a + 2 * M_PI : a;
  }
};

TEST_F(PieTest, SeriesFillASquareGridRowByRow) {
  Column(0, {1, 2});
  Column(1, {3, 4});
  Column(2, {5, 6});
  HGLOBAL c = Pie(0, 50);
  SetRole(c, kRoleSliceValues, Columns(0, 0, 2, 3));
  ClearHitRecords(c);
  Draw(c, DrawPieCurve);
  std::vector<HitRecord> hits = Hits(c);
  ASSERT_EQ(hits.size(), 3u * 2 * 4);
  // Cells of half the plot: centres at (-0.25, 0.25), (0.25, 0.25), (-0.25, -0.25).
  const int centres[3][2] = {{100, 300}, {300, 300}, {100, 100}};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(hits[8 * s].series, s);
    EXPECT_EQ(hits[8 * s].x, centres[s][0]) << s;
    EXPECT_EQ(hits[8 * s].y, centres[s][1]) << s;
    EXPECT_EQ(hits[8 * s].kind, 0);
    EXPECT_EQ(hits[8 * s].subKind & 0x7F, 10);
  }
  // Size 50 of a half-plot cell: radius 0.125, 50 units.
  EXPECT_EQ(hits[1].x - hits[0].x, 0);
  EXPECT_EQ(hits[1].y - hits[0].y, 50);
}

TEST_F(PieTest, SlicesRunClockwiseFromTheStartAngle) {
  struct Case {
    const char* what;
    int16_t start;
    std::vector<double> values;
    std::vector<double> ends;  // end angle of each slice, turns
  } cases[] = {
      {"shares of the total", 0, {1, 3}, {0.25, 1.0}},
      {"-90 starts at nine o'clock", -90, {1, 1}, {0.5, 1.0}},
      {"all values 0 or below: equal slices", 0, {0, -2, 0, -1}, {0.25, 0.5, 0.75, 1.0}},
      {"a negative value is an empty slice", 0, {1, -5, 1}, {0.5, 0.5, 1.0}},
      {"totals near the largest double", 0, {1e308, 1e308, 1e308}, {1 / 3.0, 2 / 3.0, 1.0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    for (size_t i = 0; i < k.values.size(); ++i) WorksheetSetNumber(sheet, 0, static_cast<int32_t>(i), 0, k.values[i]);
    HGLOBAL c = Pie(k.start);
    SetRole(c, kRoleSliceValues, Columns(0, 0, static_cast<int32_t>(k.values.size()), 1));
    ClearHitRecords(c);
    Draw(c, DrawPieCurve);
    std::vector<HitRecord> hits = Hits(c);
    ASSERT_EQ(hits.size(), 4 * k.values.size());
    const double start = k.start < 0 ? 0.75 : 0.0;
    for (size_t i = 0; i < k.ends.size(); ++i) {
      double end = Angle(hits[4 * i + 3], hits[4 * i]) / (2 * M_PI);
      double expected = std::fmod(start + k.ends[i], 1.0);
      if (std::fabs(end - expected) > 0.5) end -= 1.0;
      EXPECT_NEAR(end, expected, 0.01) << "slice " << i;
    }
  }
}

TEST_F(PieTest, AWideViewHalvesTheRadiusAlongX) {
  Column(0, {1, 1, 1, 1});
  HGLOBAL c = Pie();
  SetRole(c, kRoleSliceValues, Columns(0, 0, 4, 1));
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->view.scaleX = 2000, g->view.scaleY = 1000;
  }
  ClearHitRecords(c);
  Draw(c, DrawPieCurve);
  std::vector<HitRecord> hits = Hits(c);
  ASSERT_EQ(hits.size(), 16u);
  // Slice 0 ends at three o'clock, slice 1 starts there and ends at six.
  EXPECT_NEAR(hits[3].x - hits[0].x, 100, 1) << "radius x 0.25";
  EXPECT_NEAR(hits[0].y - hits[7].y, 200, 1) << "radius y 0.5";
}

TEST_F(PieTest, FlatPiesDrawNoShadowAndLabelNegativeShares) {
  Column(0, {3, -1});
  WorksheetSetText(sheet, 0, 0, 1, "up");
  WorksheetSetText(sheet, 0, 1, 1, "down");
  HGLOBAL c = Pie();
  SetRole(c, kRoleSliceValues, Columns(0, 0, 2, 1));
  SetRole(c, kRoleSliceLabels, Columns(0, 1, 2, 1));
  {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->attrs.flags = static_cast<uint16_t>((r->attrs.flags & ~0x0F00) | (2 << 8));  // drop shadow
  }
  SetLabelByte(c, 0x40 | 0x10);  // the label and the percentage
  Draw(c, DrawPieCurve);
  EXPECT_EQ(trace.Calls("Polygon").size(), 2u) << "a slice each, no shadow";
  std::vector<std::string> texts;
  for (const auto& e : trace.calls())
    if (e.call == "ExtTextOut" || e.call == "TextOut") texts.push_back(e.text);
  std::string all;
  for (const std::string& t : texts) all += t + "|";
  EXPECT_NE(all.find("-33"), std::string::npos) << all;
  EXPECT_NE(all.find("100"), std::string::npos) << all;
}

// Outside labels lean the way their slice points; an offset that projects to
// less than half a device unit counts as none. Starting at -45 the four mid
// angles are 0, 90, 180 and 270 degrees up to the constants' rounding (the
// one pointing down has a sine of about -3e-8), so the labels straight up and
// down are centred rather than pushed aside by that sign.
TEST_F(PieTest, OutsideLabelsLeanTheWayTheirSlicePoints) {
  Column(0, {1, 1, 1, 1});
  HGLOBAL c = Pie(-45);
  SetRole(c, kRoleSliceValues, Columns(0, 0, 4, 1));
  SetLabelByte(c, 0x40 | 0x10);  // the value and the percentage, outside
  ClearHitRecords(c);
  Draw(c, DrawPieCurve);
  std::vector<HitRecord> hits = Hits(c);
  // Four per slice (centre, start, middle and end of the rim), then four
  // corners per label.
  ASSERT_EQ(hits.size(), 32u);
  const struct {
    const char* points;
    int h, v;  // -1 before or below, 0 centred, 1 after or above
  } want[] = {{"up", 0, 1}, {"right", 1, 0}, {"down", 0, -1}, {"left", -1, 0}};
  auto side = [](int centre, int at, int slack) { return centre > at + slack ? 1 : centre < at - slack ? -1 : 0; };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].points);
    const HitRecord& rim = hits[4 * i + 2];
    int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
    for (int k = 0; k < 4; ++k) {
      const HitRecord& corner = hits[16 + 4 * i + k];
      x0 = std::min<int>(x0, corner.x), x1 = std::max<int>(x1, corner.x);
      y0 = std::min<int>(y0, corner.y), y1 = std::max<int>(y1, corner.y);
    }
    EXPECT_EQ(side((x0 + x1) / 2, rim.x, 1), want[i].h);
    EXPECT_EQ(side((y0 + y1) / 2, rim.y, 2), want[i].v);
  }
}

}  // namespace
