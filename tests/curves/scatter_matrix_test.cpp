// The linked-scatter matrix: which cells are walked and drawn, what the
// diagonal cells show, what a cell plots against what, the colour series,
// and the order of symbols and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chart/CurveRoles.h"
#include "chart/PageDraw.h"
#include "curves/PlotRenderers.h"
#include "curves/ScatterMatrix.h"
#include "tests/curves/SurfaceFixture.h"
#include "tests/gfx/Fixture.h"

using namespace surface_test;

namespace {

constexpr int kLinkedScatter = 18;

class MatrixTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterPlotRenderers();
    curve = chart.GraphCurve(kLinkedScatter, kGraphLinkedScatter);
    FlatView(900);
  }
  // n variables of 5 points: variable k at point p is 10 k + p; names in row 0.
  void Variables(int n) {
    for (int k = 0; k < n; ++k) {
      chart.Text(0, 1 + k, ("v" + std::to_string(k)).c_str());
      for (int p = 0; p < 5; ++p) chart.Set(1 + p, 1 + k, 10 * k + p);
    }
    chart.Role(curve, kRoleDataValues, Block(1, 1, 5, static_cast<int16_t>(n)));
    chart.Role(curve, kRoleLegendLabels, Block(0, 1, 1, static_cast<int16_t>(n)));
    chart.NoRole(curve, kRoleColorCoding);
    chart.NoRole(curve, kRoleDataLabels);
  }
  // Axis k covers a third of the cube and the values 10 k to 10 k + 4.
  void Axes(int count) {
    list.clear();
    for (int k = 0; k < count; ++k) {
      axes[k] = Axis(10 * k, 10 * k + 4, kAxisRoleX);
      axes[k].worldOrigin = -0.5 + k / 3.0, axes[k].worldLength = 0.3;
      axes[k].labelFlags = 0x04;
      list.push_back(&axes[k]);
    }
    LockGraphAxes(list);
  }
  void Draw() {
    ClearHitRecords(curve);
    trace.Clear();
    HGLOBAL context = CurveContextBuild(chart.doc, curve);
    DrawCurve(nullptr, context, 0, kLinkedScatter);
    CurveContextFree(context);
  }
  void Symbols() {
    CurveRecord& c = chart.CurveRec(curve);
    c.symbolWord = (kSymbolShape << kSymbolClassShift) | 6;  // filled circles
    c.symbolSize = 4, c.symbolIncrement = 1;
    chart.Done(curve);
  }

  Chart chart;
  HGLOBAL curve;
  AxisRecord axes[12];
  std::vector<AxisRecord*> list;
};

}  // namespace

TEST_F(MatrixTest, ThreeVariablesOnThreeAxes) {
  Variables(3);
  Axes(3);
  Symbols();
  HGLOBAL data = PageObjGetData(curve);
  EXPECT_EQ(ForEachScatterCell(chart.doc, data, 0, 0, -1, nullptr, nullptr), 9);
  // Cell (0, 1): variable 0 across, variable 1 up.
  std::vector<std::pair<double, double>> xy;
  ForEachScatterCellPoint(
      chart.doc, data, 0, 0, 1,
      [](ScatterCellPoint* p, void* c) {
        static_cast<std::vector<std::pair<double, double>>*>(c)->push_back({p->x, p->y});
        return 1;
      },
      &xy);
  ASSERT_EQ(xy.size(), 5u);
  EXPECT_EQ(xy[2], std::make_pair(2.0, 12.0));
  Draw();
  // Six cells of five points each; the diagonals show their variable's
  // name and the axis limits.
  EXPECT_EQ(trace.Calls("Ellipse").size(), 30u);
  std::vector<std::string> texts;
  for (const auto& e : trace.calls())
    if (!e.text.empty()) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"v0", "0", "4", "v1", "10", "14", "v2", "20", "24"}));
  // Cell (0, 1)'s symbols lie in axis 0's third across and axis 1's up.
  const auto ellipses = trace.Calls("Ellipse");
  for (int k = 0; k < 5; ++k) {
    const auto& e = ellipses[k];  // cell (0, 0) is a diagonal: the first are cell (0, 1)'s
    const int cx = (e.args[0] + e.args[2]) / 2, cy = (e.args[1] + e.args[3]) / 2;
    EXPECT_NEAR(cx, 2000 - 450 + k * 270 / 4.0, 1);
    EXPECT_NEAR(cy, 2000 - 450 + 300 + k * 270 / 4.0, 1);
  }
}

TEST_F(MatrixTest, CellsWithoutAxesAreNotDrawn) {
  Variables(4);
  Axes(3);
  Symbols();
  HGLOBAL data = PageObjGetData(curve);
  EXPECT_EQ(ForEachScatterCell(chart.doc, data, 0, 0, -1, nullptr, nullptr), 16);
  EXPECT_EQ(ForEachScatterCell(chart.doc, data, 0, 0, 3, nullptr, nullptr), 9);
  Draw();
  EXPECT_EQ(trace.Calls("Ellipse").size(), 30u) << "only the cells of variables 0-2";
}

TEST_F(MatrixTest, AWideMatrixWalksOnlyTheCellsOfItsAxes) {
  // 2,047 variables: their n x n test and cell numbers pass 16 bits.
  for (int k = 0; k < 2047; ++k) chart.Set(1, 1 + k, k);
  chart.Role(curve, kRoleDataValues, Block(1, 1, 1, 2047));
  chart.NoRole(curve, kRoleColorCoding);
  HGLOBAL data = PageObjGetData(curve);
  EXPECT_EQ(ForEachScatterCell(chart.doc, data, 0, 0, 12, nullptr, nullptr), 144);
  std::vector<int32_t> numbers;
  ForEachScatterCell(
      chart.doc, data, 0, 0, 12,
      [](ScatterCell* c, void* out) {
        static_cast<std::vector<int32_t>*>(out)->push_back(c->cellNumber);
        return 1;
      },
      &numbers);
  EXPECT_EQ(numbers.back(), 11 * 2047 + 11);
}

TEST_F(MatrixTest, ColourSeriesByCellOrByYVariable) {
  Variables(3);
  struct Case {
    int16_t colourSeries;  // columns of the colour role
    int16_t want[3];       // colour series of cells (0, 1), (2, 1), (1, 2)
  } cases[] = {{9, {1, 7, 5}}, {3, {1, 1, 2}}, {2, {0, 0, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.colourSeries);
    for (int s = 0; s < k.colourSeries; ++s) chart.Set(1, 20 + s, s);
    chart.Role(curve, kRoleColorCoding, Block(1, 20, 5, k.colourSeries));
    const std::pair<int, int> cells[3] = {{0, 1}, {2, 1}, {1, 2}};
    for (int c = 0; c < 3; ++c) {
      int16_t got = -1;
      ForEachScatterCellPoint(
          chart.doc, PageObjGetData(curve), 0, cells[c].first, cells[c].second,
          [](ScatterCellPoint* p, void* out) {
            *static_cast<int16_t*>(out) = p->colorSeries;
            return 0;
          },
          &got);
      EXPECT_EQ(got, k.want[c]) << c;
    }
  }
}
