// Tick marks and grid lines of one straight axis: every tick the enumerators
// give is drawn by one callback, steered by a job record.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"
#include "gfx/AxisMap.h"
#include "gfx/AxisTicks.h"
#include "gfx/StylePools.h"

// Job modes.
constexpr uint16_t kJobTicks = 0x0001;
constexpr uint16_t kJobGrid = 0x0002;

// AxisRecord showFlags bits: the major and minor grid lines.
constexpr uint8_t kAxisMajorGrid = 0x01;
constexpr uint8_t kAxisMinorGrid = 0x02;
// AxisRecord tickFlags: bits 0-1 the location (0 inside, 1 outside, 2 across).
constexpr uint8_t kTickLocationMask = 0x03;

struct AxisTickJob {
  const CurveMapping* curveData = nullptr;  // its clip window limits the ticks, or null
  AxisRecord* axis = nullptr;
  double base[3] = {};  // a point of the axis line
  double grid[3] = {};  // a grid line runs from the tick point by this
  double tick[3] = {};  // a tick mark's direction and length
  int16_t tickTotal = 0;
  int16_t tickCounter = 0;
  uint16_t mode = 0;
};

// The tick callback: draws the mark and the grid line of one tick; always 1.
int DrawAxisTick(TickRecord* tick, void* job);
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
