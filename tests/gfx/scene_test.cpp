// Scene lists: collection, culling and normals, growth, depth order with the
// overlap pass, light and shading, and playback through the trace device.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gfx/FillStylePool.h"
#include "gfx/Gradient.h"
#include "gfx/LineStylePool.h"
#include "gfx/SceneList.h"
#include "gfx/View.h"
#include "tests/gfx/Fixture.h"
#include "win/test/TraceDc.h"

namespace {

// Unturned 3-D view: page x = 5000 + 1000 x, y = 4000 + 1000 y, depth = 1000 z.
void FlatOnView() {
  ViewParams v{};
  v.originX = 5000, v.originY = 4000;
  v.scaleX = v.scaleY = v.scaleZ = 1000;
  v.flags = VP_3D;
  GfxSetViewTransform(&v);
}

// A square in the plane z, counter-clockwise on the page unless `clockwise`.
std::vector<double> Square(double x0, double y0, double size, double z, bool clockwise = false) {
  std::vector<double> p = {x0, y0, z, x0 + size, y0, z, x0 + size, y0 + size, z, x0, y0 + size, z};
  if (clockwise) p = {x0, y0, z, x0, y0 + size, z, x0 + size, y0 + size, z, x0 + size, y0, z};
  return p;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlatOnView();
    SceneListInit(&pools, &scene);
  }
  LineStylePool lines;
  FillStylePool fills;
  StylePools pools{&lines, &fills, HGLOBAL(), HGLOBAL()};
  SceneList scene;
};

TEST_F(SceneTest, CullingNormalsAndDroppedPolygons) {
  std::vector<double> ccw = Square(0, 0, 0.2, 0), cw = Square(0, 0, 0.2, 0, true);
  EXPECT_EQ(SceneAddFace(ccw.data(), 4, 0, 0, 1, 1, &scene), 1);
  EXPECT_EQ(scene.primitiveCount, 0) << "a counter-clockwise square is a back face";
  EXPECT_EQ(SceneAddFace(cw.data(), 4, 0, 0, 1, 1, &scene), 1);
  ASSERT_EQ(scene.primitiveCount, 1);
  const ScenePrimitive& kept = scene.primitives[0];
  EXPECT_EQ(kept.flags, kPrimFilled | kPrimOutlined | kPrimNormal);
  EXPECT_FLOAT_EQ(kept.nz, -1.0f);

  // Two vertices: no normal; three collinear ones: (0, 0, 1).
  const double line[] = {0, 0, 0, 0.1, 0.1, 0};
  ASSERT_EQ(SceneAddFace(line, 2, 0, 0, 0, 0, &scene), 1);
  EXPECT_EQ(scene.primitives[1].flags & kPrimNormal, 0);
  EXPECT_EQ(scene.primitives[1].nz, 0.0f);
  const double straight[] = {0, 0, 0, 0.1, 0, 0, 0.2, 0, 0};
  ASSERT_EQ(SceneAddFace(straight, 3, 0, 0, 0, 1, &scene), 1);
  EXPECT_EQ(scene.primitives[2].flags & kPrimNormal, kPrimNormal);
  EXPECT_EQ(scene.primitives[2].nz, 1.0f);

  const int32_t bad[] = {-1, 0, 1};
  EXPECT_EQ(SceneAddPolygon(bad, 3, nullptr, 0, 0, 0, 1, 0, &scene), 1);
  EXPECT_EQ(scene.primitiveCount, 3) << "a missing vertex drops the polygon";
  EXPECT_EQ(SceneAddFace(line, 1, 0, 0, 0, 0, &scene), 0);
  EXPECT_EQ(scene.primitiveCount, 3);
}

