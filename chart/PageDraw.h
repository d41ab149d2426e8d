// Drawing a chart page: the backdrop, then every object of the page in list
// order, a graph with its axes, curves and legends. The drawers of kinds
// built elsewhere (text, arrows, polygons, arcs, OLE objects, graph frames,
// axes, legends and the curve renderers) are slots their owners fill at
// start-up; an empty slot draws nothing.
#pragma once

#include <cstdint>

#include "win/gdi.h"

class ChartDoc;

// A curve renderer's place in the renderer table; several curve kinds share
// one renderer.
enum CurveRenderer {
  RENDER_LINES, RENDER_HORIZONTAL_BARS, RENDER_VERTICAL_COLUMNS, RENDER_PIE, RENDER_PIE_BUBBLES,
  RENDER_BOX_WHISKER, RENDER_GANTT, RENDER_HI_LO_CLOSE, RENDER_VECTORS, RENDER_SCATTER, RENDER_SURFACE,
  RENDER_HISTOGRAM, RENDER_HISTOGRAM_3D, RENDER_BUBBLES, RENDER_CONTOURS, RENDER_TABLE_CELLS,
  RENDER_LINKED_SCATTER, RENDER_STAR, RENDER_ERROR_BARS, RENDER_HORIZONTAL_BARS_3D, RENDER_COLUMN_GRID_3D,
  RENDER_RIBBON, RENDER_VERTICAL_COLUMNS_3D, RENDER_CONTOURS_ON_SURFACE, RENDER_VECTORS_3D, RENDER_REGRESSION,
  RENDER_COLUMN_ERROR_BARS, RENDER_PAIRED, RENDER_PARAMETRIC_SURFACE, RENDER_BOX_WHISKER_3D, RENDER_CANDLESTICKS,
  RENDER_COUNT,
  RENDER_NONE = -1
};
// The renderer of a curve kind; RENDER_NONE for kinds past the table.
int CurveRendererOf(int curveKind);

struct PageDrawers {
  // Kinds 2, 3, 12, 13 and 32, drawn alone.
  void (*text)(ChartDoc* doc, HGLOBAL object);
  void (*arrow)(ChartDoc* doc, HGLOBAL object);
  void (*polygon)(ChartDoc* doc, HGLOBAL object);
  void (*arc)(ChartDoc* doc, HGLOBAL object);
  void (*ole)(ChartDoc* doc, HGLOBAL object);
  // A graph's frame, axis, legend and curve, drawn with their graph.
  void (*graphFrame)(ChartDoc* doc, HGLOBAL graph);
  // Sizes a table graph to its table; called before its frame.
  void (*tableGraph)(ChartDoc* doc, HGLOBAL graph);
  void (*axis)(ChartDoc* doc, HGLOBAL graph, HGLOBAL axis);
  void (*legend)(ChartDoc* doc, HGLOBAL graph, HGLOBAL legend);
  void (*curve)(ChartDoc* doc, HGLOBAL graph, HGLOBAL curve, void* depthList);
  // The depth list of a graph's 3-D parts; unsorted while empty.
  void* (*depthListNew)(ChartDoc* doc);
  void (*depthListSortDrawFree)(void* list);
  // Each takes the curve's context (chart/CurveData.h) and the side.
  void (*curveRenderers[RENDER_COUNT])(HGLOBAL context, int side);
  // The parametric surface, which fills the depth list instead of drawing.
  void (*depthRenderer)(void* depthList, HGLOBAL context, int side);
};
PageDrawers& AppPageDrawers();

// One page of the document on the DC, its mapping already set; clip in page
// twips (y up) or null.
void DrawPageObjects(HDC dc, ChartDoc* doc, int page, const RECT* clip);
void DrawGraphGroup(ChartDoc* doc, int graphIndex);
// The listed objects in order on the DC, its mapping already set: a graph
// with its group, a legend, axis or curve only when its graph is not
// listed, others alone; objects no longer alive are passed over.
void DrawObjectList(HDC dc, HGLOBAL list, ChartDoc* doc, const RECT* clip);
void DrawObject(void* depthList, ChartDoc* doc, HGLOBAL graph, HGLOBAL object);
// One side of a curve through its kind's renderer, its data variables bound.
void DrawCurve(void* depthList, HGLOBAL context, int side, int curveKind);
void DrawBackdrop(ChartDoc* doc, HGLOBAL backdrop);
// Makes the object's attribute block current with the document's styles.
void ApplyObjectStyle(ChartDoc* doc, HGLOBAL object);

// The page's first backdrop on that layer, or 0.
HGLOBAL FindPageBackdrop(ChartDoc* doc, int layer, int page);
// 1 when the object (a graph with its group) may show inside the clip.
int PageObjIntersects(ChartDoc* doc, HGLOBAL object, const RECT* clip);
// A closed, filled and outlined rectangle in page twips with the attributes.
void FillRectPath(ChartDoc* doc, const struct StyleAttrs* attrs, int left, int top, int right, int bottom);
