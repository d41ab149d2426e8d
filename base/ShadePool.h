// Cell shades: monochrome patterns cut from the shade strip (bitmap 6),
// painted in two of the sixteen named colours.
#pragma once

#include <cstdint>

#include "win/classlib/Object.h"
#include "win/classlib/PtrArray.h"
#include "win/gdi.h"

class ShadeEntry : public CObject {
 public:
  ShadeEntry() = default;
  ~ShadeEntry() override;
  ShadeEntry(const ShadeEntry&) = delete;
  ShadeEntry& operator=(const ShadeEntry&) = delete;

  HBRUSH brush;
  int16_t pattern = 0;  // 0-13
  int16_t foreIndex = 0, backIndex = 0;
  COLORREF foreColor = 0, backColor = 0;
  int16_t bkMode = OPAQUE;
};

class ShadePool {
 public:
  ShadePool() = default;
  ~ShadePool();
  ShadePool(const ShadePool&) = delete;
  ShadePool& operator=(const ShadePool&) = delete;
  CPtrArray entries;  // owned ShadeEntry objects
};

constexpr int kShadePatterns = 14;

void ShadeEntryInit(int pattern, int foreIndex, int backIndex, int transparent, ShadeEntry* entry);
// A pattern brush of shade `pattern`; patterns outside the strip give shade 0.
HBRUSH CreateFillPatternBrush(int pattern);
void ApplyShadeToDC(HDC hdc, const ShadeEntry* entry);
int ShadePoolFind(int pattern, int foreIndex, int backIndex, int transparent, const ShadePool* pool);
ShadeEntry* ShadePoolAt(int index, const ShadePool* pool);
int ShadePoolFindOrAdd(int pattern, int foreIndex, int backIndex, int transparent, ShadePool* pool);
void ShadePoolClear(ShadePool* pool);
