// Table charts: the graph sized to its rows and columns, alternate fills,
// the lines around the cells, text placement and rescaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "chart/CurveRoles.h"
#include "chart/PageDraw.h"
#include "curves/PlotRenderers.h"
#include "curves/TableChart.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"

using namespace surface_test;

namespace {

constexpr int kTable = 17;

class TableTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterPlotRenderers();
    curve = chart.Curve(kTable);
    PlaceInGraphGroup(chart.doc, chart.graph, curve);
    chart.Graph().graphType = kGraphRect;
    chart.Graph().view.originX = 4000, chart.Graph().view.originY = 3000;
    chart.GraphDone();
    // 3 series of 4 points: data at rows 1-4, columns 1-3.
    for (int p = 0; p < 4; ++p)
      for (int s = 0; s < 3; ++s) chart.Set(1 + p, 1 + s, 10 * p + s);
    chart.Role(curve, kRoleDataLabels, Block(1, 1, 4, 3));
    chart.NoRole(curve, kRoleRowLabels);
    chart.NoRole(curve, kRoleColumnLabels);
    chart.NoRole(curve, kRoleColorCoding);
    FontRecord font{};
    InitDefaultFont(&font);
    font.lfHeight = 240;
    uint8_t index = 0;
    ASSERT_GE(DocFindOrAddFont(chart.doc, &index, font, 0), 0);
    CurveRecord& c = chart.CurveRec(curve);
    c.symbolWidth = 100;  // an inch a column
    c.attrs.font = index;
    c.attrs.mask |= kAttrFont;
    chart.Done(curve);
  }
  void Options(uint8_t options, bool filled) {
    CurveRecord& c = chart.CurveRec(curve);
    c.styleOptions = options;
    if (filled) c.attrs.flags |= SA_FILLED, c.attrs.mask |= kAttrFilled;
    chart.Done(curve);
  }
  void Draw() {
    DrawTableCurve(chart.doc, chart.graph);  // the page drawing sizes the graph first
    trace.Clear();
    ClearHitRecords(curve);
    HGLOBAL context = CurveContextBuild(chart.doc, curve);
    DrawCurve(nullptr, context, 0, kTable);
    CurveContextFree(context);
  }
  ViewParams View() {
    ViewParams v = chart.Graph().view;
    chart.GraphDone();
    return v;
  }

  Chart chart;
  HGLOBAL curve;
};

}  // namespace

TEST_F(TableTest, SizesItsGraphToTheRowsAndColumns) {
  DrawTableCurve(chart.doc, chart.graph);
  // 4 columns of 1440 twips, 5 rows of 180 + 240.
  EXPECT_EQ(int32_t{View().scaleX}, 4 * 1440);
  EXPECT_EQ(int32_t{View().scaleY}, 5 * 420);
  // A row's own height and a column's own width win.
  {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(r.get());
    CElementOverride* row = OverrideAt(list, FindOrAddOverride(0, -1, 2, 0, list));
    row->record.elementMask |= kElemValue3;
    row->record.values[2] = 1000;
    CElementOverride* col = OverrideAt(list, FindOrAddOverride(0, 1, -1, 0, list));
    col->record.elementMask |= kElemValue4;
    col->record.values[3] = 700;
  }
  DrawTableCurve(chart.doc, chart.graph);
  EXPECT_EQ(int32_t{View().scaleX}, 3 * 1440 + 700);
  EXPECT_EQ(int32_t{View().scaleY}, 4 * 420 + 1000);
}

TEST_F(TableTest, AlternateFills) {
  struct Case {
    uint8_t options;
    std::vector<int> tops;  // of the filled cells, in drawing order
  } cases[] = {
      // Header row, rows 1 and 3: tops of rows -1, 1, 3 are 3000 + 1050, -420 x 2 ...
      {0x20, {4050, 4050, 4050, 3210, 3210, 3210, 3210, 2370, 2370, 2370, 2370}},
  };
  for (const Case& k : cases) {
    Options(k.options, true);
    Draw();
    std::vector<int> tops;
    for (const auto& p : trace.Calls("Polygon")) tops.push_back(std::max({p.args[1], p.args[3], p.args[5]}));
    EXPECT_EQ(tops, k.tops);
  }
  // Columns: the label column and columns 1 and 3 of the four... here 1.
  Options(0x40, true);
  Draw();
  std::vector<int> lefts;
  for (const auto& p : trace.Calls("Polygon")) lefts.push_back(std::min({p.args[0], p.args[2], p.args[4]}));
  std::sort(lefts.begin(), lefts.end());
  lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
  EXPECT_EQ(lefts, (std::vector<int>{4000 - 2880, 4000})) << "the label column and column 1";
}

