/*
 * Saves a part of the screen as a PNG through cairo, which reads the screen's own pixels in place.
 * The whole-screen form passes the full rectangle to the other one.
 */
#include <cairo.h>

#include <algorithm>

#include "win/display/Display.h"
#include "win/gdi/Screen.h"

namespace win::display {

bool WriteScreenPng(const std::string& path, const RECT& area) {
  auto s = gdi::Screen();
  // Clips to the screen: left -10 and right 50 give columns 0 to 49. An area wholly outside ends
  // up empty and answers false.
  RECT r{std::max(0, area.left), std::max(0, area.top), std::min(s.width, area.right),
         std::min(s.height, area.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return false;
  auto* base = reinterpret_cast<unsigned char*>(s.pixels) + static_cast<size_t>(r.top) * s.stride + r.left * 4;
  // The stride stays that of the full screen, so each row of a narrower area starts in the right
  // place.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(base, CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top, s.stride);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WriteScreenPng(const std::string& path) {
  auto s = gdi::Screen();
  return WriteScreenPng(path, RECT{0, 0, s.width, s.height});
}

}  // namespace win::display
