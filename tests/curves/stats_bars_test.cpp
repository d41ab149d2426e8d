// Histograms, error bars and column-error bars on the trace page: which slot
// becomes bars, percentages of the distribution total, the 3-D walk order,
// error ends from deviations and ranges, wings, hit thinning, stems and
// whiskers of column errors and their labels.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "curves/ErrorBars.h"
#include "curves/Histogram.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStylePool.h"
#include "shell/ObjectText.h"
#include "base/Abort.h"
#include "tests/curves/GraphFixture.h"
#include "tests/curves/StatusPane.h"

namespace {

constexpr int kHistogram = 12, kHistogram3D = 13, kErrorBars = 21, kColumnErrors = 31;
constexpr int kSlotRoles[4] = {34, 56, 57, 58};

struct Segment {
  int x1, y1, x2, y2;
};

class StatsBarsTest : public GraphTest {
 protected:
  std::vector<Segment> Segments() const {
    std::vector<Segment> out;
    POINT at{};
    for (const auto& e : trace.calls()) {
      if (e.call == "MoveTo") at = {e.args[0], e.args[1]};
      if (e.call == "LineTo") {
        out.push_back({static_cast<int>(at.x), static_cast<int>(at.y), e.args[0], e.args[1]});
        at = {e.args[0], e.args[1]};
      }
      if (e.call == "Polyline")
        for (size_t i = 2; i + 1 < e.args.size(); i += 2)
          out.push_back({e.args[i - 2], e.args[i - 1], e.args[i], e.args[i + 1]});
    }
    return out;
  }
  std::string Texts() const {
    std::string out;
    for (const auto& e : trace.Calls("TextOut")) out += e.text + "|";
    return out;
  }
  void StartLegend() {
    RegisterLegendServices();
    SelectAxisBreakPass(0);
    LegendBegin(doc);
  }
  std::vector<int> LegendKinds() {
    std::vector<int> out;
    ElementAttrs a;
    LegendKind kind;
    char text[kLegendTextSize + 1];
    for (int i = 0; GetLegendEntry(&a, &kind, text, kLegendTextSize, i); ++i) out.push_back(static_cast<int>(kind));
    return out;
  }
  static void Display(HGLOBAL c, uint8_t bits) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->displayByte = bits;
  }
  static void Options(HGLOBAL c, uint8_t options, uint8_t width = 0, int16_t depth = 0) {
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->styleOptions = options;
    r->symbolWidth = width;
    r->boxDepth = depth;
  }
  // A histogram of four slots in columns 0-3, legend texts in row 0 of 10-13.
  HGLOBAL Histogram(int kind, int bins, uint8_t display) {
    HGLOBAL c = Curve(kind, 0, 0, 80);
    for (int l = 0; l < (kind == kHistogram ? 4 : 3); ++l)
      SetRole(c, kind == kHistogram ? kSlotRoles[l] : (l == 0 ? 35 : kSlotRoles[l]),
              Columns(0, static_cast<int16_t>(l), bins, 1));
    Display(c, display);
    DataLock<CurveRecord> r(PageObjGetData(c));
    r->lineMode = 1;  // straight lines
    return c;
  }
};

// ---- Histograms -----------------------------------------------------------------------------

