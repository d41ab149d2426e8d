// The bar, pie and bubble renderers on a raster page: a gallery of every kind
// (QDV_CURVES_PNG=folder writes it as bars_gallery.png to look at), and a
// fixed-seed run of random data and stored option bytes through all ten
// kinds, which must draw without fault and give back every GDI object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "base/FillBitmaps.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "curves/Bars2D.h"
#include "curves/Bars3D.h"
#include "curves/Bubbles.h"
#include "curves/Pies.h"
#include "gfx/ColorMap.h"
#include "tests/curves/GraphFixture.h"
#include "win/test/Png.h"

namespace {

// Draws bar, pie and bubble charts through the shared graph fixture, once onto one white bitmap
// and once from random input. The first test gives each chart a fresh document but keeps one
// memory DC, so Panel only redirects the output and moves the view to another square; at the end
// the bitmap's pixels are counted square by square. The second test needs no page: each round
// rebuilds the document, overwrites stored option fields with random bytes and draws. Records are
// edited inside DataLock scopes that close before Draw, and roles and axes are set before it too.
constexpr int kPanel = 300, kColumnsOfPanels = 4, kRowsOfPanels = 4, kTwips = 15;

// Adds a page to the graph fixture. Its handles are plain members of the test object, so they
// survive the TearDown and SetUp pairs that replace the document within one test, and only
// ClosePage frees them.
class GalleryTest : public GraphTest {
 protected:
  void SetUp() override {
    // SetUp runs many times in one test; the function-local static loads the bitmaps on the first
    // call alone, before the base class opens its document.
    static bool loaded = LoadFillBitmaps() > 0;  // kept for the program's life
    (void)loaded;
    GraphTest::SetUp();
  }
  // A white page of panels, kept across the panels' documents.
  void OpenPage() {
    page = CreateCompatibleDC(HDC());
    bitmap = CreateBitmap(kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels, 1, 32, nullptr);
    old = HBITMAP(SelectObject(page, bitmap));
    // Filled while the DC still maps one unit to one pixel. After the mapping below, the same
    // numbers would be twips and cover only a fifteenth of each side.
    RECT all{0, 0, kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels};
    FillRect(page, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    // Page twips, y up, at 96 dots an inch.
    SetMapMode(page, MM_ANISOTROPIC);
    // One pixel is 15 twips (1440 / 96). The negative height turns y upward and the viewport
    // origin at the bottom edge puts twip (0, 0) in the lower left corner, so y 1500 lands 100
    // pixels above the bottom. The mode has to be anisotropic first, or Windows ignores both
    // extents.
    SetWindowExt(page, kTwips * kPanel * kColumnsOfPanels, -kTwips * kPanel * kRowsOfPanels);
    SetViewportExt(page, kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels);
    SetViewportOrg(page, 0, kPanel * kRowsOfPanels);
  }
  void ClosePage() {
    // A bitmap cannot be deleted while it is selected into a DC, so the DC's first bitmap goes
    // back in before the two deletions.
    SelectObject(page, old);
    DeleteObject(bitmap);
    DeleteDC(page);
  }
  // A fresh document whose graph draws into panel `n` of the page.
  void Panel(int n, bool turned) {
    TearDown();
    SetUp();
    AppDrawContext().outputDC = page;
    GfxBeginDrawing(0);
    ViewParams view{};
    // Panels count from the upper left while page y runs upward, so the row is flipped. Panel 5 is
    // column 1, row 1: x = 15 * (300 + 150) = 6750 and y = 15 * (2 * 300 + 150) = 11250 twips,
    // which is pixel (450, 450).
    view.originX = kTwips * ((n % kColumnsOfPanels) * kPanel + kPanel / 2);
    view.originY = kTwips * ((kRowsOfPanels - 1 - n / kColumnsOfPanels) * kPanel + kPanel / 2);
    // 3000 twips, or 200 of the panel's 300 pixels, which leaves a margin for labels and for the
    // corners of a turned cube.
    view.scaleX = view.scaleY = view.scaleZ = kTwips * kPanel * 2 / 3;
    // The commas make this one statement, so both angles and the flag depend on `turned`;
    // otherwise the zeroed view stays flat.
    if (turned) view.angleX = 25, view.angleY = 30, view.flags = VP_3D;
    GfxSetViewTransform(&view);
  }
  void Cells(int column, std::initializer_list<double> values) { Column(column, values); }
  void Texts(int column, std::initializer_list<const char*> texts) {
    int r = 0;
    for (const char* t : texts) WorksheetSetText(sheet, 0, r++, column, t);
  }
  // Fill colours cycled over the series or points.
  static void Colourful(HGLOBAL c) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->colorOptions |= kIndexFillColors;
  }
  void SetDepth(HGLOBAL c, int16_t depth) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->boxDepth = depth;
  }
  HDC page;
  HBITMAP bitmap, old;
};

