// Bars, columns and Gantt bars: the grouping of a graph's bar curves, the
// geometry inside a category, the bar walks, the 2-D renderers on the trace
// page and the point editor's outline.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "curves/BarLayout.h"
#include "curves/Bars2D.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "sheet/Dates.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "tests/curves/GraphFixture.h"
#include "win/kernel/DataLock.h"
#include "win/test/TraceDc.h"

namespace {

// Checks bar charts from layout to drawn rectangles. The tests count the slots that a graph's
// curves take in a category, place bars inside it by fractions, walk stored cells into BarPoint
// ranges, and draw on the trace page, where rectangles, label order and hit records can be
// compared as numbers. Columns are read as series unless a test changes the scan flags. Axes are
// set before a draw because positions come from them, and hit records are cleared before a draw
// whose count is tested. The outline test skips drawing and locks the curve data itself.
constexpr int kHorizontalBars = 1, kColumns = 2, kGantt = 7, kBoxWhisker = 6, kHistogram = 12, kPareto = 14;

class BarTest : public GraphTest {
 protected:
  // Collects what the bar walk visits, in its order. A filter of -1 takes all series, another
  // number only that series; `reverse` runs the points from last to first.
  std::vector<BarPoint> Points(HGLOBAL curve, int filter = -1, bool reverse = false) {
    std::vector<BarPoint> out;
    ForEachBarPoint(
        doc, Data(curve), 0, filter, reverse,
        [](BarPoint* p, void* c) {
          // The walk takes a plain function pointer, so the lambda captures nothing and the vector
          // comes in through the void pointer. Each point is copied, which keeps the results
          // usable after the walk.
          static_cast<std::vector<BarPoint>*>(c)->push_back(*p);
          return 1;
        },
        &out);
    return out;
  }
};

// ---- Grouping and geometry ----------------------------------------------------------------

TEST_F(BarTest, CurvesOfAGraphShareTheCategoryBySlots) {
  // Adjacent and overlapping curves take one slot per series, a stacked curve takes one slot in
  // all, and so does a Gantt curve. Two adjacent series beside a stacked curve of three make 2 + 1
  // = 3 slots, with 2 of them before the stacked curve.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> curves;  // kind, arrangement (series from the columns)
    std::vector<int> series;
    int16_t columnSlots, barSlots, slotsBeforeLast;
  } cases[] = {
      {"two adjacent 3-series column curves", {{kColumns, 0}, {kColumns, 0}}, {3, 3}, 6, 0, 3},
      {"stacked beside a 2-series adjacent one", {{kColumns, 0}, {kColumns, 2}}, {2, 3}, 3, 0, 2},
      {"arrangement 3 stacks in the grouping too", {{kColumns, 0}, {kColumns, 3}}, {2, 3}, 3, 0, 2},
      {"Gantt and bars share the horizontal grouping", {{kHorizontalBars, 0}, {kGantt, 0}}, {2, 1}, 0, 3, 2},
      {"box-whisker and histogram take one column slot",
       {{kBoxWhisker, 0}, {kHistogram, 0}, {kPareto, 1}},
       {3, 3, 2},
       4,
       0,
       2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A fresh graph for each case; curves left from the case before would add their slots to the
    // counts.
    TearDown();
    SetUp();
    for (int c = 0; c < 10; ++c) Column(c, {1, 2, 3});
    HGLOBAL last{};
    int column = 0;
    for (size_t i = 0; i < k.curves.size(); ++i) {
      last = Curve(k.curves[i].first, static_cast<uint8_t>(k.curves[i].second));
      const int code = k.curves[i].first == kHorizontalBars ? kRoleX : kRoleY;
      if (k.curves[i].first == kGantt) {
        SetRole(last, kRoleX, Columns(0, 0, 3, 1));
        SetRole(last, kRoleDuration, Columns(0, 1, 3, 2));
      } else if (k.curves[i].first != kBoxWhisker && k.curves[i].first != kHistogram) {
        // Box-whisker and histogram curves get no Y role here: they are expected to take their one
        // slot whatever data they have.
        SetRole(last, code, Columns(0, static_cast<int16_t>(column), 3, static_cast<int16_t>(k.series[i])));
      }
      column += k.series[i];
    }
    // A null curve handle asks for the total of the whole graph; a curve's handle asks for the
    // slots that stand before that curve.
    EXPECT_EQ(CountGroupedColumnSlots(graph, HGLOBAL()), k.columnSlots);
    EXPECT_EQ(CountGroupedBarSlots(graph, HGLOBAL()), k.barSlots);
    // Each case fills only one of the two groupings, the other totalling 0, so the larger count is
    // the one that matters.
    EXPECT_EQ(std::max(CountGroupedColumnSlots(graph, last), CountGroupedBarSlots(graph, last)), k.slotsBeforeLast);
  }
}

TEST_F(BarTest, SlotSumsOfHugeCurvesStopAtTheLargestCount) {
  // Two curves of 20,000 series each: the series run down the rows.
  WorksheetSetNumber(sheet, 0, 19999, 1, 1.0);
  // Each curve alone fits a 16-bit count, but 20,000 + 20,000 = 40,000 does not. The sum has to
  // stop at 32767 instead of wrapping to a negative number.
  for (int i = 0; i < 2; ++i) {
    HGLOBAL c = Curve(kColumns);
    SetRole(c, kRoleY, Columns(0, 0, 20000, 2));
    DataLock<CurveRecord> r(PageObjGetData(c));
    CurvePtrArray* roles = CurveArrayFromId(r->roles[0]);
    // The low part names the dimension the points run along and the shifted part the one the
    // series run along. With rows as series, a block of 20,000 by 2 cells gives 20,000 series of
    // two points.
    RoleAt(roles, FindById(kRoleY, RoleKey::RoleCode, roles))->scanFlags =
        static_cast<uint8_t>(ScanDim::Columns) | static_cast<uint8_t>(ScanDim::Rows) << kScanSeriesShift;
  }
  EXPECT_EQ(CountGroupedColumnSlots(graph, HGLOBAL()), 32767);
}

TEST(BarGeometry, PlacesSeriesAndSlotsInsideTheCategory) {
  // With w the group width: where series 0 of slot 0 stands and how far the
  // next series and slot are, as fractions of w.
  struct Case {
    const char* what;
    uint8_t arrangement;
    // The number of slots the group is divided into. Six adjacent ones are each w / 6 wide, and
    // the first stands 2.5 steps left of the centre; overlapping bars are 2 / (n + 1) wide
    // instead, so two of them take 2/3 of w each.
    int n;
    // When the category is shared, the depth is divided by n as well; a curve alone keeps its full
    // depth.
    bool shared;
    double width, seriesStep, slotStep, offset, depth;  // times w, depth times d
  } cases[] = {
      {"adjacent, 6 slots", 0, 6, true, 1 / 6.0, 1 / 6.0, 1 / 6.0, -2.5 / 6, 1 / 6.0},
      {"adjacent alone", 0, 1, false, 1, 1, 1, 0, 1},
      {"overlapping 2 series alone", 1, 2, false, 2 / 3.0, 1 / 3.0, 1 / 3.0, -1 / 6.0, 1},
      {"overlapping among 2 slots", 1, 2, true, 2 / 3.0, 1 / 3.0, 0.5, -1 / 6.0, 0.5},
      {"stacked among 3 slots", 2, 3, true, 1 / 3.0, 0, 1 / 3.0, -1 / 3.0, 1 / 3.0},
      {"stacked alone", 2, 1, false, 1, 0, 1, 0, 1},
      {"stored arrangement 3 stacks", 3, 3, true, 1 / 3.0, 0, 1 / 3.0, -1 / 3.0, 1 / 3.0},
  };
  CurveRecord curve{};
  curve.symbolWidth = 80;
  curve.boxDepth = 100;
  // symbolWidth is a percentage of the category, so 80 gives 0.8, and a boxDepth of 100 gives a
  // depth of 0.25.
  const double w = 0.8, d = 0.25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    curve.styleOptions = c.arrangement;
    BarGeometry g;
    SetBarGeometry(&curve, c.n, c.shared, &g);
    EXPECT_NEAR(g.width, c.width * w, 1e-12);
    EXPECT_NEAR(g.seriesStep, c.seriesStep * w, 1e-12);
    EXPECT_NEAR(g.slotStep, c.slotStep * w, 1e-12);
    EXPECT_NEAR(g.offset, c.offset * w, 1e-12);
    EXPECT_NEAR(g.depth, c.depth * d, 1e-12);
  }
  // Overlapping, two series: centres at -w/6 and +w/6, overlapping by w/3.
  curve.styleOptions = 1;
  BarGeometry g;
  SetBarGeometry(&curve, 2, false, &g);
  EXPECT_NEAR(g.offset + g.seriesStep, w / 6, 1e-12);
  // Right edge of the first bar minus left edge of the second: (-w/6 + w/3) - (w/6 - w/3) = w/3.
  EXPECT_NEAR((g.offset + g.width / 2) - (g.offset + g.seriesStep - g.width / 2), w / 3, 1e-12);
  // Gantt: all phases of a task on one row of the group.
  SetGanttGeometry(&curve, 2, true, &g);
  // Two shared rows of w / 2 = 0.4 each, the first centred at -0.2. The series step is zero
  // because phases follow one another along X and not across the category.
  EXPECT_NEAR(g.width, w / 2, 1e-12);
  EXPECT_EQ(g.seriesStep, 0.0);
  EXPECT_NEAR(g.offset, -w / 4, 1e-12);
  BarGeometry x, y;
  SetGridColumnGeometry(&curve, &x, &y);
  EXPECT_NEAR(x.width, 0.8, 1e-12);
  EXPECT_NEAR(x.depth, 1.0, 1e-12);
  EXPECT_NEAR(y.width, 1.0, 1e-12);
}

