/*
 * Walks the ticks of linear, log, probability and date axes, giving each value and the one after
 * it to a callback. AxisTickEnumerators picks the major and minor pair; the linear, log and date
 * walks take their ends from the axis range or the drawn side of the break. Ticks go out through a
 * TickWalk, which handles aborts and the limit. With a callback the result is its last answer,
 * without one the number of ticks. A walk can step past the range at either end, and DrawAxisTick
 * drops such ticks.
 */
#include "axes/AxisTicks.h"

#include <algorithm>
#include <cmath>

#include "axes/AxisMap.h"
#include "sheet/Dates.h"
#include "base/Abort.h"

namespace {

// One enumerator call: polls for an abort every tenth tick, counts, and stops
// at the callback's word, an abort or the per-pass limit.
class TickWalk {
 public:
  TickWalk(uint8_t kind, TickCallback callback, void* context) : callback_(callback), context_(context) {
    tick_.kind = kind;
    aborted_ = CheckUserAbort() != 0;
  }
  bool Stopped() const { return aborted_ || stopped_; }
  // False when the walk is over.
  bool Emit(double value, double next) {
    if (Stopped()) return false;
    if (tick_.count >= kMaxTicksPerPass) return stopped_ = true, false;
    if (tick_.count % 10 == 0 && CheckUserAbort()) return aborted_ = true, false;
    ++tick_.count;
    tick_.value = value, tick_.next = next;
    if (!callback_) return true;
    last_ = callback_(&tick_, context_);
    if (last_ == 0) stopped_ = true;
    return last_ != 0;
  }
  // An abort outranks everything, while reaching the limit leaves the last answer or the count
  // standing. As last_ starts at 1, a walk without ticks still gives 1 to a caller with a
  // callback.
  int16_t Result() const {
    if (aborted_) return 0;
    if (callback_) return static_cast<int16_t>(last_);
    return static_cast<int16_t>(tick_.count);
  }
  // The walk ends quietly with 0 (a failed date advance).
  int16_t Fail() const { return 0; }

