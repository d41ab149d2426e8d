// 3-D text drawn character by character: 1,000 characters from TrueType
// glyph outlines (read at a large size, flattened, filled) and 1,000 from
// the shipped stroke fonts through the 3-D path.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Headless.h"
#include "gfx/DrawState.h"
#include "gfx/ViewMapping.h"
#include "text/GlyphOutlines.h"
#include "text/StrokeFont.h"
#include "text/TextBlockSeam.h"
#include "win/windows.h"

namespace {

constexpr int kCharacters = 1000;

std::string Characters() {
  std::string text;
  while (text.size() < kCharacters) text += "The quick brown fox jumps over the lazy dog 0123456789. ";
  // The sentence with its space is 56 characters, so 18 copies make 1,008 and the cut drops the
  // last 8.
  text.resize(kCharacters);
  return text;
}

// A bitmap to draw on, mapped like a page at 100 %.
struct Canvas {
  // The members initialise in this order, each from those before it. The bitmap comes from the
  // screen DC, since one compatible with a new memory DC would be monochrome.
  HDC screen = GetDC(HWND());
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1200, 800);
  HGDIOBJ old = SelectObject(dc, bitmap);
  Canvas() { SetUnzoomedMapping(dc); }
  ~Canvas() {
    // The bitmap has to leave the DC first: GDI does not delete one that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
  }
};

LOGFONT Arial12() {
  LOGFONT lf{};
  // A negative height asks for the height of the characters, not of the cell with its internal
  // leading.
  lf.lfHeight = -240;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

void BM_OutlineCharacters(benchmark::State& state) {
  StartHeadlessOnce();
  Canvas canvas;
  HDC measure = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SetUnzoomedMapping(measure);
  const LOGFONT lf = Arial12();
  HFONT font = CreateFontIndirect(&lf);
  SelectObject(measure, font);
  CTextBlock block;
  InitTextBlock(HGLOBAL(), &block);
  const std::string text = Characters();
  for (auto _ : state) DrawGlyphOutlineText(canvas.dc, measure, 0, 0, text.data(), kCharacters, &block);
  state.SetItemsProcessed(state.iterations() * kCharacters);
  DestroyTextBlock(&block);
  // The stock font takes the place of the created one, which can then be deleted.
  SelectObject(measure, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DeleteDC(measure);
}
BENCHMARK(BM_OutlineCharacters)->Unit(benchmark::kMillisecond);

void BM_StrokeCharacters(benchmark::State& state) {
  StartHeadlessOnce();
  Canvas canvas;
  // The context outlives this function, so the run starts from an empty one; the reset at the end
  // also drops the DC before the canvas destroys it.
  AppDrawContext() = DrawContext{};
  AppDrawContext().outputDC = canvas.dc;
  GfxSelectLineStyle(nullptr);
  GfxSelectFillStyle(nullptr);
  GfxBeginDrawing(0);
  const LOGFONT lf = Arial12();
  GfxSetFont(&lf);
  GfxSetTextColor(RGB(0, 0, 0));
  // Without fonts the timing loop is passed over, but the clean-up below still runs.
  if (!LoadStrokeFont()) {
    state.SkipWithError("no stroke fonts beside the program");
  } else {
    const StrokePlacement at{{-0.9, 0.9, 0}, {0.002, 0, 0}, {0, 0.02, 0}};
    const std::string text = Characters();
    double advance[3];
    for (auto _ : state) StrokeTextRun(text.data(), kCharacters, at, advance, 1, 0);
    state.SetItemsProcessed(state.iterations() * kCharacters);
  }
  GfxSelectLineStyle(nullptr);
  GfxSelectFillStyle(nullptr);
  GfxFreeDrawingTools();
  AppDrawContext() = DrawContext{};
}
BENCHMARK(BM_StrokeCharacters)->Unit(benchmark::kMillisecond);

}  // namespace
