/*
 * Turns the X and Y roles of a curve into numbered pairs and hands their series or points to a
 * callback. Both walks build a RegressionWalk first, so they agree on the pair numbers and on
 * which X and Y series each pair joins. The point walk also looks up the measured value for each
 * fitted one and marks it with a flag. The extents code runs on that same point walk, with an
 * accumulator as its callback, so autoscaling sees the points that drawing sees.
 */
#include "curves/RegressionPoints.h"

#include <algorithm>
#include <cstring>

#include "curves/RoleReads.h"
#include "base/Abort.h"

namespace {

constexpr int kWholeSeries = -1;
constexpr int kAbortPollPoints = 100;
constexpr int64_t kMaxSeriesNumber = 32767;

// The limits of one walk, worked out once from the snapshot. The snapshot must outlive it, as only
// the pointer is kept.
struct RegressionWalk {
  const CurveData* d;
  bool hasX, hasY;
  int sX, sY;
  int64_t pairs;
  int32_t points;
  ExtraRole input;

  explicit RegressionWalk(const CurveData* data) : d(data), input(ReadExtraRole(data, kRoleInputValues)) {
    hasX = RoleReadable(d, kPresentX);
    hasY = RoleReadable(d, kPresentY);
    const bool px = d->present & kPresentX, py = d->present & kPresentY;
    // An absent role counts as one series, whose values are the point indices. A role that is
    // present but has no series makes the pair count 0, and nothing is walked.
    sX = px ? std::max<int>(d->seriesCounts[kBindX], 0) : 1;
    sY = py ? std::max<int>(d->seriesCounts[kBindY], 0) : 1;
    // Pair numbers are stored as int16_t, so at most 32768 pairs (0 to 32767) are walked. The
    // product is formed in 64 bits to keep it from overflowing before the cap.
    pairs = std::min(int64_t{sX} * sY, kMaxSeriesNumber + 1);
    // Here -1 means that no role has set a count yet. With 50 X points and 40 Y points the result
    // is 40; with neither role it ends as 0.
    points = -1;
    if (px) points = d->pointCounts[kBindX];
    if (py && (points < 0 || d->pointCounts[kBindY] < points)) points = d->pointCounts[kBindY];
    points = std::max(points, 0);
  }
  // Colours and labels go by pair only if their role has a series for every pair; otherwise all
  // pairs share series 0. With 2 X and 3 Y series, 6 colour series are used one by one, but 5 are
  // not.
  int16_t FollowSeries(int role, int64_t n) const {
    return d->seriesCounts[role] >= pairs ? static_cast<int16_t>(n) : 0;
  }
};

bool ReadRegressionPoint(const RegressionWalk& w, CurvePoint* pt, int32_t p) {
  const CurveData* d = w.d;
  pt->pointIndex = p;
  pt->x = p;
  if (w.hasX && !ReadRoleNumber(d, kBindX, pt->xSeries, p, &pt->x)) return false;
  pt->y = p;
  if (w.hasY && !ReadRoleNumber(d, kBindY, pt->ySeries, p, &pt->y)) return false;
  pt->z = 0.0;
  ReadPointExtras(d, pt, p, w.FollowSeries(kBindColors, pt->series), w.FollowSeries(kBindLabels, pt->series));
  // The record is set up once per series, so a flag left from an earlier point must not vouch for
  // this one's measured value.
  pt->flags &= static_cast<uint8_t>(~kPointInputYValid);
  pt->inputYSeries = pt->ySeries;
  // The measured series is chosen by the Y series, not by the pair, so each X series paired with
  // one fitted series meets the same measured values. A missing or non-finite value leaves the
  // point valid, just without the flag.
  if (w.input.present && p < w.input.points && pt->ySeries < w.input.series &&
      RangeReadPointValue(d->sheet, w.input.range, w.input.shape, pt->ySeries, p, &pt->inputY) &&
      std::isfinite(pt->inputY))
    pt->flags |= kPointInputYValid;
  return true;
}

void Widen(double v, bool first, double* low, double* high) {
  if (first || v < *low) *low = v;
  if (first || v > *high) *high = v;
}

}  // namespace

