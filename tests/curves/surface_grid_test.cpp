// Surface grids: which cells and nodes the walks deliver, in what order and
// with which edge flags; dropped and hidden nodes; the extents; the node
// reads and the quadrilateral orientation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "chart/CurveExtents.h"
#include "chart/CurveRoles.h"
#include "curves/CurveExtentsRegistry.h"
#include "curves/SurfaceGrid.h"
#include "tests/curves/SurfaceFixture.h"

using namespace surface_test;

namespace {

constexpr int kSurface = 11, kRegressionSurface = 34, kParametricSurface = 33;

struct CellSeen {
  int s0, s1;
  int32_t p0, p1;
  uint16_t edges;
};

std::vector<CellSeen> Cells(Chart& c, HGLOBAL curve, int revP = 0, int revS = 0, int matrix = 0) {
  std::vector<CellSeen> out;
  ForEachSurfaceCell(
      c.doc, PageObjGetData(curve), 0, revP, revS, matrix,
      [](SurfaceCell* cell, void* ctx) {
        const SurfacePoint* k = cell->corners;
        static_cast<std::vector<CellSeen>*>(ctx)->push_back(
            {k[0].seriesIndex, k[2].seriesIndex, k[0].pointIndex, k[1].pointIndex, cell->edgeFlags});
        return 1;
      },
      &out);
  return out;
}

std::vector<SurfacePoint> Nodes(Chart& c, HGLOBAL curve, int matrix = 0) {
  std::vector<SurfacePoint> out;
  ForEachSurfacePoint(
      c.doc, PageObjGetData(curve), 0, 0, 0, matrix,
      [](SurfacePoint* p, void* ctx) {
        static_cast<std::vector<SurfacePoint>*>(ctx)->push_back(*p);
        return 1;
      },
      &out);
  return out;
}

}  // namespace

TEST(SurfaceGrid, CellsNeedTwoSeriesAndTwoPoints) {
  struct Case {
    int points, series;
    int32_t cells, nodes;
  } cases[] = {{4, 3, 6, 12}, {4, 1, 0, 4}, {1, 3, 0, 3}, {2, 2, 1, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.points) + " x " + std::to_string(k.series));
    Chart c;
    HGLOBAL curve = c.Curve(kSurface);
    Grid g(c, curve, k.points, k.series);
    int32_t n = -1;
    int16_t s = -1;
    EXPECT_EQ(GetSurfaceGridSize(c.doc, PageObjGetData(curve), 0, 0, &n, &s), 1);
    EXPECT_EQ(n, k.points);
    EXPECT_EQ(s, k.series);
    EXPECT_EQ(ForEachSurfaceCell(c.doc, PageObjGetData(curve), 0, 0, 0, 0, nullptr, nullptr), k.cells);
    EXPECT_EQ(ForEachSurfacePoint(c.doc, PageObjGetData(curve), 0, 0, 0, 0, nullptr, nullptr), k.nodes);
  }
}

TEST(SurfaceGrid, CornersEdgesAndReversedWalks) {
  Chart c;
  HGLOBAL curve = c.Curve(kSurface);
  Grid g(c, curve, 4, 3);
  // Forward: series pairs outermost, corner 0 at (s0, p0).
  std::vector<CellSeen> fwd = Cells(c, curve);
  ASSERT_EQ(fwd.size(), 6u);
  EXPECT_EQ(fwd[0].s0, 0);
  EXPECT_EQ(fwd[0].p1, 1);
  EXPECT_EQ(fwd[0].edges, kCellFirstSeries | kCellFirstPoint);
  EXPECT_EQ(fwd[5].edges, kCellLastSeries | kCellLastPoint);
  // Reversed series, S = 3: the first pair is (2, 1) and carries 0x01; (1, 0) carries 0x02.
  std::vector<CellSeen> rev = Cells(c, curve, 1, 1);
  ASSERT_EQ(rev.size(), 6u);
  EXPECT_EQ(std::make_pair(rev[0].s0, rev[0].s1), std::make_pair(2, 1));
  EXPECT_TRUE(rev[0].edges & kCellFirstSeries);
  EXPECT_EQ(std::make_pair(rev[5].s0, rev[5].s1), std::make_pair(1, 0));
  EXPECT_TRUE(rev[5].edges & kCellLastSeries);
  // Reversed points, N = 4: the walk starts at the pair (3, 2).
  EXPECT_EQ(std::make_pair(rev[0].p0, rev[0].p1), std::make_pair(3, 2));
  EXPECT_EQ(rev[0].edges, kCellFirstSeries | kCellFirstPoint);
  EXPECT_EQ(std::make_pair(rev[2].p0, rev[2].p1), std::make_pair(1, 0));
  EXPECT_TRUE(rev[2].edges & kCellLastPoint);
}

