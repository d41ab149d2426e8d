// Contour curves on the trace DC: major and minor levels and their styles,
// the level labels' place and turn, the legend texts, and 3-D contours on
// the floor or the top with their surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "chart/PageDraw.h"
#include "curves/Contours.h"
#include "curves/CurveDrawer.h"
#include "curves/PlotRenderers.h"
#include "axes/LegendCollector.h"
#include "shell/ObjectText.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"

using namespace surface_test;

namespace {

constexpr int kContours = 16, kContours3D = 28, kSurface = 11;

// Each contour line in a table of its own: x, y, z down columns 0-2.
CellRange Lines(int column, int lines, int points) {
  CellRange r = Block(1, static_cast<int16_t>(column), points, 1);
  r.table_count = static_cast<uint8_t>(lines);
  return r;
}

class ContourTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterPlotRenderers();
    RegisterLegendServices();
    curve = chart.GraphCurve(kContours, kGraphRect);
    FlatView(1000);
  }
  // Line t at level levels[t]: `points` points across x at y = t.
  void Data(const std::vector<double>& levels, int points) {
    const int n = static_cast<int>(levels.size());
    for (int t = 0; t < n; ++t)
      for (int p = 0; p < points; ++p) {
        WorksheetSetNumber(chart.sheet, t, 1 + p, 0, 1 + 2 * p);
        WorksheetSetNumber(chart.sheet, t, 1 + p, 1, 1 + t % 9);
        WorksheetSetNumber(chart.sheet, t, 1 + p, 2, levels[t]);
      }
    chart.Role(curve, kRoleX, Lines(0, n, points));
    chart.Role(curve, kRoleY, Lines(1, n, points));
    chart.Role(curve, kRoleZ, Lines(2, n, points));
    chart.NoRole(curve, kRoleColorCoding);
    chart.NoRole(curve, kRoleDataLabels);
  }
  void Options(uint8_t options, int16_t sublevels, uint8_t labels = 0) {
    CurveRecord& c = chart.CurveRec(curve);
    c.displayByte = options;
    c.displayWord = sublevels;
    c.contourLabels = labels;
    c.lineMode = 1;
    chart.Done(curve);
  }
  void Draw(int kind = kContours, int graphType = kGraphRect) {
    axes[0] = Axis(0, 10, kAxisRoleX), axes[1] = Axis(0, 10, kAxisRoleY), axes[2] = Axis(0, 100, kAxisRoleZ);
    AxisRecord* list[] = {&axes[0], &axes[1], &axes[2]};
    LockGraphAxes(list);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->curveKind[0] = static_cast<uint8_t>(kind);
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      PrepareGraphAxes(r.get(), graphType);
    }
    chart.Graph().graphType = static_cast<uint16_t>(graphType);
    chart.GraphDone();
    ClearHitRecords(curve);
    trace.Clear();
    SelectAxisBreakPass(0);  // legends take entries in the first pass only
    LegendBegin(chart.doc);
    HGLOBAL context = CurveContextBuild(chart.doc, curve);
    DrawCurve(nullptr, context, 0, kind);
    CurveContextFree(context);
  }
  // How each line was stroked, in drawing order: each begins with its clip.
  // Solid lines go out as lines of the pen; dashed ones are drawn by the
  // styled-line layer with a dashed pen current.
  std::vector<int> LinePens() const {
    std::vector<int> out;
    for (const auto& e : trace.calls()) {
      if (e.call == "IntersectClipRect") {
        out.push_back(-1);
      } else if (!out.empty() && out.back() == -1) {
        if (e.call == "LineTo" && e.pen.lopnStyle == PS_SOLID) out.back() = PS_SOLID;
        if (e.pen.lopnStyle == PS_DASH) out.back() = PS_DASH;
      }
    }
    return out;
  }
  // One line of (x, y, z) points in table 0, the only roles the curve reads.
  void OneLine(const std::vector<std::array<double, 3>>& points) {
    const int n = static_cast<int>(points.size());
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < 3; ++q) WorksheetSetNumber(chart.sheet, 0, 1 + p, q, points[static_cast<size_t>(p)][q]);
    chart.Role(curve, kRoleX, Lines(0, 1, n));
    chart.Role(curve, kRoleY, Lines(1, 1, n));
    chart.Role(curve, kRoleZ, Lines(2, 1, n));
    chart.NoRole(curve, kRoleColorCoding);
    chart.NoRole(curve, kRoleDataLabels);
  }
  // The 1000-twip cube about (2000, 2000), tilted 30 and turned 40 degrees.
  static void TurnedView() {
    ViewParams v{};
    v.originX = v.originY = 2000;
    v.scaleX = v.scaleY = v.scaleZ = 1000;
    v.flags = VP_3D, v.angleX = 30, v.angleY = 40;
    GfxSetViewTransform(&v);
  }
  std::vector<win::test::TraceEntry> Texts() const {
    std::vector<win::test::TraceEntry> out;
    for (const auto& e : trace.calls())
      if (!e.text.empty()) out.push_back(e);
    return out;
  }

  Chart chart;
  HGLOBAL curve;
  AxisRecord axes[3];
};

}  // namespace

