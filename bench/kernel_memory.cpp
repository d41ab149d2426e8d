// Global blocks and local sub-heap items: the cost of one operation.
#include <benchmark/benchmark.h>

#include <vector>

#include "win/kernel.h"

namespace {

void BM_GlobalAllocFree(benchmark::State& state) {
  const DWORD bytes = static_cast<DWORD>(state.range(0));
  for (auto _ : state) {
    HGLOBAL h = GlobalAlloc(GHND, bytes);
    benchmark::DoNotOptimize(h);
    GlobalFree(h);
  }
}
BENCHMARK(BM_GlobalAllocFree)->Arg(6)->Arg(512)->Arg(64 << 10);

void BM_GlobalLockUnlock(benchmark::State& state) {
  HGLOBAL h = GlobalAlloc(GHND, 512);
  for (auto _ : state) {
    benchmark::DoNotOptimize(GlobalLock(h));
    GlobalUnlock(h);
  }
  GlobalFree(h);
}
BENCHMARK(BM_GlobalLockUnlock);

// A worksheet's heap holding `range(0)` items of 32 bytes; one more is
// allocated and freed each iteration.
void BM_SubHeapAllocFree(benchmark::State& state) {
  HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 65504);
  LocalInit(seg, 16, 65503);
  GlobalLock(seg);
  win::DataSegment ds(seg);
  std::vector<HLOCAL> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 32));
  // Free every other one so the heap has holes to search.
  for (size_t i = 0; i < items.size(); i += 2) LocalFree(items[i]);
  for (auto _ : state) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 32);
    benchmark::DoNotOptimize(h);
    LocalFree(h);
  }
  GlobalUnlock(seg);
  GlobalFree(seg);
}
BENCHMARK(BM_SubHeapAllocFree)->Arg(0)->Arg(1000)->Arg(1800);

void BM_SubHeapLockUnlock(benchmark::State& state) {
  HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 65504);
  LocalInit(seg, 16, 65503);
  HLOCAL h;
  {
    win::DataSegment ds(seg);
    h = LocalAlloc(LHND, 32);
  }
  for (auto _ : state) {
    // As a worksheet reaches an item: the block, then the item in it.
    GlobalLock(seg);
    win::DataSegment ds(seg);
    benchmark::DoNotOptimize(LocalLock(h));
    LocalUnlock(h);
    GlobalUnlock(seg);
  }
  GlobalFree(seg);
}
BENCHMARK(BM_SubHeapLockUnlock);

// Filling an empty heap with 32-byte items until it is full, then freeing them.
void BM_SubHeapFill(benchmark::State& state) {
  HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 65504);
  std::vector<HLOCAL> items;
  items.reserve(2000);
  for (auto _ : state) {
    LocalInit(seg, 16, 65503);
    win::DataSegment ds(seg);
    items.clear();
    while (HLOCAL h = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 32)) items.push_back(h);
    for (HLOCAL h : items) LocalFree(h);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1818);
  GlobalFree(seg);
}
BENCHMARK(BM_SubHeapFill);

}  // namespace
