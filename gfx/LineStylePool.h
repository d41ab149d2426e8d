// The document's pool of line styles. Attribute blocks name a style by its
// index; styles are shared, so they are found or added, never edited in place.
#pragma once

#include <cstdint>

#include "gfx/LineStyle.h"
#include "win/classlib/PtrArray.h"

// Attribute blocks hold a style index in a byte: a pool holds at most 256
// styles, and a find-or-add that would need a 257th answers -1.
constexpr int kMaxPoolEntries = 256;

class LineStylePool {
 public:
  LineStylePool();
  ~LineStylePool();
  LineStylePool(const LineStylePool&) = delete;
  LineStylePool& operator=(const LineStylePool&) = delete;

  int Count() const { return styles.GetSize(); }
  LineStyle* At(int index) const { return static_cast<LineStyle*>(styles.GetAt(index)); }
  int AddRecord(const LineStyleRecord& record);
  void Clear();
  // Closes up the gap; the caller renumbers the references.
  void RemoveAt(int index);

  CPtrArray styles;  // owned LineStyle objects
  int16_t resX = 96, resY = 96;
};

// Null for a negative index or one at or above the count.
LineStyle* GetArrayElement(int index, const LineStylePool* pool);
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
using StyleStreamWrite = int (*)(void* stream, const void* buffer, long length, int flags);
int WriteLineStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const LineStylePool* pool);
