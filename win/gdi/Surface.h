// Pixel buffers: monochrome (1 bit per pixel, most significant bit first,
// rows aligned to 16 bits) and colour (32-bit xRGB). Pixel values pass
// through the raster code as 0x00RRGGBB; a monochrome pixel is 0 or 0xFFFFFF.
#pragma once

#include <cstdint>
#include <vector>

#include "win/base.h"

namespace win::gdi {

constexpr uint32_t kWhite = 0xFFFFFF;

inline uint32_t ColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF PixelToColor(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// A colour on a monochrome surface: the nearer of black and white.
inline uint32_t MonoOf(uint32_t pixel) {
  unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  return sum >= 384 ? kWhite : 0;
}

struct Surface {
  int width = 0;
  int height = 0;
  int bpp = 32;     // 1 or 32
  int stride = 0;   // bytes per row
  uint8_t* bits = nullptr;
  std::vector<uint8_t> store;  // owned pixels (empty when bits point elsewhere)

  static int StrideFor(int width, int bpp) { return bpp == 1 ? ((width + 15) / 16) * 2 : width * 4; }
  void Allocate(int w, int h, int b) {
    width = w, height = h, bpp = b, stride = StrideFor(w, b);
    store.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    bits = store.data();
  }
  bool Mono() const { return bpp == 1; }
  uint32_t* Row32(int y) const { return reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * stride); }
  uint8_t* Row(int y) const { return bits + static_cast<ptrdiff_t>(y) * stride; }

  uint32_t Get(int x, int y) const {
    if (bpp == 32) return Row32(y)[x] & 0xFFFFFF;
    return (Row(y)[x >> 3] & (0x80 >> (x & 7))) ? kWhite : 0;
  }
  void Put(int x, int y, uint32_t v) const {
    if (bpp == 32) {
      Row32(y)[x] = v & 0xFFFFFF;
      return;
    }
    uint8_t& b = Row(y)[x >> 3];
    uint8_t m = static_cast<uint8_t>(0x80 >> (x & 7));
    b = (v & 1) ? (b | m) : (b & ~m);
  }
};

}  // namespace win::gdi
