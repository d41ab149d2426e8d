// The drawing layer's hot paths: styled lines, gradient bands at screen and
// printer resolution, and pattern fills.
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/DrawState.h"
#include "gfx/LineStyle.h"
#include "gfx/Path.h"
#include "gfx/StyledLine.h"
#include "gfx/ViewMapping.h"
#include "base/FillBitmaps.h"
#include "win/gdi.h"
#include "win/test/MemoryCanvas.h"
#include "win/test/RasterPrinter.h"

namespace {

// A white page of the given size as the drawing layer's output.
struct Page : win::test::MemoryCanvas {
  // The base class is built first, so dc already exists when Begin takes it.
  Page(int w, int h) : MemoryCanvas(w, h, true) { Begin(dc); }
  ~Page() {
    // Runs before the base class destructor, so the tools are released while the canvas still has
    // its DC.
    GfxSelectLineStyle(nullptr);
    GfxFreeDrawingTools();
  }
  // Static, so the printer benchmark can set up its own DC without making a memory page.
  static void Begin(HDC out) {
    AppDrawContext() = DrawContext{};
    AppDrawContext().outputDC = out;
    GfxBeginDrawing(0);
  }
};

// 10^5 segments zig-zagging over a 1000 x 1000 page, in pixels.
std::vector<POINT> ZigZag() {
  std::vector<POINT> pts;
  // The 100001 points give 100000 segments. Even points sit at y = 50 and odd ones between 100 and
  // 899, so the line starts (0, 50), (37, 113), (74, 50).
  for (int i = 0; i <= 100000; ++i) pts.push_back(POINT{(i * 37) % 1000, (i % 2) ? 100 + (i * 13) % 800 : 50});
  return pts;
}

void StyledSegments(benchmark::State& state) {
  uint8_t dash = static_cast<uint8_t>(state.range(0));
  int width = static_cast<int>(state.range(1));
  Page page(1000, 1000);
  LineStyle style;
  // Built once and used by all iterations; its tools are freed only after the loop.
  LineStyleInit(dash, 0x80, width, 1, RGB(0, 0, 0), RGB(255, 255, 255), 1, 2, 2, 1, 1440, 1440, &style);
  std::vector<POINT> pts = ZigZag();
  for (auto _ : state) StyledPolyline(page.dc, pts.data(), static_cast<int>(pts.size()), &style);
  LineStyleFreeTools(&style);
  state.SetItemsProcessed(state.iterations() * (pts.size() - 1));
}
BENCHMARK(StyledSegments)->Args({0xFF, 1})->Args({0xFF, 3})->Args({0xCC, 1})->Args({0xCC, 3})->Unit(benchmark::kMillisecond);

void FillPageRect(uint8_t kind) {
  GfxSetFillColor(RGB(255, 0, 0));
  GfxSetFillBackColor(RGB(0, 0, 255));
  GfxSetGradient(kind);
  GfxSetPenStyle(kNoLine);
  // A letter page in twips.
  GfxMoveTo(0, 0, 0);
  // At 1440 twips to the inch this is 8.5 x 11 inches, which at 96 pixels to the inch gives the
  // 816 x 1056 page of the screen benchmark.
  GfxLineTo(12240, 0, 0);
  GfxLineTo(12240, 15840, 0);
  GfxLineTo(0, 15840, 0);
  GfxClosePath();
  GfxFill();
}

void GradientPageScreen(benchmark::State& state) {
  Page page(816, 1056);
  SetUnzoomedMapping(page.dc);
  // Puts the logical origin at the bottom left corner of the page.
  SetViewportOrg(page.dc, 0, 1056);
  for (auto _ : state) FillPageRect(static_cast<uint8_t>(state.range(0)));
}
BENCHMARK(GradientPageScreen)->Arg(1)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

void GradientPagePrinter(benchmark::State& state) {
  win::test::RasterPrinter printer;
  HDC p = printer.hdc();
  DOCINFO di{sizeof(DOCINFO), "bench", nullptr};
  StartDoc(p, &di);
  StartPage(p);
  Page::Begin(p);
  // Set after Begin, which replaces the whole context and would wipe both fields.
  AppDrawContext().printerDC = p;
  AppDrawContext().pathEscapes = true;
  SetUnzoomedMapping(p);
  SetViewportOrg(p, 0, 3300);
  for (auto _ : state) FillPageRect(static_cast<uint8_t>(state.range(0)));
  // There is no Page here to do this on destruction, so it is done by hand while the printer page
  // is still open.
  GfxFreeDrawingTools();
  EndPage(p);
  EndDoc(p);
}
BENCHMARK(GradientPagePrinter)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

void PatternFills(benchmark::State& state) {
  LoadFillBitmaps();
  Page page(1000, 1000);
  GfxSetFillKind(3);
  GfxSetFillColor(RGB(0, 0, 128));
  GfxSetFillBackColor(RGB(255, 255, 0));
  GfxSetPenStyle(kNoLine);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      // Corners stay below 950, so the 40 x 30 rectangles end at 989 and 979 at most, inside the
      // page.
      int x = (i * 53) % 950, y = (i * 29) % 950;
      // Changes the pattern for every rectangle, so each of the 20 is selected 500 times per
      // iteration.
      GfxSetFillPattern(static_cast<uint8_t>(i % 20));
      GfxMoveTo(x, y, 0);
      GfxLineTo(x + 40, y, 0);
      GfxLineTo(x + 40, y + 30, 0);
      GfxLineTo(x, y + 30, 0);
      GfxFill();
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(PatternFills)->Unit(benchmark::kMillisecond);

}  // namespace
