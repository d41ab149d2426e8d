// The renderers' shared frame: the order in which series and passes run,
// hidden series, the abort and its clean-up, palette use given back; the
// matrix layout and its point lookup; the page's curve drawer choosing sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/PageDraw.h"
#include "curves/CurveDrawer.h"
#include "curves/MatrixPoints.h"
#include "curves/RendererFrame.h"
#include "gfx/Gradient.h"
#include "tests/curves/CurveFixture.h"
#include "win/base/Census.h"

namespace {

// Drives the frame in the order a renderer uses it: build a curve context, begin the frame on one
// side, walk the series, end the frame, free the context. A Recorder stands in for the drawing
// code, so the walk shows up as a text log and a point count. Matrix curves are checked directly
// on worksheet values, where a filled cell holds 100 times its column plus its row. The curve
// drawer is checked by swapping stub renderers into the application's drawer table, which is put
// back afterwards.
constexpr int kContours = 16;

// Records "series:pass:points" for every pass begun and counts the points
// the passes were handed.
struct Recorder {
  std::string log;
  int delivered = 0;
  // Logs before it answers, so a skipped pass still appears in the log although its points are not
  // delivered.
  static bool Begin(void* c, int pass, int16_t series, const ElementAttrs&, int32_t points) {
    auto* r = static_cast<Recorder*>(c);
    r->log += std::to_string(series) + ":" + std::to_string(pass) + ":" + std::to_string(points) + " ";
    return pass != 2;  // the third pass is skipped
  }
  static int32_t Point(CurvePoint* p, void* c) {
    // Answering 0 ends the point walk, and the point that met the stop is not counted.
    if (CallbackShouldStop(p, c)) return 0;
    ++static_cast<Recorder*>(c)->delivered;
    return 1;
  }
};

constexpr FramePass kPasses[] = {{Recorder::Point, false}, {Recorder::Point, false}, {Recorder::Point, true}};

class RendererFrameTest : public CurveDrawTest {};

TEST_F(RendererFrameTest, SeriesRunLastToFirstAndHiddenOnesAreSkipped) {
  Doc doc;
  doc.Fill(5, 4);
  WorksheetSetText(doc.sheet, 0, 3, 2, "n/a");  // series 1 loses one point
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 1, 5, 3));
  HideElement(curve, 0, -1);
  HGLOBAL context = CurveContextBuild(doc.doc, curve);
  // Counted after the context is built and compared before it is freed, so a difference can come
  // only from the frame and its walk.
  const int64_t globals = win::CensusCount("global");
  RendererFrame f;
  ASSERT_TRUE(BeginRendererFrame(context, 0, 0, ForEachLineSeries, &f));
  EXPECT_EQ(f.seriesCount, 3);  // the hidden one counted too
  Recorder r;
  FrameSeriesWalk walk{ForEachLinePoint, kPasses, 3, true, Recorder::Begin, &r};
  EXPECT_EQ(WalkFrameSeries(f, walk), 1);
  EndRendererFrame(&f);
  EXPECT_EQ(r.log, "2:0:5 2:1:5 2:2:5 1:0:4 1:1:4 1:2:4 ");
  // Series 2 has 5 points and series 1 has 4; two delivered passes give 10 + 8 = 18, as the third
  // pass was refused.
  EXPECT_EQ(r.delivered, 2 * 5 + 2 * 4);
  EXPECT_EQ(win::CensusCount("global"), globals);
  CurveContextFree(context);
}

TEST_F(RendererFrameTest, AnAbortStopsTheWalkAndTheEndStillCleansUp) {
  Doc doc;
  doc.Fill(500, 4);
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 1, 500, 3));
  {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    c->colorOptions |= 0x02;  // colour-map shading
  }
  HGLOBAL context = CurveContextBuild(doc.doc, curve);
  const int64_t globals = win::CensusCount("global");
  // Starts from a known state, so that finding it off at the end shows the frame restored it.
  SetPaletteSuppressed(0);
  RendererFrame f;
  ASSERT_TRUE(BeginRendererFrame(context, 0, 0, ForEachLineSeries, &f));
  EXPECT_TRUE(f.shading);
  // A true-colour page takes no palette ramp: palette use is off until the end.
  EXPECT_TRUE(f.paletteSwitchedOff);
  EXPECT_TRUE(AppDrawContext().paletteSuppressed);
  Recorder r;
  FrameSeriesWalk walk{ForEachLinePoint, kPasses, 2, true, Recorder::Begin, &r};
  shell::testing::InjectAbortAtPoll(8);
  EXPECT_EQ(WalkFrameSeries(f, walk), 0);
  EndRendererFrame(&f);
  EXPECT_LT(r.delivered, 500);
  EXPECT_EQ(r.log.substr(0, 8), "2:0:500 ");
  // The leading space makes this match a series number, not a pass number: series 1 was not begun
  // after the abort in series 2.
  EXPECT_EQ(r.log.find(" 1:"), std::string::npos);
  EXPECT_FALSE(AppDrawContext().paletteSuppressed);
  EXPECT_EQ(win::CensusCount("global"), globals);
  CurveContextFree(context);
}

