// The vector layout's walks and extents: X, Y and Z series crossed with X
// slowest and Z fastest, each velocity read from its coordinate's series.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/DataSeam.h"
#include "chart/CurveRoles.h"
#include "curves/DeliverElement.h"
#include "curves/RoleVariables.h"
#include "curves/VectorPlot.h"
#include "base/Abort.h"
#include "win/kernel/DataLock.h"

namespace {

// Walks the points or series of a vector curve and folds the points into extents or magnitudes. A
// VectorWalk must be loaded first: it finds the role variables, then settles the point count and
// the number of series combinations. ForEachVectorPoint steps through combinations and points,
// refills one VectorPoint and delivers it to a callback, while ForEachVectorSeries visits the
// combinations alone. The accumulators are callbacks that keep running results behind the context
// pointer, and GetVectorExtents drives the walk with one of them. A failed load or a user abort
// makes a walk return 0.
constexpr int kWholeSeries = -1;
constexpr int64_t kMaxCombinations = 32768;  // the series number is 16 bits wide
// The walk polls for an abort once per combination; the extents callback adds a poll at every
// hundredth row, so one long series can still be stopped.
constexpr int kAbortPollPoints = 100;

struct VectorWalk {
  ChartDoc* doc = nullptr;
  HGLOBAL curveData = nullptr;
  int side = 0;
  RoleVariable x, y, z, vx, vy, vz, color, label;
  bool overrides = false;  // without any, nothing is hidden
  int32_t points = 0;
  int64_t sX = 1, sY = 1, sZ = 1, combinations = 0;

  bool Load(ChartDoc* d, HGLOBAL curve, int s) {
    doc = d, curveData = curve, side = s ? 1 : 0;
    if (!FindSideRoles(doc, curve, side,
                       {{&x, kRoleX},
                        {&y, kRoleY},
                        {&z, kRoleZ},
                        {&vx, kRoleXVelocity},
                        {&vy, kRoleYVelocity},
                        {&vz, kRoleZVelocity},
                        {&color, kRoleColorCoding},
                        {&label, kRoleDataLabels}}))
      return false;
    overrides = CurveHasOverrides(curve);
    // -1 stands for "no role seen yet", so a role with zero points still counts and brings the
    // walk down to nothing. X with 50 points and VX with 40 gives 40. Labels take no part, so a
    // short label column shortens nothing.
    points = -1;
    for (const RoleVariable* r : {&x, &y, &z, &vx, &vy, &vz, &color})
      if (r->HasCells() && (points < 0 || r->points < points)) points = r->points;
    points = std::max(points, 0);
    // X of 3 series with VX of 2 gives sX = 2; with sY = 1 and sZ = 4 that makes 8 combinations.
    sX = Pair(x, vx), sY = Pair(y, vy), sZ = Pair(z, vz);
    // Counted wide: column-wide ranges cross into millions of combinations.
    combinations = points > 0 ? std::min(sX * sY * sZ, kMaxCombinations) : 0;
    return true;
  }
  // A coordinate's series: 1 without the role; the velocity defaults to it.
  static int64_t Pair(const RoleVariable& base, const RoleVariable& velocity) {
    const int64_t b = base.HasCells() ? base.series : 1;
    // The smaller count wins, so no index runs past either role. A velocity without its coordinate
    // is held to one series, since b is then 1.
    return std::min(b, velocity.HasCells() ? int64_t{velocity.series} : b);
  }
  uint16_t Flags() const {
    return (x.HasCells() ? kVecX : 0) | (y.HasCells() ? kVecY : 0) | (z.HasCells() ? kVecZ : 0) |
           (vx.HasCells() ? kVecVX : 0) | (vy.HasCells() ? kVecVY : 0) | (vz.HasCells() ? kVecVZ : 0);
  }
  // Splits n like a number with mixed digits, Z changing fastest. With sY = 3 and sZ = 4, n = 17
  // gives z = 1, y = 4 % 3 = 1 and x = 17 / 12 = 1. The cap on combinations keeps n at 32767 or
  // less, so the casts fit.
  void Indexes(int64_t n, VectorPoint* pt) const {
    pt->series = static_cast<int16_t>(n);
    pt->zSeries = static_cast<int16_t>(n % sZ);
    pt->ySeries = static_cast<int16_t>((n / sZ) % sY);
    pt->xSeries = static_cast<int16_t>(n / (sZ * sY));
  }
  // The colour and label roles follow the combination when they have a
  // series for each, else read their first.
  int16_t Follow(const RoleVariable& r, int64_t n) const {
    // With 6 combinations, a role of 6 series is read at series n, but one of 5 series is read at
    // series 0 throughout.
    return r.series >= combinations ? static_cast<int16_t>(n) : 0;
  }
  bool Hidden(int series, int32_t point) const {
    return overrides && DataElementHidden(curveData, series, point, side);
  }

