// Axis value mapping, coordinate systems, tick enumeration and automatic limits,
// checked against numbers worked out by hand from the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "calc/FormulaPass.h"
#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "gfx/View.h"
#include "sheet/Dates.h"
#include "base/Abort.h"

namespace {

// The axis spans world -0.5 to 0.5 and every field not set here is zero, so a test switches on
// just the scale, flags, steps or units it is about.
AxisRecord LinearAxis(double start, double end, uint8_t role = kAxisRoleX) {
  AxisRecord a{};
  a.axisType = role;
  a.worldOrigin = -0.5, a.worldLength = 1.0;
  a.rangeStart = start, a.rangeEnd = end;
  return a;
}

// The back planes of a 2-D view.
void FlatView() {
  AppView().backPlane[0] = 0.0f;
  AppView().backPlane[1] = AppView().backPlane[2] = -0.5f;
}

// The world fraction 0-1 of a value.
double Fraction(const AxisRecord& a, double v) { return AxisValueToFraction(&a, v) + 0.5; }

// Axes are unlocked on both sides of a test because the role table keeps pointers to the records
// themselves, and these are locals of the test body that are gone once it returns.
class AxisMapTest : public ::testing::Test {
 protected:
  void SetUp() override { UnlockGraphAxes(); }
  void TearDown() override { UnlockGraphAxes(); }
};

TEST_F(AxisMapTest, ValuesMapByScale) {
  ASSERT_TRUE(LoadProbabilityTables());
  // A break from 40 to 60 leaves a gap of 0.02 in the middle of the axis: the lower side ends at
  // fraction 0.49 and the upper side starts at 0.51. One record maps only the side its flag
  // selects, hence the second copy.
  AxisRecord broken = LinearAxis(0, 100);
  broken.flags = kAxisBreakOn, broken.breakLow = 40, broken.breakHigh = 60;
  AxisRecord broken_up = broken;
  AxisSetAboveBreak(&broken_up);
  AxisRecord reversed = LinearAxis(0, 1);
  reversed.flags = kAxisReverse;
  AxisRecord log = LinearAxis(1, 1000);
  log.scale = kScaleLog;
  AxisRecord prob = LinearAxis(7, 9);  // its limits are not read
  prob.scale = kScaleProbability;
  AxisRecord flat = LinearAxis(5, 5);
  AxisRecord flat_rev = flat;
  flat_rev.flags = kAxisReverse;
  AxisRecord odd_scale = LinearAxis(0, 10);
  odd_scale.scale = 7;
  // Values without a place on the scale go to an end of the axis instead of failing: a logarithm
  // of 0 or less to the start, and equal limits, which leave no range to divide by, to the start
  // or, reversed, to the end. On the probability scale the fraction is linear in standard
  // deviations from -3.727 to 3.727, so 84.13 %, one above the middle, is at 4.727 / 7.454, about
  // 0.634.
  struct Case {
    const char* what;
    const AxisRecord* axis;
    double value, fraction;
  } cases[] = {
      {"break, lower side at the break", &broken, 40, 0.49},
      {"break, upper side at the break", &broken_up, 60, 0.51},
      {"break, upper end", &broken_up, 100, 1.0},
      {"reverse", &reversed, 0.2, 0.8},
      {"log middle", &log, std::sqrt(1000.0), 0.5},
      {"log of 0", &log, 0, 0},
      {"log of negative", &log, -3, 0},
      {"probability 50 %", &prob, 50, 3.727 / 7.454},
      {"probability 0.01 %", &prob, 0.01, 0},
      {"probability 99.99 %", &prob, 99.99, 1},
      {"probability 84.13 % (one sigma)", &prob, 84.13, (1.0 + 3.727) / 7.454},
      {"equal limits", &flat, 9, 0},
      {"equal limits reversed", &flat_rev, 9, 1},
      {"unknown scale", &odd_scale, 6, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Fraction(*c.axis, c.value), c.fraction, 2e-3) << c.what;
  // A null axis gives the world start -0.5, checked without the 0.5 that Fraction adds.
  EXPECT_EQ(AxisValueToFraction(nullptr, 3), -0.5);
  EXPECT_NEAR(FractionToProbability(0.5), 50, 1e-9);
  // The way there and back goes through the probability tables, so it returns the value only
  // approximately.
  EXPECT_NEAR(FractionToProbability(ProbabilityToFraction(2.5)), 2.5, 0.05);
}

TEST_F(AxisMapTest, ConversionsAndInverse) {
  AxisRecord a = LinearAxis(0, 1);
  // Code 1 multiplies by 100, 2 is 10 log10 (100 gives 20), 3 is log2 (8 gives 3), 4 raises 10 to
  // the value and 5 raises e to it; an unknown code such as 9 changes nothing. The logarithm of 0
  // becomes -1e-300, and powers are held between 1e-300 and 1e+300: e to the 700th, about 1e+304,
  // would still fit a double but is capped as well.
  struct Case {
    uint8_t code;
    double v, out;
  } cases[] = {{0, 3, 3},         {1, 0.25, 25},         {2, 100, 20},     {2, 0, -1e-300},
               {3, 8, 3},         {3, 0, -1e-300},       {4, 2, 100},      {4, 400, 1e+300},
               {4, -400, 1e-300}, {5, 1, std::exp(1.0)}, {5, 700, 1e+300}, {9, 4, 4}};
  for (const Case& c : cases) {
    a.conversion = c.code;
    EXPECT_DOUBLE_EQ(ApplyAxisConversion(&a, c.v), c.out) << int(c.code) << " of " << c.v;
  }

  AxisRecord x = LinearAxis(10, 20);
  AxisRecord y = LinearAxis(1, 1000, kAxisRoleY);
  y.scale = kScaleLog;
  AxisRecord* axes[] = {&x, &y};
  LockGraphAxes(axes);
  CurveMapping d;
  EXPECT_DOUBLE_EQ(UnmapDataX(d, -0.5, 0, 0), 10);
  // World 0 is the middle of the axis, which on a log scale from 1 to 1000 is the square root of
  // 1000, about 31.62.
  EXPECT_NEAR(UnmapDataY(d, 0, 0, 0), 31.62, 0.01);
  EXPECT_EQ(UnmapDataZ(d, 0, 0, 0), 0.0);  // no Z axis
}

TEST_F(AxisMapTest, RolesBindByNumberAndBreakPasses) {
  // Axis numbers count from 1 within a role, in locking order. The Y axis locked between the two X
  // axes therefore does not shift them, and X number 2 is x2.
  AxisRecord x1 = LinearAxis(0, 1), x2 = LinearAxis(0, 2), y = LinearAxis(0, 3, kAxisRoleY);
  x2.flags = kAxisBreakOn;
  y.flags = kAxisBreakOn;
  x2.worldOrigin = -0.25, x2.worldLength = 0.5;
  AxisRecord* axes[] = {&x1, &y, &x2};
  LockGraphAxes(axes);
  EXPECT_EQ(AxisRoleTable()[kAxisRoleX], &x1);  // the first of its role
  CurveRecord curve{};
  curve.axisNumber[0] = 2, curve.axisNumber[1] = 1;
  PrepareGraphAxes(&curve, kGraphRect);
  EXPECT_EQ(AxisRoleTable()[kAxisRoleX], &x2);
  // Each broken axis in use doubles the passes, so a broken X and a broken Y take 2 x 2 = 4. Only
  // the bound axes matter: x1, which has no break, is no longer the X axis here.
  EXPECT_EQ(AxisBreakPassCount(), 4);
  // The cube holds the three low bounds and then the three high ones, so x2's span from -0.25 to
  // 0.25 shows up in entries 0 and 3.
  EXPECT_EQ(AppView().cube[0], -0.25);
  EXPECT_EQ(AppView().cube[3], 0.25);
  EXPECT_EQ(AppView().cube[2], -0.5);  // no Z axis: the whole cube
  // The pass number works as two bits, the lowest for X and the next for Y: pass 3 puts both axes
  // above their breaks, pass 2 (binary 10) only Y.
  SelectAxisBreakPass(3);
  EXPECT_TRUE(AxisIsAboveBreak(&x2) && AxisIsAboveBreak(&y));
  SelectAxisBreakPass(2);
  EXPECT_FALSE(AxisIsAboveBreak(&x2));
  EXPECT_TRUE(AxisIsAboveBreak(&y));
  BindAxisRole(kAxisRoleY, 2);  // only one Y axis
  EXPECT_EQ(AxisRoleTable()[kAxisRoleY], nullptr);
  // A stored 0 (old or damaged files) binds the first axis of the role.
  curve.axisNumber[0] = curve.axisNumber[1] = 0;
  PrepareGraphAxes(&curve, kGraphRect);
  EXPECT_EQ(AxisRoleTable()[kAxisRoleX], &x1);
  EXPECT_EQ(AxisRoleTable()[kAxisRoleY], &y);
  // Passed directly to BindAxisRole, 0 unbinds the role; it is PrepareGraphAxes that takes a
  // stored 0 as the first axis.
  BindAxisRole(kAxisRoleY, 0);
  EXPECT_EQ(AxisRoleTable()[kAxisRoleY], nullptr);
}

TEST_F(AxisMapTest, ClipWindowFollowsTheBreakSide) {
  AxisRecord x = LinearAxis(0, 100);
  x.flags = kAxisBreakOn, x.breakLow = 40, x.breakHigh = 60;
  AxisRecord y = LinearAxis(0, 10, kAxisRoleY);
  y.worldOrigin = -0.4, y.worldLength = 0.8;
  AxisRecord* axes[] = {&x, &y};
  LockGraphAxes(axes);
  GraphRecord graph{};
  graph.graphType = kGraphRect;
  // There is no curve record here: the window comes from the graph type and the locked axes alone.
  CurveMapping d{&graph, nullptr, {}};
  PlaceAxis(d);
  // Below the break the X window stops at the gap's near edge, -0.01, while the unbroken Y axis
  // gives its own span, -0.4 to 0.4.
  EXPECT_DOUBLE_EQ(d.clipWindow.xLow, -0.5);
  EXPECT_NEAR(d.clipWindow.xHigh, -0.01, 1e-12);
  EXPECT_DOUBLE_EQ(d.clipWindow.yLow, -0.4);
  EXPECT_DOUBLE_EQ(d.clipWindow.yHigh, 0.4);
  AxisSetAboveBreak(&x);
  PlaceAxis(d);
  EXPECT_NEAR(d.clipWindow.xLow, 0.01, 1e-12);
  EXPECT_DOUBLE_EQ(d.clipWindow.xHigh, 0.5);
  graph.graphType = kGraphBox3D;  // only flat graphs clip
  PlaceAxis(d);
  // The X axis is still on its upper side and Y is still shorter than the cube, yet both are
  // ignored and the window is the whole cube.
  EXPECT_EQ(d.clipWindow.xLow, -0.5);
  EXPECT_EQ(d.clipWindow.yHigh, 0.5);
}

struct PointCase {
  const char* what;
  uint16_t graphType;
  double x, y, z;
  double wx, wy;
};

TEST_F(AxisMapTest, CoordinateSystems) {
  AxisRecord angle = LinearAxis(0, 360, kAxisRolePolarAngle), radius = LinearAxis(0, 10, kAxisRolePolarRadius);
  AxisRecord res = LinearAxis(0, 1, kAxisRoleSmithResistance), rea = LinearAxis(0, 1, kAxisRoleSmithReactance);
  AxisRecord x = LinearAxis(-1, 1), y = LinearAxis(-1, 1, kAxisRoleY);
  AxisRecord* axes[] = {&angle, &radius, &res, &rea, &x, &y};
  LockGraphAxes(axes);
  FlatView();
  GraphRecord graph{};
  CurveRecord curve{};
  curve.axisNumber[0] = curve.axisNumber[1] = 1;
  CurveMapping d{&graph, &curve, {}};
  // A polar radius is scaled by its axis to at most 0.5, so -5 of 10 at angle 0 is 0.25 to the
  // left. A Smith point is half of (z - 1) / (z + 1): z = 0 gives -1 and so -0.5, z = j gives j
  // and so (0, 0.5). At z = -1 the divisor is zero, and the point is put at the right end, (0.5,
  // 0).
  PointCase cases[] = {
      {"polar (90, 10)", kGraphPolar, 90, 10, 0, 0, 0.5},
      {"polar radius 20 is clamped", kGraphPolar, 0, 20, 0, 0.5, 0},
      {"polar radius -5 is drawn opposite", kGraphPolar, 0, -5, 0, -0.25, 0},
      {"Smith 1 + j0", kGraphSmith, 1, 0, 0, 0, 0},
      {"Smith 0 + j0", kGraphSmith, 0, 0, 0, -0.5, 0},
      {"Smith r = -1", kGraphSmith, -1, 0, 0, 0.5, 0},
      {"Smith 0 + j1", kGraphSmith, 0, 1, 0, 0, 0.5},
      {"pie", kGraphPie, 1, 1, 1, 0, 0},
      {"rectangular", kGraphRect, 0.5, -1, 0, 0.25, -0.5},
  };
  for (const PointCase& c : cases) {
    graph.graphType = c.graphType;
    // The axis numbers are bound anew for each graph type, as the same number 1 stands for an
    // angle, a resistance or an X axis depending on the type.
    PrepareGraphAxes(&curve, c.graphType);
    double wx, wy, wz;
    MapDataPoint(d, c.x, c.y, c.z, &wx, &wy, &wz);
    EXPECT_NEAR(wx, c.wx, 1e-9) << c.what;
    EXPECT_NEAR(wy, c.wy, 1e-9) << c.what;
  }

  graph.graphType = kGraphPolar;
  PrepareGraphAxes(&curve, kGraphPolar);
  // Setting the flag after binding works because the role table points to this very record. The
  // value 90 now lands at the right, not at the bottom where mirroring the range (360 - 90 = 270)
  // would put it.
  angle.flags = kAxisReverse;
  double wx, wy, wz;
  MapDataPoint(d, 90, 10, 0, &wx, &wy, &wz);
  EXPECT_NEAR(wx, 0.5, 1e-9);
  EXPECT_NEAR(wy, 0, 1e-9);
  // A polar graph has no inverse mapping; the call reports that and overwrites wx, which still
  // held 0.5, with 0.
  EXPECT_FALSE(UnmapDataPoint(d, &wx, &wy, &wz, 0.1, 0.1, 0.1));
  EXPECT_EQ(wx, 0.0);
}

TEST_F(AxisMapTest, ConversionQuadrantsAndBackPlanes) {
  AxisRecord x = LinearAxis(-1, 1), y = LinearAxis(-1, 1, kAxisRoleY);
  AxisRecord* axes[] = {&x, &y};
  LockGraphAxes(axes);
  FlatView();
  GraphRecord graph{};
  graph.graphType = kGraphRect;
  CurveRecord curve{};
  curve.axisNumber[0] = curve.axisNumber[1] = 1;
  curve.curveFlags = 1 << 3;  // cylindrical
  CurveMapping d{&graph, &curve, {}};
  PrepareGraphAxes(&curve, kGraphRect);
  // AngleInDegrees is a global, so it is put back for the tests that follow. In degrees, radius 2
  // at angle 90 becomes x = 2 cos 90 = 0 and y = 2 sin 90 = 2.
  bool saved = AngleInDegrees;
  AngleInDegrees = true;
  EXPECT_NEAR(ConvertCoordX(d, 2, 90, 0), 0, 1e-7);
  EXPECT_NEAR(ConvertCoordY(d, 2, 90, 0), 2, 1e-7);
  AngleInDegrees = saved;

  curve.curveFlags = 0;
  graph.quadrants = 0x02;  // separated
  double wx, wy, wz;
  struct {
    // Separated quadrants keep the ends of the axis in place and squeeze each half to make room
    // for the gap. Zero counts as part of the positive half, so it lands at 0.02.
    double x, wx;
  } gaps[] = {{0, 0.02}, {1, 0.5}, {-1, -0.5}};
  for (auto g : gaps) {
    MapDataPoint(d, g.x, 0, 0, &wx, &wy, &wz);
    EXPECT_NEAR(wx, g.wx, 1e-12) << g.x;
  }
  graph.quadrants = 0;
  BindAxisRole(kAxisRoleY, 0);
  MapDataPoint(d, 0, 5, 0, &wx, &wy, &wz);
  EXPECT_EQ(wy, AppView().backPlane[2]);  // no Y axis: on the y back plane
}

// A flat graph's plain map: the multiplier, the fraction of the range,
// reverse order and the quadrant gap as MapDataPoint takes them, worked by
// hand; graphs and axes that need more are refused.
TEST_F(AxisMapTest, PlainMapsTakeLinearAxesOnly) {
  AxisRecord x = LinearAxis(0, 10), y = LinearAxis(-1, 1, kAxisRoleY);
  x.flags = kAxisReverse | kAxisMultiplierOn, x.multiplier = 2;
  y.worldOrigin = -0.25, y.worldLength = 0.5;
  AxisRecord* axes[] = {&x, &y};
  LockGraphAxes(axes);
  FlatView();
  GraphRecord graph{};
  graph.graphType = kGraphRect;
  CurveRecord curve{};
  curve.axisNumber[0] = curve.axisNumber[1] = 1;
  CurveMapping d{&graph, &curve, {}};
  PrepareGraphAxes(&curve, kGraphRect);
  PlainPointMap m;
  ASSERT_TRUE(PreparePlainPointMap(d, &m));
  double wx, wy;
  MapPlainPoint(m, 3, 0.5, &wx, &wy);
  EXPECT_DOUBLE_EQ(wx, -0.1) << "3 x 2 is 0.6 of the range, reversed 0.4";
  // 0.5 is 0.75 of the way from -1 to 1, and on this shorter axis -0.25 + 0.75 x 0.5 = 0.125.
  EXPECT_DOUBLE_EQ(wy, 0.125);
  graph.quadrants = 0x02;
  // MapPlainPoint sees nothing but the map, so a change to the graph takes effect only when the
  // map is prepared again.
  ASSERT_TRUE(PreparePlainPointMap(d, &m));
  // 2.5 x 2 = 5 is half of the range, and reversing leaves it half: world 0 before the gap is
  // added.
  MapPlainPoint(m, 2.5, 0.5, &wx, &wy);
  EXPECT_DOUBLE_EQ(wx, 0.02) << "the middle moves by the gap";
  graph.quadrants = 0;

  // Each entry makes one change to fresh copies of a setup that was accepted above, so a refusal
  // can only come from that change.
  const struct {
    const char* what;
    void (*change)(AxisRecord* x, AxisRecord* y, GraphRecord* g, CurveRecord* c);
  } refused[] = {
      {"log X", [](AxisRecord* x, AxisRecord*, GraphRecord*, CurveRecord*) { x->scale = kScaleLog; }},
      {"broken Y", [](AxisRecord*, AxisRecord* y, GraphRecord*, CurveRecord*) { y->flags |= kAxisBreakOn; }},
      {"decibel X", [](AxisRecord* x, AxisRecord*, GraphRecord*, CurveRecord*) { x->conversion = 2; }},
      {"cylindrical data", [](AxisRecord*, AxisRecord*, GraphRecord*, CurveRecord* c) { c->curveFlags = 1 << 3; }},
      {"X on its back plane", [](AxisRecord*, AxisRecord*, GraphRecord*, CurveRecord* c) { c->axisProjection = 1; }},
      {"polar graph", [](AxisRecord*, AxisRecord*, GraphRecord* g, CurveRecord*) { g->graphType = kGraphPolar; }},
      {"3-D box", [](AxisRecord*, AxisRecord*, GraphRecord* g, CurveRecord*) { g->graphType = kGraphBox3D; }},
  };
  for (const auto& r : refused) {
    AxisRecord x2 = x, y2 = y;
    GraphRecord g2 = graph;
    CurveRecord c2 = curve;
    r.change(&x2, &y2, &g2, &c2);
    // The copies have to be locked themselves, since the mapping reads the axes through the role
    // table and not from d2.
    AxisRecord* changed[] = {&x2, &y2};
    LockGraphAxes(changed);
    CurveMapping d2{&g2, &c2, {}};
    PrepareGraphAxes(&c2, g2.graphType);
    EXPECT_FALSE(PreparePlainPointMap(d2, &m)) << r.what;
  }
  // The role table still points to the copies of the last round, which no longer exist, so the
  // original axes are locked and bound again before the next check.
  LockGraphAxes(axes);
  PrepareGraphAxes(&curve, kGraphRect);
  BindAxisRole(kAxisRoleY, 0);
  EXPECT_FALSE(PreparePlainPointMap(d, &m)) << "no Y axis";
}

// ---- ticks

struct TickLog {
  std::vector<double> values;
  // The number of ticks after which Collect stops the walk; 0 lets it run to its end.
  int stopAt = 0;
};

// A tick callback: a nonzero result asks for the next tick, 0 ends the walk. The tick is recorded
// before the check, so with stopAt 3 the third value is still in the log.
int Collect(TickRecord* t, void* ctx) {
  auto* log = static_cast<TickLog*>(ctx);
  log->values.push_back(t->value);
  return log->stopAt == 0 || int(log->values.size()) < log->stopAt;
}

// The axis is taken by value because an enumerator may write to the limits of the record it walks,
// as the probability ones do; the caller's axis stays as it was.
std::vector<double> Ticks(TickEnumerator e, AxisRecord a) {
  TickLog log;
  e(&a, Collect, &log);
  return log.values;
}

TEST_F(AxisMapTest, LinearAndLogTicks) {
  AxisRecord a = LinearAxis(0, 100);
  a.majorStep = 20, a.minorStep = 5;
  EXPECT_EQ(Ticks(EnumLinearMajorTicks, a), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  std::vector<double> minor = Ticks(EnumLinearMinorTicks, a);
  // Six major ticks with five minor positions each make 30. The last group starts at 100, so it
  // runs on to 100 + 20 = 120, past the end of the axis: the enumerator itself does not trim to
  // the limits.
  EXPECT_EQ(minor.size(), 30u);
  EXPECT_EQ(minor.back(), 120);
  // Without a callback the enumerator just counts.
  EXPECT_EQ(EnumLinearMinorTicks(&a, nullptr, nullptr), 30);

  a.flags = kAxisBreakOn, a.breakLow = 40, a.breakHigh = 60;
  // The lower side leaves out a tick standing exactly on the break at 40, whereas the upper side
  // includes the one at 60.
  EXPECT_EQ(Ticks(EnumLinearMajorTicks, a), (std::vector<double>{0, 20}));
  AxisSetAboveBreak(&a);
  EXPECT_EQ(Ticks(EnumLinearMajorTicks, a), (std::vector<double>{60, 80, 100}));

  AxisRecord log = LinearAxis(2, 500);
  log.scale = kScaleLog;
  // Log ticks cover whole decades around the limits, so 2 to 500 is walked from 1 to 1000. Each
  // decade has nine minor positions, 4 x 9 = 36, the last being 9 x 1000. A start of 0, which has
  // no decade, begins at 1.
  EXPECT_EQ(Ticks(EnumLogMajorTicks, log), (std::vector<double>{1, 10, 100, 1000}));
  std::vector<double> log_minor = Ticks(EnumLogMinorTicks, log);
  ASSERT_EQ(log_minor.size(), 36u);
  EXPECT_EQ(log_minor[9], 10);
  EXPECT_EQ(log_minor.back(), 9000);
  log.rangeStart = 0;
  EXPECT_EQ(Ticks(EnumLogMajorTicks, log).front(), 1);

  // A callback that stops at the third tick ends the walk with 0.
  TickLog stop;
  // The axis is still on its upper side with the ticks 60, 80 and 100, so the stop falls on the
  // very last one, and even then the result is 0 and not the count.
  stop.stopAt = 3;
  EXPECT_EQ(EnumLinearMajorTicks(&a, Collect, &stop), 0);
  EXPECT_EQ(stop.values.size(), 3u);
  // An abort at the first poll ends the walk.
  shell::testing::InjectAbortAtPoll(1);
  EXPECT_EQ(EnumLinearMajorTicks(&a, nullptr, nullptr), 0);
  // The abort would otherwise stay set and end later walks too.
  ClearUserAbort();
}

TEST_F(AxisMapTest, BadStepsAndLimitsGiveBoundedTicks) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    const char* what;
    uint8_t scale;
    double start, end, major, minor;
    // Upper bounds, not exact counts. The huge log span has about 600 decades, so it stays under
    // 1000 major and 9000 minor ticks without reaching the general cap; limits or steps that are
    // not finite give no ticks.
    int mostMajor, mostMinor;
  } cases[] = {
      {"tiny step", kScaleLinear, 0, 1e9, 1e-9, 0, kMaxTicksPerPass, kMaxTicksPerPass},
      {"tiny minor step", kScaleLinear, 0, 10, 10, 1e-12, 2, kMaxTicksPerPass},
      {"tiny steps both", kScaleLinear, 0, 1e9, 1e-3, 1e-9, kMaxTicksPerPass, kMaxTicksPerPass},
      {"zero step: one tick", kScaleLinear, 0, 10, 0, 0, 1, 1},
      {"wrong sign", kScaleLinear, 0, 10, -1, -1, 1, 2},
      {"infinite end", kScaleLinear, 0, inf, 1, 0, 0, 0},
      {"NaN step", kScaleLinear, 0, 10, nan, 0, 0, 0},
      {"infinite log end", kScaleLog, 1, inf, 10, 1, 0, 0},
      {"huge log span", kScaleLog, 1e-300, 1e300, 10, 1, 1000, 9000},
  };
  for (const Case& c : cases) {
    AxisRecord a = LinearAxis(c.start, c.end);
    a.scale = c.scale, a.majorStep = c.major, a.minorStep = c.minor;
    TickEnumerator major, minor;
    AxisTickEnumerators(&a, false, &major, &minor);
    // The counts are kept in 16 bits, where one of 40000 would read as -25536; that is why they
    // are also checked not to be negative.
    int16_t majors = major(&a, nullptr, nullptr), minors = minor(&a, nullptr, nullptr);
    EXPECT_LE(majors, c.mostMajor) << c.what;
    EXPECT_LE(minors, c.mostMinor) << c.what;
    EXPECT_GE(std::min(majors, minors), 0) << c.what;
  }
}

TEST_F(AxisMapTest, ProbabilityAndDateTicks) {
  ASSERT_TRUE(LoadProbabilityTables());
  AxisRecord p = LinearAxis(3, 4);
  p.scale = kScaleProbability;
  std::vector<double> major = Ticks(EnumProbabilityMajorTicks, p);
  ASSERT_EQ(major.size(), 17u);
  EXPECT_DOUBLE_EQ(major[0], 0.01);
  EXPECT_DOUBLE_EQ(major[16], 99.99);
  // This call works on p itself and not on a copy, so the limits 3 and 4 are replaced by the full
  // scale, 0 to 100, as the next checks show.
  EXPECT_EQ(EnumProbabilityMinorTicks(&p, nullptr, nullptr), 96);
  EXPECT_EQ(double(p.rangeStart), 0.0);
  EXPECT_EQ(double(p.rangeEnd), 100.0);

  AxisRecord d = LinearAxis(DateToDayNumber(3, 15, 2024), DateToDayNumber(5, 20, 2024));
  d.scaleClass = kAxisDate;
  // The low four bits hold the unit of the major ticks, the bits above them that of the minor
  // ones.
  d.dateUnits = kUnitMonths | kUnitDays << 4;
  // Month ticks enclose the limits: the first is the start of March, before the 15th, and the last
  // is 1 June, after 20 May.
  EXPECT_EQ(Ticks(EnumDateMajorTicks, d),
            (std::vector<double>{double(DateToDayNumber(3, 1, 2024)), double(DateToDayNumber(4, 1, 2024)),
                                 double(DateToDayNumber(5, 1, 2024)), double(DateToDayNumber(6, 1, 2024))}));
  // Second-level labels of month ticks: one per year.
  std::vector<double> years = Ticks(EnumDateSecondLevelTicks, d);
  // The year label takes the first month tick, 1 March, and not 1 January, which is off the axis.
  EXPECT_EQ(years, (std::vector<double>{double(DateToDayNumber(3, 1, 2024))}));
  // Day numbers outside the calendar give no date ticks.
  d.rangeStart = -5, d.rangeEnd = 3e6;
  EXPECT_EQ(EnumDateMajorTicks(&d, nullptr, nullptr), 0);
}

// ---- limits

TEST_F(AxisMapTest, AutomaticLinearLimits) {
  // In each case the minor step is a fifth of the major one. A single value gets a range by
  // stretching to zero, so 5 gives 0 to 5 and -3 gives -3 to 0, and categories get half a unit of
  // room at both ends.
  struct Case {
    const char* what;
    uint8_t type;
    double low, high;
    double start, end, major, minor;
  } cases[] = {
      {"0.3-7.4", kAxisValue, 0.3, 7.4, 0, 8, 1, 0.2},
      {"12-31", kAxisValue, 12, 31, 12, 32, 2, 0.4},
      {"all 5", kAxisValue, 5, 5, 0, 5, 1, 0.2},
      {"all -3", kAxisValue, -3, -3, -3, 0, 0.5, 0.1},
      {"category 1-6", kAxisCategory, 1, 6, 0.5, 6.5, 1, 0.2},
  };
  for (const Case& c : cases) {
    AxisRecord a = LinearAxis(0, 0);
    a.scaleClass = c.type;
    a.autoscale = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;
    // The data range has to be merged first, because AutoScaleLinearAxis takes no data and works
    // from what the axis has stored.
    MergeAxisDataRange(&a, c.low, c.high);
    AutoScaleLinearAxis(kGraphRect, &a);
    EXPECT_NEAR(double(a.rangeStart), c.start, 1e-12) << c.what;
    EXPECT_NEAR(double(a.rangeEnd), c.end, 1e-12) << c.what;
    EXPECT_NEAR(double(a.majorStep), c.major, 1e-12) << c.what;
    EXPECT_NEAR(double(a.minorStep), c.minor, 1e-12) << c.what;
  }
}

TEST_F(AxisMapTest, MergingKeepsFixedLimitsAndRefusesNonNumbers) {
  AxisRecord a = LinearAxis(-1, 9);
  // Only the upper limit is automatic, so merging may move rangeEnd while rangeStart keeps its -1.
  a.autoscale = kAutoMax;
  MergeAxisDataRange(&a, 2, 4);
  MergeAxisDataRange(&a, 0, 3);
  // A pair with one bad number is refused whole: neither the 100 here nor the 1 in the next call
  // reaches the data range.
  MergeAxisDataRange(&a, std::nan(""), 100);
  MergeAxisDataRange(&a, 1, std::numeric_limits<double>::infinity());
  EXPECT_EQ(double(a.dataMin), 0);
  EXPECT_EQ(double(a.dataMax), 4);
  EXPECT_EQ(double(a.rangeStart), -1);  // fixed
  EXPECT_EQ(double(a.rangeEnd), 4);
  // The multiplier applies to the data before merging, so a high value of 1 counts as 10 and
  // raises the end from 4.
  a.flags = kAxisMultiplierOn, a.multiplier = 10;
  MergeAxisDataRange(&a, 0, 1);
  EXPECT_EQ(double(a.rangeEnd), 10);
}

TEST_F(AxisMapTest, LogAndDateLimits) {
  struct {
    double low, high, start, end;
  } logs[] = {{0.02, 350, 0.01, 1000}, {0, 50, 0.1, 100}, {0, 0, 1, 10}};
  for (auto c : logs) {
    AxisRecord a = LinearAxis(0, 0);
    a.autoscale = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;
    AutoScaleLogAxis(&a, c.low, c.high);
    EXPECT_NEAR(double(a.rangeStart), c.start, 1e-15) << c.low;
    EXPECT_NEAR(double(a.rangeEnd), c.end, 1e-12) << c.high;
    EXPECT_EQ(double(a.majorStep), 10.0);
  }

  AxisRecord d = LinearAxis(0, 0);
  d.scaleClass = kAxisDate;
  d.autoscale = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;
  d.flags = 1 << 3;  // weeks start on Monday (weekday 2)
  // 6 March 2024 is a Wednesday. The start must be a Monday at most six days earlier, which leaves
  // only 4 March; the end must be a Monday no earlier than 20 April.
  double low = DateToDayNumber(3, 6, 2024);
  AutoScaleDateAxis(&d, low, low + 45);
  EXPECT_EQ(double(d.dateUnits), kUnitWeeks | kUnitDays << 4);
  DateParts p;
  ASSERT_TRUE(SplitDayNumber(double(d.rangeStart), &p));
  EXPECT_EQ(p.weekday, 2);
  EXPECT_GT(double(d.rangeStart), low - 7);
  EXPECT_LE(double(d.rangeStart), low);
  ASSERT_TRUE(SplitDayNumber(double(d.rangeEnd), &p));
  EXPECT_EQ(p.weekday, 2);
  EXPECT_GE(double(d.rangeEnd), low + 45);

  // Despite its name the value is a quarter past twelve. The data runs from 12:15 to 12:45, and
  // the limits widen to the full hours 12:00 and 13:00 although the ticks are in minutes.
  double noon = DateToDayNumber(3, 6, 2024) + 12.25 / 24;
  AutoScaleDateAxis(&d, noon, noon + 30.0 / 1440);
  EXPECT_EQ(double(d.dateUnits), kUnitMinutes | kUnitMinutes << 4);
  EXPECT_DOUBLE_EQ(double(d.rangeStart), std::floor(noon * 24) / 24);
  EXPECT_DOUBLE_EQ(double(d.rangeEnd), std::ceil((noon + 30.0 / 1440) * 24) / 24);

  // Day numbers past the calendar leave the limits unchanged.
  AutoScaleDateAxis(&d, 5e6, 6e6);
  EXPECT_DOUBLE_EQ(double(d.rangeStart), std::floor(noon * 24) / 24);
  // A day number before the calendar begins comes back unchanged instead of being rounded to a
  // month.
  EXPECT_EQ(DateFloorToUnit(-10, kUnitMonths, 1), -10);
}

TEST_F(AxisMapTest, NiceRanges) {
  // The limits move outwards to multiples of the step: with 0.005, -0.013 becomes -0.015 and 0.021
  // becomes 0.025. Equal limits stay equal and get step 1; stretching them to zero is left to the
  // axis scaling.
  struct {
    double low, high, nlow, nhigh, step;
  } cases[] = {{0.3, 7.4, 0, 8, 1}, {12, 31, 12, 32, 2}, {-0.013, 0.021, -0.015, 0.025, 0.005}, {4, 4, 4, 4, 1}};
  for (auto c : cases) {
    double lo = c.low, hi = c.high, step = 0;
    NiceAxisRange(&lo, &hi, &step);
    EXPECT_NEAR(lo, c.nlow, 1e-12) << c.low;
    EXPECT_NEAR(hi, c.nhigh, 1e-12) << c.high;
    EXPECT_NEAR(step, c.step, 1e-12) << c.low;
  }
}

}  // namespace