TEST_F(GalleryTest, EveryKindDrawsOnAPage) {
  // The page outlives the panels' documents: the GDI census counts it in.
  TearDown();
  // Opened between a TearDown and a SetUp, so the page exists both when the next document opens
  // and when it closes. Opened during a document's life, it would count as objects that document
  // left behind.
  OpenPage();
  SetUp();
  // Adjacent, overlapping, stacked and percent-stacked columns. Stacking takes both arrangement 2
  // and the kCurveStacked flag; with either one alone the bars still start at zero.
  const uint8_t arrangements[4][2] = {{0, 0}, {1, 0}, {2, kCurveStacked}, {2, kCurveStacked | kCurvePercent}};
  for (int n = 0; n < 4; ++n) {
    Panel(n, false);
    Cells(0, {3, 5, -2, 4});
    Cells(1, {2, 1, 3, 5});
    Cells(2, {4, 2, 2, 1});
    Texts(3, {"Q1", "Q2", "Q3", "Q4"});
    HGLOBAL c = Curve(2, arrangements[n][0], arrangements[n][1], 80);
    Colourful(c);
    SetRole(c, kRoleY, Columns(0, 0, 4, 3));
    SetRole(c, kRoleDataLabels, Columns(0, 3, 4, 1));
    SetLabelByte(c, n == 3 ? 0x50 : 0x30);
    // The X range gives each of the points 0 to 3 a whole category. The Y top follows the
    // arrangement: single values reach 5, the tallest stack is 4 + 5 + 1 = 10, and percentages
    // stay within 100. The bottom leaves room for the -2.
    Axes(c, -0.5, 3.5, n == 3 ? -40 : -3, n == 3 ? 110 : (n == 2 ? 13 : 6));
    Draw(c, DrawVerticalColumns);
  }
  Panel(4, false);  // horizontal bars
  Cells(0, {3, 5, 2});
  Cells(1, {4, 1, 3});
  HGLOBAL bars = Curve(1, 0, 0, 70);
  Colourful(bars);
  SetRole(bars, kRoleX, Columns(0, 0, 3, 2));
  Axes(bars, 0, 6, -0.5, 2.5);
  Draw(bars, DrawHorizontalBars);

  Panel(5, false);  // Gantt
  Cells(0, {0, 3, 5});
  Cells(1, {2, 3, 1});
  Cells(2, {3, 1, 2});
  Cells(3, {1, 2, 2});
  HGLOBAL gantt = Curve(7, 0, 0, 60);
  Colourful(gantt);
  SetRole(gantt, kRoleX, Columns(0, 0, 3, 1));
  SetRole(gantt, kRoleDuration, Columns(0, 1, 3, 3));
  Axes(gantt, 0, 10, -0.5, 2.5);
  Draw(gantt, DrawGanttBars);

  Panel(6, true);  // lit 3-D column rows
  Cells(0, {3, 5, 2, 4});
  Cells(1, {2, 4, 3, 5});
  HGLOBAL rows = Curve(26, 0, 0, 70);
  SetDepth(rows, 200);
  Colourful(rows);
  SetRole(rows, kRoleY, Columns(0, 0, 4, 2));
  Axes3D(rows, -0.5, 3.5, 0, 6, -1, 1);
  Draw(rows, DrawVerticalColumns3D);

  Panel(7, true);  // a grid of columns
  // Heights run from 1 to 7, all below the Z top of 8; row 3, column 3 gives 1 + 15 % 7 = 2.
  for (int r = 0; r < 4; ++r)
    for (int q = 0; q < 4; ++q) WorksheetSetNumber(sheet, 0, r, q, 1 + (r * 3 + q * 2) % 7);
  HGLOBAL grid = Curve(24, 0, 0, 70);
  SetDepth(grid, 70);
  {
    DataLock<CurveRecord> r(PageObjGetData(grid));
    r->attrs.fillStyle = static_cast<uint8_t>(DocFillStyleWithColor(doc, 0, RGB(70, 130, 200)));
  }
  SetRole(grid, kRoleZ, Columns(0, 0, 4, 4));
  Axes3D(grid, -0.5, 3.5, -0.5, 3.5, 0, 8);
  Draw(grid, DrawColumnGrid3D);

  for (int n : {8, 9}) {  // a flat pie and a bevelled 3-D one
    Panel(n, n == 9);
    Cells(0, {4, 3, 2, 1, 2});
    Texts(1, {"North", "East", "South", "West", "Centre"});
    HGLOBAL pie = Curve(3, n == 9 ? 0x18 : 0, 0, 70);
    SetDepth(pie, 20);
    Colourful(pie);
    SetRole(pie, kRoleSliceValues, Columns(0, 0, 5, 1));
    SetRole(pie, kRoleSliceLabels, Columns(0, 1, 5, 1));
    SetLabelByte(pie, 0x50);
    {
      DataLock<CurveRecord> r(PageObjGetData(pie));
      CurvePtrArray* list = CurveOverrideList(r.get());
      const int slot = FindOrAddOverride(0, 0, 0, 0, list);
      OverrideAt(list, slot)->record.elementMask |= kElemValue1;
      OverrideAt(list, slot)->record.values[0] = 20;  // the first slice exploded
      // Replaces bits 8 to 11 alone: the mask clears the field, 2 goes in, and the other flag bits
      // stay as they were.
      if (n == 9) r->attrs.flags = static_cast<uint16_t>((r->attrs.flags & ~0x0F00) | (2 << 8));
      r->attrs.shadowColor = RGB(90, 90, 90);
    }
    if (n == 9) {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = kGraphBox3D;
    }
    Axes(pie, 0, 1, 0, 1);
    Draw(pie, DrawPieCurve);
  }

  for (int n : {10, 11}) {  // bubbles, flat and 3-D, colour-coded
    Panel(n, n == 11);
    Cells(0, {1, 2, 3, 4, 5});
    Cells(1, {2, 4, 1, 3, 5});
    Cells(2, {1, 4, 2, 8, 3});
    Cells(3, {1, 2, 3, 4, 5});
    Cells(4, {0, 3, 6, 9, 12});
    HGLOBAL bub = Curve(15, 0x06, 0, 60);
    SetDepth(bub, 40);
    SetRole(bub, kRoleX, Columns(0, 0, 5, 1));
    SetRole(bub, kRoleY, Columns(0, 1, 5, 1));
    SetRole(bub, kRoleArea, Columns(0, 2, 5, 1));
    SetRole(bub, kRoleHeight, Columns(0, 3, 5, 1));
    SetRole(bub, kRoleColorCoding, Columns(0, 4, 5, 1));
    {
      DataLock<CurveRecord> r(PageObjGetData(bub));
      r->colorOptions = 0x02;
      DataLock<GraphRecord> g(PageObjGetData(graph));
      ColorMap map{};
      // The levels span the fifth column's values: 0, 6 and 12 fall on a level, 3 and 9 halfway
      // between two.
      map.levels[0] = 0, map.levels[1] = 6, map.levels[2] = 12;
      map.colors[0] = RGB(40, 80, 220), map.colors[1] = RGB(60, 200, 90), map.colors[2] = RGB(230, 60, 40);
      map.levelCount = 3, map.blend = 1;
      // Copied as raw bytes, so ColorMap has to stay trivially copyable and no larger than the
      // graph record's field.
      std::memcpy(g->colorMap, &map, sizeof map);
    }
    if (n == 11)
      Axes3D(bub, 0, 6, 0, 6, -1, 1);
    else
      Axes(bub, 0, 6, 0, 6);
    Draw(bub, DrawBubbles);
  }

  Panel(12, false);  // pie-bubbles: bubble k shows series k (a row each)
  Cells(0, {1, 3, 2});
  Cells(1, {1, 2, 3});
  Cells(2, {1, 3, 2});
  // Columns 5 to 7 stay clear of the position and area columns. Each row holds 1, 2 and 3 rotated
  // (row 1 is 2, 3, 1), so the three pies have the same total but a different slice order.
  for (int r = 0; r < 3; ++r)
    for (int q = 0; q < 3; ++q) WorksheetSetNumber(sheet, 0, r, 5 + q, 1 + (r + q) % 3);
  HGLOBAL pb = Curve(5, 0x02, 0, 70);
  Colourful(pb);
  SetRole(pb, kRoleX, Columns(0, 0, 3, 1));
  SetRole(pb, kRoleY, Columns(0, 1, 3, 1));
  SetRole(pb, kRoleArea, Columns(0, 2, 3, 1));
  SetRole(pb, kRoleSliceValues, Columns(0, 5, 3, 3));
  Axes(pb, 0, 4, 0, 4);
  Draw(pb, DrawPieBubbles);

  if (const char* folder = std::getenv("QDV_CURVES_PNG")) {
    const std::string path = std::string(folder) + "/bars_gallery.png";
    EXPECT_TRUE(win::test::SaveBitmapPng(bitmap, path)) << path;
  }
  // Something of every panel reached the page.
  std::vector<uint32_t> bits(size_t(kPanel) * kColumnsOfPanels * kPanel * kRowsOfPanels);
  // 1200 * 1200 pixels of four bytes each, read from the top row down, the same direction in which
  // the panels are numbered.
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size() * 4), bits.data());
  for (int n = 0; n < 13; ++n) {
    const int x0 = (n % kColumnsOfPanels) * kPanel, y0 = (n / kColumnsOfPanels) * kPanel;
    // Only the three colour bytes are compared with white, since the fourth byte of a 32-bit pixel
    // is no part of the colour. The bar of 500 is low against a panel's 90,000 pixels: it tells a
    // chart from an empty square and nothing finer.
    int inked = 0;
    for (int y = y0; y < y0 + kPanel; ++y)
      for (int x = x0; x < x0 + kPanel; ++x)
        inked += (bits[size_t(y) * kPanel * kColumnsOfPanels + x] & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, 500) << "panel " << n;
  }
  // The last document closes while the page still exists, as it did when that document opened;
  // only then is the page freed. The final SetUp gives gtest's own TearDown a document to close.
  TearDown();
  ClosePage();
  SetUp();
}

