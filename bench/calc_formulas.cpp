// Formula hot paths: compiling, recalculating large range formulas (a chain
// and a fan), and one edit that many cells depend on.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calc/FormulaParser.h"
#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "sheet/Worksheet.h"

namespace {

// `column` and `first` count from 0, so Column(1, 1, n) starts at B2. The range is flagged as a
// real range; callers that mean a single cell clear the flags afterwards.
CellRange Column(int column, int32_t first, int32_t rows) {
  CellRange r{};
  r.table_count = 1;
  r.flags = kRangeIsRange;
  r.first_row = first;
  r.row_count = rows;
  r.first_column = static_cast<int16_t>(column);
  r.column_count = 1;
  return r;
}

void BM_CompileFormulas(benchmark::State& state) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  std::vector<std::string> texts;
  // The first text is "=sin(A1)*2.5+B1/(C4+1)-sum(A1:A10)^2+if(D1>0,1,-1)". The A row differs in
  // each of the 1000 texts, so no two are equal.
  for (int i = 0; i < 1000; ++i)
    texts.push_back("=sin(A" + std::to_string(i + 1) + ")*2.5+B" + std::to_string(i % 97 + 1) +
                    "/(C4+1)-sum(A1:A10)^2+if(D" + std::to_string(i % 13 + 1) + ">0,1,-1)");
  for (auto _ : state) {
    // One iteration goes through the 1000 texts 100 times, which is why the item count below
    // multiplies by 100000.
    for (int k = 0; k < 100000; ++k) {
      uint16_t length = 0;
      HGLOBAL code = ParseFormula(ws, nullptr, texts[k % texts.size()].c_str(), 0, nullptr, &length, nullptr);
      benchmark::DoNotOptimize(length);
      // The compiled code belongs to the caller; without this, each iteration would leave 100,000
      // blocks behind.
      GlobalFree(code);
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  WorksheetDelete(ws);
}
BENCHMARK(BM_CompileFormulas)->Unit(benchmark::kMillisecond);

// One range formula over `cells` cells; Recalculates the whole worksheet.
void RecalcWhole(benchmark::State& state, const char* text, int32_t cells, int column, int32_t first) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  WorksheetSetNumber(ws, 0, 0, 0, 1.0);
  // The text is written for the first cell of the target, and its relative references move along
  // with each further cell.
  CellRange target = Column(column, first, cells);
  CompileRangeFormula(ws, &target, text);
  for (auto _ : state) benchmark::DoNotOptimize(RecalcRanges(ws, nullptr));
  state.SetItemsProcessed(state.iterations() * cells);
  WorksheetDelete(ws);
}

// The target starts at B2, so B2 reads B1, B3 reads B2 and so on: each cell needs the one just
// above it, and a pass from the top down meets every input ready.
void BM_RecalcChain(benchmark::State& state) {
  RecalcWhole(state, "=B1+1", static_cast<int32_t>(state.range(0)), 1, 1);
}
BENCHMARK(BM_RecalcChain)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same chain evaluated against its order: every cell waits for the next.
void BM_RecalcReverseChain(benchmark::State& state) {
  int32_t cells = static_cast<int32_t>(state.range(0));
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  // The seed sits in the row just below the last formula cell. With 1,000,000 cells, B1000001
  // holds 1, B1000000 becomes 2 and B1 ends at 1000001, so the first cell can only be finished
  // last.
  WorksheetSetNumber(ws, 0, cells, 1, 1.0);
  CellRange target = Column(1, 0, cells);
  CompileRangeFormula(ws, &target, "=B2+1");
  for (auto _ : state) benchmark::DoNotOptimize(RecalcRanges(ws, nullptr));
  state.SetItemsProcessed(state.iterations() * cells);
  WorksheetDelete(ws);
}
BENCHMARK(BM_RecalcReverseChain)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The absolute reference keeps all cells of column C on A1, so they depend on one input and not on
// each other.
void BM_RecalcFan(benchmark::State& state) {
  RecalcWhole(state, "=$A$1*2", static_cast<int32_t>(state.range(0)), 2, 0);
}
BENCHMARK(BM_RecalcFan)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A1 changes; 10^5 cells read it, and one more formula sums them.
void BM_EditWithDependants(benchmark::State& state) {
  int32_t cells = static_cast<int32_t>(state.range(0));
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  WorksheetSetNumber(ws, 0, 0, 0, 1.0);
  CellRange fan = Column(2, 0, cells);
  CompileRangeFormula(ws, &fan, "=$A$1*2");
  CellRange total = Column(3, 0, 1);
  // The total is a single cell, not a range formula.
  total.flags = 0;
  std::string sum = "=sum(C1:C" + std::to_string(cells) + ")";
  CompileRangeFormula(ws, &total, sum.c_str());
  // Brings everything up to date before timing, so that the loop measures only what an edit of A1
  // causes.
  RecalcRanges(ws, nullptr);
  CellRange a1 = Column(0, 0, 1);
  a1.flags = 0;
  double v = 1;
  for (auto _ : state) {
    // The number grows each time, so every iteration writes a value that differs from the one
    // before.
    WorksheetSetNumber(ws, 0, 0, 0, ++v);
    // Passing A1 as the changed range, where the other benchmarks pass null for the whole
    // worksheet, is what makes this an edit.
    benchmark::DoNotOptimize(RecalcRanges(ws, &a1));
  }
  state.SetItemsProcessed(state.iterations() * cells);
  WorksheetDelete(ws);
}
BENCHMARK(BM_EditWithDependants)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Range functions over 10^6 numbers inside 1,000-cell range formulas.
void BM_RangeFunctionsInRangeFormulas(benchmark::State& state) {
  constexpr int32_t kNumbers = 1000000, kCells = 1000;
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  // The product is taken in 64 bits because 999999 * 7919 is beyond 32. The values are tenths from
  // 0 to 99.9 in a scrambled order: row 0 gives 0, row 1 gives 91.9, row 2 gives 83.8. As 7919 and
  // 1000 share no factor, each run of 1000 rows holds every value once.
  for (int32_t i = 0; i < kNumbers; ++i) WorksheetSetNumber(ws, 0, i, 0, static_cast<double>(int64_t(i) * 7919 % 1000) / 10);
  CellRange sums = Column(1, 0, kCells), medians = Column(2, 0, kCells);
  // The summed range is the same for all 1000 cells, while the relative A1 gives each cell a
  // different result. The medians have no such part and are all equal.
  CompileRangeFormula(ws, &sums, "=sum($A$1:$A$1000000)+A1");
  CompileRangeFormula(ws, &medians, "=median($A$1:$A$1000000)");
  for (auto _ : state) benchmark::DoNotOptimize(RecalcRanges(ws, nullptr));
  state.SetItemsProcessed(state.iterations() * 2 * kCells);
  WorksheetDelete(ws);
}
BENCHMARK(BM_RangeFunctionsInRangeFormulas)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Many single-cell formulas in a chain ("A2=A1+1", "A3=A2+1", ...): the
// whole chain recalculated, and one edit at its head.
Worksheet* SingleCellChain(int32_t cells) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  WorksheetSetNumber(ws, 0, 0, 0, 1.0);
  for (int32_t i = 1; i <= cells; ++i) {
    // Each text names its own target, so no range is passed. For i = 1 it is "A2=A1+1"; with 1 in
    // A1, every cell comes to its own row number.
    std::string text = "A" + std::to_string(i + 1) + "=A" + std::to_string(i) + "+1";
    CompileRangeFormula(ws, nullptr, text.c_str());
  }
  // The chain is handed over already calculated, so the edit benchmark does not time a first full
  // pass. The caller deletes the worksheet.
  RecalcRanges(ws, nullptr);
  return ws;
}

void BM_RecalcSingleCellChain(benchmark::State& state) {
  const int32_t cells = static_cast<int32_t>(state.range(0));
  Worksheet* ws = SingleCellChain(cells);
  for (auto _ : state) benchmark::DoNotOptimize(RecalcRanges(ws, nullptr));
  state.SetItemsProcessed(state.iterations() * cells);
  WorksheetDelete(ws);
}
BENCHMARK(BM_RecalcSingleCellChain)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

// An edit at the head reaches every formula, since each one depends on A1 through all those above
// it; the item count is therefore the whole chain.
void BM_EditSingleCellChain(benchmark::State& state) {
  const int32_t cells = static_cast<int32_t>(state.range(0));
  Worksheet* ws = SingleCellChain(cells);
  CellRange a1 = Column(0, 0, 1);
  a1.flags = 0;
  double v = 1;
  for (auto _ : state) {
    WorksheetSetNumber(ws, 0, 0, 0, ++v);
    benchmark::DoNotOptimize(RecalcRanges(ws, &a1));
  }
  state.SetItemsProcessed(state.iterations() * cells);
  WorksheetDelete(ws);
}
BENCHMARK(BM_EditSingleCellChain)->Arg(5000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
