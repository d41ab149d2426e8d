// More plots as pictures: labelled 2-D contours, 3-D contours on the floor
// of a box, scatter points with anchors and a 3 x 3 linked-scatter matrix.
// Each checks what it must show; QDV_CURVE_PNG=folder writes the PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/PageDraw.h"
#include "curves/PlotRenderers.h"
#include "shell/ObjectText.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"
#include "win/test/Png.h"

using namespace surface_test;

namespace {

// Fills a worksheet, binds its cells to a curve's roles, draws the curve through the registered
// renderers onto a 600 x 450 bitmap and asserts only that enough pixels are no longer white. Each
// test sets the view before calling Draw, which joins curve, graph type and axes and unlocks the
// axes again at its end. Bitmap and axis records belong to the fixture, so a test that draws twice
// must whiten the page itself. A picture that is wrong but has enough ink still passes.
constexpr int kContours = 16, kContours3D = 28, kScatter = 10, kLinkedScatter = 18;

class MorePicturesTest : public GfxTest {
 protected:
  void SetUp() override {
    Open(600, 450);
    // One pixel is 15 logical units and y points up: y = 0 falls on pixel row 450 and y = 6750 on
    // row 0, so the page measures 9000 x 6750 and its middle is (4500, 3375).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 15, -15);
    SetViewportExt(dc, 1, 1);
    SetViewportOrg(dc, 0, 450);
    RegisterPlotRenderers();
    RegisterLegendServices();
  }
  void View(bool is3D, int angleX, int angleY) {
    ViewParams v{};
    v.originX = 4500, v.originY = 3375;
    v.scaleX = v.scaleY = v.scaleZ = is3D ? 3200 : 5000;
    v.flags = is3D ? VP_3D : 0;
    v.angleX = static_cast<int16_t>(angleX), v.angleY = static_cast<int16_t>(angleY);
    GfxSetViewTransform(&v);
  }
  void Draw(Chart& c, HGLOBAL curve, int graphType, std::vector<AxisRecord> list) {
    PlaceInGraphGroup(c.doc, c.graph, curve);
    c.Graph().graphType = static_cast<uint16_t>(graphType);
    c.GraphDone();
    // Copy first, then take addresses: assigning to the vector may move its storage, and pointers
    // collected earlier would dangle. The member keeps the records alive until UnlockGraphAxes
    // below.
    axes = list;
    std::vector<AxisRecord*> pointers;
    for (AxisRecord& a : axes) pointers.push_back(&a);
    LockGraphAxes(pointers);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      PrepareGraphAxes(r.get(), graphType);
    }
    HGLOBAL context = CurveContextBuild(c.doc, curve);
    DrawCurve(nullptr, context, 0, CurveObjGetKind(curve));
    CurveContextFree(context);
    UnlockGraphAxes();
    Fresh();
  }
  void Save(const char* name) {
    if (const char* folder = std::getenv("QDV_CURVE_PNG")) {
      const std::string path = std::string(folder) + "/" + name + ".png";
      EXPECT_TRUE(win::test::SaveBitmapPng(bitmap, path)) << path;
    }
  }
  int Ink() const {
    int n = 0;
    for (int y = 0; y < 450; ++y)
      for (int x = 0; x < 600; ++x) n += At(x, y) != kWhite;
    return n;
  }
  // Circles r = 1 .. 5 about (5, 5): each level one line of 24 points, in
  // a table of its own.
  static void Rings(Chart& c, HGLOBAL curve) {
    const int lines = 5, points = 25;
    for (int t = 0; t < lines; ++t)
      for (int p = 0; p < points; ++p) {
        // The 25th point closes the ring: p = 24 gives a full turn and lands back on p = 0. Radii
        // run from 0.8 to 4.0, so the widest ring spans 1 to 9 on axes of 0 to 10.
        const double a = 6.283185307 * p / (points - 1), r = 0.8 * (t + 1);
        WorksheetSetNumber(c.sheet, t, 1 + p, 0, 5 + r * std::cos(a));
        WorksheetSetNumber(c.sheet, t, 1 + p, 1, 5 + r * std::sin(a));
        WorksheetSetNumber(c.sheet, t, 1 + p, 2, 10 * (t + 1));
      }
    for (int k = 0; k < 3; ++k) {
      // One column of 25 rows, taken from five tables through table_count; column 0 is X, 1 is Y
      // and 2 is Z.
      CellRange r = Block(1, static_cast<int16_t>(k), points, 1);
      r.table_count = lines;
      c.Role(curve, k == 0 ? kRoleX : k == 1 ? kRoleY : kRoleZ, r);
    }
    c.NoRole(curve, kRoleColorCoding);
    c.NoRole(curve, kRoleDataLabels);
    CurveRecord& r = c.CurveRec(curve);
    r.displayByte = 0x02 | 0x20 | 0x80;  // index styles, labels on every level
    r.displayWord = 1;
    r.contourLabels = 0x01;
    r.lineMode = 1;
    c.Done(curve);
  }

