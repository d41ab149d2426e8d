// Vector plots: the crossed series of the vector layout, the four scalings
// measured on the trace DC, the head size, the extents, and the arithmetic
// that has to stay inside its range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "chart/CurveRoles.h"
#include "chart/PageDraw.h"
#include "curves/PlotRenderers.h"
#include "curves/VectorPlot.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"

using namespace surface_test;

namespace {

constexpr int kVectors = 9, kVectors3D = 29;

struct Arrow {
  int x1, y1, x2, y2;
  double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};

class VectorTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterPlotRenderers();
    curve = chart.GraphCurve(kVectors, kGraphRect);
    FlatView(1000);
  }
  // Points (x, y) with velocities (vx, vy), one series.
  void Points(const std::vector<std::array<double, 4>>& rows) {
    const int n = static_cast<int>(rows.size());
    for (int p = 0; p < n; ++p)
      for (int k = 0; k < 4; ++k) chart.Set(1 + p, k, rows[p][k]);
    chart.Role(curve, kRoleX, Block(1, 0, n, 1));
    chart.Role(curve, kRoleY, Block(1, 1, n, 1));
    chart.Role(curve, kRoleXVelocity, Block(1, 2, n, 1));
    chart.Role(curve, kRoleYVelocity, Block(1, 3, n, 1));
    chart.NoRole(curve, kRoleColorCoding);
    chart.NoRole(curve, kRoleDataLabels);
  }
  void Style(uint8_t scaling, int16_t lengthPoints, uint8_t ratio = 0) {
    CurveRecord& c = chart.CurveRec(curve);
    c.styleOptions = scaling;
    c.boxDepth = lengthPoints;
    c.symbolWidth = ratio;
    chart.Done(curve);
  }
  // Axes X and Y 0-10 over the 1000-twip square about (2000, 2000).
  void Draw() {
    axes[0] = Axis(0, 10, kAxisRoleX), axes[1] = Axis(0, 10, kAxisRoleY);
    AxisRecord* list[] = {&axes[0], &axes[1]};
    LockGraphAxes(list);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->axisNumber[0] = r->axisNumber[1] = 1;
      PrepareGraphAxes(r.get(), kGraphRect);
    }
    ClearHitRecords(curve);
    trace.Clear();
    HGLOBAL context = CurveContextBuild(chart.doc, curve);
    DrawCurve(nullptr, context, 0, kVectors);
    CurveContextFree(context);
  }
  // The arrows without heads: one stroke from the base to the tip each.
  std::vector<Arrow> Arrows() const {
    std::vector<Arrow> out;
    const auto moves = trace.Calls("MoveTo"), lines = trace.Calls("LineTo");
    for (size_t i = 0; i < moves.size() && i < lines.size(); ++i)
      out.push_back({moves[i].args[0], moves[i].args[1], lines[i].args[0], lines[i].args[1]});
    return out;
  }

  Chart chart;
  HGLOBAL curve;
  AxisRecord axes[2];
};

}  // namespace

TEST_F(VectorTest, TheFourScalings) {
  // Velocities of magnitude 10, 1, 0.1 and 0.01 along x from (5, p + 1):
  // the last one a twip on the page.
  Points({{5, 1, 10, 0}, {5, 2, 1, 0}, {5, 3, 0.1, 0}, {5, 4, 0.01, 0}});
  struct Case {
    uint8_t scaling;
    double lengths[4];  // twips
  } cases[] = {
      {kSameSize, {200, 200, 200, 200}},
      {kLinearScale, {200, 20, 2, 0}},
      {kLogScale, {200, 133, 66, 0}},   // L, 2L/3, L/3, 0 truncated
      {kUnscaled, {1000, 100, 10, 1}},  // 100 twips a unit
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int{k.scaling});
    Style(k.scaling, 10);  // 10 points: L = 200 twips
    Draw();
    // An arrow of no length draws nothing.
    std::vector<Arrow> arrows = Arrows();
    ASSERT_EQ(arrows.size(), k.lengths[3] == 0 ? 3u : 4u);
    for (size_t i = 0; i < arrows.size(); ++i) {
      EXPECT_NEAR(arrows[i].Length(), k.lengths[i], 1.0) << i;
      EXPECT_EQ(arrows[i].y1, arrows[i].y2) << "along x";
    }
    EXPECT_EQ(arrows[0].x1, 2000) << "the base at x = 5";
  }
}

TEST_F(VectorTest, HalfTheLargestMagnitudeIsHalfTheLength) {
  Points({{2, 2, 3, 4}, {2, 6, 1.5, 2}, {6, 6, 0, 0}});
  Style(kLinearScale, 10);
  Draw();
  std::vector<Arrow> arrows = Arrows();
  ASSERT_EQ(arrows.size(), 2u) << "the vector of no length stays a point";
  EXPECT_NEAR(arrows[0].Length(), 200, 1);
  EXPECT_NEAR(arrows[1].Length(), 100, 1);
}

