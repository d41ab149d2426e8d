// Text output: glyphs placed by the layer from the font's advance table,
// rendered without antialiasing and painted in the text colour.
#include "win/gdi/Text.h"

#include <cmath>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "win/gdi/Mapping.h"
#include "win/gdi/Raster.h"
#include "win/gdi/Pen.h"
#include "win/gdi/Spans.h"

namespace win::gdi {

// Gives one device-unit advance for each character, the shared measure behind drawing and extents.
// Caller-supplied dx values are taken as they stand, with no character extra or justification
// added, so they must already be in device units. A negative count gives an empty vector.
std::vector<int> RunAdvances(Dc& dc, FontInstance& font, const char* text, int count, const int* dx) {
  std::vector<int> adv(static_cast<size_t>(std::max(count, 0)));
  // The sign of char_extra is put back after the conversion, so DeviceWidth has to supply a
  // magnitude here.
  int extra = DeviceWidth(dc.s, dc.s.char_extra) * (dc.s.char_extra < 0 ? -1 : 1);
  int just = DeviceWidth(dc.s, dc.s.just_extra);
  int breaks = dc.s.just_breaks;
  int seen = 0;
  uint8_t brk = static_cast<uint8_t>(font.metrics().tmBreakChar);
  for (int i = 0; i < count; ++i) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    int a = dx ? dx[i] : font.advance(c) + extra;
    // With 10 extra pixels over 3 breaks, each break gets 3 and the first also takes the remainder
    // of 1: 4, 3, 3, which adds up to exactly 10.
    if (!dx && breaks > 0 && c == brk) {
      // The extra space goes to the break characters, the remainder to the first ones.
      a += just / breaks + (seen < just % breaks ? 1 : 0);
      ++seen;
    }
    adv[static_cast<size_t>(i)] = a;
  }
  return adv;
}

namespace {

// (ox, oy) is the baseline origin and (ux, uy) its unit direction. A negative `up` puts the top
// edge below the baseline, and a negative `down` puts the bottom edge above it; the line
// decorations depend on this.
void FillQuad(Painter& p, double ox, double oy, double ux, double uy, double w, double up, double down,
              const Paint& paint) {
  // The box from `up` above to `down` below the baseline, `w` along it.
  double nx = -uy, ny = ux;  // towards the glyphs' bottom
  POINT q[4];
  auto at = [&](double along, double across) {
    return POINT{static_cast<int>(std::lround(ox + ux * along + nx * across)),
                 static_cast<int>(std::lround(oy + uy * along + ny * across))};
  };
  // The corners go round the box in order, so its edges never cross. For horizontal text at (5,
  // 20) with w 10, up 8 and down 2 they run from (5, 12) to (15, 22), and the exclusive edges give
  // 10 columns and 10 rows.
  q[0] = at(0, -up), q[1] = at(w, -up), q[2] = at(w, down), q[3] = at(0, down);
  int n = 4;
  PaintSpans(p, PolygonSpans(q, &n, 1, ALTERNATE, p.ClipBox()), paint);
}

}  // namespace

