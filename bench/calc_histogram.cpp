// Histograms over a column of scattered numbers and over pairs: time per cell
// read should stay flat as the data grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "bench/Headless.h"
#include "calc/Histogram.h"
#include "sheet/Worksheet.h"

namespace {

// The row count is left open, so the same parameters serve every sheet size.
CellRange Column(int column) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeIsRange;
  r.row_count = kOpenRows;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = 1;
  return r;
}

Worksheet* NormalSheet(int32_t rows) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  // The fixed seed gives the same numbers on every run, so timings compare like with like. Both
  // columns draw in turn from one generator.
  std::mt19937 random(7);
  std::normal_distribution<double> normal(5.0, 1.5);
  for (int32_t r = 0; r < rows; ++r) {
    WorksheetSetNumber(ws, 0, r, 0, normal(random));
    WorksheetSetNumber(ws, 0, r, 1, normal(random));
  }
  return ws;
}

// The limits lie 5 / 1.5, about 3.3 standard deviations, on either side of the mean, so nearly all
// numbers fall into a bin. With 100 bins each is 0.1 wide.
HistogramParams Params(int16_t bins) {
  HistogramParams p{};
  p.xMin = p.yMin = 0;
  p.xMax = p.yMax = 10;
  p.xBins = p.yBins = bins;
  p.x = Column(0);
  p.y = Column(1);
  return p;
}

using HistogramFn = int (*)(const Worksheet*, const HistogramParams*, Worksheet*);

// Both histograms take the same parameters, so one body serves them. Creating and deleting the
// output sheet is part of the time measured.
void RunHistogram(benchmark::State& state, HistogramFn histogram, int16_t bins) {
  KeepHeadlessPolling();
  Worksheet* source = NormalSheet(static_cast<int32_t>(state.range(0)));
  HistogramParams p = Params(bins);
  for (auto _ : state) {
    Worksheet* out = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(histogram(source, &p, out));
    WorksheetDelete(out);
  }
  // An item is one source row, which holds a pair of numbers.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  WorksheetDelete(source);
}

void BM_Histogram1D(benchmark::State& state) { RunHistogram(state, Histogram1D, 100); }
BENCHMARK(BM_Histogram1D)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 50 bins each way make 2500 cells, each 0.2 by 0.2.
void BM_Histogram2D(benchmark::State& state) { RunHistogram(state, Histogram2D, 50); }
BENCHMARK(BM_Histogram2D)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
