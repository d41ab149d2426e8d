#include "curves/PlotRenderers.h"

#include "chart/PageDraw.h"
#include "curves/SurfaceDraw.h"

void RegisterPlotRenderers() {
  PageDrawers& d = AppPageDrawers();
  d.curveRenderers[RENDER_SURFACE] = DrawSurface;
}
