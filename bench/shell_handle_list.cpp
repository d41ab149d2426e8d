// Selection sets built and walked through handle lists: appends walk to the
// tail with a lock per node, so building a list of n objects is quadratic.
#include <benchmark/benchmark.h>

#include "base/HandleList.h"

// Times building a handle list by selection, reading it by position and searching it for a handle
// it lacks. The handles are made from the numbers 1 to n instead of being allocated; counting
// starts at 1 because 0 is the null handle. The final HandleListRemove is timed in the first
// benchmark and falls outside the loop in the others.
static void BM_HandleListSelectAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    HGLOBAL list;
    for (int i = 1; i <= n; ++i) HandleListSelect(&list, HGLOBAL(static_cast<uint16_t>(i)), HLS_ADD);
    benchmark::DoNotOptimize(list);
    HandleListRemove(&list, HGLOBAL());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_HandleListSelectAdd)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

static void BM_HandleListNthLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HGLOBAL list;
  for (int i = 1; i <= n; ++i) HandleListAppend(&list, HGLOBAL(static_cast<uint16_t>(i)));
  for (auto _ : state) {
    int sum = 0;
    // Each call gets only the list and an index from 0, so no position carries over from one call
    // to the next.
    for (int i = 0; i < n; ++i) sum += HandleListNth(list, i).Word();
    benchmark::DoNotOptimize(sum);
  }
  HandleListRemove(&list, HGLOBAL());
  state.SetComplexityN(n);
}
BENCHMARK(BM_HandleListNthLoop)->Arg(100)->Arg(1000)->Complexity();

static void BM_HandleListIndexOfAbsent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HGLOBAL list;
  for (int i = 1; i <= n; ++i) HandleListAppend(&list, HGLOBAL(static_cast<uint16_t>(i)));
  // 60000 is above the largest n, so the search fails; an argument of 60,000 or more would put it
  // in the list.
  for (auto _ : state) benchmark::DoNotOptimize(HandleListIndexOf(list, HGLOBAL(60000)));
  HandleListRemove(&list, HGLOBAL());
  state.SetComplexityN(n);
}
BENCHMARK(BM_HandleListIndexOfAbsent)->Arg(1000)->Arg(10000)->Complexity();
