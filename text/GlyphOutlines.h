// Labels placed in 3-D: drawn character by character from the TrueType glyph
// outlines of their fonts, flattened into polygons and mapped into the
// label's projected quadrilateral.
#pragma once

#include <cstdint>

#include "text/TextBlockSeam.h"
#include "win/gdi.h"

// Appends min(20, room) points of the quadratic from p0 through p1 to p2
// (16.16 fixed point), without p0; the count appended.
int FlattenQuadSpline(POINT* out, int room, const POINTFX& p0, const POINTFX& p1, const POINTFX& p2);
// The glyph's closed contours in device units with y down; false when it has
// no outline or does not fit the limits.
bool GetGlyphPolygons(HDC measure, UINT ch, POINT* points, int pointLimit, int* pointCount, int* counts,
                      int polygonLimit, int* polygonCount);
// Draws the characters as filled outlines from (x, y), the top of the
// character cell; `length` < 0 runs to the terminating zero. 1 when drawn.
int DrawGlyphOutlineText(HDC dc, HDC measure, int x, int y, const char* text, int length, CTextBlock* block);
// Draws every piece of a laid-out 3-D block; 0 without both contexts.
int DrawTextBlockOutlines(HDC dc, HDC measure, CTextBlock* block);

// The block's cached solid brush and pen (width 0) in that colour, selected.
void SetTextBlockBrush(HDC dc, COLORREF color, CTextBlock* block);
void SetTextBlockPen(HDC dc, COLORREF color, CTextBlock* block);
