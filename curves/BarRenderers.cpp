#include "curves/BarRenderers.h"

#include "chart/PageDraw.h"
#include "curves/Bars2D.h"
#include "curves/Bars3D.h"
#include "curves/Bubbles.h"
#include "curves/Pies.h"

void RegisterBarRenderers() {
  auto& r = AppPageDrawers().curveRenderers;
  r[RENDER_HORIZONTAL_BARS] = DrawHorizontalBars;
  r[RENDER_VERTICAL_COLUMNS] = DrawVerticalColumns;
  r[RENDER_GANTT] = DrawGanttBars;
  r[RENDER_PIE] = DrawPieCurve;
  r[RENDER_HORIZONTAL_BARS_3D] = DrawHorizontalBars3D;
  r[RENDER_VERTICAL_COLUMNS_3D] = DrawVerticalColumns3D;
  r[RENDER_COLUMN_GRID_3D] = DrawColumnGrid3D;
  r[RENDER_BUBBLES] = DrawBubbles;
  r[RENDER_PIE_BUBBLES] = DrawPieBubbles;
}
