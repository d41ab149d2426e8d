// 10,000 rows of 10 numbers copied as clipboard text and pasted elsewhere,
// each with the undo snapshot of its range.
#include <benchmark/benchmark.h>

#include "docio/SheetClipboard.h"
#include "docio/WorksheetSection.h"
#include "sheet/Worksheet.h"

namespace {

// Each benchmark fills a ten-column sheet with numbers, then snapshots a range for undo and copies
// or pastes it in the timed loop. The filling, the ranges and the item counts share kColumns, so
// they stay in step. The timer is paused while an iteration releases what it made.
constexpr int kColumns = 10;

Worksheet* NumberSheet(int32_t rows) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) WorksheetSetNumber(ws, 0, r, c, r * 0.25 + c);
  return ws;
}

// Column 0 covers the cells NumberSheet fills; column kColumns gives columns 10 to 19, so a paste
// leaves its source alone.
CellRange Block(int32_t rows, int column) {
  return CellRange{0, 1, kRangeFormBlock, 0, 0, static_cast<int16_t>(column), rows, kColumns};
}

void BM_CopyCellsAsText(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  Worksheet* ws = NumberSheet(rows);
  for (auto _ : state) {
    SheetRangeSnapshot snap;
    SnapshotSheetRange(&snap, ws, Block(rows, 0));
    HGLOBAL text = RangeToClipboardText(ws, kColumns, rows, 0, 0, 1 << 8);
    benchmark::DoNotOptimize(text);
    state.PauseTiming();
    GlobalFree(text);
    FreeSheetRangeSnapshot(&snap);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows * kColumns);
  WorksheetDelete(ws);
}
BENCHMARK(BM_CopyCellsAsText)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PasteTextIntoCells(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  Worksheet* ws = NumberSheet(rows);
  // One text serves every paste and is freed after the loop, so a paste must leave the handle
  // alive.
  HGLOBAL text = RangeToClipboardText(ws, kColumns, rows, 0, 0, 1 << 8);
  for (auto _ : state) {
    SheetRangeSnapshot snap;
    // The sheet is not reset, so from the second iteration on the snapshot sees what earlier
    // pastes left.
    SnapshotSheetRange(&snap, ws, Block(rows, kColumns));
    benchmark::DoNotOptimize(PasteIntoRange(ws, text, Block(rows, kColumns), kPasteDdeData));
    state.PauseTiming();
    FreeSheetRangeSnapshot(&snap);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows * kColumns);
  GlobalFree(text);
  WorksheetDelete(ws);
}
BENCHMARK(BM_PasteTextIntoCells)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
