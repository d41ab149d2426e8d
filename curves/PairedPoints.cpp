/*
 * Reads the repeated blocks of the paired layout as curves. PairedWalk works out the number of
 * curves and points once per call; each read then moves a role's range by whole blocks and takes
 * series 0 of the moved range. The point count comes from the unshifted X and Y ranges and holds
 * for every curve. The point and series walks number the curves alike, and both give 0 on null
 * data or a user abort.
 */
#include "curves/PairedPoints.h"

#include <algorithm>
#include <cstring>

#include "curves/RoleReads.h"
#include "base/Abort.h"

namespace {

constexpr int kWholeSeries = -1;
enum BlockShape : int16_t { kSeriesAlongColumns = 1, kSeriesAlongTables = 2 };

struct PairedWalk {
  const CurveData* d;
  ExtraRole first;
  int curves = 0;
  int32_t points = 0;
  bool hasX, hasY;

  explicit PairedWalk(const CurveData* data) : d(data), first(ReadExtraRole(data, kRoleFirstCurve)) {
    const ExtraRole all = ReadExtraRole(data, kRoleCurveRange);
    // Whole blocks only: 7 series over a First Curve of 2 make 3 curves, and the last series is
    // left out. The test for a positive count also keeps zero out of the division.
    if (first.present && first.series > 0) curves = all.series / first.series;
    hasX = RoleReadable(d, kPresentX);
    hasY = RoleReadable(d, kPresentY);
    points = -1;
    // The shorter of X and Y decides; with neither of them the count ends as 0 and no point is
    // delivered.
    if (d->present & kPresentX) points = d->pointCounts[kBindX];
    if ((d->present & kPresentY) && (points < 0 || d->pointCounts[kBindY] < points)) points = d->pointCounts[kBindY];
    points = std::max(points, 0);
  }
  // The role's range moved by c blocks of the First Curve.
  CellRange Shifted(int role, int c) const {
    CellRange r = d->ranges[role];
    // Only the start moves, the size stays: with a First Curve 3 columns wide, a role in column 1
    // starts at 1 + 2 * 3 = 7 for curve 2. Any other shape leaves the range where it is.
    if (first.shape == kSeriesAlongColumns)
      r.first_column = static_cast<int16_t>(r.first_column + c * first.range.column_count);
    else if (first.shape == kSeriesAlongTables)
      r.first_table = static_cast<uint8_t>(r.first_table + c * first.range.table_count);
    return r;
  }
  bool Number(int role, int c, int32_t p, double* out) const {
    const CellRange r = Shifted(role, c);
    // An infinite or NaN value counts as a failed read.
    return RangeReadPointValue(d->sheet, r, d->shapes[role], 0, p, out) && std::isfinite(*out);
  }
  bool Text(int role, int c, int32_t p, char* out, size_t size) const {
    const CellRange r = Shifted(role, c);
    return RangeReadPointText(d->sheet, r, d->shapes[role], 0, p, out, size) != 0;
  }
};

bool ReadPairedPoint(const PairedWalk& w, CurvePoint* pt, int32_t p) {
  const CurveData* d = w.d;
  const int c = pt->series;
  pt->pointIndex = p;
  pt->x = p;
  // A bad X or Y fails the whole point, while a bad colour or label below only leaves its flag
  // unset.
  if (w.hasX && !w.Number(kBindX, c, p, &pt->x)) return false;
  pt->y = p;
  if (w.hasY && !w.Number(kBindY, c, p, &pt->y)) return false;
  pt->z = 0.0;
  // One record serves the whole walk, so the flags of the point before must go first; those for X
  // and Y stay.
  pt->flags &= static_cast<uint8_t>(~(kPointColorValid | kPointLabelValid));
  // The colour and label ranges may be shorter than the curve; points past their end go without.
  if (RoleReadable(d, kPresentColors) && p < d->pointCounts[kBindColors] && w.Number(kBindColors, c, p, &pt->colorValue))
    pt->flags |= kPointColorValid;
  pt->labelText[0] = 0;
  if (RoleReadable(d, kPresentLabels) && p < d->pointCounts[kBindLabels] &&
      w.Text(kBindLabels, c, p, pt->labelText, sizeof pt->labelText))
    pt->flags |= kPointLabelValid;
  return true;
}

}  // namespace

int32_t ForEachPairedPoint(const CurveData* data, int filter, PointCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  PairedWalk w(data);
  CurvePoint pt;
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  for (int c = 0; c < w.curves && w.points > 0; ++c) {
    if (CheckUserAbort()) return 0;
    // A hidden curve is skipped even when the filter names it.
    if ((filter != kWholeSeries && filter != c) || RoleElementHidden(data, c, kWholeSeries)) continue;
    pt.series = pt.xSeries = pt.ySeries = pt.zSeries = static_cast<int16_t>(c);
    pt.flags = (w.hasX ? kPointFromX : 0) | (w.hasY ? kPointFromY : 0);
    auto read = [&w](CurvePoint* point, int32_t p) { return ReadPairedPoint(w, point, p); };
    if (!DeliverSeriesPoints(data, &pt, w.points, read, callback, context, &result)) return 0;
  }
  return result;
}

int32_t ForEachPairedSeries(const CurveData* data, int includeHidden, SeriesCallback callback, void* context) {
  if (!data || CheckUserAbort()) return 0;
  PairedWalk w(data);
  CurveSeries s;
  int32_t result = 0;
  for (int c = 0; c < w.curves; ++c) {
    if (CheckUserAbort()) return 0;
    if (!includeHidden && RoleElementHidden(data, c, kWholeSeries)) continue;
    std::memset(&s, 0, sizeof s);
    s.series = s.xSeries = s.ySeries = s.zSeries = static_cast<int16_t>(c);
    // Curve c takes its name from the first legend cell of its own block; an empty text sets no
    // flag.
    if (RoleReadable(data, kPresentLegend) && w.Text(kBindLegend, c, 0, s.legendText, sizeof s.legendText) &&
        s.legendText[0])
      s.flags |= kSeriesLegendText;
    if (!DeliverRecord(callback, &s, context, &result)) return 0;
  }
  return result;
}

int32_t GetPairedCurveExtents(const CurveData* data, double* xMin, double* xMax, double* yMin, double* yMax, double*,
                              double*) {
  double* const outputs[] = {xMin, xMax, yMin, yMax, nullptr, nullptr};
  return GatherPointExtents(ForEachPairedPoint, data, outputs);
}
