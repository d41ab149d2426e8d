// Histogram bars: the bins the histogram processing writes (a distribution
// count, a cumulative count, the fitted normal distribution and its
// cumulative form), each column an optional slot switched on by the curve's
// display bits. In 2-D the first slot shown becomes bars (the column
// callback) and the others lines (the line callbacks); in 3-D every layer is
// a grid of columns.
#pragma once

#include <cstdint>

#include "curves/BarLayout.h"
#include "curves/CurvePoints.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
struct CurveData;
struct RendererFrame;

// Display bits of the slots (the curve's display byte).
constexpr uint8_t kHistDistribution = 0x01, kHistCumulative = 0x02, kHistNormal = 0x04, kHistNormalCumulative = 0x08;
constexpr int kHistogramSlots = 4, kHistogramLayers = 3;
constexpr uint8_t kHistLabelText = 0x10;

struct HistogramPoint {
  int32_t pointIndex;
  int32_t ordinal;
  int16_t series;  // 2-D: the slot; 3-D: the series
  int16_t visibleOrdinal;
  int16_t layer, layerOrdinal;
  uint8_t flags;
  double x, y, z;
  char labelText[kCurveTextChars + 1];
};

struct HistogramSeries {
  int16_t slot;
  uint8_t flags;  // kSeriesLegendText
  char legendText[kCurveTextChars + 1];
};

struct HistogramContext {
  RendererFrame* frame;  // document, data, curve, curve object, side, mapping
  HGLOBAL graph;
  int16_t barsDrawn;
  CTextBlock* label;
  double total;  // of the distribution counts
};

using HistogramPointFn = int32_t (*)(HistogramPoint* point, void* context);
using HistogramSeriesFn = int16_t (*)(HistogramSeries* series, void* context);

// Renderers of kinds 12 and 13.
void DrawHistogramBars(HGLOBAL context, int side);
void DrawHistogramBars3D(HGLOBAL context, int side);

// Walks as the other layouts: without a callback the count, with one the
// last result, 0 after an abort, a zero result or without roles.
int32_t ForEachHistogramPoint(ChartDoc* doc, HGLOBAL curveData, int side, int slot, HistogramPointFn callback,
                              void* context);
int16_t ForEachHistogramSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden,
                               HistogramSeriesFn callback, void* context);
int32_t ForEachHistogram3DPoint(ChartDoc* doc, HGLOBAL curveData, int side, int layer, bool reversePoints,
                                bool reverseSeries, HistogramPointFn callback, void* context);
int16_t ForEachHistogram3DLayer(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden,
                                HistogramSeriesFn callback, void* context);

// Outputs preset to 0.0; the bin count.
int32_t GetHistogramExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                            double* yMax);
int32_t GetHistogramExtents3D(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                              double* yMax, double* zMin, double* zMax);
// `context` a BarExtents; 0 on abort.
int32_t AccumulateHistogramExtents(HistogramPoint* point, void* context);
// `context` two doubles: y added to the first, z to the second.
int32_t SumHistogramValues(HistogramPoint* point, void* context);

// Series callbacks of the renderers (`context` a HistogramContext).
int16_t DrawHistogramSeries(HistogramSeries* series, void* context);
int16_t DrawHistogram3DLayer(HistogramSeries* series, void* context);
// Point callbacks forwarding to the column and line callbacks.
int32_t DrawHistogramBar(HistogramPoint* point, void* barContext);
int32_t StrokeHistogramPoint(HistogramPoint* point, void* lineContext);
int32_t DrawHistogramSymbol(HistogramPoint* point, void* lineContext);
int32_t DrawHistogramLabel(HistogramPoint* point, void* labelContext);
int32_t DrawHistogramColumn(HistogramPoint* point, void* barContext);
