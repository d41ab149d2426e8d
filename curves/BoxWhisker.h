// Box-whisker plots: one figure per series of the box values (a box between
// two percentiles, a notch narrowing towards the median, the median,
// whiskers with caps and the raw samples as symbols) at consecutive
// category positions, flat or as lit solids in a 3-D scene.
#pragma once

#include <cstdint>

#include "curves/BarLayout.h"
#include "curves/CurvePoints.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
class SceneList;
struct RendererFrame;

// The eight statistics of a box, in the order of its Box Values series.
enum BoxStatistic {
  kBoxWhiskerLow = 0,
  kBoxLow,
  kBoxNotchLow,
  kBoxMedian,
  kBoxNotchHigh,
  kBoxHigh,
  kBoxWhiskerHigh,
  kBoxMean,
  kBoxStatistics
};
// Parts (the curve's style options).
constexpr uint8_t kBoxShowMedian = 0x01, kBoxShowNotch = 0x02, kBoxShowBox = 0x04, kBoxShowWhiskers = 0x08,
                  kBoxShowSamples = 0x10;

constexpr uint8_t kBoxLegendText = 0x01;
struct BoxStats {
  int16_t seriesIndex;
  int16_t position;  // boxes delivered before this one
  uint8_t valid;     // bit k: statistic k was read
  uint8_t flags;
  double positionValue;
  double statistics[kBoxStatistics];
  char legendText[kCurveTextChars + 1];
};

constexpr uint8_t kSampleValue = 0x01, kSampleLabel = 0x02;
struct BoxSample {
  int32_t pointIndex;
  int32_t ordinal;
  int16_t seriesIndex;
  int16_t seriesOrdinal;
  uint8_t flags;
  double position;
  double value;
  char labelText[kCurveTextChars + 1];
};

struct BoxWhiskerContext {
  RendererFrame* frame;
  BarGeometry geometry;
  int16_t slotIndex;
  CTextBlock* label;   // null: no sample labels
  SceneList* scene;    // 3-D only
  double boxPosition;  // of the box whose samples are drawn
};

// Which parts a box shows: its options and the statistics each part needs.
struct BoxParts {
  bool median, notch, box, whiskers, samples;
};
BoxParts BoxPartsOf(const BoxStats& stats, uint8_t options);

using BoxStatsFn = int32_t (*)(BoxStats* stats, void* context);
using BoxSampleFn = int32_t (*)(BoxSample* sample, void* context);

// Renderers of kinds 6 and 35.
void DrawBoxWhisker(HGLOBAL context, int side);
void DrawBoxWhisker3D(HGLOBAL context, int side);
// Kinds 6 and 35; any output may be null. True when both an x and a y range
// were found.
bool GetBoxWhiskerExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                          double* yMax);
// The last callback result (0 when one stopped it or on abort), or without
// a callback the number of boxes.
int32_t ForEachBoxStats(ChartDoc* doc, HGLOBAL curveData, int side, BoxStatsFn callback, void* context);
// Once per raw sample of the series (-1 all); a zero result ends that
// series' samples only.
int32_t ForEachBoxSample(ChartDoc* doc, HGLOBAL curveData, int side, int series, BoxSampleFn callback, void* context);
// Box width and depth in a category shared by `slots` column slots.
void ComputeBoxLayout(const CurveRecord* curve, int slots, BarGeometry* out);
// The centre of the box at position `position` of the curve in slot `slot`.
double BoxCentre(const BarGeometry& g, int slot, double position);

int32_t DrawBoxFigure(BoxStats* stats, void* boxContext);
int32_t DrawBoxSample(BoxSample* sample, void* boxContext);
int32_t AddBoxFigure3D(BoxStats* stats, void* boxContext);
