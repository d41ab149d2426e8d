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
// The display's information context the conversions below run on, made at
// start-up and deleted at exit by the application, which alone sets it;
// without one each conversion makes its own.
HDC AppDisplayIC();
void SetDisplayIC(HDC ic);

struct CurrentViewValues {
  int16_t zoomNum = 1, zoomDen = 1;
  int32_t originX = 0, originY = 0;
};
CurrentViewValues& AppCurrentView();
void SetCurrentViewValues(int16_t zoomNum, int16_t zoomDen, int32_t originY, int32_t originX);

struct TrackedMapping {
  int mapMode = MM_TEXT;
  int16_t viewportOrgX = 0, viewportOrgY = 0;
  int16_t viewportExtX = 1, viewportExtY = 1;
  int32_t windowOrgX = 0, windowOrgY = 0;
  int32_t windowExtX = 1, windowExtY = 1;
};
TrackedMapping& AppTrackedMapping();

// The DC the page drawing draws on, whose mapping is tracked, and the printer
// DC of the page being printed; null when there is none.
HDC& AppCurrentDrawDC();
HDC& AppCurrentPrinterDC();

int SetMapModeTracked(HDC hdc, int mode);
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

// Conversions on the display's information context, under the current view's
// mapping (zoomed) or the 100 % mapping; the context's own mapping is kept.
// LogicalToDeviceRect uses the printer DC unchanged while a page is printed.
void DeviceToLogicalRect(RECT* r, bool zoomed);
void LogicalToDeviceRect(RECT* r, bool zoomed);
void DeviceToLogicalXY(int x, int y, int* outX, int* outY, bool zoomed);
void DeviceToLogicalPoint(int x, int y, POINT* out, bool zoomed);
void LogicalToDeviceXY(int x, int y, int* outX, int* outY, bool zoomed);
void LogicalToDevicePoint(int x, int y, POINT* out, bool zoomed);

// Display pixels per inch at a zoom pair (low word over high word), each at
// least 1 so that a tiny zoom still divides.
void ZoomedPixelsPerInch(uint32_t zoom, int* sx, int* sy);
// Device units to page twips in 32 bits; either output may be null.
void DeviceToPageTwips(int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t zoom, int32_t originY,
                       int32_t originX);

// The page length that the unit segment of the current 3-D view covers on the
// device, divided into `length`.
void ProjectedLengthToWorld(double* out, double length);
