// The bar, pie and bubble renderers on a 1600 x 1200 page: columns by the
// thousand, stacked percentages over 20 series, Gantt tasks, a column grid,
// 3-D column rows through the scene, pies flat and lit, bubbles flat and
// lit, and how soon an abort ends a long drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/CurvePage.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "curves/Bars2D.h"
#include "curves/Bars3D.h"
#include "curves/Bubbles.h"
#include "curves/Pies.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "gfx/SceneList.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/FillBitmaps.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"

namespace {

using namespace bench_page;

// The value is 1 plus a remainder of 11, so it lies in 1 to 11 and fits the 0 to 12 value axes set
// below; row 2, column 1 gives 1 + 17 % 11 = 7. The pattern repeats every 11 rows and is the same
// on each run.
void Fill(Page& p, int32_t rows, int columns, int first = 0) {
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) WorksheetSetNumber(p.sheet, 0, r, first + c, 1 + (r * 7 + c * 3) % 11);
}

void Columns(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Page p;
  Fill(p, n, 1);
  p.Curve(2);
  p.Role(kRoleY, Block(n, 0, 1));
  // Half a unit is added beyond row indices 0 and n - 1, so the end columns have as much room as
  // the others: 1,000 rows give -0.5 to 999.5.
  p.Axes(-0.5, n - 0.5, 0, 12);
  for (auto _ : state) p.Draw(DrawVerticalColumns);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Columns)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void StackedPercentColumns(benchmark::State& state) {
  const int32_t n = 10000;
  const int series = static_cast<int>(state.range(0));
  Page p;
  Fill(p, n, series);
  p.Curve(2, 2, kCurveStacked | kCurvePercent);
  // Block takes the row count, the first column and the number of columns, so columns 0 to series
  // - 1 go into one role.
  p.Role(kRoleY, Block(n, 0, static_cast<int16_t>(series)));
  // The axis ends at 100 whatever the number of series, since the curve is stacked as percentages
  // and not as sums.
  p.Axes(-0.5, n - 0.5, 0, 100);
  for (auto _ : state) p.Draw(DrawVerticalColumns);
  state.SetItemsProcessed(state.iterations() * n * series);
}
BENCHMARK(StackedPercentColumns)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void GanttTasks(benchmark::State& state) {
  const int32_t n = 10000;
  Page p;
  Fill(p, n, 4);
  p.Curve(7);
  p.Role(kRoleX, Block(n, 0, 1));
  p.Role(40, Block(n, 1, 3));
  // The rows lie along the second axis here. Four cells of at most 11 add up to 44, so 0 to 50 has
  // room even for a row's values laid end to end.
  p.Axes(0, 50, -0.5, n - 0.5);
  for (auto _ : state) p.Draw(DrawGanttBars);
  state.SetItemsProcessed(state.iterations() * n * 3);
}
BENCHMARK(GanttTasks)->Unit(benchmark::kMillisecond);

void ColumnGrid(benchmark::State& state) {
  Page p(kGraphBox3D);
  Fill(p, 100, 100);
  p.Curve(24);
  p.Role(kRoleZ, Block(100, 0, 100));
  p.Axes(-0.5, 99.5, -0.5, 99.5, 0, 12);
  for (auto _ : state) p.Draw(DrawColumnGrid3D);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ColumnGrid)->Unit(benchmark::kMillisecond);

void ColumnRows3D(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Page p(kGraphBox3D);
  Fill(p, n, 1);
  p.Curve(26);
  p.Role(kRoleY, Block(n, 0, 1));
  p.Axes(-0.5, n - 0.5, 0, 12);
  // The counter is global and this function may be run several times while the library settles on
  // an iteration count, so it is zeroed after the setup and just before the loop.
  SceneOccludesCalls() = 0;
  for (auto _ : state) p.Draw(DrawVerticalColumns3D);
  state.counters["occlusion_tests"] =
      benchmark::Counter(static_cast<double>(SceneOccludesCalls()), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ColumnRows3D)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void Pie(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const bool lit = state.range(1) != 0;
  Page p(lit ? kGraphBox3D : kGraphRect);
  Fill(p, n, 1);
  // The flag and the graph type passed to Page both follow from lit and must change together; the
  // renderer is the same for both.
  p.Curve(3, lit ? 0x08 : 0);
  p.Role(39, Block(n, 0, 1));
  SceneOccludesCalls() = 0;
  for (auto _ : state) p.Draw(DrawPieCurve);
  state.counters["occlusion_tests"] =
      benchmark::Counter(static_cast<double>(SceneOccludesCalls()), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Pie)->ArgNames({"slices", "3d"})->Args({10000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void Bubbles(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const bool lit = state.range(1) != 0;
  Page p(lit ? kGraphBox3D : kGraphRect);
  // Rows 11 apart hold the same four values, so the bubbles share 11 distinct centres and overlap
  // heavily, however many there are.
  Fill(p, n, 4);
  p.Curve(15, 0x06);
  p.Role(kRoleX, Block(n, 0, 1));
  p.Role(kRoleY, Block(n, 1, 1));
  p.Role(50, Block(n, 2, 1));
  p.Role(51, Block(n, 3, 1));
  p.Axes(0, 12, 0, 12);
  for (auto _ : state) p.Draw(DrawBubbles);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Bubbles)->ArgNames({"bubbles", "3d"})->Args({10000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

// 10^5 columns with the Stop button pressed at the 200th abort poll, after
// about 20,000 columns: the rest of the drawing is given up at once.
void AbortLatency(benchmark::State& state) {
  const int32_t n = 100000;
  Page p;
  Fill(p, n, 1);
  p.Curve(2);
  p.Role(kRoleY, Block(n, 0, 1));
  p.Axes(-0.5, n - 0.5, 0, 12);
  for (auto _ : state) {
    // The injection is set again before each draw and set to 0 after it, so that none is left for
    // a later benchmark. No item rate is reported, because n columns are not drawn.
    shell::testing::InjectAbortAtPoll(200);
    p.Draw(DrawVerticalColumns);
    shell::testing::InjectAbortAtPoll(0);
  }
}
BENCHMARK(AbortLatency)->Unit(benchmark::kMillisecond);

}  // namespace
