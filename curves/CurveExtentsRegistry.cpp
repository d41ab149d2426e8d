/*
 * Fills the autoscaling's table with the extents routine of each curve layout. Routines that take
 * a document, a curve data handle and a side are wrapped by two templates, which unpack those from
 * the CurveData snapshot.
 */
#include "curves/CurveExtentsRegistry.h"

#include "chart/CurveExtents.h"
#include "curves/Bars2D.h"
#include "curves/Bars3D.h"
#include "curves/Bubbles.h"
#include "curves/CurvePoints.h"
#include "curves/MatrixPoints.h"
#include "curves/SurfaceGrid.h"
#include "curves/VectorPlot.h"

namespace {

// Surface grids and vectors read their roles through the curve's own kind data.
template <int32_t (*Extents)(ChartDoc*, HGLOBAL, int, double*, double*, double*, double*, double*, double*)>
int32_t GridExtents(const CurveData* d, double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                    double* zMax) {
  // The routine is a template argument, so each instance is a plain function that fits a table
  // slot. No snapshot counts as no points, and the outputs stay unwritten.
  if (!d) return 0;
  return Extents(CurveContextDoc(d->context), d->curveData, d->side, xMin, xMax, yMin, yMax, zMin, zMax);
}

// The bar, Gantt and bubble layouts give x and y only.
template <int32_t (*Extents)(ChartDoc*, HGLOBAL, int, double*, double*, double*, double*)>
int32_t FlatExtents(const CurveData* d, double* xMin, double* xMax, double* yMin, double* yMax, double*, double*) {
  // The z outputs are accepted to fit the slot but never written, so a caller must not read them
  // after this call.
  if (!d) return 0;
  return Extents(CurveContextDoc(d->context), d->curveData, d->side, xMin, xMax, yMin, yMax);
}

}  // namespace

void RegisterCurveExtents() {
  CurveExtentsSlots& s = AppCurveExtents();
  // These two already take the snapshot and need no wrapper.
  s.line = GetLineCurveExtents;
  s.contour = GetContourExtents;
  s.bar = FlatExtents<GetBarExtents>;
  s.gantt = FlatExtents<GetGanttExtents>;
  s.surface = GridExtents<GetSurfaceExtents>;
  s.regressionSurface = GridExtents<GetRegressionSurfaceExtents>;
  s.parametricSurface = GridExtents<GetParametricSurfaceExtents>;
  s.bubble = FlatExtents<GetBubbleExtents>;
  s.vector = GridExtents<GetVectorExtents>;
  s.columnGrid = GridExtents<GetColumnGridExtents>;
}