TEST_F(SceneTest, LongPolygonsTakeTheirNormalFromSpreadVertices) {
  // 25 vertices: all on z = 0 except positions 0, 8 and 17, which tilt the
  // normal when they are the three taken.
  std::vector<double> pts;
  for (int i = 0; i < 25; ++i) {
    double a = -2 * M_PI * i / 25;  // clockwise on the page
    double z = (i == 0 || i == 8 || i == 17) ? 0.1 * i / 17.0 : 0;
    pts.insert(pts.end(), {0.3 * std::cos(a), 0.3 * std::sin(a), z});
  }
  ASSERT_EQ(SceneAddFace(pts.data(), 25, 0, 0, 1, 0, &scene), 1);
  const ScenePrimitive& p = scene.primitives[0];
  double n[3];
  {
    int16_t q[3][3];
    for (int k = 0; k < 3; ++k) {
      int i = (int[]){0, 8, 17}[k];
      GfxProjectPoint(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2], &q[k][0], &q[k][1], &q[k][2]);
    }
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) a[i] = q[2][i] - q[1][i], b[i] = q[0][i] - q[1][i];
    n[0] = a[1] * b[2] - a[2] * b[1], n[1] = a[2] * b[0] - a[0] * b[2], n[2] = a[0] * b[1] - a[1] * b[0];
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c /= len;
  }
  EXPECT_NEAR(p.nx, n[0], 1e-6);
  EXPECT_NEAR(p.ny, n[1], 1e-6);
  EXPECT_NEAR(p.nz, n[2], 1e-6);
  EXPECT_GT(std::fabs(p.nx) + std::fabs(p.ny), 0.01) << "the tilted vertices were used";
}

TEST_F(SceneTest, BlocksGrowInStepsAndRefuseSizesPast32Bits) {
  const double point[] = {0, 0, 0};
  for (int i = 0; i < 513; ++i) {
    ASSERT_EQ(SceneAddVertices(point, 1, &scene), 1);
    if (i == 511) {
      EXPECT_EQ(scene.vertexCapacity, 512);
    }
  }
  EXPECT_EQ(scene.vertexCapacity, 1024);
  const int32_t two[] = {0, 1};
  for (int i = 0; i < 129; ++i) {
    ASSERT_EQ(SceneAddPolygon(two, 2, nullptr, 0, 0, 0, 0, 0, &scene), 1);
    if (i == 127) {
      EXPECT_EQ(scene.primitiveCapacity, 128);
    }
  }
  EXPECT_EQ(scene.primitiveCapacity, 256);

  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  EXPECT_EQ(SceneAddVertices(nullptr, std::numeric_limits<int32_t>::max() - 100, &scene), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find("Insufficient memory"), std::string::npos);
  EXPECT_EQ(scene.vertexCount, 513) << "the scene keeps what it held";
  EXPECT_EQ(scene.vertexCapacity, 1024);

  SceneListClear(&scene);
  EXPECT_EQ(scene.vertexCount, 0);
  EXPECT_EQ(scene.vertexCapacity, 1024);
}

