/*
 * Draws what belongs to a single tick of an axis: its mark, its grid line and, through
 * DrawTickLabel, its label. AxisGridPass fills a job and passes it with DrawAxisTick to a tick
 * enumerator, which calls back for each tick; the job's mode bits choose what is drawn. The tick
 * counter lives in the job, so it is zeroed before each enumeration. DrawArc3D stands apart and
 * builds an arc path from a sine table filled on first use.
 */
#include "axes/AxisMarks.h"

#include <algorithm>
#include <cmath>

#include "gfx/DrawState.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "base/Abort.h"

namespace {

// Sine table steps: 60 / pi a radian, 120 a turn, and a quarter turn more for the cosines.
constexpr double kStepsPerRadian = 19.09859317;
constexpr int kSineSteps = 151;
constexpr double kTurn = 6.283185307179586;

const double* SineTable() {
  static const double* table = [] {
    static double t[kSineSteps];
    for (int i = 0; i < kSineSteps; ++i) t[i] = std::sin(i * kTurn / 120);
    return t;
  }();
  return table;
}

// The limits of the side of the breakpoint being drawn.
void TickLimits(const AxisRecord* a, double* lo, double* hi) {
  *lo = a->rangeStart, *hi = a->rangeEnd;
  if (!(a->flags & kAxisBreakOn)) return;
  if (AxisIsAboveBreak(a)) {
    *lo = a->breakHigh;
  } else {
    *hi = a->breakLow;
  }
}

// The clip window's range along one role's direction.
void ClipRange(const CurveClipWindow& w, int role, double* low, double* high) {
  const double lows[3] = {w.xLow, w.yLow, w.zLow}, highs[3] = {w.xHigh, w.yHigh, w.zHigh};
  *low = lows[role], *high = highs[role];
}

void Segment(const double a[3], const double b[3]) {
  GfxNewPath();
  GfxMoveTo3D(a[0], a[1], a[2], 1);
  GfxLineTo3D(b[0], b[1], b[2], 1);
  GfxStroke();
}

}  // namespace

void SelectPoolLineStyle(const StylePools* pools, int index) {
  if (!pools) return;
  if (LineStyle* style = GetArrayElement(index, pools->lineStyles)) GfxSelectLineStyle(style);
}

int DrawAxisTick(TickRecord* t, void* context) {
  auto* job = static_cast<AxisTickJob*>(context);
  const AxisRecord* a = job->axis;
  double lo, hi;
  TickLimits(a, &lo, &hi);
  // The limits may run downwards, hence min and max. With curveData set, the clip window decides
  // below, on the mapped fraction. A skipped tick still returns 1, because 0 would end the whole
  // walk.
  if (!job->curveData && (t->value < std::min(lo, hi) || t->value > std::max(lo, hi))) return 1;
  double p[3] = {job->base[0], job->base[1], job->base[2]};
  int role = a->axisType;
  if (role <= kAxisRoleZ) {
    p[role] = AxisValueToFraction(a, t->value);
    if (job->curveData) {
      double low, high;
      ClipRange(job->curveData->clipWindow, role, &low, &high);
      if (p[role] < low || p[role] > high) return 1;
    }
  }
  // Only ticks that passed the limits are counted, so last holds only if tickTotal counts the same
  // ticks.
  const bool first = job->tickCounter == 0;
  ++job->tickCounter;
  const bool last = job->tickCounter == job->tickTotal;
  if (job->mode & kJobTicks) {
    double from[3], to[3];
    int location = a->tickFlags & kTickLocationMask;
    for (int i = 0; i < 3; ++i) {
      double v = job->tick[i];
      // With p at 0 and v at 0.02 the mark runs from 0 to 0.02 inside, 0 to -0.02 outside, and
      // -0.01 to 0.01 across.
      from[i] = location == 2 ? p[i] - 0.5 * v : p[i];
      to[i] = location == 1 ? p[i] - v : (location == 2 ? p[i] + 0.5 * v : p[i] + v);
    }
    Segment(from, to);
  }
  if (job->mode & kJobGrid) {
    double to[3] = {p[0] + job->grid[0], p[1] + job->grid[1], p[2] + job->grid[2]};
    Segment(p, to);
  }
  if ((job->mode & kJobLabels) && job->text) DrawTickLabel(job, t, p, first, last, lo, hi);
  return 1;
}

void AxisGridPass(const StylePools* pools, AxisRecord* axis, const double base[3], const double grid[3],
                  TickEnumerator major, TickEnumerator minor) {
  AxisTickJob job;
  job.axis = axis;
  std::copy(base, base + 3, job.base);
  std::copy(grid, grid + 3, job.grid);
  job.mode = kJobGrid;
  if (minor && (axis->showFlags & kAxisMinorGrid)) {
    SelectPoolLineStyle(pools, axis->gridMinorStyle);
    GfxSetLineCap(kCapSquare);
    job.tickCounter = 0;
    // The enumerators give 0 for an abort or a failed date advance, and the major lines are then
    // dropped too.
    if (minor(axis, DrawAxisTick, &job) == 0) return;
  }
  if (major && (axis->showFlags & kAxisMajorGrid)) {
    SelectPoolLineStyle(pools, axis->gridMajorStyle);
    GfxSetLineCap(kCapSquare);
    job.tickCounter = 0;
    major(axis, DrawAxisTick, &job);
  }
}

void DrawArc3D(double cx, double cy, double z, double r, double a0, double a1) {
  // A NaN would pass through clamp and make the casts to int below undefined.
  if (CheckUserAbort() || !std::isfinite(a0) || !std::isfinite(a1)) return;
  // Angles past a turn would read the table beyond its end.
  a0 = std::clamp(a0, 0.0, kTurn), a1 = std::clamp(a1, 0.0, kTurn);
  const double* table = SineTable();
  GfxSetLineCap(0);
  GfxSetLineJoin(0);
  GfxNewPath();
  GfxMoveTo3D(cx + r * std::sin(a0), cy + r * std::cos(a0), z, 1);
  // From 0.1 to 0.3 radians the products are 1.9 and 5.7, so table steps 2 to 5 are used, and
  // exact sines give both ends.
  for (int i = int(a0 * kStepsPerRadian) + 1; i < int(a1 * kStepsPerRadian) + 1; ++i) {
    GfxLineTo3D(cx + r * table[i], cy + r * table[i + 30], z, 1);
  }
  GfxLineTo3D(cx + r * std::sin(a1), cy + r * std::cos(a1), z, 1);
}
