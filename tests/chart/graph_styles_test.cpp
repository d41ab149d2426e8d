// Graphs built from styles: every style row against its tables, the view
// arithmetic, the style names of graphs, type changes, and what a failing
// build leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "sheet/Worksheet.h"
#include "base/HandleList.h"
#include "win/base/Faults.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

struct Doc {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Doc() {
    int index = 0;
    DocAddWorksheet(doc, &index, WorksheetCreate(nullptr, kNoDataFile, 1), "Spreadsheet1");
  }
  ~Doc() { delete doc; }
};

GraphRecreateRecord DefaultPlace(ChartDoc* doc) {
  GraphRecreateRecord r = {};
  GetDefaultGraphRect(doc, r.rect);
  return r;
}

std::vector<HGLOBAL> Items(HGLOBAL list) {
  std::vector<HGLOBAL> out;
  for (HGLOBAL n = list; n; n = HandleListNext(n)) out.push_back(HandleListItem(n));
  return out;
}

// Style id, graph type, axis types, curve kinds of the source and processed
// sides, filled, curve style byte, processing kind: the style list's rows
// read through their style records.
struct StyleCase {
  int styleId, graphType, axisCount;
  std::vector<int> axisTypes;
  int sourceKind, processedKind, filled, styleByte, processKind;
};
const StyleCase kStyles[] = {
    {1200, 7, 2, {0, 1}, 0, 0, 1, 1, 0},                                    // Area chart
    {1201, 7, 2, {0, 1}, 1, 1, 1, 1, 0},                                    // Bar chart
    {1202, 7, 2, {0, 1}, 15, 15, 1, 1, 0},                                  // Bubble chart
    {1212, 7, 2, {0, 1}, 36, 36, 1, 1, 0},                                  // Candlestick chart
    {1203, 7, 2, {0, 1}, 2, 2, 1, 1, 0},                                    // Column chart
    {1204, 7, 2, {0, 1}, 7, 7, 1, 1, 0},                                    // Gantt chart
    {1205, 11, 2, {0, 1}, 15, 15, 1, 1, 0},                                 // Group map
    {1206, 7, 2, {0, 1}, 8, 8, 1, 1, 0},                                    // Hi-lo-close chart
    {1207, 7, 2, {0, 1}, 0, 0, 0, 1, 0},                                    // Line chart
    {1208, 7, 2, {0, 1}, 5, 5, 1, 1, 0},                                    // Pie-bubbles
    {1209, 1, 0, {}, 3, 3, 1, 1, 0},                                        // Pie chart
    {1210, 3, 2, {4, 3}, 0, 0, 1, 5, 0},                                    // Spider plot
    {1211, 7, 0, {}, 17, 17, 0, 1, 0},                                      // Table chart
    {1220, 13, 2, {0, 1}, 23, 23, 1, 1, 0},                                 // Bar chart 3-D
    {1221, 2, 2, {0, 1}, 15, 15, 1, 1, 0},                                  // Bubble chart 3-D
    {1222, 8, 3, {0, 1, 2}, 24, 24, 1, 1, 0},                               // Column chart (oblique) 3-D
    {1223, 12, 2, {0, 1}, 15, 15, 1, 1, 0},                                 // Group map 3-D
    {1224, 2, 2, {0, 1}, 5, 5, 1, 1, 0},                                    // Pie-bubbles 3-D
    {1225, 2, 0, {}, 3, 3, 1, 1, 0},                                        // Pie chart 3-D
    {1226, 8, 3, {0, 1, 2}, 25, 25, 1, 1, 0},                               // Ribbon chart 3-D
    {1227, 13, 2, {0, 1}, 26, 26, 1, 1, 0},                                 // Column chart (front-facing) 3-D
    {1230, 7, 2, {0, 1}, 6, 6, 1, 1, 0},                                    // Box-whisker plot (no processing)
    {1239, 7, 2, {0, 1}, 6, 6, 1, 1, 6},                                    // Box-whisker plot
    {1231, 7, 2, {0, 1}, 31, 31, 1, 5, 0},                                  // Column-error plot
    {1232, 7, 2, {0, 1}, 21, 21, 0, 1, 0},                                  // Error-bar plot (no processing)
    {1240, 7, 2, {0, 1}, 21, 21, 0, 1, 7},                                  // Error-bar plot
    {1233, 7, 2, {0, 1}, 12, 12, 1, 1, 0},                                  // Histogram (no processing)
    {1238, 7, 2, {0, 1}, 10, 12, 1, 1, 4},                                  // Histogram
    {1234, 10, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 18, 18, 0, 1, 0},  // Linked-scatter plot
    {1235, 7, 2, {0, 1}, 14, 14, 1, 1, 0},                                  // Pareto chart (no processing)
    {1241, 7, 2, {0, 1}, 14, 14, 1, 1, 8},                                  // Pareto chart
    {1236, 7, 2, {0, 1}, 10, 10, 1, 1, 0},                                  // Scatter plot
    {1237, 7, 0, {}, 19, 19, 0, 5, 0},                                      // Star plot
    {1249, 13, 2, {0, 1}, 35, 35, 1, 1, 0},                                 // Box-whisker plot (no processing) 3-D
    {1248, 13, 2, {0, 1}, 35, 35, 1, 1, 6},                                 // Box-whisker plot 3-D
    {1245, 8, 3, {0, 1, 2}, 13, 13, 1, 1, 0},                               // Histogram (no processing) 3-D
    {1246, 8, 3, {0, 1, 2}, 20, 13, 1, 1, 4},                               // Histogram 3-D
    {1247, 8, 3, {0, 1, 2}, 20, 20, 1, 1, 0},                               // Scatter plot 3-D
    {1250, 7, 2, {0, 1}, 11, 16, 0, 0, 2},                                  // Contour plot
    {1257, 7, 2, {0, 1}, 16, 16, 0, 0, 0},                                  // Contour plot (no processing)
    {1251, 3, 2, {4, 3}, 4, 4, 0, 5, 0},                                    // Polar plot
    {1252, 5, 2, {5, 6}, 4, 4, 0, 5, 0},                                    // Smith chart
    {1253, 7, 2, {0, 1}, 11, 11, 1, 0, 0},                                  // Spectral plot
    {1254, 7, 2, {0, 1}, 9, 9, 1, 1, 0},                                    // Vector plot
    {1255, 7, 2, {0, 1}, 4, 4, 0, 5, 0},                                    // X-Y plot
    {1256, 7, 2, {0, 1}, 32, 32, 0, 5, 0},                                  // Paired x-y plot
    {1260, 4, 3, {4, 3, 2}, 22, 22, 0, 1, 0},                               // Polar plot 3-D
    {1268, 8, 3, {0, 1, 2}, 28, 28, 1, 0, 0},                               // Contour plot from curves 3-D
    {1261, 8, 3, {0, 1, 2}, 11, 28, 1, 0, 2},                               // Shadow-contour plot 3-D
    {1262, 6, 3, {5, 6, 2}, 22, 22, 0, 1, 0},                               // Smith chart 3-D
    {1263, 8, 3, {0, 1, 2}, 11, 11, 1, 0, 0},                               // Surface plot from matrix 3-D
    {1264, 8, 3, {0, 1, 2}, 22, 11, 1, 0, 5},                               // Surface plot from triplets 3-D
    {1265, 8, 3, {0, 1, 2}, 22, 22, 0, 1, 0},                               // Trajectory plot 3-D
    {1266, 8, 3, {0, 1, 2}, 29, 29, 1, 1, 0},                               // Vector plot 3-D
    {1267, 8, 3, {0, 1, 2}, 33, 33, 1, 0, 0},                               // Parametric surface plot 3-D
};

