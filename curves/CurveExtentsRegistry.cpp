#include "curves/CurveExtentsRegistry.h"

#include "chart/CurveExtents.h"
#include "curves/CurvePoints.h"

void RegisterCurveExtents() {
  CurveExtentsSlots& s = AppCurveExtents();
  s.line = GetLineCurveExtents;
}
