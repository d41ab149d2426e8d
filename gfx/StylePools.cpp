/*
 * Copies pictures and fonts, found by index, into the caller's records, so that no pointer into a
 * list block gets out.
 */
#include "gfx/StylePools.h"

#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {
constexpr uint8_t kTrueTypePrecision = 4;
}  // namespace

int StylePoolPicture(const StylePools* pools, int index, PictureRecord* out) {
  // Null pools or a negative index never reach the list.
  HGLOBAL block = pools && index >= 0 ? HandleListNth(pools->pictures, index) : HGLOBAL();
  DataLock<PictureRecord> p(block);
  if (!p) return 0;
  *out = *p;
  return 1;
}

int StylePoolFont(const StylePools* pools, int index, FontRecord* font, COLORREF* color) {
  HGLOBAL block = pools && index >= 0 ? HandleListNth(pools->fonts, index) : HGLOBAL();
  DataLock<FontEntry> entry(block);
  if (!entry) {
    if (font) InitDefaultFont(font);
    if (color) *color = 0;
    return 0;
  }
  if (font) {
    *font = entry->font;
    // Only the caller's copy changes; the stored entry keeps its own precision.
    font->lfOutPrecision = kTrueTypePrecision;
  }
  if (color) *color = entry->color;
  return 1;
}
