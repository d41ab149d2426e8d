// Calls made on a metafile DC become metafile records. The DC keeps its own
// state as every DC does (so SaveDC and RestoreDC restore its selections);
// nothing is drawn.
#include <cstring>
#include <string_view>

#include "win/gdi/Dib.h"
#include "win/gdi/Mapping.h"
#include "win/gdi/MetaRecorder.h"
#include "win/gdi/Raster.h"
#include "win/gdi/Rop.h"

namespace win::gdi::meta {

namespace {

int Arg(const Call& c, size_t i) { return i < c.args.size() ? c.args[i] : 0; }

// Parameters in the record's order: the call's arguments reversed.
RecordBuf Reversed(const Call& c, size_t from, size_t n) {
  RecordBuf b;
  for (size_t i = n; i-- > 0;) b.W(Arg(c, from + i));
  return b;
}

RecordBuf Points(const Call& c, size_t from) {
  RecordBuf b;
  for (size_t i = from; i < c.args.size(); ++i) b.W(c.args[i]);
  return b;
}

void PatBltRecord(MetaRecorder& r, int x, int y, int w, int h, DWORD rop) {
  RecordBuf b;
  b.D(rop), b.W(h), b.W(w), b.W(y), b.W(x);
  r.Emit(kPatBlt, b);
}

// A device rectangle as a logical one, for records that must hit exact pixels.
void DevicePatBlt(MetaRecorder& r, const Dc& dc, RECT d, DWORD rop) {
  if (d.right <= d.left || d.bottom <= d.top) return;
  POINT a = ToLogical(dc.s, d.left, d.top), b = ToLogical(dc.s, d.right, d.bottom);
  PatBltRecord(r, a.x, a.y, b.x - a.x, b.y - a.y, rop);
}

}  // namespace

bool MetaRecorder::RecordRect(Dc& dc, const Call& c) {
  std::string_view name = c.name;
  int l = Arg(c, 0), t = Arg(c, 1), rr = Arg(c, 2), b = Arg(c, 3);
  if (name == "InvertRect") {
    PatBltRecord(*this, l, t, rr - l, b - t, DSTINVERT);
    return true;
  }
  if (name == "DrawFocusRect") {
    // The dotted frame inverts every other device pixel.
    RECT d = RectToDevice(dc.s, l, t, rr, b);
    if (d.right <= d.left || d.bottom <= d.top) return true;
    auto dot = [&](int x, int y) { DevicePatBlt(*this, dc, RECT{x, y, x + 1, y + 1}, DSTINVERT); };
    for (int x = d.left; x < d.right; ++x) {
      if (((x - d.left) & 1) == 0) dot(x, d.top);
      if (d.bottom - 1 > d.top && ((x - d.left + d.bottom - 1 - d.top) & 1) == 0) dot(x, d.bottom - 1);
    }
    for (int y = d.top + 1; y < d.bottom - 1; ++y) {
      if (((y - d.top) & 1) == 0) dot(d.left, y);
      if (d.right - 1 > d.left && ((y - d.top + d.right - 1 - d.left) & 1) == 0) dot(d.right - 1, y);
    }
    return true;
  }
  // FillRect and FrameRect paint with a brush of their own, whatever the ROP2,
  // as a rectangle with no outline; the DC's objects come back afterwards.
  int slot = Slot(dc, static_cast<uint16_t>(Arg(c, 4)));
  int no_pen = Slot(dc, StockPen(NULL_PEN).value);
  if (slot < 0 || no_pen < 0) return true;
  Emit(kSaveDc, RecordBuf{});
  Emit(kSelectObject, {slot});
  Emit(kSelectObject, {no_pen});
  Emit(kSetRop2, {R2_COPYPEN});
  // The interior of a rectangle without a pen is the rectangle less its right
  // and bottom edges, as FillRect paints.
  auto fill = [&](RECT d) {
    if (d.right <= d.left || d.bottom <= d.top) return;
    POINT a = ToLogical(dc.s, d.left, d.top), e = ToLogical(dc.s, d.right, d.bottom);
    Emit(kRectangle, {e.y, e.x, a.y, a.x});
  };
  if (name == "FillRect") {
    Emit(kRectangle, {b, rr, t, l});
  } else {
    RECT d = RectToDevice(dc.s, l, t, rr, b);
    if (d.right > d.left && d.bottom > d.top) {
      fill(RECT{d.left, d.top, d.right, d.top + 1});
      if (d.bottom - 1 > d.top) fill(RECT{d.left, d.bottom - 1, d.right, d.bottom});
      fill(RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1});
      if (d.right - 1 > d.left) fill(RECT{d.right - 1, d.top + 1, d.right, d.bottom - 1});
    }
  }
  Emit(kRestoreDc, {-1});
  return true;
}

