// Lines, X-Y and X-Y-Z curves drawn on the trace page: what each pass draws,
// with the plot cube filling the 400-unit page so that a value v on an axis
// from 0 to 400 lands on page unit v.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "curves/CurveLegend.h"
#include "curves/LineCurve.h"
#include "gfx/Gradient.h"
#include "axes/LegendCollector.h"
#include "shell/ObjectText.h"
#include "tests/curves/CurveFixture.h"
#include "win/base/Census.h"

namespace {

using PointRun = std::vector<POINT>;

// The Windows POINT struct has no equality operator, so its two fields are compared here.
bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// Tests edit the curve record through Set, draw, and then read back lines, fills and hit records.
// Strokes, Fills and Hits only read, so they can be called in whichever order suits the test.
class LineCurveTest : public CurveDrawTest {
 protected:
  void Draw(HGLOBAL curve) { Render(doc.doc, curve, DrawLineCurve); }
  template <class Edit>
  void Set(HGLOBAL curve, Edit edit) {
    // The record stays locked only while the edit runs and is released before the curve is drawn.
    DataLock<CurveRecord> r(PageObjGetData(curve));
    edit(r.get());
  }
  // The stroked lines as runs of page points: a segment that starts where
  // the last one ended continues its run.
  std::vector<PointRun> Strokes() const {
    // MoveTo/LineTo pairs and Polyline calls end up in the same form, so a test need not know
    // which of them drew a line. For example, segments (0,5)-(100,6) and (100,6)-(200,7) give one
    // run of three points.
    std::vector<PointRun> runs;
    POINT at{};
    bool moved = false;
    auto extend = [&](POINT from, POINT to) {
      // A new run starts with the segment's own start point; a continued run already holds that
      // point as its last, so only the end is added.
      if (runs.empty() || !Same(runs.back().back(), from)) runs.push_back({from});
      runs.back().push_back(to);
    };
    for (const auto& e : trace.calls()) {
      const auto& a = e.args;
      if (e.call == "MoveTo") {
        // A move alone makes no run, so a MoveTo without a LineTo after it leaves nothing in the
        // result.
        at = {a[0], a[1]}, moved = true;
      } else if (e.call == "LineTo" && moved) {
        extend(at, {a[0], a[1]});
        at = {a[0], a[1]};
      } else if (e.call == "Polyline") {
        // The arguments are x, y pairs in one flat list, so i starts at the second point and looks
        // back two. A single point yields no segment. The position in `at` stays as it was, as
        // GDI's Polyline does not move the current position.
        for (size_t i = 2; i + 1 < a.size(); i += 2) extend({a[i - 2], a[i - 1]}, {a[i], a[i + 1]});
      }
    }
    return runs;
  }
  // Each polygon is one flat list of x, y pairs, in the order drawn.
  std::vector<std::vector<int>> Fills() const {
    std::vector<std::vector<int>> out;
    for (const auto& e : trace.calls())
      if (e.call == "Polygon") out.push_back(e.args);
    return out;
  }
  std::vector<HitRecord> Hits(HGLOBAL curve) const {
    // The records are copied while the object is locked, so the returned vector stays valid after
    // the lock ends.
    ObjectLock o(curve);
    return std::vector<HitRecord>(o.Hits(), o.Hits() + o->hitCount);
  }
  Doc doc;
};

TEST_F(LineCurveTest, SeriesDrawLastToFirstAsOnePathEachWithThinnedHits) {
  doc.Column(0, {100, 200, 150, 300, 250});
  doc.Column(1, {10, 20, 30, 40, 50});
  doc.Column(2, {5, 6, 7, 8, 9});
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 0, 5, 3));
  // Five ordinals from 0 to 4 span 400 units, so point p lands at x = 100 * p, and y values land
  // unchanged.
  Axes(0, 4, 0, 400);
  Draw(curve);
  const std::vector<PointRun> runs = Strokes();
  ASSERT_EQ(runs.size(), 3u);
  // The first values of series 2, 1 and 0, in that order, since the last series is drawn first.
  const int firstY[] = {5, 10, 100};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(runs[i].size(), 5u) << i;
    EXPECT_EQ(runs[i][0].y, firstY[i]) << i;
    for (int p = 0; p < 5; ++p) EXPECT_EQ(runs[i][p].x, 100 * p);
  }
  // The last run is series 0, whose fourth value is 300.
  EXPECT_EQ(runs[2][3].y, 300);
  const std::vector<HitRecord> hits = Hits(curve);
  ASSERT_EQ(hits.size(), 15u);  // 5 points a series, each its own hit below 64
  EXPECT_EQ(hits[0].kind, 16);
  EXPECT_EQ(hits[0].subKind, 10);
  // Hits follow the drawing order too: the first belongs to series 2 and the last to point 4 of
  // series 0.
  EXPECT_EQ(hits[0].series, 2);
  EXPECT_EQ(hits[14].series, 0);
  EXPECT_EQ(int32_t{hits[14].point}, 4);
}

