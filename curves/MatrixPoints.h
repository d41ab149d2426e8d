// The matrix layout: X, Y and Z series always in lockstep, series index i
// being the series number and the index of every role; and a single point of
// it found by its ordinal.
#pragma once

#include "curves/CurvePoints.h"

// `filter` a series index, -1 for all; hidden series are not tested.
int32_t ForEachMatrixPoint(const CurveData* data, int filter, PointCallback callback, void* context);
// With legend texts; hidden series only with `includeHidden`.
int32_t ForEachMatrixSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context);
// The point of the series with that ordinal (any point for -1) copied into
// `out` (may be null): 1 when found, else 0.
int GetMatrixPoint(const CurveData* data, int series, int32_t ordinal, CurvePoint* out);
// The ranges of every point (kinds 16 and 28); as the line extents.
int32_t GetContourExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                          double* zMax);