int32_t ForEachRegressionPoint(const CurveData* data, int filter, PointCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  RegressionWalk w(data);
  CurvePoint pt;
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  for (int64_t n = 0; n < w.pairs && w.points > 0; ++n) {
    if (CheckUserAbort()) return 0;
    // The filter is a pair number, not an X or Y series number.
    if (filter != kWholeSeries && filter != n) continue;
    if (RoleElementHidden(data, static_cast<int>(n), kWholeSeries)) continue;
    pt.series = static_cast<int16_t>(n);
    // With 3 Y series, pair 5 is X series 1 and Y series 2. The division cannot meet a zero, since
    // the loop is entered only if both counts are at least 1.
    pt.xSeries = static_cast<int16_t>(n / w.sY);
    pt.ySeries = static_cast<int16_t>(n % w.sY);
    pt.zSeries = 0;
    pt.flags = (w.hasX ? kPointFromX : 0) | (w.hasY ? kPointFromY : 0);
    auto read = [&w](CurvePoint* point, int32_t p) { return ReadRegressionPoint(w, point, p); };
    if (!DeliverSeriesPoints(data, &pt, w.points, read, callback, context, &result)) return 0;
  }
  return result;
}

int32_t ForEachRegressionSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  RegressionWalk w(data);
  CurveSeries s;
  int32_t result = 0;
  for (int64_t n = 0; n < w.pairs; ++n) {
    if (CheckUserAbort()) return 0;
    if (!includeHidden && RoleElementHidden(data, static_cast<int>(n), kWholeSeries)) continue;
    // Cleared for each series, so that neither the legend text nor its flag carries over to the
    // next one.
    std::memset(&s, 0, sizeof s);
    s.series = static_cast<int16_t>(n);
    s.xSeries = static_cast<int16_t>(n / w.sY);
    s.ySeries = static_cast<int16_t>(n % w.sY);
    if (RoleReadable(data, kPresentLegend) && n < data->seriesCounts[kBindLegend] &&
        ReadRoleText(data, kBindLegend, s.series, 0, s.legendText, sizeof s.legendText) && s.legendText[0])
      s.flags |= kSeriesLegendText;
    if (!DeliverRecord(callback, &s, context, &result)) return 0;
  }
  return result;
}

// Bits in `seen` mark the ranges that already hold a value. The first value replaces whatever the
// range contained, and later ones only widen it.
int32_t AccumulateRegressionExtents(CurvePoint* point, void* context) {
  auto* acc = static_cast<ExtentsAccumulator*>(context);
  if (!point || !acc) return 0;
  if (point->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  if (point->flags & kPointFromX) {
    Widen(point->x, !(acc->seen & kPointFromX), &acc->xMin, &acc->xMax);
    acc->seen |= kPointFromX;
  }
  if (point->flags & kPointFromY) {
    Widen(point->y, !(acc->seen & kPointFromY), &acc->yMin, &acc->yMax);
    acc->seen |= kPointFromY;
  }
  // Measured values widen the y range itself and share its bit. Fitted values from 2 to 8 with a
  // measured 9.5 give 2 to 9.5, so the residual's far end fits on the axis.
  if ((point->flags & kPointInputYValid) && acc->curve && (acc->curve->displayByte & kShowResiduals)) {
    Widen(point->inputY, !(acc->seen & kPointFromY), &acc->yMin, &acc->yMax);
    acc->seen |= kPointFromY;
  }
  if (point->flags & kPointColorValid) {
    Widen(point->colorValue, !(acc->seen & kPointColorValid), &acc->colorMin, &acc->colorMax);
    acc->seen |= kPointColorValid;
  }
  ++acc->pointCount;
  return 1;
}

int32_t GetRegressionCurveExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax,
                                  double*, double*) {
  double* const outputs[] = {xMin, xMax, yMin, yMax, nullptr, nullptr};
  return GatherPointExtents(ForEachRegressionPoint, data, outputs, AccumulateRegressionExtents);
}