// Returns the run's width in device units, or -1 without a font. The width comes back even when
// nothing can be painted, because TextAt needs it to move the current position.
int DrawRun(Dc& dc, double x, double y, const TextRun& run) {
  auto font = DcFont(dc);
  if (!font) return -1;
  std::vector<int> adv = RunAdvances(dc, *font, run.text, run.count, run.dx);
  int width = 0;
  for (int a : adv) width += a;
  if (!dc.surface) return width;
  double ux, uy;
  BaselineDirection(dc, &ux, &uy);
  double nx = -uy, ny = ux;
  const TEXTMETRIC& tm = font->metrics();
  double h = 0, v = 0;
  UINT ha = run.align & 6, va = run.align & 24;
  // The alignment values share bits, so the masked field is compared whole: TA_CENTER contains the
  // bit of TA_RIGHT.
  if (ha == TA_CENTER) h = -width / 2.0;
  else if (ha == TA_RIGHT) h = -width;
  // v shifts from the reference point to the baseline, towards the glyphs' bottom. With y 100,
  // TA_TOP and an ascent of 12 put the baseline at 112; TA_BOTTOM and a descent of 3 put it at 97.
  // Baseline alignment leaves v at 0.
  if (va == TA_TOP) v = tm.tmAscent;
  else if (va == TA_BOTTOM) v = -tm.tmDescent;
  double ox = x + ux * h + nx * v, oy = y + uy * h + ny * v;
  // Centring an odd width leaves half pixels, and lround takes halves away from zero: -0.5 and 0.5
  // would land on -1 and 1, two pixels apart for an advance of one. Rounding the origin once keeps
  // horizontal spacing exact.
  if (ux == 1 && uy == 0) ox = std::round(ox), oy = std::round(oy);
  Painter p(dc);
  if (!p.Active()) return width;
  p.SetRop(R2_COPYPEN);
  // The background goes down before the ink, since it would otherwise cover the glyphs.
  if (run.opaque) FillQuad(p, ox, oy, ux, uy, width, tm.tmAscent, tm.tmDescent, ColorPaint(ResolveColor(dc, dc.s.bk_color)));
  Paint ink = ColorPaint(ResolveColor(dc, dc.s.text_color));
  const RECT& clip = p.ClipBox();
  double along = 0;
  for (int i = 0; i < run.count; ++i) {
    uint8_t c = static_cast<uint8_t>(run.text[i]);
    const Glyph& g = font->glyph(c);
    // Each position is rounded from the run's origin, so errors don't build up on a slanted
    // baseline: advances of 7 with ux 0.8 give offsets 5.6, 11.2, 16.8, rounded to 6, 11, 17.
    int px = static_cast<int>(std::lround(ox + ux * along)) + g.left;
    int py = static_cast<int>(std::lround(oy + uy * along)) - g.top;
    // The pen moves before the skip test, so blank and clipped glyphs still take up their advance.
    along += adv[static_cast<size_t>(i)];
    if (g.rows == 0 || px >= clip.right || py >= clip.bottom || px + g.width <= clip.left || py + g.rows <= clip.top)
      continue;
    for (int r = 0; r < g.rows; ++r) {
      const uint8_t* row = g.bits.data() + static_cast<ptrdiff_t>(r) * g.pitch;
      int col = 0;
      // Turns each row of bits into runs of set pixels, most significant bit first: the byte 0x66
      // gives columns 1 to 3 and 5 to 7, right ends exclusive. Trailing blanks leave start equal
      // to col and paint nothing.
      while (col < g.width) {
        while (col < g.width && !(row[col >> 3] & (0x80 >> (col & 7)))) ++col;
        int start = col;
        while (col < g.width && (row[col >> 3] & (0x80 >> (col & 7)))) ++col;
        if (col > start) p.FillSpan(py + r, px + start, px + col, ink);
      }
    }
  }
  int thick = font->underline_thickness();
  // With a position of 2 and a thickness of 1, the box runs from 2 to 3 pixels below the baseline.
  if (tm.tmUnderlined) FillQuad(p, ox, oy, ux, uy, width, -font->underline_pos(), font->underline_pos() + thick, ink);
  if (tm.tmStruckOut) {
    double at = tm.tmAscent / 3.0;
    // An ascent of 12 and a thickness of 1 give a bar from 4 down to 3 pixels above the baseline.
    FillQuad(p, ox, oy, ux, uy, width, at, -at + thick, ink);
  }
  // An index outside the run means no single character is underlined. The offset sums the same
  // advances that placed the glyphs, so the line stays under its character with dx or
  // justification too.
  if (run.underline_char >= 0 && run.underline_char < run.count) {
    double start = 0;
    for (int i = 0; i < run.underline_char; ++i) start += adv[static_cast<size_t>(i)];
    FillQuad(p, ox + ux * start, oy + uy * start, ux, uy, adv[static_cast<size_t>(run.underline_char)],
             -font->underline_pos(), font->underline_pos() + thick, ink);
  }
  return width;
}

}  // namespace win::gdi

using namespace win::gdi;