TEST_F(SceneTest, BoxesFacesAndSymbols) {
  ASSERT_EQ(SceneAddBox(0.2, 0.2, 0.2, -0.2, -0.2, -0.2, 0, 0, 0, &scene), 1);
  EXPECT_EQ(scene.vertexCount, 8);
  EXPECT_EQ(scene.primitiveCount, 6) << "flag 0 keeps every face";
  SceneListClear(&scene);
  ASSERT_EQ(SceneAddBox(-0.2, -0.2, -0.2, 0.2, 0.2, 0.2, 0, 0, 1, &scene), 1);
  // Seen face-on the back face is dropped; the side faces are edge-on (a zero
  // normal) and stay.
  EXPECT_EQ(scene.primitiveCount, 5);
  EXPECT_EQ(scene.indexes[scene.primitives[0].firstIndex], 1);

  ASSERT_EQ(SceneAddSymbol(0.1, 0.2, 0.3, 1, 7, 2, RGB(1, 2, 3), 24, &scene), 1);
  double x, y, z;
  int kind, shape, font, size;
  int32_t color;
  ASSERT_EQ(SceneGetSymbol(&scene.primitives[5], &x, &y, &z, &kind, &shape, &font, &color, &size, &scene), 1);
  EXPECT_EQ(x, 0.1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(shape, 7);
  EXPECT_EQ(font, 2);
  EXPECT_EQ(color, int32_t(RGB(1, 2, 3)));
  EXPECT_EQ(size, 24);
  EXPECT_EQ(SceneGetSymbol(&scene.primitives[0], &x, &y, &z, &kind, &shape, &font, &color, &size, &scene), 0);
  SceneVertex v;
  EXPECT_EQ(SceneReadRecord(-1, &v, &scene), 0);
  EXPECT_EQ(SceneReadRecord(scene.vertexCount, &v, &scene), 0);
}

// Creation numbers in playback order (last record first).
std::vector<int> PlayOrder(const SceneList& s) {
  std::vector<int> out;
  for (int32_t k = s.primitiveCount - 1; k >= 0; --k) out.push_back(s.primitives[k].creation);
  return out;
}

TEST_F(SceneTest, DepthOrderAndOverlaps) {
  // Near-first: the near square is added first and must be drawn last.
  std::vector<double> near = Square(0, 0, 0.2, 0.3, true), far = Square(0.1, 0.1, 0.2, -0.3, true);
  SceneAddFace(near.data(), 4, 0, 0, 1, 0, &scene);
  SceneAddFace(far.data(), 4, 0, 0, 1, 0, &scene);
  SceneSortByDepth(scene.primitives, scene.primitiveCount, &scene);
  SceneResolveOverlaps(scene.primitives, scene.primitiveCount, &scene);
  EXPECT_EQ(PlayOrder(scene), (std::vector<int>{1, 0}));

  // A tilted face whose depth range spans a flat one's: the sort key puts the
  // tilted one first, the samples show the flat one covers it where they meet.
  SceneListClear(&scene);
  const double tilted[] = {0, 0, -0.4, 0, 0.3, 0.4, 0.3, 0.3, 0.4, 0.3, 0, -0.4};
  std::vector<double> flat = Square(0.1, 0.0, 0.05, 0.1, true);
  SceneAddFace(tilted, 4, 0, 0, 1, 0, &scene);
  SceneAddFace(flat.data(), 4, 0, 0, 1, 0, &scene);
  SceneSortByDepth(scene.primitives, scene.primitiveCount, &scene);
  EXPECT_EQ(scene.primitives[0].creation, 0);
  EXPECT_TRUE(SceneOccludes(scene.primitives[0], scene.primitives[1], &scene));
  SceneResolveOverlaps(scene.primitives, scene.primitiveCount, &scene);
  EXPECT_EQ(PlayOrder(scene), (std::vector<int>{0, 1}));

  // Boxes that only touch along a line are never reordered.
  SceneListClear(&scene);
  std::vector<double> left = Square(-0.2, 0, 0.2, 0.1, true), right = Square(0, 0, 0.2, -0.1, true);
  SceneAddFace(right.data(), 4, 0, 0, 1, 0, &scene);
  SceneAddFace(left.data(), 4, 0, 0, 1, 0, &scene);
  EXPECT_FALSE(SceneOccludes(scene.primitives[0], scene.primitives[1], &scene));
  EXPECT_FALSE(SceneOccludes(scene.primitives[1], scene.primitives[0], &scene));
}

TEST_F(SceneTest, MutualOverlapSwapsOnceAndEnds) {
  // Each has a corner over the other where the other is nearer: a cycle.
  const double a[] = {0, 0, 0.2, 0, 0.2, 0.2, 0.4, 0.2, -0.2, 0.4, 0, -0.2};
  const double b[] = {0.1, 0.05, -0.2, 0.1, 0.25, -0.2, 0.5, 0.25, 0.2, 0.5, 0.05, 0.2};
  const double c[] = {-0.3, 0.3, -0.3, 0.3, 0.3, -0.3, 0.3, -0.3, -0.3, -0.3, -0.3, -0.3};
  SceneAddFace(a, 4, 0, 0, 1, 0, &scene);
  SceneAddFace(b, 4, 0, 0, 1, 0, &scene);
  const ScenePrimitive pa = scene.primitives[0], pb = scene.primitives[1];
  ASSERT_TRUE(SceneOccludes(pa, pb, &scene));
  ASSERT_TRUE(SceneOccludes(pb, pa, &scene));
  // A nearly edge-on plane gives a depth far past 16 bits: clamped.
  ScenePrimitive edge_on = pb;
  edge_on.nx = 1, edge_on.ny = 0, edge_on.nz = 1e-20f;
  ScenePoint on_a[4], on_b[4];
  ASSERT_EQ(SceneSampleInsideVertices(pa, edge_on, on_a, on_b, 4, &scene), 1);
  EXPECT_EQ(on_b[0].depth, -32768);
  EXPECT_EQ(on_a[0].depth, -200);
  ScenePrimitive list[2] = {pa, pb};
  SceneOccludesCalls() = 0;
  SceneResolveOverlaps(list, 2, &scene);
  EXPECT_EQ(list[0].creation, 1);
  EXPECT_EQ(list[1].creation, 0);
  EXPECT_EQ(SceneOccludesCalls(), 2) << "swapped once, then the pass moves on";
  // A third face behind both leaves the pass at a bounded number of tests.
  SceneAddFace(c, 4, 0, 0, 1, 0, &scene);
  SceneOccludesCalls() = 0;
  SceneSortByDepth(scene.primitives, scene.primitiveCount, &scene);
  SceneResolveOverlaps(scene.primitives, scene.primitiveCount, &scene);
  EXPECT_LT(SceneOccludesCalls(), 20);
}

// Page points of the flat view as world points in the plane z = 0.
std::vector<double> PagePoints(std::initializer_list<std::array<int, 2>> points) {
  std::vector<double> out;
  for (const auto& p : points) out.insert(out.end(), {(p[0] - 5000) / 1000.0, (p[1] - 4000) / 1000.0, 0.0});
  return out;
}

TEST_F(SceneTest, InsideSamplesAtTheEdgesOfTheScreenBox) {
  // b: the page square 5000-5200 x 4000-4200; each a a single vertex.
  const std::vector<double> square = PagePoints({{5000, 4000}, {5200, 4000}, {5200, 4200}, {5000, 4200}});
  ASSERT_EQ(SceneAddFace(square.data(), 4, 0, 0, 1, 0, &scene), 1);
  // A ray to greater x from the left side crosses the right side only; one
  // to greater y from the bottom crosses the top only; from the right side
  // or the top nothing; from below the box both bottom and top.
  const struct {
    int x, y, inside;
  } cases[] = {{5100, 4100, 1}, {5000, 4100, 1}, {5200, 4100, 0}, {5100, 4000, 1}, {5100, 4200, 0},
               {4990, 4100, 0}, {5210, 4100, 0}, {5100, 3990, 0}, {5100, 4210, 0}, {5000, 3990, 0}};
  for (const auto& c : cases) {
    const std::vector<double> point = PagePoints({{c.x, c.y}});
    const int32_t vertex = scene.vertexCount;
    ASSERT_EQ(SceneAddVertices(point.data(), 1, &scene), 1);
    ASSERT_EQ(SceneAddPolygon(&vertex, 1, nullptr, 0, 0, 0, 1, 0, &scene), 1);
    ScenePoint on_a[4], on_b[4];
    EXPECT_EQ(SceneSampleInsideVertices(scene.primitives[scene.primitiveCount - 1], scene.primitives[0], on_a, on_b, 4,
                                        &scene),
              c.inside)
        << c.x << ", " << c.y;
  }
  // With its fourth vertex missing b is open: the ray from below crosses the
  // bottom alone, and the point counts as inside.
  const int32_t first = scene.vertexCount;
  ASSERT_EQ(SceneAddVertices(square.data(), 3, &scene), 1);
  const int32_t open[] = {first, first + 1, first + 2, first + 1000};
  ASSERT_EQ(SceneAddPolygon(open, 4, nullptr, 0, 0, 0, 1, 0, &scene), 1);
  const ScenePrimitive b = scene.primitives[scene.primitiveCount - 1];
  const std::vector<double> below = PagePoints({{5100, 3990}});
  const int32_t vertex = scene.vertexCount;
  ASSERT_EQ(SceneAddVertices(below.data(), 1, &scene), 1);
  ASSERT_EQ(SceneAddPolygon(&vertex, 1, nullptr, 0, 0, 0, 1, 0, &scene), 1);
  EXPECT_EQ(SceneSampleInsideVertices(scene.primitives[scene.primitiveCount - 1], b, nullptr, nullptr, 4, &scene), 1);

  // A segment standing on the square's top meets it at its end, once from
  // each of its two edges; one starting just above meets nothing.
  const std::vector<double> standing = PagePoints({{5100, 4200}, {5100, 4300}});
  const std::vector<double> above = PagePoints({{5100, 4201}, {5100, 4300}});
  ASSERT_EQ(SceneAddFace(standing.data(), 2, 0, 0, 1, 0, &scene), 1);
  EXPECT_EQ(SceneSampleEdgeCrossings(scene.primitives[scene.primitiveCount - 1], scene.primitives[0], nullptr, nullptr,
                                     4, &scene),
            2);
  ASSERT_EQ(SceneAddFace(above.data(), 2, 0, 0, 1, 0, &scene), 1);
  EXPECT_EQ(SceneSampleEdgeCrossings(scene.primitives[scene.primitiveCount - 1], scene.primitives[0], nullptr, nullptr,
                                     4, &scene),
            0);
}

TEST_F(SceneTest, CrossingBarsOrderByTheirEdgesOnTheCommonBox) {
  // An upright bar 5080-5120 rising from depth -100 to 100 over a flat
  // crosswise one 4050-4150 at depth 0: no vertex of either lies inside the
  // other, and the four crossings lie on the sides of the boxes' common box.
  // The last crossing gathered has the upright bar nearer (25 against 0).
  const double upright[] = {0.08, -0.1, -0.1, 0.12, -0.1, -0.1, 0.12, 0.3, 0.1, 0.08, 0.3, 0.1};
  const std::vector<double> crosswise = PagePoints({{5000, 4050}, {5200, 4050}, {5200, 4150}, {5000, 4150}});
  ASSERT_EQ(SceneAddFace(upright, 4, 0, 0, 1, 0, &scene), 1);
  ASSERT_EQ(SceneAddFace(crosswise.data(), 4, 0, 0, 1, 0, &scene), 1);
  const ScenePrimitive a = scene.primitives[0], b = scene.primitives[1];
  EXPECT_FALSE(SceneOccludes(a, b, &scene));
  EXPECT_TRUE(SceneOccludes(b, a, &scene));
  ScenePrimitive list[2] = {b, a};
  SceneResolveOverlaps(list, 2, &scene);
  EXPECT_EQ(list[0].creation, 0) << "the upright bar is drawn last";
}

TEST_F(SceneTest, LightAndShade) {
  SceneLight light{0, 0, 1, 0.6, 0.6, 0.3, 2};
  ASSERT_EQ(SceneSetLight(light, &scene), 1);
  EXPECT_DOUBLE_EQ(scene.ambient, 0.4);
  EXPECT_DOUBLE_EQ(scene.diffuse, 0.4);
  EXPECT_DOUBLE_EQ(scene.specular, 0.2);
  EXPECT_EQ(SceneSetLight({0, 0, 0, 0.5, 0.5, 0, 1}, &scene), 0);
  EXPECT_FALSE(scene.flags & kSceneLit);
  EXPECT_EQ(SceneSetLight({0, 0, 1, std::nan(""), 0.5, 0, 1}, &scene), 0);
  EXPECT_EQ(SceneSetLight({0, 0, 1, 0.5, 0.5, 0, 0}, &scene), 0);

  fills.AddRecord(FillStyleRecord{});
  FillStyleSetColor(GetArrayElement(0, &fills), RGB(200, 100, 50));
  ScenePrimitive facing{};
  facing.flags = kPrimFilled | kPrimNormal;
  facing.nz = 1;
  struct Case {
    const char* what;
    SceneLight light;
    COLORREF color;
  } cases[] = {
      {"intensity 0.5 keeps the colour", {0, 0, 1, 0.5, 0, 0, 1}, RGB(200, 100, 50)},
      {"intensity 1 is white", {0, 0, 1, 0, 1, 0, 1}, RGB(255, 255, 255)},
      {"intensity 0 is black", {0, 0, 1, 0, 0, 0, 1}, RGB(0, 0, 0)},
      {"turned away: clamped to black", {0, 0, -1, 0, 1, 0, 1}, RGB(0, 0, 0)},
      {"specular: reflected light", {0, 0, 1, 0, 0, 1, 3}, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SceneSetLight(c.light, &scene), 1) << c.what;
    EXPECT_EQ(SceneShadeColor(&scene, facing), c.color) << c.what;
  }
  ScenePrimitive unlit = facing;
  unlit.flags = kPrimFilled;
  EXPECT_EQ(SceneShadeColor(&scene, unlit), RGB(200, 100, 50));
  ScenePrimitive missing = facing;
  missing.fillStyle = 9;
  SceneSetLight({0, 0, 1, 0.5, 0, 0, 1}, &scene);
  EXPECT_EQ(SceneShadeColor(&scene, missing), RGB(255, 255, 255)) << "no pool entry: white";
}

class ScenePlaybackTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    Begin(trace.hdc());
    FlatOnView();
    SceneListInit(&pools, &scene);
    ASSERT_EQ(LineStylePoolFindOrAdd(1, PS_SOLID, 0, RGB(0, 0, 0), &lines), 0);
    ASSERT_EQ(LineStylePoolFindOrAdd(1, PS_SOLID, 0, RGB(255, 0, 0), &lines), 1);
    fills.AddRecord(FillStyleRecord{});
  }
  void TearDown() override {
    GfxFreeDrawingTools();
    LineStylePoolFreePens(&lines);
    GfxTest::TearDown();
  }
  win::test::TraceDc trace{400, 400};
  LineStylePool lines;
  FillStylePool fills;
  StylePools pools{&lines, &fills, HGLOBAL(), HGLOBAL()};
  SceneList scene;
};