// ---- Walks ----------------------------------------------------------------------------------

TEST_F(BarTest, StackingPercentAndMissingCellsShapeThePointRanges) {
  // Two series of four points, where point 1 is zero in both. Two of the eight cells become
  // unusable below, one in each series, so six bars remain.
  Column(0, {1, 0, 4, 5});
  Column(1, {3, 0, 6, 2});
  WorksheetSetText(sheet, 0, 2, 0, "n/a");  // point 2 of series 0 is text
  WorksheetSetNumber(sheet, 0, 3, 1, std::numeric_limits<double>::quiet_NaN());
  struct Case {
    const char* what;
    uint8_t arrangement, flags;
    // series 1 at points 0 and 1: low, high
    double low0, high0, low1, high1;
    size_t points;
  } cases[] = {
      {"adjacent", 0, 0, 0, 3, 0, 0, 6},
      {"stacked arrangement without the option", 2, 0, 0, 3, 0, 0, 6},
      {"the stacked option on adjacent bars", 0, kCurveStacked, 0, 3, 0, 0, 6},
      {"stacked", 2, kCurveStacked, 1, 4, 0, 0, 6},
      {"stacked percent: an all-zero point keeps its values", 2, kCurveStacked | kCurvePercent, 25, 100, 0, 0, 6},
  };
  // Series 0 yields points 0, 1 and 3, then series 1 yields 0, 1 and 2, so series 1 begins at
  // pts[3]. At point 0 the values are 1 and 3: stacked, the second bar runs from 1 to 4, and as a
  // percentage of 4 from 25 to 100. At point 1 the total is 0, and nothing may be divided by it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HGLOBAL c = Curve(kColumns, k.arrangement, k.flags);
    SetRole(c, kRoleY, Columns(0, 0, 4, 2));
    std::vector<BarPoint> pts = Points(c);
    ASSERT_EQ(pts.size(), k.points) << "the text and the NaN drop only their bars";
    const BarPoint& a = pts[3];  // series 1, point 0
    EXPECT_EQ(a.series, 1);
    EXPECT_EQ(a.pointIndex, 0);
    EXPECT_EQ(a.flags & (kBarFromX | kBarFromY), kBarFromY);
    EXPECT_EQ(a.xLow, 0);
    EXPECT_EQ(a.xHigh, 0);
    EXPECT_DOUBLE_EQ(a.yLow, k.low0);
    EXPECT_DOUBLE_EQ(a.yHigh, k.high0);
    EXPECT_DOUBLE_EQ(pts[4].yLow, k.low1);
    EXPECT_DOUBLE_EQ(pts[4].yHigh, k.high1);
    EXPECT_EQ(pts[1].pointIndex, 1);
    EXPECT_EQ(pts[2].pointIndex, 3) << "series 0 skips its text cell at point 2";
    // The ordinal counts the bars that were kept, the point index the cells, so after a skipped
    // cell the two differ.
    EXPECT_EQ(pts[2].ordinal, 2);
  }
  HGLOBAL c = Curve(kColumns);
  SetRole(c, kRoleY, Columns(0, 0, 4, 2));
  // Series 1 alone, backwards. Its point 3 is NaN, so the first bar visited is point 2.
  std::vector<BarPoint> reversed = Points(c, 1, true);
  ASSERT_EQ(reversed.size(), 3u);
  EXPECT_EQ(reversed[0].pointIndex, 2);
  double lo, hi, ylo, yhi;
  // The return value is the number of bars. The Y range includes the base line at 0 and the
  // largest value, 6.
  EXPECT_EQ(GetBarExtents(doc, Data(c), 0, &lo, &hi, &ylo, &yhi), 6);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 3);
  EXPECT_EQ(ylo, 0);
  EXPECT_EQ(yhi, 6);
  HGLOBAL empty = Curve(kColumns);
  SetRole(empty, kRoleY, Columns(10, 0, 4, 1));
  // Set to 9 first, so the zero checked below must have been written by the call and not left
  // over.
  ylo = yhi = 9;
  EXPECT_EQ(GetBarExtents(doc, Data(empty), 0, &lo, &hi, &ylo, &yhi), 0);
  EXPECT_EQ(yhi, 0.0);
}

