/*
 * Finds a line style whose settings match a request, or appends a new one, and returns its index,
 * so that equal requests share one style. The preset lookup matches on preset and colour index;
 * the other lookups compare the settings themselves. Each of them gives -1 when a new style cannot
 * be allocated. The pool takes its resolution from the display when constructed, and a later
 * change of scale is passed on to the styles it holds.
 */
#include "gfx/LineStylePool.h"

#include <algorithm>

#include "gfx/BorderStyles.h"
#include "gfx/DashMasks.h"
#include "gfx/DisplayIC.h"

LineStylePool::LineStylePool() { StylePoolInit(this); }

int LineStylePool::AddRecord(const LineStyleRecord& record) { return LineStylePoolAddRecord(record, this); }

void StylePoolInit(LineStylePool* pool) {
  int x, y;
  DisplayLogPixels(&x, &y);
  pool->resX = static_cast<int16_t>(x);
  pool->resY = static_cast<int16_t>(y);
}

namespace {

bool SameFields(const LineStyle& s, uint8_t dashMask, uint8_t crossMask, int width, int period, COLORREF color,
                COLORREF secondColor, int gaps, int cap, int join, int dashMode) {
  return s.dashMask == dashMask && s.crossMask == crossMask && s.width == width && s.period == period &&
         s.color == color && s.secondColor == secondColor && s.transparentGaps == gaps && s.cap == cap &&
         s.join == join && s.dashMode == dashMode;
}

}  // namespace

// The resolution is used only for a style made here. A match is returned at whatever scale it
// already has.
int LineStylePoolFindOrAddPreset(int preset, int colorIndex, int resX, int resY, LineStylePool* pool) {
  const int found = pool->Find([&](const LineStyle& s) { return s.presetId == preset && s.variant == colorIndex; });
  if (found >= 0) return found;
  LineStyle* s = NewLineStyle();
  if (!s) return -1;
  LineStyleFromBorderPreset(preset, colorIndex, resX, resY, s);
  return pool->Append(s);
}

int LineStylePoolFindOrAdd(int lineCount, int penStyle, int width, COLORREF color, LineStylePool* pool) {
  uint8_t cross = 0x80;
  int period = 1;
  if (lineCount <= 0) {
    penStyle = 5;
    cross = 0;
  } else {
    cross = 0xAA;
    // One step for each line and each gap between two: lineCount 3 gives 2 * 3 - 1 = 5. From
    // lineCount 17 on (33) the period is cut to 32 by the call below.
    period = 2 * lineCount - 1;
  }
  return LineStylePoolFindOrAddExplicit(DashMaskForPenStyle(penStyle), cross, width, period, color,
                                        RGB(255, 255, 255), 1, 2, 2, 1, pool->resX, pool->resY, pool);
}

int LineStylePoolFindOrAddExplicit(uint8_t dashMask, uint8_t crossMask, int width, int period, COLORREF color,
                                   COLORREF secondColor, int gaps, int cap, int join, int dashMode, int resX,
                                   int resY, LineStylePool* pool) {
  // An unclamped 40 would never equal the stored 32, so each call would append another copy.
  period = std::clamp(period, 1, 32);  // as the style will keep it
  const int found = pool->Find([&](const LineStyle& s) {
    return SameFields(s, dashMask, crossMask, width, period, color, secondColor, gaps, cap, join, dashMode);
  });
  if (found >= 0) return found;
  LineStyle* s = NewLineStyle();
  if (!s) return -1;
  LineStyleInit(dashMask, crossMask, width, period, color, secondColor, gaps, cap, join, dashMode, resX, resY, s);
  return pool->Append(s);
}

int LineStylePoolAddRecord(const LineStyleRecord& r, LineStylePool* pool) {
  if (!pool) return -1;
  // Compared as they will read back: the period and width as a style keeps them.
  LineStyle probe;
  // The record is converted twice: into this local for the comparison, then into an allocated
  // style only when nothing matched. A repeated record therefore costs no allocation.
  LineStyleFromRecord(r, &probe);
  const int found = pool->Find([&](const LineStyle& s) {
    return SameFields(s, probe.dashMask, probe.crossMask, probe.width, probe.period, probe.color, probe.secondColor,
                      probe.transparentGaps, probe.cap, probe.join, probe.dashMode);
  });
  if (found >= 0) return found;
  LineStyle* s = NewLineStyle();
  if (!s) return -1;
  LineStyleFromRecord(r, s);
  return pool->Append(s);
}

void LineStylePoolSetScale(int resX, int resY, LineStylePool* pool) {
  pool->resX = static_cast<int16_t>(resX);
  pool->resY = static_cast<int16_t>(resY);
  // Slots may be empty, so each pointer is tested before use.
  for (int i = 0; i < pool->Count(); ++i)
    if (LineStyle* s = pool->At(i)) LineStyleSetScale(resX, resY, s);
}

void LineStylePoolFreePens(LineStylePool* pool) {
  for (int i = 0; i < pool->Count(); ++i)
    if (LineStyle* s = pool->At(i)) LineStyleFreeTools(s);
}

void LineStylePoolClear(LineStylePool* pool) {
  if (pool) pool->Clear();
}

int WriteLineStylePool(StyleStreamWrite write, void* stream, long* size, int flags, const LineStylePool* pool) {
  return WriteStylePool<LineStyleRecord>(write, stream, size, flags, pool, LineStyleToRecord);
}
