/*
 * Fills the text records with their defaults. Each routine zeroes the whole record first and then
 * sets the fields that differ from zero, so reserved bytes and the tail of the face name hold no
 * stray data when a record is stored.
 */
#include "base/FontRecord.h"

#include <cstring>

namespace {

constexpr int16_t kSymbolFontHeight = 360;

}  // namespace

void InitDefaultFont(FontRecord* font) {
  std::memset(font, 0, sizeof *font);
  font->lfHeight = kDefaultFontHeight;
  font->lfWeight = FW_BOLD;
  font->lfOutPrecision = OUT_TT_ONLY_PRECIS;
  font->lfQuality = PROOF_QUALITY;
  font->lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(font->lfFaceName, "Arial");
}

void InitSymbolFont(FontRecord* font) {
  std::memset(font, 0, sizeof *font);
  font->lfHeight = kSymbolFontHeight;
  font->lfWeight = FW_BOLD;
  font->lfCharSet = SYMBOL_CHARSET;
  font->lfQuality = PROOF_QUALITY;
  font->lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
  std::strcpy(font->lfFaceName, "Symbol");
}

void InitParagraphLayout(ParagraphLayout* layout) {
  std::memset(layout, 0, sizeof *layout);
  // The spacing equals the default font's height, so the two defaults change together.
  layout->lineSpacing = kDefaultFontHeight;
  layout->autoFlag = 1;
}

void InitCharFormat(ParagraphLayout* format) { InitParagraphLayout(format); }

void InitTextColorRecord(CharFormat* format) { std::memset(format, 0, sizeof *format); }

void InitParagraphFormat(ParagraphFormat* format) {
  std::memset(format, 0, sizeof *format);
  format->defaultFlag = 1;
  // Stop i lies at 720 * (i + 1): 720, 1440 and so on to 11520, while tabCount stays 0.
  for (int i = 0; i < kTabStops; ++i) format->tabPos[i] = static_cast<int16_t>(kDefaultTabStep * (i + 1));
}
