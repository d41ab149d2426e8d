/*
 * Turns LOGFONTs into sized TrueType faces and one-bit glyph bitmaps. DcFont converts the height,
 * width and direction of the DC's font to device values and calls FontInstance::Get, which
 * resolves the face, finds or builds a SizedFace and wraps it in an instance for one angle;
 * glyph() then draws each character on first use. Instances at different angles share one
 * SizedFace, so metrics and advances do not change with rotation. Sizes and instances live in two
 * bounded caches, and each font object also remembers its last instance.
 */
#include "win/gdi/Fonts.h"

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <tuple>

#include "win/gdi/Dc.h"
#include "win/gdi/Mapping.h"

namespace win::gdi {
namespace {

constexpr int kMaxEm = 1500;  // device pixels; larger requests are clamped

// Font units to pixels, rounded to nearest: 1854 units at em 24 and 2048 units per em are 21.73,
// so 22.
int Scale(long units, int em, int upem) {
  return static_cast<int>(std::lround(static_cast<double>(units) * em / upem));
}

// Face, index, em, width, synthetic bold and italic, symbol, the LOGFONT
// fields the metrics answer (weight, italic, underline, strike-out), pitch, cell.
using SizeKey = std::tuple<std::string, int, int, int, bool, bool, bool, int, int, int>;

// A short list searched from the front. Add does not look for an equal key, so callers try Find
// first. Dropping the last entry releases only the cache's reference; a holder elsewhere keeps the
// object alive.
template <class K, class V>
struct Lru {
  explicit Lru(size_t n) : limit(n) {}
  std::shared_ptr<V> Find(const K& k) {
    for (auto it = items.begin(); it != items.end(); ++it)
      if (it->first == k) {
        // Relinks the node without copying it, so the iterator stays valid for the return below.
        items.splice(items.begin(), items, it);
        return it->second;
      }
    return nullptr;
  }
  void Add(const K& k, std::shared_ptr<V> v) {
    items.emplace_front(k, std::move(v));
    if (items.size() > limit) items.pop_back();
  }
  size_t limit;
  std::list<std::pair<K, std::shared_ptr<V>>> items;  // most recent first
};

Lru<SizeKey, SizedFace>& Sizes() {
  static auto* c = new Lru<SizeKey, SizedFace>(32);
  return *c;
}
// Instances by size and angle: the size's address stays valid while the
// instance holds it.
Lru<std::pair<const SizedFace*, long>, FontInstance>& Instances() {
  // A size dropped from Sizes() and built again has a new address, so it gets new instances rather
  // than the old ones.
  static auto* c = new Lru<std::pair<const SizedFace*, long>, FontInstance>(96);
  return *c;
}

// Glyph index 0 is the font's missing-glyph box. Symbol fonts often place their characters in the
// private range from 0xF000, so byte 0x41 is tried there as 0xF041 when its Unicode value finds
// nothing.
FT_UInt IndexOf(const SizedFace& f, uint8_t c) {
  char32_t u = CharToUnicode(c, f.symbol);
  FT_UInt gi = u ? FT_Get_Char_Index(f.face, u) : 0;
  if (!gi && f.symbol) gi = FT_Get_Char_Index(f.face, 0xF000 + c);
  return gi;
}

std::shared_ptr<SizedFace> MakeSized(const LOGFONT& lf, const FaceInfo& info, int em, int width, int cell) {
  bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0;
  auto f = std::make_shared<SizedFace>();
  if (FT_New_Face(FreeType(), info.path.c_str(), info.index, &f->face)) {
    // Keeps the destructor from releasing a face that was never opened.
    f->face = nullptr;
    return nullptr;
  }
  FT_Face face = f->face;
  f->info = info;
  f->em = em;
  f->symbol = lf.lfCharSet == SYMBOL_CHARSET;
  f->synth_bold = bold && !info.bold;
  f->synth_italic = italic && !info.italic;
  // The fallback keeps the divisions by upem below from dividing by zero.
  int upem = face->units_per_EM ? face->units_per_EM : 2048;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  long win_ascent = os2 ? os2->usWinAscent : face->ascender;
  // FreeType gives the descender as a negative number, while usWinDescent counts downward as
  // positive.
  long win_descent = os2 ? os2->usWinDescent : -face->descender;
  long avg = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : upem / 2;
  // A width asks for an average character width, so the horizontal size is solved from it: with an
  // average of 1024 units in an em of 2048, width 10 needs 20 pixels per em. Width 0 keeps the
  // natural proportions.
  int xppem = width > 0 ? std::max(1, static_cast<int>(std::lround(double(width) * upem / avg))) : em;
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(em));
  TEXTMETRIC& tm = f->tm;
  tm.tmAscent = Scale(win_ascent, em, upem);
  tm.tmDescent = Scale(win_descent, em, upem);
  // Rounding ascent and descent separately could miss the cell by a pixel, so the descent takes
  // the remainder. A cell of 20 with 1854 and 434 units gives 16 and 4.
  if (cell > 0) {
    tm.tmAscent = static_cast<int>(std::lround(double(cell) * win_ascent / (win_ascent + win_descent)));
    tm.tmDescent = cell - tm.tmAscent;
  }
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
  long line = hhea ? hhea->Ascender - hhea->Descender + hhea->Line_Gap : 0;
  // What the hhea line spacing adds beyond the ascent and descent above. Without that table the
  // difference is negative and becomes 0.
  tm.tmExternalLeading = std::max(0, Scale(line - win_ascent - win_descent, em, upem));
  tm.tmAveCharWidth = Scale(avg, xppem, upem);
  tm.tmMaxCharWidth = Scale(face->bbox.xMax - face->bbox.xMin, xppem, upem);
  tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  tm.tmItalic = italic;
  tm.tmUnderlined = lf.lfUnderline != 0;
  tm.tmStruckOut = lf.lfStrikeOut != 0;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = 128;
  tm.tmBreakChar = 32;
  bool fixed = FT_IS_FIXED_WIDTH(face);
  BYTE family = lf.lfPitchAndFamily & 0xF0;
  if (family == FF_DONTCARE)
    family = fixed ? FF_MODERN : info.family.find("Serif") != std::string::npos ? FF_ROMAN : FF_SWISS;
  // The fixed-pitch bit is set for variable-pitch fonts.
  tm.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = f->symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  // FreeType's position is negative below the baseline; the sign is turned so that positive means
  // down.
  f->underline_pos = -Scale(face->underline_position, em, upem);
  f->underline_thickness = std::max(1, Scale(face->underline_thickness, em, upem));
  // Advances are unhinted and rounded to whole pixels from FreeType's 16.16 linear advance. A
  // glyph that fails to load keeps advance 0.
  for (int c = 0; c < 256; ++c) {
    if (FT_Load_Glyph(face, IndexOf(*f, static_cast<uint8_t>(c)), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
    int adv = static_cast<int>(std::lround(face->glyph->linearHoriAdvance / 65536.0));
    // Makes room for the emboldening that glyph() applies: 2 pixels at em 48.
    if (f->synth_bold) adv += std::max(1, em / 24);
    f->advances[static_cast<size_t>(c)] = adv;
  }
  return f;
}

}  // namespace

SizedFace::~SizedFace() {
  if (face) FT_Done_Face(face);
}

FT_UInt FontInstance::GlyphIndex(uint8_t c) const { return IndexOf(*sized_, c); }

std::shared_ptr<FontInstance> FontInstance::Get(const LOGFONT& lf, int em, int width, double angle, int cell) {
  FaceInfo info;
  if (!ResolveFace(lf, &info)) return nullptr;
  em = std::clamp(em, 1, kMaxEm);
  width = std::clamp(width, 0, kMaxEm);
  bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0;
  // The text metrics carry these LOGFONT values, so they must be part of the key; otherwise an
  // underlined font could be given the metrics of a plain one. The flags sit above the 16 bits of
  // the weight: 700 with italic is 66236.
  int shown = lf.lfWeight | (lf.lfItalic ? 1 << 16 : 0) | (lf.lfUnderline ? 1 << 17 : 0) |
              (lf.lfStrikeOut ? 1 << 18 : 0);
  SizeKey key{info.path, info.index, em, width, bold && !info.bold, italic && !info.italic,
              lf.lfCharSet == SYMBOL_CHARSET, shown, lf.lfPitchAndFamily, cell};
  std::shared_ptr<SizedFace> sized = Sizes().Find(key);
  if (!sized) {
    sized = MakeSized(lf, info, em, width, cell);
    if (!sized) return nullptr;
    Sizes().Add(key, sized);
  }
  // The angle is kept in whole millionths of a radian, so tiny rounding differences do not make
  // separate instances.
  std::pair<const SizedFace*, long> ikey{sized.get(), std::lround(angle * 1e6)};
  if (auto f = Instances().Find(ikey)) return f;
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<FontInstance> f(new FontInstance());
  f->sized_ = std::move(sized);
  f->angle_ = angle;
  Instances().Add(ikey, f);
  return f;
}

// The slot is filled before drawing starts, so a character that cannot be drawn yields an empty
// glyph and is not tried again. The reference stays valid as long as the instance lives.
const Glyph& FontInstance::glyph(uint8_t c) {
  auto& slot = glyphs_[c];
  if (slot) return *slot;
  slot = std::make_unique<Glyph>();
  FT_UInt gi = GlyphIndex(c);
  const SizedFace& sf = *sized_;
  FT_Face face = sf.face;
  // Hinting fits an outline to the pixel grid, which emboldening, slanting or turning would undo,
  // so only untouched outlines get it.
  bool plain = angle_ == 0 && !sf.synth_bold && !sf.synth_italic;
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (plain ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING);
  if (FT_Load_Glyph(face, gi, flags) || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return *slot;
  FT_Outline* outline = &face->glyph->outline;
  // The strength is in 64ths of a pixel and at least one pixel: em 48 gives 128, or 2 pixels.
  if (sf.synth_bold) FT_Outline_Embolden(outline, std::max(64, sf.em * 64 / 24));
  // The slant must come before the rotation, so that it leans along the baseline and not along the
  // screen's x axis. A point 10 pixels above the baseline moves right by about 2.1.
  if (sf.synth_italic) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
    FT_Outline_Transform(outline, &shear);
  }
  if (angle_ != 0) {
    // A counterclockwise turn in 16.16 fixed point, with y pointing up as in FreeType outlines.
    FT_Matrix rot{static_cast<FT_Fixed>(std::lround(std::cos(angle_) * 65536)),
                  static_cast<FT_Fixed>(std::lround(-std::sin(angle_) * 65536)),
                  static_cast<FT_Fixed>(std::lround(std::sin(angle_) * 65536)),
                  static_cast<FT_Fixed>(std::lround(std::cos(angle_) * 65536))};
    FT_Outline_Transform(outline, &rot);
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) return *slot;
  // This bitmap belongs to the face's single glyph slot, which every instance of the size shares
  // and the next load overwrites, so the bits are copied out.
  const FT_Bitmap& bm = face->glyph->bitmap;
  Glyph& g = *slot;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  // Rows are packed to whole bytes, so a width of 9 takes 2. FreeType's rows may be longer, hence
  // the copy row by row.
  g.pitch = (g.width + 7) / 8;
  g.bits.assign(static_cast<size_t>(g.pitch) * static_cast<size_t>(g.rows), 0);
  for (int y = 0; y < g.rows; ++y)
    std::memcpy(g.bits.data() + static_cast<ptrdiff_t>(y) * g.pitch,
                bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, static_cast<size_t>(g.pitch));
  return g;
}

void BaselineDirection(const Dc& dc, double* dx, double* dy) {
  FontObject* f = FindFont(dc.s.font);
  // Escapement is in tenths of a degree, so 1800 is half a turn. At 900 the vector is (0, -1)
  // before the mapping is applied.
  double e = f ? f->lf.lfEscapement * M_PI / 1800.0 : 0;
  double lx = std::cos(e), ly = -std::sin(e);
  const DcState& s = dc.s;
  double sx = 1, sy = 1;
  if (s.map_mode != MM_TEXT) {
    sx = double(s.viewport_ext.x) / s.window_ext.x;
    sy = double(s.viewport_ext.y) / s.window_ext.y;
  }
  double x = lx * sx, y = ly * sy;
  // The two axes may be scaled differently, so the length is brought back to 1; a vector of length
  // zero becomes the horizontal.
  double n = std::hypot(x, y);
  if (n == 0) x = 1, y = 0, n = 1;
  *dx = x / n, *dy = y / n;
}

std::shared_ptr<FontInstance> DcFont(Dc& dc) {
  FontObject* f = FindFont(dc.s.font);
  if (!f) f = FindFont(StockFont(SYSTEM_FONT));
  if (!f) return nullptr;
  const LOGFONT& lf = f->lf;
  // The size asked for: the em height (negative), the cell height (positive)
  // or the default.
  int em = 0, cell = 0;
  // With no height given, 12 points are used: 16 pixels at 96 per inch.
  if (lf.lfHeight < 0) em = std::max(1, DeviceHeight(dc.s, -lf.lfHeight));
  else if (lf.lfHeight > 0) cell = std::clamp(DeviceHeight(dc.s, lf.lfHeight), 1, 3000);
  else em = MulDivRound(12, dc.caps.logpixelsy, 72);
  int width = lf.lfWidth ? DeviceWidth(dc.s, lf.lfWidth) : 0;
  double dx, dy;
  BaselineDirection(dc, &dx, &dy);
  double angle = std::atan2(-dy, dx);
  // Clears rounding noise, such as the sine of a full turn at escapement 3600, because glyph()
  // hints only when the angle is exactly 0.
  if (std::fabs(angle) < 1e-9) angle = 0;
  long angle_key = std::lround(angle * 1e6);
  // Reuses the font's last instance while the device values agree. For a cell height only the cell
  // is compared, since the em is worked out from it further down.
  if (f->instance && f->instance_width == width && f->instance_angle == angle_key &&
      (cell ? f->instance_cell == cell : f->instance_cell == 0 && f->instance_em == em))
    return f->instance;
  if (cell) {
    // The em that gives this cell: the face's ascent plus descent per em.
    auto probe = FontInstance::Get(lf, 1000, 0, 0);
    if (!probe) return nullptr;
    // Height grows in proportion to the em: if the probe is 1117 high at em 1000, a cell of 20
    // needs 17.9, so 18.
    em = std::max(1, static_cast<int>(std::lround(cell * 1000.0 / probe->metrics().tmHeight)));
  }
  auto instance = FontInstance::Get(lf, em, width, angle, cell);
  if (instance) {
    f->instance = instance;
    f->instance_em = em, f->instance_width = width, f->instance_cell = cell, f->instance_angle = angle_key;
  }
  return instance;
}

}  // namespace win::gdi

using namespace win::gdi;

// Only copies the description; the face is not looked up until DcFont needs it.
HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return HFONT();
  auto f = std::make_unique<FontObject>();
  f->lf = *lf;
  // Ends a name that fills the whole field, so it can be read as a string.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return HFONT(AddObject(std::move(f)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeout, BYTE charset, BYTE out_precision, BYTE clip_precision,
                 BYTE quality, BYTE pitch_and_family, LPCSTR face) {
  LOGFONT lf{};
  // The numeric fields keep their low 16 bits: a height of 70000 becomes 4464.
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWidth = static_cast<int16_t>(width);
  lf.lfEscapement = static_cast<int16_t>(escapement);
  lf.lfOrientation = static_cast<int16_t>(orientation);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeout;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = out_precision;
  lf.lfClipPrecision = clip_precision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitch_and_family;
  // The structure starts zeroed and one byte is held back, so the name always ends in a null. With
  // no face the name stays empty, and ResolveFace chooses by charset, family and pitch.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
