#include "curves/StatsRenderers.h"

#include "chart/CurveData.h"
#include "chart/CurveExtents.h"
#include "chart/PageDraw.h"
#include "curves/DepthList.h"
#include "curves/ParametricSurface.h"
#include "curves/StarPlot.h"
#include "curves/StockChart.h"

namespace {

template <int32_t (*Extents)(ChartDoc*, HGLOBAL, int, double*, double*, double*, double*)>
int32_t FlatExtents(const CurveData* d, double* xMin, double* xMax, double* yMin, double* yMax, double*, double*) {
  if (!d) return 0;
  return Extents(CurveContextDoc(d->context), d->curveData, d->side, xMin, xMax, yMin, yMax);
}

}  // namespace

void RegisterStatsRenderers() {
  auto& r = AppPageDrawers().curveRenderers;
  r[RENDER_HI_LO_CLOSE] = DrawHiLoClose;
  r[RENDER_CANDLESTICKS] = DrawCandlesticks;
  r[RENDER_STAR] = DrawStarCurve;
  PageDrawers& d = AppPageDrawers();
  d.depthListNew = NewPageDepthList;
  d.depthListSortDrawFree = SortDrawFreePageDepthList;
  d.depthRenderer = [](void* list, HGLOBAL context, int side) {
    DrawParametricSurface(static_cast<DepthList*>(list), context, side);
  };
  CurveExtentsSlots& s = AppCurveExtents();
  s.stockChart = FlatExtents<GetStockChartExtents>;
}