TEST_F(BarTest, GanttPhasesFollowOneAnotherFromTheStart) {
  WorksheetSetNumber(sheet, 0, 0, 0, 10);
  WorksheetSetText(sheet, 0, 1, 0, "3/15/94");
  WorksheetSetText(sheet, 0, 2, 0, "soon");
  // A run of 200 digits is no more a start time than "soon" is, so tasks 2 and 3 both drop out
  // with all their phases.
  WorksheetSetText(sheet, 0, 3, 0, std::string(200, '1').c_str());
  for (int r = 0; r < 4; ++r) {
    WorksheetSetNumber(sheet, 0, r, 1, 2);
    WorksheetSetNumber(sheet, 0, r, 2, 3);
    WorksheetSetNumber(sheet, 0, r, 3, 1);
  }
  HGLOBAL c = Curve(kGantt);
  SetRole(c, kRoleX, Columns(0, 0, 4, 1));
  SetRole(c, kRoleDuration, Columns(0, 1, 4, 3));
  std::vector<BarPoint> pts;
  ForEachGanttPoint(
      doc, Data(c), 0, -1,
      [](BarPoint* p, void* v) {
        static_cast<std::vector<BarPoint>*>(v)->push_back(*p);
        return 1;
      },
      &pts);
  double day;
  // The expected day comes from the same parser, so the test depends on no particular day
  // numbering.
  ASSERT_GT(ParseDateTime("3/15/94", &day), 0);
  ASSERT_EQ(pts.size(), 6u) << "two tasks of three phases; other texts drop their task";
  // The walk goes phase by phase with the tasks inside each. Task 0 starts at 10 with phases of 2,
  // 3 and 1, which gives 10 to 12, 12 to 15 and 15 to 16; the task's number stands on the Y axis.
  const double expected[6][3] = {{10, 12, 0},           {day, day + 2, 1}, {12, 15, 0},
                                 {day + 2, day + 5, 1}, {15, 16, 0},       {day + 5, day + 6, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pts[i].xLow, expected[i][0]) << i;
    EXPECT_EQ(pts[i].xHigh, expected[i][1]) << i;
    EXPECT_EQ(pts[i].yLow, expected[i][2]) << i;
    EXPECT_EQ(pts[i].flags & (kBarFromX | kBarFromY), kBarFromX);
  }
  double lo, hi, ylo, yhi;
  EXPECT_EQ(GetGanttExtents(doc, Data(c), 0, &lo, &hi, &ylo, &yhi), 6);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, day + 6);
  EXPECT_EQ(yhi, 1);
  // Without a callback the walks only count: three duration columns are three phases.
  EXPECT_EQ(ForEachGanttSeries(doc, Data(c), 0, false, nullptr, nullptr), 3);
  SetRole(c, kRoleX, Columns(0, 9, 4, 1));  // no start times
  EXPECT_EQ(ForEachGanttPoint(doc, Data(c), 0, -1, nullptr, nullptr), 0);
}

