/*
 * Fills the page drawing's shared table so that each render kind listed here leads to its drawing
 * routine. Kinds not listed keep the entry they had.
 */
#include "curves/PlotRenderers.h"

#include "chart/PageDraw.h"
#include "curves/Contours.h"
#include "curves/ScatterMatrix.h"
#include "curves/ScatterPoints.h"
#include "curves/SurfaceDraw.h"
#include "curves/TableChart.h"
#include "curves/VectorPlot.h"

// DrawVectorCurve and DrawTableCurveCells take a third argument, so lambdas fix it to fit the
// two-argument form; whole tables have their own slot.
void RegisterPlotRenderers() {
  PageDrawers& d = AppPageDrawers();
  d.curveRenderers[RENDER_SURFACE] = DrawSurface;
  d.curveRenderers[RENDER_CONTOURS] = DrawContourCurve;
  d.curveRenderers[RENDER_CONTOURS_ON_SURFACE] = DrawContoursOnSurface;
  d.curveRenderers[RENDER_SCATTER] = DrawScatterPoints;
  d.curveRenderers[RENDER_LINKED_SCATTER] = DrawLinkedScatterPoints;
  d.curveRenderers[RENDER_VECTORS] = [](HGLOBAL context, int side) { DrawVectorCurve(context, side, 0); };
  d.curveRenderers[RENDER_VECTORS_3D] = [](HGLOBAL context, int side) { DrawVectorCurve(context, side, 1); };
  d.curveRenderers[RENDER_TABLE_CELLS] = [](HGLOBAL context, int side) { DrawTableCurveCells(context, side, 1); };
  d.tableGraph = DrawTableCurve;
}