TEST_F(ScenePlaybackTest, PlaysFarFirstAndKeepsStylesForMissingEntries) {
  std::vector<double> near = Square(0, 0, 0.1, 0.3, true), far = Square(0.05, 0.05, 0.1, -0.3, true);
  SceneAddFace(near.data(), 4, 0, 1, 1, 0, &scene);
  SceneAddFace(far.data(), 4, 0, 0, 1, 0, &scene);
  trace.Clear();
  ASSERT_EQ(SceneRender(&scene), 1);
  std::vector<win::test::TraceEntry> polys = trace.Calls("Polygon");
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys.front().args[0], 5050) << "the far face first";
  EXPECT_EQ(polys.back().args[0], 5000);
  EXPECT_EQ(AppDrawState().lineStyle, GetArrayElement(1, &lines)) << "the near face's line style last";

  // An index with no pool entry keeps the style in use.
  SceneListClear(&scene);
  SceneAddFace(near.data(), 4, 77, 99, 1, 0, &scene);
  trace.Clear();
  EXPECT_EQ(SceneRender(&scene), 1);
  EXPECT_EQ(trace.Calls("Polygon").size(), 1u);
  EXPECT_EQ(AppDrawState().lineStyle, GetArrayElement(1, &lines));
  EXPECT_NE(AppDrawState().fillStyle, nullptr);

  // Without an owner nothing is drawn; the immediate form leaves the scene as it was.
  int32_t counts[3] = {scene.vertexCount, scene.primitiveCount, scene.indexCount};
  EXPECT_EQ(SceneDrawPolygonNow(far.data(), 4, 0, 0, 1, 0, &scene), 1);
  EXPECT_EQ(scene.vertexCount, counts[0]);
  EXPECT_EQ(scene.primitiveCount, counts[1]);
  EXPECT_EQ(scene.indexCount, counts[2]);
  SceneList orphan;
  SceneListInit(nullptr, &orphan);
  EXPECT_EQ(SceneRender(&orphan), 0);
  EXPECT_EQ(SceneDrawPolygonNow(far.data(), 4, 0, 0, 1, 0, &orphan), 0);
}

}  // namespace