 private:
  TickCallback callback_;
  void* context_;
  TickRecord tick_;
  int last_ = 1;
  bool aborted_ = false;
  bool stopped_ = false;
};

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// The side of the breakpoint being drawn, or the whole axis.
void SideLimits(const AxisRecord* a, double* lo, double* hi) {
  *lo = a->rangeStart, *hi = a->rangeEnd;
  if (!(a->flags & kAxisBreakOn)) return;
  if (AxisIsAboveBreak(a)) {
    *lo = a->breakHigh;
  } else {
    *hi = a->breakLow;
  }
}

// The ends and the number of major ticks of a linear walk; valid is false when a limit or step is
// not finite, and the enumerators then give no ticks.
struct LinearGrid {
  double lo, hi;
  int majorCount;
  bool valid;
};

LinearGrid LinearTicks(const AxisRecord* a) {
  double big = a->majorStep, small = a->minorStep;
  double lo = a->rangeStart, hi = a->rangeEnd;
  if (a->flags & kAxisBreakOn) {
    if (AxisIsAboveBreak(a)) {
      lo = a->breakHigh;
      // Going back to a whole major step keeps the ticks in line with rangeStart: from 0 in steps
      // of 10, a break ending at 35 starts the walk at 30.
      if (big != 0) lo = std::floor((a->breakHigh - a->rangeStart) / big) * big + a->rangeStart;
    } else {
      // Half a step less leaves out a major tick on the break itself: with breakLow 20 and steps
      // of 10 and 5, hi is 17.5 and the major ticks are 0 and 10.
      hi = a->breakLow - 0.5 * (small != 0 ? small : big);
    }
  }
  LinearGrid g{lo, hi, 1, Finite(lo, hi) && Finite(big, small)};
  if (!g.valid) return g;
  if (big != 0) {
    // The extra 0.001 absorbs rounding: 0.3 / 0.1 comes out just under 3, yet gives 4 ticks.
    // Clamping before the cast keeps a huge quotient from overflowing the int.
    double n = std::trunc((hi - lo) / big + 1.001);
    g.majorCount = static_cast<int>(std::clamp(n, 1.0, double(kMaxTicksPerPass)));
  }
  return g;
}

// Log decades: the largest power of ten at or below the low end, and twice the high end.
bool LogDecades(const AxisRecord* a, double* first, double* hi) {
  double lo;
  SideLimits(a, &lo, hi);
  if (!Finite(lo, *hi)) return false;
  if (*hi < lo) std::swap(lo, *hi);
  if (lo <= 0) lo = 1.0;
  if (*hi <= lo) *hi = 1.001 * lo;
  double d = std::pow(10.0, std::ceil(std::log10(lo)));
  // A low end of 20 gives 100 and then 10, while a low end of 10 stays at 10.
  if (d != lo) d *= 0.1;
  *first = d;
  *hi *= 2.0;
  return std::isfinite(*hi) && d > 0;
}

int16_t EnumProbability(AxisRecord* a, const uint16_t* table, uint8_t kind, TickCallback cb, void* ctx) {
  TickWalk walk(kind, cb, ctx);
  if (walk.Stopped()) return 0;
  // This changes the axis record itself, not a copy, and is skipped when the walk was aborted at
  // the start.
  a->rangeStart = 0.0, a->rangeEnd = 100.0;
  if (!table) return cb ? 1 : 0;
  for (int i = 0; table[i] != 0; ++i) {
    // The entries are hundredths ended by a 0, so 5000 gives 50, and the last tick has 0 as its
    // next value.
    if (!walk.Emit(table[i] * 0.01, table[i + 1] * 0.01)) break;
  }
  return walk.Result();
}

bool InCalendar(double day) { return day >= 1 && day <= kLastDayNumber; }

bool DateLimits(const AxisRecord* a, double* lo, double* hi) {
  SideLimits(a, lo, hi);
  if (*hi < *lo) std::swap(*lo, *hi);
  return InCalendar(*lo) && InCalendar(*hi);
}

int16_t EnumDate(AxisRecord* a, int unit, uint8_t kind, TickCallback cb, void* ctx) {
  TickWalk walk(kind, cb, ctx);
  if (walk.Stopped()) return 0;
  double lo, hi;
  if (!DateLimits(a, &lo, &hi)) return cb ? 1 : 0;
  double t = DateFloorToUnit(lo, unit, AxisFirstWeekday(a));
  for (;;) {
    double next = AdvanceDateTick(unit, t);
    if (next == -1.0) return walk.Fail();
    // The end is tested after the tick is given, so a full walk's last tick lies at or past hi and
    // closes the final period.
    if (!walk.Emit(t, next) || t >= hi) break;
    t = next;
  }
  return walk.Result();
}

// The unit whose periods group the labels of a finer one.
int CoarserUnit(int unit) {
  switch (unit) {
    case kUnitWeeks:
    case kUnitDays: return kUnitMonths;
    case kUnitHours: return kUnitDays;
    case kUnitMinutes: return kUnitHours;
    case kUnitYears:
    case kUnitQuarters:
    case kUnitMonths: return kUnitYears;
    default: return unit;
  }
}

}  // namespace

int16_t EnumLinearMajorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  TickWalk walk(kTickMajor, cb, ctx);
  if (walk.Stopped()) return 0;
  LinearGrid g = LinearTicks(a);
  if (!g.valid) return cb ? 1 : 0;
  double big = a->majorStep;
  for (int i = 0; i < g.majorCount; ++i) {
    if (!walk.Emit(g.lo + i * big, g.lo + (i + 1) * big)) break;
  }
  return walk.Result();
}

