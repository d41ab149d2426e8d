// Curve toolkit hot paths: smoothed pieces as the line renderers take them,
// data symbols on every point of a series, and a graph's legend entries.
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/FillStyle.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStyle.h"
#include "gfx/Smoothing.h"
#include "win/gdi.h"
#include "win/test/MemoryCanvas.h"

namespace {

struct Page : win::test::MemoryCanvas {
  Page(int w, int h) : MemoryCanvas(w, h, true) {
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = dc;
    GfxBeginDrawing(0);
  }
  ~Page() { GfxFreeDrawingTools(); }
};

// A random walk of device points, fixed seed.
std::vector<POINT> Walk(int n) {
  std::vector<POINT> pts;
  uint32_t seed = 12345;
  int y = 600;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245 + 12345;
    y += static_cast<int>((seed >> 16) % 21) - 10;
    pts.push_back(POINT{i * 1600 / n, y});
  }
  return pts;
}

// Every inner segment of a 10^5-point series as a cubic piece of 5 points.
template <void (*Piece)(const POINT*, POINT*, int, int)>
void SmoothSeries(benchmark::State& state) {
  const std::vector<POINT> pts = Walk(100000);
  POINT out[25];
  const int steps = SmoothingSteps(static_cast<long>(pts.size()));
  for (auto _ : state) {
    for (size_t i = 0; i + 3 < pts.size(); ++i) Piece(&pts[i], out, 1, steps);
    benchmark::DoNotOptimize(out[0]);
  }
  state.SetItemsProcessed(state.iterations() * (pts.size() - 3));
}
BENCHMARK(SmoothSeries<SmoothSegmentCubic>)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothSeries<SmoothSegmentCubicX>)->Unit(benchmark::kMillisecond);

// One symbol shape at size 6 on each of 10^4 points of a 1600 x 1200 page.
void SymbolsOnEveryPoint(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  Page page(1600, 1200);
  SetMapMode(page.dc, MM_ANISOTROPIC);
  SetWindowExt(page.dc, 1, -1);
  SetViewportExt(page.dc, 1, 1);
  SetViewportOrg(page.dc, 0, 1200);
  const std::vector<POINT> pts = Walk(10000);
  for (auto _ : state)
    for (POINT p : pts) DrawSymbolAt(nullptr, kSymbolShape, shape, 0, RGB(200, 0, 0), 1, p.x, p.y);
  state.SetItemsProcessed(state.iterations() * pts.size());
}
BENCHMARK(SymbolsOnEveryPoint)->Arg(3)->Arg(6)->Arg(8)->Arg(15)->Arg(17)->Arg(22)->Unit(benchmark::kMillisecond);

// A graph's 128 legend entries, collected and emptied as on every repaint.
LineStylePool g_lines;
FillStylePool g_fills;
StylePools Pools(ChartDoc*) { return StylePools{&g_lines, &g_fills, HGLOBAL(), HGLOBAL()}; }

void CollectLegend(benchmark::State& state) {
  LineStylePoolFindOrAdd(1, 0, 0, RGB(0, 0, 255), &g_lines);
  FillStylePoolFindOrAdd(0, 0, RGB(0, 0, 255), RGB(0, 0, 255), 0, &g_fills);
  AppLegendServices().documentPools = Pools;
  ElementAttrs attrs{};
  for (auto _ : state) {
    LegendBegin(nullptr);
    for (int i = 0; i < kLegendEntryLimit; ++i) AddLegendEntry(nullptr, attrs, LegendKind::Line, "Series 1");
  }
  LegendReset();
  AppLegendServices() = LegendServices{};
  state.SetItemsProcessed(state.iterations() * kLegendEntryLimit);
}
BENCHMARK(CollectLegend)->Unit(benchmark::kMicrosecond);

}  // namespace
