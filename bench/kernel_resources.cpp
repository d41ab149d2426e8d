// String and resource lookups: status texts and message boxes load strings by
// id on every use, dialogs and bitmaps are found by number or by name.
#include <benchmark/benchmark.h>

#include "win/kernel.h"

static void BM_LoadString(benchmark::State& state) {
  char buffer[256];
  for (auto _ : state) {
    int n = LoadString(HINSTANCE(), 2802, buffer, sizeof buffer);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_LoadString);

static void BM_FindResourceByNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindResource(HINSTANCE(), MAKEINTRESOURCE(10), RT_RCDATA));
}
BENCHMARK(BM_FindResourceByNumber);

static void BM_FindResourceByNameMissing(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindResource(HINSTANCE(), "quick1o", RT_BITMAP));
}
BENCHMARK(BM_FindResourceByNameMissing);

static void BM_LoadLockFreeResource(benchmark::State& state) {
  HRSRC r = FindResource(HINSTANCE(), MAKEINTRESOURCE(10), RT_RCDATA);
  for (auto _ : state) {
    HGLOBAL h = LoadResource(HINSTANCE(), r);
    benchmark::DoNotOptimize(LockResource(h));
    UnlockResource(h);
    FreeResource(h);
  }
}
BENCHMARK(BM_LoadLockFreeResource);
