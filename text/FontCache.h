// The font cache of a story: font and colour pairs, each with the font made
// from it and its metrics on the story's measuring context. Runs name an
// entry by a one-byte index, so a cache holds at most 256 entries.
#pragma once

#include <cstdint>

#include "text/HugeArray.h"
#include "win/gdi.h"

constexpr int kMaxCachedFonts = 256;
constexpr uint8_t kFontMetricsFilled = 0x01;

struct FontCacheEntry {
  uint8_t flags;          // kFontMetricsFilled
  HFONT font;             // made from the validated copy of the requested font
  uint32_t color;         // COLORREF of text in this font
  TEXTMETRIC metrics;     // on the story's measuring context
  LOGFONT requested;      // as asked for: the lookup key with the colour
  HGDIOBJ second;         // deleted with the entry when set
};

class CFontCache : public CHugeArray {
 public:
  ~CFontCache() override;
};

FontCacheEntry* FontCacheAt(int index, CFontCache* cache);
void FreeFontCache(CFontCache* cache);
// The entry for this font and colour, made when absent; -1 when it cannot be
// added (out of memory, or all 256 indexes in use).
int AddFontToCache(const LOGFONT* font, uint32_t color, CFontCache* cache);
int FindCachedFont(const LOGFONT* font, uint32_t color, CFontCache* cache);
// Replaces a face that the output device cannot use by "Arial".
void ValidateFontFace(LOGFONT* font);
