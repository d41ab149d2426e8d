// Metafiles: recording a page of objects, and playing it back (picture fills
// play one picture per tile) against drawing the same page directly.
#include <benchmark/benchmark.h>

#include <vector>

#include "win/gdi.h"
#include "win/test/MemoryCanvas.h"

namespace {

// Measures metafile recording, playback and direct drawing with the same set of objects. Objects
// sends identical calls to whatever DC it is given, so the three figures differ only in where the
// calls go. The rates count objects, not pages, and can be compared across sizes.
constexpr int kW = 1024, kH = 768;

struct Page : win::test::MemoryCanvas {
  Page() : MemoryCanvas(kW, kH) {}
};

// `n` objects: a pen and brush each, a polygon, a polyline and a label.
void Objects(HDC dc, int n) {
  for (int i = 0; i < n; ++i) {
    // The remainders leave a margin of 60, so shapes reaching 50 further end at 1013 and 757 at
    // most, inside the page.
    int x = (i * 37) % (kW - 60), y = (i * 53) % (kH - 60);
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(i & 255, 40, 90));
    HBRUSH brush = CreateSolidBrush(RGB(200, i & 255, 60));
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
    POINT tri[] = {{x, y}, {x + 50, y + 10}, {x + 20, y + 45}};
    Polygon(dc, tri, 3);
    POINT zig[] = {{x, y + 50}, {x + 15, y + 40}, {x + 30, y + 50}, {x + 45, y + 40}};
    Polyline(dc, zig, 4);
    TextOut(dc, x + 5, y + 5, "Label", 5);
    // Both old objects go back before the new ones are deleted, as a selected object must not be.
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

void BM_RecordMetafile(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    HDC mdc = CreateMetaFile(nullptr);
    Objects(mdc, n);
    // Ends the recording and uses up the DC; what remains to be freed is the metafile.
    HMETAFILE mf = CloseMetaFile(mdc);
    benchmark::DoNotOptimize(mf);
    DeleteMetaFile(mf);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RecordMetafile)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PlayMetafile(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  HDC mdc = CreateMetaFile(nullptr);
  Objects(mdc, n);
  // Recorded once before the loop, so only playback is timed.
  HMETAFILE mf = CloseMetaFile(mdc);
  Page page;
  for (auto _ : state) PlayMetaFile(page.dc, mf);
  DeleteMetaFile(mf);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlayMetafile)->Arg(100)->Arg(1000)->Arg(10000);

void BM_DrawDirectly(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Page page;
  for (auto _ : state) Objects(page.dc, n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DrawDirectly)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
