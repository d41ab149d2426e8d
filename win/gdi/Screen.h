// The one screen surface and the DCs that draw on it, for the window system
// and the display backends.
#pragma once

#include <functional>

#include "win/gdi.h"
#include "win/gdi/Region.h"

namespace win::gdi {

struct ScreenBits {
  uint32_t* pixels;  // xRGB, row by row
  int stride;        // bytes per row
  int width;
  int height;
};

// The screen bitmap the layer owns (1024 x 768 until resized).
ScreenBits Screen();
// Resizes the screen; the content is kept where it overlaps, the rest black.
void ResizeScreen(int width, int height);

// A DC drawing on the screen with logical (0, 0) at `device_origin` (screen
// pixels), clipped to `visible` (screen pixels). ReleaseDC or DeleteDC frees it.
HDC CreateScreenDC(POINT device_origin, const Region& visible);
void SetScreenDCVisible(HDC hdc, POINT device_origin, const Region& visible);
bool IsScreenDC(HDC hdc);

// Called with the screen rectangle each drawing call touched.
void SetScreenDirtyHook(std::function<void(const RECT&)> hook);

// HRGN conversions: a copy of the region's pixels, and a new HRGN (0 on failure).
bool RegionOf(HRGN rgn, Region* out);
HRGN MakeHrgn(const Region& region);
// Replaces the content of an existing HRGN; false for a stale handle.
bool SetHrgn(HRGN rgn, const Region& region);

}  // namespace win::gdi
