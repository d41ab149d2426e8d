// The plots as pictures: surfaces in the three schemes, vectors in each
// scaling and a table, drawn on a 600 x 450 page at 96 dpi. Each checks the
// colours it must show, and its pixels against the checksum taken when the
// picture was looked at (a change that moves a pixel must explain the new
// one); QDV_CURVE_PNG=folder writes them as PNGs to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "chart/CurveRoles.h"
#include "chart/PageDraw.h"
#include "curves/PlotRenderers.h"
#include "curves/TableChart.h"
#include "gfx/ColorMap.h"
#include "gfx/FillStyle.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"
#include "win/test/Png.h"

using namespace surface_test;

namespace {

// Draws surfaces, vector fields and a table onto a 600 x 450 bitmap and compares each with a
// stored pixel checksum, after coarser checks for colours or ink that give a readable reason for a
// failure. Surface and vector tests fill the worksheet, assign roles, style the curve, set the
// view and call Draw; the table test does the drawing steps itself and locks no axes. Draw leaves
// the axes locked so its callers must finish with UnlockGraphAxes.
constexpr int kSurface = 11, kRegressionSurface = 34, kVectors = 9, kTable = 17;
constexpr COLORREF kFill = RGB(90, 160, 220), kSecond = RGB(200, 40, 40), kShadow = RGB(250, 210, 60);

class PicturesTest : public GfxTest {
 protected:
  void SetUp() override {
    Open(600, 450);
    // Twips on the page, y up: 15 twips a pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 15, -15);
    SetViewportExt(dc, 1, 1);
    SetViewportOrg(dc, 0, 450);
    RegisterPlotRenderers();
  }
  void View(bool is3D, int angleX, int angleY) {
    ViewParams v{};
    v.originX = 4500, v.originY = 3375;
    v.scaleX = v.scaleY = v.scaleZ = is3D ? 3200 : 5000;
    v.flags = is3D ? VP_3D : 0;
    v.angleX = static_cast<int16_t>(angleX), v.angleY = static_cast<int16_t>(angleY);
    GfxSetViewTransform(&v);
  }
  void Draw(Chart& c, HGLOBAL curve, int graphType, AxisRecord x, AxisRecord y, AxisRecord z) {
    PlaceInGraphGroup(c.doc, c.graph, curve);
    c.Graph().graphType = static_cast<uint16_t>(graphType);
    c.GraphDone();
    // The records are copied into the fixture because the axes stay locked after Draw returns;
    // addresses of the parameters would be dead by then.
    axes[0] = x, axes[1] = y, axes[2] = z;
    AxisRecord* list[] = {&axes[0], &axes[1], &axes[2]};
    LockGraphAxes(list);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      PrepareGraphAxes(r.get(), graphType);
    }
    HGLOBAL context = CurveContextBuild(c.doc, curve);
    DrawCurve(nullptr, context, 0, CurveObjGetKind(curve));
    CurveContextFree(context);
    Fresh();
  }
  void Save(const char* name) {
    if (const char* folder = std::getenv("QDV_CURVE_PNG")) {
      const std::string path = std::string(folder) + "/" + name + ".png";
      EXPECT_TRUE(win::test::SaveBitmapPng(bitmap, path)) << path;
    }
  }
  // Compares text instead of numbers so that a failure prints the new checksum in the same form as
  // the literals in the case tables. The text is 21 characters long, which fits the buffers.
  void ExpectChecksum(uint64_t want) const {
    char got[32], wanted[32];
    std::snprintf(got, sizeof got, "0x%016llxull", static_cast<unsigned long long>(PixelChecksum()));
    std::snprintf(wanted, sizeof wanted, "0x%016llxull", static_cast<unsigned long long>(want));
    EXPECT_STREQ(got, wanted);
  }
  // Samples every second pixel both ways, 300 x 225 in all. That suits filled areas, but a
  // one-pixel line on an odd row or column is missed.
  std::set<COLORREF> Colours() const {
    std::set<COLORREF> out;
    for (int y = 0; y < 450; y += 2)
      for (int x = 0; x < 600; x += 2) out.insert(At(x, y));
    return out;
  }
  // A 12 x 10 field z = 2 + sin x cos y over X 0-11 and Y 0-9.
  static void Field(Chart& c, HGLOBAL curve) {
    // X goes down column 0 and Y across row 0, with Z in the block from row 1, column 1. Heights
    // stay within 1 to 3, inside the 0 to 4 axis the test draws with.
    for (int p = 0; p < 12; ++p) c.Set(1 + p, 0, p);
    for (int s = 0; s < 10; ++s) c.Set(0, 1 + s, s);
    for (int p = 0; p < 12; ++p)
      for (int s = 0; s < 10; ++s) c.Set(1 + p, 1 + s, 2 + std::sin(p * 0.6) * std::cos(s * 0.5));
    c.Role(curve, kRoleX, Block(1, 0, 12, 1));
    c.Role(curve, kRoleY, Block(0, 1, 1, 10));
    c.Role(curve, kRoleZ, Block(1, 1, 12, 10));
  }
  static void Styled(Chart& c, HGLOBAL curve, uint8_t colorOptions, uint8_t strips) {
    // Overwrites colorOptions, styleOptions and areaMode but leaves displayByte and the symbol
    // fields, which the regression case sets beforehand.
    CurveRecord& r = c.CurveRec(curve);
    r.attrs.flags |= SA_FILLED;
    r.attrs.mask |= kAttrFilled | kAttrSecondColor | kAttrShadowColor;
    r.attrs.secondColor = kSecond, r.attrs.shadowColor = kShadow;
    r.colorOptions = colorOptions;
    r.styleOptions = strips;
    r.areaMode = 1;  // sidewalls
    c.Done(curve);
    FillStyle* fill = DocGetFillStyle(c.doc, r.attrs.fillStyle);
    if (fill) fill->color = kFill;
  }