TEST(GraphStyles, EveryStyleBuildsItsGraphAxesAndCurve) {
  for (const StyleCase& c : kStyles) {
    Doc d;
    HGLOBAL list;
    ASSERT_TRUE(BuildGraphFromStyle(d.doc, c.styleId, DefaultPlace(d.doc), 0, -1, -1, &list)) << c.styleId;
    std::vector<HGLOBAL> made = Items(list);
    ASSERT_EQ(made.size(), static_cast<size_t>(c.axisCount + 2)) << c.styleId;
    EXPECT_EQ(DocObjectTotal(d.doc), c.axisCount + 2);
    {
      DataLock<GraphRecord> g(PageObjGetData(made[0]));
      EXPECT_EQ(+g->graphType, c.graphType) << c.styleId;
      EXPECT_EQ(+g->cubeLimit, 1);
      EXPECT_EQ(+g->frameThickness, 480);
      EXPECT_EQ(g->overlayGrid, c.filled && !(g->view.flags & VP_3D) ? 1 : 0) << c.styleId;
    }
    for (int i = 0; i < c.axisCount; ++i) {
      ASSERT_EQ(PageObjGetKind(made[1 + i]), OBJ_AXIS);
      DataLock<AxisRecord> a(PageObjGetData(made[1 + i]));
      EXPECT_EQ(+a->axisType, c.axisTypes[i]) << c.styleId << " axis " << i;
      // Along the whole plot cube.
      double origin = a->worldOrigin, length = a->worldLength;
      EXPECT_EQ(origin, -0.5) << c.styleId << " axis " << i;
      EXPECT_EQ(length, 1.0) << c.styleId << " axis " << i;
    }
    HGLOBAL curve = made.back();
    ASSERT_EQ(PageObjGetKind(curve), OBJ_CURVE);
    DataLock<CurveRecord> r(PageObjGetData(curve));
    EXPECT_EQ(+r->curveKind[0], c.sourceKind) << c.styleId;
    EXPECT_EQ(+r->curveKind[1], c.processedKind) << c.styleId;
    EXPECT_EQ((r->attrs.flags & SA_FILLED) ? 1 : 0, c.filled) << c.styleId;
    EXPECT_EQ(+r->areaMode, c.styleByte) << c.styleId;
    EXPECT_EQ(+r->processKind, c.processKind) << c.styleId;
    EXPECT_EQ(+r->sheet[0], 1);
    HandleListRemove(&list, HGLOBAL());
  }
}

