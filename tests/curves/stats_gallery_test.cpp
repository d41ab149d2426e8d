// The statistics, stock, star, ribbon and parametric renderers on a raster
// page: a gallery of every kind (QDV_CURVES_PNG=folder writes it as
// stats_gallery.png to look at).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "curves/BoxWhisker.h"
#include "curves/DepthList.h"
#include "curves/ErrorBars.h"
#include "curves/Histogram.h"
#include "curves/ParametricSurface.h"
#include "curves/Ribbons.h"
#include "curves/StarPlot.h"
#include "curves/StockChart.h"
#include "gfx/ColorMap.h"
#include "gfx/LineStylePool.h"
#include "base/FillBitmaps.h"
#include "tests/curves/GraphFixture.h"
#include "win/test/Png.h"

namespace {

// Draws eleven small charts side by side on one bitmap, then counts the pixels of each chart's
// panel that are no longer white. The bitmap is opened once and outlives the fixture, which is
// torn down and rebuilt for each panel, so a panel starts with new data but the earlier drawings
// stay. A panel is filled in a fixed order: Panel, worksheet cells, curve and roles, style, axes,
// draw, and its number goes into the list that the final count walks. The page works in 15 logical
// units a pixel with y upwards.
constexpr int kPanel = 300, kColumnsOfPanels = 4, kRowsOfPanels = 3, kTwips = 15;

class StatsGalleryTest : public GraphTest {
 protected:
  void SetUp() override {
    // SetUp runs again for each panel; the static initialiser makes the bitmaps load on the first
    // run only.
    static bool loaded = LoadFillBitmaps() > 0;  // kept for the program's life
    (void)loaded;
    GraphTest::SetUp();
  }
  void OpenPage() {
    page = CreateCompatibleDC(HDC());
    bitmap = CreateBitmap(kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels, 1, 32, nullptr);
    old = HBITMAP(SelectObject(page, bitmap));
    RECT all{0, 0, kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels};
    // The new bitmap has no defined contents, and the final check takes any pixel that is not
    // white as ink. The fill comes before the mapping mode changes, while the rectangle still
    // means pixels.
    FillRect(page, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    // The extents below take effect only in a scalable mapping mode, so this comes first. The
    // negative window height and the origin at the bottom edge turn y upwards: logical y 11250
    // lands on pixel row 900 - 11250 / 15 = 150.
    SetMapMode(page, MM_ANISOTROPIC);
    SetWindowExt(page, kTwips * kPanel * kColumnsOfPanels, -kTwips * kPanel * kRowsOfPanels);
    SetViewportExt(page, kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels);
    SetViewportOrg(page, 0, kPanel * kRowsOfPanels);
  }
  void ClosePage() {
    // A bitmap cannot be deleted properly while a DC holds it, so the old one goes back in first.
    SelectObject(page, old);
    DeleteObject(bitmap);
    DeleteDC(page);
  }
  // Starts panel n with a fresh fixture aimed at its square of the shared page. It discards the
  // sheet, graph and curves of the panel before, so cells and curves must be made after this call.
  void Panel(int n, bool turned) {
    TearDown();
    SetUp();
    AppDrawContext().outputDC = page;
    GfxBeginDrawing(0);
    ViewParams view{};
    view.originX = kTwips * ((n % kColumnsOfPanels) * kPanel + kPanel / 2);
    // Panels are numbered from the top left but y grows upwards, so the row is counted from the
    // bottom. Panel 5 is in column 1, row 1: its centre is 15 * 450 = 6750 both ways, pixel (450,
    // 450).
    view.originY = kTwips * ((kRowsOfPanels - 1 - n / kColumnsOfPanels) * kPanel + kPanel / 2);
    // Two thirds of a panel, 3000 units or 200 pixels, which leaves a margin of 50 pixels on each
    // side of an unturned plot.
    view.scaleX = view.scaleY = view.scaleZ = kTwips * kPanel * 2 / 3;
    if (turned) view.angleX = 25, view.angleY = 30, view.flags = VP_3D;
    GfxSetViewTransform(&view);
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->view.scaleX = g->view.scaleY = view.scaleX;
  }
  void SeriesAlongColumns(HGLOBAL c, int code) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    // Points run down the rows and each column is a series. The role is looked up by its code in
    // layer 0, so SetRole must have added it before.
    RoleAt(roles, FindById(code, RoleKey::RoleCode, roles))->scanFlags =
        static_cast<uint8_t>(ScanDim::Rows) | static_cast<uint8_t>(ScanDim::Columns) << kScanSeriesShift;
  }
  int Line(COLORREF color, int width = 0) {
    // Style narrows the returned pool index to a byte, so the index must stay below 256.
    return LineStylePoolFindOrAdd(1, PS_SOLID, width, color, doc->lineStyles.get());
  }
  void Style(HGLOBAL c, COLORREF line, COLORREF fill, COLORREF second) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->attrs.lineStyle = static_cast<uint8_t>(Line(line));
    r->attrs.fillStyle = static_cast<uint8_t>(DocFillStyleWithColor(doc, 0, fill));
    r->attrs.secondColor = second;
    r->attrs.shadowColor = RGB(60, 60, 60);
  }
  // Made by OpenPage and released by ClosePage, not by SetUp and TearDown, which is why the
  // drawings last from panel to panel.
  HDC page;
  HBITMAP bitmap, old;
};

