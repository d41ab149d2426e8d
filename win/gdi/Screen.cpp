/*
 * Holds the one screen surface, the DCs that draw on it and the hook told of drawing. Screen DCs
 * point at the surface itself, so a resize swaps its pixels and keeps the object in place. Changes
 * of size, origin or visible region are followed by UpdateEffective, so that clipping matches
 * them.
 */
#include "win/gdi/Screen.h"

#include <algorithm>
#include <cstring>

#include "win/gdi/Dc.h"
#include "win/gdi/Raster.h"

namespace win::gdi {
namespace {

Surface& ScreenSurface() {
  static Surface* s = [] {
    auto* surface = new Surface();
    surface->Allocate(1024, 768, 32);
    return surface;
  }();
  return *s;
}

std::function<void(const RECT&)>& DirtyHook() {
  static auto* hook = new std::function<void(const RECT&)>();
  return *hook;
}

}  // namespace

void NotifyDrawn(const Surface* surface, const RECT& rect) {
  // Drawing on other surfaces, such as memory bitmaps, is ignored, as is drawing before a hook is
  // set.
  if (surface == &ScreenSurface() && DirtyHook()) DirtyHook()(rect);
}

ScreenBits Screen() {
  Surface& s = ScreenSurface();
  return ScreenBits{reinterpret_cast<uint32_t*>(s.bits), s.stride, s.width, s.height};
}

void ResizeScreen(int width, int height) {
  if (width < 1 || height < 1) return;
  Surface& s = ScreenSurface();
  Surface n;
  n.Allocate(width, height, 32);
  int w = std::min(width, s.width), h = std::min(height, s.height);
  // Copied row by row because the strides may differ: 1024 x 768 to 1280 x 720 keeps 1024 x 720.
  for (int y = 0; y < h; ++y) std::memcpy(n.Row(y), s.Row(y), static_cast<size_t>(w) * 4);
  s.width = n.width, s.height = n.height, s.stride = n.stride;
  s.store = std::move(n.store);
  // The old pixels are gone, so pointers from an earlier Screen() call must be fetched again.
  s.bits = s.store.data();
  Dcs().ForEach([&](uint16_t, Dc& dc) {
    if (dc.surface == &s) {
      dc.caps.horzres = width;
      dc.caps.vertres = height;
      UpdateEffective(dc);
    }
  });
}

HDC CreateScreenDC(POINT device_origin, const Region& visible) {
  auto dc = std::make_unique<Dc>();
  dc->kind = DcKind::Screen;
  dc->caps = DisplayCaps();
  dc->surface = &ScreenSurface();
  dc->origin = device_origin;
  dc->visible = visible;
  return NewDc(std::move(dc));
}

void SetScreenDCVisible(HDC hdc, POINT device_origin, const Region& visible) {
  Dc* dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Screen) return;
  dc->origin = device_origin;
  dc->visible = visible;
  UpdateEffective(*dc);
}

bool IsScreenDC(HDC hdc) {
  Dc* dc = FindDc(hdc);
  return dc && dc->kind == DcKind::Screen;
}

void SetScreenDirtyHook(std::function<void(const RECT&)> hook) { DirtyHook() = std::move(hook); }

}  // namespace win::gdi
