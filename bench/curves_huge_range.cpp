// Redrawing curves whose role ranges name far more rows than the worksheet
// holds (a range chosen for data to come, or a damaged file's): the redraw
// costs the 1,000 rows there are, not the 10^8 the range names.
#include <benchmark/benchmark.h>

#include "bench/CurvePage.h"
#include "curves/Bars2D.h"
#include "curves/LineCurve.h"

namespace {

using namespace bench_page;

constexpr int32_t kRowsHeld = 1000;

void FillTwoColumns(Page& p) {
  for (int32_t r = 0; r < kRowsHeld; ++r)
    for (int c = 0; c < 2; ++c) WorksheetSetNumber(p.sheet, 0, r, c, 1 + (r * 7 + c * 3) % 11);
}

// Columns (Y alone) or an X-Y line over the rows the range names.
void Redraw(benchmark::State& state, int kind, void (*render)(HGLOBAL, int)) {
  const int32_t named = static_cast<int32_t>(state.range(0));
  Page p;
  FillTwoColumns(p);
  p.Curve(kind);
  if (kind == 4) p.Role(kRoleX, Block(named, 0, 1));
  p.Role(kRoleY, Block(named, kind == 4 ? 1 : 0, 1));
  p.Axes(0, 12, 0, 12);
  for (auto _ : state) p.Draw(render);
}

void ColumnsOverAHugeRange(benchmark::State& state) { Redraw(state, 2, DrawVerticalColumns); }
BENCHMARK(ColumnsOverAHugeRange)->Arg(kRowsHeld)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

void LineOverAHugeRange(benchmark::State& state) { Redraw(state, 4, DrawLineCurve); }
BENCHMARK(LineOverAHugeRange)->Arg(kRowsHeld)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
