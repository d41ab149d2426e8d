// Axis value mapping: the axes of the graph being drawn, bound to roles per
// curve, turn data values into world coordinates of the plot cube (and back),
// through linear, logarithmic and probability scales with breakpoints,
// reverse order, multipliers and data-unit conversions; and the coordinate
// systems of the graph types (rectangular, polar, Smith, 3-D).
#pragma once

#include <cstdint>
#include <span>

#include "chart/KindRecords.h"

// Axis roles: the AxisRecord axisType byte.
enum AxisRole : uint8_t {
  kAxisRoleX = 0,
  kAxisRoleY = 1,
  kAxisRoleZ = 2,
  kAxisRolePolarRadius = 3,
  kAxisRolePolarAngle = 4,
  kAxisRoleSmithResistance = 5,
  kAxisRoleSmithReactance = 6,
  kAxisRoleCount = 7,
};

// Axis scales: the AxisRecord scale byte.
constexpr uint8_t kScaleLinear = 0;
constexpr uint8_t kScaleLog = 1;
constexpr uint8_t kScaleProbability = 2;

// AxisRecord axis types (scaleClass).
constexpr uint8_t kAxisValue = 0;
constexpr uint8_t kAxisLabel = 1;
constexpr uint8_t kAxisCategory = 2;
constexpr uint8_t kAxisDate = 3;

// AxisRecord flags bits.
constexpr uint8_t kAxisBreakOn = 0x01;
constexpr uint8_t kAxisReverse = 0x02;
constexpr uint8_t kAxisMultiplierOn = 0x04;
// AxisRecord transient bits: bit 0 data seen in this scaling pass, bit 1 the
// upper side of the breakpoint is being drawn.
constexpr uint8_t kAxisDataSeen = 0x01;
constexpr uint8_t kAxisAboveBreak = 0x02;

// Graph types (GraphRecord graphType).
enum GraphType : uint16_t {
  kGraphPie = 1,
  kGraph3DLook = 2,
  kGraphPolar = 3,
  kGraphPolar3D = 4,
  kGraphSmith = 5,
  kGraphSmith3D = 6,
  kGraphRect = 7,
  kGraphBox3D = 8,
  kGraph3DNoFrame = 9,
  kGraphLinkedScatter = 10,
  kGraphQuadrants = 11,
  kGraphQuadrants3D = 12,
  kGraphFront3D = 13,
};

// The plot cube as the axes of one curve map it.
struct CurveClipWindow {
  double xLow = -0.5, xHigh = 0.5, yLow = -0.5, yHigh = 0.5, zLow = -0.5, zHigh = 0.5;
};

// What the axes read of a curve's data, and the clip window they fill; the
// curve's data snapshot holds one.
struct CurveMapping {
  const GraphRecord* graph = nullptr;
  const CurveRecord* curve = nullptr;
  CurveClipWindow clipWindow;
};

constexpr int kMaxCurrentAxes = 12;

struct CurrentAxisTable {
  int count = 0;
  AxisRecord* axes[kMaxCurrentAxes] = {};
};

CurrentAxisTable& CurrentAxes();
// Seven entries by role; null where the curve being drawn has no such axis.
AxisRecord** AxisRoleTable();
int& AxisBreakPassCount();
int& AxisBreakPass();

// Takes the axes of one graph, in page order (the axis records that follow the
// graph, undo copies left out); at most twelve are held. The first axis of
// each role fills its role entry.
void LockGraphAxes(std::span<AxisRecord* const> axes);
void UnlockGraphAxes();
// Loads the probability tick and quantile tables, each once; false (with the
// warning "Insufficient memory") when one cannot be had.
bool LoadProbabilityTables();
bool ProbabilityTablesLoaded();

void BindAxisRole(int role, int number);
void PrepareGraphAxes(const CurveRecord* curve, int graph_type);
void SetPlotCubeBounds(double* bounds);  // X, Y, Z low, then X, Y, Z high
void SelectAxisBreakPass(int pass);

inline void AxisSetAboveBreak(AxisRecord* a) { a->transient |= kAxisAboveBreak; }
inline void AxisClearAboveBreak(AxisRecord* a) { a->transient &= ~kAxisAboveBreak; }
inline bool AxisIsAboveBreak(const AxisRecord* a) { return (a->transient & kAxisAboveBreak) != 0; }