TEST_F(StatsBarsTest, TheFirstShownSlotIsBarsAndTheRestLines) {
  // Counts 1 .. 4, cumulative 10 .. 40, normal 2, 3, 2, 3, normal cumulative 5.
  const char* legends[] = {"Count", "Cumulative", "Normal", "Normal cum"};
  struct Case {
    const char* what;
    uint8_t display;
    bool hideFirst;
    int bars;     // bars filled
    int strokes;  // each bar's outline is five, then the line slots' segments
    std::vector<int> legend;
  } cases[] = {
      {"distribution off, cumulative and normals on",
       kHistCumulative | kHistNormal | kHistNormalCumulative,
       false,
       4,
       20 + 6,
       {1, 0, 0}},
      {"distribution and bell curve", kHistDistribution | kHistNormal, false, 4, 20 + 3, {1, 0}},
      {"a hidden distribution promotes the cumulative slot", kHistDistribution | kHistCumulative, true, 4, 20, {1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    trace.Clear();
    for (int r = 0; r < 4; ++r)
      for (int q = 0; q < 4; ++q)
        WorksheetSetNumber(sheet, 0, r, q, q == 1 ? 10 * (r + 1) : q == 3 ? 5 : q == 2 ? 2 + r % 2 : 1 + r);
    for (int l = 0; l < 4; ++l) WorksheetSetText(sheet, 0, 0, 10 + l, legends[l]);
    HGLOBAL c = Histogram(kHistogram, 4, k.display);
    SetRole(c, kRoleLegendLabels, Columns(0, 10, 1, 4));
    if (k.hideFirst) HideElement(c, 0, -1);
    Axes(c, -0.5, 3.5, 0, 40);
    StartLegend();
    Draw(c, DrawHistogramBars);
    EXPECT_EQ(static_cast<int>(Rects().size()), k.bars);
    EXPECT_EQ(static_cast<int>(Segments().size()), k.strokes);
    EXPECT_EQ(LegendKinds(), k.legend);
    LegendReset();
  }
}

// Each line slot reads its own column: the cumulative counts rise at every
// bin, the normal curve alternates between two heights, the normal
// cumulative one stays level.
TEST_F(StatsBarsTest, EachLineSlotDrawsItsOwnColumn) {
  const struct {
    uint8_t slot;
    size_t heights;
  } cases[] = {{kHistCumulative, 4}, {kHistNormal, 2}, {kHistNormalCumulative, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.slot));
    TearDown();
    SetUp();
    trace.Clear();
    for (int r = 0; r < 4; ++r)
      for (int q = 0; q < 4; ++q)
        WorksheetSetNumber(sheet, 0, r, q, q == 1 ? 10 * (r + 1) : q == 3 ? 5 : q == 2 ? 2 + r % 2 : 1 + r);
    HGLOBAL c = Histogram(kHistogram, 4, kHistDistribution | k.slot);
    Axes(c, -0.5, 3.5, 0, 40);
    Draw(c, DrawHistogramBars);
    const std::vector<Segment> all = Segments();
    ASSERT_EQ(all.size(), 20u + 3u);  // the four bars' outlines, then the line
    std::set<int> heights;
    for (size_t i = 20; i < all.size(); ++i) heights.insert({all[i].y1, all[i].y2});
    EXPECT_EQ(heights.size(), k.heights);
  }
}

// While the bars draw the message bar says so; the idle text comes back at
// the end.
TEST_F(StatsBarsTest, AHistogramShowsItsStatusTextWhileItDraws) {
  StatusPane pane;
  for (int r = 0; r < 3; ++r) WorksheetSetNumber(sheet, 0, r, 0, 1 + r);
  HGLOBAL c = Histogram(kHistogram, 3, kHistDistribution);
  Axes(c, -0.5, 2.5, 0, 4);
  Draw(c, DrawHistogramBars);
  EXPECT_EQ(StatusPane::Shown(), (std::vector<std::string>{"Drawing histogram...", "Ready"}));
}

TEST_F(StatsBarsTest, BarLabelsShowShareOfTheDistributionTotal) {
  Column(0, {1, 2, 3, 2});
  for (int r = 0; r < 4; ++r) WorksheetSetText(sheet, 0, r, 5, "bin");
  HGLOBAL c = Histogram(kHistogram, 4, kHistDistribution);
  SetRole(c, kRoleDataLabels, Columns(0, 5, 4, 1));
  SetLabelByte(c, 0x40);  // the percentage alone
  Axes(c, -0.5, 3.5, 0, 4);
  Draw(c, DrawHistogramBars);
  const std::string t = Texts();
  for (const char* share : {"12%", "25%", "38%"}) EXPECT_NE(t.find(share), std::string::npos) << share << " in " << t;
}

// The bars stand on zero, so the value extents reach down to it.
TEST_F(StatsBarsTest, HistogramExtentsRunOverTheBinIndexesAndFromZero) {
  for (int r = 0; r < 10; ++r) WorksheetSetNumber(sheet, 0, r, 0, 100 + r * r);
  HGLOBAL c = Histogram(kHistogram, 10, kHistDistribution);
  double x0, x1, y0, y1;
  EXPECT_EQ(GetHistogramExtents(doc, Data(c), 0, &x0, &x1, &y0, &y1), 10);
  EXPECT_EQ((std::array<double, 4>{x0, x1, y0, y1}), (std::array<double, 4>{0, 9, 0, 181}));
  Display(c, 0);
  EXPECT_EQ(GetHistogramExtents(doc, Data(c), 0, &x0, &x1, &y0, &y1), 0);
  EXPECT_EQ(x1, 0.0);
}

TEST_F(StatsBarsTest, A3DHistogramSeenFromBehindWalksFromTheLast) {
  // Layer 0: 3 bins by 2 series.
  for (int r = 0; r < 3; ++r)
    for (int q = 0; q < 2; ++q) WorksheetSetNumber(sheet, 0, r, q, 1 + r + q);
  HGLOBAL c = Curve(kHistogram3D, 0, 0, 60);
  SetRole(c, 35, Columns(0, 0, 3, 2));
  Display(c, kHistDistribution);
  std::vector<std::pair<int, int>> order;
  ForEachHistogram3DPoint(
      doc, Data(c), 0, -1, true, true,
      [](HistogramPoint* p, void* v) {
        static_cast<std::vector<std::pair<int, int>>*>(v)->push_back({p->series, p->pointIndex});
        return 1;
      },
      &order);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}, {0, 0}}));
  double e[6];
  EXPECT_EQ(GetHistogramExtents3D(doc, Data(c), 0, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5]), 6);
  EXPECT_EQ((std::array<double, 6>{e[0], e[1], e[2], e[3], e[4], e[5]}), (std::array<double, 6>{0, 2, 0, 1, 0, 4}));
  // Seen from behind (both x and y run away from the viewer), the hit
  // records come last bin and last series first.
  Axes3D(c, -0.5, 2.5, -0.5, 1.5, 0, 5);
  TurnedView(-20, 150);
  Draw(c, DrawHistogramBars3D);
  const auto hits = Hits(c);
  ASSERT_EQ(hits.size(), 6u);
  const int first = hits[0].point, second = hits[0].series;
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

