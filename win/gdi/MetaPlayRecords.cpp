// The records the player knows, each checked against its parameter words.
// Records it does not know are passed over, as the platform does.
#include <algorithm>
#include <string>
#include <vector>

#include "win/gdi/Meta.h"
#include "win/gdi/MetaPlayer.h"
#include "win/gdi/Objects.h"

namespace win::gdi::meta {

namespace {

// from counts words, and each point is x then y. The caller must already have checked that 2 *
// count words follow from.
std::vector<POINT> ReadPoints(const Params& q, size_t from, size_t count) {
  std::vector<POINT> pts(count);
  for (size_t i = 0; i < count; ++i) pts[i] = POINT{q.S(from + 2 * i), q.S(from + 2 * i + 1)};
  return pts;
}

// Most records hold the call's arguments last first.
template <class F>
bool Signed1(HDC h, const Params& q, F call) {
  // False means the record is too short and ends the play; what the GDI call itself answers is
  // ignored.
  if (!q.Has(1)) return false;
  call(h, q.S(0));
  return true;
}

template <class F>
bool Signed2(HDC h, const Params& q, F call) {
  if (!q.Has(2)) return false;
  // For an origin this reads y from word 0 and x from word 1.
  call(h, q.S(1), q.S(0));
  return true;
}

template <class F>
bool Signed4(HDC h, const Params& q, F call) {
  if (!q.Has(4)) return false;
  // For a rectangle, left comes from word 3 and bottom from word 0.
  call(h, q.S(3), q.S(2), q.S(1), q.S(0));
  return true;
}

template <class F>
bool Signed8(HDC h, const Params& q, F call) {
  if (!q.Has(8)) return false;
  call(h, q.S(7), q.S(6), q.S(5), q.S(4), q.S(3), q.S(2), q.S(1), q.S(0));
  return true;
}

template <class F>
bool Colour(HDC h, const Params& q, F call) {
  if (!q.Has(2)) return false;
  // The colour fills two words and is read as one 32-bit value.
  call(h, q.D(0));
  return true;
}

bool Realize(HDC h) {
  RealizePalette(h);
  return true;
}

bool TextAlign(HDC h, const Params& q) {
  if (!q.Has(1)) return false;
  // Read unsigned because the value is a set of flags, which is why Signed1 does not serve here.
  SetTextAlign(h, q.U(0));
  return true;
}

bool RoundRectangle(HDC h, const Params& q) {
  if (!q.Has(6)) return false;
  RoundRect(h, q.S(5), q.S(4), q.S(3), q.S(2), q.S(1), q.S(0));
  return true;
}

bool Pixel(HDC h, const Params& q) {
  if (!q.Has(4)) return false;
  // The colour takes words 0 and 1, so y and x follow in words 2 and 3.
  SetPixel(h, q.S(3), q.S(2), q.D(0));
  return true;
}

bool PatternBlt(HDC h, const Params& q) {
  if (!q.Has(6)) return false;
  // The raster operation takes words 0 and 1, followed by height, width, y and x.
  PatBlt(h, q.S(5), q.S(4), q.S(3), q.S(2), q.D(0));
  return true;
}

template <class F>
bool Poly(HDC h, const Params& q, F call) {
  if (!q.Has(1)) return false;
  size_t count = q.U(0);
  // The count is checked against the record before anything is allocated for it: 3 points need 1 +
  // 6 = 7 words.
  if (!q.Has(1 + 2 * count)) return false;
  std::vector<POINT> pts = ReadPoints(q, 1, count);
  call(h, pts.data(), static_cast<int>(count));
  return true;
}

// The record holds the number of polygons, the point count of each, then the points of all in a
// row. Each size is known only once the part before it is read, hence three checks: polygons of 3
// and 4 points need 1 + 2 + 14 = 17 words.
bool Polygons(HDC h, const Params& q) {
  if (!q.Has(1)) return false;
  size_t polys = q.U(0);
  if (!q.Has(1 + polys)) return false;
  std::vector<int> counts(polys);
  size_t total = 0;
  for (size_t i = 0; i < polys; ++i) total += counts[i] = q.U(1 + i);
  if (!q.Has(1 + polys + 2 * total)) return false;
  std::vector<POINT> pts = ReadPoints(q, 1 + polys, total);
  // No polygons is a valid record that draws nothing.
  if (polys) PolyPolygon(h, pts.data(), counts.data(), static_cast<int>(polys));
  return true;
}

// The record holds the length, the text padded to whole words, then y and x. Five characters take
// 3 words, which puts y in word 4 and x in word 5.
bool Text(HDC h, const Params& q) {
  if (!q.Has(1)) return false;
  int count = q.S(0);
  if (count < 0) return false;
  size_t text_words = (static_cast<size_t>(count) + 1) / 2;
  if (!q.Has(1 + text_words + 2)) return false;
  // Built with its length, as the text has no terminator to rely on and may contain zero bytes.
  std::string text(reinterpret_cast<const char*>(q.Bytes(1)), static_cast<size_t>(count));
  TextOut(h, q.S(2 + text_words), q.S(1 + text_words), text.data(), count);
  return true;
}

// Unlike most records, this one starts in the order y, x, count, options. A rectangle, the text
// and the character widths follow, so at moves along as each part is read.
bool ExtText(HDC h, const Params& q) {
  if (!q.Has(4)) return false;
  int y = q.S(0), x = q.S(1), count = q.S(2);
  UINT options = q.U(3);
  if (count < 0) return false;
  size_t at = 4;
  RECT r{};
  bool with_rect = options & (ETO_OPAQUE | ETO_CLIPPED);
  // The rectangle's four words are present only when one of these options is set; otherwise the
  // text starts at word 4.
  if (with_rect) {
    if (!q.Has(at + 4)) return false;
    r = RECT{q.S(at), q.S(at + 1), q.S(at + 2), q.S(at + 3)};
    at += 4;
  }
  size_t text_words = (static_cast<size_t>(count) + 1) / 2;
  if (!q.Has(at + text_words)) return false;
  std::string text(reinterpret_cast<const char*>(q.Bytes(at)), static_cast<size_t>(count));
  at += text_words;
  std::vector<int> dx;
  // The widths are optional: if fewer than count words remain, none are used and the call gets a
  // null array. With a rectangle and 5 characters, the text starts at word 8 and the widths at 11,
  // so they need 16 words.
  if (count > 0 && q.Has(at + static_cast<size_t>(count)))
    for (int i = 0; i < count; ++i) dx.push_back(q.S(at + static_cast<size_t>(i)));
  ExtTextOut(h, x, y, options, with_rect ? &r : nullptr, text.data(), static_cast<UINT>(count),
             dx.empty() ? nullptr : dx.data());
  return true;
}

}  // namespace

// words counts the parameters only, without the size and function. True lets Play go on to the
// next record, even if this one drew nothing; false ends the play.
bool Player::Do(uint16_t function, const uint8_t* p, size_t words) {
  Params q{p, words};
  HDC h = hdc_;
  switch (function) {
    case kSaveDc:
      return SaveState();
    case kRestoreDc:
      return RestoreState(q);
    case kRealizePalette:
      return Realize(h);
    case kSetBkMode:
      return Signed1(h, q, SetBkMode);
    case kSetMapMode:
      return Signed1(h, q, SetMapMode);
    case kSetRop2:
      return Signed1(h, q, SetROP2);
    case kSetPolyFillMode:
      return Signed1(h, q, SetPolyFillMode);
    case kSetStretchBltMode:
      return Signed1(h, q, SetStretchBltMode);
    case kSetTextCharExtra:
      return Signed1(h, q, SetTextCharacterExtra);
    case kSetTextAlign:
      return TextAlign(h, q);
    case kSetBkColor:
      return Colour(h, q, SetBkColor);
    case kSetTextColor:
      return Colour(h, q, SetTextColor);
    case kSetTextJustification:
      return Signed2(h, q, SetTextJustification);
    case kSetWindowOrg:
      return Signed2(h, q, SetWindowOrg);
    case kSetWindowExt:
      return Signed2(h, q, SetWindowExt);
    case kSetViewportOrg:
      return Signed2(h, q, SetViewportOrg);
    case kSetViewportExt:
      return Signed2(h, q, SetViewportExt);
    case kOffsetWindowOrg:
      return Signed2(h, q, OffsetWindowOrg);
    case kOffsetViewportOrg:
      return Signed2(h, q, OffsetViewportOrg);
    case kScaleWindowExt:
      return Signed4(h, q, ScaleWindowExt);
    case kScaleViewportExt:
      return Signed4(h, q, ScaleViewportExt);
    case kIntersectClipRect:
      return Signed4(h, q, IntersectClipRect);
    case kExcludeClipRect:
      return Signed4(h, q, ExcludeClipRect);
    case kOffsetClipRgn:
      return Signed2(h, q, OffsetClipRgn);
    case kMoveTo:
      return Signed2(h, q, MoveTo);
    case kLineTo:
      return Signed2(h, q, LineTo);
    case kRectangle:
      return Signed4(h, q, Rectangle);
    case kEllipse:
      return Signed4(h, q, Ellipse);
    case kRoundRect:
      return RoundRectangle(h, q);
    case kArc:
      return Signed8(h, q, Arc);
    case kPie:
      return Signed8(h, q, Pie);
    case kChord:
      return Signed8(h, q, Chord);
    case kSetPixel:
      return Pixel(h, q);
    case kPolyline:
      return Poly(h, q, Polyline);
    case kPolygon:
      return Poly(h, q, Polygon);
    case kPolyPolygon:
      return Polygons(h, q);
    case kTextOut:
      return Text(h, q);
    case kExtTextOut:
      return ExtText(h, q);
    case kPatBlt:
      return PatternBlt(h, q);
    case kSelectObject:
      return SelectObjectAt(q);
    case kSelectPalette:
      return SelectPaletteAt(q);
    case kSelectClipRegion:
      return SelectClipAt(q);
    case kDeleteObject:
      return DeleteFromTable(q);
    case kFillRegion:
      return PaintRegion(function, q);
    case kPaintRegion:
      return PaintRegion(function, q);
    case kInvertRegion:
      return PaintRegion(function, q);
    case kFrameRegion:
      return PaintRegion(function, q);
    case kSetPalEntries:
      return ChangePalette(function, q);
    case kAnimatePalette:
      return ChangePalette(function, q);
    case kResizePalette:
      return ChangePalette(function, q);
    case kCreateRegion: return DoRegion(p, words);
    case kCreatePenIndirect:
      return DoObject(function, p, words);
    case kCreateBrushIndirect:
      return DoObject(function, p, words);
    case kCreateFontIndirect:
      return DoObject(function, p, words);
    case kCreatePalette:
      return DoObject(function, p, words);
    case kDibCreatePatternBrush:
      return DoObject(function, p, words);
    case kCreatePatternBrush: return DoObject(function, p, words);
    case kDibBitBlt:
      return DoBitmap(function, p, words);
    case kDibStretchBlt:
      return DoBitmap(function, p, words);
    case kStretchDib:
      return DoBitmap(function, p, words);
    case kSetDibToDev: return DoBitmap(function, p, words);
    // Records such as kEscape and kSetMapperFlags end up here; Play steps over them by their
    // stated size.
    default: return true;
  }
}

bool Player::SaveState() {
  // Only a save that succeeded is counted, since RestoreState and the destructor use saves_ to
  // find the picture's own levels.
  if (SaveDC(hdc_)) ++saves_;
  return true;
}

// A negative n counts back from the latest save; a positive one names a level of the picture and
// is shifted past the saves the DC already had. With 2 earlier saves and 3 of the picture, n = 1
// restores level 3 and leaves saves_ at 0, while n = -2 leaves it at 1. Any other n is ignored and
// the play goes on.
bool Player::RestoreState(const Params& q) {
  if (!q.Has(1)) return false;
  int n = q.S(0);
  // Only the picture's own saves can be restored.
  if (n < 0 && -n <= saves_) {
    if (RestoreDC(hdc_, n)) saves_ += n;
  } else if (n > 0 && n <= saves_) {
    if (RestoreDC(hdc_, base_saves_ + n)) saves_ = n - 1;
  }
  return true;
}

bool Player::SelectObjectAt(const Params& q) {
  if (!q.Has(1)) return false;
  // At gives null for an empty slot or an index past the table, and the record is then skipped
  // without ending the play.
  if (HGDIOBJ o = At(q.U(0))) SelectObject(hdc_, o);
  return true;
}

bool Player::SelectPaletteAt(const Params& q) {
  if (!q.Has(1)) return false;
  HGDIOBJ o = At(q.U(0));
  // The type is checked because a slot number can name an object of another kind.
  if (o && GetObjectType(o) == OBJ_PAL) SelectPalette(hdc_, HPALETTE(o.value), FALSE);
  return true;
}

bool Player::SelectClipAt(const Params& q) {
  if (!q.Has(1)) return false;
  HGDIOBJ o = At(q.U(0));
  if (!o || GetObjectType(o) != OBJ_REGION) return true;
  // The largest region a record holds stands for no clip at all.
  RECT box;
  HRGN rgn(o.value);
  // Bounds alone would not do: a complex region can have the same box and must still clip.
  bool all = GetRgnBox(rgn, &box) == SIMPLEREGION && box.left == -32768 && box.top == -32768 && box.right == 32767 &&
             box.bottom == 32767;
  SelectClipRgn(hdc_, all ? HRGN() : rgn);
  return true;
}

// Drop takes the object out of the DC before deleting it. Clearing the slot afterwards lets
// NewSlot give it out again, so the next object created gets the lowest free number, on which
// later records depend.
bool Player::DeleteFromTable(const Params& q) {
  if (!q.Has(1)) return false;
  uint16_t i = q.U(0);
  if (HGDIOBJ o = At(i)) {
    Drop(o);
    table_[i] = HGDIOBJ();
  }
  return true;
}

bool Player::PaintRegion(uint16_t function, const Params& q) {
  // Filling needs region and brush; framing needs a height in word 2 and a width in word 3 as
  // well; painting and inverting need the region alone.
  size_t n = function == kFillRegion ? 2 : function == kFrameRegion ? 4 : 1;
  if (!q.Has(n)) return false;
  HGDIOBJ rgn = At(q.U(0));
  if (!rgn || GetObjectType(rgn) != OBJ_REGION) return true;
  HRGN r(rgn.value);
  if (function == kPaintRegion) PaintRgn(hdc_, r);
  if (function == kInvertRegion) InvertRgn(hdc_, r);
  if (function == kFillRegion || function == kFrameRegion) {
    HGDIOBJ br = At(q.U(1));
    if (!br || GetObjectType(br) != OBJ_BRUSH) return true;
    if (function == kFillRegion)
      FillRgn(hdc_, r, HBRUSH(br.value));
    else
      FrameRgn(hdc_, r, HBRUSH(br.value), q.S(3), q.S(2));
  }
  return true;
}

// A resize holds just the new size. The other two hold a start, a count and two words an entry, so
// 3 entries need 2 + 6 = 8 words. All sizes are checked before the palette is looked at, so a
// short record ends the play even where it would change nothing.
bool Player::ChangePalette(uint16_t function, const Params& q) {
  size_t start = 0, count = 0;
  if (function == kResizePalette) {
    if (!q.Has(1)) return false;
  } else {
    if (!q.Has(2)) return false;
    start = q.U(0), count = q.U(1);
    if (!q.Has(2 + 2 * count)) return false;
  }
  // Only a palette the picture made may change, not the caller's.
  HGDIOBJ pal = GetCurrentObject(hdc_, OBJ_PAL);
  if (!pal || std::find(table_.begin(), table_.end(), pal) == table_.end()) return true;
  HPALETTE hp(pal.value);
  if (function == kResizePalette) {
    ResizePalette(hp, q.U(0));
    return true;
  }
  std::vector<PALETTEENTRY> entries(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = q.Bytes(2 + 2 * i);
    entries[i] = PALETTEENTRY{e[0], e[1], e[2], e[3]};
  }
  if (function == kSetPalEntries)
    SetPaletteEntries(hp, static_cast<UINT>(start), static_cast<UINT>(count), entries.data());
  else
    AnimatePalette(hp, static_cast<UINT>(start), static_cast<UINT>(count), entries.data());
  return true;
}

// Later records name objects by slot, and slots are filled lowest first. A creation left out would
// shift the numbers after it, so a brush that cannot be rebuilt is replaced by a hollow one.
bool Player::DoObject(uint16_t function, const uint8_t* p, size_t words) {
  Params q{p, words};
  switch (function) {
    case kCreatePenIndirect: {
      if (!q.Has(5)) return false;
      // The width is a pair of words, 1 and 2, which puts the colour at word 3.
      LOGPEN lp{q.U(0), POINT16{q.S(1), q.S(2)}, q.D(3)};
      Keep(CreatePenIndirect(&lp));
      return true;
    }
    case kCreateBrushIndirect: {
      if (!q.Has(4)) return false;
      LOGBRUSH lb{q.U(0), q.D(1), q.S(3)};
      // A pattern here would name a bitmap of the recording process: a hollow
      // brush keeps the table's numbering.
      if (lb.lbStyle == BS_PATTERN) lb = LOGBRUSH{BS_NULL, 0, 0};
      Keep(CreateBrushIndirect(&lb));
      return true;
    }
    case kCreateFontIndirect: {
      if (!q.Has(9)) return false;
      LOGFONT lf{};
      // The record may end before the face name is full: the copy stops at the shorter of the two
      // sizes, and the rest of lf stays zero.
      std::memcpy(&lf, q.Bytes(0), std::min(sizeof lf, q.BytesFrom(0)));
      // The name in the record may fill the whole field, so the last byte is forced to be a
      // terminator.
      lf.lfFaceName[LF_FACESIZE - 1] = 0;
      Keep(CreateFontIndirect(&lf));
      return true;
    }
    case kCreatePalette: {
      if (!q.Has(2)) return false;
      size_t n = q.U(1);
      if (n > 0x7FFF || !q.Has(2 + 2 * n)) return false;
      // Room for at least one entry, even when n is zero.
      std::vector<uint8_t> store(4 + 4 * std::max<size_t>(n, 1), 0);
      PutWord(store.data(), 0x0300);
      PutWord(store.data() + 2, static_cast<uint16_t>(n));
      std::memcpy(store.data() + 4, q.Bytes(2), 4 * n);
      // The palette is read through a structure, so its bytes move to storage aligned for 32-bit
      // values.
      std::vector<uint32_t> aligned((store.size() + 3) / 4);
      std::memcpy(aligned.data(), store.data(), store.size());
      // An empty palette is not created; Keep ignores the null handle and uses no slot.
      Keep(n ? CreatePalette(reinterpret_cast<const LOGPALETTE*>(aligned.data())) : HPALETTE());
      return true;
    }
    case kDibCreatePatternBrush: {
      if (!q.Has(2)) return false;
      int style = q.U(0);
      HBRUSH made;
      // The empty callback makes this a pure check that header and rows fit the record. The code
      // below relies on it and does not test ParseDibHeader again.
      bool ok = WithDib(q.Bytes(2), q.BytesFrom(2), [&](const BITMAPINFO*, const uint8_t*, const DibView&) {});
      if (!ok) return false;
      std::span<const uint8_t> dib(q.Bytes(2), q.BytesFrom(2));
      if (style == BS_PATTERN) {
        // A device pattern: a 1-bit one takes the DC's colours when it paints.
        HBITMAP bm = BitmapFromPackedDib(dib);
        if (bm) made = CreatePatternBrush(bm);
        DeleteObject(bm);
      } else {
        DibView v;
        size_t header = 0;
        ParseDibHeader(dib.data(), dib.size(), &v, &header);
        AttachDibBits(v, dib.data() + header, dib.size() - header, v.height);
        // The pattern is an 8 x 8 tile filled by repeating the DIB, so a DIB 4 pixels wide
        // supplies its column 1 for x = 5. A larger one gives only its first 8 rows and columns.
        HBITMAP bm = CreateBitmap(8, 8, 1, 32, nullptr);
        if (BitmapObject* b = FindBitmap(bm))
          for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) b->surface.Put(x, y, v.Pixel(x % v.width, y % v.height));
        if (bm) made = CreatePatternBrush(bm);
        DeleteObject(bm);
      }
      LOGBRUSH hollow{BS_NULL, 0, 0};
      Keep(made ? HGDIOBJ(made) : HGDIOBJ(CreateBrushIndirect(&hollow)));
      return true;
    }
    default: {
      // An old-style pattern brush holds a device bitmap: a hollow brush
      // keeps the table's numbering.
      LOGBRUSH hollow{BS_NULL, 0, 0};
      Keep(CreateBrushIndirect(&hollow));
      return true;
    }
  }
}

