// Calls made on a metafile DC become metafile records. The DC keeps its own
// state as every DC does (so SaveDC and RestoreDC restore its selections);
// nothing is drawn.
#include <initializer_list>
#include <span>
#include <vector>

#include "win/gdi/Dib.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/MetaRecorder.h"
#include "win/gdi/Raster.h"
#include "win/gdi/Rop.h"

namespace win::gdi::meta {

namespace {

namespace a = args;

// Writes the words in the order given and returns true, so a case in Record can end with it. True
// means the call needs no further recording, and the helpers below return it even when they drop a
// call and write nothing.
bool Words(MetaRecorder& r, uint16_t function, std::initializer_list<int> words) {
  r.Emit(function, words);
  return true;
}

// The parameters of most records are the call's arguments, last first.
bool Rect(MetaRecorder& r, uint16_t function, const RECT& b) {
  return Words(r, function, {b.bottom, b.right, b.top, b.left});
}

// A pair goes out y first: MoveTo(10, 20) becomes the words 20, 10.
bool Reversed(MetaRecorder& r, uint16_t function, const a::Pair& p) { return Words(r, function, {p.y, p.x}); }

bool Scale(MetaRecorder& r, uint16_t function, const a::Scale& s) {
  return Words(r, function, {s.ydenom, s.ynum, s.xdenom, s.xnum});
}

// Eight words, the call's arguments from last to first: end point, start point, then the box from
// bottom to left.
bool Sector(MetaRecorder& r, uint16_t function, const a::Sector& s) {
  const RECT& b = s.rect;
  return Words(r, function, {s.end.y, s.end.x, s.start.y, s.start.x, b.bottom, b.right, b.top, b.left});
}

// A colour takes 32 bits, so it goes through D; Words would give it a single 16-bit word.
bool Color(MetaRecorder& r, uint16_t function, COLORREF color) {
  RecordBuf b;
  b.D(color);
  r.Emit(function, b);
  return true;
}

bool Pixel(MetaRecorder& r, const a::Pixel& p) {
  RecordBuf b;
  b.D(p.color), b.W(p.y), b.W(p.x);
  r.Emit(kSetPixel, b);
  return true;
}

// Slot writes the create record when the object is not in the table yet, so that record comes
// before the select. A null handle, a bitmap, a region or a full table gives a negative slot, and
// the selection is then left out of the picture.
bool Select(MetaRecorder& r, const Dc& dc, uint16_t function, HGDIOBJ object) {
  int slot = r.Slot(dc, object.value);
  if (slot >= 0) r.Emit(function, {slot});
  return true;
}

bool SelectClip(MetaRecorder& r, const a::Clip& c) {
  // Regions are recorded by value, as they may change after the call. No
  // region at all is the largest one a record can hold.
  RegionObject* o = FindRegion(c.region);
  int slot = r.RegionSlot(o ? o->region : Region(-32768, -32768, 32767, 32767));
  if (slot < 0) return true;
  r.Emit(kSelectClipRegion, {slot});
  // Selecting a clip region copies it, so the table entry can go at once and its index is free for
  // the next object.
  r.FreeSlot(slot);
  return true;
}

// Draws with a region stored by value for this one record. The brush is looked up before the
// region is written, so a brush that cannot be recorded leaves no region entry to clean up.
bool PaintRegion(MetaRecorder& r, const Dc& dc, uint16_t function, const a::PaintRegion& p) {
  RegionObject* o = FindRegion(p.region);
  if (!o) return true;
  // Inverting takes no brush; the 0 just passes the test below and is not written.
  int brush = function == kInvertRegion ? 0 : r.Slot(dc, p.brush.value);
  if (brush < 0) return true;
  int slot = r.RegionSlot(o->region);
  if (slot < 0) return true;
  // Region and brush keep the order of the call here; of the frame's arguments just the size is
  // turned round, height before width.
  if (function == kFillRegion)
    r.Emit(kFillRegion, {slot, brush});
  else if (function == kFrameRegion)
    r.Emit(kFrameRegion, {slot, brush, p.height, p.width});
  else
    r.Emit(kInvertRegion, {slot});
  r.FreeSlot(slot);
  return true;
}

// Points in a list keep x before y, unlike the single pairs that Reversed writes.
void PutPoints(RecordBuf& b, std::span<const POINT> points) {
  for (const POINT& p : points) b.W(p.x), b.W(p.y);
}

bool Poly(MetaRecorder& r, uint16_t function, const a::Points& p) {
  RecordBuf b;
  b.W(static_cast<int>(p.points.size()));
  PutPoints(b, p.points);
  r.Emit(function, b);
  return true;
}

// The number of polygons, then the point count of each, then all points in one run, which a reader
// can divide only by those counts. A triangle and a square give 2, 3, 4 and 14 coordinate words,
// 17 in all.
bool PolyPolygon(MetaRecorder& r, const a::Polygons& p) {
  RecordBuf b;
  b.W(static_cast<int>(p.counts.size()));
  for (int n : p.counts) b.W(n);
  PutPoints(b, p.points);
  r.Emit(kPolyPolygon, b);
  return true;
}

// The position follows the string, so a reader needs the leading length to find it.
bool Text(MetaRecorder& r, const a::Text& t) {
  RecordBuf b;
  b.W(static_cast<int>(t.text.size()));
  b.Bytes(t.text.data(), t.text.size());
  b.W(t.y), b.W(t.x);
  r.Emit(kTextOut, b);
  return true;
}

bool ExtText(MetaRecorder& r, const a::ExtText& t) {
  // The rectangle is there when the options name it.
  UINT options = t.options;
  // The option bits are what tells a reader that four rectangle words follow. Left set without a
  // rectangle, they would make it take the start of the string for one.
  if (!t.rect) options &= ~UINT(ETO_OPAQUE | ETO_CLIPPED);
  bool with_rect = options & (ETO_OPAQUE | ETO_CLIPPED);
  RecordBuf b;
  b.W(t.y), b.W(t.x), b.W(static_cast<int>(t.text.size())), b.W(static_cast<int>(options));
  // Present when a rectangle was passed and an option uses it; its words run left, top, right,
  // bottom, not reversed.
  if (with_rect) b.W(t.rect->left), b.W(t.rect->top), b.W(t.rect->right), b.W(t.rect->bottom);
  b.Bytes(t.text.data(), t.text.size());
  // No option bit is set for the advances here; they show only as words left over after the
  // string, one for each character.
  if (t.dx)
    for (size_t i = 0; i < t.text.size(); ++i) b.W(t.dx[i]);
  r.Emit(kExtTextOut, b);
  return true;
}

void PatBltRecord(MetaRecorder& r, int x, int y, int w, int h, DWORD rop) {
  RecordBuf b;
  b.D(rop), b.W(h), b.W(w), b.W(y), b.W(x);
  r.Emit(kPatBlt, b);
}

// A device rectangle as a logical one, for records that must hit exact pixels.
void DevicePatBlt(MetaRecorder& r, const Dc& dc, RECT d, DWORD rop) {
  if (d.right <= d.left || d.bottom <= d.top) return;
  // Both corners are converted and then subtracted, so the size takes the sign of the mapping:
  // where logical y grows upwards, the height comes out negative.
  POINT a = ToLogical(dc.s, d.left, d.top), b = ToLogical(dc.s, d.right, d.bottom);
  PatBltRecord(r, a.x, a.y, b.x - a.x, b.y - a.y, rop);
}

// Recorded as a pattern blit whose operation inverts the destination and needs no brush. The right
// and bottom edges become a width and a height.
bool InvertRect(MetaRecorder& r, const RECT& b) {
  PatBltRecord(r, b.left, b.top, b.right - b.left, b.bottom - b.top, DSTINVERT);
  return true;
}

bool FocusRect(MetaRecorder& r, const Dc& dc, const RECT& rect) {
  // The dotted frame inverts every other device pixel.
  RECT d = RectToDevice(dc.s, rect.left, rect.top, rect.right, rect.bottom);
  if (d.right <= d.left || d.bottom <= d.top) return true;
  // Each dot is a record of its own: a frame of 10 by 6 device pixels has 28 pixels on its edge
  // and gives 14 records.
  auto dot = [&](int x, int y) { DevicePatBlt(r, dc, RECT{x, y, x + 1, y + 1}, DSTINVERT); };
  // A pixel is dotted when its x and y offsets from the top left corner add up to an even number,
  // so the pattern runs on unbroken round the corners.
  for (int x = d.left; x < d.right; ++x) {
    if (((x - d.left) & 1) == 0) dot(x, d.top);
    // With a height of one pixel the bottom row is the top row, and inverting its dots a second
    // time would wipe them out. The test for the right column below guards a width of one in the
    // same way.
    if (d.bottom - 1 > d.top && ((x - d.left + d.bottom - 1 - d.top) & 1) == 0) dot(x, d.bottom - 1);
  }
  // The corners belong to the two rows above, so the columns leave them out; inverting a corner
  // twice would undo it.
  for (int y = d.top + 1; y < d.bottom - 1; ++y) {
    if (((y - d.top) & 1) == 0) dot(d.left, y);
    if (d.right - 1 > d.left && ((y - d.top + d.right - 1 - d.left) & 1) == 0) dot(d.right - 1, y);
  }
  return true;
}

// FillRect and FrameRect paint with a brush of their own, whatever the ROP2,
// as rectangles with no outline; the DC's objects come back afterwards.
bool BrushRect(MetaRecorder& r, const Dc& dc, bool frame, const a::BrushBox& box) {
  // Both slots are settled before the save is written. Any create records therefore stand ahead of
  // it, and giving up here leaves no save without its restore.
  int slot = r.Slot(dc, box.brush.value);
  int no_pen = r.Slot(dc, StockPen(NULL_PEN).value);
  if (slot < 0 || no_pen < 0) return true;
  // The save, the selections and the ROP2 go straight into the record stream, so the recording
  // DC's own state stays as it is.
  r.Emit(kSaveDc, RecordBuf{});
  r.Emit(kSelectObject, {slot});
  r.Emit(kSelectObject, {no_pen});
  r.Emit(kSetRop2, {R2_COPYPEN});
  // The interior of a rectangle without a pen is the rectangle less its right
  // and bottom edges, as FillRect paints.
  auto fill = [&](RECT d) {
    // Drops strips with no area, such as the sides of a frame that is one or two pixels high.
    if (d.right <= d.left || d.bottom <= d.top) return;
    POINT a = ToLogical(dc.s, d.left, d.top), e = ToLogical(dc.s, d.right, d.bottom);
    r.Emit(kRectangle, {e.y, e.x, a.y, a.x});
  };
  const RECT& b = box.rect;
  if (!frame) {
    r.Emit(kRectangle, {b.bottom, b.right, b.top, b.left});
  } else {
    // The frame is worked out in device pixels, so its edges are one pixel thick under any
    // mapping.
    RECT d = RectToDevice(dc.s, b.left, b.top, b.right, b.bottom);
    if (d.right > d.left && d.bottom > d.top) {
      // The top and bottom strips take the full width and the sides run between them, so no corner
      // is painted twice. The tests on the bottom and right strips keep a frame one pixel high or
      // wide from painting the same strip again.
      fill(RECT{d.left, d.top, d.right, d.top + 1});
      if (d.bottom - 1 > d.top) fill(RECT{d.left, d.bottom - 1, d.right, d.bottom});
      fill(RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1});
      if (d.right - 1 > d.left) fill(RECT{d.right - 1, d.top + 1, d.right, d.bottom - 1});
    }
  }
  // Level -1 undoes the latest save, the one written above.
  r.Emit(kRestoreDc, {-1});
  return true;
}

bool Blit(MetaRecorder& r, const Dc& dc, const a::Blit& c) {
  // Bits 16 to 23 of the code select the raster operation; PATCOPY, 0x00F00021, gives 0xF0. An
  // operation that reads no source becomes a PatBlt record, and the source DC is not even looked
  // up.
  if (!Rop3UsesSource((c.rop >> 16) & 0xFF)) {
    PatBltRecord(r, c.x, c.y, c.w, c.h, c.rop);
    return true;
  }
  Dc* src = FindDc(c.source);
  // A source without a surface, or one that is this same metafile DC, has no pixels to store, so
  // the blit is dropped.
  if (!src || !src->surface || src->recorder == &r) return true;
  // The source pixels, as the blit would read them.
  POINT a = ToDevice(src->s, c.sx, c.sy), e = ToDevice(src->s, c.sx + c.sw, c.sy + c.sh);
  // A negative extent, or a mapping that turns the axis, makes the blit read backwards.
  bool fx = e.x < a.x, fy = e.y < a.y;
  RECT sr = NormalRect(RECT{a.x, a.y, e.x, e.y});
  // Reading backwards includes the starting pixel and excludes the far end. From 10 with an extent
  // of -4 the pixels are 10, 9, 8 and 7, which is 7 to 11 as a half-open range, while the sorted
  // corners give 6 to 10.
  if (fx) ++sr.left, ++sr.right;
  if (fy) ++sr.top, ++sr.bottom;
  // Moves the rectangle from the source DC's device coordinates to those of its surface, which the
  // clipping and PackDib use.
  sr.left += src->origin.x, sr.right += src->origin.x, sr.top += src->origin.y, sr.bottom += src->origin.y;
  RECT cut;
  if (!IntersectRects(&cut, sr, RECT{0, 0, src->surface->width, src->surface->height})) return true;
  // Pixels outside the source are left out, and the destination with them.
  int srw = sr.right - sr.left, srh = sr.bottom - sr.top;
  // Offsets of the kept part, counted from the edge where reading starts, which is the right or
  // bottom one when mirrored. A source of -2 to 8 cut to 0 to 8 gives 2 and 10.
  int lo_x = fx ? sr.right - cut.right : cut.left - sr.left;
  int hi_x = fx ? sr.right - cut.left : cut.right - sr.left;
  int lo_y = fy ? sr.bottom - cut.bottom : cut.top - sr.top;
  int hi_y = fy ? sr.bottom - cut.top : cut.bottom - sr.top;
  // The offsets are scaled to the destination. With x 100, width 20 and source width 10, offsets 2
  // and 10 give a start of 104 and a width of 16. Both edges are rounded and then subtracted, so
  // the far edge of an uncut blit stays exactly where the call put it.
  int nx = c.x + MulDivRound(lo_x, c.w, srw), ny = c.y + MulDivRound(lo_y, c.h, srh);
  int nw = c.x + MulDivRound(hi_x, c.w, srw) - nx, nh = c.y + MulDivRound(hi_y, c.h, srh) - ny;
  // For a one-bit source, zero bits take the destination's text colour and one bits its background
  // colour, fixed as they are at this moment. PackDib ignores both for other depths.
  COLORREF zero = PixelToColor(ResolveColor(dc, dc.s.text_color));
  COLORREF one = PixelToColor(ResolveColor(dc, dc.s.bk_color));
  // Mirroring is done while packing, so the record can give a plain positive source size.
  std::vector<uint8_t> dib = PackDib(*src->surface, cut, fx, fy, zero, one);
  RecordBuf b;
  // The DIB holds just the kept pixels, so the source origin is 0, 0.
  b.D(c.rop), b.W(cut.bottom - cut.top), b.W(cut.right - cut.left), b.W(0), b.W(0);
  b.W(nh), b.W(nw), b.W(ny), b.W(nx);
  b.Bytes(dib.data(), dib.size());
  r.Emit(kDibStretchBlt, b);
  return true;
}

// The DIB of the rows given: the header with its image size, then the rows.
std::vector<uint8_t> GivenRows(const a::DibBlit& c) {
  // An empty result means there is nothing to record; both callers test for it.
  DibView v;
  size_t header = 0;
  const auto* info = reinterpret_cast<const uint8_t*>(c.info);
  // The header was checked by the call; its size bounds the colour table.
  if (!c.info || !c.bits || c.lines == 0 || !ParseDibHeader(info, 40 + 256 * 4, &v, &header)) return {};
  // Only the rows passed by the call are stored, which may be fewer than the header's height. The
  // call must supply stride times lines bytes: a stride of 32 and 5 lines make 160.
  size_t rows = static_cast<size_t>(v.stride) * c.lines;
  std::vector<uint8_t> dib(info, info + header);
  // Sets the image size in the copy, leaving the caller's header untouched.
  PutDword(dib.data() + 20, static_cast<uint32_t>(rows));
  const auto* bits = static_cast<const uint8_t*>(c.bits);
  dib.insert(dib.end(), bits, bits + rows);
  return dib;
}

bool StretchDib(MetaRecorder& r, const a::DibBlit& c) {
  std::vector<uint8_t> dib = GivenRows(c);
  if (dib.empty()) return true;
  RecordBuf b;
  b.D(c.rop), b.W(DIB_RGB_COLORS);
  // Source box first, then destination box, each from last argument to first.
  b.W(c.sh), b.W(c.sw), b.W(c.sy), b.W(c.sx), b.W(c.h), b.W(c.w), b.W(c.y), b.W(c.x);
  b.Bytes(dib.data(), dib.size());
  r.Emit(kStretchDib, b);
  return true;
}

bool DibToDevice(MetaRecorder& r, const a::DibBlit& c) {
  std::vector<uint8_t> dib = GivenRows(c);
  if (dib.empty()) return true;
  RecordBuf b;
  // The header keeps its own height, so the line count and the first line tell a reader which rows
  // of the image follow.
  b.W(DIB_RGB_COLORS), b.W(static_cast<int>(c.lines)), b.W(static_cast<int>(c.start));
  b.W(c.sy), b.W(c.sx), b.W(c.h), b.W(c.w), b.W(c.y), b.W(c.x);
  b.Bytes(dib.data(), dib.size());
  r.Emit(kSetDibToDev, b);
  return true;
}

}  // namespace

