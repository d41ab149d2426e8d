/*
 * Runs gradient and pattern fills through the Gfx calls and checks them in two ways: a trace DC
 * records the band calls with their brushes, while the fixture's surface and a raster printer give
 * back pixels. Small helpers build the closed paths and set the two colours, the gradient kind and
 * the missing outline. Tests on a DC of their own point the Gfx state at it with Begin, draw, free
 * the drawing tools and then call Begin with the fixture's dc, so the state no longer refers to
 * the local DC when that goes out of scope.
 */
#include "tests/gfx/Fixture.h"

#include <cmath>
#include <set>

#include "gfx/Gradient.h"
#include "gfx/ShapeFill.h"
#include "gfx/ViewMapping.h"
#include "win/test/RasterPrinter.h"
#include "win/test/TraceDc.h"

namespace {

constexpr COLORREF kFill = RGB(255, 0, 0), kSecond = RGB(0, 0, 255);

void RectanglePath(int x0, int y0, int x1, int y1) {
  GfxMoveTo(x0, y0, 0);
  GfxLineTo(x1, y0, 0);
  GfxLineTo(x1, y1, 0);
  GfxLineTo(x0, y1, 0);
  GfxClosePath();
}

// Approximates the ellipse by n vertices. The loop starts at 1 because the move has already placed
// vertex 0, and closing the path supplies the last edge, so no vertex is doubled.
void EllipsePath(double cx, double cy, double rx, double ry, int n = 96) {
  GfxMoveTo(int(cx + rx), int(cy), 0);
  for (int i = 1; i < n; ++i)
    GfxLineTo(int(std::lround(cx + rx * std::cos(2 * M_PI * i / n))), int(std::lround(cy + ry * std::sin(2 * M_PI * i / n))), 0);
  GfxClosePath();
}

void Gradient(uint8_t kind) {
  GfxSetFillColor(kFill);
  GfxSetFillBackColor(kSecond);
  GfxSetGradient(kind);
  GfxSetPenStyle(kNoLine);
}

// Takes the brush colour recorded with each call, in drawing order, so that index i in the result
// is band i.
std::vector<COLORREF> BandColors(const std::vector<win::test::TraceEntry>& calls) {
  std::vector<COLORREF> out;
  for (const auto& c : calls) {
    LOGBRUSH b = c.brush;
    COLORREF color = b.lbColor;  // packed: copy the field out
    out.push_back(color);
  }
  return out;
}

}  // namespace

TEST_F(GfxTest, KindOneOnScreenIsSixtyFourBandsInTheBlendColours) {
  win::test::TraceDc trace(200, 200);
  Begin(trace.hdc());
  SetUnzoomedMapping(trace.hdc());
  SetViewportOrg(trace.hdc(), 10, 150);
  Gradient(1);
  RectanglePath(0, 0, 1000, 1000);
  // Drops the calls recorded during setup and path building, so that the count below holds just
  // the bands of the fill.
  trace.Clear();
  GfxFill();
  std::vector<COLORREF> colors = BandColors(trace.Calls("Rectangle"));
  ASSERT_EQ(colors.size(), 64u);
  // Step i of 64 runs from 0 to 63, and the two checks below pin both ends: step 0 is the pure
  // fill colour and step 63 already the pure second colour.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(colors[i], BlendColor(kFill, kSecond, int16_t(i), 64)) << i;
  EXPECT_EQ(colors.front(), kFill);
  EXPECT_EQ(colors.back(), kSecond);
  // Ten twips high: eleven bands.
  trace.Clear();
  SetMapMode(trace.hdc(), MM_TEXT);
  SetViewportOrg(trace.hdc(), 0, 0);
  RectanglePath(0, 0, 100, 9);
  GfxFill();
  EXPECT_EQ(trace.Calls("Rectangle").size(), 11u);
  // Equal colours draw no bands.
  trace.Clear();
  // Kind 1 is still set from above, so the missing bands come from the equal colours and not from
  // a gradient that was switched off.
  GfxSetFillBackColor(kFill);
  RectanglePath(0, 0, 100, 50);
  GfxFill();
  EXPECT_TRUE(trace.Calls("Rectangle").empty());
  // The tools are freed while the trace DC still exists, since it is destroyed at the end of this
  // body.
  GfxFreeDrawingTools();
  Begin(dc);
}

