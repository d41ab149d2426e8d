// Moving a page object by a page distance, and the pointer's distance
// from a point.
#pragma once

#include <cstdint>

#include "win/base.h"

// Parts that MoveObjectBy moves.
constexpr int kMoveView = 1;     // the ViewParams origin
constexpr int kMoveExtents = 2;  // the drawn extents
constexpr int kMoveFrame = 4;    // the frame rectangle
constexpr int kMoveAll = kMoveView | kMoveExtents | kMoveFrame;

// Adds (dx, dy) page twips to the parts of the object the mask names; 0 for
// a null object.
int MoveObjectBy(HGLOBAL object, int32_t dx, int32_t dy, int parts);
// The Euclidean distance of (x, y) from the point, truncated.
int PointDistance(POINT p, int x, int y);
// A page rectangle (y up) with left below right and top above bottom, and
// the union of two such rectangles.
RECT NormalizeUpRect(const RECT& r);
RECT UniteUpRects(const RECT& a, const RECT& b);
