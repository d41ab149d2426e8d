// The contour processing: the lines where gridded data cross equally spaced
// levels, each written as a table of points of the output worksheet.
#pragma once

#include "calc/ProcessingParams.h"

class Worksheet;

// 1 when traced (also after the table limit); 0 without a worksheet or
// record, or after "Insufficient memory".
int ContourCurveData(const Worksheet* source, const ContourParams* params, Worksheet* out);
