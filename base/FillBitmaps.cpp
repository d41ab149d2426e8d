/*
 * Keeps one process-wide table of bitmaps that are loaded by numbered resource name, looked up by
 * pattern and deleted together.
 */
#include "base/FillBitmaps.h"

#include <cstdio>

HBITMAP* AppFillBitmaps() {
  static HBITMAP table[kFillBitmapSlots];
  return table;
}

int LoadFillBitmaps() {
  HBITMAP* table = AppFillBitmaps();
  int n = 0;
  for (; n < kFillBitmapSlots; ++n) {
    // A filled slot is kept and counted, so a repeated call does not overwrite a live handle.
    if (table[n]) continue;
    char name[16];
    std::snprintf(name, sizeof name, "fill%d", n);
    table[n] = LoadBitmap(HINSTANCE(), name);
    if (!table[n]) break;
  }
  return n;
}

void FreeFillBitmaps() {
  HBITMAP* table = AppFillBitmaps();
  for (int i = 0; i < kFillBitmapSlots; ++i)
    if (table[i]) {
      DeleteObject(table[i]);
      // An emptied slot cannot be deleted twice and can be loaded again.
      table[i] = HBITMAP();
    }
}

HBITMAP FillBitmap(int pattern) {
  if (pattern < 0 || pattern >= kFillBitmapSlots) return HBITMAP();
  return AppFillBitmaps()[pattern];
}
