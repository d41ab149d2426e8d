// The point editor's chart side on a line chart of 3 series x 10 points:
// the values it reads of a point (stacked, as a percentage, missing), the
// point nearest a page point, where a drag along the value axis puts the
// point and which number that is, and the marks' pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/GraphStyles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PointEdit.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "sheet/Worksheet.h"
#include "gfx/ViewMapping.h"
#include "base/HandleList.h"
#include "win/gdi.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

int Quiet(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

// The Y axis reads 0 to 100 over the plot's world -0.5 to 0.5, the view maps
// one world unit to 4000 twips across and 2000 up, about (5000, -3000).
constexpr double kYLow = 0.0, kYHigh = 100.0;
constexpr int kScaleX = 4000, kScaleY = 2000, kOriginX = 5000, kOriginY = -3000;

struct LineChart {
  LineChart() {
    RegisterCurveRoles();
    RegisterElementOverrides();
    ResetCurveVariables();
    win::SetMessageBoxHandler(Quiet);
    int index = 0;
    sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    DocAddWorksheet(doc, &index, sheet, "Spreadsheet1");
    // Row 0 the series names, column 0 the categories, B2:D11 the values.
    for (int c = 1; c <= 3; ++c) WorksheetSetText(sheet, 0, 0, c, c == 1 ? "North" : c == 2 ? "South" : "West");
    for (int r = 1; r <= 10; ++r) {
      char name[8] = "Cat";
      name[3] = static_cast<char>('0' + r % 10);
      WorksheetSetText(sheet, 0, r, 0, name);
      for (int c = 1; c <= 3; ++c) WorksheetSetNumber(sheet, 0, r, c, 10.0 * c + r);
    }
    GraphRecreateRecord where = {};
    GetDefaultGraphRect(doc, where.rect);
    HGLOBAL list = HGLOBAL();
    EXPECT_EQ(BuildGraphFromStyle(doc, IDS_STYLE_LINE_CHART, where, index, -1, -1, &list), 1);
    for (HGLOBAL n = list; n; n = HandleListNext(n)) {
      HGLOBAL o = HandleListItem(n);
      if (PageObjGetKind(o) == OBJ_GRAPH) graph = o;
      if (PageObjGetKind(o) == OBJ_CURVE) curve = o;
      if (PageObjGetKind(o) == OBJ_AXIS) axes.push_back(o);
    }
    HandleListRemove(&list, HGLOBAL());
    if (!curve) curve = AddCurveToGraph(graph, sheet, 0);
    {
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->view.angleX = g->view.angleY = g->view.angleZ = 0;
      g->view.flags = 0;
      g->view.scaleX = kScaleX;
      g->view.scaleY = kScaleY;
      g->view.originX = kOriginX;
      g->view.originY = kOriginY;
    }
    for (HGLOBAL axis : axes) {
      DataLock<AxisRecord> a(PageObjGetData(axis));
      if (a->axisType != kAxisRoleY) continue;
      a->scale = kScaleLinear;
      a->rangeStart = kYLow;
      a->rangeEnd = kYHigh;
      a->autoscale = 0;
      yAxis = axis;
    }
  }
  ~LineChart() {
    EndState();
    win::SetMessageBoxHandler(nullptr);
    delete doc;
  }
  // A state on the curve as editing starts it (no window).
  PointEditState* State() {
    handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PointEditState));
    s = static_cast<PointEditState*>(GlobalLock(handle));
    s->curve = curve;
    s->graph = graph;
    s->sheet = sheet;
    s->pointStep = 1;
    s->context = CurveContextBuild(doc, curve);
    s->curveData = GetCurveData(s->context, 0);
    ViewParams view;
    PageObjGetViewParams(graph, &view);
    GfxSetViewTransform(&view);
    s->savedView = AppView();
    return s;
  }
  void EndState() {
    if (!s) return;
    ReleaseCurveData(s->curveData);
    CurveContextFree(s->context);
    GlobalUnlock(handle);
    GlobalFree(handle);
    s = nullptr;
  }
  void SetCurveFlags(uint8_t flags) {
    DataLock<CurveRecord> c(PageObjGetData(curve));
    c->curveFlags = flags;
  }
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* sheet = nullptr;
  HGLOBAL graph = HGLOBAL(), curve = HGLOBAL(), yAxis = HGLOBAL();
  std::vector<HGLOBAL> axes;
  HGLOBAL handle = HGLOBAL();
  PointEditState* s = nullptr;
};

}  // namespace