  // The walk's reads of the numeric roles, a block of points at a time.
  struct Reads {
    RoleNumbers x, y, z, vx, vy, vz, color;
  };
  // A missing number in a coordinate or velocity role that has cells rejects the whole point; a
  // missing colour or label only leaves its flag clear. Roles without cells are skipped and keep
  // the zeros the caller put in the point.
  bool Read(Reads& blocks, VectorPoint* pt, int32_t p) const {
    pt->pointIndex = p;
    const struct {
      const RoleVariable& role;
      RoleNumbers& block;
      int16_t series;
      double* out;
    } reads[] = {{x, blocks.x, pt->xSeries, &pt->x},    {y, blocks.y, pt->ySeries, &pt->y},
                 {z, blocks.z, pt->zSeries, &pt->z},    {vx, blocks.vx, pt->xSeries, &pt->vx},
                 {vy, blocks.vy, pt->ySeries, &pt->vy}, {vz, blocks.vz, pt->zSeries, &pt->vz}};
    for (const auto& r : reads)
      if (r.role.HasCells() && !r.block.Number(r.series, p, r.out)) return false;
    // The caller reuses one point, so the last row's colour and label flags must go; the
    // coordinate and velocity bits are set once per walk and must stay.
    pt->flags &= static_cast<uint16_t>(~(kVecColorValid | kVecLabelValid));
    pt->colorSeries = pt->labelSeries = 0;
    if (color.HasCells()) {
      pt->colorSeries = Follow(color, pt->series);
      if (color.Covers(pt->colorSeries, p) && blocks.color.Number(pt->colorSeries, p, &pt->colorValue))
        pt->flags |= kVecColorValid;
    }
    pt->labelText[0] = 0;
    // Labels are outside the common point count, so the row is checked against their own length.
    if (label.HasCells() && p < label.points) {
      pt->labelSeries = Follow(label, pt->series);
      if (label.Covers(pt->labelSeries, p) && label.Text(pt->labelSeries, p, pt->labelText, sizeof pt->labelText) > 0)
        pt->flags |= kVecLabelValid;
    }
    return true;
  }
};

// `first` makes both ends take v without comparing, so *low and *high need no starting value.
void WidenRange(double v, bool first, double* low, double* high) {
  if (first || v < *low) *low = v;
  if (first || v > *high) *high = v;
}

// `range` holds a low and a high for X, Y and Z in turn, and bit i of `seen` tells whether pair i
// holds a value yet. `curve` may be null, which leaves velocities out of the extents.
struct VectorExtents {
  const CurveRecord* curve;
  uint8_t seen;
  double range[6];
  int32_t count;
};

}  // namespace

int32_t ForEachVectorPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, VectorPointCallback callback,
                           void* context) {
  VectorWalk w;
  if (CheckUserAbort() || !w.Load(doc, curveData, side)) return 0;
  VectorWalk::Reads reads{RoleNumbers(w.x),  RoleNumbers(w.y),  RoleNumbers(w.z),    RoleNumbers(w.vx),
                          RoleNumbers(w.vy), RoleNumbers(w.vz), RoleNumbers(w.color)};
  VectorPoint pt;
  std::memset(&pt, 0, sizeof pt);
  pt.flags = w.Flags();
  int32_t result = 0;
  for (int64_t n = 0; n < w.combinations; ++n) {
    if (CheckUserAbort()) return 0;
    if (series != kWholeSeries && series != n) continue;
    if (w.Hidden(static_cast<int>(n), kWholeSeries)) continue;
    w.Indexes(n, &pt);
    // Counts delivered points only: if row 1 is hidden or unreadable, rows 0 and 2 get ordinals 0
    // and 1 while pointIndex keeps 0 and 2.
    pt.ordinal = 0;
    for (int32_t p = 0; p < w.points; ++p) {
      if (w.Hidden(pt.series, p) || !w.Read(reads, &pt, p)) continue;
      if (!DeliverElement(callback, &pt, context, &result)) return 0;
      ++pt.ordinal;
    }
  }
  return result;
}

