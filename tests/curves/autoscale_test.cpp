// Autoscaling a graph from its curves: extents merged by graph type, the
// linked-scatter strips, automatic colour levels, fixed limits with an
// automatic step, and a graph scaled only once per change.
#include <gtest/gtest.h>

#include <vector>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/GraphAxes.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "curves/CurveExtentsRegistry.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "gfx/ColorMap.h"
#include "sheet/Worksheet.h"
#include "tests/curves/CurveFixture.h"
#include "win/kernel/DataLock.h"

namespace {

// Builds small graphs over a worksheet of known numbers, runs the autoscaler and checks the
// limits, steps, strips and colour levels it leaves in the records. Each test creates axes and
// curves, points the curves' roles at worksheet columns, calls Scale, then copies results out
// through Read or Map. Scaling marks the graph as done, so a later Scale ignores changed data
// until that flag is cleared. The axis query test at the end builds graphs but doesn't scale them.
constexpr int kLinkedScatterPoints = 18;
// Limits and steps have separate bits, so a test can leave out the limit bits to keep a range
// fixed while its steps are still computed.
constexpr uint8_t kAutoAll = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;

// A graph of one type and its axes and curves over one worksheet.
struct Graph : Doc {
  // Doc's constructor has already made the graph as a rectangular one, so the type is replaced
  // here before any axis or curve is added.
  explicit Graph(int type) {
    RegisterCurveExtents();
    SetGraphType(type);
  }
  // Creation order matters among axes of one role: curves refer to them by number, counted from 1.
  HGLOBAL Axis(int role, uint8_t autoscale) {
    HGLOBAL a = DocNewObject(doc, OBJ_AXIS, 0, 0, 0);
    DataLock<AxisRecord> r(PageObjGetData(a));
    r->axisType = static_cast<uint8_t>(role);
    r->autoscale = autoscale;
    return a;
  }
  // A curve taking the first axis of each role.
  HGLOBAL Curve(int kind) {
    HGLOBAL c = Doc::Curve(kind);
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
    return c;
  }
  // The axes stay locked for the whole autoscale call and are released on return, before Read
  // takes its own lock.
  void Scale() {
    GraphAxesLock lock(doc, graph);
    AutoScaleGraphAxes(doc, DocObjectIndex(doc, graph));
  }
  // Aligned copies of the fields the tests read (the record is packed).
  struct AxisView {
    double dataMin, dataMax, rangeStart, rangeEnd, majorStep, minorStep, worldOrigin, worldLength, offset;
    uint8_t transient;
  };
  // Returns by value so that nothing points into the record once the lock ends. The initialisers
  // must follow the field order of AxisView, since nearly all of them are doubles and a swap would
  // still compile.
  AxisView Read(HGLOBAL axis) {
    DataLock<AxisRecord> r(PageObjGetData(axis));
    return {r->dataMin,   r->dataMax,     r->rangeStart,  r->rangeEnd, r->majorStep,
            r->minorStep, r->worldOrigin, r->worldLength, r->offset,   r->transient};
  }
  // The record keeps the map as raw storage, hence the cast; the copy outlives the lock.
  ColorMap Map() {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    return *reinterpret_cast<ColorMap*>(g->colorMap);
  }
  // Call before Scale, which fills in the levels for the count set here.
  void SetMap(uint8_t levels) {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    auto* m = reinterpret_cast<ColorMap*>(g->colorMap);
    m->autoLevels = 1;
    m->levelCount = levels;
  }
};

TEST(Autoscale, FrameLessGraphTakesOneWidenedRangeOnAllAxes) {
  Graph g(kGraph3DNoFrame);
  g.Column(0, {0, 1});
  g.Column(1, {0, 2});
  g.Column(2, {-1, 1});
  HGLOBAL axes[3] = {g.Axis(kAxisRoleX, kAutoAll), g.Axis(kAxisRoleY, kAutoAll), g.Axis(kAxisRoleZ, kAutoAll)};
  HGLOBAL c = g.Curve(kXYZCurve);
  SetRole(c, kRoleX, Columns(0, 0, 2, 1));
  SetRole(c, kRoleY, Columns(0, 1, 2, 1));
  SetRole(c, kRoleZ, Columns(0, 2, 2, 1));
  g.Scale();
  // The data spans 0 to 1, 0 to 2 and -1 to 1, together -1 to 2. Both limits are multiplied by
  // 1.732, giving -1.732 and 3.464, and the range then rounds outwards to -2 and 4 on all three
  // axes.
  for (HGLOBAL a : axes) {
    const auto r = g.Read(a);
    EXPECT_DOUBLE_EQ(r.dataMin, -1.732);
    EXPECT_DOUBLE_EQ(r.dataMax, 3.464);
    EXPECT_EQ(r.rangeStart, -2.0);
    EXPECT_EQ(r.rangeEnd, 4.0);
  }
}

TEST(Autoscale, PolarLinesCurveRaisesTheAngleTopByOne) {
  Graph g(kGraphPolar);
  g.Column(1, {5, 1, 2, 3, 4, 6, 7, 8, 9, 2});
  HGLOBAL angle = g.Axis(kAxisRolePolarAngle, kAutoMin | kAutoMax);
  HGLOBAL radius = g.Axis(kAxisRolePolarRadius, kAutoMin | kAutoMax);
  // No angle column is given, so the angles come from the row numbers of the ten values.
  SetRole(g.Curve(kLines), kRoleY, Columns(0, 1, 10, 1));
  g.Scale();
  EXPECT_EQ(g.Read(angle).dataMin, 0.0);
  EXPECT_EQ(g.Read(angle).dataMax, 10.0);  // points 0-9, then one more
  EXPECT_EQ(g.Read(radius).dataMin, 1.0);
  EXPECT_EQ(g.Read(radius).dataMax, 9.0);
}

TEST(Autoscale, LinkedScatterShowsOneStripPerSeries) {
  Graph g(kGraphLinkedScatter);
  g.Column(0, {1, 2, 3, 4});
  g.Column(1, {10, 20, 30, 40});
  g.Column(2, {-5, 5, 0, 0});
  std::vector<HGLOBAL> axes;
  for (int i = 0; i < 5; ++i) axes.push_back(g.Axis(kAxisRoleX, kAutoMin | kAutoMax));
  // All five axes start visible, so the check below proves that scaling hides the two without a
  // series.
  for (HGLOBAL a : axes) PageObjSetFlags(a, PageObjGetFlags(a) | OF_VISIBLE);
  HGLOBAL c = g.Curve(kLinkedScatterPoints);
  SetRole(c, kRoleDataValues, Columns(0, 0, 4, 3));
  SetRole(c, kRoleLegendLabels, Columns(0, 0, 1, 3));
  g.Scale();
  const double lows[3] = {1, 10, -5}, highs[3] = {4, 40, 5};
  for (int i = 0; i < 5; ++i) {
    const auto r = g.Read(axes[i]);
    EXPECT_EQ((PageObjGetFlags(axes[i]) & OF_VISIBLE) != 0, i < 3) << "axis " << i;
    // Three series give strips a third of the cube wide. Strip 1 starts at 1/3 - 0.5, about
    // -0.167, with offset -1/3, so origin plus offset is -0.5 for every axis. The hidden axes
    // follow the same rule: axis 3 starts at 0.5, the cube's right edge.
    EXPECT_DOUBLE_EQ(r.worldOrigin, i / 3.0 - 0.5) << "axis " << i;
    EXPECT_DOUBLE_EQ(r.worldLength, 1 / 3.0);
    EXPECT_DOUBLE_EQ(r.offset, -i / 3.0);
    if (i < 3) {
      EXPECT_EQ(r.dataMin, lows[i]) << "axis " << i;
      EXPECT_EQ(r.dataMax, highs[i]) << "axis " << i;
    }
  }
}

TEST(Autoscale, AutomaticColourLevelsStepBelowTheDataMaximum) {
  Graph g(kGraphRect);
  g.Column(0, {1, 2, 3});
  g.Column(1, {1, 2, 3});
  g.Column(3, {60, 120, 0});
  g.SetMap(12);
  HGLOBAL c = g.Curve(kXYZCurve);
  {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->colorOptions |= 0x02;
  }
  SetRole(c, kRoleX, Columns(0, 0, 3, 1));
  SetRole(c, kRoleY, Columns(0, 1, 3, 1));
  SetRole(c, kRoleColorCoding, Columns(0, 3, 3, 1));
  g.Scale();
  const ColorMap m = g.Map();
  EXPECT_TRUE(m.levelsValid);
  // Colour data from 0 to 120 over 12 levels gives a step of 10, so the levels run from 0 to 110
  // and the last one lies a step below the maximum.
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(m.levels[i], 10.0 * i) << "level " << i;
}

TEST(Autoscale, FixedLimitsGatherNothingButStillGetTheirSteps) {
  Graph g(kGraphRect);
  // The data lies far outside the fixed 0.3 to 7.4, so any gathering would show in the limits.
  g.Column(0, {100, 200});
  g.Column(1, {100, 200});
  HGLOBAL x = g.Axis(kAxisRoleX, kAutoMajor | kAutoMinor);
  {
    DataLock<AxisRecord> r(PageObjGetData(x));
    r->rangeStart = 0.3, r->rangeEnd = 7.4;
  }
  HGLOBAL c = g.Curve(kXYCurve);
  SetRole(c, kRoleX, Columns(0, 0, 2, 1));
  SetRole(c, kRoleY, Columns(0, 1, 2, 1));
  g.Scale();
  const auto r = g.Read(x);
  EXPECT_FALSE(r.transient & kAxisDataSeen);
  EXPECT_EQ(r.rangeStart, 0.3);
  EXPECT_EQ(r.rangeEnd, 7.4);
  EXPECT_EQ(r.majorStep, 1.0);
  EXPECT_DOUBLE_EQ(r.minorStep, 0.2);
}

TEST(Autoscale, ScalesOnceUntilTheFlagIsCleared) {
  Graph g(kGraphRect);
  g.Column(0, {0.3, 7.4});
  g.Column(1, {12, 31});
  HGLOBAL x = g.Axis(kAxisRoleX, kAutoAll), y = g.Axis(kAxisRoleY, kAutoAll);
  HGLOBAL c = g.Curve(kXYCurve);
  SetRole(c, kRoleX, Columns(0, 0, 2, 1));
  SetRole(c, kRoleY, Columns(0, 1, 2, 1));
  g.Scale();
  EXPECT_TRUE(PageObjGetFlags(g.graph) & OF_SCALED);
  EXPECT_EQ(g.Read(x).rangeStart, 0.0);
  EXPECT_EQ(g.Read(x).rangeEnd, 8.0);
  EXPECT_EQ(g.Read(y).rangeStart, 12.0);
  EXPECT_EQ(g.Read(y).rangeEnd, 32.0);
  // Overwrites the same two rows, so the Y role's range still fits and only the values differ.
  g.Column(1, {-50, 50});
  g.Scale();
  // The graph still carries OF_SCALED, so the old top of 32 stays although the data now reaches
  // 50.
  EXPECT_EQ(g.Read(y).rangeEnd, 32.0);
  PageObjSetFlags(g.graph, PageObjGetFlags(g.graph) & ~OF_SCALED);
  g.Scale();
  EXPECT_EQ(g.Read(y).rangeStart, -60.0);
  EXPECT_EQ(g.Read(y).rangeEnd, 60.0);
}

TEST(AxisQueries, WhichAxesTheCurvesUseAndWhichArePlanar) {
  Graph polar(kGraphPolar);
  HGLOBAL radius = polar.Axis(kAxisRolePolarRadius, 0), angle = polar.Axis(kAxisRolePolarAngle, 0);
  HGLOBAL second = polar.Axis(kAxisRolePolarRadius, 0);  // radius axis 2, bound by no curve
  polar.Curve(kLines);
  EXPECT_TRUE(IsAxisUsedByCurves(radius));
  EXPECT_TRUE(IsAxisUsedByCurves(angle));
  EXPECT_FALSE(IsAxisUsedByCurves(second));
  Graph scatter(kGraphLinkedScatter);
  // In a linked scatter graph even the Y axis counts as used, and none of the axes is planar.
  HGLOBAL strips[3] = {scatter.Axis(kAxisRoleX, 0), scatter.Axis(kAxisRoleX, 0), scatter.Axis(kAxisRoleY, 0)};
  scatter.Curve(kLinkedScatterPoints);
  for (HGLOBAL a : strips) {
    EXPECT_TRUE(IsAxisUsedByCurves(a));
    EXPECT_FALSE(IsPlanarAxis(a));
  }
  Graph rect(kGraphRect);
  HGLOBAL x = rect.Axis(kAxisRoleX, 0), z = rect.Axis(kAxisRoleZ, 0);
  EXPECT_FALSE(IsAxisUsedByCurves(x)) << "no curves";
  EXPECT_TRUE(IsPlanarAxis(x));
  EXPECT_FALSE(IsPlanarAxis(z));
}

}  // namespace