// The values of a point: the series' own, summed over the series below it
// when stacked, a share of the point's total at 100 %; the point index where
// the kind has no X role; an unreadable cell or a negative index gives 0.
TEST(PointEdit, PointValuesFollowTheStacking) {
  LineChart c;
  WorksheetSetText(c.sheet, 0, 8, 2, "n/a");  // series 1, point 7
  PointEditState* s = c.State();
  struct Case {
    uint8_t flags;
    int32_t point;
    int series;
    int result;
    double x, y;
  } cases[] = {
      {0, 4, 1, 1, 4.0, 25.0},
      {0, 9, 2, 1, 9.0, 40.0},
      {kCurveStacked, 0, 2, 1, 0.0, 11.0 + 21.0 + 31.0},
      {kCurveStacked, 0, 0, 1, 0.0, 11.0},
      {kCurvePercent, 0, 1, 1, 0.0, 100.0 * 21.0 / 63.0},
      {0, 7, 1, 0, 7.0, 0.0},
      {0, -1, 0, 0, 0.0, 0.0},
      {0, 0, -1, 0, 0.0, 0.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "point " << k.point << " series " << k.series << " flags " << int(k.flags));
    c.SetCurveFlags(k.flags);
    double x = -1, y = -1, z = -1;
    EXPECT_EQ(GetEditPointXYZ(s, k.point, k.series, &x, &y, &z), k.result);
    EXPECT_DOUBLE_EQ(x, k.x);
    EXPECT_DOUBLE_EQ(y, k.y);
    EXPECT_EQ(z, 0.0);
  }
  double x, y, z;
  EXPECT_EQ(GetEditPointXYZ(nullptr, 0, 0, &x, &y, &z), 0);
  int kind, series, side;
  int32_t point;
  GetEditPointKey(nullptr, &kind, &series, &point, &side);
  EXPECT_EQ(std::vector<int>({kind, series, int(point), side}), std::vector<int>({-1, -1, -1, 0}));
}

TEST(PointEdit, EditableKinds) {
  for (int kind : {3, 6, 8, 17, 18, 19, 31, 35, -1}) EXPECT_FALSE(IsEditableCurveKind(kind)) << kind;
  for (int kind : {0, 1, 2, 4, 11, 30, 32, 33, 34}) EXPECT_TRUE(IsEditableCurveKind(kind)) << kind;
}

// Point p of series s lies at world (-0.5 + p/10, -0.5 + v/100), v = 10(s+1) + p + 1,
// projected to (5000 + trunc(4000 wx), -3000 + trunc(2000 wy)): point 0 of
// the three series at y -3780, -3580, -3380.
TEST(PointEdit, TheNearestPointByTheSumOfDistances) {
  LineChart c;
  PointEditState* s = c.State();
  RefreshEditPoint(s);
  EXPECT_EQ(s->mark.x, 3000);
  EXPECT_EQ(s->mark.y, -3780);
  EXPECT_EQ(s->base.y, -3000);
  EXPECT_EQ(s->dragMode, kDrawModeY);
  EXPECT_STREQ(s->categoryText, "Cat1");
  EXPECT_STREQ(s->seriesText, "North");
  EXPECT_EQ(PointEditCell().row, 1);
  EXPECT_EQ(PointEditCell().column, 1);
  struct Case {
    POINT page;
    int series;
    int32_t point;
  } cases[] = {
      {{3000, -3680}, 0, 0},                         // 100 from series 0 and 1: the first wins
      {{3010, -3590}, 1, 0}, {{6590, -3205}, 2, 9},  // point 9 of series 2 at (6600, -3200)
      {{20000, 9000}, 2, 9}, {{3790, -3540}, 1, 2},  // (3800, -3540): series 1, point 2
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.page.x << ", " << k.page.y);
    int16_t series = -1;
    int32_t point = -1;
    ASSERT_TRUE(NearestEditPoint(s, k.page, &series, &point));
    EXPECT_EQ(series, k.series);
    EXPECT_EQ(point, k.point);
  }
  EXPECT_EQ(EditAxesLockDepth(), 0);
}

