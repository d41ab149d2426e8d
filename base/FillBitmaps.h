// The fill-pattern bitmaps "fill0", "fill1", ... loaded at start-up.
#pragma once

#include "win/gdi.h"

constexpr int kFillBitmapSlots = 34;
// Indexed by fill pattern; 0 where no bitmap was loaded.
HBITMAP* AppFillBitmaps();
// Loads "fill%d" for 0, 1, 2 ... until one is missing; the number loaded.
int LoadFillBitmaps();
void FreeFillBitmaps();
// The bitmap of a fill pattern, 0 when there is none.
HBITMAP FillBitmap(int pattern);