// A line chart's curve: kind 0, not stacked, lines and symbols shown, axes
// assigned, the label and symbol words of the style.
TEST(GraphStyles, ALineCurveTakesTheStyleDefaults) {
  Doc d;
  HGLOBAL list;
  ASSERT_TRUE(BuildGraphFromStyle(d.doc, IDS_STYLE_LINE_CHART, DefaultPlace(d.doc), 0, -1, -1, &list));
  DataLock<CurveRecord> c(PageObjGetData(Items(list).back()));
  EXPECT_EQ(+c->curveFlags, 0x04);
  EXPECT_EQ(+c->axisNumber[0], 1);
  EXPECT_EQ(+c->colorOptions, 0x0C);
  EXPECT_EQ(+c->symbolWidth, 75);
  EXPECT_EQ(+c->boxDepth, 30);
  EXPECT_EQ(+c->lineMode, 1);
  EXPECT_EQ(+c->labelDistance, 16);
  EXPECT_EQ(+c->symbolSize, 24);
  EXPECT_EQ(+c->attrs.secondColor, 0xFF0000u);
  HandleListRemove(&list, HGLOBAL());
}

TEST(GraphStyles, ViewsFitTheRectangle) {
  const int32_t rect[4] = {1000, 2000, 5000, -1000};  // 4000 x 3000
  ViewParams v = {};
  FitViewToRect(rect, &v, 2, 2, 1);
  EXPECT_EQ(+v.scaleX, 3000);
  EXPECT_EQ(+v.scaleY, 3000);
  EXPECT_EQ(+v.scaleZ, 1500);
  EXPECT_EQ(+v.originX, 3000);
  EXPECT_EQ(+v.originY, 500);
  EXPECT_EQ(+v.perspective, 12000);
  FitViewToRect(rect, &v, 1, 1, 1);
  EXPECT_EQ(+v.scaleX, 3000);
  EXPECT_EQ(+v.scaleZ, 3000);
  const int32_t tall[4] = {0, 4000, 1000, 0};
  FitViewToRect(tall, &v, 2, 2, 1);
  EXPECT_EQ(+v.scaleX, 1000);
  EXPECT_EQ(+v.scaleY, 1000);

  Doc d;
  int32_t r[4];
  GetDefaultGraphRect(d.doc, r);  // a 15840 x 12240 page
  EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{3600, -3240, 12240, -9000}));
}

