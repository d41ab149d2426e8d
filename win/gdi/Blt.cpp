// Block transfers: every ROP3 code applied per pixel word, with the
// monochrome and colour conversions between source and destination.
#include <cstring>

#include "win/gdi/Mapping.h"
#include "win/gdi/Raster.h"
#include "win/gdi/Rop.h"
#include "win/gdi/Blt.h"

using namespace win::gdi;

namespace win::gdi {

// Transfers the device rectangle `dst` of the DC from `src` (its rectangle
// `sr` in source surface pixels), flipping when flip_x / flip_y are set.
void Transfer(Dc& dc, RECT dst, const SourceView* src, RECT sr, bool flip_x, bool flip_y, unsigned code) {
  if (!dc.surface || dst.left >= dst.right || dst.top >= dst.bottom) return;
  Surface& d = *dc.surface;
  Paint pat;
  if (Rop3UsesPattern(code)) {
    int mode = dc.s.bk_mode;
    dc.s.bk_mode = OPAQUE;  // a pattern in a blit has no transparent cells
    pat = BrushPaint(dc, dc.s.brush);
    dc.s.bk_mode = mode;
    // A brush that paints nothing still has to give the raster operation a pattern value, so it
    // counts as 0.
    if (pat.none) pat = ColorPaint(0);
  }
  // `dst` is relative to the DC's origin, while the clip boxes and the pixel loops use surface
  // coordinates.
  RECT target{dst.left + dc.origin.x, dst.top + dc.origin.y, dst.right + dc.origin.x, dst.bottom + dc.origin.y};
  int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  bool same_size = sw == dw && sh == dh && !flip_x && !flip_y;
  // 1: BLACKONWHITE, 2: WHITEONBLACK; COLORONCOLOR keeps one pixel of each run.
  int combine = 0;
  // Combining applies once either axis shrinks; an axis that does not shrink then contributes a
  // single source pixel.
  if (src && (sw > dw || sh > dh)) combine = dc.s.stretch_mode == BLACKONWHITE ? 1 : dc.s.stretch_mode == WHITEONBLACK ? 2 : 0;
  int n = 0;
  const pixman_box32_t* boxes = dc.effective.Boxes(&n);
  RECT dirty{};
  bool any = false;
  for (int i = 0; i < n; ++i) {
    RECT b{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
    RECT c;
    if (!IntersectRects(&c, b, target)) continue;
    if (!any) dirty = c, any = true;
    else {
      dirty.left = std::min(dirty.left, c.left), dirty.top = std::min(dirty.top, c.top);
      dirty.right = std::max(dirty.right, c.right), dirty.bottom = std::max(dirty.bottom, c.bottom);
    }
    // The fast path needs a copy with no scaling, flipping or colour conversion between two 32-bit
    // surfaces; anything else takes the per-pixel loop.
    if (src && same_size && src->mode == 0 && code == 0xCC && d.bpp == 32 && src->surface->bpp == 32) {
      // A plain copy: pixman's block transfer, cut to the source's pixels.
      int sx = sr.left + (c.left - target.left), sy = sr.top + (c.top - target.top);
      // The part outside the source is cut away, so those destination pixels stay as they were.
      // With sx = -3 the copy starts at source column 0 and at c.left + 3.
      RECT in{std::max(0, sx), std::max(0, sy), std::min(src->surface->width, sx + (c.right - c.left)),
              std::min(src->surface->height, sy + (c.bottom - c.top))};
      if (in.left < in.right && in.top < in.bottom)
        pixman_blt(reinterpret_cast<uint32_t*>(src->surface->bits), reinterpret_cast<uint32_t*>(d.bits),
                   src->surface->stride / 4, d.stride / 4, 32, 32, in.left, in.top, c.left + (in.left - sx),
                   c.top + (in.top - sy), in.right - in.left, in.bottom - in.top);
      continue;
    }
    for (int y = c.top; y < c.bottom; ++y) {
      int dy = y - target.top;
      int sy = 0, sy_end = 0;  // source rows [sy, sy_end) fall on this row
      if (src) {
        // Shrinking 10 rows to 4 gives the ranges 0-2, 2-5, 5-7 and 7-10, so no source row is
        // lost. Stretching 2 rows to 5 reads rows 0, 0, 0, 1, 1, where the max keeps each range at
        // least one row long.
        int k = flip_y ? dh - 1 - dy : dy;
        sy = sr.top + static_cast<int>(int64_t{k} * sh / dh);
        sy_end = std::max(sy + 1, sr.top + static_cast<int>(int64_t{k + 1} * sh / dh));
        if (sy < 0 || sy >= src->surface->height) continue;
        sy_end = std::min(sy_end, src->surface->height);
      }
      int x0 = c.left, x1 = c.right;
      // Pattern cells form an 8 by 8 tile anchored at the brush origin, not at the blit's corner,
      // so neighbouring fills line up. Masking with 7 also wraps negative offsets: -1 gives row 7.
      int py = ((y - dc.origin.y - pat.org.y) & 7) * 8;
      for (int x = x0; x < x1; ++x) {
        uint32_t s = 0;
        if (src) {
          int dx = x - target.left;
          int k = flip_x ? dw - 1 - dx : dx;
          int sx = sr.left + static_cast<int>(int64_t{k} * sw / dw);
          if (sx < 0 || sx >= src->surface->width) continue;
          s = src->At(sx, sy);
          if (combine) {
            // Shrinking: the dropped pixels are ANDed (black wins) or ORed (white wins) in.
            int sx_end = std::min(src->surface->width,
                                  std::max(sx + 1, sr.left + static_cast<int>(int64_t{k + 1} * sw / dw)));
            for (int yy = sy; yy < sy_end; ++yy)
              for (int xx = sx; xx < sx_end; ++xx) s = combine == 1 ? (s & src->At(xx, yy)) : (s | src->At(xx, yy));
          }
        }
        uint32_t p = pat.solid ? pat.color : pat.cells[static_cast<size_t>(py + ((x - dc.origin.x - pat.org.x) & 7))];
        uint32_t v = Rop3(code, p, s, d.Get(x, y));
        // A monochrome destination keeps only the low bit of the result, widened to white or 0.
        d.Put(x, y, d.Mono() ? (v & 1 ? kWhite : 0) : v);
      }
    }
  }
  // The box reported is the union of the clipped pieces, so it can cover pixels that were not
  // written.
  if (any) NotifyDrawn(dc.surface, dirty);
}

}  // namespace win::gdi

namespace {

using RecordBlit = bool (*)(Dc&, const args::Blit&);

// Common path of the three public calls. It takes logical coordinates, offers the call to the
// recorder, maps both rectangles to device pixels, picks the colour conversion and hands over to
// Transfer. An empty rectangle on either side succeeds without drawing.
BOOL Blt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop, RecordBlit record) {
  Dc* dst = FindDc(hdst);
  if (!dst) return FALSE;
  // The operation's index is in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
  unsigned code = (rop >> 16) & 0xFF;
  bool uses_src = Rop3UsesSource(code);
  // The source handle is looked up only if the operation reads it, so a pattern fill works with a
  // null source.
  Dc* src = uses_src ? FindDc(hsrc) : nullptr;
  if (uses_src && !src) return FALSE;
  // Recording comes before mapping, so the recorder gets the caller's logical values. When it
  // takes the call, nothing is painted here.
  if (record(*dst, {x, y, w, h, hsrc, sx, sy, sw, sh, rop})) return TRUE;
  POINT a = ToDevice(dst->s, x, y), b = ToDevice(dst->s, x + w, y + h);
  bool flip_x = b.x < a.x, flip_y = b.y < a.y;
  // A negative extent runs from the start pixel backwards, the start included.
  RECT dr = NormalRect(RECT{a.x, a.y, b.x, b.y});
  // With x = 10 and w = -3 in device units the ordered rectangle is 7 to 10; moving it by one
  // covers pixels 8, 9 and 10.
  if (flip_x) ++dr.left, ++dr.right;
  if (flip_y) ++dr.top, ++dr.bottom;
  if (dr.left == dr.right || dr.top == dr.bottom) return TRUE;
  if (!uses_src) {
    Transfer(*dst, dr, nullptr, RECT{}, false, false, code);
    return TRUE;
  }
  if (!src->surface) return FALSE;
  POINT c = ToDevice(src->s, sx, sy), e = ToDevice(src->s, sx + sw, sy + sh);
  // Reversing both source and destination cancels out, so the flag is toggled rather than set.
  if (e.x < c.x) flip_x = !flip_x;
  if (e.y < c.y) flip_y = !flip_y;
  RECT sr = NormalRect(RECT{c.x, c.y, e.x, e.y});
  if (e.x < c.x) ++sr.left, ++sr.right;
  if (e.y < c.y) ++sr.top, ++sr.bottom;
  // Transfer expects source coordinates in surface pixels, so the source DC's origin is added only
  // after ordering and shifting.
  sr.left += src->origin.x, sr.right += src->origin.x, sr.top += src->origin.y, sr.bottom += src->origin.y;
  if (sr.left == sr.right || sr.top == sr.bottom) return TRUE;
  SourceView view;
  view.surface = src->surface;
  // Declared outside the branch because `view` may point at it until Transfer returns.
  Surface copy;
  if (src->surface == dst->surface) {
    // Overlapping transfers on one surface read a copy of the source.
    RECT cut;
    if (!IntersectRects(&cut, sr, RECT{0, 0, src->surface->width, src->surface->height})) return TRUE;
    // The copy has the full surface size so that `sr` stays valid unchanged, but only the rows
    // that will be read are filled.
    copy.Allocate(src->surface->width, src->surface->height, src->surface->bpp);
    for (int yy = cut.top; yy < cut.bottom; ++yy)
      std::memcpy(copy.Row(yy), src->surface->Row(yy), static_cast<size_t>(src->surface->stride));
    view.surface = &copy;
  }
  bool dmono = dst->surface && dst->surface->Mono();
  // Monochrome to colour takes the destination's text and background colours; colour to monochrome
  // turns the source's background colour white and the rest black. Surfaces of the same kind keep
  // mode 0.
  if (view.surface->Mono() && !dmono) {
    view.mode = 1;
    view.fg = ResolveColor(*dst, dst->s.text_color);
    view.bg = ResolveColor(*dst, dst->s.bk_color);
  } else if (!view.surface->Mono() && dmono) {
    view.mode = 2;
    view.key = ColorToPixel(src->s.bk_color & 0xFFFFFF);
  }
  Transfer(*dst, dr, &view, sr, flip_x, flip_y, code);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  Dc* s = FindDc(src);
  int sw = w, sh = h;
  if (s && s->s.map_mode != MM_TEXT) {
    // The source extent is the destination's device size in source units.
    Dc* d = FindDc(dst);
    if (d) {
      POINT a = ToDevice(d->s, x, y), b = ToDevice(d->s, x + w, y + h);
      POINT c = ToDevice(s->s, sx, sy);
      // If the destination covers 100 device pixels and the source maps one unit to 2 pixels, the
      // source width becomes 50 units. Both sides then cover the same pixels, apart from rounding,
      // and no stretching occurs.
      POINT e = ToLogical(s->s, c.x + (b.x - a.x), c.y + (b.y - a.y));
      sw = e.x - sx, sh = e.y - sy;
    }
  }
  return Blt(dst, x, y, w, h, src, sx, sy, sw, sh, rop, Record<Op::BitBlt>);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  return Blt(dst, x, y, w, h, src, sx, sy, sw, sh, rop, Record<Op::StretchBlt>);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  unsigned code = (rop >> 16) & 0xFF;
  // There is no source DC to read, so such operations are refused before anything is recorded.
  if (Rop3UsesSource(code)) return FALSE;
  return Blt(hdc, x, y, w, h, HDC(), 0, 0, 0, 0, rop, Record<Op::PatBlt>);
}
