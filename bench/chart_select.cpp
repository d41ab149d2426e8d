// Selecting on a page of 10,000 objects: hit-testing one click, a band over
// all of them, and the chart menu's state with all of them selected.
#include <benchmark/benchmark.h>

#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "res/misc.h"
#include "shell/ChartMenus.h"
#include "base/HandleList.h"
#include "win/test/Harness.h"
#include "win/user/Menu.h"

namespace {

// n frames in rows of 100, 200 twips apart, each with four corner records.
ChartDoc* PageOf(int n) {
  static bool started = [] {
    win::test::StartHeadless([](const std::string&) {});
    return true;
  }();
  (void)started;
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  for (int i = 0; i < n; ++i) {
    HGLOBAL o = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    // Page y runs downwards as negative numbers. Object 250, for example, is in column 50 of row
    // 2, at x 10000 and y -400.
    int32_t x = (i % 100) * 200, y = -(i / 100) * 200;
    const int32_t box[4] = {x, y, x + 150, y - 150};
    {
      // The inner braces end the lock before the hit records are appended through the handle.
      ObjectLock lock(o);
      std::memcpy(lock->frame, box, sizeof box);
      std::memcpy(lock->extents, box, sizeof box);
    }
    // Bit 0 of k picks left or right and bit 1 picks top or bottom, so k = 1 is the top right
    // corner and k = 2 the bottom left.
    for (int k = 0; k < 4; ++k) AppendHitRecord(o, box[k & 1 ? 2 : 0], box[k & 2 ? 3 : 1], 3, OBJ_FRAME, 0, 0, 0, 0);
  }
  return doc;
}

// Undoes a selection: the nodes are read first, then the list is released, and last the document's
// own handle is cleared so that it does not keep a released list.
void ClearFlags(ChartDoc* doc) {
  HGLOBAL list = DocSelectionList(doc);
  for (HGLOBAL n = list; n; n = HandleListNext(n)) PageObjSetFlags(HandleListItem(n), OF_VISIBLE);
  HandleListRemove(&list, HGLOBAL());
  DocSetSelectionList(doc, HGLOBAL());
}

void BM_HitTestClick(benchmark::State& state) {
  ChartDoc* doc = PageOf(static_cast<int>(state.range(0)));
  HitRecord hit;
  // The point (10140, -10010) is 10 twips inside the top right corner of frame 5050. A page of
  // 1,000 frames ends at y -1950, so there the same click falls on empty page and measures a miss.
  const POINT click{50 * 200 + 140, -(50 * 200) - 10};
  for (auto _ : state) benchmark::DoNotOptimize(HitTestElements(doc, click, &hit));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  delete doc;
}
BENCHMARK(BM_HitTestClick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BandSelectAll(benchmark::State& state) {
  ChartDoc* doc = PageOf(static_cast<int>(state.range(0)));
  // 10,000 frames reach x 19950 and y -19950, well within the band.
  const RECT band{-100, -300000, 30000, 100};
  for (auto _ : state) {
    SelectInPageBand(doc, HWND(), &band);
    state.PauseTiming();
    // Deselecting is not timed, but each pass needs it to start with nothing selected.
    ClearFlags(doc);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  delete doc;
}
BENCHMARK(BM_BandSelectAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MenuStateAllSelected(benchmark::State& state) {
  ChartDoc* doc = PageOf(static_cast<int>(state.range(0)));
  SelectInPageBand(doc, HWND(), nullptr);
  HMENU menu = LoadMenu(HINSTANCE(), MAKEINTRESOURCE(IDR_MENU_CHART));
  for (auto _ : state) UpdateChartMenusOf(HWND(), doc, menu, false);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DestroyMenu(menu);
  // Needs the document's selection list, so it has to run before the document is deleted.
  ClearFlags(doc);
  delete doc;
}
BENCHMARK(BM_MenuStateAllSelected)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
