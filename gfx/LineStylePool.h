// The document's pool of line styles. Attribute blocks name a style by its
// index; styles are shared, so they are found or added, never edited in place.
#pragma once

#include <cstdint>

#include "gfx/LineStyle.h"
#include "gfx/StylePool.h"

class LineStylePool : public StylePool<LineStyle> {
 public:
  LineStylePool();
  int AddRecord(const LineStyleRecord& record);

  int16_t resX = 96, resY = 96;
};

void StylePoolInit(LineStylePool* pool);
int LineStylePoolFindOrAddPreset(int preset, int colorIndex, int resX, int resY, LineStylePool* pool);
int LineStylePoolFindOrAdd(int lineCount, int penStyle, int width, COLORREF color, LineStylePool* pool);
int LineStylePoolFindOrAddExplicit(uint8_t dashMask, uint8_t crossMask, int width, int period, COLORREF color,
                                   COLORREF secondColor, int transparentGaps, int cap, int join, int dashMode,
                                   int resX, int resY, LineStylePool* pool);
int LineStylePoolAddRecord(const LineStyleRecord& record, LineStylePool* pool);
void LineStylePoolSetScale(int resX, int resY, LineStylePool* pool);
void LineStylePoolFreePens(LineStylePool* pool);
void LineStylePoolClear(LineStylePool* pool);

// Writes one 32-byte record per style; 0 at the first failed write.
int WriteLineStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const LineStylePool* pool);
