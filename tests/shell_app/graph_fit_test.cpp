// New graphs fit their data: every value axis of a graph built from a style
// autoscales to data far beyond the templates' 0 to 10, with tidy steps,
// except the polar angle's fixed 0 to 360; a change of the data moves the
// automatic limits and leaves the fixed ones alone.
#include <cmath>
#include <cstring>
#include <vector>

#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "base/AppState.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "res/graphdlg.h"
#include "sheet/Worksheet.h"
#include "shell/ChartEditing.h"
#include "shell/FrameProcs.h"
#include "shell/PageRender.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel/DataLock.h"
#include "win/windows.h"

namespace {

using GraphFitTest = AppTest;

HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

// Names in row 1; 1 to 10 down A, 3x^2 + 40 (43 to 340) down B,
// 10x + 60 (70 to 160) down C and 5x + 200 (205 to 250) down D.
Worksheet* DataSheet(ChartDoc* doc, int* index) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  const char* names[] = {"X", "Square", "Line", "Slope"};
  for (int c = 0; c < 4; ++c) WorksheetSetText(ws, 0, 0, c, names[c]);
  for (int x = 1; x <= 10; ++x) {
    WorksheetSetNumber(ws, 0, x, 0, x);
    WorksheetSetNumber(ws, 0, x, 1, 3 * x * x + 40);
    WorksheetSetNumber(ws, 0, x, 2, 10 * x + 60);
    WorksheetSetNumber(ws, 0, x, 3, 5 * x + 200);
  }
  return DocAddWorksheet(doc, index, ws, "Data") ? ws : nullptr;
}

struct Limits {
  double start, end, step;
  uint8_t autoscale;
};

// The axis of a role in the graph's group.
HGLOBAL AxisOfRole(ChartDoc* doc, HGLOBAL graph, int role) {
  const int index = DocObjectIndex(doc, graph);
  for (int i = index + 1; i <= DocGroupEnd(doc, index); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_AXIS) continue;
    DataLock<AxisRecord> a(PageObjGetData(o));
    if (a->axisType == role) return o;
  }
  ADD_FAILURE() << "no axis of role " << role;
  return HGLOBAL();
}

// The limits of that axis, as drawn last.
Limits AxisLimits(ChartDoc* doc, HGLOBAL graph, int role) {
  DataLock<AxisRecord> a(PageObjGetData(AxisOfRole(doc, graph, role)));
  if (!a) return {};
  return {a->rangeStart, a->rangeEnd, a->majorStep, a->autoscale};
}

HGLOBAL BuildAndDraw(ChartDoc* doc, int style, int sheet_index) {
  GraphRecreateRecord where = {};
  GetDefaultGraphRect(doc, where.rect);
  HGLOBAL list = HGLOBAL();
  if (BuildGraphFromStyle(doc, style, where, sheet_index, -1, -1, &list) != 1) return HGLOBAL();
  HGLOBAL graph = HandleListItem(list);
  HandleListRemove(&list, HGLOBAL());
  DeleteObject(RenderGraphToBitmap(DocObjectIndex(doc, graph), 320, 240));
  return graph;
}

// Holds [low, high] with a step that divides the range into 2 to 12 whole
// steps.
void ExpectFits(const Limits& l, double low, double high) {
  EXPECT_LT(l.start, l.end) << "limits the right way round";
  EXPECT_LE(l.start, low);
  EXPECT_GE(l.end, high);
  ASSERT_GT(l.step, 0);
  const double steps = (l.end - l.start) / l.step;
  EXPECT_NEAR(steps, std::round(steps), 1e-9);
  EXPECT_GE(steps, 2);
  EXPECT_LE(steps, 12);
  EXPECT_LT(l.end - l.start, 3 * (high - low)) << "the range is near the data's";
}

struct Fit {
  int style, role;
  double low, high;
};

// The data each style's value axis shows from the sheet above.
const Fit kFits[] = {
    {IDS_STYLE_LINE_CHART, kAxisRoleY, 43, 340},
    {IDS_STYLE_COLUMN_CHART, kAxisRoleY, 43, 340},
    {IDS_STYLE_BAR_CHART, kAxisRoleX, 43, 340},
    {IDS_STYLE_X_Y_PLOT, kAxisRoleX, 1, 10},
    {IDS_STYLE_X_Y_PLOT, kAxisRoleY, 43, 340},
    {IDS_STYLE_SCATTER_PLOT, kAxisRoleX, 43, 340},
    {IDS_STYLE_SCATTER_PLOT, kAxisRoleY, 70, 160},
    {IDS_STYLE_ERROR_BAR_PLOT, kAxisRoleY, 43, 340},
    {IDS_STYLE_BOX_WHISKER_PLOT, kAxisRoleY, 43, 340},
    {IDS_STYLE_POLAR_PLOT, kAxisRolePolarRadius, 43, 340},
    {IDS_STYLE_COLUMN_CHART_OBLIQUE_3D, kAxisRoleZ, 43, 340},
    {IDS_STYLE_COLUMN_CHART_FRONT_FACING_3D, kAxisRoleY, 43, 340},
    {IDS_STYLE_RIBBON_CHART_3D, kAxisRoleZ, 43, 340},
    {IDS_STYLE_BAR_CHART_3D, kAxisRoleX, 43, 340},
    {IDS_STYLE_SCATTER_PLOT_3D, kAxisRoleX, 43, 340},
    {IDS_STYLE_SCATTER_PLOT_3D, kAxisRoleY, 70, 160},
    {IDS_STYLE_SCATTER_PLOT_3D, kAxisRoleZ, 205, 250},
    {IDS_STYLE_TRAJECTORY_PLOT_3D, kAxisRoleX, 1, 10},
    {IDS_STYLE_TRAJECTORY_PLOT_3D, kAxisRoleY, 43, 340},
    {IDS_STYLE_TRAJECTORY_PLOT_3D, kAxisRoleZ, 70, 160},
};

