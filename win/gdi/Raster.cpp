/*
 * Turns colours and brushes into pixel values and paints them on a DC's surface within its clip.
 * Callers make a Paint with ColorPaint or BrushPaint and give it to a Painter, which shifts
 * coordinates by the DC's origin, cuts them to the clip and combines them with the surface under
 * the raster operation. Solid copies through a single clip box are written directly; other spans
 * go through FillSpan to RawSpan. The painted areas are merged into one rectangle, which the
 * Painter reports when it is destroyed.
 */
#include "win/gdi/Raster.h"

#include <algorithm>
#include <climits>

#include "win/gdi/Rop.h"

namespace win::gdi {

// The order matters: a palette index is first turned into RGB, then a mono surface reduces it to
// its own value, and only otherwise are the device's colours searched.
uint32_t ResolveColor(const Dc& dc, COLORREF c) {
  uint32_t px;
  if ((c >> 24) == 1) {
    // PALETTEINDEX: the selected palette, or the default one.
    PaletteObject* pal = FindPalette(dc.s.palette);
    if (!pal) pal = FindPalette(DefaultPalette());
    unsigned i = c & 0xFFFF;
    if (!pal || pal->entries.empty()) return 0;
    // An index past the end of the palette takes entry 0; a missing or empty palette has already
    // answered 0.
    if (i >= pal->entries.size()) i = 0;
    const PALETTEENTRY& e = pal->entries[i];
    px = (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
  } else {
    px = ColorToPixel(c & 0xFFFFFF);
  }
  if (dc.surface && dc.surface->Mono()) return MonoOf(px);
  const std::vector<uint32_t>* device = dc.driver ? dc.driver->DeviceColors() : nullptr;
  if (device && !device->empty()) {
    // A palette device shows the nearest realised colour.
    uint32_t best = (*device)[0];
    int best_d = INT_MAX;
    for (uint32_t p : *device) {
      int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((px >> 16) & 0xFF);
      int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((px >> 8) & 0xFF);
      int db = static_cast<int>(p & 0xFF) - static_cast<int>(px & 0xFF);
      // Squared distance in RGB, at most 3 * 255 * 255 = 195075, so an int holds it. On a tie the
      // earlier device colour wins.
      int d = dr * dr + dg * dg + db * db;
      if (d < best_d) best_d = d, best = p;
    }
    return best;
  }
  return px;
}

// The colour is used as it stands, so it must already be a pixel value, as from ResolveColor.
Paint ColorPaint(uint32_t color) {
  Paint p;
  p.none = false;
  p.solid = true;
  p.color = color;
  return p;
}

// A brush that is missing or BS_NULL gives a Paint that draws nothing. Hatches and patterns become
// 64 resolved cells, with a bit in `painted` for those that touch the surface.
Paint BrushPaint(const Dc& dc, HBRUSH brush) {
  Paint p;
  BrushObject* b = FindBrush(brush);
  if (!b || b->style == BS_NULL) return p;
  p.none = false;
  p.org = dc.s.brush_org;
  if (b->style == BS_SOLID) {
    p.color = ResolveColor(dc, b->color);
    return p;
  }
  p.solid = false;
  bool opaque = dc.s.bk_mode == OPAQUE;
  uint32_t bk = ResolveColor(dc, dc.s.bk_color);
  p.painted = 0;
  for (int i = 0; i < 64; ++i) {
    // Cells run row by row and the top bit of a byte is the leftmost: cell 10 is row 1, column 2,
    // which is bit 5 of byte 1.
    bool bit = (b->mono[static_cast<size_t>(i / 8)] >> (7 - i % 8)) & 1;
    uint32_t v = 0;
    bool paint = true;
    if (b->style == BS_HATCHED) {
      // Hatch lines in the brush colour, the gaps in the background colour.
      v = bit ? ResolveColor(dc, b->color) : bk;
      paint = bit || opaque;
    } else if (b->mono_pattern) {
      // 0 bits in the text colour, 1 bits in the background colour.
      v = bit ? bk : ResolveColor(dc, dc.s.text_color);
      paint = !bit || opaque;
    } else {
      v = b->colors ? (*b->colors)[static_cast<size_t>(i)] : 0;
      // Taken back to a COLORREF so that pattern colours undergo the same mono and palette
      // reduction as others. These cells are painted whatever the background mode.
      v = ResolveColor(dc, PixelToColor(v));
    }
    p.cells[static_cast<size_t>(i)] = v;
    if (paint) p.painted |= 1ull << i;
  }
  return p;
}

// The raster operation, origin and clip are taken once, here, and the box list is only pointed to.
// The DC's clip must therefore not change while a Painter is in use. clip_box_ is in surface
// coordinates; dev_clip_box_ is the same box with the origin taken off, for callers that work in
// the DC's own coordinates.
Painter::Painter(Dc& dc) : dc_(dc), surface_(dc.surface), rop_(dc.s.rop2), origin_(dc.origin) {
  if (!surface_) return;
  const Dc::ClipView& view = dc.effective_view;
  if (view.empty) {
    clip_empty_ = true;
    return;
  }
  // From locals, not from the members just stored: the same values without
  // reading back a store that has not landed yet.
  const RECT box = view.box;
  const POINT o = dc.origin;
  boxes_ = view.boxes;
  box_count_ = view.count;
  clip_simple_ = view.count == 1;
  clip_box_ = box;
  dev_clip_box_ = RECT{box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
}

Painter::~Painter() {
  // One report for all the drawing of this Painter, and none when nothing was touched.
  if (dirty_any_) NotifyDrawn(surface_, dirty_);
}

// Takes surface coordinates with the right and bottom edges left out, and grows the rectangle to
// hold them.
void Painter::Touch(int x0, int y0, int x1, int y1) {
  if (!dirty_any_) {
    dirty_ = RECT{x0, y0, x1, y1};
    dirty_any_ = true;
    return;
  }
  dirty_.left = std::min(dirty_.left, x0);
  dirty_.top = std::min(dirty_.top, y0);
  dirty_.right = std::max(dirty_.right, x1);
  dirty_.bottom = std::max(dirty_.bottom, y1);
}

bool Painter::Visible(int x, int y) const {
  if (!Active()) return false;
  int sx = x + origin_.x, sy = y + origin_.y;
  if (sx < clip_box_.left || sx >= clip_box_.right || sy < clip_box_.top || sy >= clip_box_.bottom) return false;
  // With a single box the test above is exact; otherwise the box only bounds the region, which
  // must be asked itself.
  if (clip_simple_) return true;
  return dc_.effective.Contains(sx, sy);
}

// The pixel at x1 is left out, so spans that meet do not paint a pixel twice, which would show
// under XOR.
void Painter::FillSpan(int y, int x0, int x1, const Paint& paint) {
  if (!Active() || paint.none || x0 >= x1) return;
  int sy = y + origin_.y;
  if (sy < clip_box_.top || sy >= clip_box_.bottom) return;
  long sx0 = static_cast<long>(x0) + origin_.x, sx1 = static_cast<long>(x1) + origin_.x;
  if (clip_simple_) {
    int a = static_cast<int>(std::max<long>(sx0, clip_box_.left));
    int b = static_cast<int>(std::min<long>(sx1, clip_box_.right));
    if (a < b) RawSpan(sy, a, b, paint);
    return;
  }
  // Boxes are sorted by band, then by x: the row's band is found by halving,
  // then within it the first box not left of the span.
  const pixman_box32_t* end = boxes_ + box_count_;
  const pixman_box32_t* band = std::partition_point(boxes_, end, [&](const pixman_box32_t& b) { return b.y2 <= sy; });
  // The band found is the first that ends below the row; if it also starts below it, the row lies
  // in a gap of the clip.
  if (band == end || band->y1 > sy) return;
  const int top = band->y1;
  const pixman_box32_t* band_end =
      std::partition_point(band, end, [&](const pixman_box32_t& b) { return b.y1 == top; });
  // With boxes 0 to 10 and 20 to 30 in the band, a span from 5 to 25 starts at the first box and
  // paints 5 to 10 and 20 to 25.
  const pixman_box32_t* bx = std::partition_point(band, band_end, [&](const pixman_box32_t& b) { return b.x2 <= sx0; });
  for (; bx < band_end && bx->x1 < sx1; ++bx) {
    int a = static_cast<int>(std::max<long>(sx0, bx->x1));
    int b = static_cast<int>(std::min<long>(sx1, bx->x2));
    if (a < b) RawSpan(sy, a, b, paint);
  }
}

void Painter::FillSpans(const std::vector<Span>& spans, const Paint& paint) {
  if (!Active() || paint.none || spans.empty()) return;
  // The direct path holds only where a span is one run of one colour that ignores what lies
  // beneath; anything else goes span by span through FillSpan.
  if (!clip_simple_ || surface_->bpp != 32 || !paint.solid || rop_ != R2_COPYPEN) {
    for (const Span& s : spans) FillSpan(s.y, s.x0, s.x1, paint);
    return;
  }
  // One clip box and a solid copy: each span clamped and filled, the
  // painted box reported once.
  int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
  for (const Span& s : spans) {
    const int sy = s.y + origin_.y;
    if (sy < clip_box_.top || sy >= clip_box_.bottom) continue;
    const int a = static_cast<int>(std::max<long>(static_cast<long>(s.x0) + origin_.x, clip_box_.left));
    const int b = static_cast<int>(std::min<long>(static_cast<long>(s.x1) + origin_.x, clip_box_.right));
    if (a >= b) continue;
    uint32_t* row = surface_->Row32(sy);
    std::fill(row + a, row + b, paint.color);
    top = std::min(top, sy), bottom = std::max(bottom, sy + 1);
    left = std::min(left, a), right = std::max(right, b);
  }
  if (top < bottom) Touch(left, top, right, bottom);
}

void Painter::FillBox(const RECT& r, const Paint& paint) {
  if (!Active() || paint.none || r.left >= r.right || r.top >= r.bottom) return;
  if (!clip_simple_ || surface_->bpp != 32 || !paint.solid || rop_ != R2_COPYPEN) {
    for (int y = r.top; y < r.bottom; ++y) FillSpan(y, r.left, r.right, paint);
    return;
  }
  // One clip box and a solid copy: the box clamped once, reported once.
  const int top = static_cast<int>(std::max<long>(static_cast<long>(r.top) + origin_.y, clip_box_.top));
  const int bottom = static_cast<int>(std::min<long>(static_cast<long>(r.bottom) + origin_.y, clip_box_.bottom));
  const int a = static_cast<int>(std::max<long>(static_cast<long>(r.left) + origin_.x, clip_box_.left));
  const int b = static_cast<int>(std::min<long>(static_cast<long>(r.right) + origin_.x, clip_box_.right));
  if (top >= bottom || a >= b) return;
  // Down the rows a row's words at a time; a one-pixel column (a bar's
  // edge) is one store a row.
  const ptrdiff_t pitch = surface_->stride / 4;
  uint32_t* row = surface_->Row32(top);
  const uint32_t color = paint.color;
  if (b - a == 1) {
    for (int sy = top; sy < bottom; ++sy, row += pitch) row[a] = color;
  } else {
    for (int sy = top; sy < bottom; ++sy, row += pitch) std::fill(row + a, row + b, color);
  }
  Touch(a, top, b, bottom);
}

// Expects surface coordinates already cut to the clip and does no check of its own. The span is
// reported as touched before the raster operation is looked at, so even R2_NOP counts.
void Painter::RawSpan(int sy, int a, int b, const Paint& paint) {
  Touch(a, sy, b, sy + 1);
  Surface& s = *surface_;
  if (s.bpp == 32) {
    uint32_t* row = s.Row32(sy);
    if (paint.solid) {
      uint32_t c = paint.color;
      switch (rop_) {
        case R2_COPYPEN: std::fill(row + a, row + b, c); return;
        case R2_NOP: return;
        case R2_NOT:
          // The mask keeps the unused top byte at zero, which the inversion would otherwise set.
          for (int x = a; x < b; ++x) row[x] = ~row[x] & 0xFFFFFF;
          return;
        case R2_XORPEN:
          for (int x = a; x < b; ++x) row[x] = (row[x] ^ c) & 0xFFFFFF;
          return;
        default:
          for (int x = a; x < b; ++x) row[x] = Rop2(rop_, c, row[x]);
          return;
      }
    }
    // Patterns are anchored to the DC's origin plus the brush origin, not to the span, so
    // neighbouring shapes join without a seam. The & 7 also wraps negative offsets: -1 gives row
    // 7, whose cells start at 56.
    int py = ((sy - origin_.y - paint.org.y) & 7) * 8;
    for (int x = a; x < b; ++x) {
      int cell = py + ((x - origin_.x - paint.org.x) & 7);
      // Cells left out of `painted`, such as the gaps of a hatch in transparent mode, keep the
      // surface as it is.
      if (!((paint.painted >> cell) & 1)) continue;
      row[x] = Rop2(rop_, paint.cells[static_cast<size_t>(cell)], row[x]);
    }
    return;
  }
  int py = ((sy - origin_.y - paint.org.y) & 7) * 8;
  for (int x = a; x < b; ++x) {
    uint32_t c = paint.color;
    if (!paint.solid) {
      int cell = py + ((x - origin_.x - paint.org.x) & 7);
      if (!((paint.painted >> cell) & 1)) continue;
      c = paint.cells[static_cast<size_t>(cell)];
    }
    s.Put(x, sy, Rop2(rop_, MonoOf(c), s.Get(x, sy)));
  }
}

// Clips and reports for a single pixel, so a long run is cheaper as a span.
void Painter::Pixel(int x, int y, uint32_t color) {
  if (!Visible(x, y)) return;
  int sx = x + origin_.x, sy = y + origin_.y;
  Touch(sx, sy, sx + 1, sy + 1);
  Surface& s = *surface_;
  if (s.bpp == 32) {
    uint32_t& p = s.Row32(sy)[sx];
    p = rop_ == R2_COPYPEN ? color : Rop2(rop_, color, p);
  } else {
    s.Put(sx, sy, Rop2(rop_, MonoOf(color), s.Get(sx, sy)));
  }
}

}  // namespace win::gdi