TEST_F(LineCurveTest, LongSeriesAreThinnedToAboutSixtyFourHits) {
  for (int r = 0; r < 3000; ++r) WorksheetSetNumber(doc.sheet, 0, r, 0, r % 7);
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 0, 3000, 1));
  Axes(0, 2999, 0, 10);
  Draw(curve);
  // 3000 / 64 is 46.9, so the step rounds up to 47; the ordinals 0, 47 and so on up to 2961 make
  // 64 hits.
  EXPECT_EQ(Hits(curve).size(), 64u);  // every 47th point
  const std::vector<PointRun> runs = Strokes();
  ASSERT_FALSE(runs.empty());
}

TEST_F(LineCurveTest, SmoothedPiecesTakeTheirStepsByPointCount) {
  struct Case {
    int points, connection;
    // Neighbouring pieces share their joint, so n points with s steps a piece make (n - 1) * s + 1
    // vertices. In these cases s falls from 24 at 12 points to 9 at 13 and 4 at 61.
    size_t vertices;  // of the one run the pieces make
  } cases[] = {
      {3, 2, 2 * 24 + 1},  // two quadratic pieces of 25 points
      {2, 2, 2},           // too few to smooth: straight
      {12, 3, 11 * 24 + 1},
      {13, 4, 12 * 9 + 1},
      {61, 2, 60 * 4 + 1},
      {5, 1, 5},
  };
  for (const Case& c : cases) {
    Doc d;
    for (int r = 0; r < c.points; ++r) WorksheetSetNumber(d.sheet, 0, r, 0, (r % 2) ? 350 : 50);
    HGLOBAL curve = d.Curve(kLines);
    SetRole(curve, kRoleY, Columns(0, 0, c.points, 1));
    Set(curve, [&](CurveRecord* r) { r->lineMode = static_cast<uint8_t>(c.connection); });
    Axes(0, c.points - 1, 0, 400);
    trace.Clear();
    // Render is called directly because the Draw helper would use the fixture's own document
    // instead of this case's.
    Render(d.doc, curve, DrawLineCurve);
    const std::vector<PointRun> runs = Strokes();
    ASSERT_EQ(runs.size(), 1u) << c.points;
    EXPECT_EQ(runs[0].size(), c.vertices) << c.points;
    EXPECT_TRUE(Same(runs[0].front(), POINT{0, 50})) << c.points;
    UnlockGraphAxes();
  }
}

TEST_F(LineCurveTest, AClosedOutlineNeedsThreePoints) {
  for (int points : {2, 3}) {
    Doc d;
    d.Column(0, {100, 300, 200});
    HGLOBAL curve = d.Curve(kLines);
    SetRole(curve, kRoleY, Columns(0, 0, points, 1));
    // The high bit closes the outline and the low bits ask for straight lines.
    Set(curve, [](CurveRecord* r) { r->lineMode = 0x81; });
    Axes(0, 2, 0, 400);
    trace.Clear();
    Render(d.doc, curve, DrawLineCurve);
    const std::vector<PointRun> runs = Strokes();
    if (points == 2) {
      // Two points give no line at all, not an open one.
      EXPECT_TRUE(runs.empty());
    } else {
      ASSERT_EQ(runs.size(), 1u);
      // Three points and the return to the first make four vertices.
      ASSERT_EQ(runs[0].size(), 4u);
      EXPECT_TRUE(Same(runs[0][3], POINT{0, 100}));
    }
    UnlockGraphAxes();
  }
}

