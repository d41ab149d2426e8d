// Glyph outlines in the platform's native form: per contour a polygon header
// and records of lines and quadratic splines, 16.16 fixed point with y up.
#include <cmath>
#include <cstring>

#include "win/gdi/Dc.h"
#include "win/gdi/Fonts.h"

#include FT_OUTLINE_H

using namespace win::gdi;

namespace {

// Going from 6 to 16 fraction bits is a multiplication by 1024. 96 (1.5 pixels) becomes 0x18000,
// so value 1 and fract 0x8000; -32 (-0.5) gives value -1 and fract 0x8000, the fraction always
// counting upwards.
POINTFX Fx(FT_Pos x, FT_Pos y) {
  // 26.6 to 16.16.
  auto fixed = [](FT_Pos v) {
    int32_t f = static_cast<int32_t>(v * 1024);
    return FIXED{static_cast<WORD>(f & 0xFFFF), static_cast<int16_t>(f >> 16)};
  };
  return POINTFX{fixed(x), fixed(y)};
}

// The inverse split: value -1 with fract 0x8000 gives -65536 + 32768 = -32768, which is -0.5 in
// 16.16.
FT_Fixed FromFixed(FIXED f) { return (static_cast<FT_Fixed>(f.value) << 16) | f.fract; }

class Writer {
 public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  std::vector<uint8_t> out;
};

// One contour: start at an on-curve point, records until back at the start.
void WriteContour(Writer& w, const FT_Vector* pts, const char* tags, int n) {
  // A contour of fewer than two points leaves no trace in the output, not even a header.
  if (n < 2) return;
  // Bit 0 of a FreeType tag marks a point on the curve.
  auto on = [&](int i) { return (tags[i] & 1) != 0; };
  int s = -1;
  for (int i = 0; i < n; ++i)
    if (on(i)) {
      s = i;
      break;
    }
  std::vector<FT_Vector> seq;
  std::vector<bool> seq_on;
  FT_Vector start;
  if (s < 0) {
    // All points off the curve: start between the last and the first.
    start = FT_Vector{(pts[n - 1].x + pts[0].x) / 2, (pts[n - 1].y + pts[0].y) / 2};
    for (int i = 0; i < n; ++i) seq.push_back(pts[i]), seq_on.push_back(false);
  } else {
    start = pts[s];
    for (int k = 1; k < n; ++k) {
      int i = (s + k) % n;
      seq.push_back(pts[i]);
      seq_on.push_back(on(i));
    }
  }
  // The start point is repeated at the end as an on-curve point. It closes the contour and
  // guarantees that a final run of control points finds its end point.
  seq.push_back(start);
  seq_on.push_back(true);
  // An offset and not a pointer, because appending may move the buffer. The header goes out with
  // size 0 and is patched once the records are written.
  size_t header_at = w.out.size();
  TTPOLYGONHEADER h{0, TT_POLYGON_TYPE, Fx(start.x, start.y)};
  w.Bytes(&h, sizeof h);
  // Each pass takes the longest run of one sort. A sequence of on, off, off, on gives a line
  // record with 1 point and a spline record with 3, the last being the on-curve end.
  size_t i = 0;
  while (i < seq.size()) {
    std::vector<POINTFX> run;
    WORD type;
    if (seq_on[i]) {
      type = TT_PRIM_LINE;
      while (i < seq.size() && seq_on[i]) run.push_back(Fx(seq[i].x, seq[i].y)), ++i;
    } else {
      type = TT_PRIM_QSPLINE;
      while (i < seq.size() && !seq_on[i]) run.push_back(Fx(seq[i].x, seq[i].y)), ++i;
      if (i < seq.size()) run.push_back(Fx(seq[i].x, seq[i].y)), ++i;  // the closing on-curve point
    }
    WORD hdr[2] = {type, static_cast<WORD>(run.size())};
    w.Bytes(hdr, sizeof hdr);
    w.Bytes(run.data(), run.size() * sizeof(POINTFX));
  }
  DWORD cb = static_cast<DWORD>(w.out.size() - header_at);
  std::memcpy(w.out.data() + header_at, &cb, sizeof cb);
}

}  // namespace

// Returns the byte count of the outline, 0 for GGO_METRICS, or GDI_ERROR. A call without a buffer,
// or with size 0, asks for the size needed; a buffer smaller than that fails with nothing copied
// to it, though gm is already filled in.
DWORD GetGlyphOutline(HDC hdc, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD size, void* buffer, const MAT2* mat) {
  Dc* dc = FindDc(hdc);
  if (!dc || !gm || !mat || ch > 255) return GDI_ERROR;
  if (format != GGO_NATIVE && format != GGO_METRICS) return GDI_ERROR;
  auto font = DcFont(*dc);
  if (!font) return GDI_ERROR;
  FT_Face face = font->face();
  if (FT_Load_Glyph(face, font->GlyphIndex(static_cast<uint8_t>(ch)), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return GDI_ERROR;
  FT_Outline* o = &face->glyph->outline;
  // FreeType wants xx, xy, yx, yy, where xy is the share of y in the new x. In MAT2 that is eM21,
  // so the two middle terms swap places.
  FT_Matrix m{FromFixed(mat->eM11), FromFixed(mat->eM21), FromFixed(mat->eM12), FromFixed(mat->eM22)};
  FT_Outline_Transform(o, &m);
  FT_BBox box;
  FT_Outline_Get_CBox(o, &box);
  // Extents are in 1/64 pixel and rounded up: 130 units give (130 + 63) / 64 = 3 pixels. An empty
  // glyph such as a space still reports 1 by 1.
  gm->gmBlackBoxX = static_cast<UINT>(std::max<long>(1, (box.xMax - box.xMin + 63) / 64));
  gm->gmBlackBoxY = static_cast<UINT>(std::max<long>(1, (box.yMax - box.yMin + 63) / 64));
  // The left edge rounds down and the top rounds up: xMin -10 gives -1, yMax 130 gives 3.
  gm->gmptGlyphOrigin = POINT{static_cast<int>(box.xMin >> 6), static_cast<int>((box.yMax + 63) >> 6)};
  gm->gmCellIncX = font->advance(static_cast<uint8_t>(ch));
  gm->gmCellIncY = 0;
  if (format == GGO_METRICS) return 0;
  Writer w;
  int first = 0;
  for (int c = 0; c < o->n_contours; ++c) {
    // FreeType stores the index of each contour's last point: with 3 and 9, the contours are
    // points 0 to 3 and 4 to 9.
    int last = o->contours[c];
    WriteContour(w, o->points + first, reinterpret_cast<const char*>(o->tags) + first, last - first + 1);
    first = last + 1;
  }
  DWORD needed = static_cast<DWORD>(w.out.size());
  if (!buffer || size == 0) return needed;
  if (size < needed) return GDI_ERROR;
  std::memcpy(buffer, w.out.data(), needed);
  return needed;
}
