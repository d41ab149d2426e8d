// Automatic axis limits and steps from the data of the curves.
#include <algorithm>
#include <cmath>

#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "sheet/Dates.h"

namespace {

// NaN fails both comparisons, so it counts as outside the calendar too.
bool InCalendar(double day) { return day >= 1 && day <= kLastDayNumber; }

// Date units by the span in days: the major unit, and a finer one for the minor ticks.
int MajorUnitForSpan(double span) {
  if (span >= 731) return kUnitYears;
  if (span >= 366) return kUnitQuarters;
  if (span >= 61) return kUnitMonths;
  if (span >= 7) return kUnitWeeks;
  if (span >= 1) return kUnitDays;
  if (span >= 1.0 / 24) return kUnitHours;
  return span == 0 ? kUnitDays : kUnitMinutes;
}

// The thresholds match MajorUnitForSpan, so 90 days gives months and weeks. Below an hour both
// units are minutes, while a span of 0 gets days and hours.
int MinorUnitForSpan(double span) {
  if (span >= 731) return kUnitQuarters;
  if (span >= 366) return kUnitMonths;
  if (span >= 61) return kUnitWeeks;
  if (span >= 7) return kUnitDays;
  if (span >= 1) return kUnitHours;
  if (span >= 1.0 / 24) return kUnitMinutes;
  return span == 0 ? kUnitHours : kUnitMinutes;
}

// The days to step back (floor) or forward (ceiling) to the week start.
int WeekOffset(const DateParts& p, int first_weekday) {
  // The result is one more than the days since the week start, so callers subtract 1. With
  // first_weekday 0, weekday 4 gives 4, three days back.
  int d = p.weekday - first_weekday;
  if (d < 1) d += 7;
  return d;
}

double QuarterStart(int year, int quarter) { return DateToDayNumber(3 * (quarter - 1) + 1, 1, year); }

}  // namespace

// Takes 0.2, 0.5 or 1 times the power of ten below the span: 37 gives s = 10 and r = 3.7, so the
// step is 5. The span must not be 0, which has no finite logarithm; callers test that first.
double TidyStep(double span) {
  double s = std::pow(10.0, std::floor(std::log10(std::fabs(span))));
  double r = span / s;
  if (r < 2) return 0.2 * s;
  if (r < 5) return 0.5 * s;
  return s;
}

void MergeAxisDataRange(AxisRecord* a, double low, double high) {
  if (!a) return;
  if (a->flags & kAxisMultiplierOn) low *= a->multiplier, high *= a->multiplier;
  // A range that is not a pair of numbers would write limits no axis can draw.
  if (!std::isfinite(low) || !std::isfinite(high)) return;
  // The first range of a pass replaces the stored extremes; merging it instead would keep those of
  // an earlier pass.
  if (!(a->transient & kAxisDataSeen)) {
    a->dataMin = low, a->dataMax = high;
    if (a->autoscale & kAutoMin) a->rangeStart = low;
    if (a->autoscale & kAutoMax) a->rangeEnd = high;
    a->transient |= kAxisDataSeen;
    return;
  }
  // The data extremes widen even where the limit is fixed; only an automatic limit follows them.
  if (low < a->dataMin) {
    a->dataMin = low;
    if (a->autoscale & kAutoMin) a->rangeStart = low;
  }
  if (high > a->dataMax) {
    a->dataMax = high;
    if (a->autoscale & kAutoMax) a->rangeEnd = high;
  }
}

void AutoScaleLinearAxis(int, AxisRecord* a) {
  if (!a) return;
  uint8_t autos = a->autoscale;
  double span = a->rangeEnd - a->rangeStart;
  if (!std::isfinite(span)) return;
  // A single value opens toward zero if that end is automatic: 5 becomes 0 to 5, and -5 becomes -5
  // to 0. Otherwise the other end doubles, 5 to 10. With both ends fixed the span stays 0, so it
  // is tested again below.
  if (span == 0) {
    if (a->rangeStart >= 0) {
      if (autos & kAutoMin) {
        a->rangeStart = 0;
      } else if (autos & kAutoMax) {
        a->rangeEnd = a->rangeStart == 0 ? 1.0 : 2 * a->rangeStart;
      }
    } else {
      if (autos & kAutoMax) {
        a->rangeEnd = 0;
      } else if (autos & kAutoMin) {
        a->rangeStart = 2 * a->rangeEnd;
      }
    }
    span = a->rangeEnd - a->rangeStart;
  }
  if (autos & kAutoMajor) a->majorStep = 1.0;
  if (a->scaleClass == kAxisValue) {
    if (span != 0) {
      double s = TidyStep(span);
      // Limits move outward to whole steps: 3 to 42 has step 5 and becomes 0 to 45.
      if (autos & kAutoMin) a->rangeStart = std::floor(a->rangeStart / s) * s;
      if (autos & kAutoMax) a->rangeEnd = std::ceil(a->rangeEnd / s) * s;
      if (autos & kAutoMajor) a->majorStep = s;
    }
  } else if (a->scaleClass == kAxisLabel) {
    // Labels are counted in whole numbers, so a span of 4, whose tidy step is 0.5, still steps by
    // 1.
    if (span != 0 && (autos & kAutoMajor)) a->majorStep = std::max(1.0, TidyStep(span));
  } else if (a->transient & kAxisDataSeen) {
    // Half a unit of room at each automatic end. Each call adds it again, so the range must be
    // merged afresh before another call.
    if (autos & kAutoMin) a->rangeStart -= 0.5;
    if (autos & kAutoMax) a->rangeEnd += 0.5;
  }
  if (autos & kAutoMinor) a->minorStep = a->majorStep * 0.2;
}

