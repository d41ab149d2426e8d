// The statistics, stock, star, parametric and ribbon renderers on a 1600 x
// 1200 page: histograms of many bins, error bars, boxes of many samples,
// stock points of both kinds, stars, a parametric surface through the depth
// list (added, sorted and drawn), ribbons, and how soon an abort ends a long
// drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/CurvePage.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "curves/BoxWhisker.h"
#include "curves/DepthList.h"
#include "curves/ErrorBars.h"
#include "curves/Histogram.h"
#include "curves/ParametricSurface.h"
#include "curves/Ribbons.h"
#include "curves/StarPlot.h"
#include "curves/StockChart.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/FillBitmaps.h"
#include "win/kernel/DataLock.h"
#include "win/test/MemoryCanvas.h"

namespace {

using namespace bench_page;

// The offset first moves only the destination: the formula counts c from 0, so column 20 filled
// with first = 20 holds what column 0 would. Values stay within 1 to 11.
void Fill(Page& p, int32_t rows, int columns, int first = 0) {
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) WorksheetSetNumber(p.sheet, 0, r, first + c, 1 + (r * 7 + c * 3) % 11);
}

void HistogramBins(benchmark::State& state) {
  const int32_t n = 10000;
  Page p;
  for (int32_t r = 0; r < n; ++r) {
    // A bell centred on row n / 2 with a standard deviation of n / 8, here 1,250 rows. Row 0 gives
    // t = -4, where 100 * exp(-8) is about 0.03, so the curve has all but died out at both ends.
    const double t = (r - n / 2.0) / (n / 8.0);
    WorksheetSetNumber(p.sheet, 0, r, 0, 100 * std::exp(-t * t / 2) + (r % 7));
    WorksheetSetNumber(p.sheet, 0, r, 1, 100 * std::exp(-t * t / 2));
  }
  p.Curve(12);
  // Role 34 gets the bell with r % 7 added, and role 57 the smooth bell from column 1.
  p.Role(34, Block(n, 0, 1));
  p.Role(57, Block(n, 1, 1));
  {
    // The lock lasts for this block only, so the record is released before the axes are set and
    // the drawing starts.
    DataLock<CurveRecord> r(PageObjGetData(p.curve));
    r->displayByte = 0x05;  // distribution and bell curve
    r->lineMode = 1;
  }
  // The tallest bin is the peak of 100 plus at most 6, which stays below 110.
  p.Axes(-0.5, n - 0.5, 0, 110);
  for (auto _ : state) p.Draw(DrawHistogramBars);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(HistogramBins)->Unit(benchmark::kMillisecond);

void ErrorBarPoints(benchmark::State& state) {
  const int32_t n = 100000;
  Page p;
  for (int32_t r = 0; r < n; ++r) {
    // One row holds x - 0.4, x, x + 0.4 and a constant, then the same pattern for y. The y values
    // run from 4 to 10, inside the 0 to 12 axis; row 3 gives 7, 8 and 9.
    const double v[8] = {r - 0.4, double(r), r + 0.4, 0.3, 4.0 + (r % 5), 5.0 + (r % 5), 6.0 + (r % 5), 1};
    for (int c = 0; c < 8; ++c) WorksheetSetNumber(p.sheet, 0, r, c, v[c]);
  }
  p.Curve(21, 0x0F);  // x and y bars, stems and wings
  // Entry i names the role for column i of v, so the two arrays must keep the same order.
  const int roles[8] = {43, 33, 46, 40, 44, 34, 47, 41};
  for (int i = 0; i < 8; ++i) p.Role(roles[i], Block(n, static_cast<int16_t>(i), 1));
  p.Axes(-1, n, 0, 12);
  for (auto _ : state) p.Draw(DrawErrorBars);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ErrorBarPoints)->Unit(benchmark::kMillisecond);

void BoxSamples(benchmark::State& state) {
  const int32_t n = 100000;
  const int boxes = 10;
  Page p;
  for (int b = 0; b < boxes; ++b)
    for (int k = 0; k < 8; ++k) WorksheetSetNumber(p.sheet, 0, k, b, 1 + k + b * 0.1);
  // The samples go to columns 20 to 29, clear of the 8-row block that the loop above wrote to
  // columns 0 to 9.
  Fill(p, n, boxes, 20);
  p.Curve(6, 0x1F);
  p.Role(60, Block(8, 0, 1));
  // This range starts at column 0 too, so the first column serves both role 60 and role 61.
  p.Role(61, Block(8, 0, boxes));
  p.Role(34, Block(n, 20, boxes));
  {
    DataLock<CurveRecord> r(PageObjGetData(p.curve));
    r->symbolWord = static_cast<uint16_t>(kSymbolShape << kSymbolClassShift | 2);
    r->symbolSize = 6;
  }
  p.Axes(-0.5, boxes - 0.5, 0, 12);
  for (auto _ : state) p.Draw(DrawBoxWhisker);
  state.SetItemsProcessed(state.iterations() * n * boxes);
}
BENCHMARK(BoxSamples)->Unit(benchmark::kMillisecond);

void StockPoints(benchmark::State& state) {
  const int32_t n = 100000;
  const bool candles = state.range(0) != 0;
  Page p;
  for (int32_t r = 0; r < n; ++r) {
    // The middle swings between 15 and 25; open lies within 1 of it and close within 2.
    const double mid = 20 + 5 * std::sin(r * 0.01), open = mid + (r % 3) - 1, close = mid - (r % 5) + 2;
    // High and low are taken 1 beyond the larger and the smaller of open and close, so each row is
    // a consistent quote. Row 4 has open = mid and close = mid - 2, hence high = mid + 1 and low =
    // mid - 3.
    const double v[5] = {double(r), std::max(open, close) + 1, std::min(open, close) - 1, open, close};
    for (int c = 0; c < 5; ++c) WorksheetSetNumber(p.sheet, 0, r, c, v[c]);
  }
  // The kind stored here and the renderer chosen in the loop both depend on candles and have to
  // agree.
  p.Curve(candles ? 36 : 8, 0x07);
  const int roles[5] = {33, 47, 44, 62, 63};
  for (int i = 0; i < 5; ++i) p.Role(roles[i], Block(n, static_cast<int16_t>(i), 1));
  p.Axes(-1, n, 0, 40);
  for (auto _ : state) p.Draw(candles ? DrawCandlesticks : DrawHiLoClose);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(StockPoints)->ArgName("candles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Stars(benchmark::State& state) {
  const int stars = 1000, spokes = 12;
  Page p;
  // Each star is a column and each spoke a row, so the sheet is 12 rows by 1,000 columns. The item
  // rate counts stars, not spokes.
  Fill(p, spokes, stars);
  p.Curve(19, 0x05);
  p.Role(36, Block(spokes, 0, stars));
  p.Axes(0, 1, 0, 1);
  for (auto _ : state) p.Draw(DrawStarCurve);
  state.SetItemsProcessed(state.iterations() * stars);
}
BENCHMARK(Stars)->Unit(benchmark::kMillisecond);

// Added to the depth list, sorted and drawn, as the page drawing does; the
// time of the sort alone in a counter.
void ParametricSurface(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Page p(kGraphBox3D);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // The points form a unit sphere, u running round it by row and v from pole to pole by
      // column. Dividing by n - 1 makes the last row meet the first and close the surface, and
      // needs n above 1.
      const double u = 6.2831853 * r / (n - 1), v = 3.14159265 * c / (n - 1);
      WorksheetSetNumber(p.sheet, 0, r, c, std::cos(u) * std::sin(v));
      // The coordinates lie side by side in blocks of n columns: for n = 200, x is in 0 to 199, y
      // in 200 to 399 and z in 400 to 599. The ranges below rely on these offsets.
      WorksheetSetNumber(p.sheet, 0, r, n + c, std::sin(u) * std::sin(v));
      WorksheetSetNumber(p.sheet, 0, r, 2 * n + c, std::cos(v));
    }
  p.Curve(33);
  p.Role(kRoleX, Block(n, 0, static_cast<int16_t>(n)));
  p.Role(kRoleY, Block(n, static_cast<int16_t>(n), static_cast<int16_t>(n)));
  p.Role(kRoleZ, Block(n, static_cast<int16_t>(2 * n), static_cast<int16_t>(n)));
  p.Axes(-1, 1, -1, 1, -1, 1);
  double sortSeconds = 0;
  int64_t records = 0;
  for (auto _ : state) {
    DepthList list{};
    list.doc = p.doc;
    ClearUserAbort();
    // The context is built and freed by hand because the depth list is passed in place of a plain
    // draw. It is gone before the sort, so the records in the list must not depend on it.
    HGLOBAL context = CurveContextBuild(p.doc, p.curve);
    DrawParametricSurface(&list, context, 0);
    CurveContextFree(context);
    // These clock readings bracket the sort alone, but the sort still counts in the benchmark's
    // own time.
    const auto t0 = std::chrono::steady_clock::now();
    DepthListSort(&list);
    sortSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    records = list.count;
    DepthListDraw(p.canvas.dc, &list);
    DepthListFree(&list);
  }
  state.counters["records"] = static_cast<double>(records);
  // Seconds become nanoseconds per record: 0.002 s in one iteration over 40,000 records gives 50.
  // The floor of 1 avoids dividing by zero when the list stayed empty.
  state.counters["sort_ns_per_record"] = 1e9 * sortSeconds / state.iterations() / std::max<int64_t>(1, records);
}
BENCHMARK(ParametricSurface)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

void RibbonSeries(benchmark::State& state) {
  const int32_t n = 1000;
  const int series = 20;
  Page p(kGraphBox3D);
  Fill(p, n, series);
  p.Curve(25);
  // The 20 columns are the series along the second axis and the cell values are heights on the
  // third, which is why that one runs from 0 to 12.
  p.Role(kRoleZ, Block(n, 0, series));
  p.Axes(-0.5, n - 0.5, -0.5, series - 0.5, 0, 12);
  for (auto _ : state) p.Draw(DrawRibbonCurve);
  state.SetItemsProcessed(state.iterations() * n * series);
}
BENCHMARK(RibbonSeries)->Unit(benchmark::kMillisecond);

// 10^5 stock points with the Stop button pressed at the 200th abort poll:
// the rest of the drawing is given up at once.
void AbortLatency(benchmark::State& state) {
  const int32_t n = 100000;
  Page p;
  for (int32_t r = 0; r < n; ++r)
    for (int c = 0; c < 5; ++c) WorksheetSetNumber(p.sheet, 0, r, c, c == 0 ? r : 10 + c);
  p.Curve(8, 0x03);
  const int roles[5] = {33, 47, 44, 62, 63};
  for (int i = 0; i < 5; ++i) p.Role(roles[i], Block(n, static_cast<int16_t>(i), 1));
  p.Axes(-1, n, 0, 20);
  for (auto _ : state) {
    shell::testing::InjectAbortAtPoll(200);
    p.Draw(DrawHiLoClose);
    shell::testing::InjectAbortAtPoll(0);
  }
}
BENCHMARK(AbortLatency)->Unit(benchmark::kMillisecond);

}  // namespace
