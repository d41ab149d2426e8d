// Solid one-pixel lines: the pixels WalkLine gives, clipped once per line and
// written straight into the surface rows where the clip is one box.
#pragma once

#include "win/gdi/Raster.h"

namespace win::gdi {

// The pixels from a to b (b left out), in device pixels, through the ROP.
void SolidCosmeticLine(Painter& p, uint32_t color, POINT a, POINT b);

// A one-pixel dash pattern along the same pixels: step i takes bit 31 of
// the mask turned left by phase + i, `on` where it is set, `off` where it is
// clear (nothing there with transparent gaps), through the painter's ROP.
struct DashInk {
  uint32_t mask;
  int64_t phase;
  uint32_t on, off;
  bool transparentGaps;
};
void DashedCosmeticLine(Painter& p, const DashInk& ink, POINT a, POINT b);

}  // namespace win::gdi