// A zero width on either side keeps the scales as built.
TEST(GraphStyles, RescalingByAZeroWidthKeepsTheScales) {
  Doc d;
  HGLOBAL list;
  ASSERT_TRUE(BuildGraphFromStyle(d.doc, IDS_STYLE_LINE_CHART, DefaultPlace(d.doc), 0, -1, -1, &list));
  HGLOBAL graph = HandleListItem(list);
  ViewParams before, after;
  PageObjGetViewParams(graph, &before);
  RescaleGraphView(graph, 4000, 0);
  RescaleGraphView(graph, 0, 4000);
  PageObjGetViewParams(graph, &after);
  EXPECT_EQ(+after.scaleX, +before.scaleX);
  EXPECT_EQ(+after.scaleY, +before.scaleY);
  RescaleGraphView(graph, 4320, 8640);
  PageObjGetViewParams(graph, &after);
  EXPECT_EQ(+after.scaleX, +before.scaleX / 2);
  HandleListRemove(&list, HGLOBAL());
}

// The tables are read only within their size: the end record and anything
// past it or below 0 give nothing.
TEST(GraphStyles, TableIndexesAreBounded) {
  GraphStyleRecord r;
  EXPECT_TRUE(GetGraphStyle(54, &r));
  EXPECT_EQ(r.nameId, IDS_KIND_CANDLESTICKS);
  for (int bad : {-1, 55, 56, 1000, 32767}) EXPECT_FALSE(GetGraphStyle(bad, &r)) << bad;
  EXPECT_FALSE(GetGraphStyle(0, nullptr));
  AxisTemplate t;
  EXPECT_TRUE(GetAxisTemplate(16, &t));
  EXPECT_EQ(t.scaleClass, 3);
  EXPECT_FALSE(GetAxisTemplate(17, &t));
  GraphStyleRow row;
  EXPECT_TRUE(GetGraphStyleRow(54, &row));
  EXPECT_FALSE(GetGraphStyleRow(55, &row));
  EXPECT_FALSE(GetGraphStyleRow(400, &row));
  EXPECT_EQ(FindGraphStyleRow(IDS_STYLE_LINE_CHART, &row), 8);
  EXPECT_EQ(FindGraphStyleRow(1219, &row), -1);  // not an id: no style has it
}

// A build that fails after its graph was made takes back everything it
// made; the graphs built before stay.
TEST(GraphStyles, AFailedBuildLeavesNothingHalfMade) {
  Doc d;
  HGLOBAL first;
  ASSERT_TRUE(BuildGraphFromStyle(d.doc, IDS_STYLE_LINE_CHART, DefaultPlace(d.doc), 0, -1, -1, &first));
  int before = DocObjectTotal(d.doc);
  for (int nth = 1; nth <= 12; ++nth) {
    win::test::MessageBoxRecorder boxes;
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    win::faults::FailNth(win::faults::Kind::Global, nth);
    HGLOBAL list;
    int ok = BuildGraphFromStyle(d.doc, IDS_STYLE_LINE_CHART, DefaultPlace(d.doc), 0, -1, -1, &list);
    win::faults::Reset();
    if (ok) {
      EXPECT_EQ(DocObjectTotal(d.doc), before + 4) << nth;
      for (HGLOBAL o : Items(list)) DocDeleteObjectAt(d.doc, DocObjectIndex(d.doc, o));
      HandleListRemove(&list, HGLOBAL());
      continue;
    }
    EXPECT_EQ(DocObjectTotal(d.doc), before) << nth;
    EXPECT_FALSE(list);
    ASSERT_FALSE(boxes.Boxes().empty()) << nth;
    EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
  }
  HandleListRemove(&first, HGLOBAL());
}

