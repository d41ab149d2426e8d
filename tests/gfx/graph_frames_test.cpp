// Graph frames: which graph types draw one, the Smith rings, the box's hit
// points, the quadrant gap and the slab's polygons, on the trace DC.
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/GraphFrameDraw.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "axes/AxisMap.h"
#include "axes/GraphFrames.h"
#include "gfx/View.h"
#include "tests/gfx/Fixture.h"
#include "win/kernel/DataLock.h"

namespace {

// Gives each test a new document with one graph object and sends all drawing to a trace DC. Tests
// draw either the object itself or a GraphRecord of their own, then read the recorded calls and
// the hit records kept in the object.
class GraphFrameTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // Follows the base SetUp so that the trace DC is the one in use when the tests draw. The style
    // pools further down come from the document and so need it to exist.
    Begin(trace.hdc());
    doc = NewChartDoc(nullptr, 0);
    graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
    pools = DocStylePools(doc);
    View(false);
  }
  void TearDown() override {
    // The trace DC is a member and outlives this method, so the tools are freed while their DC
    // still exists.
    GfxFreeDrawingTools();
    delete doc;
    GfxTest::TearDown();
  }
  // 1000 twips to the unit cube about (5000, 4000); turned for a 3-D box.
  void View(bool turned) {
    ViewParams v{};
    v.originX = 5000, v.originY = 4000;
    v.scaleX = v.scaleY = v.scaleZ = 1000;
    v.flags = VP_3D;
    if (turned) v.angleX = 20, v.angleY = 30;
    GfxSetViewTransform(&v);
  }
  // Locks the object's data and returns a reference into it. Each call needs a matching Release,
  // after which the reference must not be used.
  GraphRecord& Graph() { return *static_cast<GraphRecord*>(GlobalLock(PageObjGetData(graph))); }
  void Release() { GlobalUnlock(PageObjGetData(graph)); }
  // Pairs the caller's record with the real graph handle, so a test can vary a local record while
  // hit points still go to the object that Hits reads. The result keeps pointers, so the record
  // must outlive it.
  GraphFrameData Data(const GraphRecord* g, const CurveRecord* c = nullptr) {
    return GraphFrameData{doc, graph, g, c, &pools, 0};
  }
  // Copies the records while the object is locked, so callers may keep the result after the lock
  // is gone.
  std::vector<HitRecord> Hits() {
    ObjectLock o(graph);
    return std::vector<HitRecord>(o.Hits(), o.Hits() + o->hitCount);
  }
  // The least and greatest x of a traced call's points (after `skip` counts).
  static std::pair<int, int> XRange(const win::test::TraceEntry& e, size_t skip) {
    // The arguments are x, y pairs, so the loop takes every second one. A call without points
    // leaves the least value above the greatest and fails any comparison with a real range.
    int lo = 1 << 30, hi = -(1 << 30);
    for (size_t i = skip; i + 1 < e.args.size(); i += 2) lo = std::min(lo, e.args[i]), hi = std::max(hi, e.args[i]);
    return {lo, hi};
  }

  win::test::TraceDc trace{400, 400};
  ChartDoc* doc = nullptr;
  HGLOBAL graph = nullptr;
  StylePools pools{};
};

TEST_F(GraphFrameTest, OnlyGraphsWithCurvesOfFramedTypesDrawAFrame) {
  Graph().graphType = kGraphRect;
  Release();
  trace.Clear();
  DrawGraphFrameObject(doc, graph);
  EXPECT_TRUE(trace.calls().empty()) << "no curve, no frame";
  EXPECT_EQ(PageObjHitCount(graph), 0);

  HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
  PlaceInGraphGroup(doc, graph, curve);
  // Makes sure that the graph really finds its curve, since otherwise a missing frame below could
  // have the wrong cause.
  ASSERT_EQ(DocFirstCurveOfGraph(doc, graph), curve);
  struct Case {
    int type;
    bool framed;
  } cases[] = {{kGraphRect, true}, {kGraph3DNoFrame, false}, {0, false}, {14, false}, {kGraphPolar, true}};
  for (const Case& c : cases) {
    Graph().graphType = static_cast<uint16_t>(c.type);
    Release();
    // Hit records stay in the object between cases, so without this an unframed type would still
    // show the eight of the type before it.
    ClearHitRecords(graph);
    trace.Clear();
    DrawGraphFrameObject(doc, graph);
    EXPECT_EQ(!trace.calls().empty(), c.framed) << c.type;
    EXPECT_EQ(PageObjHitCount(graph), c.framed ? 8 : 0) << c.type;
  }
}

