#pragma once

#include "win/gdi/Objects.h"

namespace win::gdi {

// A new bitmap of the given size (1 or 32 bits per pixel); 0 when too large.
HBITMAP NewBitmap(int width, int height, int bpp, int bits_pixel_reported);
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 27;

}  // namespace win::gdi