TEST_F(ContourTest, MajorAndMinorLevels) {
  Data({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 3);
  struct Case {
    int16_t sublevels;
    std::vector<int> pens;
  } cases[] = {
      {4, {PS_SOLID, PS_DASH, PS_DASH, PS_DASH, PS_DASH, PS_SOLID, PS_DASH, PS_DASH, PS_DASH, PS_DASH}},
      {0, std::vector<int>(10, PS_SOLID)},
      {-1, std::vector<int>(10, PS_SOLID)},  // a damaged count: every level major
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sublevels);
    Options(0x02, k.sublevels);  // index line styles
    Draw();
    EXPECT_EQ(LinePens(), k.pens);
  }
  // Pieces of one level share its status: 10, 10, 20 with one sublevel.
  Data({10, 10, 20}, 3);
  Options(0x02, 1);
  Draw();
  EXPECT_EQ(LinePens(), (std::vector<int>{PS_SOLID, PS_SOLID, PS_DASH}));
}

TEST_F(ContourTest, LabelsAtTheMiddleOfTheirLine) {
  struct Case {
    int points;
    uint8_t labelOptions;
    bool drawn;
    int escapement;  // tenths of a degree
  } cases[] = {
      {1, 0x01 | 0x02, true, 0},  // one point: at it, unrotated
      {2, 0x01 | 0x02, true, 0},  // along x: angle 0
      {5, 0x01, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.points);
    Data({50}, k.points);
    Options(0x20, 0, k.labelOptions);  // label major levels
    Draw();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), k.drawn ? 1u : 0u);
    EXPECT_EQ(texts[0].text, "50");
    EXPECT_EQ(texts[0].font.lfEscapement, k.escapement);
  }
  // A line whose label window ends outside the plot gets no label.
  Data({50}, 9);  // x 1, 3, ..., 17: the window from the third point reaches x = 11
  Options(0x20, 0, 0x01);
  Draw();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ContourTest, CoincidentPointsGiveAFlatLabel) {
  // Two equal points: no direction to turn or lay the label along.
  OneLine({{5, 5, 50}, {5, 5, 50}});
  Options(0x20, 0, 0x02);  // rotated labels in the view's plane
  Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].font.lfEscapement, 0);
}

