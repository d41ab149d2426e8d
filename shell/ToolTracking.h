// The drawing tools and the zoom tool under the mouse: the XOR rubber band
// each tool shows while dragging, the phases of the shapes that take
// several points, the object each tool makes, and the zoom rectangle in the
// window's proportions.
#pragma once

#include "win/user.h"

// The current tool's rubber band over the band (the pointer's: the band
// rectangle); drawn twice it is gone.
void DrawRubberBand(HWND draw_window);

bool IsDrawingTool(int tool);
// While a shape collects points: an arc's or wedge's start radial, a
// Bezier's second control and end points follow the pointer.
void UpdateToolExtraPoints(POINT pointer);
// The release of a drag (or, while a shape collects points, any release)
// with a drawing tool: the object it makes. False when the shape goes on
// collecting points (nothing more to show).
bool FinishToolDrag(HWND draw_window, POINT point);
// The right button ends a shape: an arc, wedge or Bezier makes nothing, a
// poly-line or polygon is made of the points so far.
void EndShapeByRightButton(HWND draw_window);

// The in-place editor of a new caption at the device point; the tool ends.
void OpenCaptionEditor(HWND draw_window, POINT point);

int ZoomToolDown(HWND draw_window, POINT point);
void ZoomToolMove(HWND draw_window, POINT point);
// Zooms to the band: the client's width over the band's, mode 5, centred
// on the band. A band of no width zooms nothing.
void ZoomToolUp(HWND draw_window);