// Every call has its case, with no default: a call added to the list of
// recorded calls does not build until it is given one here.
bool MetaRecorder::Record(Dc& dc, const Call& c) {
  MetaRecorder& r = *this;
  switch (c.op) {
    case Op::SaveDC:
      return Words(r, kSaveDc, {});
    case Op::RestoreDC:
      return Words(r, kRestoreDc, {c.Get<a::Value>().value});
    case Op::SelectObject:
      return Select(r, dc, kSelectObject, c.Get<a::Select>().object);
    case Op::SelectPalette:
      return Select(r, dc, kSelectPalette, c.Get<a::Select>().object);
    case Op::RealizePalette:
      return Words(r, kRealizePalette, {});
    case Op::SetTextColor:
      return Color(r, kSetTextColor, c.Get<a::Color>().color);
    case Op::SetBkColor:
      return Color(r, kSetBkColor, c.Get<a::Color>().color);
    case Op::SetTextAlign:
      return Words(r, kSetTextAlign, {c.Get<a::Value>().value});
    case Op::SetTextCharacterExtra:
      return Words(r, kSetTextCharExtra, {c.Get<a::Value>().value});
    case Op::SetTextJustification: {
      const auto& j = c.Get<a::Justify>();
      return Words(r, kSetTextJustification, {j.breaks, j.extra});
    }
    case Op::SetBkMode:
      return Words(r, kSetBkMode, {c.Get<a::Value>().value});
    case Op::SetROP2:
      return Words(r, kSetRop2, {c.Get<a::Value>().value});
    case Op::SetPolyFillMode:
      return Words(r, kSetPolyFillMode, {c.Get<a::Value>().value});
    case Op::SetStretchBltMode:
      return Words(r, kSetStretchBltMode, {c.Get<a::Value>().value});
    case Op::SetBrushOrg:
      return true;  // no record holds it: the player's device keeps its own
    case Op::SetMapMode:
      return Words(r, kSetMapMode, {c.Get<a::Value>().value});
    case Op::SetWindowOrg:
      return Reversed(r, kSetWindowOrg, c.Get<a::Pair>());
    case Op::SetWindowExt:
      return Reversed(r, kSetWindowExt, c.Get<a::Pair>());
    case Op::SetViewportOrg:
      return Reversed(r, kSetViewportOrg, c.Get<a::Pair>());
    case Op::SetViewportExt:
      return Reversed(r, kSetViewportExt, c.Get<a::Pair>());
    case Op::OffsetWindowOrg:
      return Reversed(r, kOffsetWindowOrg, c.Get<a::Pair>());
    case Op::OffsetViewportOrg:
      return Reversed(r, kOffsetViewportOrg, c.Get<a::Pair>());
    case Op::ScaleWindowExt:
      return Scale(r, kScaleWindowExt, c.Get<a::Scale>());
    case Op::ScaleViewportExt:
      return Scale(r, kScaleViewportExt, c.Get<a::Scale>());
    case Op::SelectClipRgn:
      return SelectClip(r, c.Get<a::Clip>());
    case Op::IntersectClipRect:
      return Rect(r, kIntersectClipRect, c.Get<a::Box>().rect);
    case Op::ExcludeClipRect:
      return Rect(r, kExcludeClipRect, c.Get<a::Box>().rect);
    case Op::OffsetClipRgn:
      return Reversed(r, kOffsetClipRgn, c.Get<a::Pair>());
    case Op::MoveTo:
      return Reversed(r, kMoveTo, c.Get<a::Pair>());
    case Op::LineTo:
      return Reversed(r, kLineTo, c.Get<a::Pair>());
    case Op::Polyline:
      return Poly(r, kPolyline, c.Get<a::Points>());
    case Op::Rectangle:
      return Rect(r, kRectangle, c.Get<a::Box>().rect);
    case Op::RoundRect: {
      const auto& k = c.Get<a::Rounded>();
      return Words(r, kRoundRect, {k.height, k.width, k.rect.bottom, k.rect.right, k.rect.top, k.rect.left});
    }
    case Op::Ellipse:
      return Rect(r, kEllipse, c.Get<a::Box>().rect);
    case Op::Arc:
      return Sector(r, kArc, c.Get<a::Sector>());
    case Op::Pie:
      return Sector(r, kPie, c.Get<a::Sector>());
    case Op::Chord:
      return Sector(r, kChord, c.Get<a::Sector>());
    case Op::Polygon:
      return Poly(r, kPolygon, c.Get<a::Points>());
    case Op::PolyPolygon:
      return PolyPolygon(r, c.Get<a::Polygons>());
    case Op::SetPixel:
      return Pixel(r, c.Get<a::Pixel>());
    case Op::FillRect:
      return BrushRect(r, dc, false, c.Get<a::BrushBox>());
    case Op::FrameRect:
      return BrushRect(r, dc, true, c.Get<a::BrushBox>());
    case Op::InvertRect:
      return InvertRect(r, c.Get<a::Box>().rect);
    case Op::DrawFocusRect:
      return FocusRect(r, dc, c.Get<a::Box>().rect);
    case Op::FillRgn:
      return PaintRegion(r, dc, kFillRegion, c.Get<a::PaintRegion>());
    case Op::FrameRgn:
      return PaintRegion(r, dc, kFrameRegion, c.Get<a::PaintRegion>());
    case Op::InvertRgn:
      return PaintRegion(r, dc, kInvertRegion, c.Get<a::PaintRegion>());
    case Op::TextOut:
      return Text(r, c.Get<a::Text>());
    case Op::ExtTextOut:
      return ExtText(r, c.Get<a::ExtText>());
    case Op::DrawText:
      return false;  // laid out here, its lines come as ExtTextOut
    // These three share one argument type; Blit tells them apart by whether the raster operation
    // reads a source, not by the call's name.
    case Op::BitBlt:
    case Op::StretchBlt:
    case Op::PatBlt:
      return Blit(r, dc, c.Get<a::Blit>());
    case Op::StretchDIBits:
      return StretchDib(r, c.Get<a::DibBlit>());
    case Op::SetDIBitsToDevice:
      return DibToDevice(r, c.Get<a::DibBlit>());
    case Op::Escape:
      return true;  // a metafile DC has no driver to answer escapes
  }
  // Each case returns, so only a value outside the enumeration gets here.
  return true;
}

}  // namespace win::gdi::meta