void AutoScaleLogAxis(AxisRecord* a, double low, double high) {
  if (!a || !std::isfinite(low) || !std::isfinite(high)) return;
  low = std::fabs(low), high = std::fabs(high);
  // Taking magnitudes can reverse the order: -100 to -1 arrives here as 100 to 1.
  if (high < low) std::swap(low, high);
  if (high == 0) {
    low = 1.0, high = 10.0;
  } else {
    high = std::pow(10.0, std::ceil(std::log10(high)));
    // Limits widen to whole decades, 3 to 450 becoming 1 to 1000. Zero has no logarithm, so a low
    // of 0 starts three decades below the high limit.
    low = low == 0 ? 0.001 * high : std::pow(10.0, std::floor(std::log10(low)));
  }
  if (a->autoscale & kAutoMin) a->rangeStart = low;
  if (a->autoscale & kAutoMax) a->rangeEnd = high;
  if (a->autoscale & kAutoMajor) a->majorStep = 10.0;
  if (a->autoscale & kAutoMinor) a->minorStep = 1.0;
}

void AutoScaleDateAxis(AxisRecord* a, double low, double high) {
  if (!a || !std::isfinite(low) || !std::isfinite(high)) return;
  low = std::max(low, 1.0), high = std::max(high, 1.0);
  if (high < low) std::swap(low, high);
  // Day numbers past the calendar leave the limits as they are.
  if (!InCalendar(low) || !InCalendar(high)) return;
  double span = high - low;
  // The low four bits hold the major unit and the high four the minor; 0 means none is set, so one
  // is chosen even without the automatic flag.
  int major = a->dateUnits & 0x0F, minor = a->dateUnits >> 4;
  if ((a->autoscale & kAutoMajor) || major == 0) major = MajorUnitForSpan(span);
  if ((a->autoscale & kAutoMinor) || minor == 0) minor = MinorUnitForSpan(span);
  a->dateUnits = static_cast<uint8_t>(major | minor << 4);
  int first = AxisFirstWeekday(a);
  if (a->autoscale & kAutoMin) a->rangeStart = DateFloorToUnit(low, major, first);
  if (a->autoscale & kAutoMax) a->rangeEnd = DateCeilToUnit(high, major, first);
}

double DateFloorToUnit(double date, int unit, int first_weekday) {
  DateParts p;
  if (!InCalendar(date) || !SplitDayNumber(date, &p)) return date;
  switch (unit) {
    case kUnitYears: return DateToDayNumber(1, 1, p.year);
    case kUnitQuarters: return QuarterStart(p.year, p.quarter);
    case kUnitMonths: return DateToDayNumber(p.month, 1, p.year);
    case kUnitWeeks: {
      int d = WeekOffset(p, first_weekday);
      // With d = 4, day 100.5 steps back three days and drops its time, giving 97.
      return d > 1 ? std::floor(date - (d - 1)) : date;
    }
    case kUnitDays:
    case kUnitHours: return std::floor(date);
    case kUnitMinutes: return std::floor(date * 24) / 24;
    default: return date;
  }
}

// The first day of a year, quarter or month gives that day; later days give the start of the next
// unit, carried into the next year after month 12 or quarter 4.
double DateCeilToUnit(double date, int unit, int first_weekday) {
  DateParts p;
  if (!InCalendar(date) || !SplitDayNumber(date, &p)) return date;
  switch (unit) {
    case kUnitYears: return DateToDayNumber(1, 1, p.month == 1 && p.day == 1 ? p.year : p.year + 1);
    case kUnitQuarters: {
      if (p.month_in_quarter == 1 && p.day == 1) return QuarterStart(p.year, p.quarter);
      return p.quarter == 4 ? QuarterStart(p.year + 1, 1) : QuarterStart(p.year, p.quarter + 1);
    }
    case kUnitMonths: {
      if (p.day == 1) return DateToDayNumber(p.month, 1, p.year);
      return p.month == 12 ? DateToDayNumber(1, 1, p.year + 1) : DateToDayNumber(p.month + 1, 1, p.year);
    }
    case kUnitWeeks: {
      int d = WeekOffset(p, first_weekday);
      return d > 1 ? std::floor(date + 7 - (d - 1)) : date;
    }
    case kUnitDays:
    case kUnitHours: return std::ceil(date);
    case kUnitMinutes: return std::ceil(date * 24) / 24;
    default: return date;
  }
}

// Rounds as AutoScaleLinearAxis does, but both ends and without a record: -3 to 12 has step 2 and
// becomes -4 to 12. A span of 0 or one not finite leaves the ends alone.
void NiceAxisRange(double* low, double* high, double* step) {
  double span = *high - *low;
  if (span == 0 || !std::isfinite(span)) {
    *step = 1.0;
    return;
  }
  double s = TidyStep(span);
  *low = std::floor(*low / s) * s;
  *high = std::ceil(*high / s) * s;
  *step = s;
}
