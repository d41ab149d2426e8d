// Defining many single-cell formulas row by row, so that every formula makes
// the table one row longer. The cost per formula should not depend on how
// many formulas exist already.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calc/RangeFormulas.h"
#include "sheet/Worksheet.h"

namespace {

void BM_DefineSingleCellFormulasByRow(benchmark::State& state) {
  int32_t count = static_cast<int32_t>(state.range(0));
  std::vector<std::string> texts;
  texts.reserve(count);
  for (int32_t i = 1; i <= count; ++i) {
    char text[40];
    std::snprintf(text, sizeof text, "B%d=A%d*2", i, i);
    texts.emplace_back(text);
  }
  for (auto _ : state) {
    state.PauseTiming();
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(ws, 0, 0, 0, 1.0);
    state.ResumeTiming();
    for (const std::string& text : texts) benchmark::DoNotOptimize(CompileRangeFormula(ws, nullptr, text.c_str()));
    state.PauseTiming();
    WorksheetDelete(ws);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DefineSingleCellFormulasByRow)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same formulas removed one by one from the last row up, so that the
// formula removed is always the last in the list.
void BM_RemoveSingleCellFormulasLastFirst(benchmark::State& state) {
  int32_t count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    for (int32_t i = 1; i <= count; ++i) {
      char text[40];
      std::snprintf(text, sizeof text, "B%d=A%d*2", i, i);
      CompileRangeFormula(ws, nullptr, text);
    }
    state.ResumeTiming();
    for (int32_t i = count - 1; i >= 0; --i) {
      CellRange cell{0, 1, 0, 0, i, 1, 1, 1};
      benchmark::DoNotOptimize(RemoveRangeFormulaInRange(ws, cell));
    }
    state.PauseTiming();
    WorksheetDelete(ws);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RemoveSingleCellFormulasLastFirst)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Rows entered one by one below a 100,000-cell range formula and under a
// whole-column one: each new row adds at most one formula cell.
void BM_AppendRowsNearLargeFormulas(benchmark::State& state) {
  int32_t count = static_cast<int32_t>(state.range(0));
  constexpr int32_t kFormulaRows = 100000;
  for (auto _ : state) {
    state.PauseTiming();
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    CompileRangeFormula(ws, nullptr, "B1:B100000=A1*2");
    CellRange column{0, 1, kRangeIsRange, 0, 0, 2, kOpenRows, 1};
    CompileRangeFormula(ws, &column, "=A1+1");
    state.ResumeTiming();
    for (int32_t i = 0; i < count; ++i) WorksheetSetNumber(ws, 0, kFormulaRows + i, 0, i);
    state.PauseTiming();
    WorksheetDelete(ws);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendRowsNearLargeFormulas)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