// ---- 2-D bars on the trace page -------------------------------------------------------------

TEST_F(BarTest, ColumnsRunFromZeroAndAreCutAtThePlotEdge) {
  // Y from -10 to 10 over the page; points 0-4 at x 0-4 on an X of -0.5..3.5.
  Column(0, {-5, 5, 15, 30, 8});
  HGLOBAL c = Curve(kColumns, 0, 0, 50);
  SetRole(c, kRoleY, Columns(0, 0, 5, 1));
  Axes(c, -0.5, 3.5, -10, 10);
  ClearHitRecords(c);
  Draw(c, DrawVerticalColumns);
  // Each category is 100 units wide, the bar half of it; the value 10 is at
  // the top (400), 0 at 200, -5 at 100.
  std::vector<std::array<int, 4>> rects = Rects();
  // The fifth column is centred at 4 and half a category wide, so it starts at 3.75, past the X
  // end of 3.5.
  ASSERT_EQ(rects.size(), 4u) << "the column wholly right of the plot is not drawn";
  EXPECT_EQ(rects[0], (std::array<int, 4>{25, 75, 100, 200})) << "negative: from the value up to 0";
  EXPECT_EQ(rects[1], (std::array<int, 4>{125, 175, 200, 300}));
  EXPECT_EQ(rects[2], (std::array<int, 4>{225, 275, 200, 400})) << "cut at the plot edge";
  EXPECT_EQ(rects[3], (std::array<int, 4>{325, 375, 200, 400}));
  EXPECT_EQ(PageObjHitCount(c), 16) << "four hit points for each drawn column";

  // Pareto columns draw exactly as vertical columns.
  {
    DataLock<CurveRecord> r(PageObjGetData(c));
    // Only the stored kind changes, with roles and axes left alone, so any difference in the
    // rectangles would come from the kind itself.
    r->curveKind[0] = kPareto;
  }
  trace.Clear();
  Draw(c, DrawVerticalColumns);
  EXPECT_EQ(Rects(), rects);
}

