// Bars, columns, Pareto columns and Gantt bars in 2-D: the renderers, the
// point callback that draws one bar (histograms draw theirs with it too),
// the Gantt layout's walks and extents, and the outline of one bar for the
// point editor.
#pragma once

#include <cstdint>

#include "curves/BarLayout.h"

struct ElementAttrs;

// Hit records of bars: element kind 16, sub-kind 10.
constexpr int kBarHitKind = 16, kBarHitSubKind = 10;
// Label bytes above this show a label.
constexpr uint8_t kBarLabelsShown = 15;

// Renderers of kinds 1; 2 and 14; 7. `context` is the curve's CurveContext.
void DrawHorizontalBars(HGLOBAL context, int side);
void DrawVerticalColumns(HGLOBAL context, int side);
void DrawGanttBars(HGLOBAL context, int side);

// Series callbacks (`context` is a BarContext); always 1.
int16_t DrawBarSeries(BarSeries* series, void* context);
int16_t DrawGanttSeries(BarSeries* series, void* context);
// One bar in the passes of the BarContext; 0 stops (no record, abort).
int32_t DrawBarRect(BarPoint* point, void* context);

// The world rectangle of a bar (steps shared with the 3-D bars): its
// category slot or data range on each axis, mapped and clamped to the plot
// area; false when it lies wholly outside. `value` is the bar's length.
bool PlaceBarRect(const BarPoint& point, const BarContext& context, double* x1, double* y1, double* x2, double* y2,
                  double* value);
// The data label of a bar at the anchor its label position gives, at z 0.
void DrawBarLabel(const BarPoint& point, const BarContext& context, const ElementAttrs& attrs, double value, double x1,
                  double y1, double x2, double y2);
// A number label with the text at a world point, placed by the two anchor
// codes and the curve's label distance.
void ShowBarLabel(const BarContext& context, const ElementAttrs& attrs, const char* text, double value, double percent,
                  double x, double y, double z, int h, int v);
// Four hit points at the corners, z 0.
void AddBarHits(const BarContext& context, int series, int32_t point, double x1, double y1, double x2, double y2);

// The Gantt layout: tasks are points, phases the Duration series, end to end
// on the task's row.
int32_t ForEachGanttPoint(ChartDoc* doc, HGLOBAL curveData, int side, int filter, BarPointFn callback, void* context);
int16_t ForEachGanttSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden, BarSeriesFn callback,
                           void* context);
int32_t GetGanttExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                        double* yMax);

// The outline of the bar of `point` in the current series of the data, in
// device points: 6 with the corners, edge flags and outline codes, 0 when the
// point has no value or its bar is outside the plot area.
struct OutlinePoint {
  int16_t x, y;
};
int16_t GetBarPointOutline(CurveData* data, int32_t point, OutlinePoint corners[4], uint8_t edges[4], uint8_t codes[6]);
int GetHorizontalBarRect(CurveData* data, int32_t point, double offset, double categoryStep, double width,
                         double seriesStep, double* x1, double* y1, double* x2, double* y2);
int GetVerticalColumnRect(CurveData* data, int32_t point, double offset, double categoryStep, double width,
                          double seriesStep, double* x1, double* y1, double* x2, double* y2);
