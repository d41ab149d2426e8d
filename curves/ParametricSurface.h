// Parametric surfaces: X, Y and Z are full grids, so the surface may fold
// over itself and no order of the grid hides it right. Each cell becomes
// four triangles round its centre in the depth list, which sorts and draws
// them once every curve of the graph is done.
#pragma once

#include <cstdint>

#include "win/base.h"

struct CurveData;
struct DepthList;
struct SurfaceNodeReader;

// Renderer of kind 33; 0 without a depth list or data.
int16_t DrawParametricSurface(DepthList* list, HGLOBAL context, int side);
// One cell (corners (p0, s0), (p0, s1), (p1, s0), (p1, s1)); 1 goes on (a
// left-out cell too), 0 when the depth list refused a triangle.
int16_t AddParametricCell(DepthList* list, CurveData* data, const SurfaceNodeReader* nodes, int attributes, int32_t p0,
                          int16_t s0, int32_t p1, int16_t s1);
