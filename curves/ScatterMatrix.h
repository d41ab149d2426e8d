// The linked-scatter matrix: with n variables in the Data Values role, a
// grid of n x n cells, cell (i, j) plotting variable i across against
// variable j up through the i-th and j-th axes of the graph; the diagonal
// cells name their variable and show its axis limits instead of points.
#pragma once

#include <cstdint>

#include "curves/CurvePoints.h"
#include "axes/AxisMap.h"
#include "gfx/ColorMap.h"
#include "gfx/StylePools.h"

class CTextBlock;
struct CurveData;

// ScatterCell flags.
constexpr uint8_t kCellLegendText = 0x01;
// ScatterCellPoint flags.
constexpr uint8_t kCellPointX = 0x01, kCellPointY = 0x02, kCellPointColor = 0x04, kCellPointLabel = 0x08;

// Cell numbers count j + i x n, which passes 16 bits past 181 variables:
// they are held wide.
struct ScatterCell {
  int32_t cellNumber;
  int16_t xSeries, ySeries;
  uint8_t flags;
  char legendText[kCurveTextChars + 1];
};

struct ScatterCellPoint {
  int32_t pointIndex;
  int32_t ordinal;
  int16_t xSeries, ySeries, colorSeries;
  int32_t cellNumber;
  uint8_t flags;
  double x, y, colorValue;
  char labelText[kCurveTextChars + 1];
};

// Pass flags.
constexpr uint8_t kMatrixSymbols = 0x01, kMatrixLabels = 0x02, kMatrixHits = 0x04, kMatrixShading = 0x08;

struct ScatterMatrixContext {
  ChartDoc* doc;
  CurveData* data;
  CurveRecord* curve;
  HGLOBAL curveObject;
  int16_t side;
  int16_t axisCount;
  uint8_t passFlags;
  ColorMap colorMap;
  CTextBlock* label;
  int32_t hitStep;
  double xLow, xHigh, yLow, yHigh;
  StylePools pools;
  CurveMapping mapping;
};

using ScatterCellCallback = int32_t (*)(ScatterCell* cell, void* context);
using ScatterPointCallback = int32_t (*)(ScatterCellPoint* point, void* context);

// The cells with i and j below `limit` (-1: every cell, n x n of them):
// without a callback their number, else the last result, 0 when one
// returned 0 or on abort.
int32_t ForEachScatterCell(ChartDoc* doc, HGLOBAL curveData, int side, int includeHidden, int32_t limit,
                           ScatterCellCallback callback, void* context);
// The points of cell (x series i, y series j), with the same result.
int32_t ForEachScatterCellPoint(ChartDoc* doc, HGLOBAL curveData, int side, int i, int j, ScatterPointCallback callback,
                                void* context);

void DrawLinkedScatterPoints(HGLOBAL context, int side);
int32_t DrawScatterMatrixCell(ScatterCell* cell, void* context);
int32_t DrawLinkedScatterPoint(ScatterCellPoint* point, void* context);
