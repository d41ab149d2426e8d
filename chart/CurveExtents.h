// The data ranges of one curve side, by curve kind, which autoscaling merges
// into the graph's axes. The routines live with the renderers (curves/) and
// fill their slots at start-up; a kind whose slot is empty adds no range.
#pragma once

#include <cstdint>

struct CurveData;

// Writes the x, y and (for the kinds that have one) z minimum and maximum of
// the side's points; the routine of a two-direction kind leaves z alone.
// Returns the point count, 0 when there are no data.
using CurveExtentsFn = int32_t (*)(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax,
                                   double* zMin, double* zMax);

struct CurveExtentsSlots {
  CurveExtentsFn line;               // kinds 0, 4, 10, 20, 22, 27
  CurveExtentsFn bar;                // 1, 2, 14, 23, 26
  CurveExtentsFn bubble;             // 5, 15
  CurveExtentsFn boxWhisker;         // 6, 35
  CurveExtentsFn gantt;              // 7
  CurveExtentsFn stockChart;         // 8, 36
  CurveExtentsFn vector;             // 9, 29
  CurveExtentsFn surface;            // 11
  CurveExtentsFn histogram;          // 12
  CurveExtentsFn histogram3D;        // 13
  CurveExtentsFn contour;            // 16, 28
  CurveExtentsFn errorBar;           // 21
  CurveExtentsFn columnGrid;         // 24, 25
  CurveExtentsFn regressionCurve;    // 30
  CurveExtentsFn columnErrorBar;     // 31
  CurveExtentsFn pairedCurve;        // 32
  CurveExtentsFn parametricSurface;  // 33
  CurveExtentsFn regressionSurface;  // 34
};
CurveExtentsSlots& AppCurveExtents();

// The directions a kind's routine makes valid when it finds points.
constexpr uint8_t kExtentsX = 0x01, kExtentsY = 0x02, kExtentsZ = 0x04;

struct CurveExtentsRow {
  CurveExtentsFn CurveExtentsSlots::*slot;  // null: the kind has no routine
  uint8_t directions;
};
// The row of a curve kind. Kinds 3, 17 and 19 and those past 36 have none;
// kind 18 neither: its ranges are one per current axis, read from its data
// variable by the autoscaling itself.
CurveExtentsRow CurveExtentsOf(int curveKind);
// The linked-scatter kind, whose ranges are per current axis.
constexpr int kLinkedScatterKind = 18;
