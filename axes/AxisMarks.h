// Tick marks and grid lines of one straight axis: every tick the enumerators
// give is drawn by one callback, steered by a job record.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/KindRecords.h"
#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "gfx/StylePools.h"

class CTextBlock;
struct TickLabelSource;

// Job modes; bits 6-13 hold the date label format's index under kJobDateFormat.
constexpr uint16_t kJobTicks = 0x0001;
constexpr uint16_t kJobGrid = 0x0002;
constexpr uint16_t kJobLabels = 0x0004;
constexpr uint16_t kJobSecondLine = 0x0008;
constexpr uint16_t kJobThirdLine = 0x0010;
constexpr uint16_t kJobDateFormat = 0x0020;
constexpr uint16_t kJobMeasure = 0x4000;  // labels laid out and kept, not drawn
constexpr int kJobFormatShift = 6;

// AxisRecord showFlags bits: the major and minor grid lines.
constexpr uint8_t kAxisMajorGrid = 0x01;
constexpr uint8_t kAxisMinorGrid = 0x02;
// AxisRecord showFlags bit 2: the axis line.
constexpr uint8_t kAxisLineShown = 0x04;
// AxisRecord tickFlags: bits 0-1 the location (0 inside, 1 outside, 2 across),
// then the major and minor marks shown.
constexpr uint8_t kTickLocationMask = 0x03;
constexpr uint8_t kTickMajorShown = 0x04;
constexpr uint8_t kTickMinorShown = 0x08;
// AxisRecord labelFlags.
constexpr uint8_t kLabelNoFirst = 0x01, kLabelNoLast = 0x02, kLabelMajor = 0x04, kLabelMinor = 0x08,
                  kLabelStagger = 0x10, kLabelWordWrap = 0x20;
constexpr int kLabelPlacementShift = 6;  // 1 centred between ticks, 2 offset along the angle
// AxisRecord location: the axis crosses the other at its zero.
constexpr uint8_t kLocationZeroCross = 1;

// Where a tick label would stand on the device: its corner points, and the
// tick counter it belongs to.
struct TickLabelBox {
  int counter;
  POINT corner[4];
};

struct AxisTickJob {
  const CurveMapping* curveData = nullptr;  // its clip window limits the ticks, or null
  AxisRecord* axis = nullptr;
  double base[3] = {};  // a point of the axis line
  double grid[3] = {};  // a grid line runs from the tick point by this
  double tick[3] = {};  // a tick mark's direction and length
  double labels[3][9] = {};  // origin, baseline and up of the first, second and third label line
  int16_t hAnchor = 0, vAnchor = 0;
  int16_t labelAngle = 0;
  int16_t tickTotal = 0;
  int16_t tickCounter = 0;
  uint16_t mode = 0;
  CTextBlock* text = nullptr;
  const TickLabelSource* labelSource = nullptr;
  int16_t labelStep = 1;                          // every n-th label, so that neighbours never overlap
  std::vector<TickLabelBox>* measured = nullptr;  // filled under kJobMeasure
  POINT line[2] = {};                             // the axis line's ends on the device
  int32_t reach = 0;                              // how far the labels drawn stand out from the line
};

// Selects a pool's line style; an index without an entry keeps the one in use.
void SelectPoolLineStyle(const StylePools* pools, int index);
// The tick callback: draws the mark and the grid line of one tick; always 1.
int DrawAxisTick(TickRecord* tick, void* job);
// The label of one tick at the tick point p, on the side of the break from
// lo to hi; nothing for a label the flags or the break leave out.
void DrawTickLabel(AxisTickJob* job, const TickRecord* tick, const double p[3], bool first, bool last, double lo,
                   double hi);
// The grid lines across a wall: minor ones first, so major lines lie on top.
void AxisGridPass(const StylePools* pools, AxisRecord* axis, const double base[3], const double grid[3],
                  TickEnumerator major, TickEnumerator minor);

// Adds to the path the arc of radius r about (cx, cy) in the plane z from
// angle a0 to a1 (radians from +y toward +x, kept within 0 to 2 pi), through
// a table of sines in steps of 3 degrees.
void DrawArc3D(double cx, double cy, double z, double r, double a0, double a1);

// The axis line alone from O along A. A broken X or Y axis is drawn once, on
// the pass below its break: two segments with a half-circle mark, 180 page
// units across, at each side of the gap.
void DrawAxisLine(AxisRecord* axis, const double origin[3], const double along[3]);
