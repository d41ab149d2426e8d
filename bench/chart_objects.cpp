// Page objects at document scale: creating, cloning and freeing them, walking
// the object list page by page, and filling one object with hit records.
#include <benchmark/benchmark.h>

#include <vector>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/ObjectRecords.h"

namespace {

const int kKinds[] = {OBJ_FRAME, OBJ_TEXT, OBJ_ARROW, OBJ_ARC, OBJ_POLYGON, OBJ_LEGEND, OBJ_GRAPH, OBJ_CURVE};

ChartDoc* DocWithPages() {
  RegisterObjectRecords();  // a clone goes through the object's file record
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  while (doc->pageCount < kMaxPages) DocAddPage(doc, doc->pageCount);
  return doc;
}

// n objects spread over 128 pages, then a clone of each, then everything freed.
void BM_CreateCloneFree(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ChartDoc* doc = DocWithPages();
    for (int i = 0; i < n; ++i) DocNewObject(doc, kKinds[i % 8], i % kMaxPages, 0, 0);
    std::vector<HGLOBAL> clones;
    clones.reserve(n);
    for (int i = 0; i < n; ++i) {
      HGLOBAL o = DocGetObject(doc, i);
      clones.push_back(PageObjClone(doc, o, PageObjGetPage(o), 0, 1));
    }
    for (HGLOBAL c : clones) PageObjFree(c);
    delete doc;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateCloneFree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every page's run, every object's kind and flags, as the page drawer walks them.
void BM_WalkObjectList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ChartDoc* doc = DocWithPages();
  for (int i = 0; i < n; ++i) DocNewObject(doc, kKinds[i % 8], i % kMaxPages, 0, 0);
  for (auto _ : state) {
    long sum = 0;
    for (int page = 0; page < kMaxPages; ++page) {
      int last = DocLastIndexOfPage(doc, 0, page);
      for (int i = DocFirstIndexOfPage(doc, 0, page); i <= last; ++i) {
        HGLOBAL o = DocGetObject(doc, i);
        if (PageObjIsUndoCopy(o)) continue;
        sum += PageObjGetKind(o) + PageObjGetFlags(o);
        if (PageObjGetKind(o) == OBJ_GRAPH) sum += DocGroupEnd(doc, i);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
  delete doc;
}
BENCHMARK(BM_WalkObjectList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One object filled to the 4,674-record cap, then cleared.
void BM_HitRecordsToCap(benchmark::State& state) {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL curve = CreatePageObject(doc, OBJ_CURVE, 0, 0, 0);
  for (auto _ : state) {
    int i = 0;
    while (AppendHitRecord(curve, i, i, 16, 0, 0, 0, i % 4, i)) ++i;
    benchmark::DoNotOptimize(i);
    ClearHitRecords(curve);
  }
  state.SetItemsProcessed(state.iterations() * kMaxHitRecords);
  PageObjFree(curve);
  delete doc;
}
BENCHMARK(BM_HitRecordsToCap)->Unit(benchmark::kMicrosecond);

}  // namespace