bool MetaRecorder::RecordBlt(Dc& dc, const Call& c) {
  int x = Arg(c, 0), y = Arg(c, 1), w = Arg(c, 2), h = Arg(c, 3);
  int sx = Arg(c, 5), sy = Arg(c, 6), sw = Arg(c, 7), sh = Arg(c, 8);
  DWORD rop = static_cast<DWORD>(Arg(c, 9));
  if (!Rop3UsesSource((rop >> 16) & 0xFF)) {
    PatBltRecord(*this, x, y, w, h, rop);
    return true;
  }
  Dc* src = Dcs().Get(static_cast<uint16_t>(Arg(c, 4)));
  if (!src || !src->surface || src->recorder == this) return true;
  // The source pixels, as the blit would read them.
  POINT a = ToDevice(src->s, sx, sy), e = ToDevice(src->s, sx + sw, sy + sh);
  bool fx = e.x < a.x, fy = e.y < a.y;
  RECT sr = NormalRect(RECT{a.x, a.y, e.x, e.y});
  if (fx) ++sr.left, ++sr.right;
  if (fy) ++sr.top, ++sr.bottom;
  sr.left += src->origin.x, sr.right += src->origin.x, sr.top += src->origin.y, sr.bottom += src->origin.y;
  RECT cut;
  if (!IntersectRects(&cut, sr, RECT{0, 0, src->surface->width, src->surface->height})) return true;
  // Pixels outside the source are left out, and the destination with them.
  int srw = sr.right - sr.left, srh = sr.bottom - sr.top;
  int lo_x = fx ? sr.right - cut.right : cut.left - sr.left;
  int hi_x = fx ? sr.right - cut.left : cut.right - sr.left;
  int lo_y = fy ? sr.bottom - cut.bottom : cut.top - sr.top;
  int hi_y = fy ? sr.bottom - cut.top : cut.bottom - sr.top;
  int nx = x + MulDivRound(lo_x, w, srw), ny = y + MulDivRound(lo_y, h, srh);
  int nw = x + MulDivRound(hi_x, w, srw) - nx, nh = y + MulDivRound(hi_y, h, srh) - ny;
  COLORREF zero = PixelToColor(ResolveColor(dc, dc.s.text_color));
  COLORREF one = PixelToColor(ResolveColor(dc, dc.s.bk_color));
  std::vector<uint8_t> dib = PackDib(*src->surface, cut, fx, fy, zero, one);
  RecordBuf b;
  b.D(rop), b.W(cut.bottom - cut.top), b.W(cut.right - cut.left), b.W(0), b.W(0);
  b.W(nh), b.W(nw), b.W(ny), b.W(nx);
  b.Bytes(dib.data(), dib.size());
  Emit(kDibStretchBlt, b);
  return true;
}

