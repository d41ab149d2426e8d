// Bars and columns as lit boxes in a 3-D graph: horizontal bars and column
// rows laid out as in 2-D, given a depth, drawn back to front through one
// scene and labelled from copies of their points; and columns standing on an
// X-by-Y grid, painted farthest first in an order chosen from the view.
#pragma once

#include <cstdint>
#include <vector>

#include "curves/BarLayout.h"
#include "gfx/SceneList.h"

// A bar's point and its clipped world box (x1, y1, z1, x2, y2, z2, each pair
// ordered), kept for the label pass after the scene is drawn.
struct BarLabelItem {
  BarPoint point;
  double box[6];
};
class BarLabelList {
 public:
  std::vector<BarLabelItem> items;
};

extern const SceneLight kBars3DLight, kColumns3DLight;

// Renderers of kinds 23, 26 and 24.
void DrawHorizontalBars3D(HGLOBAL context, int side);
void DrawVerticalColumns3D(HGLOBAL context, int side);
void DrawColumnGrid3D(HGLOBAL context, int side);

// Point callback of kinds 23 and 26: a box into the scene; 0 stops.
int32_t AddBarBox(BarPoint* point, void* context);
void DrawBarBoxLabels(BarContext* context, BarLabelList* list);
void DrawBarBoxLabel(BarContext* context, const BarLabelItem& item);
// Point callback of kind 24: one column of the grid in the context's passes.
int32_t DrawGridColumn(BarPoint* point, void* context);
// The faces of the box that face the viewer, each filled in its colour.
void DrawBox3D(double x1, double y1, double z1, double x2, double y2, double z2, COLORREF light, COLORREF dark,
               COLORREF base);

// The grid's cells: rows are the Bar Values' series, columns its points.
int32_t ForEachGridCell(ChartDoc* doc, HGLOBAL curveData, int side, bool reverseX, bool reverseY, BarPointFn callback,
                        void* context);
// Kinds 24 and 25.
int32_t GetColumnGridExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                             double* yMax, double* zMin, double* zMax);
