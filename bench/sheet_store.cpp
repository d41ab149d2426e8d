// Storing and reading a million numbers, row by row, in one table.
#include <benchmark/benchmark.h>

#include "sheet/Worksheet.h"

namespace {

// Fills table 0 of a worksheet cell by cell and times either the filling or the reading. The two
// store benchmarks create and delete their worksheet inside the timed loop, so that cost is part
// of the result; the read and min/max benchmarks fill theirs once beforehand. Items are counted in
// cells, which makes the rates comparable between them.
void BM_StoreNumbersRowByRow(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    for (int32_t r = 0; r < rows; ++r) WorksheetSetNumber(ws, 0, r, 0, r * 0.5);
    benchmark::DoNotOptimize(ws->tables[0].rows);
    WorksheetDelete(ws);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}
// The multiplier gives 10,000, 100,000 and 1,000,000 rows, and Complexity fits the times against
// the N set above.
BENCHMARK(BM_StoreNumbersRowByRow)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

// 100,000 rows of ten make a million cells, as many as the largest one-column run.
void BM_StoreNumbersTenColumns(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    for (int32_t r = 0; r < rows; ++r)
      for (int c = 0; c < 10; ++c) WorksheetSetNumber(ws, 0, r, c, r + c);
    WorksheetDelete(ws);
  }
  state.SetItemsProcessed(state.iterations() * rows * 10);
}
BENCHMARK(BM_StoreNumbersTenColumns)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadNumbers(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int32_t r = 0; r < rows; ++r) WorksheetSetNumber(ws, 0, r, 0, r * 0.5);
  for (auto _ : state) {
    // d has no value until a read succeeds, so only successful reads are added.
    double sum = 0, d;
    for (int32_t r = 0; r < rows; ++r)
      if (WorksheetGetNumber(ws, 0, r, 0, &d)) sum += d;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  WorksheetDelete(ws);
}
BENCHMARK(BM_ReadNumbers)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RangeMinMax(benchmark::State& state) {
  const int32_t rows = 100000;
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < 10; ++c) WorksheetSetNumber(ws, 0, r, c, r - c);
  // The range must match the filled block and the item count below. Its values r - c run from -9
  // at row 0, column 9 to 99,999 at the last row, column 0.
  CellRange all{0, 1, kRangeFormBlock, 0, 0, 0, rows, 10};
  for (auto _ : state) {
    double lo, hi;
    int32_t n;
    RangeMinMax(ws, all, &lo, &hi, &n);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * rows * 10);
  WorksheetDelete(ws);
}
BENCHMARK(BM_RangeMinMax)->Unit(benchmark::kMillisecond);

}  // namespace
