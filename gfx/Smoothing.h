// Curve smoothing: the runs of points that replace a straight segment between
// two data points by a low-order polynomial through its neighbours. A cubic
// through four points serves inner segments, a quadratic through three the
// first and last; the parametric forms treat x and y alike, the y-of-x forms
// (for curves whose x runs one way) fall back to them when two x are equal.
// Device points are clamped to 16 bits and the arithmetic is guarded so that
// extreme data cannot overflow.
#pragma once

#include "win/base.h"

// The run has n points and includes both ends of segment s of the window
// (s is 0-2 for a cubic, 0-1 for a quadratic). A run of fewer than 2 points
// gives window point s alone for n = 1 and nothing for n <= 0.
void SmoothSegmentCubic(const POINT window[4], POINT* out, int s, int n);
void SmoothValuesCubic(const double window[4], double* out, int s, int n);
void SmoothSegmentQuad(const POINT window[3], POINT* out, int s, int n);
void SmoothValuesQuad(const double window[3], double* out, int s, int n);

void SmoothSegmentCubicX(const POINT window[4], POINT* out, int s, int n);
void SmoothSegmentQuadX(const POINT window[3], POINT* out, int s, int n);
void SmoothWorldSegment(const double x[4], const double y[4], double* outX, double* outY, int s, int n);
void SmoothWorldSegmentQuad(const double x[3], const double y[3], double* outX, double* outY, int s, int n);

double EvalCubic(double c0, double c1, double c2, double c3, double t);
double EvalQuad(double c0, double c1, double c2, double t);
double SafeMultiply(double a, double b);
int ClampDoubleToShort(double x);
double Det3(const double m[3][3]);
double Det4(const double m[4][4]);

// The points per smoothed segment: fewer the more data points there are.
int SmoothingSteps(long pointCount);
