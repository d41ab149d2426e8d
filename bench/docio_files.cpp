// Worksheets of 10^4 to 10^6 numbers (ten columns) written to and read from
// .dat files, worksheet sections and chart documents, and copied.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/Headless.h"
#include "chart/ChartDoc.h"
#include "docio/DataFile.h"
#include "docio/DocumentFile.h"
#include "docio/WorksheetSection.h"
#include "sheet/Worksheet.h"
#include "win/kernel/HostPath.h"

namespace {

// Rows are cells / 10, rounded down, so 10,000 cells make 1,000 rows. Row 3, column 2 holds 3 *
// 0.25 + 2 = 2.75; quarter steps are exact in binary. The caller deletes the sheet.
Worksheet* NumberSheet(int64_t cells) {
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  const int32_t rows = static_cast<int32_t>(cells / 10);
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < 10; ++c) WorksheetSetNumber(ws, 0, r, c, r * 0.25 + c);
  return ws;
}

// The folder is made on the first call and kept in a static, so a file written under one name is
// found again by a later call with that name. If mkdtemp fails, /tmp itself is used. The result is
// the DOS form of the path.
std::string TempPath(const char* name) {
  static std::string folder = [] {
    char dir[] = "/tmp/qdv-bench-XXXXXX";
    return std::string(::mkdtemp(dir) ? dir : "/tmp");
  }();
  return win::HostPath::ToDos(folder + "/" + name);
}
std::string TempDat() { return TempPath("bench.dat"); }

ChartDoc* SheetDocument(int64_t cells) {
  ChartDoc* doc = NewChartDoc("bench.qdx", 0);
  // The sheet goes into the first free slot and the count rises with it; from here it is reached
  // only through the document.
  doc->worksheets[doc->worksheetCount++] = NumberSheet(cells);
  return doc;
}
// The contents are released while the document object still exists to lead to them; deleting the
// object comes last.
void DeleteDocument(ChartDoc* doc) {
  DocDeleteContents(doc);
  delete doc;
}

void BM_WriteDataFile(benchmark::State& state) {
  Worksheet* ws = NumberSheet(state.range(0));
  // The temporary path string lives until the end of the full expression, so its c_str() stays
  // valid through the call. Every pass writes to the same path.
  for (auto _ : state) benchmark::DoNotOptimize(WriteDataFile(TempDat().c_str(), ws));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  WorksheetDelete(ws);
}
// The sizes run 10,000, 100,000 and 1,000,000 cells, which is 1,000 to 100,000 rows.
BENCHMARK(BM_WriteDataFile)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

void BM_ReadDataFile(benchmark::State& state) {
  StartHeadlessOnce();
  Worksheet* ws = NumberSheet(state.range(0));
  // The file is written once and its sheet dropped before timing starts.
  WriteDataFile(TempDat().c_str(), ws);
  WorksheetDelete(ws);
  for (auto _ : state) {
    // Every pass reads into an empty sheet; creating and deleting it is part of the measured time.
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
    // The returned block is the caller's to free. Freeing it in the loop keeps memory from growing
    // with the iteration count, and is timed too.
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
  // The copy is deleted at once, so the figure covers a copy and a delete.
  for (auto _ : state) WorksheetDelete(CopyWorksheet(ws));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  WorksheetDelete(ws);
}
BENCHMARK(BM_CopyWorksheet)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state) {
  ChartDoc* doc = SheetDocument(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SaveDocumentFile(doc, TempPath("bench.qdx").c_str()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DeleteDocument(doc);
}
BENCHMARK(BM_SaveDocument)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state) {
  StartHeadlessOnce();
  ChartDoc* doc = SheetDocument(state.range(0));
  SaveDocumentFile(doc, TempPath("bench.qdx").c_str());
  DeleteDocument(doc);
  for (auto _ : state) {
    // The reader fills a newly constructed document each time; its construction and teardown are
    // timed along with the read.
    ChartDoc* back = new ChartDoc;
    benchmark::DoNotOptimize(ReadDocument(back, TempPath("bench.qdx").c_str()));
    DeleteDocument(back);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenDocument)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