// Random cells (numbers of any sign, zeros, NaN, texts, gaps), hidden
// points and stored option bytes at their extremes, through every kind in
// 2-D and 3-D: nothing may fault, and every GDI object comes back.
TEST_F(GalleryTest, RandomDataAndStoredOptionBytesDrawSafely) {
  // All draws share one sequence, so adding or removing an rng() call changes the data of
  // everything after it.
  std::mt19937 rng(20261228);
  const std::pair<int, void (*)(HGLOBAL, int)> renderers[] = {
      {1, DrawHorizontalBars},    {2, DrawVerticalColumns},    {14, DrawVerticalColumns}, {7, DrawGanttBars},
      {23, DrawHorizontalBars3D}, {26, DrawVerticalColumns3D}, {24, DrawColumnGrid3D},    {3, DrawPieCurve},
      {15, DrawBubbles},          {5, DrawPieBubbles}};
  const uint8_t widths[] = {0, 1, 100, 255};
  const int16_t depths[] = {-32768, 0, 100, 32767};
  const int16_t starts[] = {-32767, -90, 0, 32767};
  // Forty rounds take each of the ten entries four times, twice flat and twice turned: entry 3
  // runs flat in rounds 3 and 23 and turned in 13 and 33.
  for (int round = 0; round < 40; ++round) {
    const auto& [kind, render] = renderers[round % 10];
    SCOPED_TRACE(std::to_string(round) + " kind " + std::to_string(kind));
    TearDown();
    SetUp();
    const bool turned = round % 20 >= 10;
    for (int r = 0; r < 12; ++r)
      for (int q = 0; q < 8; ++q) {
        // Values 4 to 7 reach the default, so about half the cells hold a number. There the cast
        // to int comes before the subtraction, because unsigned arithmetic would wrap below 1000.
        // The results lie within 1000 / 7, about 143 either way, inside the flat Y axis of -150 to
        // 150.
        switch (rng() % 8) {
          case 0: WorksheetSetNumber(sheet, 0, r, q, std::numeric_limits<double>::quiet_NaN()); break;
          case 1: WorksheetSetText(sheet, 0, r, q, rng() % 2 ? "3/15/94" : "text"); break;
          case 2: break;
          case 3: WorksheetSetNumber(sheet, 0, r, q, 0); break;
          default: WorksheetSetNumber(sheet, 0, r, q, double(int(rng() % 2001) - 1000) / 7); break;
        }
      }
    HGLOBAL c = Curve(kind, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng() % 4), widths[rng() % 4]);
    {
      DataLock<CurveRecord> rec(PageObjGetData(c));
      rec->boxDepth = depths[rng() % 4];
      rec->displayWord = starts[rng() % 4];
      rec->labelDistance = static_cast<uint8_t>(rng());
      rec->colorOptions = static_cast<uint8_t>(rng());
    }
    // Every role of the kind reads a random block of the sheet.
    {
      DataLock<CurveRecord> rec(PageObjGetData(c));
      CurvePtrArray* roles = CurveArrayFromId(rec->roles[0]);
      // The array can be missing and an entry null, so both are tested. A block starts at column 0
      // to 7 and is one to three wide, so one from column 7 can reach columns 8 and 9, where no
      // cell was written.
      for (size_t i = 0; roles && i < roles->items.size(); ++i)
        if (CCurveRole* role = RoleAt(roles, static_cast<int>(i)))
          role->given =
              Columns(0, static_cast<int16_t>(rng() % 8), 1 + rng() % 12, static_cast<int16_t>(1 + rng() % 3));
    }
    SetLabelByte(c, static_cast<uint8_t>(rng()));
    if (rng() % 2) HideElement(c, static_cast<int>(rng() % 3), static_cast<int32_t>(rng() % 12));
    if (turned) {
      // Y starts at -50 here although values go down to about -143, so turned rounds also meet
      // data beyond the axis.
      Axes3D(c, -1, 12, -50, 150, -150, 150);
      TurnedView(static_cast<int>(rng() % 90), static_cast<int>(rng() % 360) - 180);
    } else {
      Axes(c, -1, 12, -150, 150);
    }
    // Cleared first, so that the count below belongs to this draw alone.
    ClearHitRecords(c);
    Draw(c, render);
    EXPECT_LE(PageObjHitCount(c), 4674);
  }
}

}  // namespace