TEST_F(GraphFrameTest, SmithShowsTheRingsOnlyWithTheirBit) {
  GraphRecord g{};
  g.graphType = kGraphSmith;
  g.attrs.flags = SA_FILLED;
  for (bool rings : {false, true}) {
    // The bit is added to the filled flag, so the second pass draws the same disc and differs just
    // by the two rings.
    if (rings) g.attrs.flags |= kSmithRings;
    trace.Clear();
    ClearHitRecords(graph);
    DrawGraphFrameSmith(Data(&g));
    std::vector<win::test::TraceEntry> fills = trace.Calls("Polygon"), lines = trace.Calls("Polyline");
    ASSERT_EQ(fills.size(), 1u) << "one disc";
    EXPECT_EQ(XRange(fills[0], 0), std::make_pair(5000 - 570, 5000 + 570)) << "radius 0.57";
    // The disc's outline, then the angle-scale ring and the unit circle.
    ASSERT_EQ(lines.size(), rings ? 3u : 1u);
    EXPECT_EQ(XRange(lines[0], 0), std::make_pair(5000 - 570, 5000 + 570));
    if (rings) {
      EXPECT_EQ(XRange(lines[1], 0), std::make_pair(5000 - 510, 5000 + 510));
      EXPECT_EQ(XRange(lines[2], 0), std::make_pair(5000 - 500, 5000 + 500));
    }
    std::vector<HitRecord> hits = Hits();
    ASSERT_EQ(hits.size(), 8u);
    // The unary plus turns the field into a temporary int, so the macro does not bind a reference
    // to the record's field.
    EXPECT_EQ(+hits[0].kind, 12);
    EXPECT_EQ(+hits[0].subKind, 1);
    // The eight points go round the disc in steps of 45 degrees: index 0 is at the right (5000 +
    // 570), index 2 is level with the centre and index 4 is at the left (5000 - 570).
    EXPECT_EQ(+hits[0].x, 5570);
    EXPECT_EQ(+hits[2].x, 5000);
    EXPECT_EQ(+hits[4].x, 4430);
  }
}

TEST_F(GraphFrameTest, ABoxRecordsItsTwelveHitPointsDrawnFlatOrAsASlab) {
  View(true);
  GraphRecord g{};
  g.graphType = kGraphBox3D;
  g.view.scaleX = g.view.scaleY = g.view.scaleZ = 1000;
  for (int effect : {0, 3}) {
    // Filled faces flat; an unfilled slab outlined edge by edge.
    g.attrs.flags = static_cast<uint16_t>(effect << SA_FRAME_STYLE_SHIFT | (effect ? 0 : SA_FILLED));
    trace.Clear();
    ClearHitRecords(graph);
    DrawGraphFrameBox(Data(&g));
    EXPECT_EQ(trace.Calls(effect ? "MoveTo" : "Polygon").empty(), false) << effect;
    if (!effect) {
      EXPECT_EQ(trace.Calls("Polygon").size(), 3u);
    }
    std::vector<HitRecord> hits = Hits();
    std::vector<int> codes;
    for (const HitRecord& h : hits) codes.push_back(h.kind);
    // Pins the order as well as the number of the codes, and expects the same list from both ways
    // of drawing.
    EXPECT_EQ(codes, (std::vector<int>{7, 7, 7, 7, 7, 7, 6, 6, 5, 5, 3, 3})) << effect;
    int16_t x, y, depth;
    const ViewTransform& v = AppView();
    // The back planes are stored as z, x, y. Negating x and y gives the edge opposite both: with
    // planes at x 0.5 and y 0.5 the first hit point is (-0.5, -0.5) on the back z plane.
    GfxProjectPoint(-v.backPlane[1], -v.backPlane[2], v.backPlane[0], &x, &y, &depth);
    EXPECT_EQ(hits[0].x, x);
    EXPECT_EQ(hits[0].y, y);
  }
}

