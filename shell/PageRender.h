// One object drawn at once on its chart window, and a graph rendered into a
// bitmap (the gallery's previews), fitted and centred.
#pragma once

#include <cstdint>

#include "win/gdi.h"

// The zoom pair and view origin that fit a page rectangle (y up), with 1080
// twips around it, into w x h pixels of the screen, centred the other way.
struct GraphFit {
  int16_t zoomNum, zoomDen;
  int32_t originX, originY;
};
GraphFit FitGraphToBitmap(const RECT& frame, int w, int h);

// The object drawn now on the chart window's drawing window, inside its page.
void DrawObjectNow(HWND chart_window, HGLOBAL object);

// The graph owning object `index` of the active chart window's document,
// drawn on a white bitmap of w x h pixels; 0 when there is none.
HBITMAP RenderGraphToBitmap(int index, int w, int h);
