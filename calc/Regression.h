// The regression processing: one of six curve forms fitted to a curve's x-y
// pairs by least squares (or a polynomial surface to x-y-z data), written as
// a live worksheet whose fitted column is a range formula over named
// parameter cells, so that editing a parameter recalculates the curve.
#pragma once

#include "calc/ProcessingParams.h"

class Worksheet;

// The regression forms (the record's subtype).
enum : int {
  kFitLinear = 0,
  kFitExponential = 1,
  kFitPower = 2,
  kFitFourier = 3,
  kFitPolynomial = 4,
  kFitReciprocal = 5,
  kFitSurface = 6,
  kFitNone = 7,
};

// Resolves the record's ranges against the source, runs the form's fit into
// `out` and recalculates its formulas; 1 when a fit was written. May lower
// the record's orders to what the data bear.
int RegressionCurveData(const Worksheet* source, RegressionParams* params, Worksheet* out);
// The curve forms, over resolved X and Y ranges; 1 when a fit was written.
int FitCurveRegression(const Worksheet* source, const CellRange& x, const CellRange& y, RegressionParams* params,
                       Worksheet* out);
// The polynomial surface, over resolved X, Y and Z ranges.
int FitSurfaceRegression(const Worksheet* source, const CellRange& x, const CellRange& y, const CellRange& z,
                         RegressionParams* params, Worksheet* out);

class LeastSquares;
struct Scaling;
// Adds every point of the Z range (x, y from the X and Y ranges at the same
// offsets, or the row and column offsets with point numbers) to `system` as
// the products x^i * y^j, i <= p, j <= q, of x and y mapped onto [-1, 1] by
// `sx` and `sy`, which it sets; 0 when the work space cannot be had.
int SurfaceNormalEquations(const Worksheet* source, const CellRange& x, const CellRange& y, const CellRange& z,
                           bool pointNumbers, int p, int q, LeastSquares* system, Scaling* sx, Scaling* sy);