bool Player::DoBitmap(uint16_t function, const uint8_t* p, size_t words) {
  Params q{p, words};
  HDC h = hdc_;
  if (function == kDibBitBlt || function == kDibStretchBlt) {
    bool stretch = function == kDibStretchBlt;
    size_t fixed = stretch ? 10 : 8;
    if (!q.Has(fixed)) return false;
    DWORD rop = q.D(0);
    // One word beyond the fixed ones is too little for a DIB and marks the form without a bitmap.
    // That word lies among the arguments: with 9 words, x, y, width and height are read from words
    // 8, 7, 6 and 5.
    if (q.n == fixed + 1) {
      // No bitmap: a pattern operation, with a reserved word.
      PatBlt(h, q.S(fixed), q.S(fixed - 1), q.S(fixed - 2), q.S(fixed - 3), rop);
      return true;
    }
    int sh, sw, sy, sx, dh, dw, dy, dx;
    if (stretch) {
      sh = q.S(2), sw = q.S(3), sy = q.S(4), sx = q.S(5), dh = q.S(6), dw = q.S(7), dy = q.S(8), dx = q.S(9);
    } else {
      // Source and destination share one size, so the stretching call below copies at 1:1.
      sy = q.S(2), sx = q.S(3), dh = sh = q.S(4), dw = sw = q.S(5), dy = q.S(6), dx = q.S(7);
    }
    // WithDib runs the callback only when the DIB fits its record, and its result decides whether
    // the play goes on. For a DIB 100 rows high, sy = 10 and sh = 20 become a start of 100 - 10 -
    // 20 = 70.
    return WithDib(q.Bytes(fixed), q.BytesFrom(fixed), [&](const BITMAPINFO* info, const uint8_t* bits, const DibView& v) {
      // The source's y counts from the top here, from the bottom for the call.
      StretchDIBits(h, dx, dy, dw, dh, sx, v.height - sy - sh, sw, sh, bits, info, DIB_RGB_COLORS, rop);
    });
  }
  if (function == kStretchDib) {
    if (!q.Has(11)) return false;
    DWORD rop = q.D(0);
    UINT usage = q.U(2);
    // Here sy is passed on unchanged, without the turn made for the two records above.
    int sh = q.S(3), sw = q.S(4), sy = q.S(5), sx = q.S(6), dh = q.S(7), dw = q.S(8), dy = q.S(9), dx = q.S(10);
    return WithDib(q.Bytes(11), q.BytesFrom(11), [&](const BITMAPINFO* info, const uint8_t* bits, const DibView&) {
      StretchDIBits(h, dx, dy, dw, dh, sx, sy, sw, sh, bits, info, usage, rop);
    });
  }
  // SetDIBitsToDevice
  if (!q.Has(9)) return false;
  UINT usage = q.U(0), scans = q.U(1), start = q.U(2);
  int sy = q.S(3), sx = q.S(4), hh = q.S(5), ww = q.S(6), dy = q.S(7), dx = q.S(8);
  // start and scans go to the call as recorded; WithDib checks the rows against the height in the
  // DIB's header, not against scans.
  return WithDib(q.Bytes(9), q.BytesFrom(9), [&](const BITMAPINFO* info, const uint8_t* bits, const DibView&) {
    SetDIBitsToDevice(h, dx, dy, ww, hh, sx, sy, start, scans, bits, info, usage);
  });
}