TEST_F(RendererFrameTest, ASideWithoutDataDrawsNothing) {
  Doc doc;
  HGLOBAL curve = doc.Curve(kLines);
  HGLOBAL context = CurveContextBuild(doc.doc, curve);
  RendererFrame f;
  EXPECT_FALSE(BeginRendererFrame(context, 1, 0, ForEachLineSeries, &f));  // no processed side
  EXPECT_FALSE(BeginRendererFrame(HGLOBAL(), 0, 0, ForEachLineSeries, &f));
  CurveContextFree(context);
}

TEST(MatrixPoints, SeriesInLockstepAndAPointByItsOrdinal) {
  Doc doc;
  doc.Fill(6, 12);
  WorksheetSetText(doc.sheet, 0, 1, 4, "x");  // Y of series 1 at point 1
  HGLOBAL curve = doc.Curve(kContours);
  SetRole(curve, kRoleX, Columns(0, 0, 6, 2));
  SetRole(curve, kRoleY, Columns(0, 3, 6, 3));
  SetRole(curve, kRoleZ, Columns(0, 6, 4, 2));
  Side s(doc.doc, curve);
  ASSERT_NE(s.d, nullptr);
  EXPECT_EQ(ForEachMatrixSeries(s.d, 0, nullptr, nullptr), 2);  // the fewest series
  // Z has just 4 rows, which caps both series at 4 points; the text cell takes one more from
  // series 1, so 4 + 3 = 7.
  EXPECT_EQ(ForEachMatrixPoint(s.d, -1, nullptr, nullptr), 4 + 3);  // the fewest points
  struct Case {
    int series, ordinal, found;
    double x, y, z;
  } cases[] = {
      {1, 0, 1, 100, 400, 700}, {1, 1, 1, 102, 402, 702},  // the text cell's point closed up
      {0, 3, 1, 3, 303, 603},   {1, -1, 1, 100, 400, 700}, {1, 3, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0},
  };
  // Ordinals count the surviving points: in series 1 the row 1 point is gone, so ordinal 1 is row
  // 2 (102, 402, 702) and ordinal 3 is past the end. Ordinal -1 gives the first point. Series 2 is
  // not found although Y has a third column, because X and Z have two.
  for (const Case& c : cases) {
    CurvePoint p{};
    SCOPED_TRACE(c.series * 10 + c.ordinal);
    ASSERT_EQ(GetMatrixPoint(s.d, c.series, c.ordinal, &p), c.found);
    if (!c.found) continue;
    EXPECT_EQ(p.series, c.series);
    EXPECT_EQ(p.zSeries, c.series);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.z, c.z);
  }
  double zMin = -1, zMax = -1;
  EXPECT_EQ(GetContourExtents(s.d, nullptr, nullptr, nullptr, nullptr, &zMin, &zMax), 7);
  EXPECT_EQ(zMin, 600);
  // The highest Z is column 7 at row 3, 703; rows 4 and 5 lie outside the Z range.
  EXPECT_EQ(zMax, 703);
}

// The stub renderers capture nothing, so they report the sides they were called for through this
// global.
std::string g_sides;

TEST_F(RendererFrameTest, TheCurveDrawerDrawsTheShownSidesOncePerBreakPass) {
  PageDrawers saved = AppPageDrawers();
  RegisterCurveDrawer();
  AppPageDrawers().curveRenderers[RENDER_LINES] = [](HGLOBAL context, int side) {
    // A "?" in the result would mean that the renderer was handed a context without a curve.
    g_sides += std::to_string(side) + (CurveContextCurve(context) ? "" : "?");
  };
  AppPageDrawers().curveRenderers[RENDER_CONTOURS] = [](HGLOBAL, int side) { g_sides += "c" + std::to_string(side); };
  struct Case {
    uint8_t processKind, sideFlags, kind1;
    bool outputSheet, brokenX;
    const char* want;
  } cases[] = {
      {0, 0, 0, false, false, "0"},
      {3, 0x40, 0, true, false, "1"},
      {3, 0xC0, 0, true, false, "01"},
      {3, 0x40, 0, false, false, ""},     // no output worksheet
      {3, 0x00, 0, true, false, "0"},     // the processed side is absent
      {3, 0xC0, 16, true, true, "0c10c1"},  // two break passes
  };
  for (const Case& c : cases) {
    Doc doc;
    doc.Fill(3, 2);
    HGLOBAL curve = doc.Curve(kLines);
    SetRole(curve, kRoleY, Columns(0, 1, 3, 1));
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->processKind = c.processKind;
      r->sideFlags = c.sideFlags;
      // The processed side has a kind of its own: with 16 it goes to the contour stub and reads
      // "c1", while side 0 stays with the line stub. Two break passes over both sides thus give
      // "0c1" twice.
      r->curveKind[1] = c.kind1;
      r->sheet[1] = c.outputSheet ? 1 : 0;
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
    }
    Axes(0, 2, 0, 200);
    // Set after the axes are made and before the drawer runs, as the break is what brings the
    // second pass.
    if (c.brokenX) axes_[0].flags |= kAxisBreakOn;
    doc.SetGraphType(kGraphRect);
    g_sides.clear();
    AppPageDrawers().curve(doc.doc, doc.graph, curve, nullptr);
    EXPECT_EQ(g_sides, c.want) << int(c.sideFlags) << " " << int(c.kind1);
    UnlockGraphAxes();
  }
  // The drawer table is shared by the application, so stubs left in it would reach later tests.
  AppPageDrawers() = saved;
}

}  // namespace
