// The line of a straight axis on the trace DC: whole, or broken with its two
// half-circle marks.
#include "axes/AxisMarks.h"
#include "gfx/View.h"
#include "tests/gfx/Fixture.h"

namespace {

// Draws on the trace page through a view that puts world (0, 0) at page (5000, 4000), with 1000
// page units to a world unit. An axis from world -0.5 to 0.5 therefore runs from 4500 to 5500
// across, or from 3500 to 4500 up.
class AxisLineTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    Begin(trace.hdc());
    ViewParams v{};
    v.originX = 5000, v.originY = 4000;
    v.scaleX = v.scaleY = v.scaleZ = 1000;
    GfxSetViewTransform(&v);
  }
  void TearDown() override {
    GfxFreeDrawingTools();
    GfxTest::TearDown();
  }
  static AxisRecord Axis(uint8_t role, bool broken) {
    AxisRecord a{};
    a.axisType = role;
    a.worldOrigin = -0.5, a.worldLength = 1.0;
    a.rangeStart = 0, a.rangeEnd = 100;
    if (broken) a.flags = kAxisBreakOn, a.breakLow = 40, a.breakHigh = 60;
    return a;
  }
  win::test::TraceDc trace{400, 400};
};

TEST_F(AxisLineTest, ABrokenAxisDrawsItsLineOnceWithAGapAndTwoMarks) {
  const double origin[3] = {-0.5, -0.5, 0}, along_x[3] = {1, 0, 0}, along_y[3] = {0, 1, 0};
  // Gap ends at world -0.01 and 0.01: page 4990 and 5010 across, 3990 and
  // 4010 up.
  struct Case {
    uint8_t role;
    const double* along;
    // Each box is 180 page units square and touches one gap end: the low X box runs from 4810 to
    // 4990 across and is centred at 3500, the page y of world -0.5. Start and end swap between the
    // two marks, so the half circles face opposite ways.
    std::vector<int> low_arc, high_arc;  // box, start, end
  } cases[] = {
      {kAxisRoleX, along_x, {4810, 3410, 4990, 3590, 4900, 3410, 4900, 3590},
       {5010, 3410, 5190, 3590, 5100, 3590, 5100, 3410}},
      {kAxisRoleY, along_y, {4410, 3810, 4590, 3990, 4590, 3900, 4410, 3900},
       {4410, 4010, 4590, 4190, 4410, 4100, 4590, 4100}},
  };
  for (const Case& c : cases) {
    AxisRecord axis = Axis(c.role, true);
    trace.Clear();
    DrawAxisLine(&axis, origin, c.along);
    std::vector<win::test::TraceEntry> arcs = trace.Calls("Arc");
    ASSERT_EQ(arcs.size(), 2u) << +c.role;
    EXPECT_EQ(arcs[0].args, c.low_arc) << +c.role;
    EXPECT_EQ(arcs[1].args, c.high_arc) << +c.role;
    EXPECT_FALSE(AxisIsAboveBreak(&axis)) << "the side flag is left as found";
    // The trace is not cleared before the second call, so an equal count means that call recorded
    // nothing at all.
    const size_t drawn = trace.calls().size();
    AxisSetAboveBreak(&axis);
    DrawAxisLine(&axis, origin, c.along);
    EXPECT_EQ(trace.calls().size(), drawn) << "nothing on the pass above the break";
  }
}

TEST_F(AxisLineTest, AnUnbrokenOrDepthAxisIsOneLine) {
  const double origin[3] = {-0.5, -0.5, 0}, along[3] = {1, 0, 0};
  // The Z axis has its break switched on and is still drawn whole.
  for (AxisRecord axis : {Axis(kAxisRoleX, false), Axis(kAxisRoleZ, true)}) {
    trace.Clear();
    DrawAxisLine(&axis, origin, along);
    EXPECT_TRUE(trace.Calls("Arc").empty());
    std::vector<win::test::TraceEntry> lines = trace.Calls("Polyline");
    // The line may come as one Polyline or as a MoveTo with its LineTo; either counts once.
    ASSERT_EQ(lines.size() + trace.Calls("MoveTo").size(), 1u) << +axis.axisType;
  }
}

}  // namespace
