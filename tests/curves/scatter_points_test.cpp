// Scatter points on the trace DC: symbols, anchors and hit records only
// inside the plot bounds, and symbol legend entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/PageDraw.h"
#include "curves/CurvePoints.h"
#include "curves/PlotRenderers.h"
#include "axes/LegendCollector.h"
#include "shell/ObjectText.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"

using namespace surface_test;

namespace {

constexpr int kScatter = 10;

class ScatterTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterPlotRenderers();
    RegisterLegendServices();
    curve = chart.GraphCurve(kScatter, kGraphRect);
    FlatView(1000);
    // Four points, the third outside the 0-10 axes; one legend text.
    const double xs[4] = {1, 5, 15, 9}, ys[4] = {2, 4, 6, 8};
    for (int p = 0; p < 4; ++p) chart.Set(1 + p, 1, xs[p]), chart.Set(1 + p, 2, ys[p]);
    chart.Text(0, 2, "Samples");
    chart.Role(curve, kRoleX, Block(1, 1, 4, 1));
    chart.Role(curve, kRoleY, Block(1, 2, 4, 1));
    chart.Role(curve, kRoleLegendLabels, Block(0, 2, 1, 1));
    chart.NoRole(curve, kRoleColorCoding);
    chart.NoRole(curve, kRoleDataLabels);
    CurveRecord& c = chart.CurveRec(curve);
    c.symbolWord = (kSymbolShape << kSymbolClassShift) | 6;  // filled circles
    c.symbolSize = 10, c.symbolIncrement = 1;
    c.anchors = 0x02;  // vertical anchors
    chart.Done(curve);
  }
  void Draw() {
    axes[0] = Axis(0, 10, kAxisRoleX), axes[1] = Axis(0, 10, kAxisRoleY);
    AxisRecord* list[] = {&axes[0], &axes[1]};
    LockGraphAxes(list);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->axisNumber[0] = r->axisNumber[1] = 1;
      PrepareGraphAxes(r.get(), kGraphRect);
    }
    ClearHitRecords(curve);
    trace.Clear();
    SelectAxisBreakPass(0);  // legends take entries in the first pass only
    LegendBegin(chart.doc);
    HGLOBAL context = CurveContextBuild(chart.doc, curve);
    DrawCurve(nullptr, context, 0, kScatter);
    CurveContextFree(context);
  }

  Chart chart;
  HGLOBAL curve;
  AxisRecord axes[2];
};

}  // namespace

TEST_F(ScatterTest, OnlyPointsInsideThePlotDraw) {
  Draw();
  const auto ellipses = trace.Calls("Ellipse");
  ASSERT_EQ(ellipses.size(), 3u) << "no symbol outside the bounds";
  EXPECT_EQ((ellipses[2].args[0] + ellipses[2].args[2]) / 2, 2000 + 400) << "x = 9";
  EXPECT_EQ(PageObjHitCount(curve), 3);
  // Each visible point's anchor runs down to the y back plane (y = -0.5).
  int anchors = 0;
  const auto moves = trace.Calls("MoveTo"), lines = trace.Calls("LineTo");
  for (size_t i = 0; i < moves.size() && i < lines.size(); ++i)
    anchors += moves[i].args[0] == lines[i].args[0] && lines[i].args[1] == 2000 - 500;
  EXPECT_EQ(anchors, 3);
  ElementAttrs a;
  LegendKind kind;
  char text[kLegendTextSize];
  ASSERT_TRUE(GetLegendEntry(&a, &kind, text, sizeof text - 1, 0));
  EXPECT_EQ(kind, LegendKind::Symbol);
  EXPECT_EQ(std::string(text), "Samples");
}
