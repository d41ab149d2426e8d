// Block transfers between surfaces, shared by the blits and the DIB calls.
#pragma once

#include "win/gdi/Dc.h"

namespace win::gdi {

// Source pixels as the destination sees them.
struct SourceView {
  const Surface* surface = nullptr;
  int mode = 0;  // 0 as is, 1 mono onto colour, 2 colour onto mono, 3 nearest of black and white
  uint32_t fg = 0, bg = kWhite;  // mode 1: 0 bits and 1 bits
  uint32_t key = kWhite;         // mode 2: this colour becomes 1
  uint32_t At(int x, int y) const {
    uint32_t v = surface->Get(x, y);
    if (mode == 1) return v ? bg : fg;
    if (mode == 2) return v == key ? kWhite : 0;
    if (mode == 3) return MonoOf(v);
    return v;
  }
};

// Transfers the device rectangle `dst` of the DC from `src` (its rectangle
// `sr` in source surface pixels; null for pattern-only operations).
void Transfer(Dc& dc, RECT dst, const SourceView* src, RECT sr, bool flip_x, bool flip_y, unsigned code);

}  // namespace win::gdi
