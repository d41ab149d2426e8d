/*
 * Walks a side's X, Y and Z ranges in step, series by series, and hands the points or series to a
 * callback. MatrixWalk settles the common size of the ranges once per call; ReadMatrixPoint then
 * fills the record that DeliverSeriesPoints passes on. The search by ordinal and the extents run
 * on the same point walk, so they meet the same points in the same order. Both walks give 0 on
 * null data or a user abort.
 */
#include "curves/MatrixPoints.h"

#include <algorithm>
#include <cstring>

#include "curves/RoleReads.h"
#include "base/Abort.h"

namespace {

constexpr int kWholeSeries = -1;
constexpr int kOrdinalPoll = 100;

// The size is the smallest of the given roles: X of 10 points and Y of 8 make 8. A role not given
// counts as one series, so without Z at most series 0 is walked, however many X and Y have. Needs
// kBindX to kBindZ to be 0 to 2, the indexes of `has`.
struct MatrixWalk {
  const CurveData* d;
  bool has[3];
  int32_t points = -1;
  int series = -1;

  explicit MatrixWalk(const CurveData* data) : d(data) {
    for (int r = kBindX; r <= kBindZ; ++r) {
      const bool present = RoleGiven(d, r);
      has[r] = present && d->sheet;
      // Counted from the range: an unbound role's series count is not kept.
      int16_t shape, seriesCount;
      int32_t pointCount;
      RangeShape(d->ranges[r], &shape, &seriesCount, &pointCount);
      if (present && (points < 0 || pointCount < points)) points = pointCount;
      const int count = present ? std::max<int>(seriesCount, 0) : 1;
      series = series < 0 ? count : std::min(series, count);
    }
    // Still -1 here when no role is given, which becomes no points.
    points = std::max(points, 0);
  }
  uint8_t Flags() const {
    return (has[0] ? kPointFromX : 0) | (has[1] ? kPointFromY : 0) | (has[2] ? kPointFromZ : 0);
  }
};

// The value of a coordinate role, or the fallback without the role.
bool ReadCoordinate(const MatrixWalk& w, int role, int series, int32_t p, double fallback, double* out) {
  *out = fallback;
  // A missing role succeeds with the fallback; a given one must yield a number.
  return !w.has[role] || ReadRoleNumber(w.d, role, series, p, out);
}

bool ReadMatrixPoint(const MatrixWalk& w, CurvePoint* pt, int32_t p) {
  const CurveData* d = w.d;
  const int i = pt->series;
  pt->pointIndex = p;
  // Without X or Y the point number stands in, so point 5 lies at 5; z falls back to 0.
  if (!ReadCoordinate(w, kBindX, i, p, p, &pt->x) || !ReadCoordinate(w, kBindY, i, p, p, &pt->y) ||
      !ReadCoordinate(w, kBindZ, i, p, 0.0, &pt->z))
    return false;
  // A colour or label range with no series i gets -1 in place of an index it does not have.
  ReadPointExtras(d, pt, p, i < d->seriesCounts[kBindColors] ? i : -1, i < d->seriesCounts[kBindLabels] ? i : -1);
  pt->colorSeries = pt->labelSeries = static_cast<int16_t>(i);
  return true;
}

struct OrdinalSearch {
  int32_t ordinal;
  CurvePoint* out;
  bool found;
};

int32_t FindPointByOrdinal(CurvePoint* point, void* context) {
  auto* s = static_cast<OrdinalSearch*>(context);
  // An abort and a match both return 0 to end the walk, so only `found` tells them apart.
  if (point->ordinal % kOrdinalPoll == 0 && CheckUserAbort()) return 0;
  if (s->ordinal != -1 && point->ordinal != s->ordinal) return 1;
  if (s->out) *s->out = *point;
  s->found = true;
  return 0;
}

}  // namespace

int32_t ForEachMatrixPoint(const CurveData* data, int filter, PointCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  MatrixWalk w(data);
  CurvePoint pt;
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  const int first = filter == kWholeSeries ? 0 : filter;
  // A filter past the last series gives an empty loop: 5 out of 3 series runs from 5 to 3.
  const int end = filter == kWholeSeries ? w.series : std::min(filter + 1, w.series);
  for (int i = std::max(first, 0); i < end && w.points > 0; ++i) {
    if (CheckUserAbort()) return 0;
    pt.series = pt.xSeries = pt.ySeries = pt.zSeries = pt.colorSeries = pt.labelSeries = static_cast<int16_t>(i);
    pt.flags = w.Flags();
    auto read = [&w](CurvePoint* point, int32_t p) { return ReadMatrixPoint(w, point, p); };
    if (!DeliverSeriesPoints(data, &pt, w.points, read, callback, context, &result)) return 0;
  }
  return result;
}

int32_t ForEachMatrixSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  MatrixWalk w(data);
  CurveSeries s;
  int32_t result = 0;
  for (int i = 0; i < w.series; ++i) {
    if (CheckUserAbort()) return 0;
    if (!includeHidden && RoleElementHidden(data, i, kWholeSeries)) continue;
    // Cleared for each series, or a legend text and its flag would carry over to a series without
    // one.
    std::memset(&s, 0, sizeof s);
    s.series = s.xSeries = s.ySeries = s.zSeries = static_cast<int16_t>(i);
    if (RoleReadable(data, kPresentLegend) && i < data->seriesCounts[kBindLegend] &&
        ReadRoleText(data, kBindLegend, i, 0, s.legendText, sizeof s.legendText) && s.legendText[0])
      s.flags |= kSeriesLegendText;
    if (!DeliverRecord(callback, &s, context, &result)) return 0;
  }
  return result;
}

int GetMatrixPoint(const CurveData* data, int series, int32_t ordinal, CurvePoint* out) {
  OrdinalSearch search{ordinal, out, false};
  ForEachMatrixPoint(data, series, FindPointByOrdinal, &search);
  return search.found ? 1 : 0;
}

int32_t GetContourExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                          double* zMax) {
  double* const outputs[] = {xMin, xMax, yMin, yMax, zMin, zMax};
  return GatherPointExtents(ForEachMatrixPoint, data, outputs);
}
