// The drawing layer against the same drawing done directly with Cairo.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "win/gdi.h"
#include "win/gdi/Fonts.h"
#include "win/test/MemoryCanvas.h"

namespace {

// Times drawing operations on a 1024 x 768 page through the GDI calls and again through Cairo, so
// the two figures for one operation can be read side by side. Points and Curve give both sides the
// same coordinates from fixed formulas, which keeps runs comparable. Pages, pens, fonts and point
// lists are made before the timed loops, except in the rotated label benchmark, where making the
// font is part of the cost. That benchmark and the one for small calls have no Cairo partner.
constexpr int kW = 1024, kH = 768;

struct GdiPage : win::test::MemoryCanvas {
  GdiPage() : MemoryCanvas(kW, kH) {}
};

// Owns one reference to the surface and one to the context, and the destructor drops both. Keep it
// in one scope and do not copy it, since a copy would drop them again.
struct CairoPage {
  CairoPage() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cr = cairo_create(surface);
    // This covers shapes only. Cairo takes the smoothing of text from the font options, which the
    // text benchmark sets itself.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  }
  ~CairoPage() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

// A deterministic scatter of points over the page.
std::vector<POINT> Points(int n) {
  std::vector<POINT> p(static_cast<size_t>(n));
  uint32_t s = 12345;
  for (POINT& q : p) {
    // Unsigned arithmetic wraps at 2^32, which the generator relies on. The shift drops the low
    // bits, whose pattern repeats quickly, before the remainder brings x into 0..1023 and y into
    // 0..767.
    s = s * 1103515245 + 12345;
    q.x = static_cast<int>((s >> 8) % kW);
    s = s * 1103515245 + 12345;
    q.y = static_cast<int>((s >> 8) % kH);
  }
  return p;
}

// Short steps, as a plotted curve has.
std::vector<POINT> Curve(int n) {
  std::vector<POINT> p(static_cast<size_t>(n));
  // y stays within 284..483. Points 0 and 1 are (0, 284) and (7, 297), and x wraps from 1022 at i
  // = 146 to 5 at i = 147, so a few segments run back across the page.
  for (int i = 0; i < n; ++i) p[static_cast<size_t>(i)] = POINT{(i * 7) % kW, 384 + ((i * 13) % 200) - 100};
  return p;
}

void BM_Gdi_Polyline100k(benchmark::State& state) {
  GdiPage page;
  auto pts = Curve(100000);
  for (auto _ : state) Polyline(page.dc, pts.data(), static_cast<int>(pts.size()));
}
BENCHMARK(BM_Gdi_Polyline100k)->Unit(benchmark::kMillisecond);

void BM_Cairo_Polyline100k(benchmark::State& state) {
  CairoPage page;
  auto pts = Curve(100000);
  cairo_set_line_width(page.cr, 1);
  cairo_set_source_rgb(page.cr, 0, 0, 0);
  for (auto _ : state) {
    // Whole coordinates in Cairo lie on pixel corners, so the half moves a line of width 1 onto
    // pixel centres: (7, 297) becomes (7.5, 297.5). cairo_stroke empties the path, so each
    // iteration has to build it again.
    cairo_move_to(page.cr, pts[0].x + 0.5, pts[0].y + 0.5);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(page.cr, pts[i].x + 0.5, pts[i].y + 0.5);
    cairo_stroke(page.cr);
  }
}
BENCHMARK(BM_Cairo_Polyline100k)->Unit(benchmark::kMillisecond);

void BM_Gdi_Rectangles10k(benchmark::State& state) {
  GdiPage page;
  auto pts = Points(20000);
  HBRUSH brush = CreateSolidBrush(RGB(200, 30, 60));
  // Without a pen Rectangle only fills, which is what cairo_fill does on the other side.
  SelectObject(page.dc, GetStockObject(NULL_PEN));
  HGDIOBJ old = SelectObject(page.dc, brush);
  // Points are used in pairs, so 20000 of them make 10000 rectangles. The first is the corner and
  // the second gives the size: (700, 100) means 60 wide and 36 high. Sizes run from 0 to 63.
  for (auto _ : state)
    for (size_t i = 0; i < pts.size(); i += 2)
      Rectangle(page.dc, pts[i].x, pts[i].y, pts[i].x + (pts[i + 1].x % 64), pts[i].y + (pts[i + 1].y % 64));
  // The brush must be out of the DC before it is deleted.
  SelectObject(page.dc, old);
  DeleteObject(brush);
}
BENCHMARK(BM_Gdi_Rectangles10k)->Unit(benchmark::kMillisecond);

void BM_Cairo_Rectangles10k(benchmark::State& state) {
  CairoPage page;
  auto pts = Points(20000);
  cairo_set_source_rgb(page.cr, 200 / 255.0, 30 / 255.0, 60 / 255.0);
  for (auto _ : state)
    for (size_t i = 0; i < pts.size(); i += 2) {
      // Cairo takes a width and a height where Rectangle takes the opposite corner, so the corner
      // is not added here. cairo_fill clears the path, so rectangles do not pile up.
      cairo_rectangle(page.cr, pts[i].x, pts[i].y, pts[i + 1].x % 64, pts[i + 1].y % 64);
      cairo_fill(page.cr);
    }
}
BENCHMARK(BM_Cairo_Rectangles10k)->Unit(benchmark::kMillisecond);

// An array, not a pointer, so that sizeof gives 19 and TextOut gets the 18 characters without the
// terminator. cairo_show_text reads up to the terminator instead.
constexpr char kText[] = "Sales 1992: 12,345";

void BM_Gdi_TextOut10k(benchmark::State& state) {
  GdiPage page;
  // A negative height asks for the em size, not the cell height, so -13 matches the Cairo font
  // size of 13.
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(page.dc, font);
  SetBkMode(page.dc, TRANSPARENT);
  auto pts = Points(10000);
  for (auto _ : state)
    for (const POINT& p : pts) TextOut(page.dc, p.x, p.y, kText, sizeof kText - 1);
  SelectObject(page.dc, old);
  DeleteObject(font);
}
BENCHMARK(BM_Gdi_TextOut10k)->Unit(benchmark::kMillisecond);

void BM_Cairo_TextOut10k(benchmark::State& state) {
  CairoPage page;
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Arial");
  win::gdi::FaceInfo info;
  // Finds the font file through the platform's own lookup, so that Cairo draws with the face it
  // gives for Arial.
  win::gdi::ResolveFace(lf, &info);
  FT_Face face;
  FT_New_Face(win::gdi::FreeType(), info.path.c_str(), info.index, &face);
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_set_font_face(page.cr, cf);
  cairo_set_font_size(page.cr, 13);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(page.cr, fo);
  cairo_set_source_rgb(page.cr, 0, 0, 0);
  auto pts = Points(10000);
  for (auto _ : state)
    for (const POINT& p : pts) {
      // TextOut places the top of the text at the point by default, while Cairo places the
      // baseline there. Moving down 12 pixels, about the ascent at this size, puts both labels in
      // nearly the same place.
      cairo_move_to(page.cr, p.x, p.y + 12);
      cairo_show_text(page.cr, kText);
    }
  cairo_font_options_destroy(fo);
  cairo_font_face_destroy(cf);
  FT_Done_Face(face);
}
BENCHMARK(BM_Cairo_TextOut10k)->Unit(benchmark::kMillisecond);

void BM_Gdi_FullScreenBitBlt(benchmark::State& state) {
  GdiPage a, b;
  for (auto _ : state) BitBlt(a.dc, 0, 0, kW, kH, b.dc, 0, 0, SRCCOPY);
}
BENCHMARK(BM_Gdi_FullScreenBitBlt)->Unit(benchmark::kMicrosecond);

void BM_Cairo_FullScreenBitBlt(benchmark::State& state) {
  CairoPage a, b;
  // SOURCE replaces the destination pixels as SRCCOPY does, with no blending.
  cairo_set_operator(a.cr, CAIRO_OPERATOR_SOURCE);
  for (auto _ : state) {
    cairo_set_source_surface(a.cr, b.surface, 0, 0);
    cairo_paint(a.cr);
  }
}
BENCHMARK(BM_Cairo_FullScreenBitBlt)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Chart symbols: small outlined ellipses and polygons, as scatter plots draw them.
void BM_Gdi_Symbols10k(benchmark::State& state) {
  GdiPage page;
  auto pts = Points(10000);
  HBRUSH brush = CreateSolidBrush(RGB(30, 160, 60));
  HGDIOBJ old = SelectObject(page.dc, brush);
  for (auto _ : state)
    for (size_t i = 0; i < pts.size(); ++i) {
      const POINT& p = pts[i];
      if (i & 1) {
        // The right and bottom edges are excluded, so the box is 9 pixels wide and centred on the
        // point: for x = 100 it covers 96 to 104. The Cairo circle of radius 4 around 100.5, with
        // its stroke of width 1, spans the same pixels.
        Ellipse(page.dc, p.x - 4, p.y - 4, p.x + 5, p.y + 5);
      } else {
        POINT tri[] = {{p.x, p.y - 5}, {p.x + 5, p.y + 4}, {p.x - 5, p.y + 4}};
        Polygon(page.dc, tri, 3);
      }
    }
  SelectObject(page.dc, old);
  DeleteObject(brush);
}
BENCHMARK(BM_Gdi_Symbols10k)->Unit(benchmark::kMillisecond);

void BM_Cairo_Symbols10k(benchmark::State& state) {
  CairoPage page;
  auto pts = Points(10000);
  cairo_set_line_width(page.cr, 1);
  for (auto _ : state)
    for (size_t i = 0; i < pts.size(); ++i) {
      const POINT& p = pts[i];
      if (i & 1) {
        cairo_arc(page.cr, p.x + 0.5, p.y + 0.5, 4, 0, 2 * M_PI);
      } else {
        cairo_move_to(page.cr, p.x + 0.5, p.y - 4.5);
        cairo_line_to(page.cr, p.x + 5.5, p.y + 4.5);
        cairo_line_to(page.cr, p.x - 4.5, p.y + 4.5);
        cairo_close_path(page.cr);
      }
      cairo_set_source_rgb(page.cr, 30 / 255.0, 160 / 255.0, 60 / 255.0);
      // Keeps the path for the outline. The stroke below then clears it, so the next arc starts
      // without a line joining it to this symbol.
      cairo_fill_preserve(page.cr);
      cairo_set_source_rgb(page.cr, 0, 0, 0);
      cairo_stroke(page.cr);
    }
}
BENCHMARK(BM_Cairo_Symbols10k)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Labels at many angles, as rotated axis titles and 3-D tick labels are drawn.
void BM_Gdi_RotatedLabels360(benchmark::State& state) {
  GdiPage page;
  SetBkMode(page.dc, TRANSPARENT);
  // Supplies the tenths of a degree: with round = 3 and a = 45, esc is 453, or 45.3 degrees.
  // Values stay within 0..3599.
  int round = 0;
  for (auto _ : state) {
    for (int a = 0; a < 360; ++a) {
      // A new angle each time, so no instance is reused between iterations.
      int esc = a * 10 + (round % 10);
      // Escapement and orientation get the same angle, so the glyphs turn together with the
      // baseline.
      HFONT f = CreateFont(-13, 0, esc, esc, FW_NORMAL, 0, 0, 0, 0, OUT_TT_ONLY_PRECIS, 0, 0, 0, "Arial");
      HGDIOBJ old = SelectObject(page.dc, f);
      TextOut(page.dc, 500, 380, "Axis 12.5", 9);
      SelectObject(page.dc, old);
      DeleteObject(f);
    }
    ++round;
  }
}
BENCHMARK(BM_Gdi_RotatedLabels360)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Calls that set state or draw a pixel or none: what a call costs before it
// draws, which every GDI call pays.
void BM_Gdi_SmallCalls100k(benchmark::State& state) {
  GdiPage page;
  for (auto _ : state)
    for (int i = 0; i < 100000; ++i) {
      // Colour and background mode differ from the previous pass every time, so neither call
      // merely sets the value already there.
      SetTextColor(page.dc, RGB(i & 255, 0, 0));
      SetBkMode(page.dc, (i & 1) ? OPAQUE : TRANSPARENT);
      MoveTo(page.dc, i % kW, 10);
      // LineTo leaves out its end point, so a line one unit long draws a single pixel.
      LineTo(page.dc, i % kW + 1, 10);
      Rectangle(page.dc, 5, 5, 5, 5);
    }
}
BENCHMARK(BM_Gdi_SmallCalls100k)->Unit(benchmark::kMillisecond);

}  // namespace