// A drag along Y: t = (page y - base y) x 2000 / 2000^2 is the new world y,
// the value 100 (t + 0.5). Past the end of an axis whose range crosses 0 on a
// log scale, or with no extent on the page, the value stays.
TEST(PointEdit, ADragTakesTheValueUnderThePointer) {
  LineChart c;
  PointEditState* s = c.State();
  s->currentPoint = 5;
  s->currentSeries = 1;
  RefreshEditPoint(s);
  ASSERT_EQ(s->mark.y, -3000 + static_cast<int>(2000 * (-0.5 + 26 / 100.0)));
  LockEditAxes(s);
  POINT mark{};
  double value = -7;
  ASSERT_TRUE(DragTarget(s, POINT{s->mark.x + 33, -3400}, &mark, &value));
  EXPECT_DOUBLE_EQ(value, 30.0);
  EXPECT_EQ(mark.x, s->mark.x);  // only y moves
  EXPECT_EQ(mark.y, -3400);
  ASSERT_TRUE(DragTarget(s, POINT{0, -1500}, &mark, &value));
  EXPECT_DOUBLE_EQ(value, 125.0);
  UnlockEditAxes();
  {
    DataLock<AxisRecord> a(PageObjGetData(c.yAxis));
    a->scale = kScaleLog;
    a->rangeStart = -1.0;
  }
  LockEditAxes(s);
  value = -7;
  EXPECT_FALSE(DragTarget(s, POINT{0, -2100}, &mark, &value));
  EXPECT_EQ(value, -7);
  UnlockEditAxes();
  s->savedView.myy = s->savedView.myx = 0;
  EXPECT_FALSE(DragTarget(s, POINT{0, -2000}, &mark, &value));
  EXPECT_EQ(value, -7);
}

// The cross-hair at page (3000, -3000) on a view with its origin at (0, 0)
// is at pixel (200, 200): 400-twip arms (26 pixels) and a 75-twip box,
// inverted, and gone again when drawn twice. A band segment from a fixed
// point to the current one moves its current end with the mark.
TEST(PointEdit, MarksInvertAndEraseThemselves) {
  ReadDisplayResolution();
  SetCurrentViewValues(1, 1, 0, 0);
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateBitmap(400, 400, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 400, 400};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  PointEditState s{};
  s.mark = s.markOrigin = POINT{3000, -3000};
  DrawPointCrossHair(dc, &s);
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  EXPECT_EQ(GetPixel(dc, 180, 200), black);
  EXPECT_EQ(GetPixel(dc, 200, 222), black);
  EXPECT_EQ(GetPixel(dc, 200, 176), black);
  EXPECT_EQ(GetPixel(dc, 230, 200), white);
  EXPECT_EQ(GetPixel(dc, 203, 197), black);  // inside the box
  EXPECT_EQ(GetPixel(dc, 210, 210), white);
  DrawPointCrossHair(dc, &s);
  for (POINT p : {POINT{180, 200}, POINT{200, 222}, POINT{203, 197}}) EXPECT_EQ(GetPixel(dc, p.x, p.y), white);

  // A segment from (1500, -1500) fixed to the mark, the mark dragged 1500 twips down.
  s.points[0] = POINT{3000, -3000};
  s.points[1] = POINT{1500, -1500};
  s.fixedFlags[1] = 1;
  s.commands[0] = kBandPoint;
  s.commands[1] = kBandPointToo;
  s.commands[2] = kBandPolyline;
  s.bandPointCount = 2;
  s.bandCommandCount = 3;
  s.mark = POINT{3000, -4500};
  DrawPointEditBand(dc, &s);
  EXPECT_EQ(GetPixel(dc, 110, 120), black);  // near the fixed end
  EXPECT_EQ(GetPixel(dc, 150, 200), black);  // half way to (200, 300)
  EXPECT_EQ(GetPixel(dc, 150, 150), white);  // half way to where the mark was
  DrawPointEditBand(dc, &s);
  EXPECT_EQ(GetPixel(dc, 150, 200), white);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}
