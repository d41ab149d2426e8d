// The line layout's walk over a curve side: lockstep and crossed series,
// dropped points and their ordinals, labels and legend texts, the extents.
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
#include "chart/PageObject.h"
#include "curves/CurvePoints.h"
#include "tests/curves/CurveFixture.h"
#include "dialogs/ElementAttrs.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

// Gathers copies of the visited points, so tests can read them after the walk. A filter of -1
// takes in all series, and a number of zero or more takes that series alone. The lambda captures
// nothing, as it has to convert to a plain function pointer, so the vector travels through the
// void pointer.
std::vector<CurvePoint> Points(const CurveData* d, int filter = -1) {
  std::vector<CurvePoint> out;
  ForEachLinePoint(
      d, filter,
      [](CurvePoint* p, void* c) {
        static_cast<std::vector<CurvePoint>*>(c)->push_back(*p);
        return 1;
      },
      &out);
  return out;
}

}  // namespace

// Equal column counts pair up series by series, and unequal ones cross. In the 3 x 3 x 2 case the
// two Z series make all three roles cross, although X and Y match. Z runs fastest and X slowest: 5
// = 0 * 6 + 2 * 2 + 1 reads X 0, Y 2, Z 1, and 17 = 2 * 6 + 2 * 2 + 1 reads 2, 2, 1.
TEST(LinePoints, SeriesPairInLockstepOrCross) {
  struct Case {
    int kind;
    int16_t xSeries, ySeries, zSeries;  // columns per role; 0 leaves the role at its default
    int series;                         // series visited
    int probe;                          // a series number and the X, Y, Z series it reads
    int16_t probeX, probeY, probeZ;
  } cases[] = {
      {kXYCurve, 2, 2, 0, 2, 1, 1, 1, 1},    // lockstep: series 1 of each
      {kXYCurve, 1, 3, 0, 3, 2, 0, 2, 0},    // crossed onto X series 0
      {kXYZCurve, 3, 3, 2, 18, 5, 0, 2, 1},  // 3 x 3 x 2, Z fastest
      {kXYZCurve, 3, 3, 2, 18, 17, 2, 2, 1},
  };
  for (const Case& c : cases) {
    Doc doc;
    doc.Fill(4, 12);
    HGLOBAL curve = doc.Curve(c.kind);
    SetRole(curve, kRoleX, Columns(0, 0, 4, c.xSeries));
    SetRole(curve, kRoleY, Columns(0, 3, 4, c.ySeries));
    if (c.zSeries) SetRole(curve, kRoleZ, Columns(0, 6, 4, c.zSeries));
    Side s(doc.doc, curve);
    ASSERT_NE(s.d, nullptr);
    SCOPED_TRACE(c.series);
    // Without a callback the walks only count, here the series and then their points at four rows
    // each.
    EXPECT_EQ(ForEachLineSeries(s.d, 0, nullptr, nullptr), c.series);
    EXPECT_EQ(ForEachLinePoint(s.d, -1, nullptr, nullptr), c.series * 4);
    std::vector<CurvePoint> pts = Points(s.d, c.probe);
    ASSERT_EQ(pts.size(), 4u);
    const CurvePoint& p = pts[2];
    EXPECT_EQ(p.series, c.probe);
    EXPECT_EQ(p.xSeries, c.probeX);
    EXPECT_EQ(p.ySeries, c.probeY);
    EXPECT_EQ(p.zSeries, c.probeZ);
    // The filled cells hold 100 * column + row, so a value tells where it was read. With Y from
    // column 3, Y series 2 at row 2 must give 502.
    EXPECT_EQ(p.x, 100 * c.probeX + 2);
    EXPECT_EQ(p.y, 100 * (3 + c.probeY) + 2);
    EXPECT_EQ(p.z, c.zSeries ? 100 * (6 + c.probeZ) + 2 : 0.0);
  }
}

// The text, the NaN and the infinity all lie in column 1, the first Y series. The second series
// must keep its ten points, as a bad cell drops a point of its own series and not the whole row.
TEST(LinePoints, MissingValuesDropOnlyTheirPoint) {
  Doc doc;
  doc.Fill(10, 3);
  WorksheetSetText(doc.sheet, 0, 2, 1, "n/a");
  WorksheetSetNumber(doc.sheet, 0, 4, 1, std::numeric_limits<double>::quiet_NaN());
  WorksheetSetNumber(doc.sheet, 0, 5, 1, std::numeric_limits<double>::infinity());
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 1, 10, 2));
  Side s(doc.doc, curve);
  ASSERT_NE(s.d, nullptr);
  std::vector<CurvePoint> pts = Points(s.d, 0);
  std::vector<int> index, ordinal;
  for (const CurvePoint& p : pts) {
    index.push_back(p.pointIndex);
    ordinal.push_back(p.ordinal);
    EXPECT_EQ(p.x, p.pointIndex);  // a Lines curve numbers its points
  }
  // The index keeps the row in the data, with gaps at 2, 4 and 5, while the ordinal counts only
  // the points kept. Row 6 is therefore ordinal 4.
  EXPECT_EQ(index, (std::vector<int>{0, 1, 3, 6, 7, 8, 9}));
  EXPECT_EQ(ordinal, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // Counted without a callback, the same points drop.
  EXPECT_EQ(ForEachLinePoint(s.d, 0, nullptr, nullptr), 7);
  // Seven points are left in the first series and all ten in the second.
  EXPECT_EQ(ForEachLinePoint(s.d, -1, nullptr, nullptr), 17);
  double x0, x1, y0, y1, z0, z1;
  // The extents cover both series: Y runs from 100, column 1 at row 0, to 209, column 2 at row 9.
  // The infinity must not reach the maximum.
  EXPECT_EQ(GetLineCurveExtents(s.d, &x0, &x1, &y0, &y1, &z0, &z1), 17);
  EXPECT_EQ(x0, 0.0);
  EXPECT_EQ(x1, 9.0);
  EXPECT_EQ(y0, 100.0);
  EXPECT_EQ(y1, 209.0);
  EXPECT_EQ(z1, 0.0);
}

