// The drawing tools and the zoom tool under the mouse: the XOR rubber band
// each tool shows while dragging, the phases of the shapes that take
// several points, the object each tool makes, and the zoom rectangle in the
// window's proportions.
#pragma once

#include "win/user.h"

// The current tool's rubber band over the band (the pointer's: the band
// rectangle); drawn twice it is gone.
void DrawRubberBand(HWND draw_window);

int ZoomToolDown(HWND draw_window, POINT point);
void ZoomToolMove(HWND draw_window, POINT point);
// Zooms to the band: the client's width over the band's, mode 5, centred
// on the band. A band of no width zooms nothing.
void ZoomToolUp(HWND draw_window);
