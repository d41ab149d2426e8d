// Shapes filled plainly, or through memory bitmaps for picture fills and
// for printer pattern fills scaled to the display's size.
#pragma once

#include "gfx/StylePools.h"
#include "win/gdi.h"

void ShapeFillPolygon(HDC hdc, const POINT* points, int count);
void ShapeFillPolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons);
void ShapeFillEllipse(HDC hdc, int x1, int y1, int x2, int y2);
void ShapeFillPie(HDC hdc, const RECT& rect, POINT r1, POINT r2);
void ShapeFillChord(HDC hdc, const RECT& rect, POINT r1, POINT r2);

// Plays the picture into tiles over an area of hdc's device pixels; the
// phases shift the first tile back so that the rows or columns end at the
// area's far edge.
void DrawPictureTiles(HDC hdc, int x, int y, int width, int height, const PictureRecord& picture, int phaseX,
                      int phaseY, int tileW, int tileH);

// Bitmaps above this many bytes are filled in bands (tests lower it).
extern long g_shapeFillBandBytes;
