// A line chart built from its style on worksheets of 10^2 to 10^5 rows (the
// build reads no cells: its time does not grow with the rows), and the page
// with that graph painted once (it reads every row).
#include <benchmark/benchmark.h>

#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "sheet/Worksheet.h"
#include "shell/Application.h"
#include "base/HandleList.h"
#include "win/gdi.h"
#include "win/test/Harness.h"

namespace {

ChartDoc* DocWithRows(int32_t rows) {
  // The static is initialised on the first call only, so the headless system and the subsystems
  // start once per process, however often the benchmarks ask for a document.
  static bool started = [] {
    win::test::StartHeadless([](const std::string&) {});
    StartSubsystems();
    return true;
  }();
  (void)started;
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  for (int32_t r = 0; r < rows; ++r) {
    WorksheetSetNumber(ws, 0, r, 0, r);
    // 37 and 101 share no factor, so the values 0, 37, 74, 10 and so on pass through all of 0 to
    // 100 before they repeat.
    WorksheetSetNumber(ws, 0, r, 1, (r * 37) % 101);
  }
  int index = 0;
  DocAddWorksheet(doc, &index, ws, "Spreadsheet1");
  return doc;
}

GraphRecreateRecord Place(ChartDoc* doc) {
  GraphRecreateRecord r = {};
  GetDefaultGraphRect(doc, r.rect);
  return r;
}

void BM_BuildLineChart(benchmark::State& state) {
  ChartDoc* doc = DocWithRows(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    HGLOBAL list;
    BuildGraphFromStyle(doc, IDS_STYLE_LINE_CHART, Place(doc), 0, -1, -1, &list);
    state.PauseTiming();
    // The graph just built is removed with the clock stopped, so that the page does not fill up
    // and slow later builds. The index is looked up right before each deletion, so it holds even
    // if an earlier one moved the other objects.
    for (HGLOBAL n = list; n; n = HandleListNext(n)) DocDeleteObjectAt(doc, DocObjectIndex(doc, HandleListItem(n)));
    // The list can go only after the walk, which still reads its nodes.
    HandleListRemove(&list, HGLOBAL());
    state.ResumeTiming();
  }
  delete doc;
}
BENCHMARK(BM_BuildLineChart)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PaintLineChart(benchmark::State& state) {
  ChartDoc* doc = DocWithRows(static_cast<int32_t>(state.range(0)));
  HGLOBAL list;
  BuildGraphFromStyle(doc, IDS_STYLE_LINE_CHART, Place(doc), 0, -1, -1, &list);
  // This drops only the list of handles; the graph itself stays in the document to be painted.
  HandleListRemove(&list, HGLOBAL());
  HDC dc = CreateCompatibleDC(HDC());
  for (auto _ : state) DrawPageObjects(dc, doc, 0, nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DeleteDC(dc);
  delete doc;
}
BENCHMARK(BM_PaintLineChart)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
