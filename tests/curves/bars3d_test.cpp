// 3-D bars and column grids: box depths, the label and hit pass from the
// copied items, the grid's painting order from the view and its face colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/BlendColor.h"
#include "chart/ChartDoc.h"
#include "curves/Bars2D.h"
#include "curves/Bars3D.h"
#include "gfx/FillStyle.h"
#include "gfx/SceneList.h"
#include "gfx/StylePools.h"
#include "tests/curves/GraphFixture.h"

namespace {

constexpr int kBars3D = 23, kColumns3D = 26, kColumnGrid = 24;

class Bars3DTest : public GraphTest {
 protected:
  // The boxes one curve adds to a scene, and the label items they leave.
  void Boxes(HGLOBAL curve, SceneList* scene, BarLabelList* list) {
    HGLOBAL context = CurveContextBuild(doc, curve);
    HGLOBAL h = GetCurveData(context, 0);
    auto* d = static_cast<CurveData*>(GlobalLock(h));
    BarContext c;
    FillBarContext(d, doc, curve, 0, &c);
    SetBarGeometry(c.curve, 1, false, &c.category);
    c.labels = list, c.scene = scene;
    ForEachBarPoint(doc, d->curveData, 0, -1, false, AddBarBox, &c);
    GlobalUnlock(h);
    ReleaseCurveData(h);
    CurveContextFree(context);
  }
};

TEST_F(Bars3DTest, BoxesReachTheirDepthBehindTheFrontPlane) {
  Column(0, {2, 5, 4});  // the last bar's category lies beyond the Y axis
  struct Case {
    int16_t depth;
    double z1, z2;
  } cases[] = {{100, -0.25, 0.0}, {-100, 0.0, 0.25}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.depth);
    HGLOBAL c = Curve(kBars3D);
    {
      DataLock<CurveRecord> r(PageObjGetData(c));
      r->boxDepth = k.depth;
    }
    SetRole(c, kRoleX, Columns(0, 0, 3, 1));
    Axes(c, 0, 10, -0.5, 1.5);
    StylePools pools = DocStylePools(doc);
    SceneList scene;
    SceneListInit(&pools, &scene);
    BarLabelList list;
    Boxes(c, &scene, &list);
    ASSERT_EQ(list.items.size(), 2u) << "the bar outside the plot leaves no item";
    EXPECT_EQ(scene.vertexCount, 16);
    EXPECT_DOUBLE_EQ(list.items[0].box[2], k.z1);
    EXPECT_DOUBLE_EQ(list.items[0].box[5], k.z2);
    double lo = 1, hi = -1;
    for (int i = 0; i < scene.vertexCount; ++i)
      lo = std::min(lo, scene.vertices[i].z), hi = std::max(hi, scene.vertices[i].z);
    EXPECT_DOUBLE_EQ(lo, k.z1);
    EXPECT_DOUBLE_EQ(hi, k.z2);
    EXPECT_EQ(list.items[1].point.pointIndex, 1);
    SceneListFree(&scene);
  }
}

TEST_F(Bars3DTest, LabelsAndHitsFollowTheDrawnBoxes) {
  Column(0, {2, 5, 40});
  WorksheetSetText(sheet, 0, 0, 1, "a");
  WorksheetSetText(sheet, 0, 1, 1, "b");
  WorksheetSetText(sheet, 0, 2, 1, "c");
  HGLOBAL c = Curve(kColumns3D);
  SetRole(c, kRoleY, Columns(0, 0, 3, 1));
  SetRole(c, kRoleDataLabels, Columns(0, 1, 3, 1));
  SetLabelByte(c, 0x10);
  Axes3D(c, -0.5, 1.5, 0, 10, -1, 1);  // the third column is beyond X
  TurnedView(20, 30);
  ClearHitRecords(c);
  Draw(c, DrawVerticalColumns3D);
  EXPECT_EQ(Hits(c).size(), 8u);
  int texts = 0, lastPolygon = -1, firstText = -1, i = 0;
  for (const auto& e : trace.calls()) {
    if (e.call == "Polygon") lastPolygon = i;
    if (e.call == "ExtTextOut" || e.call == "TextOut") texts++, firstText = firstText < 0 ? i : firstText;
    ++i;
  }
  EXPECT_EQ(texts, 2);
  EXPECT_GT(firstText, lastPolygon) << "labels after the scene";
}

