/*
 * Exercises clipping and the selection of pooled styles, judging them by the calls a trace DC
 * records, by the shared draw state or by pixels read back. The drawing state outlives a single
 * call, so a test that moves to a DC of its own finishes with Begin(dc), and others reset the
 * mapping or deselect their styles.
 */
#include "tests/gfx/Fixture.h"

#include "chart/ChartDoc.h"
#include "gfx/Clip.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "win/test/RasterPrinter.h"
#include "win/test/TraceDc.h"

TEST_F(GfxTest, ClipRect3DIsARectangleUnrotatedAndARegionRotated) {
  win::test::TraceDc trace(300, 300);
  Begin(trace.hdc());
  for (int spin : {0, 30}) {
    ViewParams vp{};
    vp.angleZ = static_cast<int16_t>(spin);
    vp.originX = vp.originY = 150;
    vp.scaleX = vp.scaleY = vp.scaleZ = 200;
    GfxSetViewTransform(&vp);
    trace.Clear();
    // Saving and restoring around the clip keeps the first pass's clip from narrowing the
    // second's.
    SaveDC(trace.hdc());
    EXPECT_EQ(GfxClipRect3D(-0.5, -0.5, 0.5, 0.5), 1);
    RestoreDC(trace.hdc(), -1);
    EXPECT_EQ(trace.Calls("IntersectClipRect").size(), spin == 0 ? 1u : 0u);
    EXPECT_EQ(trace.Calls("SelectClipRgn").size(), spin == 0 ? 0u : 1u);
  }
  // The last point repeats the first, so four points count as three.
  std::vector<POINT> pts = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
  EXPECT_EQ(CountDistinctPoints(pts.data(), 4), 3);
  EXPECT_EQ(CountDistinctPoints(pts.data(), 0), 0);
  GfxFreeDrawingTools();
  Begin(dc);
}

TEST_F(GfxTest, ClipPolygonTurnsTheCallersPointsIntoPixelsAndLPtoDPUsesTheTrackedMapping) {
  SetUnzoomedMapping(dc);
  std::vector<POINT> pts = {{0, 0}, {1440, 0}, {1440, -1440}};
  SaveDC(dc);
  // The points are overwritten in place: 1440 units become 96 pixels, and y changes sign because
  // the page's y runs up while pixels run down.
  ASSERT_EQ(GfxClipPolygon(pts.data(), 3), 1);
  RestoreDC(dc, -1);
  EXPECT_EQ(pts[1].x, 96);
  EXPECT_EQ(pts[2].y, 96);
  SetWindowExtTracked(dc, 1440, -1440);
  SetViewportExtTracked(dc, 96, 96);
  SetViewportOrgTracked(dc, 10, 20);
  POINT p{720, -720};
  GfxLPtoDP(&p, 1);
  // 720 * 96 / 1440 = 48, added to the viewport origin; in y both the point and the window extent
  // are negative, so the offset is again +48.
  EXPECT_EQ(p.x, 10 + 48);
  EXPECT_EQ(p.y, 20 + 48);
  AppTrackedMapping() = TrackedMapping{};
}

TEST_F(GfxTest, PathEscapePrintersClipWithoutPushingTheState) {
  win::test::RasterPrinter printer;
  Begin(printer.hdc());
  AppDrawContext().pathEscapes = true;
  EXPECT_EQ(GfxSaveClip(), 1);
  EXPECT_FALSE(AppDrawContext().stateStack);
  GfxClipRect(0, 0, 100, 100);
  EXPECT_EQ(GfxRestoreClip(), 1);
  AppDrawContext().pathEscapes = false;
  GfxSaveClip();
  EXPECT_TRUE(AppDrawContext().stateStack) << "a screen saves the state";
  GfxRestoreClip();
  EXPECT_FALSE(AppDrawContext().stateStack);
  Begin(dc);
}

TEST_F(GfxTest, ApplyAttrsSelectsPooledStylesAndNoFillPastThePool) {
  ChartDoc doc;
  LineStyleRecord r;
  DefaultLineStyleRecord(&r);
  r.width = 45;
  r.color = RGB(0, 0, 200);
  int line = doc.lineStyles->AddRecord(r);
  StyleAttrs attrs{};
  attrs.lineStyle = static_cast<uint8_t>(line);
  attrs.fillStyle = 99;
  attrs.flags = SA_FILLED | (3 << 2) | (2 << 8);  // gradient 3, drop shadow
  attrs.secondColor = RGB(1, 2, 3);
  const StylePools pools = DocStylePools(&doc);
  GfxApplyAttrs(&pools, &attrs);
  // A reference, so the checks after the second GfxApplyAttrs see the new state.
  const DrawState& s = AppDrawState();
  EXPECT_EQ(s.fillKind, kNoFill) << "no fill style at 99";
  EXPECT_EQ(s.penColor, RGB(0, 0, 200));
  EXPECT_EQ(s.penWidth, 45);
  EXPECT_EQ(s.gradient, 3);
  EXPECT_EQ(s.effect, 2);
  EXPECT_EQ(s.fillBackColor, RGB(1, 2, 3));
  EXPECT_EQ(s.bkMode, OPAQUE);
  ASSERT_TRUE(s.lineStyleCopy);
  EXPECT_EQ(doc.lineStyles->At(line)->resX, AppDisplayResolution().x) << "fitted to the display at 100 %";
  // Index 0 replaces 99, so the missing SA_FILLED flag is what must give no fill this time.
  attrs.fillStyle = 0;
  attrs.flags = SA_TRANSPARENT;
  GfxApplyAttrs(&pools, &attrs);
  EXPECT_EQ(s.fillKind, kNoFill) << "not filled";
  EXPECT_EQ(s.bkMode, TRANSPARENT);
  GfxSelectLineStyle(nullptr);
  GfxSelectFillStyle(nullptr);
}

// The whole chain on a twips page: a pooled style made current by its
// attribute block and stroked through the path is as wide as its pixels.
TEST_F(GfxTest, PooledStylesStrokeTheirPixelWidthOnATwipsPage) {
  ChartDoc doc;
  struct Case {
    int width, pixels;
  } cases[] = {{20, 1}, {45, 3}, {150, 10}};
  // A pixel is 1440 / 96 = 15 twips: 20 twips round to 1 pixel, 45 make 3 and 150 make 10.
  for (const Case& c : cases) {
    RECT all{0, 0, 200, 200};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    LineStyleRecord r;
    DefaultLineStyleRecord(&r);
    r.width = static_cast<uint16_t>(c.width);
    StyleAttrs attrs{};
    attrs.lineStyle = static_cast<uint8_t>(doc.lineStyles->AddRecord(r));
    const StylePools pools = DocStylePools(&doc);
    GfxApplyAttrs(&pools, &attrs);
    SetUnzoomedMapping(dc);
    SetViewportOrg(dc, 0, 200);
    // With the origin at the bottom row, y 1500 lands on row 200 - 100 = 100 and x runs from pixel
    // 20 to 160, so column 80 crosses the line well away from its ends.
    GfxMoveTo(300, 1500, 0);
    GfxLineTo(2400, 1500, 0);
    GfxStroke();
    Fresh();
    int thick = 0;
    for (int y = 0; y < 200; ++y) thick += At(80, y) == 0;
    EXPECT_EQ(thick, c.pixels) << c.width << " twips";
    // Back to pixels, since the next pass's FillRect clears the surface in pixel coordinates.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrg(dc, 0, 0);
  }
  GfxSelectLineStyle(nullptr);
}