// The ends start at 5, so the zeros show that the routine writes them even when it finds no point.
// The null pointers stand for directions the caller doesn't want.
TEST(LinePoints, AnEmptySideHasNoExtents) {
  Doc doc;
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 1, 0, 1));
  Side s(doc.doc, curve);
  double x0 = 5, x1 = 5;
  EXPECT_EQ(GetLineCurveExtents(s.d, &x0, &x1, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(x0, 0.0);
  EXPECT_EQ(x1, 0.0);
}

// Both texts are exactly as long as the limit, so a copy that gave up its last character to the
// terminator would fail the comparison.
TEST(LinePoints, TextsKeepAllTheirCharacters) {
  Doc doc;
  doc.Fill(3, 2);
  const std::string label(kCurveTextChars, 'L'), legend(kCurveTextChars, 'G');
  WorksheetSetText(doc.sheet, 0, 0, 5, label.c_str());
  WorksheetSetText(doc.sheet, 0, 0, 6, legend.c_str());
  HGLOBAL curve = doc.Curve(kLines);
  SetRole(curve, kRoleY, Columns(0, 1, 3, 1));
  SetRole(curve, kRoleDataLabels, Columns(0, 5, 3, 1));
  SetRole(curve, kRoleLegendLabels, Columns(0, 6, 1, 1));
  Side s(doc.doc, curve);
  std::vector<CurvePoint> pts = Points(s.d);
  ASSERT_FALSE(pts.empty());
  EXPECT_TRUE(pts[0].flags & kPointLabelValid);
  EXPECT_EQ(std::string(pts[0].labelText), label);
  CurveSeries got{};
  ForEachLineSeries(
      s.d, 0,
      [](CurveSeries* series, void* c) {
        *static_cast<CurveSeries*>(c) = *series;
        return 1;
      },
      &got);
  EXPECT_TRUE(got.flags & kSeriesLegendText);
  EXPECT_EQ(std::string(got.legendText), legend);
}

// 40 X, 40 Y and 39 Z series cross into 62400 combinations, more than a
// series number holds: the walk stops at the last one.
TEST(LinePoints, CrossedSeriesStopAtTheLastNumber) {
  // X takes columns 0-39, Y 40-79 and Z 80-118. Z has one series fewer on purpose, since three
  // equal counts would pair in lockstep and give only 40 series.
  Doc doc;
  doc.Fill(41, 120);
  HGLOBAL curve = doc.Curve(kXYZCurve);
  SetRole(curve, kRoleX, Columns(0, 0, 41, 40));
  SetRole(curve, kRoleY, Columns(0, 40, 41, 40));
  SetRole(curve, kRoleZ, Columns(0, 80, 41, 39));
  Side s(doc.doc, curve);
  ASSERT_NE(s.d, nullptr);
  int16_t last = -1;
  int32_t seen = 0;
  struct Walk {
    int16_t* last;
    int32_t* seen;
  } walk{&last, &seen};
  int32_t result = ForEachLineSeries(
      s.d, 1,
      [](CurveSeries* series, void* c) {
        auto* w = static_cast<Walk*>(c);
        // A 16-bit number going past 32767 would come out negative. Such a series is left out of
        // the counts, so the checks below see only real numbers.
        if (series->series < 0) return 0;
        *w->last = series->series;
        ++*w->seen;
        return 1;
      },
      &walk);
  EXPECT_EQ(result, 1);
  // The numbers 0 to 32767 make 32768 series.
  EXPECT_EQ(seen, 32768);
  EXPECT_EQ(last, 32767);
}

// Two Y series, 100 + r and 200 + r, a zero row 3 in both.
TEST(LinePoints, StackedAndPercentYs) {
  // Stacking adds the series below, so series 1 at point 0 is 100 + 200 = 300. Percent divides by
  // the row's total, so series 0 gives 100 * 100 / 300, about 33.3. With both, series 1 reaches
  // 33.3 + 66.7 = 100. Row 3 has a total of zero, where a plain division would give NaN. Its
  // points must stay, at 0.
  struct Case {
    uint8_t options;
    int series;
    double y0, y3;  // at points 0 and 3
  } cases[] = {
      {kCurveStacked, 1, 300.0, 0.0},
      {kCurvePercent, 0, 100.0 * 100.0 / 300.0, 0.0},
      {kCurveStacked | kCurvePercent, 0, 100.0 * 100.0 / 300.0, 0.0},
      {kCurveStacked | kCurvePercent, 1, 100.0, 0.0},
  };
  for (const Case& c : cases) {
    Doc doc;
    doc.Fill(5, 3);
    WorksheetSetNumber(doc.sheet, 0, 3, 1, 0.0);
    WorksheetSetNumber(doc.sheet, 0, 3, 2, 0.0);
    HGLOBAL curve = doc.Curve(kLines);
    SetRole(curve, kRoleY, Columns(0, 1, 5, 2));
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->curveFlags = c.options;
    }
    // The side is built after the options are set and the record's lock has ended.
    Side s(doc.doc, curve);
    ASSERT_NE(s.d, nullptr);
    std::vector<CurvePoint> pts = Points(s.d, c.series);
    ASSERT_EQ(pts.size(), 5u);
    SCOPED_TRACE(static_cast<int>(c.options));
    EXPECT_DOUBLE_EQ(pts[0].y, c.y0);
    EXPECT_EQ(pts[3].y, c.y3);
  }
}
