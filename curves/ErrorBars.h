// Error bars and column-error bars. An error-bar curve draws for every point
// a mean with an x-error and a y-error bar (stems between a low and a high
// end, wings across the ends, envelope lines joining the ends, the curve
// through the means); a column-error curve draws columns from 0 to each
// value with an error stem and a whisker at its end.
#pragma once

#include <cstdint>

#include "curves/BarLayout.h"
#include "curves/CurvePoints.h"
#include "gfx/ColorMap.h"
#include "win/base.h"

class ChartDoc;
class AttrsOnce;
class StrokeRun;
class CTextBlock;
struct RendererFrame;

// ---- Error bars ------------------------------------------------------------------------------
// Options (the curve's style-options byte).
constexpr uint8_t kErrShowX = 0x01, kErrShowY = 0x02, kErrStem = 0x04, kErrWings = 0x08, kErrEnvelope = 0x10,
                  kErrCurve = 0x20, kErrDeviation = 0x40;
// ErrorBarPoint flags.
constexpr uint8_t kErrXLow = 0x01, kErrXHigh = 0x02, kErrXMean = 0x04, kErrXFromDeviation = 0x08, kErrYLow = 0x10,
                  kErrYHigh = 0x20, kErrYMean = 0x40, kErrYFromDeviation = 0x80;
constexpr uint8_t kErrColorValid = 0x01, kErrLabelValid = 0x02;

struct ErrorBarPoint {
  int32_t pointIndex;
  int32_t ordinal;
  uint8_t flags, flags2;
  double xLow, xHigh, xMean, xDeviation;
  double yLow, yHigh, yMean, yDeviation;
  double colorValue;
  char labelText[kCurveTextChars + 1];
};

// Pass flags.
constexpr uint8_t kErrPassShading = 0x01, kErrPassBars = 0x02, kErrPassSymbols = 0x04, kErrPassLabels = 0x08,
                  kErrPassHits = 0x10;

struct ErrorBarContext {
  RendererFrame* frame;
  uint8_t pass;
  int16_t wingOffsetX, wingOffsetY;  // page units
  double wingX, wingY;               // the wings' half-widths in world units
  ColorMap colorMap;
  int32_t counter;
  int32_t pointCount;
  int32_t hitStep;
  CTextBlock* label;
  AttrsOnce* styles;  // the pass's styles made current, or null
  StrokeRun* bars;    // the pass's bars stroked together, or null
};

using ErrorBarPointFn = int32_t (*)(ErrorBarPoint* point, void* context);

void DrawErrorBars(HGLOBAL context, int side);
int32_t ForEachErrorBarPoint(ChartDoc* doc, HGLOBAL curveData, int side, ErrorBarPointFn callback, void* context);
int32_t GetErrorBarExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                           double* yMax);
int32_t DrawErrorBarPoint(ErrorBarPoint* point, void* errorBarContext);
int32_t AccumulateErrorBarExtents(ErrorBarPoint* point, void* extents);
// The envelope lines through the bars' ends (`context` a LineCurveContext).
int32_t EnvelopeXLowPoint(ErrorBarPoint* point, void* lineContext);
int32_t EnvelopeXHighPoint(ErrorBarPoint* point, void* lineContext);
int32_t EnvelopeYLowPoint(ErrorBarPoint* point, void* lineContext);
int32_t EnvelopeYHighPoint(ErrorBarPoint* point, void* lineContext);

// ---- Column-error bars -----------------------------------------------------------------------
constexpr uint8_t kColErrFromSheet = 0x01, kColErrError = 0x02, kColErrLabel = 0x04;

struct ColumnErrorPoint {
  int32_t pointIndex;
  int32_t ordinal;
  int16_t series;
  uint8_t flags;
  double x, value, error;
  char labelText[kCurveTextChars + 1];
};

struct ColumnErrorContext {
  RendererFrame* frame;
  BarGeometry geometry;
  double whiskerWidth;  // along x, in x units
  CTextBlock* label;
  double seriesTotal;
};

struct ColumnErrorExtents {
  uint8_t seen;
  double xMin, yMin, xMax, yMax;
  double valueSum;
  int32_t pointCount;
};

using ColumnErrorPointFn = int32_t (*)(ColumnErrorPoint* point, void* context);

int16_t DrawColumnErrorBars(HGLOBAL context, int side);
int32_t ForEachColumnErrorPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, ColumnErrorPointFn callback,
                                void* context);
int16_t ColumnErrorSeriesCount(ChartDoc* doc, HGLOBAL curveData, int side, bool all);
int32_t GetColumnErrorBarExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                                 double* yMax);
int32_t DrawColumnErrorBar(ColumnErrorPoint* point, void* context);
int32_t DrawColumnErrorLabel(ColumnErrorPoint* point, void* context);
int32_t AccumulateColumnErrorExtents(ColumnErrorPoint* point, void* extents);
// 1 when the rectangle's spans meet the bounds on both axes, bounds included.
int RectMeetsBounds(double x1, double y1, double x2, double y2, double xMin, double yMin, double xMax, double yMax);
// Orders each pair and clamps it into the bounds.
void ClampRectToBounds(double* x1, double* y1, double* x2, double* y2, double xMin, double yMin, double xMax,
                       double yMax);