TEST_F(GfxTest, DirectEllipseTakesAThirdOfTheBands) {
  win::test::TraceDc trace(200, 200);
  Begin(trace.hdc());
  Gradient(8);
  GfxEllipse(10, 10, 150, 150);
  // 64 / 3 rounds down to 21. Both call names are summed, so the test leaves open how the bands
  // are split between full ellipses and pies.
  EXPECT_EQ(trace.Calls("Ellipse").size() + trace.Calls("Pie").size(), 21u);
  GfxFreeDrawingTools();
  Begin(dc);
}

// Every kind over paths, ellipses, pies and chords on the screen: exactly
// the shape's own pixels change, and none of them stays white.
TEST_F(GfxTest, ScreenGradientsCoverTheirShapeWithoutSeams) {
  Close();
  Open(220, 220);
  PixelsYUp(0, 219);
  enum Shape { kPolygon, kEllipse, kPie, kChord };
  struct Case {
    Shape shape;
    uint8_t kind;
  } cases[] = {{kPolygon, 1}, {kPolygon, 2}, {kPolygon, 3}, {kPolygon, 4}, {kPolygon, 5}, {kPolygon, 6},
               {kPolygon, 7}, {kPolygon, 8}, {kEllipse, 7}, {kEllipse, 1}, {kPie, 8},     {kPie, 2},
               {kChord, 3}};
  for (const Case& c : cases) {
    // The reference: the same shape filled plainly in black.
    auto draw = [&](bool gradient) {
      // Each drawing starts from an all-white surface, because the mask below takes every pixel
      // that is not white as painted.
      RECT all{0, 0, 220, 220};
      FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
      if (gradient)
        Gradient(c.kind);
      else {
        // The previous case left its gradient kind and colours set, so the plain reference has to
        // reset them itself.
        GfxSetGradient(0);
        GfxSetFillColor(RGB(0, 0, 0));
        GfxSetPenStyle(kNoLine);
      }
      switch (c.shape) {
        case kPolygon:
          EllipsePath(110, 110, 90, 60);
          GfxFill();
          break;
        case kEllipse: GfxEllipse(20, 40, 200, 180); break;
        case kPie: GfxPie(20, 20, 200, 200, 200, 110, 110, 20); break;
        case kChord: GfxChord(20, 20, 200, 200, 200, 110, 110, 20); break;
      }
      Fresh();
      std::vector<bool> painted(220 * 220);
      for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 220; ++x) painted[y * 220 + x] = At(x, y) != kWhite;
      return painted;
    };
    std::vector<bool> want = draw(false), got = draw(true);
    int outside = 0, seams = 0;
    // Compares the two masks pixel by pixel: outside counts pixels that just the gradient painted,
    // seams those that it missed. Both at zero means that the masks are identical.
    for (size_t i = 0; i < want.size(); ++i) {
      outside += got[i] && !want[i];
      seams += want[i] && !got[i];
    }
    EXPECT_EQ(outside, 0) << "shape " << c.shape << " kind " << int(c.kind);
    EXPECT_EQ(seams, 0) << "shape " << c.shape << " kind " << int(c.kind);
  }
}

TEST_F(GfxTest, PrinterGradientsClipToThePathInFinerBands) {
  win::test::PrinterOptions o;
  o.width = 600, o.height = 600;
  win::test::RasterPrinter printer(o);
  HDC p = printer.hdc();
  DOCINFO di{sizeof(DOCINFO), "gradient", nullptr};
  ASSERT_GT(StartDoc(p, &di), 0);
  ASSERT_GT(StartPage(p), 0);
  Begin(p);
  AppDrawContext().printerDC = p;
  AppDrawContext().pathEscapes = true;
  SetUnzoomedMapping(p);
  // Puts the logical origin at pixel (50, 550) with y running up. The 1000 twip square is 1000 *
  // 300 / 1440 = 208 pixels wide and high, so it covers columns from 50 to about 258 and rows 342
  // to 549.
  SetViewportOrg(p, 50, 550);
  Gradient(1);
  RectanglePath(0, 0, 1000, 1000);
  GfxFill();
  Gradient(7);
  GfxEllipse(1100, 0, 1400, 1000);
  GfxFreeDrawingTools();
  EndPage(p);
  EndDoc(p);
  Begin(dc);
  ASSERT_EQ(printer.pages().size(), 1u);
  const auto& page = printer.pages()[0];
  // 1000 twips are 208 pixels at 300 dpi: with 256 bands nearly every row has its own colour.
  std::set<COLORREF> rows;
  for (int y = 342; y <= 550; ++y) rows.insert(page.At(100, y));
  // Row 550 lies below the square and adds white to the set. A fill in 64 bands could give no more
  // than 65 colours here, so passing 150 proves the finer bands.
  EXPECT_GT(rows.size(), 150u);
  int top = 0, bottom = 0;
  // Zero in top means that no painted row has been found yet: the first one is stored in top, and
  // later ones move bottom down. This works because the square starts far below row 0.
  for (int y = 0; y < 600; ++y)
    if (page.At(100, y) != kWhite) (top ? bottom : top) = y, bottom = y;
  EXPECT_EQ(top, 342) << "nothing above the path";
  EXPECT_EQ(bottom, 549);
  // The pixel rows sample the first and last of the 256 bands or their neighbours.
  EXPECT_LE(GetBValue(page.At(100, top)), GetBValue(BlendColor(kFill, kSecond, 1, 256))) << "fill colour at the top";
  // Blue rises from 0 in the fill colour to 255 in the second, so this channel alone tells how far
  // down the blend a row lies.
  EXPECT_GE(GetBValue(page.At(100, bottom)), GetBValue(BlendColor(kFill, kSecond, 254, 256)));
  // Column 270 lies in the gap between the square, which ends near 258, and the ellipse, which
  // starts near 279.
  EXPECT_EQ(page.At(270, 450), kWhite) << "nothing right of it";
  // The ellipse: 1100-1400 twips across is x 279-341, its centre x 310.
  EXPECT_NE(page.At(310, 446), kWhite);
  // This pixel is inside the bounding box of the ellipse, two columns from its left edge and eight
  // rows from its top, so it would be coloured if the bands were clipped to the box instead of the
  // curve.
  EXPECT_EQ(page.At(281, 350), kWhite) << "outside the ellipse's curve";
}

