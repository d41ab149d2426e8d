// Tick enumerators: the major and minor tick values of linear, logarithmic,
// probability and date axes, handed one by one to a callback (or counted), and
// the automatic limits and steps that follow the data.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"

constexpr uint8_t kTickMajor = 1;
constexpr uint8_t kTickMinor = 2;

struct TickRecord {
  double value = 0;
  double next = 0;
  uint8_t kind = 0;
  uint32_t count = 0;
};

// Nonzero to go on.
using TickCallback = int (*)(TickRecord* tick, void* context);
// With a callback: its last result (0 when it stopped the walk or the user
// aborted). Without one: the number of ticks, or 0 on an abort.
using TickEnumerator = int16_t (*)(AxisRecord* axis, TickCallback callback, void* context);

// No pass yields more ticks than this: a tiny step or huge span stops here.
constexpr int kMaxTicksPerPass = 10000;

int16_t EnumLinearMajorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumLinearMinorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumLogMajorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumLogMinorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumProbabilityMajorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumProbabilityMinorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumDateMajorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumDateMinorTicks(AxisRecord* axis, TickCallback callback, void* context);
int16_t EnumDateSecondLevelTicks(AxisRecord* axis, TickCallback callback, void* context);

// The enumerator pair of an axis: date axes by their type, others by scale
// (by scale alone when `by_scale_only`).
void AxisTickEnumerators(const AxisRecord* axis, bool by_scale_only, TickEnumerator* major, TickEnumerator* minor);

// ---- automatic limits
// AxisRecord autoscale bits.
constexpr uint8_t kAutoMin = 0x01;
constexpr uint8_t kAutoMax = 0x02;
constexpr uint8_t kAutoMajor = 0x04;
constexpr uint8_t kAutoMinor = 0x08;

// Date units of the dateUnits byte (low four bits major, high four minor).
constexpr int kUnitYears = 1, kUnitQuarters = 2, kUnitMonths = 3, kUnitWeeks = 4, kUnitDays = 5, kUnitHours = 6,
              kUnitMinutes = 7;

inline int AxisFirstWeekday(const AxisRecord* a) { return a->flags >> 3 & 7; }

void MergeAxisDataRange(AxisRecord* axis, double low, double high);
void AutoScaleLinearAxis(int graph_type, AxisRecord* axis);
void AutoScaleLogAxis(AxisRecord* axis, double low, double high);
void AutoScaleDateAxis(AxisRecord* axis, double low, double high);
// Day numbers outside the calendar come back unchanged.
double DateFloorToUnit(double date, int unit, int first_weekday);
double DateCeilToUnit(double date, int unit, int first_weekday);
// Rounds a range outward to a tidy step.
void NiceAxisRange(double* low, double* high, double* step);
// The tidy step of a span: 0.2, 0.5 or 1 times the span's power of ten.
double TidyStep(double span);
