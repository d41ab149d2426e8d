// The surface renderer on the trace DC: the painter's order, the three
// colour schemes with strips and sidewalls, cells at and outside the plot
// cube, residuals, labels, hit records and the clean-up after an abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/CurveRoles.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "curves/ColorMapShading.h"
#include "curves/PlotRenderers.h"
#include "curves/SurfaceDraw.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"
#include "tests/curves/CountingCapture.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"
#include "text/TextBlockSeam.h"

using namespace surface_test;

namespace {

constexpr int kSurface = 11, kRegressionSurface = 34;

class SurfaceDrawTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterPlotRenderers();
    curve = chart.Curve(kSurface);
    PlaceInGraphGroup(chart.doc, chart.graph, curve);
    chart.Graph().graphType = kGraphBox3D;
    chart.GraphDone();
    grid = new Grid(chart, curve, 4, 3);
    chart.NoRole(curve, kRoleColorCoding);
    View(0, 60);
  }
  void TearDown() override {
    delete grid;
    TraceTest::TearDown();
  }
  // Axes X 0-30, Y 0-200, Z 0-4 over the cube; a 1000-twip cube about
  // (2000, 2000) turned by the two angles.
  void View(int angleX, int angleY) {
    ViewParams v{};
    v.originX = 2000, v.originY = 2000;
    v.scaleX = v.scaleY = v.scaleZ = 1000;
    v.flags = VP_3D;
    v.angleX = static_cast<int16_t>(angleX), v.angleY = static_cast<int16_t>(angleY);
    GfxSetViewTransform(&v);
  }
  void Draw(HGLOBAL c = HGLOBAL()) {
    if (!c) c = curve;
    axes[0] = Axis(xLow, xHigh, kAxisRoleX), axes[1] = Axis(0, yHigh, kAxisRoleY), axes[2] = Axis(zLow, 4, kAxisRoleZ);
    AxisRecord* list[] = {&axes[0], &axes[1], &axes[2]};
    LockGraphAxes(list);
    {
      DataLock<CurveRecord> r(PageObjGetData(c));
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      PrepareGraphAxes(r.get(), kGraphBox3D);
    }
    ClearHitRecords(c);
    trace.Clear();
    HGLOBAL context = CurveContextBuild(chart.doc, c);
    DrawCurve(nullptr, context, 0, CurveObjGetKind(c));  // through the renderer table
    CurveContextFree(context);
  }
  std::vector<HitRecord> Hits(HGLOBAL c = HGLOBAL()) {
    ObjectLock o(c ? c : curve);
    return std::vector<HitRecord>(o.Hits(), o.Hits() + o->hitCount);
  }
  CurveRecord& Options() { return chart.CurveRec(curve); }
  void OptionsDone() { chart.Done(curve); }
  std::string Dump() const {
    std::string out;
    for (const auto& e : trace.calls()) {
      out += e.call;
      for (int a : e.args) out += " " + std::to_string(a);
      out += " pen " + std::to_string(e.pen.lopnStyle) + "\n";
    }
    return out;
  }

  Chart chart;
  HGLOBAL curve;
  Grid* grid = nullptr;
  AxisRecord axes[3];
  double zLow = 0;  // of the Z axis
  double xLow = 0, xHigh = 30, yHigh = 200;
};

}  // namespace

TEST_F(SurfaceDrawTest, WalksFromTheFarCornerWithTheWallsOnTheNearEdges) {
  Options().attrs.flags |= SA_FILLED;
  Options().areaMode = 1;  // sidewalls
  OptionsDone();
  zLow = -1;  // no node on the floor
  struct Case {
    int angleY;
    int firstPoint;  // of the first cell's corner 0
    int wallX;       // device x of the walls of the last point pair: at point 0 or at point 3
  } cases[] = {{60, 3, 1317}, {-60, 0, 2683}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angleY);
    View(0, k.angleY);
    Draw();
    std::vector<HitRecord> hits = Hits();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(int{hits[0].series}, 0);
    EXPECT_EQ(int{hits[0].point}, k.firstPoint) << "the farthest cell first";
    std::vector<win::test::TraceEntry> polygons = trace.Calls("Polygon");
    ASSERT_EQ(polygons.size(), 6u + 3u + 2u) << "six cells, walls along three point pairs and two series pairs";
    // The first cell's wall along the last point pair comes right after
    // it, at the near end of the points; each reaches the floor, z = -0.5.
    int atWall = 0;
    for (const auto& p : polygons) {
      if (p.pen.lopnStyle != PS_NULL) continue;  // cells are outlined, walls are not
      int floorPoints = 0;
      for (size_t i = 0; i < 8 && i < p.args.size(); i += 2) floorPoints += p.args[i] == k.wallX;  // 4 corners
      atWall += floorPoints >= 2;
    }
    EXPECT_EQ(atWall, 2) << "two series pairs have a wall at the near point";
  }
}