  AxisRecord axes[3];
};

}  // namespace

// The name serves as PNG file name and as test name suffix, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
struct SurfaceCase {
  const char* name;
  uint8_t colorOptions, strips;
  int kind;
  uint64_t checksum;
};
// GoogleTest finds this by argument lookup, so it must stay in SurfaceCase's namespace; without
// it, parameters print as raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* out) { *out << c.name; }

class SurfacePictureTest : public PicturesTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfacePictureTest, ShowsItsScheme) {
  const SurfaceCase& k = GetParam();
  Chart c;
  HGLOBAL curve = c.Curve(k.kind);
  Field(c, curve);
  c.NoRole(curve, kRoleColorCoding);
  if (k.kind == kRegressionSurface) {
    // Each input value is the surface height moved by -0.4, 0 or 0.4: p = 0, s = 0 gives (0 - 1) *
    // 0.4 = -0.4, while p = 1, s = 1 gives 0.4. They fill columns 12 to 21, clear of the Z block
    // in columns 1 to 10.
    for (int p = 0; p < 12; ++p)
      for (int s = 0; s < 10; ++s)
        c.Set(1 + p, 12 + s, 2 + std::sin(p * 0.6) * std::cos(s * 0.5) + ((p + s) % 3 - 1) * 0.4);
    c.Role(curve, kRoleInputValues, Block(1, 12, 12, 10));
    c.Role(curve, kRoleColorCoding, Block(1, 1, 12, 10));
    CurveRecord& r = c.CurveRec(curve);
    r.displayByte |= 0x01;
    r.symbolSize = 8;
    r.symbolIncrement = 1;
    c.Done(curve);
    ColorMap map{};
    const COLORREF colours[4] = {RGB(40, 60, 200), RGB(40, 180, 80), RGB(240, 200, 40), RGB(220, 40, 30)};
    // Levels 1.0, 1.5, 2.0 and 2.5 all fall within the heights' range of 1 to 3.
    for (int i = 0; i < 4; ++i) map.levels[i] = 1.0 + 0.5 * i, map.colors[i] = colours[i];
    map.levelCount = 4;
    map.bandStep = 90;
    // A raw byte copy: ColorMap must stay trivially copyable, and the graph's field must hold at
    // least sizeof map bytes.
    std::memcpy(c.Graph().colorMap, &map, sizeof map);
    c.GraphDone();
  }
  Styled(c, curve, k.colorOptions, k.strips);
  View(true, -60, 30);
  Draw(c, curve, kGraphBox3D, Axis(0, 11, kAxisRoleX), Axis(0, 9, kAxisRoleY), Axis(0, 4, kAxisRoleZ));
  Save(k.name);
  const std::set<COLORREF> seen = Colours();
  // Colours must match exactly, so a shaded variant does not count. With the map, only its two
  // middle colours are required.
  if (k.colorOptions == 0x02) {
    EXPECT_TRUE(seen.count(RGB(40, 180, 80)) && seen.count(RGB(240, 200, 40))) << "the map's bands";
  } else {
    EXPECT_TRUE(seen.count(kFill)) << "cells in the fill colour";
  }
  if (k.colorOptions == 0x01) {
    EXPECT_TRUE(seen.count(kShadow)) << "the upper side in the shadow colour";
  }
  ExpectChecksum(k.checksum);
  // EXPECT checks carry on after a failure, so this line is still reached; a failing ASSERT above
  // would return early and leave the axes locked.
  UnlockGraphAxes();
}