TEST_F(GraphFitTest, NewGraphsFitTheirData) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    NoteCurrentChart(FirstChart());
    ChartDoc* doc = PageWindowDoc(AppCurrentChart());
    int sheet_index = 0;
    ASSERT_TRUE(DataSheet(doc, &sheet_index));
    for (const Fit& f : kFits) {
      SCOPED_TRACE(testing::Message() << "style " << f.style << " role " << f.role);
      HGLOBAL graph = BuildAndDraw(doc, f.style, sheet_index);
      ASSERT_TRUE(graph);
      ExpectFits(AxisLimits(doc, graph, f.role), f.low, f.high);
    }
    // The polar angle keeps its whole turn by 45 degrees.
    HGLOBAL polar = BuildAndDraw(doc, IDS_STYLE_POLAR_PLOT, sheet_index);
    const Limits angle = AxisLimits(doc, polar, kAxisRolePolarAngle);
    EXPECT_EQ(angle.autoscale, 0);
    EXPECT_EQ(angle.start, 0);
    EXPECT_EQ(angle.end, 360);
    EXPECT_EQ(angle.step, 45);
    DocSetModified(doc, 0);
  });
}

// A value that leaves the range widens it; a maximum the user fixed stays
// through later changes while the minimum still follows.
TEST_F(GraphFitTest, AutomaticLimitsFollowTheDataAndFixedOnesStay) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    NoteCurrentChart(FirstChart());
    ChartDoc* doc = PageWindowDoc(AppCurrentChart());
    int sheet_index = 0;
    Worksheet* sheet = DataSheet(doc, &sheet_index);
    HGLOBAL graph = BuildAndDraw(doc, IDS_STYLE_LINE_CHART, sheet_index);
    ASSERT_TRUE(graph);
    const int index = DocObjectIndex(doc, graph);
    auto redraw = [&] { DeleteObject(RenderGraphToBitmap(index, 320, 240)); };
    auto change_b3 = [&](double v) {
      WorksheetSetNumber(sheet, 0, 2, 1, v);
      NotifySheetChanged(doc, sheet, 1);
      redraw();
    };
    change_b3(900);
    ExpectFits(AxisLimits(doc, graph, kAxisRoleY), 43, 900);
    change_b3(52);
    ExpectFits(AxisLimits(doc, graph, kAxisRoleY), 43, 340);

    // The user fixes the maximum at 1000.
    {
      DataLock<AxisRecord> a(PageObjGetData(AxisOfRole(doc, graph, kAxisRoleY)));
      a->autoscale &= ~kAutoMax;
      a->rangeEnd = 1000;
    }
    change_b3(-250);
    const Limits fixed = AxisLimits(doc, graph, kAxisRoleY);
    EXPECT_EQ(fixed.end, 1000);
    EXPECT_LE(fixed.start, -250);
    EXPECT_GT(fixed.start, -500);
    change_b3(2000);
    EXPECT_EQ(AxisLimits(doc, graph, kAxisRoleY).end, 1000) << "a fixed maximum stays below the data";
    DocSetModified(doc, 0);
  });
}

// A new line chart's eight handles stand on the page around what it drew,
// where the user sees them.
TEST_F(GraphFitTest, ANewLineChartsHandlesStandOnThePage) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    HWND chart = FirstChart();
    NoteCurrentChart(chart);
    ChartDoc* doc = PageWindowDoc(chart);
    int sheet_index = 0;
    ASSERT_TRUE(DataSheet(doc, &sheet_index));
    GraphRecreateRecord where = {};
    GetDefaultGraphRect(doc, where.rect);
    HGLOBAL list = HGLOBAL();
    ASSERT_EQ(BuildGraphFromStyle(doc, IDS_STYLE_LINE_CHART, where, sheet_index, -1, -1, &list), 1);
    HGLOBAL graph = HandleListItem(list);
    HandleListRemove(&list, HGLOBAL());
    InvalidatePage(chart);
    UpdateWindow(PageDrawWindow(chart));
    PrintSetup page;
    std::memcpy(&page, &doc->pageSetup, sizeof page);
    const int width = page.width - page.left - page.right, height = page.height - page.top - page.bottom;
    ObjectLock o(graph);
    ASSERT_TRUE(o);
    const int handles = o->hitCount;
    ASSERT_EQ(handles, 8);
    for (int i = 0; i < handles; ++i) {
      HitRecord h;
      std::memcpy(&h, &o.Hits()[i], sizeof h);  // the records are packed
      SCOPED_TRACE(i);
      const int x = h.x, y = h.y;
      EXPECT_GE(x, 0);
      EXPECT_LE(x, width);
      EXPECT_LE(y, 0);
      EXPECT_GE(y, -height);
    }
    DocSetModified(doc, 0);
  });
}

}  // namespace
