// The interpolation processing: a cubic spline through a curve's x-y pairs,
// its end slopes those of the parabolas through the first and last three
// points, sampled at equal steps; against the point number when the x values
// do not increase.
#pragma once

#include <cstdint>

#include "calc/ProcessingParams.h"

class Worksheet;

// 1 when the samples were written; may set the record's parametric flag.
int InterpolateCurveData(const Worksheet* source, InterpolationParams* params, Worksheet* out);
// Samples the spline through (x, y) at `samples` equal steps into rows 1 ..
// of table 0: the abscissae into `xColumn`, the values into `yColumn` (-1:
// not written). 1 when done.
int EvalSplineSamples(const double* x, const double* y, int32_t n, Worksheet* out, int xColumn, int yColumn,
                      int32_t samples);
// The spline's second derivatives at the n >= 4 points.
int SplineSecondDerivatives(const double* x, const double* y, int32_t n, double* y2);
