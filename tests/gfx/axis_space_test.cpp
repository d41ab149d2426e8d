// Straight axes of X-Y-Z graphs on the trace DC, seen through an oblique view
// whose projection is worked by hand: device = (5000 + 1000x + 400z,
// 4000 + 1000y + 300z). Where each axis stands, which way the twist turns its
// ticks, and which walls of the cube carry its grid lines.
#include <cmath>
#include <string>
#include <vector>

#include "tests/gfx/AxisFixture.h"

namespace {

struct Pt {
  int x, y;
};

// A world point through the oblique view, rounded as the projection rounds.
Pt Oblique(double x, double y, double z) {
  return {static_cast<int>(std::lround(5000 + 1000 * x + 400 * z)),
          static_cast<int>(std::lround(4000 + 1000 * y + 300 * z))};
}

class AxisSpaceTest : public AxisTraceTest {
 protected:
  // Axes of all three roles from 0 to 100, major step 50; the view is the
  // oblique one with the back planes (floor, x wall, y wall) given.
  void SetUp() override {
    AxisTraceTest::SetUp();
    for (uint8_t role = 0; role < 3; ++role) {
      AxisRecord& a = *Axis(role, 0, 100, 50, 10);
      a.showFlags = kAxisLineShown;
      a.tickFlags = kTickMajorShown;
      a.majorTickLength = 10;
      axes[role] = &a;
    }
    record.graphType = kGraphBox3D;
    View(-0.5f, -0.5f, -0.5f);
  }
  void View(float floor, float xWall, float yWall) {
    ViewTransform& v = AppView();
    v.mxx = 1000, v.mxy = 0, v.mxd = 0;
    v.myx = 0, v.myy = 1000, v.myd = 0;
    v.mzx = 400, v.mzy = 300, v.mzd = 0;
    v.perspective = 0, v.is3D = 1, v.flatLabels = 0;
    v.backPlane[0] = floor, v.backPlane[1] = xWall, v.backPlane[2] = yWall;
  }
  // The traced segments, each as two points.
  std::vector<std::pair<Pt, Pt>> Lines() const {
    std::vector<std::pair<Pt, Pt>> out;
    for (const auto& s : Segments()) out.push_back({{s[0], s[1]}, {s[2], s[3]}});
    return out;
  }
  bool HasLine(Pt a, Pt b) const {
    for (const auto& [p, q] : Lines())
      if ((Near(p, a) && Near(q, b)) || (Near(p, b) && Near(q, a))) return true;
    return false;
  }
  bool Near(Pt p, Pt q) const { return std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance; }
  AxisRecord* axes[3];
  int tolerance = 1;
};

TEST_F(AxisSpaceTest, TheTwistTurnsTheTicksOfEachAxis) {
  // A tick is 100 page units of its projected vector T, drawn from the axis
  // point at its value (here the start) out along T.
  struct Case {
    const char* what;
    uint8_t role, twist;
    float floor;
    double o[3], t[3];
  } cases[] = {
      // Y stands at (-xb, Y low, floor); T is (2 xb, 0, 0), (0, 0, 1) or
      // 1.414 (xb, 0, -zb).
      {"Y, no twist", 1, 0, -0.5f, {0.5, -0.5, -0.5}, {-1, 0, 0}},
      {"Y, twist up", 1, 1, -0.5f, {0.5, -0.5, -0.5}, {0, 0, 1}},
      {"Y, twist up from below", 1, 1, 0.5f, {0.5, -0.5, 0.5}, {0, 0, 1}},
      {"Y, diagonal", 1, 2, -0.5f, {0.5, -0.5, -0.5}, {-0.707, 0, 0.707}},
      // X stands at (X low, -yb, floor); T is (0, 2 yb, 0), (0, 0, -2 zb) or
      // 1.414 (0, yb, -zb).
      {"X, no twist", 0, 0, -0.5f, {-0.5, 0.5, -0.5}, {0, -1, 0}},
      {"X, twist up", 0, 1, -0.5f, {-0.5, 0.5, -0.5}, {0, 0, 1}},
      {"X, twist up from below", 0, 1, 0.5f, {-0.5, 0.5, 0.5}, {0, 0, -1}},
      {"X, diagonal", 0, 2, -0.5f, {-0.5, 0.5, -0.5}, {0, -0.707, 0.707}},
      // Z stands at the corner (xb, -yb) with T (0, 2 yb, 0), or diagonal
      // 1.414 (-xb, yb, 0).
      {"Z, no twist", 2, 0, -0.5f, {-0.5, 0.5, -0.5}, {0, -1, 0}},
      {"Z, diagonal", 2, 2, -0.5f, {-0.5, 0.5, -0.5}, {0.707, -0.707, 0}},
  };
  for (const Case& c : cases) {
    trace.Clear();
    View(c.floor, -0.5f, -0.5f);
    AxisRecord* a = axes[c.role];
    a->twist3D = c.twist;
    if (c.role == 2)
      DrawZAxis(Data(2), a);
    else if (c.role == 1)
      DrawYAxis(Data(1), a, true);
    else
      DrawXAxis(Data(0), a, true);
    a->twist3D = 0;
    const Pt o = Oblique(c.o[0], c.o[1], c.o[2]);
    const Pt t = Oblique(c.o[0] + c.t[0], c.o[1] + c.t[1], c.o[2] + c.t[2]);
    const double r = std::hypot(t.x - o.x, t.y - o.y), f = 100 / r;
    const Pt end = Oblique(c.o[0] + f * c.t[0], c.o[1] + f * c.t[1], c.o[2] + f * c.t[2]);
    EXPECT_TRUE(HasLine(o, end)) << c.what << ": tick from (" << o.x << ", " << o.y << ") to (" << end.x << ", "
                                 << end.y << ")";
  }
}

TEST_F(AxisSpaceTest, GridLinesLieOnTheFloorAndTheBackWalls) {
  // Grid lines alone; their caps may reach half the 20-unit pen past the
  // cube's edges.
  for (AxisRecord* a : axes) a->showFlags = kAxisMajorGrid, a->tickFlags = 0;
  tolerance = 10;
  // The grid line at each axis's value 50 (world 0).
  trace.Clear();
  DrawYAxis(Data(1), axes[1], true);
  EXPECT_TRUE(HasLine(Oblique(-0.5, 0, -0.5), Oblique(0.5, 0, -0.5))) << "Y on the floor";
  EXPECT_TRUE(HasLine(Oblique(-0.5, 0, -0.5), Oblique(-0.5, 0, 0.5))) << "Y on the x back wall";
  EXPECT_EQ(Lines().size(), 6u) << "three values, each on two walls";
  trace.Clear();
  DrawXAxis(Data(0), axes[0], true);
  EXPECT_TRUE(HasLine(Oblique(0, -0.5, -0.5), Oblique(0, 0.5, -0.5))) << "X on the floor";
  EXPECT_TRUE(HasLine(Oblique(0, -0.5, -0.5), Oblique(0, -0.5, 0.5))) << "X on the y back wall";
  EXPECT_EQ(Lines().size(), 6u);
  trace.Clear();
  DrawZAxis(Data(2), axes[2]);
  EXPECT_TRUE(HasLine(Oblique(-0.5, -0.5, 0), Oblique(0.5, -0.5, 0))) << "Z on the y back wall";
  EXPECT_TRUE(HasLine(Oblique(-0.5, -0.5, 0), Oblique(-0.5, 0.5, 0))) << "Z on the x back wall";
  EXPECT_EQ(Lines().size(), 6u);
  // The walls follow the view: seen from the other side the back walls are
  // at +0.5.
  trace.Clear();
  View(-0.5f, 0.5f, 0.5f);
  DrawZAxis(Data(2), axes[2]);
  EXPECT_TRUE(HasLine(Oblique(-0.5, 0.5, 0), Oblique(0.5, 0.5, 0)));
  EXPECT_TRUE(HasLine(Oblique(0.5, -0.5, 0), Oblique(0.5, 0.5, 0)));
  // Other X-Y-Z graph types draw no Z grid lines.
  trace.Clear();
  record.graphType = kGraph3DNoFrame;
  DrawZAxis(Data(2), axes[2]);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(AxisSpaceTest, TitlesInTheirAxisPlaneNeverReadMirrored) {
  // h = 10; the tick vectors are the untwisted ones of a view with both back
  // walls at -0.5: X (0, -1, 0), Y (-1, 0, 0), Z (0, -1, 0). Seen from the
  // other side (the depth column's sign flipped) the plane faces away and
  // the title is turned back and its anchors swapped.
  struct Case {
    const char* what;
    uint8_t role, across, position;
    int depthX, depthZ;  // the view's depth column (x and z parts)
    double u[3], w[3];   // baseline and up directions
    int h, v;
  } cases[] = {
      {"X along, front", 0, 0, 1, 0, -1000, {10, 0, 0}, {0, -10, 0}, 74, 65},
      {"X along, behind", 0, 0, 1, 0, 1000, {-10, 0, 0}, {0, -10, 0}, 75, 65},
      {"X along at the end, behind", 0, 0, 2, 0, 1000, {-10, 0, 0}, {0, -10, 0}, 74, 65},
      {"X across, front", 0, 1, 1, 0, -1000, {0, 10, 0}, {10, 0, 0}, 69, 73},
      {"X across, behind", 0, 1, 1, 0, 1000, {0, 10, 0}, {-10, 0, 0}, 69, 72},
      {"Y along, front", 1, 0, 1, 0, -1000, {0, -10, 0}, {-10, 0, 0}, 75, 65},
      {"Y along, behind", 1, 0, 1, 0, 1000, {0, 10, 0}, {-10, 0, 0}, 74, 65},
      {"Y across, front", 1, 1, 2, 0, -1000, {-10, 0, 0}, {0, 10, 0}, 70, 72},
      {"Y across, behind", 1, 1, 2, 0, 1000, {-10, 0, 0}, {0, -10, 0}, 70, 73},
      {"Z along, front", 2, 0, 1, 1000, 0, {0, 0, -10}, {0, 10, 0}, 75, 66},
      {"Z along, behind", 2, 0, 1, -1000, 0, {0, 0, 10}, {0, 10, 0}, 74, 66},
      {"Z across, front", 2, 1, 0, -1000, 0, {0, -10, 0}, {0, 0, 10}, 70, 67},
      {"Z across, behind", 2, 1, 0, 1000, 0, {0, 10, 0}, {0, 0, 10}, 69, 67},
  };
  const double ticks[3][3] = {{0, -1, 0}, {-1, 0, 0}, {0, -1, 0}};
  const POINT s{5100, 4000}, c{5000, 4000};
  for (const Case& k : cases) {
    AppView().mxd = k.depthX, AppView().mzd = k.depthZ;
    AxisRecord& a = *axes[k.role];
    a.titlePerpendicular = k.across, a.titlePosition = k.position;
    AxisTitlePlace p;
    PlaceAxisTitle(&a, ticks[k.role], 1, s, c, 10, &p);
    EXPECT_FALSE(p.flat) << k.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(p.placement[3 + i], k.u[i] + 0.0) << k.what << " baseline " << i;
      EXPECT_DOUBLE_EQ(p.placement[6 + i], k.w[i] + 0.0) << k.what << " up " << i;
    }
    EXPECT_EQ(p.h, k.h) << k.what;
    EXPECT_EQ(p.v, k.v) << k.what;
  }
}

TEST_F(AxisSpaceTest, FlatAndTwoDimensionalTitlesTakeTheirAnchorsFromWhereTheyStand) {
  struct Case {
    const char* what;
    uint8_t role, across, position;
    int flag3D, flatLabels;
    double anchorX, anchorY;
    int sx;  // the projected anchor's x; the world origin projects to 5000
    bool flat;
    double angle;  // tenths of a degree, for the 2-D ones
    int h, v;
  } cases[] = {
      {"X along, 2-D, below the middle", 0, 0, 0, 0, 0, 0, -0.5, 5000, false, 0, 71, 65},
      {"X along, 2-D, above", 0, 0, 2, 0, 0, 0, 0.5, 5000, false, 0, 75, 66},
      {"X across, 2-D", 0, 1, 1, 0, 0, 0, -0.5, 5000, false, 900, 70, 72},
      {"Y along, 2-D, left", 1, 0, 1, 0, 0, -0.5, 0, 5000, false, 900, 74, 66},
      {"Y along, 2-D, right", 1, 0, 1, 0, 0, 0.5, 0, 5000, false, -900, 75, 66},
      {"Y across, 2-D", 1, 1, 2, 0, 0, -0.5, 0, 5000, false, 0, 70, 72},
      {"X with flat labels, right of the origin", 0, 0, 0, 1, 1, 0, 0, 5100, true, 0, 69, 65},
      {"Y with flat labels, on it", 1, 0, 0, 1, 1, 0, 0, 5000, true, 0, 71, 65},
      {"Z with flat labels, left, at the start", 2, 0, 1, 1, 1, 0, 0, 4900, true, 0, 70, 66},
  };
  const double tick[3] = {1, 0, 0};
  for (const Case& k : cases) {
    AppView().flatLabels = static_cast<int16_t>(k.flatLabels);
    AxisRecord& a = *axes[k.role];
    a.titlePerpendicular = k.across, a.titlePosition = k.position;
    AxisTitlePlace p;
    p.placement[0] = k.anchorX, p.placement[1] = k.anchorY;
    PlaceAxisTitle(&a, tick, k.flag3D, POINT{k.sx, 4000}, POINT{5000, 4000}, 10, &p);
    EXPECT_EQ(p.flat, k.flat) << k.what;
    EXPECT_EQ(p.h, k.h) << k.what;
    EXPECT_EQ(p.v, k.v) << k.what;
    if (k.flat) continue;
    // 2-D angles turn by 0.0175 radians a degree.
    const double r = k.angle * 0.1 * 0.0175;
    EXPECT_DOUBLE_EQ(p.placement[3], 10 * std::cos(r)) << k.what;
    EXPECT_DOUBLE_EQ(p.placement[4], 10 * std::sin(r)) << k.what;
    EXPECT_DOUBLE_EQ(p.placement[6], -10 * std::sin(r)) << k.what;
  }
}

}  // namespace