TEST_F(SurfaceDrawTest, StripOptionsAndCutStrips) {
  View(-90, 0);  // from the front: device y is the height
  Options().attrs.flags |= SA_FILLED;
  Options().styleOptions = 0x01;  // X strip lines off
  OptionsDone();
  Draw();
  std::vector<win::test::TraceEntry> polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 6u);
  for (const auto& p : polygons) EXPECT_EQ(p.pen.lopnStyle, PS_NULL) << "filled without an outline";
  // Only the edges along the series direction: c0-c2 and c1-c3, two per cell.
  std::vector<win::test::TraceEntry> moves = trace.Calls("MoveTo"), lines = trace.Calls("LineTo");
  ASSERT_EQ(moves.size(), 12u);
  ASSERT_EQ(lines.size(), 12u);
  for (size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(moves[i].args[0], lines[i].args[0]) << "same point, other series";

  // X and Y cut strips: every cell flat at its corner 0's height.
  Options().styleOptions = 0x04 | 0x08;
  OptionsDone();
  Draw();
  polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 6u);
  // Cells in the walk's order (series reversed in this view): corner 0 at
  // series 2, 1, then points 0, 1, 2; z = p + s / 2 on the 0-4 axis, 1000 twips.
  const int want[6] = {1750, 2000, 2250, 1625, 1875, 2125};
  for (size_t c = 0; c < polygons.size(); ++c)
    for (size_t i = 1; i < polygons[c].args.size(); i += 2) EXPECT_EQ(polygons[c].args[i], want[c]) << c;
}
TEST_F(SurfaceDrawTest, CellOutlinesGoOutAsTheirCornersWithExtents) {
  Options().attrs.flags |= SA_FILLED;
  OptionsDone();
  AppExtents()[0].activity = -1;
  Draw();
  const ExtentsBox box = AppExtents()[0];
  GfxClearExtents();
  // The box of every point drawn (logical twips, y up).
  int left = INT32_MAX, right = INT32_MIN, low = INT32_MAX, high = INT32_MIN;
  for (const auto& e : trace.calls()) {
    if (e.call != "Polygon" && e.call != "Polyline" && e.call != "MoveTo" && e.call != "LineTo") continue;
    for (size_t i = 0; i + 1 < e.args.size(); i += 2) {
      left = std::min(left, e.args[i]), right = std::max(right, e.args[i]);
      low = std::min(low, e.args[i + 1]), high = std::max(high, e.args[i + 1]);
    }
  }
  ASSERT_LT(left, right);
  EXPECT_EQ(box.left, left);
  EXPECT_EQ(box.right, right);
  EXPECT_EQ(box.top, high);
  EXPECT_EQ(box.bottom, low);

  // Captured for the rotation preview, the cells are the grid's world points:
  // x 10 p on 0-30, y 100 s on 0-200, z p + s / 2 on 0-4.
  CountingCapture capture;
  AppDrawContext().capture = &capture;
  Draw();
  AppDrawContext().capture = nullptr;
  ASSERT_FALSE(capture.points.empty());
  for (const auto& [x, y, z] : capture.points) {
    bool node = false;
    for (int p = 0; p < 4 && !node; ++p)
      for (int s = 0; s < 3 && !node; ++s)
        node = std::abs(x - (p / 3.0 - 0.5)) < 1e-12 && std::abs(y - (s / 2.0 - 0.5)) < 1e-12 &&
               std::abs(z - ((p + 0.5 * s) / 4 - 0.5)) < 1e-12;
    EXPECT_TRUE(node) << x << ", " << y << ", " << z;
  }
}

TEST_F(SurfaceDrawTest, UnderOverShowsTheUpperSideInItsOwnColours) {
  constexpr COLORREF kSecond = RGB(255, 0, 0), kShadow = RGB(0, 0, 255);
  CurveRecord& o = Options();
  o.attrs.flags |= SA_FILLED;
  o.attrs.mask |= kAttrSecondColor | kAttrShadowColor | kAttrFilled;
  o.attrs.secondColor = kSecond, o.attrs.shadowColor = kShadow;
  o.colorOptions = 0x01;  // under-over
  OptionsDone();
  // Hand-worked from the orientation rule: at (-150, 20) the walk reverses
  // both directions, the back planes are (-0.5, 0.5), base and first cell
  // both turn positively; at (-30, -20) only the series reverse, the base
  // turns negatively and the cells positively.
  struct Case {
    int angleX, angleY;
    bool upper;
  } cases[] = {{-150, 20, true}, {-30, -20, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angleX);
    View(k.angleX, k.angleY);
    Draw();
    std::vector<win::test::TraceEntry> polygons = trace.Calls("Polygon");
    ASSERT_EQ(polygons.size(), 6u);
    for (const auto& p : polygons) {
      EXPECT_EQ(p.brush.lbColor == kShadow, k.upper);
      EXPECT_EQ(p.pen.lopnColor == kSecond, k.upper);
    }
  }
}

