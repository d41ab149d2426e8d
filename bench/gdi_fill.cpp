// The platform's polygon filling on a 1600 x 1200 page: the span generator on
// its own, then Polygon with and without an outline, over the shapes charts
// draw by the thousand (thin columns listed from a mid-edge point, small
// quads, the triangles of a pie), and through a clip of many rectangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "win/gdi.h"
#include "win/gdi/Spans.h"
#include "win/test/MemoryCanvas.h"

namespace {

constexpr int kW = 1600, kH = 1200;

// Quads of a few pixels, scattered deterministically.
std::vector<POINT> Quads(int n) {
  std::vector<POINT> p;
  uint32_t s = 12345;
  auto next = [&](int m) {
    s = s * 1103515245 + 12345;
    return static_cast<int>((s >> 8) % static_cast<uint32_t>(m));
  };
  for (int i = 0; i < n; ++i) {
    int x = next(kW - 20), y = next(kH - 20), r = 2 + next(6);
    p.insert(p.end(), {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}});
  }
  return p;
}

// Columns standing on the bottom of the page, each listed from the middle of
// its top edge, as bar charts draw them.
std::vector<POINT> Columns(int n) {
  std::vector<POINT> p;
  for (int i = 0; i < n; ++i) {
    int l = i * kW / n, r = (i + 1) * kW / n, top = kH - 100 - (i * 7 % 11) * 90;
    p.insert(p.end(), {{(l + r) / 2, top}, {r, top}, {r, kH - 50}, {l, kH - 50}, {l, top}});
  }
  return p;
}

// The slices of a pie of radius 500 as triangles from its centre.
std::vector<POINT> Slices(int n) {
  std::vector<POINT> p;
  for (int i = 0; i < n; ++i) {
    double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    p.insert(p.end(), {{800, 600},
                       {800 + static_cast<int>(std::lround(500 * std::cos(a0))),
                        600 + static_cast<int>(std::lround(500 * std::sin(a0)))},
                       {800 + static_cast<int>(std::lround(500 * std::cos(a1))),
                        600 + static_cast<int>(std::lround(500 * std::sin(a1)))}});
  }
  return p;
}

enum Shape { kQuads, kColumns, kSlices };
const int kCorners[] = {4, 5, 3};

std::vector<POINT> Make(Shape shape, int n) {
  return shape == kQuads ? Quads(n) : shape == kColumns ? Columns(n) : Slices(n);
}

void SpanGenerator(benchmark::State& state) {
  Shape shape = static_cast<Shape>(state.range(0));
  const int n = 10000, k = kCorners[shape];
  auto pts = Make(shape, n);
  std::vector<win::gdi::Span> spans;
  RECT page{0, 0, kW, kH};
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      spans.clear();
      win::gdi::PolygonSpans(&pts[static_cast<size_t>(i * k)], &k, 1, ALTERNATE, page, &spans);
    }
    benchmark::DoNotOptimize(spans.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SpanGenerator)->ArgName("shape")->Arg(kQuads)->Arg(kColumns)->Arg(kSlices)->Unit(benchmark::kMillisecond);

// Polygon through the DC: pen 0 none, 1 a one-pixel solid pen, 2 dotted;
// clip 1 a clip of 100 strips.
void Polygons(benchmark::State& state) {
  Shape shape = static_cast<Shape>(state.range(0));
  const int n = 10000, k = kCorners[shape];
  auto pts = Make(shape, n);
  win::test::MemoryCanvas page(kW, kH);
  static const int kStyles[] = {PS_NULL, PS_SOLID, PS_DOT};
  HPEN pen = CreatePen(kStyles[state.range(1)], 0, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(200, 30, 60));
  HGDIOBJ old_pen = SelectObject(page.dc, pen), old_brush = SelectObject(page.dc, brush);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  if (state.range(2)) {
    for (int i = 0; i < 100; ++i) {
      HRGN strip = CreateRectRgn(i * 16, 0, i * 16 + 12, kH);
      CombineRgn(clip, clip, strip, RGN_OR);
      DeleteObject(strip);
    }
    SelectClipRgn(page.dc, clip);
  }
  for (auto _ : state)
    for (int i = 0; i < n; ++i) Polygon(page.dc, &pts[static_cast<size_t>(i * k)], k);
  state.SetItemsProcessed(state.iterations() * n);
  SelectClipRgn(page.dc, HRGN());
  SelectObject(page.dc, old_pen);
  SelectObject(page.dc, old_brush);
  DeleteObject(clip);
  DeleteObject(pen);
  DeleteObject(brush);
}
BENCHMARK(Polygons)
    ->ArgNames({"shape", "pen", "clip"})
    ->Args({kQuads, 0, 0})
    ->Args({kQuads, 1, 0})
    ->Args({kColumns, 0, 0})
    ->Args({kColumns, 1, 0})
    ->Args({kColumns, 2, 0})
    ->Args({kSlices, 0, 0})
    ->Args({kSlices, 1, 0})
    ->Args({kSlices, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
