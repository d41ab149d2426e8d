// Stock charts: hi-lo-close symbols (a high-low line with open and close
// ticks) and candlesticks (the high-low line and a body between open and
// close), over dated points, coloured uniformly, by gain and loss or through
// the graph's colour map; the point walk both share and their extents.
#pragma once

#include <cstdint>

#include "curves/CurvePoints.h"
#include "gfx/ColorMap.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
struct CurveData;
struct CurveRecord;

// StockPoint flags.
constexpr uint8_t kStockFromDates = 0x01, kStockHigh = 0x02, kStockLow = 0x04, kStockOpen = 0x08, kStockClose = 0x10,
                  kStockColor = 0x20, kStockLabel = 0x40, kStockOwnColor = 0x80;
// A date text holds this many characters and its terminator.
constexpr int kStockDateChars = 79;

struct StockPoint {
  int32_t pointIndex;
  int32_t delivered;  // points delivered before this one
  uint8_t flags;
  double x, high, low, open, close, colorValue;
  char labelText[kCurveTextChars + 1];
};

// StockContext flags.
constexpr uint8_t kStockColorMap = 0x01, kStockGainLoss = 0x02, kStockHitPass = 0x04, kStockLabelPass = 0x08,
                  kStockDrawPass = 0x10;

struct RendererFrame;
class AttrsOnce;
class StrokeRun;
struct StockContext {
  RendererFrame* frame;  // document, data, curve, curve object, side, pools, mapping
  uint8_t flags;
  double halfWidth;  // of a tick or body, in x units
  ColorMap colorMap;
  int32_t hitStep;
  CTextBlock* label;
  AttrsOnce* styles;  // the pass's styles made current, or null
  StrokeRun* strokes;  // the pass's candle lines stroked together, or null
};

struct StockExtents {
  double xMin, xMax, yMin, yMax;
  int32_t pointCount;
};

// 0 stops the walk.
using StockPointFn = int32_t (*)(StockPoint* point, void* context);

// Renderers of kinds 8 and 36.
void DrawHiLoClose(HGLOBAL context, int side);
void DrawCandlesticks(HGLOBAL context, int side);

// Without a callback the number of points delivered; with one the last
// result, 0 when a callback stopped it. 0 after an abort or without roles.
int32_t ForEachStockPoint(ChartDoc* doc, HGLOBAL curveData, int side, StockPointFn callback, void* context);
// Kinds 8 and 36: every present output 0.0 first; the point count.
int32_t GetStockChartExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                             double* yMax);

// Point callbacks.
int32_t DrawHiLoCloseSymbol(StockPoint* point, void* stockContext);
int32_t DrawCandlestickSymbol(StockPoint* point, void* stockContext);
int32_t AccumulateStockExtents(StockPoint* point, void* stockExtents);