TEST_F(StatsGalleryTest, EveryKindDrawsOnAPage) {
  // The framework has already run SetUp; that fixture is taken down before the page opens, and a
  // new one follows.
  TearDown();
  OpenPage();
  SetUp();
  std::vector<int> drawn;

  // Hi-lo-close and candlesticks, gains and losses.
  for (int n : {0, 1}) {
    Panel(n, false);
    for (int r = 0; r < 12; ++r) {
      const double mid = 20 + 6 * std::sin(r * 0.7) + r * 0.5;
      // Both offsets stay within -2 to 2. When r is a multiple of 5 the close is 4 above the open,
      // a gain; for the other rows it is 1 below, a loss. So rows 0, 5 and 10 rise and the other
      // nine fall.
      const double open = mid + ((r * 7) % 5 - 2), close = mid - ((r * 3) % 5 - 2);
      const double v[] = {double(r), std::max(open, close) + 2, std::min(open, close) - 2, open, close};
      for (int c = 0; c < 5; ++c) WorksheetSetNumber(sheet, 0, r, c, v[c]);
    }
    HGLOBAL c = Curve(n == 0 ? 8 : 36, 0x07, 0, 50);
    // In the order of the columns just written: x, high, low, open, close.
    const int codes[] = {33, 47, 44, 62, 63};
    for (int i = 0; i < 5; ++i) SetRole(c, codes[i], Columns(0, static_cast<int16_t>(i), 12, 1));
    Style(c, RGB(0, 110, 0), RGB(80, 200, 90), RGB(210, 30, 30));
    Axes(c, -1, 12, 5, 35);
    Draw(c, n == 0 ? DrawHiLoClose : DrawCandlesticks);
    drawn.push_back(n);
  }

  // Stars with the key, framed, spoke labels on the key.
  Panel(2, false);
  // Each column is a star and each row a spoke, with values from 1 to 7. The star names therefore
  // lie along row 0 and the spoke names down column 5.
  for (int r = 0; r < 5; ++r)
    for (int q = 0; q < 5; ++q) WorksheetSetNumber(sheet, 0, r, q, 1 + (r * 3 + q * 5) % 7);
  const char* names[] = {"North", "East", "South", "West", "Centre"};
  const char* spokes[] = {"Price", "Speed", "Range", "Power", "Comfort"};
  for (int q = 0; q < 5; ++q) WorksheetSetText(sheet, 0, 0, 6 + q, names[q]);
  for (int r = 0; r < 5; ++r) WorksheetSetText(sheet, 0, r, 5, spokes[r]);
  HGLOBAL star = Curve(19, 0x05, 0, 80);
  SetRole(star, 36, Columns(0, 0, 5, 5));
  SetRole(star, 7, Columns(0, 6, 1, 5));
  SetRole(star, 5, Columns(0, 5, 5, 1));
  // Comes after the SetRole calls, because the scan order is written into roles that already
  // exist.
  for (int code : {36, 7, 5}) SeriesAlongColumns(star, code);
  Style(star, RGB(30, 30, 160), RGB(170, 190, 250), RGB(0, 0, 0));
  Axes(star, 0, 1, 0, 1);
  Draw(star, DrawStarCurve);
  drawn.push_back(2);

  // A folded parametric surface (a twisted band), colour-mapped, through
  // the page drawing's depth list.
  Panel(3, true);
  {
    const int n = 40, m = 8;
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < m; ++q) {
        // u goes once round the circle and v runs across the band from -0.5 to 0.5. The half angle
        // gives a half twist: at the last row the radius is 1 - v instead of 1 + v, so the ends
        // meet with their edges swapped.
        const double u = 6.2831853 * p / (n - 1), v = -0.5 + q / double(m - 1);
        const double r = 1 + v * std::cos(u / 2);
        WorksheetSetNumber(sheet, 0, p, q, r * std::cos(u));
        WorksheetSetNumber(sheet, 0, p, m + q, r * std::sin(u));
        WorksheetSetNumber(sheet, 0, p, 2 * m + q, v * std::sin(u / 2));
        // The sheet holds four blocks of m columns: x, y, z and, for role 49, the heights again.
        // They stay within -0.5 to 0.5, the span of the colour map's levels below.
        WorksheetSetNumber(sheet, 0, p, 3 * m + q, v * std::sin(u / 2));
      }
    HGLOBAL band = Curve(33, 0, 0, 50);
    SetRole(band, kRoleX, Columns(0, 0, n, m));
    SetRole(band, kRoleY, Columns(0, m, n, m));
    SetRole(band, kRoleZ, Columns(0, 2 * m, n, m));
    SetRole(band, 49, Columns(0, 3 * m, n, m));
    Style(band, RGB(40, 40, 40), RGB(200, 200, 200), RGB(0, 0, 0));
    {
      DataLock<CurveRecord> r(PageObjGetData(band));
      r->colorOptions = 0x02;
      DataLock<GraphRecord> g(PageObjGetData(graph));
      ColorMap map{};
      map.levels[0] = -0.5, map.levels[1] = 0, map.levels[2] = 0.5;
      map.colors[0] = RGB(40, 80, 220), map.colors[1] = RGB(60, 200, 90), map.colors[2] = RGB(230, 60, 40);
      map.levelCount = 3, map.blend = 1, map.bandStep = 0;
      std::memcpy(g->colorMap, &map, sizeof map);
    }
    Axes3D(band, -1.6, 1.6, -1.6, 1.6, -0.6, 0.6);
    // This renderer takes a depth list besides the context, so the steps are written out here
    // instead of calling Draw. The last call also frees the list, so depth must not be used after
    // it.
    void* depth = NewPageDepthList(doc);
    HGLOBAL context = CurveContextBuild(doc, band);
    DrawParametricSurface(static_cast<DepthList*>(depth), context, 0);
    CurveContextFree(context);
    SortDrawFreePageDepthList(depth);
    drawn.push_back(3);
  }

  // A histogram with its bell curve, and a 3-D one.
  for (int n : {4, 5}) {
    Panel(n, n == 5);
    const int bins = 10;
    for (int r = 0; r < bins; ++r) {
      const double t = (r - 4.5) / 2.0, bell = 20 * std::exp(-t * t / 2);
      // The counts are the bell curve moved by -2 to 2 and rounded, so bars and curve differ
      // visibly: at bin 5 the curve is 19.4 and the bar 17.
      WorksheetSetNumber(sheet, 0, r, 0, std::round(bell + (r * 7 % 5) - 2));
      WorksheetSetNumber(sheet, 0, r, 2, bell);
      for (int q = 0; q < 3; ++q) WorksheetSetNumber(sheet, 0, r, 5 + q, std::round(bell * (1 + 0.3 * q)));
    }
    HGLOBAL h = Curve(n == 4 ? 12 : 13, 0, 0, 80);
    {
      DataLock<CurveRecord> r(PageObjGetData(h));
      r->displayByte = n == 4 ? 0x05 : 0x01;
      r->lineMode = 2;
      r->boxDepth = 80;
      r->colorOptions = kIndexFillColors;
    }
    Style(h, RGB(20, 20, 20), RGB(120, 170, 230), RGB(0, 0, 0));
    if (n == 4) {
      SetRole(h, 34, Columns(0, 0, bins, 1));
      SetRole(h, 57, Columns(0, 2, bins, 1));
      Axes(h, -0.5, bins - 0.5, 0, 26);
      Draw(h, DrawHistogramBars);
    } else {
      SetRole(h, 35, Columns(0, 5, bins, 3));
      // Bins run along x, the three series along y and the counts along z.
      Axes3D(h, -0.5, bins - 0.5, -0.5, 2.5, 0, 30);
      Draw(h, DrawHistogramBars3D);
    }
    drawn.push_back(n);
  }

  // Error bars with wings, envelope and curve; column-error bars.
  Panel(6, false);
  for (int r = 0; r < 8; ++r) {
    const double y = 5 + 3 * std::sin(r * 0.8);
    // The order matches errRoles: x minimum, mean, maximum, deviation, then the same for y. The y
    // ranges are uneven on purpose of the modulos: row 5 reaches 1.8 below its mean and 1.5 above.
    const double v[8] = {r - 0.3, double(r), r + 0.3, 0.3, y - 1 - r % 3 * 0.4, y, y + 1 + r % 2 * 0.5, 1};
    for (int q = 0; q < 8; ++q) WorksheetSetNumber(sheet, 0, r, q, v[q]);
  }
  HGLOBAL err = Curve(21, 0x3F, 0, 4);
  const int errRoles[8] = {43, 33, 46, 40, 44, 34, 47, 41};
  for (int i = 0; i < 8; ++i) SetRole(err, errRoles[i], Columns(0, static_cast<int16_t>(i), 8, 1));
  Style(err, RGB(150, 30, 30), RGB(255, 255, 255), RGB(0, 0, 0));
  {
    DataLock<CurveRecord> r(PageObjGetData(err));
    r->lineMode = 1;
    r->symbolWord = static_cast<uint16_t>(kSymbolShape << kSymbolClassShift | 2);
    r->symbolSize = 10;
  }
  Axes(err, -1, 8, 0, 10);
  Draw(err, DrawErrorBars);
  drawn.push_back(6);

  Panel(7, false);
  Column(0, {4, 7, 5, 9, 6});
  Column(1, {3, 5, 6, 4, 8});
  // The sign of an error gives its direction from the column top: value 7 with error -1.5 ends at
  // 5.5. The highest end is 9 + 2 = 11, inside the axis.
  Column(2, {1, -1.5, 0.8, 2, -1});
  Column(3, {0.5, 1, -2, 1.5, 1});
  HGLOBAL ce = Curve(31, 0, 0, 70);
  // Two series: values in columns 0 and 1, errors in 2 and 3.
  SetRole(ce, 34, Columns(0, 0, 5, 2));
  SetRole(ce, 41, Columns(0, 2, 5, 2));
  {
    DataLock<CurveRecord> r(PageObjGetData(ce));
    // For this kind boxDepth is the whisker's width, in percent of its column's width.
    r->boxDepth = 40;
    r->colorOptions = kIndexFillColors;
  }
  Style(ce, RGB(0, 0, 0), RGB(240, 180, 60), RGB(0, 0, 0));
  Axes(ce, -0.5, 4.5, -2, 12);
  Draw(ce, [](HGLOBAL context, int side) { DrawColumnErrorBars(context, side); });
  drawn.push_back(7);

  // Notched boxes with their samples, and 3-D boxes.
  for (int n : {8, 9}) {
    Panel(n, n == 9);
    const int boxes = 4;
    for (int b = 0; b < boxes; ++b) {
      // The first seven values ascend and the eighth lies among them. Each further box is 0.8
      // higher, so the fourth tops out at 10.9, below the axis end of 12.
      const double stats[8] = {1, 3, 3.8, 4.5, 5.2, 6, 8.5, 4.6};
      for (int k = 0; k < 8; ++k) WorksheetSetNumber(sheet, 0, k, b, stats[k] + b * 0.8);
      // The modulo scatters the twelve samples over 0 to 5.7 above their base without a random
      // generator, so the picture is the same on each run.
      for (int j = 0; j < 12; ++j) WorksheetSetNumber(sheet, 0, j, 10 + b, 1.2 + b * 0.8 + (j * 37 % 70) / 10.0);
    }
    HGLOBAL bx = Curve(n == 8 ? 6 : 35, n == 8 ? 0x1F : 0x0F, 0, 60);
    SetRole(bx, 60, Columns(0, 0, 8, 1));
    SetRole(bx, 61, Columns(0, 0, 8, boxes));
    SetRole(bx, 34, Columns(0, 10, 12, boxes));
    {
      DataLock<CurveRecord> r(PageObjGetData(bx));
      r->boxDepth = 200;
      r->colorOptions = kIndexFillColors;
      r->symbolWord = static_cast<uint16_t>(kSymbolShape << kSymbolClassShift | 1);
      r->symbolSize = 6;
    }
    Style(bx, RGB(20, 20, 80), RGB(150, 200, 150), RGB(0, 0, 0));
    if (n == 8) {
      Axes(bx, -0.5, boxes - 0.5, 0, 12);
      Draw(bx, DrawBoxWhisker);
    } else {
      // Unlike the 3-D histogram, the values run along the second axis here, so 0 to 12 is the y
      // range.
      Axes3D(bx, -0.5, boxes - 0.5, 0, 12, -1, 1);
      Draw(bx, DrawBoxWhisker3D);
    }
    drawn.push_back(n);
  }

  // Ribbons with sides, smoothed.
  Panel(10, true);
  for (int r = 0; r < 12; ++r)
    for (int q = 0; q < 3; ++q) WorksheetSetNumber(sheet, 0, r, q, 4 + 3 * std::sin(r * 0.6 + q) + q);
  HGLOBAL rb = Curve(25, 0, 0, 60);
  SetRole(rb, kRoleZ, Columns(0, 0, 12, 3));
  {
    DataLock<CurveRecord> r(PageObjGetData(rb));
    r->lineMode = 2;
    r->colorOptions = kIndexFillColors;
  }
  Style(rb, RGB(30, 30, 30), RGB(90, 160, 220), RGB(0, 0, 0));
  Axes3D(rb, -0.5, 11.5, -0.5, 2.5, 0, 10);
  Draw(rb, DrawRibbonCurve);
  drawn.push_back(10);

  if (const char* folder = std::getenv("QDV_CURVES_PNG")) {
    const std::string path = std::string(folder) + "/stats_gallery.png";
    EXPECT_TRUE(win::test::SaveBitmapPng(bitmap, path)) << path;
  }
  std::vector<uint32_t> bits(size_t(kPanel) * kColumnsOfPanels * kPanel * kRowsOfPanels);
  // Rows come back from the top down, so panel rows count from the top here, unlike in the view
  // origin.
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size() * 4), bits.data());
  for (int n : drawn) {
    const int x0 = (n % kColumnsOfPanels) * kPanel, y0 = (n / kColumnsOfPanels) * kPanel;
    int inked = 0;
    for (int y = y0; y < y0 + kPanel; ++y)
      for (int x = x0; x < x0 + kPanel; ++x)
        inked += (bits[size_t(y) * kPanel * kColumnsOfPanels + x] & 0xFFFFFF) != 0xFFFFFF;
    // The threshold is 500 of a panel's 90000 pixels, so it catches a blank or nearly blank panel
    // but not a wrong shape. A failure does not stop the loop, so the remaining panels are still
    // checked.
    EXPECT_GT(inked, 500) << "panel " << n;
  }
  // The fixture goes before the page its output DC refers to, and the final SetUp gives the
  // framework's own TearDown something to take down.
  TearDown();
  ClosePage();
  SetUp();
}

}  // namespace
