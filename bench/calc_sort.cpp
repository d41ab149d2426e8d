// Sorting a curve's rows by a key column and the box-whisker percentiles of
// long test columns: time per row should grow as log n.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "calc/SortStatistics.h"
#include "sheet/Worksheet.h"

namespace {

// Each range is open-ended: it starts at the given row and takes kOpenRows in place of a row
// count, so one call fits sheets of either size. Passing 0 columns gives a range that covers no
// cells, which is how the titles and names are left out below.
CellRange Range(int32_t row, int column, int columns) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeIsRange;
  r.first_row = row;
  r.row_count = kOpenRows;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = static_cast<int16_t>(columns);
  return r;
}

// Three columns of rows in a scrambled order, a few keys left blank.
Worksheet* ScrambledSheet(int32_t rows) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  uint32_t state = 12345;
  // Data starts at row 1 and row 0 stays unwritten, which is why the value, key and test ranges
  // start at row 1 too.
  for (int32_t r = 1; r <= rows; ++r) {
    state = state * 1664525u + 1013904223u;
    WorksheetSetNumber(ws, 0, r, 0, r);
    // About one key in 50 is skipped. The shift leaves 24 bits, so keys run from 0 to 16777215.
    if (state % 50 != 0) WorksheetSetNumber(ws, 0, r, 1, static_cast<double>(state >> 8));
    WorksheetSetNumber(ws, 0, r, 2, static_cast<double>(state % 1000));
  }
  return ws;
}

void BM_SortCurveData(benchmark::State& state) {
  Worksheet* source = ScrambledSheet(static_cast<int32_t>(state.range(0)));
  SortParams p{};
  p.values = Range(1, 0, 3);
  p.key = Range(1, 1, 1);
  p.titles = Range(0, 1, 0);
  for (auto _ : state) {
    // A new output sheet for each pass keeps one sort's rows out of the next; making and deleting
    // it is part of the measured time.
    Worksheet* out = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(SortCurveData(source, &p, out));
    WorksheetDelete(out);
  }
  state.SetComplexityN(state.range(0));
  WorksheetDelete(source);
}
BENCHMARK(BM_SortCurveData)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_BoxWhiskerStatistics(benchmark::State& state) {
  Worksheet* source = ScrambledSheet(static_cast<int32_t>(state.range(0)));
  BoxWhiskerParams p{};
  const double fractions[7] = {0.05, 0.1, 0.25, 0.5, 0.75, 0.9, 0.95};
  for (int k = 0; k < 7; ++k) p.fractions[k] = fractions[k];
  p.values = Range(1, 0, 1);
  p.names = Range(0, 1, 0);
  // Two test columns: column 1 with its blanks, and column 2, whose values 0 to 999 repeat many
  // times in a long sheet.
  p.tests = Range(1, 1, 2);
  for (auto _ : state) {
    Worksheet* out = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(BoxWhiskerStatistics(source, &p, out));
    WorksheetDelete(out);
  }
  state.SetComplexityN(state.range(0));
  WorksheetDelete(source);
}
BENCHMARK(BM_BoxWhiskerStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