// Grid lines of an axis through the trace device.
#include "axes/AxisMarks.h"

namespace {

TEST_F(ScenePlaybackTest, GridLinesMinorFirstWithinTheLimits) {
  AxisRecord x{};
  x.axisType = kAxisRoleX;
  x.worldOrigin = -0.5, x.worldLength = 1;
  x.rangeStart = 0, x.rangeEnd = 100, x.majorStep = 20, x.minorStep = 5;
  x.showFlags = kAxisMajorGrid | kAxisMinorGrid;
  const double base[3] = {0, -0.5, 0}, grid[3] = {0, 0.5, 0};
  trace.Clear();
  AxisGridPass(&pools, &x, base, grid, EnumLinearMajorTicks, EnumLinearMinorTicks);
  std::vector<int> xs;
  for (const auto& c : trace.Calls("MoveTo")) {
    if (xs.empty() || xs.back() != c.args[0]) xs.push_back(c.args[0]);
  }
  // Page x = 4500 + 10 v: 21 minor positions 0 ... 100 (no line past the end), then the 6 major ones.
  ASSERT_GE(xs.size(), 27u);
  // The projection's whole-number matrix puts some a unit off.
  const int want[6] = {4500, 4700, 4900, 5100, 5300, 5500};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(xs[xs.size() - 6 + i], want[i], 1) << i;
  EXPECT_NEAR(xs[1], 4550, 1) << "minor lines come first";
  EXPECT_EQ(xs.size(), 27u) << "21 minor positions, none past the end, then 6 major";
  EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 5501);
}

}  // namespace

