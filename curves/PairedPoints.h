// The paired layout: one block of cells, the First Curve, repeated side by
// side across the Curve Range, each repetition a curve of its own whose
// roles read the same cells shifted by its number of blocks.
#pragma once

#include "chart/CurveRoles.h"
#include "curves/CurvePoints.h"

// `filter` a curve number, -1 for all.
int32_t ForEachPairedPoint(const CurveData* data, int filter, PointCallback callback, void* context);
int32_t ForEachPairedSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context);
// The x and y ranges (kind 32); z stays as it is.
int32_t GetPairedCurveExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax,
                              double* zMin, double* zMax);