TEST_F(GfxTest, PrinterPatternsScaleToTheDisplay) {
  for (bool escapes : {false, true}) {
    win::test::PrinterOptions o;
    o.width = 300, o.height = 300;
    // The simulated printer and the draw context below get the same value, so that the fill takes
    // the route this printer supports: clip path or mask.
    o.path_escapes = escapes;
    win::test::RasterPrinter printer(o);
    HDC p = printer.hdc();
    DOCINFO di{sizeof(DOCINFO), "pattern", nullptr};
    StartDoc(p, &di);
    StartPage(p);
    Begin(p);
    AppDrawContext().printerDC = p;
    AppDrawContext().pathEscapes = escapes;
    GfxSetFillKind(5);
    GfxSetFillPattern(1);  // FF 00 rows: alternate rows of the two colours
    GfxSetFillColor(RGB(0, 0, 0));
    GfxSetFillBackColor(RGB(0, 255, 0));
    GfxSetPenStyle(kNoLine);
    RectanglePath(40, 40, 200, 120);
    GfxFill();
    GfxFreeDrawingTools();
    EndPage(p);
    EndDoc(p);
    Begin(dc);
    const auto& page = printer.pages().at(0);
    // Pattern rows of 4 device pixels from the shape's top: white (1 bits) rows take the second colour.
    std::string column;
    // Sixteen rows from the top edge at 40 make four pattern rows. A colour other than the two
    // expected ones becomes '?', so it fails the comparison and shows its place in the message.
    for (int y = 40; y < 56; ++y) column += page.At(100, y) == 0 ? 'k' : page.At(100, y) == RGB(0, 255, 0) ? 'g' : '?';
    EXPECT_EQ(column, "gggg" "kkkk" "gggg" "kkkk") << (escapes ? "clip path" : "mask");
    EXPECT_EQ(page.At(30, 80), kWhite) << "nothing outside the shape";
    EXPECT_EQ(page.At(210, 80), kWhite);
  }
}