// A graph is named by the first style whose record fits it and all its
// curves; curves of different kinds make "Mixed Format".
TEST(GraphStyles, GraphsAreNamedByTheirStyle) {
  Doc d;
  HGLOBAL list;
  ASSERT_TRUE(BuildGraphFromStyle(d.doc, IDS_STYLE_LINE_CHART, DefaultPlace(d.doc), 0, -1, -1, &list));
  HGLOBAL graph = HandleListItem(list);
  GraphStyleSelection s;
  ASSERT_TRUE(IdentifyGraphStyle(graph, &s));
  EXPECT_STREQ(s.name, "Line chart");
  EXPECT_EQ(s.category, kStyleBusiness);
  EXPECT_EQ(s.curveKind, 0);
  ASSERT_TRUE(AddCurveToGraph(graph, DocGetWorksheet(d.doc, 0), 3));  // vertical columns
  ASSERT_TRUE(IdentifyGraphStyle(graph, &s));
  EXPECT_STREQ(s.name, "Mixed Format");
  EXPECT_EQ(s.category, 0);
  EXPECT_FALSE(IdentifyGraphStyle(HandleListItem(HandleListNext(list)), &s));  // an axis
  // A curve joins its graph's group, behind the first curve.
  EXPECT_EQ(PageObjGetKind(DocGetObject(d.doc, 4)), OBJ_CURVE);
  EXPECT_EQ(DocGroupEnd(d.doc, 0), 4);
  HandleListRemove(&list, HGLOBAL());
}

// Another graph type: the axes are made anew from the record, the scales by
// type, rescaled to the old projected width.
TEST(GraphStyles, ChangingTheTypeRemakesTheAxes) {
  Doc d;
  HGLOBAL list;
  ASSERT_TRUE(BuildGraphFromStyle(d.doc, IDS_STYLE_LINE_CHART, DefaultPlace(d.doc), 0, -1, -1, &list));
  HGLOBAL graph = HandleListItem(list);
  GraphStyleRecord polar;
  ASSERT_TRUE(GetGraphStyle(7, &polar));  // X-Y curve on a polar graph
  ASSERT_TRUE(ChangeGraphType(d.doc, graph, polar));
  ASSERT_EQ(DocObjectTotal(d.doc), 4);
  std::vector<int> types;
  for (int i = 1; i <= DocGroupEnd(d.doc, 0); ++i)
    if (PageObjGetKind(DocGetObject(d.doc, i)) == OBJ_AXIS) {
      DataLock<AxisRecord> a(PageObjGetData(DocGetObject(d.doc, i)));
      types.push_back(a->axisType);
    }
  EXPECT_EQ(types, (std::vector<int>{4, 3}));
  DataLock<GraphRecord> g(PageObjGetData(graph));
  EXPECT_EQ(+g->graphType, 3);
  EXPECT_EQ(+g->view.scaleX, 8640);  // 2880 made as wide as the old 8640
  HandleListRemove(&list, HGLOBAL());
}

// Add Data offers the records of the graph's type whose axes the graph has:
// the classes count as value or date against label or category.
TEST(GraphStyles, AddDataOffersTheRecordsTheAxesAllow) {
  Doc d;
  HGLOBAL list;
  ASSERT_TRUE(BuildGraphFromStyle(d.doc, IDS_STYLE_LINE_CHART, DefaultPlace(d.doc), 0, -1, -1, &list));
  HGLOBAL graph = HandleListItem(list);
  std::vector<int> records;
  ListAddDataStyles(graph, &records);
  // Type 7 with the add-data flag whose X axis is a label or category one
  // (the line chart's X is a label axis); X-Y curves, bubbles, horizontal
  // bars and the rest that need a value X stay out.
  EXPECT_EQ(records, (std::vector<int>{0, 1, 3, 14, 16, 20, 38, 42, 47, 50, 51, 54}));
  // Without axes nothing fits a record that needs them.
  for (int i = DocGroupEnd(d.doc, 0); i > 0; --i)
    if (PageObjGetKind(DocGetObject(d.doc, i)) == OBJ_AXIS) DocDeleteObjectAt(d.doc, i);
  ListAddDataStyles(graph, &records);
  EXPECT_TRUE(records.empty());
  HandleListRemove(&list, HGLOBAL());
}

}  // namespace