TEST_F(ContourTest, LegendNamesTheLevels) {
  Data({10, 20}, 3);
  Options(0x02, 1);
  Draw();
  std::vector<std::string> texts;
  char text[kLegendTextSize];
  ElementAttrs a;
  LegendKind kind;
  for (int i = 0; GetLegendEntry(&a, &kind, text, sizeof text - 1, i); ++i) texts.push_back(text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Major Level", "Minor Level"}));
  Options(0x02, 1, 0x04);  // no legend entries
  Draw();
  EXPECT_FALSE(GetLegendEntry(&a, &kind, text, sizeof text - 1, 0));
}

// A surface kept under its own 3-D contours (the contours its processed
// side) is drawn by the contour renderer: with the contours on the floor
// they come first and the surface over them; on the top the surface comes
// first, then the top face's frame, then the contours, higher on the page.
// The hit records keep the order, the processed side's marked.
TEST_F(ContourTest, AKeptSurfaceDrawsUnderOrOverItsContours) {
  {
    CurveRecord& r = chart.CurveRec(curve);
    r.curveKind[0] = kSurface, r.curveKind[1] = kContours3D;
    r.processKind = 1;
    r.sideFlags |= CURVE_SIDE_PROCESSED | CURVE_SIDE_KEEP_SOURCE;
    r.sheet[1] = r.sheet[0];
    chart.Done(curve);
  }
  chart.Graph().graphType = kGraphBox3D;
  chart.GraphDone();
  BuildCurveRoles(PageObjGetData(curve), -1, 0);
  BuildCurveRoles(PageObjGetData(curve), -1, 1);
  Grid grid(chart, curve, 3, 3);  // side 0: X 0-20, Y 0-200, z 0-3 in table 0
  chart.NoRole(curve, kRoleColorCoding);
  chart.NoRole(curve, kRoleDataLabels);
  // Side 1: one contour line at z 2, x 2 .. 18 at y 100, in table 1.
  for (int p = 0; p < 3; ++p) {
    WorksheetSetNumber(chart.sheet, 1, 1 + p, 0, 2 + 8 * p);
    WorksheetSetNumber(chart.sheet, 1, 1 + p, 1, 100);
    WorksheetSetNumber(chart.sheet, 1, 1 + p, 2, 2);
  }
  auto side1 = [&](int code, int column) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CCurveRole* role =
        RoleAt(CurveArrayFromId(r->roles[1]), FindById(code, RoleKey::RoleCode, CurveArrayFromId(r->roles[1])));
    ASSERT_NE(role, nullptr) << code;
    role->given = Lines(column, 1, 3);
    role->given.first_table = 1;
  };
  side1(kRoleX, 0), side1(kRoleY, 1), side1(kRoleZ, 2);
  axes[0] = Axis(0, 20, kAxisRoleX), axes[1] = Axis(0, 200, kAxisRoleY), axes[2] = Axis(0, 4, kAxisRoleZ);
  AxisRecord* list[] = {&axes[0], &axes[1], &axes[2]};
  LockGraphAxes(list);
  TurnedView();
  struct Case {
    uint8_t where;
    bool surfaceFirst;
  } cases[] = {{0x08, false}, {0x10, true}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k ? "top" : "floor");
    Options(0x40 | cases[k].where, 0);  // show the surface, contours there
    ClearHitRecords(curve);
    trace.Clear();
    DrawCurveObject(chart.doc, chart.graph, curve, nullptr);
    ObjectLock o(curve);
    std::vector<HitRecord> hits(o.Hits(), o.Hits() + o->hitCount);
    auto processed = [](const HitRecord& h) { return (h.subKind & 0x80) != 0; };
    const auto firstContour = std::find_if(hits.begin(), hits.end(), processed);
    const auto firstSurface = std::find_if_not(hits.begin(), hits.end(), processed);
    ASSERT_NE(firstContour, hits.end());
    ASSERT_NE(firstSurface, hits.end());
    EXPECT_EQ(firstSurface < firstContour, cases[k].surfaceFirst);
    // The line's first point, (2, 100) of X 0-20 and Y 0-200, on the floor
    // (z -0.5) or the top (z 0.5) of the cube.
    int16_t x, y, depth;
    GfxProjectPoint(-0.4, 0.0, k ? 0.5 : -0.5, &x, &y, &depth);
    const int32_t point = firstContour->point;  // a packed record: read through a copy
    EXPECT_EQ(point, 0);
    EXPECT_NEAR(firstContour->x, x, 1);
    EXPECT_NEAR(firstContour->y, y, 1);
  }
}

// On a turned 3-D graph a label is laid in the plane of x and y at its
// level, along x or turned with its line, rather than flat on the page. The
// window of a 3-point line is its first two points; the label's box (the
// corners of its hit records) is centred on their middle, within the
// leading, and each way of laying it gives a box of its own.
TEST_F(ContourTest, InPlaneLabelsLieAlongXOrAlongTheLine) {
  OneLine({{1, 1, 50}, {5, 5, 50}, {9, 9, 50}});  // across the diagonal at z 50
  TurnedView();
  struct Box {
    int x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
  };
  std::vector<Box> boxes;
  for (uint8_t labels : {uint8_t{0x01}, uint8_t{0x00}, uint8_t{0x02}}) {  // flat, along x, turned
    SCOPED_TRACE(labels);
    Options(0x20, 0, labels);
    Draw(kContours3D, kGraphBox3D);
    ObjectLock o(curve);
    std::vector<HitRecord> hits(o.Hits(), o.Hits() + o->hitCount);
    ASSERT_EQ(hits.size(), 3u + 4u) << "the line's points, then the label's corners";
    Box b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (size_t i = 3; i < hits.size(); ++i) {
      b.x0 = std::min<int>(b.x0, hits[i].x), b.x1 = std::max<int>(b.x1, hits[i].x);
      b.y0 = std::min<int>(b.y0, hits[i].y), b.y1 = std::max<int>(b.y1, hits[i].y);
    }
    const int ax = (hits[0].x + hits[1].x) / 2, ay = (hits[0].y + hits[1].y) / 2;
    EXPECT_NEAR((b.x0 + b.x1) / 2, ax, 30);
    EXPECT_NEAR((b.y0 + b.y1) / 2, ay, 30);
    boxes.push_back(b);
  }
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_FALSE(boxes[1] == boxes[0]) << "laid in the plane, not flat";
  EXPECT_FALSE(boxes[2] == boxes[0]) << "laid in the plane, not flat";
  EXPECT_FALSE(boxes[2] == boxes[1]) << "turned with the line, not along x";
}
