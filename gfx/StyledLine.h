// Lines drawn with a LineStyle in software: widths, mitred and rounded
// joins, caps, dashes whose phase runs across vertices, and cross-mask strips.
#pragma once

#include "gfx/LineStyle.h"

int StyledPolyline(HDC hdc, const POINT* points, int count, LineStyle* style);
void StyledLineMoveTo(HDC hdc, int x, int y, LineStyle* style);
void StyledLineLineTo(HDC hdc, int x, int y, LineStyle* style);
void StyledLineFinish(HDC hdc, LineStyle* style);
void StyledLineClose(HDC hdc, LineStyle* style);
void StyledLineDot(HDC hdc, int x, int y, LineStyle* style);
