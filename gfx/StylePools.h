// The pools that attribute blocks name by index: line styles, fill styles,
// pictures and fonts. A document owns them and lends them to the drawing
// layer, which needs nothing else of it.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "win/gdi.h"

class LineStylePool;
class FillStylePool;

// One picture of the picture list (a memory-only record).
struct PictureRecord {
  HMETAFILE metafile;
  int32_t left, top, right, bottom;  // in its own units, y up
  uint16_t unitsPerInch;
  uint32_t size;
};

// One font of the font list.
#pragma pack(push, 1)
struct FontEntry {
  uint32_t color;
  FontRecord font;
};
#pragma pack(pop)
static_assert(sizeof(FontEntry) == 54);

struct StylePools {
  LineStylePool* lineStyles = nullptr;
  FillStylePool* fillStyles = nullptr;
  HGLOBAL pictures;  // HandleList of PictureRecord blocks
  HGLOBAL fonts;     // HandleList of FontEntry blocks
};

// Picture `index`: 1, or 0 when there is none.
int StylePoolPicture(const StylePools* pools, int index, PictureRecord* out);
// Font `index` with its colour, asking for TrueType outlines: 1; 0 with the
// program's default font and colour 0 when there is none.
int StylePoolFont(const StylePools* pools, int index, FontRecord* font, COLORREF* color);