TEST_F(LineCurveTest, NoConnectionDrawsNoLineAndNoHitsButSymbolsEveryStep) {
  doc.Column(0, {100, 200, 150, 300, 250, 120, 180, 220});
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 0, 8, 1));
  Set(curve, [](CurveRecord* r) {
    r->lineMode = 0;
    r->symbolIncrement = 3;
    r->symbolWord = (kSymbolShape << kSymbolClassShift) | 1;  // a circle
    r->symbolSize = 10;
  });
  Axes(0, 7, 0, 400);
  Draw(curve);
  EXPECT_TRUE(Strokes().empty());
  EXPECT_TRUE(Hits(curve).empty());
  // Circles 100 units across at ordinals 0, 3 and 6: (0, 100), (171, 300), (342, 181).
  const auto circles = trace.Calls("Ellipse");
  ASSERT_EQ(circles.size(), 3u);
  // The arguments are left, top, right and bottom. Page y grows upwards, so the top, 150, is
  // larger than the bottom, 50.
  EXPECT_EQ(circles[0].args, (std::vector<int>{-50, 150, 50, 50}));
  EXPECT_EQ(circles[1].args, (std::vector<int>{122, 350, 222, 250}));
  EXPECT_EQ(circles[2].args, (std::vector<int>{292, 231, 392, 131}));
}

}  // namespace

namespace {

// Sets the fill flag together with its mask bit and leaves the other attribute bits as they were.
void FillArea(CurveRecord* r, uint8_t mode) {
  r->attrs.flags |= SA_FILLED;
  r->attrs.mask |= kAttrFilled;
  r->areaMode = mode;
}

TEST_F(LineCurveTest, AnAreaToTheZeroLineFillsBothSidesOfACrossing) {
  doc.Column(0, {-100, 100});
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 0, 2, 1));
  Set(curve, [](CurveRecord* r) { FillArea(r, 5); });
  // A value v lands at page y v + 200, so the zero line is at 200 and the two points are at 100
  // and 300.
  Axes(0, 1, -200, 200);
  Draw(curve);
  const auto fills = Fills();
  ASSERT_EQ(fills.size(), 1u);
  // One sub-path: base, the two points, base, closed.
  EXPECT_EQ(fills[0], (std::vector<int>{0, 200, 0, 100, 400, 300, 400, 200, 0, 200}));
}

TEST_F(LineCurveTest, ALongAreaFillsInSeveralPolygonsWithoutGaps) {
  for (int r = 0; r < 3000; ++r) WorksheetSetNumber(doc.sheet, 0, r, 0, 300 + (r % 2) * 50);
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 0, 3000, 1));
  Set(curve, [](CurveRecord* r) {
    // Mode 1 fills down to page y 0 here; with the connection off below, no curve line is stroked
    // as well.
    FillArea(r, 1);
    r->lineMode = 0;
  });
  Axes(0, 2999, 0, 400);
  Draw(curve);
  const auto fills = Fills();
  // Two polygons of 1026 points would cover only 2052 of the 3000, so a third is needed.
  ASSERT_EQ(fills.size(), 3u);  // at most 1026 curve points a polygon
  // Each polygon ends down the edge from a point to its base, where the next
  // one begins: (x, y) pairs, the last repeating the first.
  for (size_t k = 0; k + 1 < fills.size(); ++k) {
    const auto& a = fills[k];
    const auto& b = fills[k + 1];
    const size_t n = a.size();
    // The checks below reach back six values from the end, so four pairs are the least that makes
    // sense: base, point, base and the closing pair.
    ASSERT_GE(n, 8u);
    EXPECT_EQ(a[n - 4], b[0]);  // base x
    EXPECT_EQ(a[n - 3], b[1]);  // base y
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(a[n - 6], b[2]);  // the point
    EXPECT_EQ(a[n - 5], b[3]);
  }
}

}  // namespace

