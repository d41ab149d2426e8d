// Vector plots (2-D and 3-D): an arrow from every data point along its
// velocity, scaled to one screen length, to its magnitude or its logarithm,
// or left in data units; with anchors, symbols at the base, labels and hit
// records. The vector layout crosses the X, Y and Z series as the line
// layout does and reads each velocity with its own coordinate's series.
#pragma once

#include <cstdint>

#include "chart/CurveData.h"
#include "curves/CurvePoints.h"
#include "axes/AxisMap.h"
#include "gfx/ColorMap.h"
#include "gfx/StylePools.h"

class CTextBlock;

// VectorPoint flags: which roles are present with their worksheet, and what was read.
constexpr uint16_t kVecX = 0x01, kVecY = 0x02, kVecZ = 0x04, kVecVX = 0x08, kVecVY = 0x10, kVecVZ = 0x20,
                   kVecColorValid = 0x40, kVecLabelValid = 0x80;

struct VectorPoint {
  int32_t pointIndex;
  int32_t ordinal;  // points of this series handed on before
  int16_t series;   // running number of the series combination
  int16_t xSeries, ySeries, zSeries;
  int16_t colorSeries, labelSeries;
  uint16_t flags;
  double x, y, z;
  double vx, vy, vz;
  double colorValue;
  char labelText[kCurveTextChars + 1];
};

struct VectorSeries {
  int16_t series;
};

// Vector scalings: the low two bits of the curve's style options.
enum VectorScaling : uint8_t { kSameSize = 0, kLinearScale = 1, kLogScale = 2, kUnscaled = 3 };

// Pass flags.
constexpr uint8_t kVecPassArrows = 0x01, kVecPassAnchors = 0x02, kVecPassSymbols = 0x04, kVecPassLabels = 0x08,
                  kVecPassHits = 0x10;

struct VectorContext {
  double largestMagnitude;  // 0 with the same size for every arrow
  ChartDoc* doc;
  CurveData* data;
  CurveRecord* curve;
  GraphRecord* graph;
  HGLOBAL curveObject;
  int16_t side;
  CTextBlock* label;
  uint8_t passFlags;
  int16_t shaftWidth;   // twips
  int16_t arrowLength;  // L, twips
  int16_t headSize;     // twips
  int32_t hitStep;
  uint8_t scaling;
  bool shading;
  ColorMap colorMap;
  StylePools pools;
  CurveMapping mapping;
};

// The magnitudes met, computed without overflow (hypot).
struct VectorMagnitudes {
  uint8_t seen;  // kVecVX >> 3 ...: 0x01 vx, 0x02 vy, 0x04 vz
  double smallest, greatest;
  int32_t count;
};

using VectorPointCallback = int32_t (*)(VectorPoint* point, void* context);
using VectorSeriesCallback = int32_t (*)(VectorSeries* series, void* context, void* context2);

// As the line layout's walks: without a callback the count, else the last
// result, 0 on abort, a stopping callback or nothing delivered.
int32_t ForEachVectorPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, VectorPointCallback callback,
                           void* context);
int32_t ForEachVectorSeries(ChartDoc* doc, HGLOBAL curveData, int side, int includeHidden,
                            VectorSeriesCallback callback, void* context, void* context2);

void DrawVectorCurve(HGLOBAL context, int side, int is3D);
int32_t DrawVectorPoint(VectorPoint* point, void* context);
int32_t AccumulateVectorMagnitude(VectorPoint* point, void* context);
// The base points' ranges, and the tips' too when unscaled; outputs start at 0.0.
int32_t GetVectorExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                         double* yMax, double* zMin, double* zMax);
int32_t AccumulateVectorExtents(VectorPoint* point, void* context);

// The arrow length in twips from the stored points, within 0 .. 32767.
int16_t VectorArrowLength(int16_t points);
// trunc(ratio % x L / 3).
int16_t VectorHeadSize(uint8_t ratio, int16_t length);