TEST_F(TableTest, LinesLeaveOutTheCornersTopAndLeft) {
  Options(0x04 | 0x08, false);
  Draw();
  const auto moves = trace.Calls("MoveTo"), lines = trace.Calls("LineTo");
  ASSERT_EQ(moves.size(), 5u + 6u);
  ASSERT_EQ(lines.size(), moves.size());
  // The first vertical line starts below the header row; the first
  // horizontal one right of the label column.
  const int left = 4000 - 2880, top = 3000 + 1050;
  EXPECT_EQ(moves[0].args, (std::vector<int>{left, top - 420}));
  EXPECT_EQ(lines[0].args, (std::vector<int>{left, 3000 - 1050}));
  EXPECT_EQ(moves[1].args, (std::vector<int>{left + 1440, top}));
  EXPECT_EQ(moves[5].args, (std::vector<int>{left + 1440, top}));
  EXPECT_EQ(lines[5].args, (std::vector<int>{4000 + 2880, top}));
  EXPECT_EQ(moves[6].args, (std::vector<int>{left, top - 420}));
}

TEST_F(TableTest, NumbersRightTextsLeftNinetyTwipsIn) {
  chart.Text(2, 2, "abc");  // series 1, point 1
  const std::string longest(255, 'q');
  chart.Text(4, 3, longest.c_str());  // series 2, point 3
  CurveRecord& c = chart.CurveRec(curve);
  c.attrs.paragraph.alignment = 4;  // automatic
  c.attrs.mask |= kAttrParagraph;
  chart.Done(curve);
  Draw();
  std::vector<win::test::TraceEntry> texts;
  for (const auto& e : trace.calls())
    if (!e.text.empty()) texts.push_back(e);
  ASSERT_EQ(texts.size(), 12u) << "the corner and the label cells stay empty";
  EXPECT_EQ(PageObjHitCount(curve), 12);
  // Column 1 spans 4000 to 5440: the text starts 90 twips in, the number
  // ends 90 twips before the right edge.
  // Digits are equally wide, so "1" and "21" of one column differ in their
  // start by one digit's width.
  std::map<std::string, int> x;
  for (const auto& e : texts) x[e.text] = e.args[0];
  EXPECT_EQ(x["abc"], 4000 + 90);
  const int digit = x["1"] - x["21"];
  EXPECT_GT(digit, 0);
  EXPECT_EQ(x["1"] + digit, 5440 - 90);
  EXPECT_EQ(x["31"], x["21"]);
  EXPECT_EQ(x.count(longest), 1u) << "a text of 255 characters whole";
}

TEST_F(TableTest, RescalingDoublesFontsAndRowHeights) {
  {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(r.get());
    CElementOverride* row = OverrideAt(list, FindOrAddOverride(0, -1, 2, 0, list));
    row->record.elementMask |= kElemValue3;
    row->record.values[2] = 400;
  }
  DrawTableCurve(chart.doc, chart.graph);
  const int32_t w = View().scaleX, h = View().scaleY;
  ScaleTableChart(chart.doc, chart.graph, static_cast<int16_t>(w), static_cast<int16_t>(2 * h));
  FontRecord font{};
  COLORREF color;
  ASSERT_TRUE(DocGetFont(chart.doc, chart.CurveRec(curve).attrs.font, &font, &color));
  chart.Done(curve);
  EXPECT_EQ(int32_t{font.lfHeight}, 480);
  {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    CurvePtrArray* list = CurveOverrideList(r.get());
    EXPECT_EQ(OverrideAt(list, FindOverrideIndex(0, -1, 2, 0, list))->record.values[2] + 0, 2 * (400 + 180) - 180);
  }
  DrawTableCurve(chart.doc, chart.graph);
  EXPECT_EQ(int32_t{View().scaleY}, 4 * (180 + 480) + 980);

  // Shrinking to almost nothing keeps every size positive.
  ScaleTableChart(chart.doc, chart.graph, 1, 1);
  ASSERT_TRUE(DocGetFont(chart.doc, chart.CurveRec(curve).attrs.font, &font, &color));
  EXPECT_EQ(int{chart.CurveRec(curve).symbolWidth}, 1);
  chart.Done(curve);
  chart.Done(curve);
  EXPECT_EQ(int32_t{font.lfHeight}, 1);
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* list = CurveOverrideList(r.get());
  EXPECT_EQ(OverrideAt(list, FindOverrideIndex(0, -1, 2, 0, list))->record.values[2] + 0, 1);
}

TEST_F(TableTest, HitRecordsStopAtTheObjectsLimit) {
  // 100 rows of 50 numbers: 5,000 cells, one hit record each until the
  // curve's block holds no more.
  for (int p = 0; p < 100; ++p)
    for (int s = 0; s < 50; ++s) chart.Set(1 + p, 1 + s, s);
  chart.Role(curve, kRoleDataLabels, Block(1, 1, 100, 50));
  CurveRecord& c = chart.CurveRec(curve);
  c.symbolWidth = 10;
  chart.Done(curve);
  Draw();
  EXPECT_EQ(PageObjHitCount(curve), kMaxHitRecords);
}
