#include "curves/CurveExtentsRegistry.h"

#include "chart/CurveExtents.h"
#include "curves/CurvePoints.h"
#include "curves/MatrixPoints.h"

void RegisterCurveExtents() {
  CurveExtentsSlots& s = AppCurveExtents();
  s.line = GetLineCurveExtents;
  s.contour = GetContourExtents;
}
