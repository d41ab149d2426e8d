// The display resolution, the current view's zoom and the mapping last set on
// the output through the tracked setters, which the drawing layer reads where
// the output cannot convert coordinates itself (a metafile).
#pragma once

#include <cstdint>

#include "win/gdi.h"

// LOGPIXELSX / LOGPIXELSY of the display, read once at start-up.
struct DisplayResolution {
  int16_t x = 96, y = 96;
};
DisplayResolution& AppDisplayResolution();
// Reads the display's resolution into AppDisplayResolution.
void ReadDisplayResolution();

struct CurrentViewValues {
  int16_t zoomNum = 1, zoomDen = 1;
  int32_t originX = 0, originY = 0;
};
CurrentViewValues& AppCurrentView();
void SetCurrentViewValues(int16_t zoomNum, int16_t zoomDen, int32_t originY, int32_t originX);

struct TrackedMapping {
  int16_t viewportOrgX = 0, viewportOrgY = 0;
  int16_t viewportExtX = 1, viewportExtY = 1;
  int32_t windowOrgX = 0, windowOrgY = 0;
  int32_t windowExtX = 1, windowExtY = 1;
};
TrackedMapping& AppTrackedMapping();

void SetViewportOrgTracked(HDC hdc, int x, int y);
void SetViewportExtTracked(HDC hdc, int x, int y);
void SetWindowOrgTracked(HDC hdc, int32_t x, int32_t y);
void SetWindowExtTracked(HDC hdc, int32_t x, int32_t y);

// MM_ANISOTROPIC at 100 %: twips with y up.
void SetUnzoomedMapping(HDC hdc);

// The current view's mapping: twips at the view's zoom with y up, the window
// origin at the view origin. Tracked: through the tracked setters. Answers
// the previous mapping mode.
int SetViewMapping(HDC hdc, bool tracked);
// A page point to device units with a zoom pair (low word over high word)
// and an origin, in 16-bit arithmetic; either output may be null.
void PageToDeviceXY(int32_t x, int32_t y, int16_t* outX, int16_t* outY, uint32_t zoom, int32_t originY,
                    int32_t originX);
