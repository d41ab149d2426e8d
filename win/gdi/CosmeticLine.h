// Solid one-pixel lines: the pixels WalkLine gives, clipped once per line and
// written straight into the surface rows where the clip is one box.
#pragma once

#include "win/gdi/Raster.h"

namespace win::gdi {

// The pixels from a to b (b left out), in device pixels, through the ROP.
void SolidCosmeticLine(Painter& p, uint32_t color, POINT a, POINT b);

}  // namespace win::gdi