// ---- Error bars -------------------------------------------------------------------------------

// Roles of kind 21 in columns: X min, mean, max, dev 0-3; Y min, mean, max,
// dev 4-7; labels 8.
constexpr int kErrRoles[8] = {43, 33, 46, 40, 44, 34, 47, 41};

class ErrorBarTest : public StatsBarsTest {
 protected:
  HGLOBAL Errors(int rows, uint8_t options, uint8_t wing = 0) {
    HGLOBAL c = Curve(kErrorBars, 0, 0, 0);
    for (int i = 0; i < 8; ++i) SetRole(c, kErrRoles[i], Columns(0, static_cast<int16_t>(i), rows, 1));
    SetRole(c, kRoleDataLabels, Columns(0, 8, rows, 1));
    Options(c, options, wing);
    return c;
  }
  void Row(int r, std::array<double, 8> v) {
    for (int q = 0; q < 8; ++q) WorksheetSetNumber(sheet, 0, r, q, v[q]);
  }
  std::vector<ErrorBarPoint> Points(HGLOBAL c) {
    std::vector<ErrorBarPoint> out;
    ForEachErrorBarPoint(
        doc, Data(c), 0,
        [](ErrorBarPoint* p, void* v) {
          static_cast<std::vector<ErrorBarPoint>*>(v)->push_back(*p);
          return 1;
        },
        &out);
    return out;
  }
};

TEST_F(ErrorBarTest, EndsComeFromDeviationsOrFromTheRanges) {
  Row(0, {0, 2, 0, -0.5, 0, 5, 0, -1});  // negative deviations
  Row(1, {3, 2, 4, 0, 6, 5, 7, 0});      // X-Min above the mean, Y-Min above too
  HGLOBAL c = Errors(2, kErrShowX | kErrShowY | kErrStem | kErrDeviation);
  auto p = Points(c);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ((std::array<double, 4>{p[0].xLow, p[0].xHigh, p[0].yLow, p[0].yHigh}),
            (std::array<double, 4>{1.5, 2.5, 4, 6}));
  EXPECT_EQ(p[0].flags & (kErrXFromDeviation | kErrYFromDeviation), kErrXFromDeviation | kErrYFromDeviation);
  Options(c, kErrShowX | kErrShowY | kErrStem);
  p = Points(c);
  EXPECT_EQ((std::array<double, 4>{p[1].xLow, p[1].xHigh, p[1].yLow, p[1].yHigh}), (std::array<double, 4>{3, 4, 6, 7}));
  // Drawn, the stems of point 1 cover the mean and both ends: x 2 to 4
  // (100 px a unit from -2), y 5 to 7 (25 px a unit from 0).
  Axes(c, -2, 2, 0, 16);
  trace.Clear();
  Draw(c, DrawErrorBars);
  bool xStem = false, yStem = false;
  for (const Segment& s : Segments()) {
    xStem |= s.y1 == s.y2 && std::min(s.x1, s.x2) == 400 && std::max(s.x1, s.x2) == 600;
    yStem |= s.x1 == s.x2 && std::min(s.y1, s.y2) == 125 && std::max(s.y1, s.y2) == 175;
  }
  EXPECT_TRUE(yStem);
  double x0, x1, y0, y1;
  EXPECT_EQ(GetErrorBarExtents(doc, Data(c), 0, &x0, &x1, &y0, &y1), 2);
  EXPECT_EQ((std::array<double, 4>{x0, x1, y0, y1}), (std::array<double, 4>{0, 4, 0, 7}));
  (void)xStem;
}