bool MetaRecorder::RecordDib(const Call& c) {
  if (!c.dib || !c.dib_bits) return true;
  DibView v;
  size_t header = 0;
  const auto* info = reinterpret_cast<const uint8_t*>(c.dib);
  // The header was checked by the call; its size bounds the colour table.
  if (!ParseDibHeader(info, 40 + 256 * 4, &v, &header)) return true;
  int start = Arg(c, 9), lines = Arg(c, 10);
  if (lines <= 0) return true;
  size_t rows = static_cast<size_t>(v.stride) * static_cast<size_t>(lines);
  std::vector<uint8_t> dib(info, info + header);
  PutDword(dib.data() + 20, static_cast<uint32_t>(rows));
  const auto* bits = static_cast<const uint8_t*>(c.dib_bits);
  dib.insert(dib.end(), bits, bits + rows);
  RecordBuf b;
  if (std::string_view(c.name) == "StretchDIBits") {
    b.D(static_cast<DWORD>(Arg(c, 8))), b.W(DIB_RGB_COLORS);
    b.W(Arg(c, 7)), b.W(Arg(c, 6)), b.W(Arg(c, 5)), b.W(Arg(c, 4));
    b.W(Arg(c, 3)), b.W(Arg(c, 2)), b.W(Arg(c, 1)), b.W(Arg(c, 0));
    b.Bytes(dib.data(), dib.size());
    Emit(kStretchDib, b);
  } else {
    b.W(DIB_RGB_COLORS), b.W(lines), b.W(start);
    b.W(Arg(c, 5)), b.W(Arg(c, 4)), b.W(Arg(c, 3)), b.W(Arg(c, 2)), b.W(Arg(c, 1)), b.W(Arg(c, 0));
    b.Bytes(dib.data(), dib.size());
    Emit(kSetDibToDev, b);
  }
  return true;
}

