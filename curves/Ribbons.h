// Ribbon curves: every series of the data values as a band in the plot cube
// (x the point index, y the series index with the ribbon's width, z the
// value), optionally standing on side walls, an end wall and a floor. Faces
// are drawn at once under one light, so series and points are visited from
// the far side of the view to the near one.
#pragma once

#include <cstdint>

#include "curves/CurvePoints.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
class SceneList;
struct RendererFrame;

// RibbonContext flags.
constexpr uint16_t kRibbonTops = 0x01, kRibbonWalls = 0x02, kRibbonLabels = 0x04, kRibbonHits = 0x08,
                   kRibbonLegend = 0x10, kRibbonSides = 0x20, kRibbonReversePoints = 0x80;

struct RibbonContext {
  RendererFrame* frame;  // document, data, curve, curve object, side, pools, mapping
  CTextBlock* label;
  SceneList* scene;
  int16_t connection;
  double width;  // in series units
  uint16_t flags;
};

struct RibbonSeries {
  int16_t series;
  int16_t delivered;
  uint8_t flags;  // kSeriesLegendText
  char legendText[kCurveTextChars + 1];
};

constexpr uint8_t kRibbonPointAlways = 0x01, kRibbonLabelText = 0x02;
struct RibbonPoint {
  int32_t pointIndex;
  int32_t ordinal;
  int16_t series;
  int16_t seriesDone;
  uint8_t flags;
  double x, y, z;
  char labelText[kCurveTextChars + 1];
};

// RibbonSeriesState flags.
constexpr uint16_t kStateTops = 0x01, kStateWalls = 0x02, kStateLabels = 0x04, kStateHits = 0x08, kStateSides = 0x10,
                   kStateSmooth = 0x20;
struct RibbonSeriesState {
  RibbonContext* context;
  uint16_t flags;
  int32_t hitStep;
  int32_t pointCount;
  int16_t steps;
  int32_t handled;
  int16_t windowCount;
  double windowX[4], windowZ[4];
  double previousX, previousZ;
  double firstX;
  double total;
};

using RibbonSeriesFn = int16_t (*)(RibbonSeries* series, void* context);
using RibbonPointFn = int32_t (*)(RibbonPoint* point, void* context);

// Renderer of kinds 25 and 27.
void DrawRibbonCurve(HGLOBAL context, int side);
int16_t ForEachRibbonSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden, bool reverse,
                            RibbonSeriesFn callback, void* context);
int32_t ForEachRibbonPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, bool reverse, RibbonPointFn callback,
                           void* context);
int16_t DrawRibbonSeries(RibbonSeries* series, void* ribbonContext);
int32_t DrawRibbonPoint(RibbonPoint* point, void* seriesState);
// World arrays of n points; y low and high are world y values.
int DrawRibbonTop(RibbonContext* context, const double* x, double yLow, double yHigh, const double* z, int n,
                  int fillStyle, int lineStyle, bool filled, bool showSides, bool firstPiece, bool outline);
int DrawRibbonSideWalls(RibbonContext* context, const double* x, double yLow, double yHigh, const double* z, int n,
                        bool filled, bool startEdge);
int DrawRibbonEndWall(RibbonContext* context, double firstX, double x, double yLow, double yHigh, double z);