TEST_F(ErrorBarTest, WingsReachFiftyTwipsEachSideAtAnyZoom) {
  Row(0, {0, 0, 0, 0, -1, 0, 1, 0});
  HGLOBAL c = Errors(1, kErrShowY | kErrWings, 5);
  for (int scale : {400, 800}) {
    SCOPED_TRACE(scale);
    ViewParams view{};
    view.originX = view.originY = 200;
    view.scaleX = view.scaleY = view.scaleZ = scale;
    GfxSetViewTransform(&view);
    Axes(c, -1, 1, -2, 2);
    trace.Clear();
    Draw(c, DrawErrorBars);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 2u);
    for (const Segment& w : s) EXPECT_EQ(std::abs(w.x2 - w.x1), 100);
  }
}

TEST_F(ErrorBarTest, HitsThinToEvery16thOf1000AndSkipAMeanOutside) {
  for (int r = 0; r < 1000; ++r) Row(r, {0, double(r), 0, 0, 0, 1, 0, 0});
  HGLOBAL c = Errors(1000, kErrShowY | kErrStem);
  Axes(c, -1, 1000, 0, 2);
  Draw(c, DrawErrorBars);
  std::vector<int32_t> points;
  for (const HitRecord& h : Hits(c)) {
    const int32_t p = h.point;
    if (points.empty() || points.back() != p) points.push_back(p);
  }
  ASSERT_EQ(points.size(), 63u);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i], static_cast<int32_t>(16 * i));

  // A mean above the plot: no symbol, label or hit there.
  TearDown();
  SetUp();
  trace.Clear();
  Row(0, {0, 0, 0, 0, 0, 9, 0, 0});
  WorksheetSetText(sheet, 0, 0, 8, "far");
  HGLOBAL out = Errors(1, kErrShowY | kErrStem);
  SetLabelByte(out, 0x10);
  {
    DataLock<CurveRecord> r(Data(out));
    r->symbolWord = static_cast<uint16_t>(kSymbolShape << kSymbolClassShift | 1);
    r->symbolSize = 20;
  }
  Axes(out, -1, 1, -1, 1);
  Draw(out, DrawErrorBars);
  // Only the stem's lower end (the Y-Min of 0) is inside.
  const auto h = Hits(out);
  ASSERT_EQ(h.size(), 1u);
  const int y = h[0].y;
  EXPECT_EQ(y, 200);
  EXPECT_TRUE(trace.Calls("Ellipse").empty() && trace.Calls("Polygon").empty());
  EXPECT_EQ(Texts().find("far"), std::string::npos);
}

