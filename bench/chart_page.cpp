// Drawing a page: the walk over 1,000 and 10,000 mixed objects with their
// styles, accumulators and hit records, the same page under a clip that
// misses all objects but one, pages of text objects laid out and drawn, and
// a window's view repainted whole against one scrolled by a line.
#include <benchmark/benchmark.h>

#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/DrawShapes.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/test/MemoryCanvas.h"
#include "gfx/ViewMapping.h"

namespace {

const int kKinds[] = {OBJ_TEXT, OBJ_ARROW, OBJ_POLYGON, OBJ_ARC, OBJ_FRAME, OBJ_PICTURE};

// n objects on the first page, each with its own small extents along a row.
ChartDoc* PageOf(int n) {
  static bool started = [] {
    win::test::StartHeadless([](const std::string&) {});  // the abort poll reads the queue
    return true;
  }();
  (void)started;
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  DocNewObject(doc, OBJ_BACKDROP, 0, 0, 0);
  for (int i = 0; i < n; ++i) {
    HGLOBAL o = DocNewObject(doc, kKinds[i % 6], 0, 0, 0);
    ObjectLock lock(o);
    const int32_t e[4] = {i * 10, -100, i * 10 + 5, -200};
    std::memcpy(lock->extents, e, sizeof e);
  }
  return doc;
}

void BM_DrawPage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ChartDoc* doc = PageOf(n);
  HDC dc = CreateCompatibleDC(HDC());
  for (auto _ : state) DrawPageObjects(dc, doc, 0, nullptr);
  state.SetItemsProcessed(state.iterations() * n);
  DeleteDC(dc);
  delete doc;
}
BENCHMARK(BM_DrawPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A clip around the first object only: the rest are skipped by their extents.
void BM_DrawPageClipped(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ChartDoc* doc = PageOf(n);
  HDC dc = CreateCompatibleDC(HDC());
  const RECT clip{0, -100, 4, -200};
  for (auto _ : state) DrawPageObjects(dc, doc, 0, &clip);
  state.SetItemsProcessed(state.iterations() * n);
  DeleteDC(dc);
  delete doc;
}
BENCHMARK(BM_DrawPageClipped)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// n captions in a grid, each laid out in its frame and drawn on a canvas.
void BM_DrawTextObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ChartDoc* doc = PageOf(0);
  RegisterDrawingObjects();
  const char text[] = "Caption 123";
  for (int i = 0; i < n; ++i) {
    HGLOBAL o = DocNewObject(doc, OBJ_TEXT, 0, 0, 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text - 1);
    std::memcpy(DataLock<char>(block).get(), text, sizeof text - 1);
    DataLock<TextRecord> r(PageObjGetData(o));
    r->view.originX = 1000 + (i % 100) * 150;
    r->view.originY = -1000 - (i / 100) * 100;
    r->view.scaleX = r->view.scaleY = r->view.scaleZ = 100;
    r->textData.length = sizeof text - 1;
    r->textData.text = block.Word();
  }
  win::test::MemoryCanvas canvas(400, 300, true);
  for (auto _ : state) DrawPageObjects(canvas.dc, doc, 0, nullptr);
  state.SetItemsProcessed(state.iterations() * n);
  delete doc;
}
BENCHMARK(BM_DrawTextObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A window of 1000 x 600 pixels onto a page at 100 % (15 twips a pixel at
// 96 dpi), covered by n mixed objects in a grid. A full repaint draws the
// whole view; a line scroll moves the picture up 6 pixels (90 twips), as
// ScrollWindow does, and draws the uncovered strip at the bottom.
constexpr int kViewW = 1000, kViewH = 600;
constexpr RECT kView{0, 0, kViewW * 15, -kViewH * 15};
constexpr RECT kStrip{0, -(kViewH - 6) * 15, kViewW * 15, -kViewH * 15};

ChartDoc* ViewOf(int n) {
  ChartDoc* doc = PageOf(0);
  RegisterDrawingObjects();
  const int columns = 50, rows = (n + columns - 1) / columns;
  const int dx = kView.right / columns, dy = -kView.bottom / rows;
  for (int i = 0; i < n; ++i) {
    HGLOBAL o = DocNewObject(doc, kKinds[1 + i % 5], 0, 0, 0);
    const int32_t x = (i % columns) * dx, y = -(i / columns) * dy;
    ViewParams v{};
    v.originX = x + dx / 2, v.originY = y - dy / 2;
    v.scaleX = dx * 3 / 4, v.scaleY = dy * 3 / 4, v.scaleZ = 1;
    PageObjSetViewParams(o, v);
    ObjectLock lock(o);
    const int32_t e[4] = {x, y, x + dx, y - dy};
    std::memcpy(lock->extents, e, sizeof e);
  }
  return doc;
}

void BM_RepaintView(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ChartDoc* doc = ViewOf(n);
  win::test::MemoryCanvas canvas(kViewW, kViewH, true);
  SetCurrentViewValues(1, 1, 0, 0);
  SetViewMapping(canvas.dc, false);
  for (auto _ : state) DrawPageObjects(canvas.dc, doc, 0, &kView);
  state.SetItemsProcessed(state.iterations() * n);
  delete doc;
}
BENCHMARK(BM_RepaintView)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollViewByLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ChartDoc* doc = ViewOf(n);
  win::test::MemoryCanvas canvas(kViewW, kViewH, true);
  for (auto _ : state) {
    SetMapMode(canvas.dc, MM_TEXT);
    BitBlt(canvas.dc, 0, 0, kViewW, kViewH - 6, canvas.dc, 0, 6, SRCCOPY);
    SetCurrentViewValues(1, 1, 0, 0);
    SetViewMapping(canvas.dc, false);
    DrawPageObjects(canvas.dc, doc, 0, &kStrip);
  }
  state.SetItemsProcessed(state.iterations() * n);
  delete doc;
}
BENCHMARK(BM_ScrollViewByLine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