int16_t EnumLinearMinorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  TickWalk walk(kTickMinor, cb, ctx);
  if (walk.Stopped()) return 0;
  LinearGrid g = LinearTicks(a);
  if (!g.valid) return cb ? 1 : 0;
  double big = a->majorStep, small = a->minorStep;
  int per = 1;
  // Steps of 10 and 2 give 6 ticks, 0 to 10, so the last falls on the next major tick. A zero
  // minor step leaves one tick at each major position.
  if (small != 0) per = static_cast<int>(std::clamp(std::trunc(1.001 + big / small), 0.0, double(kMaxTicksPerPass)));
  for (int g_i = 0; g_i < g.majorCount && !walk.Stopped(); ++g_i) {
    double base = g.lo + g_i * big;
    for (int i = 0; i < per; ++i) {
      if (!walk.Emit(base + i * small, base + (i + 1) * small)) break;
    }
  }
  return walk.Result();
}

int16_t EnumLogMajorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  TickWalk walk(kTickMajor, cb, ctx);
  if (walk.Stopped()) return 0;
  double d, hi;
  if (!LogDecades(a, &d, &hi)) return cb ? 1 : 0;
  for (; d <= hi; d *= 10) {
    if (!walk.Emit(d, 10 * d)) break;
  }
  return walk.Result();
}

int16_t EnumLogMinorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  TickWalk walk(kTickMinor, cb, ctx);
  if (walk.Stopped()) return 0;
  double d, hi;
  if (!LogDecades(a, &d, &hi)) return cb ? 1 : 0;
  for (; d <= hi && !walk.Stopped(); d *= 10) {
    for (int k = 1; k <= 9; ++k) {
      if (!walk.Emit(k * d, k * d + d)) break;
    }
  }
  return walk.Result();
}

int16_t EnumProbabilityMajorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  return EnumProbability(a, ProbabilityMajorTicks(), kTickMajor, cb, ctx);
}

int16_t EnumProbabilityMinorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  return EnumProbability(a, ProbabilityMinorTicks(), kTickMinor, cb, ctx);
}

int16_t EnumDateMajorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  return EnumDate(a, a->dateUnits & 0x0F, kTickMajor, cb, ctx);
}

int16_t EnumDateMinorTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  return EnumDate(a, a->dateUnits >> 4, kTickMinor, cb, ctx);
}

int16_t EnumDateSecondLevelTicks(AxisRecord* a, TickCallback cb, void* ctx) {
  TickWalk walk(kTickMajor, cb, ctx);
  if (walk.Stopped()) return 0;
  double lo, hi;
  if (!DateLimits(a, &lo, &hi)) return cb ? 1 : 0;
  int unit = a->dateUnits & 0x0F, coarse = CoarserUnit(unit);
  double f = DateFloorToUnit(lo, unit, AxisFirstWeekday(a)), c = f;
  for (;;) {
    // c is where the current group ends. Once the fine tick f reaches it, c moves one coarse
    // period on and a tick from f to c is given, so groups begin on major ticks.
    if (c <= f) {
      c = AdvanceDateTick(coarse, c);
      if (c == -1.0) return walk.Fail();
      if (!walk.Emit(f, c)) break;
    }
    if (f >= hi) break;
    f = AdvanceDateTick(unit, f);
    // Unlike a failed coarse step, this keeps the result of the ticks already given.
    if (f == -1.0) break;
  }
  return walk.Result();
}

void AxisTickEnumerators(const AxisRecord* a, bool by_scale_only, TickEnumerator* major, TickEnumerator* minor) {
  // A date axis gets calendar ticks whatever its scale, unless the caller asks to go by scale
  // only.
  if (a->scaleClass == kAxisDate && !by_scale_only) {
    *major = EnumDateMajorTicks, *minor = EnumDateMinorTicks;
    return;
  }
  switch (a->scale) {
    case kScaleLog: *major = EnumLogMajorTicks, *minor = EnumLogMinorTicks; break;
    case kScaleProbability: *major = EnumProbabilityMajorTicks, *minor = EnumProbabilityMinorTicks; break;
    default: *major = EnumLinearMajorTicks, *minor = EnumLinearMinorTicks; break;
  }
}