namespace {

// Device to logical, the window extent over the viewport extent: 30 pixels with extents 200 and
// 100 give 60. Outside MM_TEXT the result is a magnitude, as the extents may differ in sign;
// MM_TEXT passes the value through with its sign.
int LogicalWidth(const DcState& s, int device) {
  if (s.map_mode == MM_TEXT) return device;
  return std::abs(MulDivRound(device, s.window_ext.x, s.viewport_ext.x));
}
int LogicalHeight(const DcState& s, int device) {
  if (s.map_mode == MM_TEXT) return device;
  return std::abs(MulDivRound(device, s.window_ext.y, s.viewport_ext.y));
}

// Draws at a logical point, honouring TA_UPDATECP.
BOOL TextAt(Dc& dc, int x, int y, TextRun run) {
  bool update = dc.s.text_align & TA_UPDATECP;
  // With TA_UPDATECP the caller's x and y are ignored in favour of the current position.
  POINT ref = update ? dc.s.pos : POINT{x, y};
  POINT d = ToDevice(dc.s, ref.x, ref.y);
  run.align = dc.s.text_align;
  int w = DrawRun(dc, d.x, d.y, run);
  if (w < 0) return FALSE;
  if (update) {
    double ux, uy;
    BaselineDirection(dc, &ux, &uy);
    // Left-aligned text moves the position forward by the width, right-aligned text moves it back,
    // and centred text leaves it in place.
    double sign = (run.align & 6) == TA_RIGHT ? -1 : (run.align & 6) == TA_CENTER ? 0 : 1;
    dc.s.pos = ToLogical(dc.s, static_cast<int>(std::lround(d.x + ux * w * sign)),
                         static_cast<int>(std::lround(d.y + uy * w * sign)));
  }
  return TRUE;
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  Dc* dc = FindDc(hdc);
  if (!dc || (!text && count > 0) || count < 0) return FALSE;
  // When Record takes the call, it succeeds without drawing here.
  if (Record<Op::TextOut>(*dc, {x, y, std::string_view(text ? text : "", static_cast<size_t>(count))})) return TRUE;
  TextRun run;
  run.text = text;
  run.count = count;
  run.opaque = dc->s.bk_mode == OPAQUE;
  return TextAt(*dc, x, y, run);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  Dc* dc = FindDc(hdc);
  if (!dc || (!text && count > 0)) return FALSE;
  if (Record<Op::ExtTextOut>(*dc, {x, y, options, rect, std::string_view(text ? text : "", count), dx})) return TRUE;
  // An empty optional means no clip region was selected, and restoring it brings back that state.
  std::optional<Region> saved = dc->s.clip;
  RECT dr{};
  if (rect) dr = RectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  if (rect && (options & ETO_OPAQUE)) {
    Painter p(*dc);
    p.SetRop(R2_COPYPEN);
    Paint bk = ColorPaint(ResolveColor(*dc, dc->s.bk_color));
    for (int yy = std::max(dr.top, p.ClipBox().top); yy < std::min(dr.bottom, p.ClipBox().bottom); ++yy)
      p.FillSpan(yy, dr.left, dr.right, bk);
  }
  if (rect && (options & ETO_CLIPPED)) {
    // Without a selected region the rectangle itself becomes the clip; otherwise the two are
    // intersected. UpdateEffective has to follow each change of the clip, before DrawRun builds
    // its painter.
    Region c = dc->s.clip ? *dc->s.clip : Region(dr);
    c.Intersect(dr);
    dc->s.clip = std::move(c);
    UpdateEffective(*dc);
  }
  std::vector<int> dev_dx;
  if (dx) {
    // RunAdvances adds dx without converting it, so the logical spacing is mapped to device units
    // first.
    for (UINT i = 0; i < count; ++i) dev_dx.push_back(DeviceWidth(dc->s, dx[i]));
  }
  TextRun run;
  run.text = text;
  run.count = static_cast<int>(count);
  run.dx = dx ? dev_dx.data() : nullptr;
  // A rectangle filled by ETO_OPAQUE already serves as the background, so the run doesn't paint
  // its own box, which could reach past the rectangle.
  run.opaque = dc->s.bk_mode == OPAQUE && !(rect && (options & ETO_OPAQUE));
  BOOL ok = TextAt(*dc, x, y, run);
  // The clip is put back before returning, whether or not the text could be drawn.
  if (rect && (options & ETO_CLIPPED)) {
    dc->s.clip = std::move(saved);
    UpdateEffective(*dc);
  }
  return ok;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
  Dc* dc = FindDc(hdc);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  auto font = DcFont(*dc);
  if (!font) return FALSE;
  int w = 0;
  // Advances are summed in device units and converted once. Three of 4 pixels at a third of scale
  // give 12 / 3 = 4, where rounding each one first would give 3.
  for (int a : RunAdvances(*dc, *font, text, count, nullptr)) w += a;
  size->cx = LogicalWidth(dc->s, w);
  size->cy = LogicalHeight(dc->s, font->metrics().tmHeight);
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE s;
  if (!GetTextExtentPoint(hdc, text, count, &s)) return 0;
  // Width in the low word, height in the high word, 16 bits each; zero reports failure.
  return MAKELONG(static_cast<unsigned>(s.cx), static_cast<unsigned>(s.cy));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  Dc* dc = FindDc(hdc);
  if (!dc || !tm) return FALSE;
  auto font = DcFont(*dc);
  if (!font) return FALSE;
  TEXTMETRIC t = font->metrics();
  const DcState& s = dc->s;
  t.tmHeight = LogicalHeight(s, t.tmHeight);
  t.tmAscent = LogicalHeight(s, t.tmAscent);
  t.tmDescent = LogicalHeight(s, t.tmDescent);
  t.tmInternalLeading = LogicalHeight(s, t.tmInternalLeading);
  t.tmExternalLeading = LogicalHeight(s, t.tmExternalLeading);
  t.tmAveCharWidth = LogicalWidth(s, t.tmAveCharWidth);
  t.tmMaxCharWidth = LogicalWidth(s, t.tmMaxCharWidth);
  t.tmDigitizedAspectX = dc->caps.logpixelsx;
  t.tmDigitizedAspectY = dc->caps.logpixelsy;
  *tm = t;
  return TRUE;
}

int GetTextFace(HDC hdc, int size, char* face) {
  Dc* dc = FindDc(hdc);
  if (!dc) return 0;
  FontObject* f = FindFont(dc->s.font);
  FaceInfo info;
  if (!f || !ResolveFace(f->lf, &info)) return 0;
  std::string name = WindowsFaceName(f->lf, info);
  // Without a buffer the result counts the terminator, but after a copy it doesn't: a five-letter
  // name gives 6 when queried, and a buffer of 4 receives three letters and returns 3.
  if (!face || size <= 0) return static_cast<int>(name.size()) + 1;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), n);
  face[n] = 0;
  return static_cast<int>(n);
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
  Dc* dc = FindDc(hdc);
  if (!dc || !widths || first > last || last > 255) return FALSE;
  auto font = DcFont(*dc);
  if (!font) return FALSE;
  // These are the font's own advances, without character extra or justification. The caller's
  // array needs last - first + 1 entries.
  for (UINT c = first; c <= last; ++c)
    widths[c - first] = LogicalWidth(dc->s, font->advance(static_cast<uint8_t>(c)));
  return TRUE;
}

BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* abc) {
  Dc* dc = FindDc(hdc);
  if (!dc || !abc || first > last || last > 255) return FALSE;
  auto font = DcFont(*dc);
  if (!font) return FALSE;
  for (UINT c = first; c <= last; ++c) {
    int adv = font->advance(static_cast<uint8_t>(c));
    FT_Face face = font->face();
    int a = 0, b = 0;
    // FT_Load_Glyph returns zero on success. On failure A and B stay zero and C takes the whole
    // advance. The metrics are in 64ths of a pixel, so 96 is 1.5 and rounds to 2.
    if (!FT_Load_Glyph(face, font->GlyphIndex(static_cast<uint8_t>(c)), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
      a = static_cast<int>(std::lround(face->glyph->metrics.horiBearingX / 64.0));
      b = static_cast<int>(std::lround(face->glyph->metrics.width / 64.0));
    }
    ABC& r = abc[c - first];
    // The sign is removed for the conversion and put back, because a glyph may start left of its
    // origin.
    r.abcA = LogicalWidth(dc->s, std::abs(a)) * (a < 0 ? -1 : 1);
    r.abcB = static_cast<UINT>(LogicalWidth(dc->s, b));
    // C is the remainder, so A + B + C equals the width GetCharWidth reports even after rounding.
    // It goes negative when the glyph extends past its advance.
    r.abcC = LogicalWidth(dc->s, adv) - r.abcA - static_cast<int>(r.abcB);
  }
  return TRUE;
}

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  Dc* dc = FindDc(hdc);
  if (!dc || !proc) return 0;
  int last = 0;
  // Builds one face's description and passes it to the callback. A face that can't be resolved or
  // loaded yields -1, which the loops below skip without changing the result.
  auto describe = [&](const std::string& name, int weight, bool italic) -> int {
    LOGFONT lf{};
    // The structure starts zeroed and the copy stops one byte short, so a long name stays
    // terminated.
    std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfCharSet = strcasecmp(name.c_str(), "Symbol") == 0 ? SYMBOL_CHARSET : ANSI_CHARSET;
    FaceInfo info;
    if (!ResolveFace(lf, &info)) return -1;
    // Faces are described at 12 points: at 96 pixels per inch, 12 * 96 / 72 = 16 pixels.
    auto font = FontInstance::Get(lf, MulDivRound(12, dc->caps.logpixelsy, 72), 0, 0);
    if (!font) return -1;
    TEXTMETRIC tm = font->metrics();
    lf.lfHeight = static_cast<int16_t>(tm.tmHeight);
    lf.lfWidth = static_cast<int16_t>(tm.tmAveCharWidth);
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    // TMPF_FIXED_PITCH is set for variable-pitch fonts, hence the negation.
    bool fixed = !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
    lf.lfPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & 0xF0) | (fixed ? FIXED_PITCH : VARIABLE_PITCH));
    return proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
  };
  std::vector<std::string> names = FamilyNames();
  // Without a family name each family is reported once, in its regular style. A zero from the
  // callback ends the enumeration and becomes the result.
  if (!family) {
    for (const std::string& n : names) {
      int r = describe(n, FW_NORMAL, false);
      if (r < 0) continue;
      last = r;
      if (r == 0) break;
    }
    return last;
  }
  auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return strcasecmp(n.c_str(), family) == 0; });
  if (it == names.end()) return 0;
  // A named family is tried in four styles: regular, bold, italic and bold italic.
  for (auto [weight, italic] : {std::pair{FW_NORMAL, false}, {FW_BOLD, false}, {FW_NORMAL, true}, {FW_BOLD, true}}) {
    int r = describe(*it, weight, italic);
    if (r < 0) continue;
    last = r;
    if (r == 0) break;
  }
  return last;
}
