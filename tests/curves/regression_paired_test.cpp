// Regression curves with their residuals and paired X-Y curves on the trace
// page (the plot cube fills the 400-unit page: a value v on an axis from 0
// to 400 lands on page unit v).
#include <gtest/gtest.h>

#include <vector>

#include "curves/LineCurve.h"
#include "curves/PairedPoints.h"
#include "curves/RegressionPoints.h"
#include "tests/curves/CurveFixture.h"

namespace {

constexpr int kRegression = 30, kPaired = 32;
constexpr uint16_t kCircle = (kSymbolShape << kSymbolClassShift) | 1;

class FamilyTest : public CurveDrawTest {
 protected:
  template <class Edit>
  void Set(HGLOBAL curve, Edit edit) {
    DataLock<CurveRecord> r(PageObjGetData(curve));
    edit(r.get());
  }
  // Segments drawn, as (x0, y0, x1, y1), from line-tos and polylines.
  std::vector<std::vector<int>> Segments() const {
    std::vector<std::vector<int>> out;
    int x = 0, y = 0;
    for (const auto& e : trace.calls()) {
      if (e.call == "MoveTo") x = e.args[0], y = e.args[1];
      if (e.call == "LineTo") {
        out.push_back({x, y, e.args[0], e.args[1]});
        x = e.args[0], y = e.args[1];
      }
      if (e.call == "Polyline")
        for (size_t i = 2; i + 1 < e.args.size(); i += 2)
          out.push_back({e.args[i - 2], e.args[i - 1], e.args[i], e.args[i + 1]});
    }
    return out;
  }
  int Count(const char* call) const { return static_cast<int>(trace.Calls(call).size()); }
  int Hits(HGLOBAL curve) const { return PageObjHitCount(curve); }
  Doc doc;
};

TEST_F(FamilyTest, ResidualsRunFromFittedToMeasuredValues) {
  doc.Column(0, {0, 1, 2, 3});
  doc.Column(1, {100, 200, 300, 350});  // fitted
  doc.Column(2, {150, 180, 320, 500});  // measured; the last above the plot
  struct Case {
    bool show;
    int residualSegments, circles, hits;
    double yMax;
  } cases[] = {
      {false, 0, 4, 4, 350},
      {true, 4, 4 + 3, 4 + 3, 500},  // the clipped residual has no symbol and no hit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    HGLOBAL curve = doc.Curve(kRegression);
    SetRole(curve, kRoleX, Columns(0, 0, 4, 1));
    SetRole(curve, kRoleY, Columns(0, 1, 4, 1));
    SetRole(curve, kRoleInputValues, Columns(0, 2, 4, 1));
    Set(curve, [&](CurveRecord* r) {
      r->displayByte = c.show ? kShowResiduals : 0;
      r->symbolWord = kCircle;
      r->symbolSize = 4;
    });
    {
      Side s(doc.doc, curve);
      double yMin = -1, yMax = -1;
      EXPECT_EQ(GetRegressionCurveExtents(s.d, nullptr, nullptr, &yMin, &yMax, nullptr, nullptr), 4);
      EXPECT_EQ(yMin, 100);
      EXPECT_EQ(yMax, c.yMax);
    }
    Axes(0, 4, 0, 400);
    trace.Clear();
    Render(doc.doc, curve, DrawRegressionCurve);
    const auto segments = Segments();
    ASSERT_EQ(static_cast<int>(segments.size()), 3 + c.residualSegments);
    if (c.show) {
      // After the fitted line: (0, 100) up to (0, 150), ... (300, 350) to (300, 500).
      EXPECT_EQ(segments[3], (std::vector<int>{0, 100, 0, 150}));
      EXPECT_EQ(segments[6], (std::vector<int>{300, 350, 300, 500}));
    }
    EXPECT_EQ(Count("Ellipse"), c.circles);
    EXPECT_EQ(Hits(curve), c.hits);
    UnlockGraphAxes();
  }
}

TEST_F(FamilyTest, OnlyFittedSeriesWithAMeasuredSeriesGetResiduals) {
  doc.Column(0, {0, 1, 2});
  doc.Column(1, {100, 200, 300});
  doc.Column(2, {50, 60, 70});
  doc.Column(3, {120, 220, 320});  // measured, one series
  HGLOBAL curve = doc.Curve(kRegression);
  SetRole(curve, kRoleX, Columns(0, 0, 3, 1));
  SetRole(curve, kRoleY, Columns(0, 1, 3, 2));
  SetRole(curve, kRoleInputValues, Columns(0, 3, 3, 1));
  Set(curve, [](CurveRecord* r) { r->displayByte = kShowResiduals; });
  Axes(0, 2, 0, 400);
  Render(doc.doc, curve, DrawRegressionCurve);
  // Series 1 first (2 segments, no residuals), then series 0 (2 + 3).
  const auto segments = Segments();
  ASSERT_EQ(segments.size(), 7u);
  EXPECT_EQ(segments[0], (std::vector<int>{0, 50, 200, 60}));
  EXPECT_EQ(segments[4], (std::vector<int>{0, 100, 0, 120}));
}

TEST_F(FamilyTest, PairedBlocksAreCurvesOfTheirOwn) {
  for (int c = 0; c < 7; ++c) doc.Column(c, {10.0 * c, 10.0 * c + 100, 10.0 * c + 200});
  HGLOBAL curve = doc.Curve(kPaired);
  SetRole(curve, kRoleCurveRange, Columns(0, 0, 3, 7));
  SetRole(curve, kRoleFirstCurve, Columns(0, 0, 3, 2));
  SetRole(curve, kRoleX, Columns(0, 0, 3, 1));
  SetRole(curve, kRoleY, Columns(0, 1, 3, 1));
  Set(curve, [](CurveRecord* r) { r->labelByte = 0x20; });  // values
  {
    Side s(doc.doc, curve);
    EXPECT_EQ(ForEachPairedSeries(s.d, 1, nullptr, nullptr), 3);  // 7 columns hold 3 blocks of 2
    double xMin, xMax, yMin, yMax;
    EXPECT_EQ(GetPairedCurveExtents(s.d, &xMin, &xMax, &yMin, &yMax, nullptr, nullptr), 9);
    EXPECT_EQ(xMin, 0);
    EXPECT_EQ(xMax, 240);  // column 4; column 6 is no curve's
    EXPECT_EQ(yMin, 10);
    EXPECT_EQ(yMax, 250);
  }
  Axes(0, 400, 0, 400);
  Render(doc.doc, curve, DrawPairedCurves);
  // Curve 0's labels come before curve 1's line.
  std::vector<std::string> order;
  for (const auto& e : trace.calls()) {
    if (e.call == "TextOut") order.push_back(e.text);
    if (e.call == "MoveTo" && (order.empty() || order.back() != "line")) order.push_back("line");
  }
  const std::vector<std::string> want = {"line", "10", "110", "210", "line", "30", "130", "230",
                                         "line", "50", "150", "250"};
  EXPECT_EQ(order, want);
}

}  // namespace