namespace {

TEST_F(LineCurveTest, PerimeterLabelsSitAboveTheUpperHalfAndBelowTheLower) {
  doc.Column(0, {100, -100});
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 0, 2, 1));
  Set(curve, [](CurveRecord* r) {
    r->labelByte = 0x20 | 5;  // values, on the perimeter
    r->lineMode = 0;
  });
  // The middle of the axis is at page y 200, so 100 falls in the upper half and -100 in the lower.
  Axes(0, 1, -200, 200);
  Draw(curve);
  const auto texts = trace.Calls("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "100");
  EXPECT_EQ(texts[1].text, "-100");
  // The text's top above its point (page y 300) for the upper half, below
  // its point (page y 100) for the lower.
  EXPECT_GT(texts[0].args[1], 300);
  // Page y grows upwards, so a smaller y is further down the page.
  EXPECT_LT(texts[1].args[1], 100);
}

}  // namespace

namespace {

// Each case gives the runs, the vertices of the first run and the hits. A single point has no line
// but can still be hit, while values clamped to 32767 draw a line that has no hits, as its points
// are outside the plot.
TEST_F(LineCurveTest, AwkwardData) {
  struct Case {
    const char* what;
    std::vector<double> ys;
    uint8_t yScale;
    size_t runs, vertices, hits;
    int firstY;  // page y of the first vertex
  } cases[] = {
      {"empty column", {}, kScaleLinear, 0, 0, 0, 0},
      {"one point", {200}, kScaleLinear, 0, 0, 1, 0},
      {"log axis: 0 and -3 at its start", {0, -3, 100}, kScaleLog, 1, 3, 3, 0},
      {"far values clamp", {1e300, -1e300}, kScaleLinear, 1, 2, 0, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d;
    int r = 0;
    for (double y : c.ys) WorksheetSetNumber(d.sheet, 0, r++, 0, y);
    HGLOBAL curve = d.Curve(kLines);
    // A role range needs at least one row, even for the case without values.
    SetRole(curve, kRoleY, Columns(0, 0, std::max<int>(1, static_cast<int>(c.ys.size())), 1));
    if (c.ys.empty()) WorksheetSetText(d.sheet, 0, 0, 0, "");
    // The y range suits the log case, since a log axis cannot start at 0. There 0 and -3 have no
    // logarithm and land at page y 0.
    Axes(0, 2, 1, 10000);
    axes_[1].scale = c.yScale;
    // Linear cases go back to 0 to 400, where values equal page units.
    if (c.yScale == kScaleLinear) axes_[1].rangeStart = 0, axes_[1].rangeEnd = 400;
    trace.Clear();
    Render(d.doc, curve, DrawLineCurve);
    const std::vector<PointRun> runs = Strokes();
    ASSERT_EQ(runs.size(), c.runs);
    if (c.runs) {
      EXPECT_EQ(runs[0].size(), c.vertices);
      EXPECT_EQ(runs[0][0].y, c.firstY);
    }
    EXPECT_EQ(Hits(curve).size(), c.hits);  // none outside the plot
    UnlockGraphAxes();
  }
}

TEST_F(LineCurveTest, AnAbortKeepsWhatWasDrawnAndCleansUp) {
  for (int r = 0; r < 400; ++r)
    for (int c = 0; c < 4; ++c) WorksheetSetNumber(doc.sheet, 0, r, c, r % 50 + 60 * c);
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 0, 400, 4));
  // This option colours by the colour map, so the abort also has to undo the palette state checked
  // below.
  Set(curve, [](CurveRecord* r) { r->colorOptions |= 0x02; });
  Axes(0, 399, 0, 400);
  // Counted before drawing, so a block left behind by the aborted draw shows up as a difference.
  const int64_t globals = win::CensusCount("global");
  SetPaletteSuppressed(0);
  shell::testing::InjectAbortAtPoll(20);
  Draw(curve);
  EXPECT_FALSE(AppDrawContext().paletteSuppressed);
  EXPECT_EQ(win::CensusCount("global"), globals);
  // Saved before the trace is cleared, for comparison with the full drawing at the end.
  const size_t drawn = trace.calls().size();
  EXPECT_GT(drawn, 0u);
  // Zero turns the injected abort off, so the second drawing runs to its end.
  shell::testing::InjectAbortAtPoll(0);
  trace.Clear();
  GfxBeginDrawing(0);
  Draw(curve);
  EXPECT_GT(trace.calls().size(), drawn);  // undisturbed, it draws more
}

