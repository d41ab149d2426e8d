// A chart document's view on the display: its zoom and origin made the
// current view, page points to device points and back at them, and the
// printable area of its page.
#pragma once

#include <cstdint>

#include "win/gdi.h"

class ChartDoc;

// Copies the document's zoom pair and view origin into the current view; 0
// for a null document.
int SetCurrentView(const ChartDoc* doc);

// 16-bit page points to device points in place with the document's zoom and
// origin, and back; 0 for a null document.
int PageToDevicePoints(const ChartDoc* doc, POINT16* points, int count);
int DevicePointsToPage(const ChartDoc* doc, POINT16* points, int count);
// A device point to page twips without narrowing to 16 bits.
int DevicePointToPage32(const ChartDoc* doc, POINT device, POINT* page);
int ViewPageToDevice(const ChartDoc* doc, int32_t x, int32_t y, int16_t* outX, int16_t* outY);

// The printable area in page twips, y downward negative, and the same on the
// device; 0 for a null document.
int GetPageAreaRect(const ChartDoc* doc, RECT* out);
int GetPageDeviceRect(const ChartDoc* doc, RECT* out);
