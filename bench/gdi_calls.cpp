// The bare calls every drawing makes many times over: object creation,
// selection, queries and deletion, the smallest line, and global block
// access. Each benchmark times one call (or one create-select-delete round).
#include <benchmark/benchmark.h>

#include "win/gdi.h"
#include "win/kernel.h"
#include "win/test/MemoryCanvas.h"

namespace {

constexpr int kW = 256, kH = 256;

struct Page : win::test::MemoryCanvas {
  Page() : MemoryCanvas(kW, kH) {}
};

void BM_SelectSameBrush(benchmark::State& state) {
  Page page;
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ old = SelectObject(page.dc, brush);
  for (auto _ : state) benchmark::DoNotOptimize(SelectObject(page.dc, brush));
  SelectObject(page.dc, old);
  DeleteObject(brush);
}
BENCHMARK(BM_SelectSameBrush);

void BM_SelectTwoPens(benchmark::State& state) {
  Page page;
  HPEN a = CreatePen(PS_SOLID, 0, RGB(255, 0, 0)), b = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(page.dc, a);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SelectObject(page.dc, b));
    benchmark::DoNotOptimize(SelectObject(page.dc, a));
  }
  SelectObject(page.dc, old);
  DeleteObject(a);
  DeleteObject(b);
}
BENCHMARK(BM_SelectTwoPens);

// A fill colour that changes with every shape: make, select, put back, delete.
void BM_CreateSelectDeleteBrush(benchmark::State& state) {
  Page page;
  HGDIOBJ old = GetCurrentObject(page.dc, OBJ_BRUSH);
  COLORREF c = 0;
  for (auto _ : state) {
    HBRUSH brush = CreateSolidBrush(c++ & 0xFFFFFF);
    SelectObject(page.dc, brush);
    SelectObject(page.dc, old);
    DeleteObject(brush);
  }
}
BENCHMARK(BM_CreateSelectDeleteBrush);

void BM_CreateDeletePen(benchmark::State& state) {
  COLORREF c = 0;
  for (auto _ : state) {
    HPEN pen = CreatePen(PS_SOLID, 0, c++ & 0xFFFFFF);
    benchmark::DoNotOptimize(pen);
    DeleteObject(pen);
  }
}
BENCHMARK(BM_CreateDeletePen);

void BM_GetObjectPen(benchmark::State& state) {
  HPEN pen = CreatePen(PS_DASH, 0, RGB(1, 2, 3));
  LOGPEN lp;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetObject(pen, sizeof lp, &lp));
    benchmark::DoNotOptimize(lp);
  }
  DeleteObject(pen);
}
BENCHMARK(BM_GetObjectPen);

// A one-pixel line: the call's set-up (DC, pen, mapping, clip) is all of its cost.
void BM_LineTo1px(benchmark::State& state) {
  Page page;
  if (state.range(0)) {
    // A scaling mapping, as pages drawn in twips use.
    SetMapMode(page.dc, MM_ANISOTROPIC);
    SetWindowExt(page.dc, 1440, 1440);
    SetViewportExt(page.dc, 96, 96);
  }
  const int step = state.range(0) ? 15 : 1;
  int i = 0;
  for (auto _ : state) {
    const int x = (i++ % kW) * step;
    MoveTo(page.dc, x, 10 * step);
    LineTo(page.dc, x + step, 10 * step);
  }
}
BENCHMARK(BM_LineTo1px)->ArgName("scaled")->Arg(0)->Arg(1);

void BM_GlobalLockSizeUnlock(benchmark::State& state) {
  HGLOBAL h = GlobalAlloc(GHND, 512);
  for (auto _ : state) {
    benchmark::DoNotOptimize(GlobalLock(h));
    benchmark::DoNotOptimize(GlobalSize(h));
    GlobalUnlock(h);
  }
  GlobalFree(h);
}
BENCHMARK(BM_GlobalLockSizeUnlock);

}  // namespace
