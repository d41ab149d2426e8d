// Polar and Smith axes on the trace DC: rings, spokes, the Smith real axis
// and angle scale, their labels and hit points, and steps that would never end.
#include <cmath>
#include <string>
#include <vector>

#include "tests/gfx/AxisFixture.h"

namespace {

class CurvedAxisTest : public AxisTraceTest {
 protected:
  AxisDrawData Data(int graphType) {
    record.graphType = static_cast<uint16_t>(graphType);
    return AxisTraceTest::Data();
  }
};

TEST_F(CurvedAxisTest, SmithRealAxisWithoutGridAndItsResistanceLabels) {
  AxisRecord* r = Axis(kAxisRoleSmithResistance, 0, 1, 1, 1);
  r->showFlags = kAxisLineShown;
  r->labelFlags = kLabelMajor | kLabelNoFirst;
  DrawSmithResistanceAxis(0, Data(kGraphSmith));
  const auto s = Segments();
  ASSERT_FALSE(s.empty());
  // The square caps reach half the pen past each end.
  EXPECT_EQ(s[0], (std::vector<int>{4490, 4000, 5510, 4000})) << "the real axis, in the axis line style";
  const auto hits = Hits();
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].x, 4700);
  EXPECT_EQ(hits[1].x, 5000);
  EXPECT_EQ(hits[1].kind, 4);
  EXPECT_EQ(hits[2].x, 5300);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0.2", "0.5", "1", "2", "5", "10"}));
}

TEST_F(CurvedAxisTest, SmithAngleScaleRunsFrom180DownToMinus170) {
  AxisRecord* a = Axis(kAxisRoleSmithReactance, 0, 1, 1, 1);
  a->labelFlags = kLabelMajor;
  DrawSmithReactanceAxis(0, Data(kGraphSmith));
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 36u);
  EXPECT_EQ(labels.front(), "180");
  EXPECT_EQ(labels.back(), "-170");
  EXPECT_EQ(Hits().size(), 9u);
}

TEST_F(CurvedAxisTest, PolarSpokesOnTheQuartersTakeTheAxisLine) {
  Axis(kAxisRolePolarRadius, 0, 10, 5, 1);
  AxisRecord* a = Axis(kAxisRolePolarAngle, 0, 360, 30, 10);
  a->showFlags = kAxisLineShown;
  DrawPolarAngleAxis(0, Data(kGraphPolar));
  // 0, 90, 180, 270 and 360 degrees from the centre out to the circle.
  const auto s = Segments();
  ASSERT_EQ(s.size(), 5u);
  for (const auto& seg : s) {
    EXPECT_NEAR(seg[0], 5000, 10);
    EXPECT_NEAR(seg[1], 4000, 10);
    EXPECT_NEAR(std::hypot(seg[2] - 5000, seg[3] - 4000), 500, 11) << "to the outer circle";
  }
}

TEST_F(CurvedAxisTest, PolarRadiusRingsLabelsAndEndlessSteps) {
  AxisRecord* r = Axis(kAxisRolePolarRadius, 0, 10, 10 / 3.0, 1);
  r->labelFlags = kLabelMajor;
  r->showFlags = kAxisMajorGrid;
  DrawPolarRadiusAxis(0, Data(kGraphPolar));
  // Rings at 20/3, 10/3 and the centre, each but the centre labelled twice;
  // the last value, 1e-15 away from 0, reads 0.
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_EQ(labels.back(), "0");
  // Ticks alone: a minor step of 0 or one walking up from each ring would
  // never end, so such steps draw no ticks.
  struct Case {
    double start, end, minor;
    bool ticks;
  } cases[] = {{0, 10, 1, true}, {0, 10, 0, false}, {0, 10, -1, false}, {5, 5, 1, false}};
  r->labelFlags = 0, r->showFlags = 0, r->tickFlags = kTickMajorShown, r->majorTickLength = 10;
  for (const Case& c : cases) {
    trace.Clear();
    r->rangeStart = c.start, r->rangeEnd = c.end, r->minorStep = c.minor;
    DrawPolarRadiusAxis(0, Data(kGraphPolar));
    EXPECT_EQ(!Segments().empty(), c.ticks) << c.start << " to " << c.end << " by " << c.minor;
  }
  trace.Clear();
  r->rangeStart = r->rangeEnd = 5;
  DrawPolarRadiusAxis(0, Data(kGraphPolar));
  EXPECT_TRUE(trace.calls().empty()) << "start equal to end draws nothing";
}

TEST_F(CurvedAxisTest, RingsSpokesAndTheAngleScaleRecordTheirHitPoints) {
  // Every hit point of the last axis, labels off (their hits are kind 0 too).
  auto allHits = [&] {
    ObjectLock o(objects.back());
    std::vector<std::vector<int>> out;
    for (int i = 0; i < o->hitCount; ++i) out.push_back({o.Hits()[i].kind, o.Hits()[i].x, o.Hits()[i].y});
    return out;
  };
  // Rings at 10 (the outer circle: none), 20/3 and 10/3 (four each, radius
  // 1/3 and 1/6 of the cube) and the centre (one); projected points are
  // truncated toward zero.
  AxisRecord* r = Axis(kAxisRolePolarRadius, 0, 10, 10 / 3.0, 1);
  DrawPolarRadiusAxis(0, Data(kGraphPolar));
  EXPECT_EQ(allHits(), (std::vector<std::vector<int>>{{12, 5333, 4000},
                                                       {12, 5000, 4333},
                                                       {12, 4667, 4000},
                                                       {12, 5000, 3667},
                                                       {12, 5166, 4000},
                                                       {12, 5000, 4166},
                                                       {12, 4834, 4000},
                                                       {12, 5000, 3834},
                                                       {12, 5000, 4000}}));
  // Spokes every 30 degrees: a code-0 point where each but the first meets
  // the outer circle.
  r->rangeStart = 0, r->rangeEnd = 10;
  Axis(kAxisRolePolarAngle, 0, 360, 30, 10);
  DrawPolarAngleAxis(0, Data(kGraphPolar));
  auto hits = allHits();
  ASSERT_EQ(hits.size(), 12u);
  EXPECT_EQ(hits[0], (std::vector<int>{0, 5433, 4250})) << "30 degrees";
  EXPECT_EQ(hits[2], (std::vector<int>{0, 5000, 4500})) << "90 degrees";
  EXPECT_EQ(hits[11], (std::vector<int>{0, 5500, 4000})) << "360 degrees";
  // The Smith angle scale: every 40 degrees from 180 down, just outside the
  // chart at radius 0.51 (cos 180 degrees a hair above -1 at the step
  // 0.017453293).
  Axis(kAxisRoleSmithReactance, 0, 1, 1, 1);
  DrawSmithReactanceAxis(0, Data(kGraphSmith));
  hits = allHits();
  ASSERT_EQ(hits.size(), 9u);
  EXPECT_EQ(hits[0], (std::vector<int>{12, 4491, 4000})) << "180 degrees";
  EXPECT_EQ(hits[1], (std::vector<int>{12, 4610, 4327})) << "140 degrees";
  EXPECT_EQ(hits[8], (std::vector<int>{12, 4610, 3673})) << "-140 degrees";
}

}  // namespace