TEST_F(GfxTest, PatternFillsInBandsMatchTheWholeFillAndTwoColourPrintersPrintBlackOnWhite) {
  struct Run {
    long bandBytes;
    // The order matters: the first run stores the reference, the second repeats it with small
    // bands and must match, and the third goes to the black and white check instead.
    int numcolors;
  } runs[] = {{65535, -1}, {4000, -1}, {65535, 2}};
  std::vector<uint32_t> reference;
  for (const Run& run : runs) {
    g_shapeFillBandBytes = run.bandBytes;
    win::test::PrinterOptions o;
    o.width = 300, o.height = 300;
    o.path_escapes = false;
    o.numcolors = run.numcolors;
    win::test::RasterPrinter printer(o);
    HDC p = printer.hdc();
    DOCINFO di{sizeof(DOCINFO), "bands", nullptr};
    StartDoc(p, &di);
    StartPage(p);
    Begin(p);
    AppDrawContext().printerDC = p;
    GfxSetFillKind(5);
    GfxSetFillPattern(12);
    GfxSetFillColor(RGB(0, 0, 128));
    GfxSetFillBackColor(RGB(255, 255, 0));
    GfxSetPenStyle(kNoLine);
    EllipsePath(150, 150, 120, 90);
    GfxFill();
    GfxFreeDrawingTools();
    EndPage(p);
    EndDoc(p);
    Begin(dc);
    const auto& page = printer.pages().at(0);
    if (run.numcolors == 2) {
      // Demanding exactly two values also rules out a blank or solid page, which the colour check
      // alone would accept.
      std::set<COLORREF> seen(page.pixels.begin(), page.pixels.end());
      for (uint32_t c : seen) EXPECT_TRUE(c == 0 || (c & 0xFFFFFF) == 0xFFFFFF) << std::hex << c;
      EXPECT_EQ(seen.size(), 2u);
    } else if (reference.empty()) {
      reference = page.pixels;
    } else {
      EXPECT_TRUE(page.pixels == reference) << "bands of " << run.bandBytes << " bytes";
    }
  }
  // The global outlives this test, so it goes back to the size of the first run for the tests that
  // follow.
  g_shapeFillBandBytes = 65535;
}

// The same on a printer with path escapes: the shape becomes the printer's
// clip and the bands are drawn in logical units with y up.
TEST_F(GfxTest, PrinterGradientsOfEveryKindCoverTheirShapeExactly) {
  enum Shape { kPolygon, kEllipse, kPie, kChord };
  struct Case {
    Shape shape;
    uint8_t kind;
  } cases[] = {{kPolygon, 1}, {kPolygon, 2}, {kPolygon, 3}, {kPolygon, 4}, {kPolygon, 5}, {kPolygon, 6},
               {kPolygon, 7}, {kPolygon, 8}, {kEllipse, 7}, {kPie, 8},     {kChord, 3}};
  win::test::PrinterOptions o;
  o.width = 220, o.height = 220;
  win::test::RasterPrinter printer(o);
  HDC p = printer.hdc();
  DOCINFO di{sizeof(DOCINFO), "kinds", nullptr};
  ASSERT_GT(StartDoc(p, &di), 0);
  for (const Case& c : cases) {
    // Prints two pages per case, plain first, so case i is found on pages 2 * i and 2 * i + 1 when
    // the masks are compared.
    for (bool gradient : {false, true}) {
      StartPage(p);
      Begin(p);
      AppDrawContext().printerDC = p;
      AppDrawContext().pathEscapes = true;
      // The extents count just in this mode, so it must be set first. One unit is then one pixel
      // and device y is 219 - y: logical 40 lands on row 179.
      SetMapMode(p, MM_ANISOTROPIC);
      SetWindowExt(p, 1, -1);
      SetViewportExt(p, 1, 1);
      SetViewportOrg(p, 0, 219);
      if (gradient) {
        Gradient(c.kind);
      } else {
        GfxSetFillColor(RGB(0, 0, 0));
        GfxSetPenStyle(kNoLine);
      }
      switch (c.shape) {
        case kPolygon:
          EllipsePath(110, 110, 90, 60);
          GfxFill();
          break;
        case kEllipse: GfxEllipse(20, 40, 200, 180); break;
        case kPie: GfxPie(20, 20, 200, 200, 200, 110, 110, 20); break;
        case kChord: GfxChord(20, 20, 200, 200, 200, 110, 110, 20); break;
      }
      GfxFreeDrawingTools();
      EndPage(p);
    }
  }
  EndDoc(p);
  Begin(dc);
  ASSERT_EQ(printer.pages().size(), 2 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& want = printer.pages()[2 * i].pixels;
    const auto& got = printer.pages()[2 * i + 1].pixels;
    int outside = 0, seams = 0, painted = 0;
    for (size_t k = 0; k < want.size(); ++k) {
      // The top byte is masked off because it is not part of the colour, so white is recognised
      // whatever that byte holds.
      bool w = (want[k] & 0xFFFFFF) != 0xFFFFFF, g = (got[k] & 0xFFFFFF) != 0xFFFFFF;
      outside += g && !w;
      seams += w && !g;
      painted += w;
    }
    // Two blank pages would match perfectly, so the reference must show a real shape. The smallest
    // a quarter-circle chord of radius 90 can be is about 2300 pixels.
    EXPECT_GT(painted, 1000);
    EXPECT_EQ(outside, 0) << "shape " << cases[i].shape << " kind " << int(cases[i].kind);
    EXPECT_EQ(seams, 0) << "shape " << cases[i].shape << " kind " << int(cases[i].kind);
  }
}