TEST_F(VectorTest, HeadSizeAndArrowLengthLimits) {
  EXPECT_EQ(VectorHeadSize(50, VectorArrowLength(10)), 33);
  EXPECT_EQ(VectorArrowLength(10), 200);
  EXPECT_EQ(VectorArrowLength(1638), 32760);
  EXPECT_EQ(VectorArrowLength(1639), 32767) << "past 1,638 points the length holds at the 16-bit limit";
  EXPECT_EQ(VectorArrowLength(-5), 0);
  EXPECT_EQ(VectorHeadSize(255, 32767), 27851);
  // A head draws the 7-point arrow.
  Points({{5, 5, 1, 0}});
  Style(kSameSize, 10, 50);
  Draw();
  const auto polygons = trace.Calls("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].args.size(), 2u * 8u) << "seven points and the closing one";
}

TEST_F(VectorTest, HugeValuesStayInRange) {
  // Velocities past 1e154 square into infinities; the view is so large that
  // device differences reach 17 bits.
  Points({{0, 5, 1e200, 0}, {0, 6, 5e199, 0}});  // bases at the left edge, 30000 twips from the centre
  Style(kLinearScale, 1500);
  ViewParams v{};
  v.originX = 0, v.originY = 0;
  v.scaleX = v.scaleY = 60000;
  GfxSetViewTransform(&v);
  Draw();
  std::vector<Arrow> arrows = Arrows();
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_NEAR(arrows[0].Length(), 30000, 1) << "the largest at L";
  EXPECT_NEAR(arrows[1].Length(), 15000, 1);
}

TEST_F(VectorTest, SeriesCrossWithXSlowest) {
  // X 2 series and Y 3 series: 6 arrows a point, X outermost.
  for (int p = 0; p < 2; ++p) {
    for (int s = 0; s < 2; ++s) chart.Set(1 + p, s, s);           // X
    for (int s = 0; s < 3; ++s) chart.Set(1 + p, 2 + s, 10 * s);  // Y
    for (int s = 0; s < 2; ++s) chart.Set(1 + p, 5 + s, 1);       // X-Velocity
    for (int s = 0; s < 3; ++s) chart.Set(1 + p, 7 + s, 2);       // Y-Velocity
  }
  chart.Role(curve, kRoleX, Block(1, 0, 2, 2));
  chart.Role(curve, kRoleY, Block(1, 2, 2, 3));
  chart.Role(curve, kRoleXVelocity, Block(1, 5, 2, 2));
  chart.Role(curve, kRoleYVelocity, Block(1, 7, 2, 3));
  chart.NoRole(curve, kRoleColorCoding);
  chart.NoRole(curve, kRoleDataLabels);
  HGLOBAL data = PageObjGetData(curve);
  EXPECT_EQ(ForEachVectorSeries(chart.doc, data, 0, 0, nullptr, nullptr, nullptr), 6);
  std::vector<std::pair<int, int>> order;
  ForEachVectorPoint(
      chart.doc, data, 0, -1,
      [](VectorPoint* p, void* c) {
        if (p->pointIndex == 0) static_cast<std::vector<std::pair<int, int>>*>(c)->push_back({p->xSeries, p->ySeries});
        return 1;
      },
      &order);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(ForEachVectorPoint(chart.doc, data, 0, -1, nullptr, nullptr), 12);
  // A hidden point and a hidden series combination are left out.
  HideElement(curve, 4, 1);
  HideElement(curve, 2, -1);
  EXPECT_EQ(ForEachVectorPoint(chart.doc, data, 0, -1, nullptr, nullptr), 9);
}

TEST_F(VectorTest, ExtentsIncludeTheTipsOnlyUnscaled) {
  Points({{2, 3, 4, -5}, {1, 6, 0, 1}});
  HGLOBAL data = PageObjGetData(curve);
  double e[6];
  for (uint8_t scaling : {kSameSize, kUnscaled}) {
    Style(scaling, 10);
    EXPECT_EQ(GetVectorExtents(chart.doc, data, 0, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5]), 2);
    if (scaling == kUnscaled) {
      EXPECT_EQ(std::vector<double>(e, e + 4), (std::vector<double>{1, 6, -2, 7}));
    } else {
      EXPECT_EQ(std::vector<double>(e, e + 4), (std::vector<double>{1, 2, 3, 6}));
    }
    EXPECT_EQ(e[4], 0.0) << "no Z role";
  }
}

TEST_F(VectorTest, LabelsHoldTheirWholeText) {
  Points({{5, 5, 1, 0}});
  const std::string text(128, 'v');
  chart.Text(1, 9, text.c_str());
  chart.Role(curve, kRoleDataLabels, Block(1, 9, 1, 1));
  std::string seen;
  ForEachVectorPoint(
      chart.doc, PageObjGetData(curve), 0, -1,
      [](VectorPoint* p, void* c) {
        if (p->flags & kVecLabelValid) *static_cast<std::string*>(c) = p->labelText;
        return 1;
      },
      &seen);
  EXPECT_EQ(seen, text);
}

TEST_F(VectorTest, CrossedSeriesStopAtTheLastSeriesNumber) {
  // 40 x 40 x 39 combinations would wrap a 16-bit count: the walk stops
  // after series number 32,767.
  HGLOBAL curve3D = chart.Curve(kVectors3D);
  for (int s = 0; s < 119; ++s) chart.Set(1, s, s);
  chart.Role(curve3D, kRoleX, Block(1, 0, 1, 40));
  chart.Role(curve3D, kRoleY, Block(1, 40, 1, 40));
  chart.Role(curve3D, kRoleZ, Block(1, 80, 1, 39));
  for (int code : {kRoleXVelocity, kRoleYVelocity, kRoleZVelocity, kRoleColorCoding, kRoleDataLabels})
    chart.NoRole(curve3D, code);
  int16_t last = -1;
  const int32_t n = ForEachVectorSeries(
      chart.doc, PageObjGetData(curve3D), 0, 1,
      [](VectorSeries* s, void* out, void*) {
        *static_cast<int16_t*>(out) = s->series;
        return 1;
      },
      &last, nullptr);
  EXPECT_EQ(n, 1);  // the last callback's result
  EXPECT_EQ(last, 32767);
  EXPECT_EQ(ForEachVectorSeries(chart.doc, PageObjGetData(curve3D), 0, 1, nullptr, nullptr, nullptr), 32768);
}