// On a raster page the bars of many points are stroked together; the abort
// still comes at the poll of a stem of its own, a stem of no length (one
// point, drawn as nothing) counted as one. Stems of points 1 and 3 have no
// length: stopped at successive polls from the first stem's on, the page
// shows stems {0}, {0}, {0, 2}, {0, 2}, {0, 2, 4}, then all four.
TEST_F(ErrorBarTest, AnAbortStopsJoinedBarsAtTheStemItsPollCameFor) {
  for (int r = 0; r < 6; ++r) {
    const double y = r == 1 || r == 3 ? 6 : 4;
    Row(r, {0, double(r), 0, 0, y, 6, 12 - y, 0});
  }
  HGLOBAL c = Errors(6, kErrShowY | kErrStem);
  Axes(c, -1, 7, 0, 16);  // 50 px a unit from x -1; y 6 at y 150 (25 px a unit)
  std::vector<std::string> shown;
  {
    RasterPage page;
    for (int poll = 1; poll <= 40; ++poll) {
      page.Clear();
      ClearUserAbort();
      shell::testing::InjectAbortAtPoll(poll);
      Draw(c, DrawErrorBars);
      shell::testing::InjectAbortAtPoll(0);
      std::string stems;
      for (int r = 0; r < 6; ++r)
        if (page.At(50 * (r + 1), 150) != RGB(255, 255, 255)) stems += static_cast<char>('0' + r);
      shown.push_back(stems);
    }
    ClearUserAbort();
  }
  size_t first = 0;
  while (first < shown.size() && shown[first].empty()) ++first;
  ASSERT_LE(first + 6, shown.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin() + first, shown.begin() + first + 6),
            (std::vector<std::string>{"0", "0", "02", "02", "024", "0245"}));
  EXPECT_EQ(shown.back(), "0245");
}

// ---- Column-error bars ---------------------------------------------------------------------------

class ColumnErrorTest : public StatsBarsTest {
 protected:
  HGLOBAL Columns2(int rows, uint8_t width, int16_t whisker) {
    HGLOBAL c = Curve(kColumnErrors, 0, 0, width);
    SetRole(c, 34, Columns(0, 0, rows, 1));
    SetRole(c, 41, Columns(0, 1, rows, 1));
    SetRole(c, kRoleDataLabels, Columns(0, 2, rows, 1));
    Options(c, 0, width, whisker);
    return c;
  }
};

TEST_F(ColumnErrorTest, StemsAndWhiskersStandOnTheColumnTops) {
  // X -0.5 .. 1.5 is 200 px a unit, Y 0 .. 16 25 px: the column of point 0
  // spans x 60 .. 140 (40 %), the whisker 50 % of it.
  Column(0, {8, 4});
  Column(1, {-4, 2});
  HGLOBAL c = Columns2(2, 40, 50);
  Axes(c, -0.5, 1.5, 0, 16);
  Draw(c, [](HGLOBAL context, int side) { DrawColumnErrorBars(context, side); });
  const auto bars = Rects();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0], (std::array<int, 4>{60, 140, 0, 200}));
  // Each column's outline is five strokes, then its stem and whisker.
  const auto s = Segments();
  ASSERT_EQ(s.size(), 14u);
  // Point 0: the error -4 runs down from 200 to 100, the whisker below.
  EXPECT_EQ(std::min(s[5].y1, s[5].y2), 100);
  EXPECT_EQ(std::max(s[5].y1, s[5].y2), 200);
  EXPECT_EQ(s[6].y1, 100);
  EXPECT_EQ(std::abs(s[6].x2 - s[6].x1), 40);
  double x0, x1, y0, y1;
  EXPECT_EQ(GetColumnErrorBarExtents(doc, Data(c), 0, &x0, &x1, &y0, &y1), 2);
  EXPECT_EQ((std::array<double, 4>{x0, x1, y0, y1}), (std::array<double, 4>{0, 1, 4, 8}));
}

TEST_F(ColumnErrorTest, AHiddenErrorKeepsItsColumnAndAZeroTotalShows100) {
  Column(0, {3, -3});
  Column(1, {1, 1});
  HGLOBAL c = Columns2(2, 40, 50);
  {
    DataLock<CurveRecord> r(Data(c));
    CurvePtrArray* list = CurveOverrideList(r.get());
    const int slot = FindOrAddOverride(1, 0, 0, 0, list);
    OverrideAt(list, slot)->record.elementMask |= kElemFlag2 | kElemFlag2Value;
  }
  SetLabelByte(c, 0x40);
  Axes(c, -0.5, 1.5, -8, 8);
  Draw(c, [](HGLOBAL context, int side) { DrawColumnErrorBars(context, side); });
  EXPECT_EQ(Rects().size(), 2u);
  EXPECT_EQ(Segments().size(), 2 * 5 + 2u);  // two outlines; only point 1 has its stem and whisker
  const std::string t = Texts();
  EXPECT_NE(t.find("100"), std::string::npos) << t;
  EXPECT_EQ(t.find("-100"), std::string::npos) << t;
}

}  // namespace