// The world coordinate of a value along the axis (origin + length x fraction).
double AxisValueToFraction(const AxisRecord* axis, double v);
double ProbabilityToFraction(double percent);
double FractionToProbability(double fraction);
double ApplyAxisConversion(const AxisRecord* axis, double v);
double UnmapDataX(const CurveMapping& data, double wx, double wy, double wz);
double UnmapDataY(const CurveMapping& data, double wx, double wy, double wz);
double UnmapDataZ(const CurveMapping& data, double wx, double wy, double wz);
// Fills the curve's clip window from its graph's axes.
void PlaceAxis(CurveMapping& data);
// The same for a clip window held as six doubles in the same order.
void PlaceAxis(const GraphRecord* graph, double clip_window[6]);
void BeginPlotAreaClip(const CurveMapping& data);
void EndPlotAreaClip();

// Coordinate systems.
double ConvertCoordX(const CurveMapping& d, double x, double y, double z);
double ConvertCoordY(const CurveMapping& d, double x, double y, double z);
double ConvertCoordZ(const CurveMapping& d, double x, double y, double z);
double MapDataX(const CurveMapping& d, double x, double y, double z);
double MapDataY(const CurveMapping& d, double x, double y, double z);
double MapDataZ(const CurveMapping& d, double x, double y, double z);
double MapPolarX(const CurveMapping& d, double x, double y, double z);
double MapPolarY(const CurveMapping& d, double x, double y, double z);
double MapSmithX(const CurveMapping& d, double x, double y, double z);
double MapSmithY(const CurveMapping& d, double x, double y, double z);
void MapDataPoint(const CurveMapping& d, double x, double y, double z, double* wx, double* wy, double* wz);
void MapDataPointVec(const CurveMapping& d, double x, double y, double z, double out[3]);
void ProjectDataPoint(const CurveMapping& d, double x, double y, double z, int16_t* dx, int16_t* dy, int16_t* depth);
// The depth of a data point once mapped and projected: renderers compare
// depths to draw the far side first.
int16_t DataPointDepth(const CurveMapping& d, double x, double y, double z);
bool UnmapDataPoint(const CurveMapping& d, double* x, double* y, double* z, double wx, double wy, double wz);

// The gap separated quadrants leave at the axes' crossing.
inline double QuadrantGap(double v) { return v >= 0 ? 0.96 * v + 0.02 : 0.96 * v - 0.02; }

// One axis of a flat graph as a plain linear map: the multiplier, then
// origin + length x (v - start) / span, reversed as 1 - that fraction.
struct PlainAxisMap {
  double start, span, origin, length, multiplier;
  bool multiplied, reverse;
};
inline double MapPlainAxis(const PlainAxisMap& a, double v) {
  if (a.multiplied) v *= a.multiplier;
  double f = a.span == 0 ? 0 : (v - a.start) / a.span;
  if (a.reverse) f = 1 - f;
  return a.origin + a.length * f;
}
// An axis neither multiplied nor reversed, with a span: MapStraightAxis
// gives what MapPlainAxis gives, without its tests, for loops over many points.
inline bool StraightPlainAxis(const PlainAxisMap& a) { return !a.multiplied && !a.reverse && a.span != 0; }
inline double MapStraightAxis(const PlainAxisMap& a, double v) {
  return a.origin + a.length * ((v - a.start) / a.span);
}
// The X and Y mapping of a graph whose axes are linear, unbroken and
// unconverted, with neither coordinate conversion nor projection onto a back
// plane: the values MapDataPoint gives (z maps to 0) without its dispatch per
// point. False when the graph or its axes need the general mapping.
struct PlainPointMap {
  PlainAxisMap x, y;
  bool quadrantGap;
};
bool PreparePlainPointMap(const CurveMapping& d, PlainPointMap* out);
inline void MapPlainPoint(const PlainPointMap& m, double x, double y, double* wx, double* wy) {
  *wx = MapPlainAxis(m.x, x), *wy = MapPlainAxis(m.y, y);
  if (m.quadrantGap) *wx = QuadrantGap(*wx), *wy = QuadrantGap(*wy);
}
void MapDataPointOnPlane(const CurveMapping& d, double* x, double* y, double* z, double wx, double wy, double wz);

// The probability tick tables (hundredths of a percent, ended by 0), or null.
const uint16_t* ProbabilityMajorTicks();
const uint16_t* ProbabilityMinorTicks();