#include "gfx/SceneCapture.h"

namespace {

// Records the points a path is built from.
struct PointRecorder : SceneCapture {
  std::vector<std::array<double, 3>> points;
  void MoveTo(double x, double y, double z) override { points.push_back({x, y, z}); }
  void LineTo(double x, double y, double z) override { points.push_back({x, y, z}); }
  void NewPath() override {}
  void ClosePath() override {}
  void Stroke() override {}
  void Fill() override {}
  void Symbol(double, double, double, int, int, int, int) override {}
};

TEST_F(ScenePlaybackTest, ArcsRunThroughTheSineTableWithinOneTurn) {
  PointRecorder rec;
  AppDrawContext().capture = &rec;
  struct Case {
    double a0, a1;
    size_t points;
  } cases[] = {{0, 2 * M_PI, 121}, {0, M_PI / 2, 31}, {-50, 1e6, 121}, {std::nan(""), 1, 0}};
  for (const Case& c : cases) {
    rec.points.clear();
    DrawArc3D(0.1, 0.2, 0.3, 0.25, c.a0, c.a1);
    ASSERT_EQ(rec.points.size(), c.points) << c.a0 << " " << c.a1;
    if (c.points == 0) continue;
    EXPECT_NEAR(rec.points.front()[1], 0.45, 1e-12);
    for (const auto& p : rec.points) EXPECT_NEAR(std::hypot(p[0] - 0.1, p[1] - 0.2), 0.25, 1e-9);
  }
  rec.points.clear();
  DrawArc3D(0.1, 0.2, 0.3, 0.25, 0, 2 * M_PI);
  EXPECT_NEAR(rec.points.back()[0], 0.1, 1e-12);
  EXPECT_NEAR(rec.points.back()[1], 0.45, 1e-12) << "a full turn ends at (cx, cy + r)";
  EXPECT_NEAR(rec.points[30][0], 0.35, 1e-12) << "a quarter turn is at +x";
  AppDrawContext().capture = nullptr;
}

}  // namespace
