// Contour curves on the trace DC: major and minor levels and their styles,
// the level labels' place and turn, the legend texts, and 3-D contours on
// the floor or the top with their surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/PageDraw.h"
#include "curves/Contours.h"
#include "curves/PlotRenderers.h"
#include "gfx/LegendCollector.h"
#include "shell/ObjectText.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"

using namespace surface_test;

namespace {

constexpr int kContours = 16, kContours3D = 28;

// Each contour line in a table of its own: x, y, z down columns 0-2.
CellRange Lines(int column, int lines, int points) {
  CellRange r = Block(1, static_cast<int16_t>(column), points, 1);
  r.table_count = static_cast<uint8_t>(lines);
  return r;
}

class ContourTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterPlotRenderers();
    RegisterLegendServices();
    curve = chart.GraphCurve(kContours, kGraphRect);
    FlatView(1000);
  }
  // Line t at level levels[t]: `points` points across x at y = t.
  void Data(const std::vector<double>& levels, int points) {
    const int n = static_cast<int>(levels.size());
    for (int t = 0; t < n; ++t)
      for (int p = 0; p < points; ++p) {
        WorksheetSetNumber(chart.sheet, t, 1 + p, 0, 1 + 2 * p);
        WorksheetSetNumber(chart.sheet, t, 1 + p, 1, 1 + t % 9);
        WorksheetSetNumber(chart.sheet, t, 1 + p, 2, levels[t]);
      }
    chart.Role(curve, kRoleX, Lines(0, n, points));
    chart.Role(curve, kRoleY, Lines(1, n, points));
    chart.Role(curve, kRoleZ, Lines(2, n, points));
    chart.NoRole(curve, kRoleColorCoding);
    chart.NoRole(curve, kRoleDataLabels);
  }
  void Options(uint8_t options, int16_t sublevels, uint8_t labels = 0) {
    CurveRecord& c = chart.CurveRec(curve);
    c.displayByte = options;
    c.displayWord = sublevels;
    c.contourLabels = labels;
    c.lineMode = 1;
    chart.Done(curve);
  }
  void Draw(int kind = kContours, int graphType = kGraphRect) {
    axes[0] = Axis(0, 10, kAxisRoleX), axes[1] = Axis(0, 10, kAxisRoleY), axes[2] = Axis(0, 100, kAxisRoleZ);
    AxisRecord* list[] = {&axes[0], &axes[1], &axes[2]};
    LockGraphAxes(list);
    {
      DataLock<CurveRecord> r(PageObjGetData(curve));
      r->curveKind[0] = static_cast<uint8_t>(kind);
      r->axisNumber[0] = r->axisNumber[1] = r->axisNumber[2] = 1;
      PrepareGraphAxes(r.get(), graphType);
    }
    chart.Graph().graphType = static_cast<uint16_t>(graphType);
    chart.GraphDone();
    ClearHitRecords(curve);
    trace.Clear();
    SelectAxisBreakPass(0);  // legends take entries in the first pass only
    LegendBegin(chart.doc);
    HGLOBAL context = CurveContextBuild(chart.doc, curve);
    DrawCurve(nullptr, context, 0, kind);
    CurveContextFree(context);
  }
  // How each line was stroked, in drawing order: each begins with its clip.
  // Solid lines go out as lines of the pen; dashed ones are drawn by the
  // styled-line layer with a dashed pen current.
  std::vector<int> LinePens() const {
    std::vector<int> out;
    for (const auto& e : trace.calls()) {
      if (e.call == "IntersectClipRect") {
        out.push_back(-1);
      } else if (!out.empty() && out.back() == -1) {
        if (e.call == "LineTo" && e.pen.lopnStyle == PS_SOLID) out.back() = PS_SOLID;
        if (e.pen.lopnStyle == PS_DASH) out.back() = PS_DASH;
      }
    }
    return out;
  }
  std::vector<win::test::TraceEntry> Texts() const {
    std::vector<win::test::TraceEntry> out;
    for (const auto& e : trace.calls())
      if (!e.text.empty()) out.push_back(e);
    return out;
  }

  Chart chart;
  HGLOBAL curve;
  AxisRecord axes[3];
};

}  // namespace

TEST_F(ContourTest, MajorAndMinorLevels) {
  Data({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 3);
  struct Case {
    int16_t sublevels;
    std::vector<int> pens;
  } cases[] = {
      {4, {PS_SOLID, PS_DASH, PS_DASH, PS_DASH, PS_DASH, PS_SOLID, PS_DASH, PS_DASH, PS_DASH, PS_DASH}},
      {0, std::vector<int>(10, PS_SOLID)},
      {-1, std::vector<int>(10, PS_SOLID)},  // a damaged count: every level major
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sublevels);
    Options(0x02, k.sublevels);  // index line styles
    Draw();
    EXPECT_EQ(LinePens(), k.pens);
  }
  // Pieces of one level share its status: 10, 10, 20 with one sublevel.
  Data({10, 10, 20}, 3);
  Options(0x02, 1);
  Draw();
  EXPECT_EQ(LinePens(), (std::vector<int>{PS_SOLID, PS_SOLID, PS_DASH}));
}

TEST_F(ContourTest, LabelsAtTheMiddleOfTheirLine) {
  struct Case {
    int points;
    uint8_t labelOptions;
    bool drawn;
    int escapement;  // tenths of a degree
  } cases[] = {
      {1, 0x01 | 0x02, true, 0},  // one point: at it, unrotated
      {2, 0x01 | 0x02, true, 0},  // along x: angle 0
      {5, 0x01, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.points);
    Data({50}, k.points);
    Options(0x20, 0, k.labelOptions);  // label major levels
    Draw();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), k.drawn ? 1u : 0u);
    EXPECT_EQ(texts[0].text, "50");
    EXPECT_EQ(texts[0].font.lfEscapement, k.escapement);
  }
  // A line whose label window ends outside the plot gets no label.
  Data({50}, 9);  // x 1, 3, ..., 17: the window from the third point reaches x = 11
  Options(0x20, 0, 0x01);
  Draw();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ContourTest, CoincidentPointsGiveAFlatLabel) {
  // Two equal points: no direction to turn or lay the label along.
  for (int p = 0; p < 2; ++p) {
    WorksheetSetNumber(chart.sheet, 0, 1 + p, 0, 5);
    WorksheetSetNumber(chart.sheet, 0, 1 + p, 1, 5);
    WorksheetSetNumber(chart.sheet, 0, 1 + p, 2, 50);
  }
  chart.Role(curve, kRoleX, Lines(0, 1, 2));
  chart.Role(curve, kRoleY, Lines(1, 1, 2));
  chart.Role(curve, kRoleZ, Lines(2, 1, 2));
  chart.NoRole(curve, kRoleColorCoding);
  chart.NoRole(curve, kRoleDataLabels);
  Options(0x20, 0, 0x02);  // rotated labels in the view's plane
  Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].font.lfEscapement, 0);
}

TEST_F(ContourTest, LegendNamesTheLevels) {
  Data({10, 20}, 3);
  Options(0x02, 1);
  Draw();
  std::vector<std::string> texts;
  char text[kLegendTextSize];
  ElementAttrs a;
  LegendKind kind;
  for (int i = 0; GetLegendEntry(&a, &kind, text, sizeof text - 1, i); ++i) texts.push_back(text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Major Level", "Minor Level"}));
  Options(0x02, 1, 0x04);  // no legend entries
  Draw();
  EXPECT_FALSE(GetLegendEntry(&a, &kind, text, sizeof text - 1, 0));
}
