// Scatter points: curve kinds 10 and 20, a data symbol and its anchor
// lines at each point of the line layout, without connecting lines.
#pragma once

#include <cstdint>

#include "curves/CurvePoints.h"
#include "win/base.h"

void DrawScatterPoints(HGLOBAL context, int side);
// The point callback, with a line-family context.
int32_t DrawScatterPoint(CurvePoint* point, void* lineContext);
