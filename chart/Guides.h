// The guide lines and the snap grid of a chart document: whether they are
// on, the guide point (kept as two 16-bit page coordinates), the snap step,
// the XOR guide lines, and snapping a pointer position to both.
#pragma once

#include <cstdint>

#include "win/user.h"

class ChartDoc;

// The distance in twips within which a coordinate snaps to a guide line.
constexpr int kGuideSnapDistance = 288;
// The snap step a new snapping starts with, in twips.
constexpr int kSnapStep = 144;

// Option bit 4; 0 for a null document.
int DocGuidesShown(const ChartDoc* doc);
// Shows or hides the guides; shown, they start at the centre of the window.
// 0 for a null document.
int DocToggleGuides(ChartDoc* doc);
// Turning snapping on sets the step to 144 twips; 0 for a null document.
int DocToggleSnapToGrid(ChartDoc* doc);
// Stores x (mask bit 0) and/or y (mask bit 1) of the guide point: the low
// 16 bits of each.
void DocSetGuidePoint(ChartDoc* doc, int x, int y, int mask);
// The guide point in page twips, or with `device` in device pixels of the
// chart window at the document's view; 0 for a null document.
int DocGetGuidePoint(ChartDoc* doc, int* x, int* y, bool device);
// 1 and the step when snapping is on, else 0.
int DocGetSnapStep(const ChartDoc* doc, int* step);
// A coordinate rounded to the nearest multiple of the step, halves away
// from zero.
int32_t SnapToStep(int32_t v, int32_t step);
// Guide lines across the window's client area: a vertical one at device x
// (mask bit 0) and a horizontal one at device y (mask bit 1), in XOR, so
// that drawing them twice restores the screen. A null DC uses the window's.
void DrawGuideLines(HDC dc, HWND window, int x, int y, int mask);

// The device point snapped to the guides (within 288 twips) and, what did
// not snap to a guide, to the grid. Either output may be null.
void SnapDevicePoint(ChartDoc* doc, POINT device, POINT* out_device, POINT* out_page);
// The same on the left-top and the right-bottom corner.
void SnapRect(ChartDoc* doc, const RECT& device, RECT* out_device, RECT* out_page);
