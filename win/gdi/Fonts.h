// Fonts: LOGFONTs resolved through fontconfig to TrueType faces, and font
// instances at a device size with one advance table used for measuring and
// drawing alike.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/gdi.h"

namespace win::gdi {

struct Dc;

struct FaceInfo {
  std::string path;
  int index = 0;
  std::string family;  // the face's own family name
  bool bold = false, italic = false;
};

// The face a logical font resolves to; false when none is usable.
bool ResolveFace(const LOGFONT& lf, FaceInfo* out);
// The name the platform answers for a face (Arial for Liberation Sans ...).
std::string WindowsFaceName(const LOGFONT& lf, const FaceInfo& face);
// Families to enumerate: the platform's names first, then the installed ones.
std::vector<std::string> FamilyNames();

// Unicode of a character byte in the font's encoding (1252 or Symbol).
char32_t CharToUnicode(uint8_t c, bool symbol);

struct Glyph {
  int left = 0, top = 0;  // bitmap origin relative to the pen, y up
  int width = 0, rows = 0, pitch = 0;
  std::vector<uint8_t> bits;  // 1 bit per pixel, MSB first
};

// A face at one device size: metrics and advances, shared by every angle.
struct SizedFace {
  ~SizedFace();
  FT_Face face = nullptr;
  FaceInfo info;
  int em = 0;
  bool symbol = false;
  bool synth_bold = false, synth_italic = false;
  TEXTMETRIC tm{};
  std::array<int, 256> advances{};
  int underline_pos = 0, underline_thickness = 1;
};

class FontInstance {
 public:
  // cell > 0: the font was asked for by cell height, which its metrics keep exactly.
  static std::shared_ptr<FontInstance> Get(const LOGFONT& lf, int em, int width, double angle, int cell = 0);

  FT_Face face() const { return sized_->face; }
  const TEXTMETRIC& metrics() const { return sized_->tm; }
  int advance(uint8_t c) const { return sized_->advances[c]; }
  const Glyph& glyph(uint8_t c);
  int em() const { return sized_->em; }
  bool symbol() const { return sized_->symbol; }
  int underline_pos() const { return sized_->underline_pos; }
  int underline_thickness() const { return sized_->underline_thickness; }
  const FaceInfo& info() const { return sized_->info; }
  FT_UInt GlyphIndex(uint8_t c) const;

 private:
  FontInstance() = default;
  std::shared_ptr<SizedFace> sized_;
  double angle_ = 0;
  std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The instance for the DC's selected font, at its device size and direction.
std::shared_ptr<FontInstance> DcFont(Dc& dc);
// Device direction of the baseline (unit vector) for the DC's font.
void BaselineDirection(const Dc& dc, double* dx, double* dy);

FT_Library FreeType();

}  // namespace win::gdi
