// Contouring sin x cos y + 0.1 x on a 1000 x 1000 grid over [0, 10]^2 at ten
// levels spread inside its range, the peer's case.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/Headless.h"
#include "calc/Contour.h"
#include "sheet/Worksheet.h"

namespace {

// Arguments go row, column, rows, columns, all counted from 0.
CellRange Range(int32_t row, int column, int32_t rows, int columns) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeIsRange;
  r.first_row = row;
  r.row_count = rows;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = static_cast<int16_t>(columns);
  return r;
}

void BM_ContourCurveData(benchmark::State& state) {
  KeepHeadlessPolling();
  const int n = static_cast<int>(state.range(0));
  Worksheet* source = WorksheetCreate(nullptr, kNoDataFile, 1);
  // n nodes have n - 1 gaps, so the last node falls on 10; for n = 1000 the step is 10 / 999.
  const double step = 10.0 / (n - 1);
  for (int i = 0; i < n; ++i) {
    // Column 0 holds x from row 1 down and row 0 holds y from column 1 on. The corner cell stays
    // empty and z fills the block from (1, 1), which the three ranges below must match.
    WorksheetSetNumber(source, 0, i + 1, 0, i * step);
    WorksheetSetNumber(source, 0, 0, i + 1, i * step);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      WorksheetSetNumber(source, 0, i + 1, j + 1, std::sin(i * step) * std::cos(j * step) + 0.1 * i * step);
  ContourParams p{};
  p.lowest = -0.8;
  p.increment = 0.2;
  // Nine increments above the lowest make ten levels: -0.8 + 9 * 0.2 = 1.0.
  p.highest = p.lowest + 9 * p.increment;
  p.x = Range(1, 0, n, 1);
  p.y = Range(0, 1, 1, n);
  p.z = Range(1, 1, n, n);
  for (auto _ : state) {
    Worksheet* out = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(ContourCurveData(source, &p, out));
    WorksheetDelete(out);
  }
  // Complexity is fitted against the number of grid nodes, 1,000,000 for n = 1000, not against the
  // side.
  state.SetComplexityN(static_cast<int64_t>(n) * n);
  WorksheetDelete(source);
}
BENCHMARK(BM_ContourCurveData)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