  std::vector<AxisRecord> axes;
};

}  // namespace

TEST_F(MorePicturesTest, LabelledContours) {
  Chart c;
  HGLOBAL curve = c.Curve(kContours);
  Rings(c, curve);
  View(false, 0, 0);
  Draw(c, curve, kGraphRect, {Axis(0, 10, kAxisRoleX), Axis(0, 10, kAxisRoleY), Axis(0, 60, kAxisRoleZ)});
  Save("contours_labelled");
  EXPECT_GT(Ink(), 1000);
}

TEST_F(MorePicturesTest, ContoursOnTheFloorAndTheTop) {
  for (uint8_t at : {uint8_t{0x08}, uint8_t{0x10}}) {
    // Both passes share one bitmap; without whitening, the first picture's ink would remain and
    // could satisfy the count for the second.
    RECT all{0, 0, 9000, 6750};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    Chart c;
    HGLOBAL curve = c.Curve(kContours3D);
    Rings(c, curve);
    // Must follow Rings, which assigns displayByte outright and would wipe this bit.
    c.CurveRec(curve).displayByte |= at;
    c.Done(curve);
    View(true, -60, 30);
    Draw(c, curve, kGraphBox3D, {Axis(0, 10, kAxisRoleX), Axis(0, 10, kAxisRoleY), Axis(0, 60, kAxisRoleZ)});
    Save(at == 0x08 ? "contours_3d_floor" : "contours_3d_top");
    EXPECT_GT(Ink(), 1000);
  }
}

TEST_F(MorePicturesTest, ScatterWithAnchors) {
  Chart c;
  HGLOBAL curve = c.Curve(kScatter);
  // X runs from 0 to 9.75 and Y stays within 1 to 9, so all 40 points lie inside the axes.
  for (int p = 0; p < 40; ++p) c.Set(1 + p, 1, 0.25 * p), c.Set(1 + p, 2, 5 + 4 * std::sin(p * 0.4));
  c.Role(curve, kRoleX, Block(1, 1, 40, 1));
  c.Role(curve, kRoleY, Block(1, 2, 40, 1));
  c.NoRole(curve, kRoleColorCoding);
  c.NoRole(curve, kRoleDataLabels);
  CurveRecord& r = c.CurveRec(curve);
  r.symbolWord = (kSymbolShape << kSymbolClassShift) | 6;
  r.symbolSize = 8, r.symbolIncrement = 1;
  r.anchors = 0x02;
  c.Done(curve);
  View(false, 0, 0);
  Draw(c, curve, kGraphRect, {Axis(0, 10, kAxisRoleX), Axis(0, 10, kAxisRoleY), Axis(0, 1, kAxisRoleZ)});
  Save("scatter_anchors");
  EXPECT_GT(Ink(), 1000);
}

TEST_F(MorePicturesTest, ThreeByThreeMatrix) {
  Chart c;
  HGLOBAL curve = c.Curve(kLinkedScatter);
  const char* names[3] = {"Height", "Weight", "Age"};
  for (int k = 0; k < 3; ++k) c.Text(0, 1 + k, names[k]);
  for (int p = 0; p < 30; ++p) {
    c.Set(1 + p, 1, 150 + p * 1.5);
    c.Set(1 + p, 2, 50 + p + 5 * std::sin(p * 1.3));
    // Steps by 7 and wraps at 40: p = 5 gives 55, p = 6 gives 22. The values stay within 20 to 59,
    // inside the third axis.
    c.Set(1 + p, 3, 20 + (p * 7) % 40);
  }
  c.Role(curve, 38, Block(1, 1, 30, 3));
  c.Role(curve, kRoleLegendLabels, Block(0, 1, 1, 3));
  c.NoRole(curve, kRoleColorCoding);
  c.NoRole(curve, kRoleDataLabels);
  CurveRecord& r = c.CurveRec(curve);
  r.symbolWord = (kSymbolShape << kSymbolClassShift) | 6;
  r.symbolSize = 5, r.symbolIncrement = 1;
  c.Done(curve);
  View(false, 0, 0);
  std::vector<AxisRecord> list = {Axis(150, 200, kAxisRoleX), Axis(40, 90, kAxisRoleY), Axis(20, 60, kAxisRoleX)};
  for (int k = 0; k < 3; ++k) {
    // Splits -0.5 to 0.5 into thirds with a margin of 0.01 at each end: k = 0 covers -0.49 to
    // about -0.177 and k = 1 starts at about -0.157, leaving 0.02 between neighbours.
    list[k].worldOrigin = -0.5 + k / 3.0 + 0.01, list[k].worldLength = 1 / 3.0 - 0.02;
    list[k].labelFlags = 0x04;
  }
  Draw(c, curve, kGraphLinkedScatter, list);
  Save("matrix_3x3");
  EXPECT_GT(Ink(), 1000);
}
