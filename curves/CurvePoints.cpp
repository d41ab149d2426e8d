// The line layout: X, Y and Z series in lockstep when their counts agree,
// else every combination of them, Z fastest.
#include "curves/CurvePoints.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "curves/RoleReads.h"
#include "base/Abort.h"

namespace {

constexpr int kWholeSeries = -1;
constexpr int64_t kMaxSeriesNumber = 32767;  // the series number is 16 bits wide
constexpr int kAbortPollPoints = 100;

bool Has(const CurveData* d, uint8_t flag) { return RoleReadable(d, flag); }

// The roles' counts and pairing, shared by the point and series walks.
struct LineWalk {
  const CurveData* d;
  bool hasX, hasY, hasZ;
  int32_t points;  // N
  int sX, sY, sZ;
  bool lockstep;
  int64_t combinations;  // series visited
  // Asked for every point, so read once: the curve's options and whether
  // the side has colour or label values.
  uint8_t options;
  bool extras;
  // The X, Y and Z numbers, read ahead down their series.
  RoleNumberBlock numbers[3] = {RoleNumberBlock(kBindX), RoleNumberBlock(kBindY), RoleNumberBlock(kBindZ)};

  explicit LineWalk(const CurveData* data) : d(data) {
    hasX = Has(d, kPresentX);
    hasY = Has(d, kPresentY);
    hasZ = Has(d, kPresentZ);
    points = -1;
    const bool present[3] = {(d->present & kPresentX) != 0, (d->present & kPresentY) != 0,
                             (d->present & kPresentZ) != 0};
    for (int r = kBindX; r <= kBindZ; ++r)
      if (present[r] && (points < 0 || d->pointCounts[r] < points)) points = d->pointCounts[r];
    if (points < 0) points = 0;
    for (RoleNumberBlock& n : numbers) n.SetPoints(points);
    sX = present[0] ? std::max<int>(d->seriesCounts[kBindX], 0) : 1;
    sY = present[1] ? std::max<int>(d->seriesCounts[kBindY], 0) : 1;
    sZ = present[2] ? std::max<int>(d->seriesCounts[kBindZ], 0) : 1;
    lockstep = present[0] && present[1] && sX == sY && (!present[2] || sZ == sX);
    // Counted wide so that a large cross product stops at the last number
    // rather than wrapping onto negative ones.
    combinations = lockstep ? std::min(sX, sY) : int64_t{sX} * sY * sZ;
    combinations = std::min(combinations, kMaxSeriesNumber + 1);
    options = d->curve ? d->curve->curveFlags : 0;
    extras = SideHasPointExtras(d);
  }
  void Indexes(int64_t n, int16_t* x, int16_t* y, int16_t* z) const {
    if (lockstep) {
      *x = *y = *z = static_cast<int16_t>(n);
      return;
    }
    *z = static_cast<int16_t>(n % sZ);
    *y = static_cast<int16_t>((n / sZ) % sY);
    *x = static_cast<int16_t>(n / (int64_t{sZ} * sY));
  }
  // The series a colour or label role reads: the running number when the
  // role has a series for every combination, else its first.
  int16_t FollowSeries(int role, int64_t n) const {
    return d->seriesCounts[role] >= combinations ? static_cast<int16_t>(n) : 0;
  }
  bool Hidden(int series, int32_t point) const { return RoleElementHidden(d, series, point); }
};

bool ReadNumber(const CurveData* d, int role, int series, int32_t point, double* out) {
  return ReadRoleNumber(d, role, series, point, out);
}

// Stacked, y sums the visible values of the Y series up to this one; as a
// percentage it is the share of the sum over all Y series at the point.
bool SumVisibleY(const LineWalk& w, const CurvePoint& pt, int32_t p, int last, double* sum) {
  const int base = pt.series - pt.ySeries;
  bool counted = false;
  double v;
  *sum = 0.0;
  for (int i = 0; i <= last; ++i) {
    if (w.Hidden(base + i, p) || !ReadNumber(w.d, kBindY, i, p, &v)) continue;
    counted = true;
    *sum += v;
  }
  return counted;
}

bool ReadY(LineWalk& w, const CurvePoint& pt, int32_t p, double* y) {
  const uint8_t options = w.options;
  if (options & kCurveStacked) {
    if (!SumVisibleY(w, pt, p, pt.ySeries, y)) return false;
  } else if (!w.numbers[kBindY].Read(w.d, pt.ySeries, p, y)) {
    return false;
  }
  if (!(options & kCurvePercent)) return true;
  double total;
  if (!SumVisibleY(w, pt, p, w.sY - 1, &total)) return false;
  if (total != 0.0) *y = 100.0 * *y / total;
  return true;
}

// The point's values; false drops it. A count reads no colour or label,
// which never drop a point.
bool ReadPoint(LineWalk& w, CurvePoint* pt, int32_t p, bool counting) {
  const CurveData* d = w.d;
  pt->pointIndex = p;
  pt->x = p;
  if (w.hasX && !w.numbers[kBindX].Read(d, pt->xSeries, p, &pt->x)) return false;
  pt->y = p;
  if (w.hasY && !ReadY(w, *pt, p, &pt->y)) return false;
  pt->z = 0.0;
  if (w.hasZ && !w.numbers[kBindZ].Read(d, pt->zSeries, p, &pt->z)) return false;
  if (counting) return true;
  if (w.extras)
    ReadPointExtras(d, pt, p, w.FollowSeries(kBindColors, pt->series), w.FollowSeries(kBindLabels, pt->series));
  else
    ClearPointExtras(pt);
  return true;
}

// How many points of the series a walk would deliver, when only a missing
// number drops one (no override hides a point, Y is not summed): the
// numbers alone are read, a block at a time, and no point is built.
bool CountPlainSeries(LineWalk& w, const CurvePoint& pt, int32_t* count) {
  if ((w.options & (kCurveStacked | kCurvePercent)) || SideHasOverrides(w.d)) return false;
  double v;
  int32_t n = 0;
  for (int32_t p = 0; p < w.points; ++p) {
    if (w.hasX && !w.numbers[kBindX].Read(w.d, pt.xSeries, p, &v)) continue;
    if (w.hasY && !w.numbers[kBindY].Read(w.d, pt.ySeries, p, &v)) continue;
    if (w.hasZ && !w.numbers[kBindZ].Read(w.d, pt.zSeries, p, &v)) continue;
    ++n;
  }
  *count += n;
  return true;
}

void WidenRange(double v, bool first, double* low, double* high) {
  if (first || v < *low) *low = v;
  if (first || v > *high) *high = v;
}

}  // namespace