TEST_F(SurfaceDrawTest, ColourMapShading) {
  {
    GraphRecord& g = chart.Graph();
    ColorMap map{};
    const double levels[3] = {0, 1.5, 3};
    const COLORREF colors[3] = {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0)};
    for (int i = 0; i < 3; ++i) map.levels[i] = levels[i], map.colors[i] = colors[i];
    map.levelCount = 200;  // a damaged file: the record has 16 slots
    std::memcpy(g.colorMap, &map, sizeof map);
    EXPECT_EQ(GraphColorMap(&g).levelCount, 16);
    map.levelCount = 3;
    std::memcpy(g.colorMap, &map, sizeof map);
    chart.GraphDone();
  }
  chart.Role(curve, kRoleColorCoding, Block(1, 1, 4, 3));  // colour by z
  Options().colorOptions = 0x02;
  Options().styleOptions = 0x03;  // both strip lines off
  OptionsDone();
  Draw();
  // Unfilled: no cell bodies, four banded edges per cell.
  EXPECT_TRUE(trace.Calls("Polygon").empty());
  std::vector<win::test::TraceEntry> lines = trace.Calls("Polyline");
  std::vector<win::test::TraceEntry> moves = trace.Calls("LineTo");
  std::vector<COLORREF> pens;
  for (const auto& e : lines) pens.push_back(COLORREF{e.pen.lopnColor});
  for (const auto& e : moves) pens.push_back(COLORREF{e.pen.lopnColor});
  std::sort(pens.begin(), pens.end());
  pens.erase(std::unique(pens.begin(), pens.end()), pens.end());
  EXPECT_GE(lines.size() + moves.size(), 24u);
  EXPECT_GE(pens.size(), 3u) << "edges in the map's colours";
  EXPECT_FALSE(AppDrawContext().paletteSuppressed) << "palette use restored";
}

TEST_F(SurfaceDrawTest, CellsAtAndOutsideThePlotCube) {
  View(-90, 0);
  Options().attrs.flags |= SA_FILLED;
  OptionsDone();
  chart.Set(2, 2, 9);  // node (series 1, point 1) above the 0-4 axis
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 3; ++s) chart.Text(1 + p, 5 + s, "at");
  chart.Role(curve, kRoleDataLabels, Block(1, 5, 4, 3));
  Options().labelByte = kLabelValue;
  Options().labelIncrement = 1;
  OptionsDone();
  Draw();
  std::vector<win::test::TraceEntry> polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 6u);
  int top = 0;
  for (const auto& p : polygons)
    for (size_t i = 1; i < p.args.size(); i += 2) top = std::max(top, p.args[i]);
  EXPECT_EQ(top, 2500) << "drawn at the top of the cube";
  std::vector<std::string> texts;
  for (const auto& e : trace.calls())
    if (!e.text.empty()) texts.push_back(e.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "9"), texts.end()) << "its label shows the data value";
  EXPECT_EQ(texts.size(), 12u) << "one label per node";

  // The whole grid left of the cube: nothing drawn, no hits.
  xLow = 100, xHigh = 200;
  Draw();
  EXPECT_TRUE(trace.Calls("Polygon").empty());
  EXPECT_TRUE(Hits().empty());
}

