// Clipping to a shape: printer path escapes where the printer has them,
// device-pixel regions everywhere else.
#pragma once

#include <cstdint>

#include "win/gdi.h"

void PathEscapeBegin();
bool PathEscapeEnd();
void PathEscapeClip();
int16_t GfxSaveClip();
int16_t GfxRestoreClip();
int16_t GfxClipRect(int x1, int y1, int x2, int y2);
int16_t GfxClipPolygon(POINT* points, int count);
int16_t GfxClipEllipse(int x1, int y1, int x2, int y2);
int16_t GfxClipRect3D(double x1, double y1, double x2, double y2);
// Logical to device through the tracked mapping, for outputs that cannot convert.
void GfxLPtoDP(POINT* points, int count);
void PointsBounds(const POINT* points, int count, int* minX, int* minY, int* maxX, int* maxY);
int16_t CountDistinctPoints(const POINT* points, int count);
