/*
 * Keeps shades, each a pattern with two colours and a background mode, so that equal requests
 * share one entry and its brush. ShadePoolFindOrAdd searches first and builds an entry only on a
 * miss; ShadePoolAt turns the index it answers into the entry, which ApplyShadeToDC sets on a
 * device context. The pool owns its entries, so clearing it ends the use of every index and
 * pointer handed out before.
 */
#include "base/ShadePool.h"

#include "res/graphdlg.h"
#include "base/ColorList.h"
#include "win/classlib/Exceptions.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Resources.h"
#include "win/kernel/Strings.h"

ShadeEntry::~ShadeEntry() {
  if (brush) DeleteObject(brush);
}

ShadePool::~ShadePool() { ShadePoolClear(this); }

HBRUSH CreateFillPatternBrush(int pattern) {
  if (pattern < 0 || pattern >= kShadePatterns) pattern = 0;
  HBITMAP strip = LoadBitmap(HINSTANCE(), MAKEINTRESOURCE(IDB_SHADES));
  if (!strip) return HBRUSH();
  BITMAP info{};
  GetObject(strip, sizeof info, &info);
  uint8_t bits[8 * 16] = {};
  HBRUSH brush;
  // The strip must hold 14 cells of 8 pixels side by side, 112 in all. The limit of 16 bytes a row
  // keeps eight rows within the 128 bytes of bits.
  if (info.bmWidth >= 8 * kShadePatterns && info.bmHeight >= 8 && info.bmWidthBytes <= 16 &&
      GetBitmapBits(strip, info.bmWidthBytes * 8, bits) > 0) {
    uint16_t rows[8];
    // A byte holds the eight pixels of one cell's row, so pattern 3 takes byte 3 of each row.
    // CreateBitmap expects rows padded to 16 bits, hence the words.
    for (int r = 0; r < 8; ++r) rows[r] = bits[r * info.bmWidthBytes + pattern];
    HBITMAP cell = CreateBitmap(8, 8, 1, 1, rows);
    if (cell) {
      brush = CreatePatternBrush(cell);
      // A pattern brush does not need its bitmap once it is made.
      DeleteObject(cell);
    }
  }
  DeleteObject(strip);
  return brush;
}

void ShadeEntryInit(int pattern, int foreIndex, int backIndex, int transparent, ShadeEntry* e) {
  e->pattern = static_cast<int16_t>(pattern);
  e->foreIndex = static_cast<int16_t>(foreIndex);
  e->backIndex = static_cast<int16_t>(backIndex);
  NamedColor c{};
  GetColorEntry(foreIndex, &c);
  e->foreColor = c.color;
  GetColorEntry(backIndex, &c);
  e->backColor = c.color;
  e->bkMode = transparent ? TRANSPARENT : OPAQUE;
  if (e->brush) DeleteObject(e->brush);
  e->brush = CreateFillPatternBrush(pattern);
}

void ApplyShadeToDC(HDC hdc, const ShadeEntry* e) {
  // Without a brush, fills paint nothing. A monochrome pattern takes its colours from the context,
  // which is why the text and background colours are set as well.
  SelectObject(hdc, e->brush ? HGDIOBJ(e->brush) : GetStockObject(NULL_BRUSH));
  SetBkMode(hdc, e->bkMode);
  SetTextColor(hdc, e->foreColor);
  SetBkColor(hdc, e->backColor);
}

int ShadePoolFind(int pattern, int foreIndex, int backIndex, int transparent, const ShadePool* pool) {
  for (int i = 0; i < pool->entries.GetSize(); ++i) {
    auto* e = static_cast<ShadeEntry*>(pool->entries.GetAt(i));
    if (!e) continue;
    // Any nonzero transparent matches an entry whose mode is not OPAQUE; the flag is not itself a
    // mode value.
    bool modeMatches = transparent ? e->bkMode != OPAQUE : e->bkMode == OPAQUE;
    if (e->pattern == pattern && e->foreIndex == foreIndex && e->backIndex == backIndex && modeMatches) return i;
  }
  return -1;
}

ShadeEntry* ShadePoolAt(int index, const ShadePool* pool) {
  return static_cast<ShadeEntry*>(pool->entries.GetAt(index));
}

int ShadePoolFindOrAdd(int pattern, int foreIndex, int backIndex, int transparent, ShadePool* pool) {
  int found = ShadePoolFind(pattern, foreIndex, backIndex, transparent, pool);
  if (found >= 0) return found;
  ShadeEntry* e = nullptr;
  try {
    e = new ShadeEntry;
    ShadeEntryInit(pattern, foreIndex, backIndex, transparent, e);
    return pool->entries.Add(e);
  } catch (const CMemoryException&) {
    // The array does not own the entry until Add succeeds, so it is deleted here; -1 reports the
    // failure.
    delete e;
    return -1;
  }
}

void ShadePoolClear(ShadePool* pool) {
  for (int i = 0; i < pool->entries.GetSize(); ++i) delete static_cast<ShadeEntry*>(pool->entries.GetAt(i));
  pool->entries.RemoveAll();
}
