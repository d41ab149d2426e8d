// The gridding processing: scattered x-y-z points onto a regular grid by
// inverse-distance weighting (Shepard's method), the points that take part
// limited by distance when asked, written in the surface layout (x down
// column 0, y along row 0, z inside).
#pragma once

#include "calc/ProcessingParams.h"

class Worksheet;

// 1 when the grid was written; 0 after "Insufficient memory" or an abort.
int GridCurveData(const Worksheet* source, const GriddingParams* params, Worksheet* out);

// Without limits, grids of at least this many points x nodes sum the far
// field by interpolation instead of point by point (tests lower it to force
// that path); the old threshold.
double SetFarFieldThreshold(double pointsTimesNodes);
