/*
 * Creates bitmaps and copies raw pixel bytes into and out of them. Each creation call ends in
 * NewBitmap, which allocates the surface at the storage depth it is given and keeps the reported
 * depth apart from it. CreateBitmap makes the object first, then finds it again by its handle to
 * fill in the pixels, through SetBitmapBits where the caller's layout can be copied as it stands.
 */
#include "win/gdi/Bitmaps.h"

#include <cstring>

#include "win/gdi/Dc.h"

using namespace win::gdi;

namespace win::gdi {

HBITMAP NewBitmap(int width, int height, int bpp, int reported) {
  // The product is taken in 64 bits because 65536 by 65536 would overflow an int. 16384 by 8192 is
  // exactly the limit and still passes.
  if (width < 1 || height < 1 || int64_t{width} * height > kMaxBitmapPixels) return HBITMAP();
  auto b = std::make_unique<BitmapObject>();
  b->surface.Allocate(width, height, bpp);
  b->bits_pixel = reported;
  return HBITMAP(AddObject(std::move(b)));
}

}  // namespace win::gdi

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  if (planes == 0 || bits_per_pixel == 0) return HBITMAP();
  bool mono = planes == 1 && bits_per_pixel == 1;
  // Tested before NewBitmap, which would refuse a zero size.
  if (width == 0 || height == 0) return NewBitmap(1, 1, 1, 1);
  HBITMAP h = NewBitmap(width, height, mono ? 1 : 32, static_cast<int>(planes * bits_per_pixel));
  if (h && bits) {
    // Device-dependent bits: monochrome rows aligned to 16 bits, colour 32-bit rows.
    BitmapObject* b = FindBitmap(h);
    if (mono || bits_per_pixel * planes == 32) {
      SetBitmapBits(h, static_cast<DWORD>(b->surface.store.size()), bits);
    } else if (bits_per_pixel * planes == 24) {
      const auto* src = static_cast<const uint8_t*>(bits);
      // Rows are padded to an even number of bytes: 5 pixels take 15 bytes, so the stride is 16.
      int stride = ((width * 3 + 1) / 2) * 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = src + static_cast<ptrdiff_t>(y) * stride + x * 3;
          b->surface.Put(x, y, (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]);
        }
    }
  }
  return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return HBITMAP();
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  Dc* dc = FindDc(hdc);
  if (!dc || width < 0 || height < 0) return HBITMAP();
  if (width == 0 || height == 0) return NewBitmap(1, 1, 1, 1);
  // A memory DC holding a monochrome bitmap makes monochrome bitmaps.
  bool mono = dc->caps.bitspixel == 1 || (dc->kind == DcKind::Memory && dc->surface && dc->surface->Mono());
  // Colour pixels are stored at 32 bits whatever depth the device reports.
  return NewBitmap(width, height, mono ? 1 : 32, mono ? 1 : dc->caps.bitspixel);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) { return CreateCompatibleBitmap(hdc, width, height); }

LONG GetBitmapBits(HBITMAP bm, LONG bytes, void* out) {
  BitmapObject* b = FindBitmap(bm);
  if (!b || bytes < 0) return 0;
  // A request past the end is cut to the stored size. With a null buffer nothing is copied and
  // that count is still returned.
  LONG n = std::min<LONG>(bytes, static_cast<LONG>(b->surface.store.size()));
  if (out) std::memcpy(out, b->surface.bits, static_cast<size_t>(n));
  return n;
}

LONG SetBitmapBits(HBITMAP bm, DWORD bytes, const void* bits) {
  BitmapObject* b = FindBitmap(bm);
  if (!b || !bits) return 0;
  LONG n = static_cast<LONG>(std::min<size_t>(bytes, b->surface.store.size()));
  std::memcpy(b->surface.bits, bits, static_cast<size_t>(n));
  // Colour-to-monochrome blits compare whole 32-bit words with the key, so a stray top byte would
  // stop a pixel matching.
  if (!b->surface.Mono()) {
    // Colour pixels keep their unused top byte clear.
    for (size_t i = 3; i < static_cast<size_t>(n); i += 4) b->surface.bits[i] = 0;
  }
  return n;
}