TEST(SurfaceGrid, HiddenOrMissingNodesDropTheirCells) {
  struct Case {
    const char* what;
    int s;
    int32_t p;
    bool text;  // a text in the Z cell instead of hiding the node
    int32_t cells, nodes;
  } cases[] = {
      {"interior node hidden", 1, 1, false, 2, 11},  // 4 x 3 grid: 6 cells, 4 around (1, 1)
      {"corner node hidden", 0, 0, false, 5, 11},
      {"edge node as text", 2, 1, true, 4, 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Chart c;
    HGLOBAL curve = c.Curve(kSurface);
    Grid g(c, curve, 4, 3);
    if (k.text)
      c.Text(1 + k.p, 1 + k.s, "n/a");
    else
      Hide(curve, k.s, k.p);
    EXPECT_EQ(ForEachSurfaceCell(c.doc, PageObjGetData(curve), 0, 0, 0, 0, nullptr, nullptr), k.cells);
    EXPECT_EQ(ForEachSurfacePoint(c.doc, PageObjGetData(curve), 0, 0, 0, 0, nullptr, nullptr), k.nodes);
  }
}

TEST(SurfaceGrid, ExtentsOfTheThreeKinds) {
  {
    // Without X and Y roles x runs over the points and y over the series.
    Chart c;
    HGLOBAL curve = c.Curve(kSurface);
    Grid g(c, curve, 4, 3);
    c.NoRole(curve, kRoleX);
    c.NoRole(curve, kRoleY);
    double e[6];
    EXPECT_EQ(GetSurfaceExtents(c.doc, PageObjGetData(curve), 0, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5]), 12);
    const double want[6] = {0, 3, 0, 2, 0, 4};  // z = p + s / 2
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e[i], want[i]) << i;
    std::vector<SurfacePoint> n = Nodes(c, curve);
    EXPECT_EQ(n[5].flags & (kNodeFromX | kNodeFromY | kNodeFromZ), kNodeFromZ);
    // The autoscaling reaches the same routine through its table.
    RegisterCurveExtents();
    Side side(c.doc, curve);
    double hi = 0;
    EXPECT_EQ(
        (AppCurveExtents().*CurveExtentsOf(kSurface).slot)(side.d, nullptr, &hi, nullptr, nullptr, nullptr, nullptr),
        12);
    EXPECT_EQ(hi, 3);
    EXPECT_NE(AppCurveExtents().*CurveExtentsOf(kRegressionSurface).slot, nullptr);
    EXPECT_NE(AppCurveExtents().*CurveExtentsOf(kParametricSurface).slot, nullptr);
  }
  {
    // With them: X from the column, Y from the row; a text node is left out.
    Chart c;
    HGLOBAL curve = c.Curve(kSurface);
    Grid g(c, curve, 4, 3);
    c.Text(4, 3, "x");  // node (2, 3), the largest z
    double e[6];
    EXPECT_EQ(GetSurfaceExtents(c.doc, PageObjGetData(curve), 0, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5]), 11);
    const double want[6] = {0, 30, 0, 200, 0, 3.5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e[i], want[i]) << i;
  }
  {
    // Regression: the input z counts only while residuals are shown.
    Chart c;
    HGLOBAL curve = c.Curve(kRegressionSurface);
    Grid g(c, curve, 3, 2);
    for (int p = 0; p < 3; ++p)
      for (int s = 0; s < 2; ++s) c.Set(1 + p, 5 + s, p == 1 && s == 1 ? 50.0 : -7.0);
    c.Role(curve, kRoleInputValues, Block(1, 5, 3, 2));
    double lo, hi;
    GetRegressionSurfaceExtents(c.doc, PageObjGetData(curve), 0, nullptr, nullptr, nullptr, nullptr, &lo, &hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0.0, 2.5));
    c.CurveRec(curve).displayByte |= 0x01;
    c.Done(curve);
    GetRegressionSurfaceExtents(c.doc, PageObjGetData(curve), 0, nullptr, nullptr, nullptr, nullptr, &lo, &hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(-7.0, 50.0));
  }
  {
    // Parametric: X, Y and Z are full grids of the same shape.
    Chart c;
    HGLOBAL curve = c.Curve(kParametricSurface);
    for (int p = 0; p < 3; ++p)
      for (int s = 0; s < 2; ++s) {
        c.Set(p, s, -p - s);      // X
        c.Set(p, 2 + s, 10 * s);  // Y
        c.Set(p, 4 + s, p * s);   // Z
      }
    c.Role(curve, kRoleX, Block(0, 0, 3, 2));
    c.Role(curve, kRoleY, Block(0, 2, 3, 2));
    c.Role(curve, kRoleZ, Block(0, 4, 3, 2));
    double e[6];
    EXPECT_EQ(GetParametricSurfaceExtents(c.doc, PageObjGetData(curve), 0, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5]),
              6);
    const double want[6] = {-3, 0, 0, 10, 0, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e[i], want[i]) << i;
    EXPECT_EQ(ForEachSurfaceCell(c.doc, PageObjGetData(curve), 0, 0, 0, 1, nullptr, nullptr), 2);
  }
  {
    // No Z role: an empty grid and no extents.
    Chart c;
    HGLOBAL curve = c.Curve(kSurface);
    Grid g(c, curve, 4, 3);
    c.NoRole(curve, kRoleZ);
    double x = 9;
    EXPECT_EQ(GetSurfaceExtents(c.doc, PageObjGetData(curve), 0, &x, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(x, 0.0);
  }
}

TEST(SurfaceGrid, ColourLabelAndInputZFollowTheirRanges) {
  Chart c;
  HGLOBAL curve = c.Curve(kRegressionSurface);
  Grid g(c, curve, 3, 2);
  // Colour values for the first two points only; labels of 128 characters.
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < 2; ++s) c.Set(1 + p, 5 + s, 1000 + p);
  c.Role(curve, kRoleColorCoding, Block(1, 5, 2, 2));
  const std::string longText(128, 'w');
  for (int p = 0; p < 3; ++p)
    for (int s = 0; s < 2; ++s) c.Text(1 + p, 8 + s, longText.c_str());
  c.Role(curve, kRoleDataLabels, Block(1, 8, 3, 2));
  std::vector<SurfacePoint> n = Nodes(c, curve);
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[1].pointIndex, 1);
  EXPECT_TRUE(n[1].flags & kNodeColorValid);
  EXPECT_EQ(n[1].colorValue, 1001);
  EXPECT_EQ(n[2].pointIndex, 2);
  EXPECT_FALSE(n[2].flags & kNodeColorValid);
  EXPECT_EQ(n[2].colorValue, 0.0);
  EXPECT_FALSE(n[2].flags & kNodeInputZValid) << "no input-Z range bound";
  for (const SurfacePoint& p : n) {
    EXPECT_TRUE(p.flags & kNodeLabelValid);
    EXPECT_EQ(std::string(p.labelText), longText) << "128 characters and the terminator";
  }
}

