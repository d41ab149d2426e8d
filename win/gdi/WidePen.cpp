// Wide pens: Cairo computes the coverage of curved outlines (and of strokes
// too far off the device to follow exactly) without antialiasing into a mask,
// and the spans of the mask are painted through the ROP like any fill.
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "win/gdi/Pen.h"

namespace win::gdi {
namespace {

struct Mask {
  RECT box{};
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~Mask() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

// A mask over the part of `clip` that `bounds` can reach; false when none.
bool OpenMask(Mask& m, const RECT& clip, double x0, double y0, double x1, double y1) {
  RECT b{static_cast<int>(std::floor(std::max<double>(x0, clip.left))),
         static_cast<int>(std::floor(std::max<double>(y0, clip.top))),
         static_cast<int>(std::ceil(std::min<double>(x1, clip.right))),
         static_cast<int>(std::ceil(std::min<double>(y1, clip.bottom)))};
  if (b.left >= b.right || b.top >= b.bottom) return false;
  m.box = b;
  m.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, b.right - b.left, b.bottom - b.top);
  if (cairo_surface_status(m.surface) != CAIRO_STATUS_SUCCESS) return false;
  m.cr = cairo_create(m.surface);
  cairo_set_antialias(m.cr, CAIRO_ANTIALIAS_NONE);
  cairo_translate(m.cr, -b.left, -b.top);
  cairo_set_line_cap(m.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(m.cr, CAIRO_LINE_JOIN_ROUND);
  return true;
}

// The first x from `x` whose coverage is not `covered` (at least half), or w.
// Without antialiasing a mask byte is 0 or 255, so whole words of one value
// are skipped at once.
int SkipWhile(const unsigned char* row, int x, int w, bool covered) {
  const uint64_t same = covered ? ~uint64_t{0} : 0;
  while (x + 8 <= w) {
    uint64_t word;
    std::memcpy(&word, row + x, 8);
    if (uint64_t diff = word ^ same) {
      // Straight to the first byte that differs; the loop below decides it.
      x += (std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff)) / 8;
      break;
    }
    x += 8;
  }
  while (x < w && (row[x] >= 128) == covered) ++x;
  return x;
}

std::vector<Span> MaskSpans(Mask& m) {
  cairo_surface_flush(m.surface);
  std::vector<Span> out;
  const unsigned char* data = cairo_image_surface_get_data(m.surface);
  int stride = cairo_image_surface_get_stride(m.surface);
  int w = m.box.right - m.box.left, h = m.box.bottom - m.box.top;
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
    int x = 0;
    while (x < w) {
      x = SkipWhile(row, x, w, false);
      int start = x;
      x = SkipWhile(row, x, w, true);
      if (x > start) out.push_back(Span{y + m.box.top, start + m.box.left, x + m.box.left});
    }
  }
  return out;
}

}  // namespace

std::vector<Span> WideStroke(const RECT& clip, const std::vector<std::vector<DPoint>>& paths, bool closed,
                             double width) {
  std::vector<Span> exact;
  if (width == std::floor(width) && ExactWideStroke(clip, paths, closed, static_cast<int>(width), &exact))
    return exact;
  // Beyond the exact range (far off the device): Cairo's coverage.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& path : paths)
    for (const DPoint& p : path) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  double half = width / 2 + 1;
  Mask m;
  if (x0 > x1 || !OpenMask(m, clip, x0 - half, y0 - half, x1 + half + 1, y1 + half + 1)) return {};
  cairo_set_line_width(m.cr, width);
  for (const auto& path : paths) {
    if (path.empty()) continue;
    cairo_move_to(m.cr, path[0].x + 0.5, path[0].y + 0.5);
    for (size_t i = 1; i < path.size(); ++i) cairo_line_to(m.cr, path[i].x + 0.5, path[i].y + 0.5);
    if (path.size() == 1) cairo_line_to(m.cr, path[0].x + 0.5, path[0].y + 0.5);
    if (closed) cairo_close_path(m.cr);
  }
  cairo_stroke(m.cr);
  return MaskSpans(m);
}

std::vector<Span> WideEllipse(const RECT& clip, double cx, double cy, double rx, double ry, double width, double a0,
                              double a1, Curve kind) {
  double half = width / 2 + 1;
  Mask m;
  if (rx <= 0 || ry <= 0 ||
      !OpenMask(m, clip, cx - rx - half, cy - ry - half, cx + rx + half + 1, cy + ry + half + 1))
    return {};
  cairo_set_line_width(m.cr, width);
  // Angles run counter-clockwise on the device (y down): negate for Cairo.
  cairo_save(m.cr);
  cairo_translate(m.cr, cx, cy);
  cairo_scale(m.cr, rx, ry);
  if (kind == Curve::Ellipse) {
    cairo_arc(m.cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(m.cr);
  } else {
    if (a1 <= a0) a1 += 2 * M_PI;
    cairo_arc_negative(m.cr, 0, 0, 1, -a0, -a1);
    if (kind == Curve::Pie) cairo_line_to(m.cr, 0, 0);
    if (kind != Curve::Arc) cairo_close_path(m.cr);
  }
  cairo_restore(m.cr);
  cairo_stroke(m.cr);
  return MaskSpans(m);
}

}  // namespace win::gdi
