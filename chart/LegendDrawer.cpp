/*
 * Draws a page's legend through the graphics engine, keeping both records locked and the style
 * pools alive for the length of the call; if either record cannot be locked, nothing is drawn.
 */
#include "chart/LegendDrawer.h"

#include "chart/ChartDoc.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "axes/LegendDraw.h"
#include "win/kernel/DataLock.h"

void DrawLegendObject(ChartDoc* doc, HGLOBAL graph, HGLOBAL legend) {
  DataLock<GraphRecord> g(PageObjGetData(graph));
  DataLock<LegendRecord> l(PageObjGetData(legend));
  if (!g || !l) return;
  const StylePools pools = DocStylePools(doc);
  DrawLegend(LegendDrawData{doc, legend, l.get(), g.get(), &pools});
}

void RegisterLegendDrawer() { AppPageDrawers().legend = DrawLegendObject; }
