// Device-independent bitmaps: parsing and writing the packed form (header,
// colour table, bottom-up rows aligned to 32 bits) and BMP files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "win/gdi.h"
#include "win/gdi/Surface.h"

namespace win::gdi {

struct DibView {
  int width = 0, height = 0;  // height > 0
  bool top_down = false;
  int bpp = 0;
  std::vector<uint32_t> colors;  // pixel values of the colour table
  const uint8_t* bits = nullptr;
  int stride = 0;
  uint32_t Pixel(int x, int y) const;  // y from the top
};

// Reads the header and colour table of a packed DIB whose bits follow the
// table (bits == null) or lie elsewhere; checks every size against `size`.
bool ParseDibHeader(const uint8_t* data, size_t size, DibView* out, size_t* header_bytes);
// Attaches the bits and checks they are all there.
bool AttachDibBits(DibView& view, const uint8_t* bits, size_t size, int lines);

// A bitmap from a packed DIB: monochrome for a 1-bit DIB, colour otherwise.
HBITMAP BitmapFromPackedDib(std::span<const uint8_t> dib);
HBITMAP BitmapFromBmpFile(std::span<const uint8_t> file);
// A BMP file of a bitmap at 1, 4, 8 or 24 bits per pixel.
std::vector<uint8_t> BmpFileFromBitmap(HBITMAP bitmap, int bpp);

}  // namespace win::gdi
