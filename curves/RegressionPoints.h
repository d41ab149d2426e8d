// The regression layout: every X series with every fitted Y series, Y
// fastest, each point with the measured Y value beside its fitted one; its
// series, and the extents autoscaling reads.
#pragma once

#include "chart/CurveRoles.h"
#include "curves/CurvePoints.h"

// Curve option: the residuals (and the measured values) show.
constexpr uint8_t kShowResiduals = 0x01;

int32_t ForEachRegressionPoint(const CurveData* data, int filter, PointCallback callback, void* context);
// With legend texts; hidden series only with `includeHidden`.
int32_t ForEachRegressionSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context);
// x with a value from the X role, y from the fitted Y role, and the measured
// values too while the residuals show.
int32_t AccumulateRegressionExtents(CurvePoint* point, void* context);
// The x and y ranges (kind 30); z stays as it is.
int32_t GetRegressionCurveExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax,
                                  double* zMin, double* zMax);
