// A row inserted at row 50,001 above 100,000 formula cells in B1:B100000
// ("=A<r>*2+$A$<100001-r>", absolute references across the insert), as 100
// formulas of 1,000 cells or 10,000 of 10: the undo snapshot of the whole
// worksheet, the insert with its adjustments, the recalculation, and the
// undo reading the snapshot back.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "chart/SheetEdits.h"
#include "docio/WorksheetSection.h"
#include "sheet/Worksheet.h"

namespace {

// rows numbers in A and formulas of `size` cells over B.
Worksheet* FormulaSheet(int32_t rows, int32_t size) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int32_t r = 0; r < rows; ++r) WorksheetSetNumber(ws, 0, r, 0, r + 1);
  for (int32_t first = 1; first <= rows; first += size) {
    char text[80];
    std::snprintf(text, sizeof text, "B%d:B%d=A%d*2+$A$%d", first, first + size - 1, first, rows + 1 - first);
    CompileRangeFormula(ws, nullptr, text);
  }
  RecalcRanges(ws, nullptr);
  return ws;
}

enum Phase { kSnapshot, kInsert, kRecalc, kUndo };

void InsertRowPhase(benchmark::State& state, Phase phase) {
  const int32_t rows = static_cast<int32_t>(state.range(0)), size = static_cast<int32_t>(state.range(1));
  Worksheet* ws = FormulaSheet(rows, size);
  for (auto _ : state) {
    state.PauseTiming();
    HGLOBAL before;
    if (phase != kSnapshot) before = WorksheetToGlobalBlock(ws, nullptr);
    state.ResumeTiming();
    if (phase == kSnapshot) before = WorksheetToGlobalBlock(ws, nullptr);
    if (phase == kInsert) InsertRows(ws, 0, rows / 2, 1);
    state.PauseTiming();
    if (phase > kInsert) InsertRows(ws, 0, rows / 2, 1);
    state.ResumeTiming();
    if (phase == kRecalc) RecalcRanges(ws, nullptr);
    if (phase == kUndo) WorksheetFromGlobalBlock(ws, before);
    state.PauseTiming();
    if (phase != kUndo) WorksheetFromGlobalBlock(ws, before);
    GlobalFree(before);
    state.ResumeTiming();
  }
  WorksheetDelete(ws);
}

void BM_InsertRowSnapshot(benchmark::State& state) { InsertRowPhase(state, kSnapshot); }
void BM_InsertRowAdjust(benchmark::State& state) { InsertRowPhase(state, kInsert); }
void BM_InsertRowRecalc(benchmark::State& state) { InsertRowPhase(state, kRecalc); }
void BM_InsertRowUndo(benchmark::State& state) { InsertRowPhase(state, kUndo); }

#define SHAPES ->Args({1000, 10})->Args({100000, 1000})->Args({100000, 10})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_InsertRowSnapshot) SHAPES;
BENCHMARK(BM_InsertRowAdjust) SHAPES;
BENCHMARK(BM_InsertRowRecalc) SHAPES;
BENCHMARK(BM_InsertRowUndo) SHAPES;

}  // namespace
