/*
 * Fills a font record, zeroing it before three fields are set.
 */
#include "shell/FontRecord.h"

#include <cstring>

void InitDefaultFont(FontRecord* font) {
  std::memset(font, 0, sizeof *font);
  font->lfHeight = 480;
  font->lfWeight = 700;
  std::strcpy(font->lfFaceName, "Arial");
}
