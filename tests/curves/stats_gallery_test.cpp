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
#include "curves/DepthList.h"
#include "curves/ParametricSurface.h"
#include "curves/StarPlot.h"
#include "curves/StockChart.h"
#include "gfx/ColorMap.h"
#include "gfx/LineStylePool.h"
#include "shell/services/FillBitmaps.h"
#include "tests/curves/GraphFixture.h"
#include "win/test/Png.h"

namespace {

constexpr int kPanel = 300, kColumnsOfPanels = 4, kRowsOfPanels = 3, kTwips = 15;

class StatsGalleryTest : public GraphTest {
 protected:
  void SetUp() override {
    static bool loaded = LoadFillBitmaps() > 0;  // kept for the program's life
    (void)loaded;
    GraphTest::SetUp();
  }
  void OpenPage() {
    page = CreateCompatibleDC(HDC());
    bitmap = CreateBitmap(kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels, 1, 32, nullptr);
    old = HBITMAP(SelectObject(page, bitmap));
    RECT all{0, 0, kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels};
    FillRect(page, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetMapMode(page, MM_ANISOTROPIC);
    SetWindowExt(page, kTwips * kPanel * kColumnsOfPanels, -kTwips * kPanel * kRowsOfPanels);
    SetViewportExt(page, kPanel * kColumnsOfPanels, kPanel * kRowsOfPanels);
    SetViewportOrg(page, 0, kPanel * kRowsOfPanels);
  }
  void ClosePage() {
    SelectObject(page, old);
    DeleteObject(bitmap);
    DeleteDC(page);
  }
  void Panel(int n, bool turned) {
    TearDown();
    SetUp();
    AppDrawContext().outputDC = page;
    GfxBeginDrawing(0);
    ViewParams view{};
    view.originX = kTwips * ((n % kColumnsOfPanels) * kPanel + kPanel / 2);
    view.originY = kTwips * ((kRowsOfPanels - 1 - n / kColumnsOfPanels) * kPanel + kPanel / 2);
    view.scaleX = view.scaleY = view.scaleZ = kTwips * kPanel * 2 / 3;
    if (turned) view.angleX = 25, view.angleY = 30, view.flags = VP_3D;
    GfxSetViewTransform(&view);
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->view.scaleX = g->view.scaleY = view.scaleX;
  }
  void SeriesAlongColumns(HGLOBAL c, int code) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    RoleAt(roles, FindById(code, RoleKey::RoleCode, roles))->scanFlags =
        static_cast<uint8_t>(ScanDim::Rows) | static_cast<uint8_t>(ScanDim::Columns) << kScanSeriesShift;
  }
  int Line(COLORREF color, int width = 0) {
    return LineStylePoolFindOrAdd(1, PS_SOLID, width, color, doc->lineStyles.get());
  }
  void Style(HGLOBAL c, COLORREF line, COLORREF fill, COLORREF second) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->attrs.lineStyle = static_cast<uint8_t>(Line(line));
    r->attrs.fillStyle = static_cast<uint8_t>(DocFillStyleWithColor(doc, 0, fill));
    r->attrs.secondColor = second;
    r->attrs.shadowColor = RGB(60, 60, 60);
  }
  HDC page;
  HBITMAP bitmap, old;
};

TEST_F(StatsGalleryTest, EveryKindDrawsOnAPage) {
  TearDown();
  OpenPage();
  SetUp();
  std::vector<int> drawn;

  // Hi-lo-close and candlesticks, gains and losses.
  for (int n : {0, 1}) {
    Panel(n, false);
    for (int r = 0; r < 12; ++r) {
      const double mid = 20 + 6 * std::sin(r * 0.7) + r * 0.5;
      const double open = mid + ((r * 7) % 5 - 2), close = mid - ((r * 3) % 5 - 2);
      const double v[] = {double(r), std::max(open, close) + 2, std::min(open, close) - 2, open, close};
      for (int c = 0; c < 5; ++c) WorksheetSetNumber(sheet, 0, r, c, v[c]);
    }
    HGLOBAL c = Curve(n == 0 ? 8 : 36, 0x07, 0, 50);
    const int codes[] = {33, 47, 44, 62, 63};
    for (int i = 0; i < 5; ++i) SetRole(c, codes[i], Columns(0, static_cast<int16_t>(i), 12, 1));
    Style(c, RGB(0, 110, 0), RGB(80, 200, 90), RGB(210, 30, 30));
    Axes(c, -1, 12, 5, 35);
    Draw(c, n == 0 ? DrawHiLoClose : DrawCandlesticks);
    drawn.push_back(n);
  }

  // Stars with the key, framed, spoke labels on the key.
  Panel(2, false);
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
        const double u = 6.2831853 * p / (n - 1), v = -0.5 + q / double(m - 1);
        const double r = 1 + v * std::cos(u / 2);
        WorksheetSetNumber(sheet, 0, p, q, r * std::cos(u));
        WorksheetSetNumber(sheet, 0, p, m + q, r * std::sin(u));
        WorksheetSetNumber(sheet, 0, p, 2 * m + q, v * std::sin(u / 2));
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
    void* depth = NewPageDepthList(doc);
    HGLOBAL context = CurveContextBuild(doc, band);
    DrawParametricSurface(static_cast<DepthList*>(depth), context, 0);
    CurveContextFree(context);
    SortDrawFreePageDepthList(depth);
    drawn.push_back(3);
  }

  if (const char* folder = std::getenv("QDV_CURVES_PNG")) {
    const std::string path = std::string(folder) + "/stats_gallery.png";
    EXPECT_TRUE(win::test::SaveBitmapPng(bitmap, path)) << path;
  }
  std::vector<uint32_t> bits(size_t(kPanel) * kColumnsOfPanels * kPanel * kRowsOfPanels);
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size() * 4), bits.data());
  for (int n : drawn) {
    const int x0 = (n % kColumnsOfPanels) * kPanel, y0 = (n / kColumnsOfPanels) * kPanel;
    int inked = 0;
    for (int y = y0; y < y0 + kPanel; ++y)
      for (int x = x0; x < x0 + kPanel; ++x)
        inked += (bits[size_t(y) * kPanel * kColumnsOfPanels + x] & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, 500) << "panel " << n;
  }
  TearDown();
  ClosePage();
  SetUp();
}

}  // namespace