TEST_F(BarTest, LabelsFollowAllBarsUnclipped) {
  Column(0, {-5, 5});
  Column(1, {4, 6});
  Column(2, {7});
  WorksheetSetText(sheet, 0, 0, 2, "first");
  WorksheetSetText(sheet, 0, 1, 2, "second");
  HGLOBAL c = Curve(kColumns, 0, 0, 50);
  SetRole(c, kRoleY, Columns(0, 0, 2, 2));
  SetRole(c, kRoleDataLabels, Columns(0, 2, 2, 1));
  // Four labels are expected, since both series use the single label column with two texts.
  SetLabelByte(c, 0x10);  // above, the label text only
  Axes(c, -0.5, 1.5, -10, 10);
  Draw(c, DrawVerticalColumns);
  const auto& calls = trace.calls();
  // The last polygon is compared with the first text. With no text at all, firstText would stay at
  // the end of the trace, but the count of four is asserted before it is used.
  size_t lastRect = 0, firstText = calls.size();
  std::vector<win::test::TraceEntry> texts;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].call == "Polygon") lastRect = i;
    if (calls[i].call == "ExtTextOut" || calls[i].call == "TextOut") {
      firstText = std::min(firstText, i);
      texts.push_back(calls[i]);
    }
  }
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_GT(firstText, lastRect) << "labels come after every bar";
  EXPECT_EQ(texts[0].text, "first");
  EXPECT_EQ(texts[1].text, "second");
  EXPECT_EQ(texts[2].text, "first") << "one label series serves both series";
  // Labels above the upper edges: 0 for the negative column (y 200), then
  // 5 (300) and 4 (280).
  EXPECT_EQ(texts[1].args[1] - texts[0].args[1], 100);
  // 4 stands 80 units above 0, because 20 value units span 400 page units; one unit is allowed for
  // rounding.
  EXPECT_NEAR(texts[2].args[1] - texts[0].args[1], 80, 1);
}

TEST_F(BarTest, HitRecordsStopAtTheObjectLimit) {
  // 1,200 bars would give 4,800.
  for (int r = 0; r < 1200; ++r) WorksheetSetNumber(sheet, 0, r, 0, 1 + r % 7);
  HGLOBAL c = Curve(kColumns);
  SetRole(c, kRoleY, Columns(0, 0, 1200, 1));
  Axes(c, -0.5, 1199.5, 0, 10);
  ClearHitRecords(c);
  Draw(c, DrawVerticalColumns);
  // The limit stops the records and not the drawing: all 1,200 columns are drawn. 1,168 columns
  // give 4,672 records, so the limit falls two records into the next column.
  EXPECT_EQ(trace.Calls("Polygon").size(), 1200u);
  EXPECT_EQ(PageObjHitCount(c), 4674);
}

