/*
 * Writes the pixels of a bitmap, a DC or the screen as a PNG through Cairo. Each save function
 * finds its surface and hands it to Write, which answers false for an empty surface or a failed
 * write.
 */
#include "win/test/Png.h"

#include <cairo.h>

#include "win/gdi/Dc.h"
#include "win/gdi/Screen.h"

namespace win::test {
namespace {

bool Write(const gdi::Surface& s, const std::string& path) {
  if (s.width < 1 || s.height < 1) return false;
  gdi::Surface copy;
  const gdi::Surface* src = &s;
  // Cairo is given 32-bit rows below, so a mono surface is first expanded into a copy.
  if (s.Mono()) {
    copy.Allocate(s.width, s.height, 32);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) copy.Put(x, y, s.Get(x, y));
    src = &copy;
  }
  // Our colour rows are Cairo's RGB24 layout.
  cairo_surface_t* cs = cairo_image_surface_create_for_data(src->bits, CAIRO_FORMAT_RGB24, src->width, src->height,
                                                            src->stride);
  bool ok = cairo_surface_write_to_png(cs, path.c_str()) == CAIRO_STATUS_SUCCESS;
  // Cairo only borrowed the pixels; this frees its own surface object and leaves them alone.
  cairo_surface_destroy(cs);
  return ok;
}

}  // namespace

bool SaveBitmapPng(HBITMAP bitmap, const std::string& path) {
  gdi::BitmapObject* b = gdi::FindBitmap(bitmap);
  return b && Write(b->surface, path);
}

bool SaveDcPng(HDC hdc, const std::string& path) {
  gdi::Dc* dc = gdi::FindDc(hdc);
  return dc && dc->surface && Write(*dc->surface, path);
}

bool SaveScreenPng(const std::string& path) {
  gdi::ScreenBits s = gdi::Screen();
  gdi::Surface view;
  view.width = s.width, view.height = s.height, view.stride = s.stride, view.bpp = 32;
  view.bits = reinterpret_cast<uint8_t*>(s.pixels);
  return Write(view, path);
}

}  // namespace win::test