TEST_F(GraphFrameTest, TheSlabGrowsOnTheBackSidesAndKeepsAllItsPolygons) {
  View(true);  // back planes x 0.5, y 0.5 or -0.5 by the turn
  GraphRecord g{};
  g.view.scaleX = 1000, g.view.scaleY = 500, g.view.scaleZ = 0;  // a scale below 1 counts as 1
  for (uint16_t thickness : {uint16_t{0}, uint16_t{100}}) {
    g.frameThickness = thickness;
    SceneList scene;
    SceneListInit(&pools, &scene);
    ASSERT_EQ(DrawGraphFrameSlab(&scene, Data(&g), 0.5, -0.5), 1);
    // The counts are the same at thickness 0, where the outer corners fall on the inner ones: flat
    // polygons are kept and not dropped.
    EXPECT_EQ(scene.vertexCount, 16);
    EXPECT_EQ(scene.primitiveCount, 9) << "two back faces, two walls, two floors, three rims; thickness " << thickness;
    const double xb = AppView().backPlane[1], yb = AppView().backPlane[2];
    // Thickness is divided by each axis scale: 100 gives 0.1 in x and 0.2 in y, but 100 in z,
    // where the scale of 0 counts as 1.
    const double tx = thickness / 1000.0, ty = thickness / 500.0, tz = thickness;
    const SceneVertex& outer = scene.vertices[8];  // the back lower-left outer corner
    // The slab grows outward just on the side of the back plane. With thickness 100 and the plane
    // at x 0.5, the left corner stays at -0.5 and vertex 10 moves to 0.6; with the plane at -0.5,
    // the left corner moves to -0.6 and vertex 10 stays.
    EXPECT_DOUBLE_EQ(outer.x, xb != 0.5 ? -0.5 - tx : -0.5);
    EXPECT_DOUBLE_EQ(outer.y, yb != 0.5 ? -0.5 - ty : -0.5);
    EXPECT_DOUBLE_EQ(outer.z, -0.5 - tz);
    EXPECT_DOUBLE_EQ(scene.vertices[10].x, xb == 0.5 ? 0.5 + tx : 0.5);
    SceneListFree(&scene);
  }
}

TEST_F(GraphFrameTest, SeparatedQuadrantsLeaveAGapBetweenThem) {
  GraphRecord g{};
  g.graphType = kGraphQuadrants;
  g.attrs.flags = SA_FILLED;
  for (uint8_t flags : {uint8_t{0}, uint8_t{2}, uint8_t{3}}) {
    g.quadrants = flags;
    trace.Clear();
    DrawGraphFrameFaces(Data(&g));
    std::vector<win::test::TraceEntry> fills = trace.Calls("Polygon");
    // Bit 1 adds one polygon over the whole square, drawn before the quadrants, so this value is
    // both the extra count and the index of the first quadrant.
    const size_t raised = flags & 1;
    ASSERT_EQ(fills.size(), 4u + raised) << +flags;
    if (raised) {
      EXPECT_EQ(XRange(fills[0], 0), std::make_pair(4500, 5500));
    }
    // Bit 2 moves both neighbours 20 twips from the centre: the right one starts at 5020 and the
    // left one ends at 4980.
    const int gap = flags & 2 ? 20 : 0;
    EXPECT_EQ(XRange(fills[raised], 0), std::make_pair(5000 + gap, 5500)) << +flags;
    EXPECT_EQ(XRange(fills[raised + 1], 0), std::make_pair(4500, 5000 - gap)) << +flags;
  }
}

// Linked scatter draws a panel per pair of shown axes, the group's last
// object counted too.
TEST_F(GraphFrameTest, LinkedScatterPanelsCountEveryShownAxisOfTheGroup) {
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->graphType = kGraphLinkedScatter;
    g->attrs.flags = SA_FILLED;
  }
  DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
  std::vector<AxisRecord*> records;
  for (int i = 0; i < 3; ++i) {
    HGLOBAL a = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    PageObjSetFlags(a, PageObjGetFlags(a) | OF_VISIBLE);
    records.push_back(static_cast<AxisRecord*>(GlobalLock(PageObjGetData(a))));
    // The three axes share the unit width end to end, starting at -0.5, about -0.167 and about
    // 0.167.
    records.back()->worldOrigin = -0.5 + i / 3.0, records.back()->worldLength = 1 / 3.0;
  }
  // The drawing works on these locked records, so they are unlocked after UnlockGraphAxes and not
  // before.
  LockGraphAxes(records);
  DrawGraphFrameObject(doc, graph);
  UnlockGraphAxes();
  // Objects are numbered in order of creation: the graph is 0, the curve 1 and the axes 2 to 4.
  for (int i = 0; i < 3; ++i) GlobalUnlock(PageObjGetData(DocGetObject(doc, 2 + i)));
  // Three axes paired with three make nine panels; leaving out the last axis would give four.
  EXPECT_EQ(trace.Calls("Polygon").size(), 9u);
}

}  // namespace