bool MetaRecorder::Record(Dc& dc, const Call& c) {
  std::string_view n = c.name;
  struct Simple {
    const char* name;
    uint16_t function;
    size_t words;  // arguments, written reversed
  };
  static constexpr Simple kSimple[] = {
      {"SaveDC", kSaveDc, 0},
      {"RestoreDC", kRestoreDc, 1},
      {"RealizePalette", kRealizePalette, 0},
      {"SetTextAlign", kSetTextAlign, 1},
      {"SetTextCharacterExtra", kSetTextCharExtra, 1},
      {"SetBkMode", kSetBkMode, 1},
      {"SetROP2", kSetRop2, 1},
      {"SetPolyFillMode", kSetPolyFillMode, 1},
      {"SetStretchBltMode", kSetStretchBltMode, 1},
      {"SetTextJustification", kSetTextJustification, 2},
      {"SetMapMode", kSetMapMode, 1},
      {"SetWindowOrg", kSetWindowOrg, 2},
      {"SetWindowExt", kSetWindowExt, 2},
      {"SetViewportOrg", kSetViewportOrg, 2},
      {"SetViewportExt", kSetViewportExt, 2},
      {"OffsetWindowOrg", kOffsetWindowOrg, 2},
      {"OffsetViewportOrg", kOffsetViewportOrg, 2},
      {"ScaleWindowExt", kScaleWindowExt, 4},
      {"ScaleViewportExt", kScaleViewportExt, 4},
      {"IntersectClipRect", kIntersectClipRect, 4},
      {"ExcludeClipRect", kExcludeClipRect, 4},
      {"OffsetClipRgn", kOffsetClipRgn, 2},
      {"MoveTo", kMoveTo, 2},
      {"LineTo", kLineTo, 2},
      {"Rectangle", kRectangle, 4},
      {"Ellipse", kEllipse, 4},
      {"RoundRect", kRoundRect, 6},
      {"Arc", kArc, 8},
      {"Pie", kPie, 8},
      {"Chord", kChord, 8},
  };
  for (const Simple& s : kSimple) {
    if (n != s.name) continue;
    Emit(s.function, Reversed(c, 0, s.words));
    return true;
  }
  if (n == "SetTextColor" || n == "SetBkColor") {
    RecordBuf b;
    b.D(static_cast<DWORD>(Arg(c, 0)));
    Emit(n == "SetTextColor" ? kSetTextColor : kSetBkColor, b);
    return true;
  }
  if (n == "SetPixel") {
    RecordBuf b;
    b.D(static_cast<DWORD>(Arg(c, 2))), b.W(Arg(c, 1)), b.W(Arg(c, 0));
    Emit(kSetPixel, b);
    return true;
  }
  if (n == "SelectObject" || n == "SelectPalette") {
    int slot = Slot(dc, static_cast<uint16_t>(Arg(c, 0)));
    if (slot >= 0) Emit(n == "SelectObject" ? kSelectObject : kSelectPalette, {slot});
    return true;
  }
  if (n == "SelectClipRgn") {
    // Regions are recorded by value, as they may change after the call. No
    // region at all is the largest one a record can hold.
    RegionObject* r = FindRegion(HRGN(static_cast<uint16_t>(Arg(c, 0))));
    int slot = RegionSlot(r ? r->region : Region(-32768, -32768, 32767, 32767));
    if (slot < 0) return true;
    Emit(kSelectClipRegion, {slot});
    FreeSlot(slot);
    return true;
  }
  if (n == "FillRgn" || n == "FrameRgn" || n == "InvertRgn") {
    RegionObject* r = FindRegion(HRGN(static_cast<uint16_t>(Arg(c, 0))));
    if (!r) return true;
    int brush = n == "InvertRgn" ? 0 : Slot(dc, static_cast<uint16_t>(Arg(c, 1)));
    if (brush < 0) return true;
    int slot = RegionSlot(r->region);
    if (slot < 0) return true;
    if (n == "FillRgn") Emit(kFillRegion, {slot, brush});
    else if (n == "FrameRgn") Emit(kFrameRegion, {slot, brush, Arg(c, 3), Arg(c, 2)});
    else Emit(kInvertRegion, {slot});
    FreeSlot(slot);
    return true;
  }
  if (n == "Polyline" || n == "Polygon") {
    RecordBuf b;
    b.W(static_cast<int>(c.args.size() / 2));
    for (int w : c.args) b.W(w);
    Emit(n == "Polyline" ? kPolyline : kPolygon, b);
    return true;
  }
  if (n == "PolyPolygon") {
    Emit(kPolyPolygon, Points(c, 0));
    return true;
  }
  if (n == "TextOut") {
    RecordBuf b;
    b.W(static_cast<int>(c.text.size()));
    b.Bytes(c.text.data(), c.text.size());
    b.W(Arg(c, 1)), b.W(Arg(c, 0));
    Emit(kTextOut, b);
    return true;
  }
  if (n == "ExtTextOut") {
    UINT options = static_cast<UINT>(Arg(c, 2));
    bool rect = c.args.size() >= 7;
    if (!rect) options &= ~UINT(ETO_OPAQUE | ETO_CLIPPED);
    // The rectangle is there when the options name it.
    bool with_rect = rect && (options & (ETO_OPAQUE | ETO_CLIPPED));
    RecordBuf b;
    b.W(Arg(c, 1)), b.W(Arg(c, 0)), b.W(static_cast<int>(c.text.size())), b.W(static_cast<int>(options));
    if (with_rect) b.W(Arg(c, 3)), b.W(Arg(c, 4)), b.W(Arg(c, 5)), b.W(Arg(c, 6));
    b.Bytes(c.text.data(), c.text.size());
    if (c.dx)
      for (size_t i = 0; i < c.text.size(); ++i) b.W(c.dx[i]);
    Emit(kExtTextOut, b);
    return true;
  }
  if (n == "FillRect" || n == "FrameRect" || n == "InvertRect" || n == "DrawFocusRect") return RecordRect(dc, c);
  if (n == "BitBlt" || n == "StretchBlt" || n == "PatBlt") return RecordBlt(dc, c);
  if (n == "StretchDIBits" || n == "SetDIBitsToDevice") return RecordDib(c);
  if (n == "DrawText") return false;  // laid out here, its lines come as ExtTextOut
  return true;  // nothing else reaches a metafile
}

}  // namespace win::gdi::meta