TEST(SurfaceGrid, LongSeriesReadTheSameDownAColumnOrAlongARow) {
  // 300 points (more than one read-ahead block) of 3 series, walked both
  // ways; z(s, p) = p + 1000 s stored down columns or along rows.
  constexpr int kPoints = 300, kSeries = 3;
  for (bool alongRows : {false, true}) {
    SCOPED_TRACE(alongRows ? "points along a row" : "points down a column");
    Chart c;
    HGLOBAL curve = c.Curve(kSurface);
    for (int p = 0; p < kPoints; ++p)
      for (int s = 0; s < kSeries; ++s)
        alongRows ? c.Set(1 + s, 1 + p, p + 1000 * s) : c.Set(1 + p, 1 + s, p + 1000 * s);
    c.NoRole(curve, kRoleX);
    c.NoRole(curve, kRoleY);
    c.NoRole(curve, kRoleColorCoding);
    c.Role(curve, kRoleZ, alongRows ? Block(1, 1, kSeries, kPoints) : Block(1, 1, kPoints, kSeries));
    if (alongRows) {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
      RoleAt(roles, FindById(kRoleZ, RoleKey::RoleCode, roles))->scanFlags =
          static_cast<uint8_t>(ScanDim::Columns) | static_cast<uint8_t>(ScanDim::Rows) << kScanSeriesShift;
    }
    for (int reverse : {0, 1}) {
      SCOPED_TRACE(reverse);
      int cells = 0, wrong = 0;
      std::pair<int*, int*> counts{&cells, &wrong};
      ForEachSurfaceCell(
          c.doc, PageObjGetData(curve), 0, reverse, reverse, 0,
          [](SurfaceCell* cell, void* ctx) {
            auto* k = static_cast<std::pair<int*, int*>*>(ctx);
            ++*k->first;
            for (const SurfacePoint& n : cell->corners)
              if (n.z != n.pointIndex + 1000.0 * n.seriesIndex || n.x != n.pointIndex) ++*k->second;
            return 1;
          },
          &counts);
      EXPECT_EQ(cells, (kPoints - 1) * (kSeries - 1));
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(SurfaceGrid, NodeReadsDepthAndAbort) {
  Chart c;
  HGLOBAL curve = c.Curve(kSurface);
  Grid g(c, curve, 4, 3);
  c.NoRole(curve, kRoleColorCoding);  // by default it reads the Z cells
  Side side(c.doc, curve);
  ASSERT_NE(side.d, nullptr);
  double x, y, z, colour = 7;
  ASSERT_EQ(GetSurfaceGridPoint(side.d, 2, 1, &x, &y, &z, &colour), 1);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 100) << "the series' value of the Y row";
  EXPECT_EQ(z, 2.5);
  EXPECT_EQ(colour, 0.0);
  EXPECT_EQ(GetSurfaceGridPoint(side.d, 9, 1, &x, &y, &z, nullptr), 0);
  EXPECT_EQ(SurfacePointDepth(side.d, 9, 1), 0);
  // An abort at the second series pair ends the cell walk with nothing.
  shell::testing::InjectAbortAtPoll(2);
  EXPECT_EQ(ForEachSurfaceCell(c.doc, PageObjGetData(curve), 0, 0, 0, 0, nullptr, nullptr), 0);
  ClearUserAbort();
  shell::testing::InjectAbortAtPoll(1);
  int32_t n = 5;
  EXPECT_EQ(GetSurfaceGridSize(c.doc, PageObjGetData(curve), 0, 0, &n, nullptr), 0);
  EXPECT_EQ(n, 0);
  ClearUserAbort();
}

TEST(SurfaceGrid, QuadOrientationAtExtremeZoom) {
  ViewParams v{};
  v.originX = 0, v.originY = 0;
  v.scaleX = v.scaleY = v.scaleZ = 60000;  // corners land near the 16-bit limits
  v.flags = VP_3D;
  GfxSetViewTransform(&v);
  // Around the square 1, 2, 4, 3 one way gives 0, the other way 1; the
  // products of the 16-bit differences exceed 32 bits here.
  for (int scale : {60000, 1000}) {
    v.scaleX = v.scaleY = v.scaleZ = scale;
    GfxSetViewTransform(&v);
    EXPECT_EQ(QuadOrientation(-0.5, -0.5, 0, 0.5, -0.5, 0, -0.5, 0.5, 0, 0.5, 0.5, 0), 0) << scale;
    EXPECT_EQ(QuadOrientation(-0.5, -0.5, 0, -0.5, 0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0), 1) << scale;
  }
}
