// Worksheets of 10^4 to 10^6 numbers (ten columns) written to and read from
// .dat files and worksheet sections, and copied.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "docio/DataFile.h"
#include "docio/WorksheetSection.h"
#include "sheet/Worksheet.h"
#include "win/kernel/HostPath.h"

namespace {

Worksheet* NumberSheet(int64_t cells) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  const int32_t rows = static_cast<int32_t>(cells / 10);
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < 10; ++c) WorksheetSetNumber(ws, 0, r, c, r * 0.25 + c);
  return ws;
}

std::string TempDat() {
  static std::string path = [] {
    char dir[] = "/tmp/qdv-bench-XXXXXX";
    std::string d = ::mkdtemp(dir) ? dir : "/tmp";
    return win::HostPath::ToDos(d + "/bench.dat");
  }();
  return path;
}

void BM_WriteDataFile(benchmark::State& state) {
  Worksheet* ws = NumberSheet(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(WriteDataFile(TempDat().c_str(), ws));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  WorksheetDelete(ws);
}
BENCHMARK(BM_WriteDataFile)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

void BM_ReadDataFile(benchmark::State& state) {
  Worksheet* ws = NumberSheet(state.range(0));
  WriteDataFile(TempDat().c_str(), ws);
  WorksheetDelete(ws);
  for (auto _ : state) {
    Worksheet* back = WorksheetCreate(nullptr, kNoDataFile, 1);
    benchmark::DoNotOptimize(ReadDataFile(TempDat().c_str(), back));
    WorksheetDelete(back);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDataFile)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

void BM_SerializeWorksheet(benchmark::State& state) {
  Worksheet* ws = NumberSheet(state.range(0));
  for (auto _ : state) {
    int32_t size = 0;
    HGLOBAL block = WorksheetToGlobalBlock(ws, &size);
    benchmark::DoNotOptimize(size);
    GlobalFree(block);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  WorksheetDelete(ws);
}
BENCHMARK(BM_SerializeWorksheet)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

void BM_CopyWorksheet(benchmark::State& state) {
  Worksheet* ws = NumberSheet(state.range(0));
  for (auto _ : state) WorksheetDelete(CopyWorksheet(ws));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  WorksheetDelete(ws);
}
BENCHMARK(BM_CopyWorksheet)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