// Eleven fixed words hold the scan count in word 5 and the bounding box in words 7 to 10. Each
// scan then has its number of x values, top, bottom, the x values as left and right pairs, and one
// closing word.
bool Player::DoRegion(const uint8_t* p, size_t words) {
  Params q{p, words};
  if (!q.Has(11)) return false;
  size_t scans = q.U(5);
  Region r;
  if (scans == 0) {
    // Without scans the bounding box itself is the region.
    r = Region(NormalRect(RECT{q.S(7), q.S(8), q.S(9), q.S(10)}));
  }
  size_t at = 11;
  std::vector<pixman_box32_t> boxes;
  for (size_t s = 0; s < scans; ++s) {
    if (!q.Has(at + 3)) return false;
    size_t points = q.U(at);
    int top = q.S(at + 1), bottom = q.S(at + 2);
    // The x values must pair up, so an odd number ends the play. The last + 1 covers the closing
    // word, which must be present but is not read.
    if (points % 2 || !q.Has(at + 3 + points + 1)) return false;
    for (size_t k = 0; k < points; k += 2) {
      int left = q.S(at + 3 + k), right = q.S(at + 4 + k);
      // Empty or reversed spans are left out, so only boxes with an area reach pixman.
      if (left < right && top < bottom) boxes.push_back(pixman_box32_t{left, top, right, bottom});
    }
    // Three leading words and the closing one: 4 x values make two boxes and take 8 words.
    at += 4 + points;
  }
  if (!boxes.empty()) {
    // All at once: uniting them one by one would be quadratic in a large region.
    pixman_region32_fini(r.Raw());
    // The init call sets the region up without releasing what it held, so the fini must come
    // before it.
    pixman_region32_init_rects(r.Raw(), boxes.data(), static_cast<int>(boxes.size()));
  }
  auto obj = std::make_unique<RegionObject>();
  obj->region = std::move(r);
  // Region records share the object table with pens and brushes; Keep deletes the region again
  // when the table is full.
  Keep(HGDIOBJ(AddObject(std::move(obj))));
  return true;
}

}  // namespace win::gdi::meta