TEST_F(LineCurveTest, LegendEntriesFollowTheSeriesOrTheColourMap) {
  RegisterLegendServices();
  doc.Column(0, {10, 20});
  doc.Column(1, {30, 40});
  // The labels sit in row 5, clear of the values in rows 0 and 1, with one column for each series.
  WorksheetSetText(doc.sheet, 0, 5, 0, "North");
  WorksheetSetText(doc.sheet, 0, 5, 1, "South");
  struct Case {
    uint8_t colorOptions;
    bool filled;
    std::vector<LegendKind> kinds;
  } cases[] = {
      {0, false, {LegendKind::Line, LegendKind::Line}},
      {0, true, {LegendKind::Fill, LegendKind::Fill}},
      {0x02, false, {LegendKind::Band, LegendKind::Band, LegendKind::Band}},  // three levels
  };
  for (const Case& c : cases) {
    HGLOBAL curve = doc.Curve(kLines);
    SetRole(curve, kRoleY, Columns(0, 0, 2, 2));
    SetRole(curve, kRoleLegendLabels, Columns(5, 0, 1, 2));
    Set(curve, [&](CurveRecord* r) {
      r->colorOptions = c.colorOptions;
      if (c.filled) FillArea(r, 1);
    });
    {
      // The inner block releases the graph record before the axes are set and the curve is drawn.
      DataLock<GraphRecord> g(PageObjGetData(doc.graph));
      ColorMap map{};
      map.levelCount = 3;
      // Three levels for two series: the three Band entries expected show that the count follows
      // the map, not the series.
      map.levels[0] = 0, map.levels[1] = 20, map.levels[2] = 40;
      std::memcpy(g->colorMap, &map, sizeof map);
    }
    Axes(0, 1, 0, 400);
    LegendBegin(doc.doc);
    Draw(curve);
    // This refers to the live collector, so the checks must come before LegendReset.
    const auto& entries = AppLegendCollector().entries;
    ASSERT_EQ(entries.size(), c.kinds.size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->kind, c.kinds[i]) << i;
    if (!c.colorOptions) {
      // Entries keep the series order, although the lines themselves are drawn from the last
      // series to the first.
      EXPECT_STREQ(entries[0]->text, "North");
      EXPECT_STREQ(entries[1]->text, "South");
    }
    LegendReset();
    UnlockGraphAxes();
  }
}

// A point's legend-label text, as renderers that name their own entries read
// it: the cell of that point of the side's Legend Labels range.
TEST(CurveLegendLabel, ReadsThePointsCellOfTheSidesLegendRange) {
  Doc doc;
  WorksheetSetText(doc.sheet, 0, 5, 0, "North");
  WorksheetSetText(doc.sheet, 0, 6, 0, "South");
  WorksheetSetText(doc.sheet, 0, 7, 0, "");
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleLegendLabels, Columns(5, 0, 3, 1));
  // The misses cover an empty cell (point 2), a point past the three-row range (point 3) and a
  // side without a range (side 1).
  struct Case {
    int side;
    int32_t point;
    bool found;
    const char* text;
  } cases[] = {{0, 0, true, "North"}, {0, 1, true, "South"}, {0, 2, false, ""}, {0, 3, false, ""}, {1, 0, false, ""}};
  DataLock<CurveRecord> r(PageObjGetData(curve));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " point " << c.point);
    // The buffer starts out non-empty, so a lookup that finds nothing must clear it to pass.
    char text[8] = "x";
    EXPECT_EQ(GetCurveLegendLabel(doc.doc, r.get(), c.side, c.point, text, sizeof text), c.found);
    EXPECT_STREQ(text, c.text);
  }
  // Four bytes leave room for three letters and the terminator.
  char small[4];
  EXPECT_TRUE(GetCurveLegendLabel(doc.doc, r.get(), 0, 0, small, sizeof small));
  EXPECT_STREQ(small, "Nor") << "cut to the buffer";
}

}  // namespace
