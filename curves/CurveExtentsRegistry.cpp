#include "curves/CurveExtentsRegistry.h"

#include "chart/CurveExtents.h"
#include "curves/Bars2D.h"
#include "curves/CurvePoints.h"
#include "curves/MatrixPoints.h"

void RegisterCurveExtents() {
  CurveExtentsSlots& s = AppCurveExtents();
  s.line = GetLineCurveExtents;
  s.contour = GetContourExtents;
  s.bar = BarCurveExtents;
  s.gantt = GanttCurveExtents;
}