TEST_F(Bars3DTest, AGridSeenFromTheRightIsPaintedFromHighXAndShadedFromItsFill) {
  // One row of three columns; the last rises above the Z axis.
  Column(0, {1, 2, 9});
  HGLOBAL c = Curve(kColumnGrid, 0, 0, 50);
  {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->boxDepth = 50;
    r->attrs.fillStyle = 0;
  }
  SetRole(c, kRoleZ, Columns(0, 0, 3, 1));
  {
    // The three values are the points (columns) of one series (row).
    DataLock<CurveRecord> r(PageObjGetData(c));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    RoleAt(roles, FindById(kRoleZ, RoleKey::RoleCode, roles))->scanFlags =
        static_cast<uint8_t>(ScanDim::Rows) | static_cast<uint8_t>(ScanDim::Columns) << kScanSeriesShift;
  }
  Axes3D(c, -0.5, 2.5, -0.5, 0.5, 0, 4);
  // World x of column p: the X axis spans -0.5..2.5.
  auto worldX = [](int p) { return (p + 0.5) / 3 - 0.5; };
  std::vector<std::vector<int>> orders;
  for (int spin : {-40, 40}) {
    SCOPED_TRACE(spin);
    TurnedView(20, spin);
    trace.Clear();
    ClearHitRecords(c);
    Draw(c, DrawColumnGrid3D);
    std::vector<HitRecord> hits = Hits(c);
    ASSERT_EQ(hits.size(), 3u);
    std::vector<int> points;
    for (const HitRecord& h : hits) points.push_back(int{h.point});
    orders.push_back(points);
    EXPECT_LE(GfxProjectDepth(worldX(points.front()), 0, 0), GfxProjectDepth(worldX(points.back()), 0, 0))
        << "the farther column first";
    // The column above the Z axis is flattened at the top of the cube.
    const size_t top = std::find(points.begin(), points.end(), 2) - points.begin();
    int16_t px, py, depth;
    GfxProjectPoint(worldX(2), 0, 0.5, &px, &py, &depth);
    EXPECT_NEAR(hits[top].x, px, 1);
    EXPECT_NEAR(hits[top].y, py, 1);
    const COLORREF base = DocGetFillStyle(doc, 0)->color;
    // Each box shows one y face (halfway to black), one x face (the fill's
    // colour) and its top (halfway to white), in that order.
    const COLORREF dark = BlendColorHalf(base, RGB(0, 0, 0)), light = BlendColorHalf(base, RGB(255, 255, 255));
    int faces = 0;
    for (const auto& e : trace.Calls("Polygon")) {
      const COLORREF expected[3] = {dark, base, light};
      EXPECT_EQ(e.brush.lbColor, expected[faces % 3]) << faces;
      ++faces;
    }
    EXPECT_EQ(faces, 9) << "three faces of each box face the viewer";
  }
  EXPECT_EQ(orders[0], (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(orders[1], (std::vector<int>{2, 1, 0})) << "seen from the right: high x first";
  EXPECT_EQ(BlendColorHalf(RGB(0xC0, 0xC0, 0xC0), RGB(255, 255, 255)), RGB(0xDF, 0xDF, 0xDF));
  double x0, x1, y0, y1, z0, z1;
  EXPECT_EQ(GetColumnGridExtents(doc, PageObjGetData(c), 0, &x0, &x1, &y0, &y1, &z0, &z1), 3);
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(z0, 0);
  EXPECT_EQ(z1, 9);
}

}  // namespace