TEST_F(SurfaceDrawTest, ResidualsBelowComeBeforeTheirCellAboveAfter) {
  struct Case {
    double input;  // input z less fitted z at every node
    bool before;
  } cases[] = {{-0.5, true}, {0.5, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.input);
    Chart c;
    HGLOBAL surface = c.Curve(kRegressionSurface);
    PlaceInGraphGroup(c.doc, c.graph, surface);
    c.Graph().graphType = kGraphBox3D;
    c.GraphDone();
    Grid g(c, surface, 2, 2);
    c.NoRole(surface, kRoleColorCoding);
    for (int p = 0; p < 2; ++p)
      for (int s = 0; s < 2; ++s) c.Set(1 + p, 5 + s, p + 0.5 * s + k.input);
    c.Role(surface, kRoleInputValues, Block(1, 5, 2, 2));
    CurveRecord& o = c.CurveRec(surface);
    o.attrs.flags |= SA_FILLED;
    o.displayByte |= 0x01;                                       // show residuals
    o.symbolSize = 12, o.symbolIncrement = 1, o.symbolWord = 0;  // symbol kind 0
    c.Done(surface);
    std::swap(chart.doc, c.doc);  // draw this chart through the fixture
    Draw(surface);
    std::swap(chart.doc, c.doc);
    std::vector<std::string> order;
    for (const auto& e : trace.calls())
      if (e.call == "Polygon" || e.call == "Ellipse") order.push_back(e.call);
    ASSERT_EQ(order.size(), 2u) << "one cell, one residual symbol";
    EXPECT_EQ(order[0] == "Ellipse", k.before);
    const auto ellipses = trace.Calls("Ellipse");
    EXPECT_EQ(ellipses[0].brush.lbStyle, BS_SOLID) << "a filled circle for symbol kind 0";
    EXPECT_EQ(ellipses[0].args[2] - ellipses[0].args[0], 120) << "size 12";
    std::vector<HitRecord> hits = Hits(surface);
    const bool residualHit = std::any_of(hits.begin(), hits.end(), [](const HitRecord& h) { return h.word == 1; });
    EXPECT_TRUE(residualHit);
  }
}

TEST_F(SurfaceDrawTest, EdgeLabelsComeBeforeTheirCell) {
  View(-90, 0);
  Options().attrs.flags |= SA_FILLED;
  Options().labelByte = kLabelValue;
  Options().labelIncrement = 1;
  OptionsDone();
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 3; ++s) chart.Text(1 + p, 5 + s, "n");
  chart.Role(curve, kRoleDataLabels, Block(1, 5, 4, 3));
  Draw();
  // Series reverse in this view: the first cell has corners (2, 0), (2, 1),
  // (1, 0), (1, 1); the labels of its corners 0, 1 and 2 come before it,
  // corner 3's after it.
  std::vector<std::string> order;
  for (const auto& e : trace.calls()) {
    if (e.call == "Polygon") order.push_back("cell");
    if (!e.text.empty()) order.push_back(e.text);
  }
  ASSERT_GE(order.size(), 5u);
  const std::vector<std::string> first(order.begin(), order.begin() + 5);
  EXPECT_EQ(first, (std::vector<std::string>{"1", "2", "0.5", "cell", "1.5"}));
  EXPECT_EQ(order.size(), 6u + 12u) << "six cells and each node's label once";
}

TEST_F(SurfaceDrawTest, AnOverrideShowsTheLabelOfItsNodeOnly) {
  View(-90, 0);
  Options().attrs.flags |= SA_FILLED;
  Options().labelIncrement = 1;
  OptionsDone();
  chart.Role(curve, kRoleDataLabels, Block(1, 1, 4, 3));  // the z cells
  Draw();
  for (const auto& e : trace.calls()) EXPECT_TRUE(e.text.empty()) << "no label without a label byte: " << e.text;
  {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(r.get());
    const int slot = FindOrAddOverride(0, 1, 2, 0, list);
    OverrideAt(list, slot)->record.elementMask |= kElemLabel;
    OverrideAt(list, slot)->record.labelByte = kLabelValue;
  }
  Draw();
  std::vector<std::string> texts;
  for (const auto& e : trace.calls())
    if (!e.text.empty()) texts.push_back(e.text);
  EXPECT_EQ(texts, std::vector<std::string>{"2.5"}) << "node (1, 2) alone, its z";
}

TEST_F(SurfaceDrawTest, AnAbortEndsTheWalkAndRestoresThePalette) {
  delete grid;
  grid = new Grid(chart, curve, 12, 12);  // 121 cells
  xHigh = 110, yHigh = 1100;
  chart.NoRole(curve, kRoleColorCoding);
  Options().attrs.flags |= SA_FILLED;
  Options().colorOptions = 0x02;  // colour map: palette use switched off while drawing
  OptionsDone();
  Draw();
  EXPECT_EQ(trace.Calls("Polygon").size(), 121u) << "one band a cell: the map has one colour";
  EXPECT_FALSE(AppDrawContext().paletteSuppressed);
  for (int k : {1, 20, 200}) {
    SCOPED_TRACE(k);
    shell::testing::InjectAbortAtPoll(k);
    Draw();
    ClearUserAbort();
    shell::testing::InjectAbortAtPoll(0);
    EXPECT_LT(trace.Calls("Polygon").size(), 100u) << "stopped within 100 cells";
    EXPECT_FALSE(AppDrawContext().paletteSuppressed) << "palette use restored";
  }
}