// With a callback the result is its last return value, and a 0 from it ends the walk; without one
// the result is the number of series that passed the hidden test.
int32_t ForEachVectorSeries(ChartDoc* doc, HGLOBAL curveData, int side, int includeHidden,
                            VectorSeriesCallback callback, void* context, void* context2) {
  VectorWalk w;
  if (CheckUserAbort() || !w.Load(doc, curveData, side)) return 0;
  int32_t result = 0;
  for (int64_t n = 0; n < w.combinations; ++n) {
    if (CheckUserAbort()) return 0;
    if (!includeHidden && w.Hidden(static_cast<int>(n), kWholeSeries)) continue;
    VectorSeries s{static_cast<int16_t>(n)};
    if (callback) {
      result = callback(&s, context, context2);
      if (result == 0) return 0;
    } else {
      ++result;
    }
  }
  return result;
}

// A velocity whose flag is clear counts as zero. m->count also serves as the first-point test, so
// it must be 0 before the walk starts.
int32_t AccumulateVectorMagnitude(VectorPoint* point, void* context) {
  auto* m = static_cast<VectorMagnitudes*>(context);
  if (!point || !m) return 0;
  // hypot: squares of large velocities would overflow into infinities.
  const double vx = (point->flags & kVecVX) ? point->vx : 0.0, vy = (point->flags & kVecVY) ? point->vy : 0.0,
               vz = (point->flags & kVecVZ) ? point->vz : 0.0;
  m->seen |= static_cast<uint8_t>((point->flags & (kVecVX | kVecVY | kVecVZ)) >> 3);
  const double magnitude = std::hypot(vx, vy, vz);
  WidenRange(magnitude, m->count == 0, &m->smallest, &m->greatest);
  ++m->count;
  return 1;
}

int32_t AccumulateVectorExtents(VectorPoint* point, void* context) {
  auto* acc = static_cast<VectorExtents*>(context);
  if (!point || !acc) return 0;
  if (point->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  const bool unscaled = acc->curve && (acc->curve->styleOptions & 0x03) == kUnscaled;
  const struct {
    uint16_t base, velocity;
    double v, d;
  } axes[3] = {
      {kVecX, kVecVX, point->x, point->vx}, {kVecY, kVecVY, point->y, point->vy}, {kVecZ, kVecVZ, point->z, point->vz}};
  for (int i = 0; i < 3; ++i) {
    // An axis without its coordinate role is skipped, even if it has a velocity, and its pair
    // keeps its starting zeros.
    if (!(point->flags & axes[i].base)) continue;
    const uint8_t bit = static_cast<uint8_t>(1 << i);
    WidenRange(axes[i].v, !(acc->seen & bit), &acc->range[2 * i], &acc->range[2 * i + 1]);
    acc->seen |= bit;
    // Unscaled vectors also widen the range by coordinate plus velocity: a first point with x = 10
    // and vx = -4 gives 6 to 10. `first` is false because the coordinate has just filled the pair.
    if (unscaled && (point->flags & axes[i].velocity))
      WidenRange(axes[i].v + axes[i].d, false, &acc->range[2 * i], &acc->range[2 * i + 1]);
  }
  ++acc->count;
  return 1;
}

int32_t GetVectorExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                         double* yMax, double* zMin, double* zMax) {
  double* outputs[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  // Zeroed before the walk, so a walk that fails or finds no points leaves zeros behind. Each
  // output may be null.
  for (double* o : outputs)
    if (o) *o = 0.0;
  VectorExtents acc{};
  // Stays in scope through the walk, because the callback reads the record through acc.curve.
  DataLock<CurveRecord> curve(curveData);
  acc.curve = curve.get();
  if (!ForEachVectorPoint(doc, curveData, side, kWholeSeries, AccumulateVectorExtents, &acc) || acc.count == 0)
    return 0;
  for (int i = 0; i < 6; ++i)
    if (outputs[i]) *outputs[i] = acc.range[i];
  return acc.count;
}
