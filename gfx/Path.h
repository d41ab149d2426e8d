// The path calls: build a path in world or device coordinates, then stroke,
// fill, or fill and outline it with the current effect; direct shapes; the
// drawn-bounds boxes and the 3-D extents.
#pragma once

#include <cstdint>

#include "win/gdi.h"

void GfxMoveTo3D(double x, double y, double z, int16_t extentsMode);
void GfxLineTo3D(double x, double y, double z, int16_t extentsMode);
void GfxMoveTo(int x, int y, int16_t extents);
void GfxLineTo(int x, int y, int16_t extents);
// GfxLineTo of each point in turn, the drawing state fetched once.
void GfxLineToPoints(const POINT* points, int count, int16_t extents);
void GfxClosePath();
void GfxNewPath();
void GfxStroke();
void GfxFill();
void GfxFillStroke();

void GfxArcTo(int endX, int endY, int x1, int y1, int x2, int y2);
void GfxEllipse(int x1, int y1, int x2, int y2);
void GfxPie(int x1, int y1, int x2, int y2, int rx1, int ry1, int rx2, int ry2);
void GfxChord(int x1, int y1, int x2, int y2, int rx1, int ry1, int rx2, int ry2);

// A drawn-bounds box: activity -1 starts anew at the next point, 0 is off.
struct ExtentsBox {
  int32_t left, top, right, bottom;  // least x, greatest y, greatest x, least y
  int16_t activity;
};
ExtentsBox* AppExtents();  // two boxes
// Empties both boxes and switches them off (activity 0).
void GfxClearExtents();

void GfxAddToExtents(int x, int y);
// GfxAddToExtents of each point in turn.
void GfxAddPointsToExtents(const POINT* points, int count);
void AddRectToExtents(double x1, double y1, double x2, double y2);
void AddBoxToExtents(double x1, double y1, double z1, double x2, double y2, double z2);
int16_t ClipSegmentToCube(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2);

bool IsPathRectangle(const POINT* points, int count);