TEST_F(BarTest, AnAbortKeepsTheBarsDrawn) {
  for (int r = 0; r < 300; ++r) WorksheetSetNumber(sheet, 0, r, 0, 5);
  HGLOBAL c = Curve(kColumns);
  SetRole(c, kRoleY, Columns(0, 0, 300, 1));
  Axes(c, -0.5, 299.5, 0, 10);
  // The abort is reported at the twelfth poll. How many columns are drawn between polls is left
  // open, so the checks only ask for some of the 300 and not all.
  shell::testing::InjectAbortAtPoll(12);
  Draw(c, DrawVerticalColumns);
  const size_t drawn = trace.Calls("Polygon").size();
  EXPECT_GT(drawn, 0u);
  EXPECT_LT(drawn, 300u);
}

// ---- The point editor's outline -------------------------------------------------------------

TEST_F(BarTest, OutlineOfTheEditedBar) {
  // All cases share one graph, two values and an X axis of 0 to 8, so the value 4 ends at 200 of
  // 400 units. Only the Y axis and the edited point vary.
  Column(0, {2, 4});
  struct Case {
    const char* what;
    int kind;
    bool reverseY;
    double y0, y1;  // the category axis of bars
    int32_t point;
    // 6 when the bar has an outline and 0 when it has none; in the second case corners, edges and
    // codes are not compared.
    int16_t result;
    // Corners 0 and 2 lie diagonally opposite, so these two fix the whole rectangle. For point 1,
    // centred at 300 and 120 units wide, they are at about 240 and 360; on the reversed axis its
    // centre moves to 100.
    OutlinePoint p0, p2;
    uint8_t edges[4];
  } cases[] = {
      // Bars: X 0..8, Y -0.5..1.5: two categories of 200 units, bars 120 wide.
      {"bar", kHorizontalBars, false, -0.5, 1.5, 1, 6, {0, 239}, {200, 360}, {1, 0, 0, 1}},
      {"bar on a reversed Y", kHorizontalBars, true, -0.5, 1.5, 1, 6, {0, 40}, {200, 161}, {1, 0, 0, 1}},
      {"beyond the category axis", kHorizontalBars, false, -0.5, 0.5, 1, 0, {}, {}, {}},
      {"no value", kHorizontalBars, false, -0.5, 1.5, 5, 0, {}, {}, {}},
      // Too few categories to divide: one category a whole unit, cut at the top.
      {"an axis range that is no number",
       kHorizontalBars,
       false,
       0,
       std::numeric_limits<double>::infinity(),
       1,
       6,
       {0, 400},
       {200, 400},
       {1, 0, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HGLOBAL c = Curve(k.kind);
    SetRole(c, kRoleX, Columns(0, 0, 2, 1));
    Axes(c, 0, 8, k.y0, k.y1, k.reverseY);
    // The curve data belongs to the context and is used through a locked handle. The clean-up
    // below runs the other way round: unlock, release, then free the context.
    HGLOBAL context = CurveContextBuild(doc, c);
    HGLOBAL h = GetCurveData(context, 0);
    auto* d = static_cast<CurveData*>(GlobalLock(h));
    CurveDataSetPoint(d, 0);
    OutlinePoint corners[4] = {};
    uint8_t edges[4] = {}, codes[6] = {};
    EXPECT_EQ(GetBarPointOutline(d, k.point, corners, edges, codes), k.result);
    if (k.result) {
      EXPECT_EQ(std::vector<uint8_t>(codes, codes + 6), (std::vector<uint8_t>{1, 2, 2, 2, 3, 5}));
      EXPECT_EQ(std::vector<uint8_t>(edges, edges + 4), std::vector<uint8_t>(k.edges, k.edges + 4));
      EXPECT_EQ(corners[0].x, k.p0.x);
      EXPECT_EQ(corners[0].y, k.p0.y);
      EXPECT_EQ(corners[2].x, k.p2.x);
      EXPECT_EQ(corners[2].y, k.p2.y);
    }
    GlobalUnlock(h);
    ReleaseCurveData(h);
    CurveContextFree(context);
    UnlockGraphAxes();
    {
      DataLock<AxisRecord> a(PageObjGetData(axes[kAxisRoleY]));
      // The graph's Y axis is kept for the next case, so the reversed flag is cleared or it would
      // carry over.
      a->flags = 0;
    }
  }
}

}  // namespace
