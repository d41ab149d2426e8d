// The points and series of a curve side in the order of the line layout:
// the records handed to the renderers' callbacks, the iterators that walk a
// side's bound roles, dropping hidden and missing elements, and the extents
// that autoscaling reads from them.
#pragma once

#include <cstdint>

#include "chart/CurveData.h"

// Point flags: which values came from a role.
constexpr uint8_t kPointFromX = 0x01, kPointFromY = 0x02, kPointFromZ = 0x04, kPointColorValid = 0x08,
                  kPointLabelValid = 0x10, kPointInputYValid = 0x20;
// Series flag: the legend text is present and not empty.
constexpr uint8_t kSeriesLegendText = 0x01;
// A label or legend text holds this many characters and its terminator.
constexpr int kCurveTextChars = 128;

struct CurvePoint {
  int32_t pointIndex;
  int32_t ordinal;  // points of this series already delivered
  int16_t series;   // running series number: the key of its attributes
  int16_t xSeries, ySeries, zSeries;
  int16_t colorSeries, labelSeries, inputYSeries;
  uint8_t flags;
  double x, y, z;
  double colorValue;
  double inputY;
  char labelText[kCurveTextChars + 1];
};

struct CurveSeries {
  int16_t series;
  int16_t xSeries, ySeries, zSeries;
  uint8_t flags;
  char legendText[kCurveTextChars + 1];
};

// 0 stops the walk; anything else goes on and becomes the walk's result.
using PointCallback = int32_t (*)(CurvePoint* point, void* context);
using SeriesCallback = int32_t (*)(CurveSeries* series, void* context);
// A layout's point walk: `filter` a series number or -1 for all.
using PointWalk = int32_t (*)(const CurveData* data, int filter, PointCallback callback, void* context);

// Without a callback: how many points would be delivered. With one: the last
// callback's result, 0 when a callback returned 0, the user aborted or
// nothing was delivered. `filter` is a series number or -1 for all.
int32_t ForEachLinePoint(const CurveData* data, int filter, PointCallback callback, void* context);
// The same over series, hidden ones only with `includeHidden`.
int32_t ForEachLineSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context);

// The sum of the visible Y values of every Y series at the point's index;
// false when none counted.
bool LinePointYTotal(const CurveData* data, const CurvePoint& point, double* sum);

struct ExtentsAccumulator {
  const CurveRecord* curve;
  uint16_t seen;  // kPointFromX, kPointFromY, kPointFromZ, kPointColorValid
  double xMin, xMax, yMin, yMax, zMin, zMax, colorMin, colorMax;
  int32_t pointCount;
};
// A point callback widening the accumulator that `context` points at.
int32_t AccumulatePointExtents(CurvePoint* point, void* context);

// The ranges of every point the walk delivers, widened by `accumulate`
// (AccumulatePointExtents when null), into the six outputs (x, y, z minimum
// and maximum; any may be null, each 0.0 without points); the point count.
int32_t GatherPointExtents(PointWalk walk, const CurveData* data, double* const outputs[6],
                           PointCallback accumulate = nullptr);
// The ranges of every delivered point of the side (kinds 0, 4, 10, 20, 22,
// 27); any output may be null, each starts at 0.0 and stays there when there
// are no points or the user aborted. Returns the point count.
int32_t GetLineCurveExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                            double* zMax);
