// The layout that bars, columns, Gantt bars, histograms and box plots share:
// how the bar-like curves of a graph split each category into slots, where
// one curve's bars stand inside a category, the records the bar renderers
// hand their callbacks, the bar layout's point and series walks and the
// extents of the bar kinds.
#pragma once

#include <cstdint>

#include "curves/RoleVariables.h"
#include "axes/AxisMap.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
class SceneList;
class BarLabelList;
class BarColumnCover;
struct CurveData;
struct CurveRecord;

// Arrangements of a curve's bars (low 2 bits of its style-options byte).
enum BarArrangement : uint8_t { kBarsAdjacent = 0, kBarsOverlapping = 1, kBarsStacked = 2 };
// Stored files may hold 3; it stacks like 2 everywhere.
BarArrangement BarArrangementOf(const CurveRecord* curve);

// Fractions of one category.
struct BarGeometry {
  double width;
  double seriesStep;
  double depth;
  double offset;
  double slotStep;
};

// Pass flags of a bar context.
constexpr uint8_t kBarPassDraw = 0x01, kBarPassLabels = 0x02, kBarPassHits = 0x04, kBarPassLegend = 0x08,
                  kBarPassReferenceTotal = 0x10;

struct BarContext {
  ChartDoc* doc;
  CurveData* data;
  CurveRecord* curve;
  HGLOBAL curveObject;
  int16_t side;
  uint8_t pass;
  BarGeometry category;  // along x for columns, y for bars
  BarGeometry second;    // along y of a column grid
  CTextBlock* label;
  double referenceTotal;
  int16_t slotIndex;
  BarLabelList* labels;  // 3-D renderers
  SceneList* scene;      // 3-D renderers
  CurveMapping mapping;  // the axes of the curve, filled from `data`
  // The 2-D renderers' draw pass: what the bars drawn just before painted.
  BarColumnCover* cover = nullptr;
};

// Point flags.
constexpr uint8_t kBarFromX = 0x01, kBarFromY = 0x02, kBarFromZ = 0x04, kBarLabelText = 0x08, kBarTotalFound = 0x10;
// A label or legend text holds this many characters and its terminator.
constexpr int kBarTextChars = 128;

struct BarPoint {
  int32_t pointIndex;
  int32_t ordinal;  // points of this series already delivered
  int16_t series;
  int16_t seriesOrdinal;
  int16_t subElement;  // the 3-D histogram's layer
  int16_t subOrdinal;
  uint8_t flags;
  uint8_t spare;
  double xLow, yLow, zLow;
  double xHigh, yHigh, zHigh;
  double pointTotal;
  char labelText[kBarTextChars + 1];
};

constexpr uint8_t kBarSeriesLegendText = 0x01;
struct BarSeries {
  int16_t series;
  int16_t seriesOrdinal;
  uint8_t flags;
  char legendText[kBarTextChars + 1];
};

struct BarExtents {
  double xMin, yMin, zMin, xMax, yMax, zMax;
  int32_t pointCount;
};

// 0 stops the walk.
using BarPointFn = int32_t (*)(BarPoint* point, void* context);
using BarSeriesFn = int16_t (*)(BarSeries* series, void* context);

// ---- Grouping -----------------------------------------------------------------------------
// Slots of the curves of the graph before `curve` (all of them for 0), in the
// vertical grouping (columns, histograms, box plots) or the horizontal one
// (bars, Gantt bars). Never more than 32767.
int16_t CountGroupedColumnSlots(HGLOBAL graph, HGLOBAL curve);
int16_t CountGroupedBarSlots(HGLOBAL graph, HGLOBAL curve);
int16_t ColumnSlotsOfCurve(ChartDoc* doc, HGLOBAL curveData, int side);
int16_t BarSlotsOfCurve(ChartDoc* doc, HGLOBAL curveData, int side);

// ---- Geometry -------------------------------------------------------------------------------
void SetBarGeometry(const CurveRecord* curve, int slots, bool shared, BarGeometry* out);
void SetGanttGeometry(const CurveRecord* curve, int slots, bool shared, BarGeometry* out);
void SetGridColumnGeometry(const CurveRecord* curve, BarGeometry* x, BarGeometry* y);

// ---- Walks ------------------------------------------------------------------------------------
// `curveData` is the curve's kind-data handle. Without a callback: how many
// points (series) would be delivered; with one, the last result, 0 after an
// abort, a zero result or a side without roles. `filter` is a series or -1.
int32_t ForEachBarPoint(ChartDoc* doc, HGLOBAL curveData, int side, int filter, bool reverse, BarPointFn callback,
                        void* context);
int16_t ForEachBarSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden, BarSeriesFn callback,
                         void* context);

// The series walk both layouts share: `count` series, their legend texts
// from `legend` at point 0.
int16_t WalkBarSeries(HGLOBAL curveData, int side, int count, const RoleVariable& legend, bool includeHidden,
                      BarSeriesFn callback, void* context);

// The point callback of the bar, Gantt and grid extents; `context` is a
// BarExtents.
int32_t AccumulateBarExtents(BarPoint* point, void* context);
// Kinds 1, 2, 14, 23 and 26; outputs 0.0 and 0 without points.
int32_t GetBarExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                      double* yMax);

// A zeroed context holding the frame's document, data, curve and mapping.
struct RendererFrame;
void FillBarContext(const RendererFrame& frame, BarContext* out);
void FillBarContext(CurveData* data, ChartDoc* doc, HGLOBAL curveObject, int side, BarContext* out);