int32_t ForEachLinePoint(const CurveData* data, int filter, PointCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  LineWalk w(data);
  CurvePoint pt;
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  for (int64_t n = 0; n < w.combinations && w.points > 0; ++n) {
    if (CheckUserAbort()) return 0;
    if (filter != kWholeSeries && filter != n) continue;
    if (w.Hidden(static_cast<int>(n), kWholeSeries)) continue;
    pt.series = static_cast<int16_t>(n);
    w.Indexes(n, &pt.xSeries, &pt.ySeries, &pt.zSeries);
    pt.flags = (w.hasX ? kPointFromX : 0) | (w.hasY ? kPointFromY : 0) | (w.hasZ ? kPointFromZ : 0);
    if (!callback && CountPlainSeries(w, pt, &result)) continue;
    auto read = [&w, callback](CurvePoint* point, int32_t p) { return ReadPoint(w, point, p, !callback); };
    if (!DeliverSeriesPoints(data, &pt, w.points, read, callback, context, &result)) return 0;
  }
  return result;
}

int32_t ForEachLineSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  LineWalk w(data);
  CurveSeries s;
  int32_t result = 0;
  for (int64_t n = 0; n < w.combinations; ++n) {
    if (CheckUserAbort()) return 0;
    if (!includeHidden && w.Hidden(static_cast<int>(n), kWholeSeries)) continue;
    std::memset(&s, 0, sizeof s);
    s.series = static_cast<int16_t>(n);
    w.Indexes(n, &s.xSeries, &s.ySeries, &s.zSeries);
    if (Has(data, kPresentLegend) && n < data->seriesCounts[kBindLegend] &&
        RangeReadPointText(data->sheet, data->ranges[kBindLegend], data->shapes[kBindLegend], s.series, 0, s.legendText,
                           sizeof s.legendText) &&
        s.legendText[0])
      s.flags |= kSeriesLegendText;
    if (!DeliverRecord(callback, &s, context, &result)) return 0;
  }
  return result;
}

bool LinePointYTotal(const CurveData* data, const CurvePoint& point, double* sum) {
  *sum = 0.0;
  if (!data) return false;
  LineWalk w(data);
  return w.hasY && SumVisibleY(w, point, point.pointIndex, w.sY - 1, sum);
}

int32_t AccumulatePointExtents(CurvePoint* point, void* context) {
  auto* acc = static_cast<ExtentsAccumulator*>(context);
  if (!point || !acc) return 0;
  if (point->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  const bool first = acc->pointCount == 0;
  WidenRange(point->x, first, &acc->xMin, &acc->xMax);
  WidenRange(point->y, first, &acc->yMin, &acc->yMax);
  WidenRange(point->z, first, &acc->zMin, &acc->zMax);
  acc->seen |= kPointFromX | kPointFromY | kPointFromZ;
  if (point->flags & kPointColorValid) {
    WidenRange(point->colorValue, !(acc->seen & kPointColorValid), &acc->colorMin, &acc->colorMax);
    acc->seen |= kPointColorValid;
  }
  ++acc->pointCount;
  return 1;
}

int32_t GatherPointExtents(PointWalk walk, const CurveData* data, double* const outputs[6], PointCallback accumulate) {
  for (int i = 0; i < 6; ++i)
    if (outputs[i]) *outputs[i] = 0.0;
  ExtentsAccumulator acc{};
  acc.curve = data ? data->curve : nullptr;
  if (!walk(data, kWholeSeries, accumulate ? accumulate : AccumulatePointExtents, &acc)) return 0;
  const double values[] = {acc.xMin, acc.xMax, acc.yMin, acc.yMax, acc.zMin, acc.zMax};
  for (int i = 0; i < 6; ++i)
    if (outputs[i]) *outputs[i] = values[i];
  return acc.pointCount;
}

int32_t GetLineCurveExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                            double* zMax) {
  double* const outputs[] = {xMin, xMax, yMin, yMax, zMin, zMax};
  return GatherPointExtents(ForEachLinePoint, data, outputs);
}