const SurfaceCase kSurfaceCases[] = {
    {"surface_single_tone", 0x00, 0x02 | 0x10, kSurface, 0xa4d00d7c814a693dull},  // Y strip lines off, X alternate strips
    {"surface_under_over", 0x01, 0x00, kSurface, 0x1cda629f8002aba9ull},
    {"surface_colour_map", 0x02, 0x04, kRegressionSurface, 0xb6162aa24a3ec89bull},  // X cut strips, residuals
};
INSTANTIATE_TEST_SUITE_P(Schemes, SurfacePictureTest, ::testing::ValuesIn(kSurfaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PicturesTest, VectorsInEachScaling) {
  const struct {
    const char* name;
    uint8_t scaling;
    uint64_t checksum;
  } cases[] = {{"vectors_same_size", 0, 0xa3e9233a89b37bd5ull},
               {"vectors_linear", 1, 0xa48bc0a464c93d35ull},
               {"vectors_log", 2, 0x3c9c893bfd2ec575ull},
               {"vectors_unscaled", 3, 0x34a876c1e0f20ca5ull}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The four pictures share one bitmap; arrows left from the previous scaling would spoil the
    // next checksum.
    RECT all{0, 0, 9000, 6750};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    Chart c;
    HGLOBAL curve = c.Curve(kVectors);
    // A whirl on a 9 x 7 lattice.
    int n = 0;
    // n is the lattice point being written and, after the loops, the row count 9 * 7 = 63 for the
    // role blocks.
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j, ++n) {
        // The velocity is the offset from the centre turned a quarter left and divided by 4: i =
        // 8, j = 3 gives offset (4, 0) and velocity (0, 1). At i = 4, j = 3 both components are
        // zero, so a vector without length is covered too.
        const double x = i - 4, y = j - 3;
        c.Set(1 + n, 0, i + 0.5), c.Set(1 + n, 1, j + 0.5);
        c.Set(1 + n, 2, -y * 0.25), c.Set(1 + n, 3, x * 0.25);
      }
    c.Role(curve, kRoleX, Block(1, 0, n, 1));
    c.Role(curve, kRoleY, Block(1, 1, n, 1));
    c.Role(curve, kRoleXVelocity, Block(1, 2, n, 1));
    c.Role(curve, kRoleYVelocity, Block(1, 3, n, 1));
    c.NoRole(curve, kRoleColorCoding);
    c.NoRole(curve, kRoleDataLabels);
    CurveRecord& r = c.CurveRec(curve);
    r.styleOptions = k.scaling;
    r.boxDepth = 18;     // arrows of 18 points
    r.symbolWidth = 40;  // heads 40 % of a third
    c.Done(curve);
    View(false, 0, 0);
    Draw(c, curve, kGraphRect, Axis(0, 9, kAxisRoleX), Axis(0, 7, kAxisRoleY), Axis(0, 1, kAxisRoleZ));
    Save(k.name);
    int ink = 0;
    for (int y = 0; y < 450; ++y)
      for (int x = 0; x < 600; ++x) ink += At(x, y) != kWhite;
    EXPECT_GT(ink, 200) << "arrows drawn";
    ExpectChecksum(k.checksum);
    UnlockGraphAxes();
  }
}

TEST_F(PicturesTest, TableWithAlternateFills) {
  Chart c;
  HGLOBAL curve = c.Curve(kTable);
  for (int s = 0; s < 3; ++s) c.Text(0, 1 + s, s == 0 ? "North" : s == 1 ? "South" : "West");
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May"};
  // The columns hold 100 to 128, 200 to 228 and 300 to 328, all distinct, so swapped rows or
  // columns show in the picture.
  for (int p = 0; p < 5; ++p) {
    c.Text(1 + p, 0, months[p]);
    for (int s = 0; s < 3; ++s) c.Set(1 + p, 1 + s, 100 * (s + 1) + 7 * p);
  }
  c.Role(curve, 2, Block(1, 0, 5, 1));
  c.Role(curve, 3, Block(0, 1, 1, 3));
  c.Role(curve, 5, Block(1, 1, 5, 3));
  c.NoRole(curve, kRoleColorCoding);
  CurveRecord& r = c.CurveRec(curve);
  r.attrs.flags |= SA_FILLED;
  r.attrs.mask |= kAttrFilled | kAttrParagraph;
  r.attrs.paragraph.alignment = 4;
  r.styleOptions = 0x04 | 0x08 | 0x10 | 0x20;  // both lines, separators, alternate rows
  r.symbolWidth = 100;
  c.Done(curve);
  FillStyle* fill = DocGetFillStyle(c.doc, r.attrs.fillStyle);
  if (fill) fill->color = kFill;
  PlaceInGraphGroup(c.doc, c.graph, curve);
  // Puts the middle of the page into the graph record directly, as this test calls neither View
  // nor Draw.
  c.Graph().view.originX = 4500, c.Graph().view.originY = 3375;
  c.GraphDone();
  DrawTableCurve(c.doc, c.graph);
  HGLOBAL context = CurveContextBuild(c.doc, curve);
  DrawCurve(nullptr, context, 0, kTable);
  CurveContextFree(context);
  Fresh();
  Save("table_alternate_rows");
  EXPECT_TRUE(Colours().count(kFill)) << "filled rows";
  ExpectChecksum(0x53b93dc7c17dd318ull);
}
