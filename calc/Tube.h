// The tube processing: rings of points around a 3-D path, across its
// direction at every point, of a constant radius or one per point, written as
// the X, Y and Z matrices of a surface, with a table of the rings' angles and
// the path's derivatives.
#pragma once

#include <cstdint>

#include "calc/ProcessingParams.h"

class Worksheet;

// 1 when the tube was written.
int TubulateCurve(const Worksheet* source, const TubeParams* params, Worksheet* out);
// The derivative of the sequence with respect to its index: central
// differences inside, one-sided second-order ones at the ends.
void SequenceDerivative(const double* values, double* derivatives, int32_t count);
