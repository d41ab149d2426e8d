// Reading a side's bound roles for the point walks: a role with its
// worksheet, its numbers (non-finite ones missing), texts and hidden points.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "calc/DataSeam.h"
#include "chart/CurveData.h"
#include "curves/CurvePoints.h"
#include "dialogs/ElementAttrs.h"

inline bool RoleReadable(const CurveData* d, uint8_t presentFlag) { return (d->present & presentFlag) && d->sheet; }

// A role the curve was given a range for, bound or not (a contour's Z).
inline bool RoleGiven(const CurveData* d, int role) {
  return (d->present & (1u << role)) || d->ranges[role].table_count > 0;
}

// A number of the role; NaN and infinities count as missing.
inline bool ReadRoleNumber(const CurveData* d, int role, int series, int32_t point, double* out) {
  if (!RangeReadPointValue(d->sheet, d->ranges[role], d->shapes[role], series, point, out)) return false;
  return std::isfinite(*out);
}

// ReadRoleNumber for a walk that asks for the points of a series in order:
// the role's numbers read a block at a time (a column's cells under one
// table lock), the same answers.
class RoleNumberBlock {
 public:
  explicit RoleNumberBlock(int role) : role_(role) {}
  // The walk reads no point at or past this one.
  void SetPoints(int32_t points) { points_ = points; }
  bool Read(const CurveData* d, int series, int32_t point, double* out) {
    if (series != series_ || point < first_ || point >= first_ + count_) Fill(d, series, point);
    const double v = values_[point - first_];
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
  }

 private:
  static constexpr int32_t kBlock = 256;
  void Fill(const CurveData* d, int series, int32_t point) {
    series_ = series, first_ = point;
    count_ = std::max<int32_t>(1, std::min(kBlock, points_ - point));
    RangeReadPointValues(d->sheet, d->ranges[role_], d->shapes[role_], series, point, count_, values_);
  }
  int role_;
  int32_t points_ = 0;
  int series_ = -1;
  int32_t first_ = 0, count_ = 0;
  double values_[kBlock];
};

inline bool ReadRoleText(const CurveData* d, int role, int series, int32_t point, char* buffer, size_t size) {
  return RangeReadPointText(d->sheet, d->ranges[role], d->shapes[role], series, point, buffer, size) != 0;
}

// Whether the curve has overrides at all.
inline bool SideHasOverrides(const CurveData* d) {
  const CurvePtrArray* list = d->curve ? CurveOverrideList(d->curve) : nullptr;
  return list && !list->items.empty();
}

// A series (point -1) or a point hidden by its override.
inline bool RoleElementHidden(const CurveData* d, int series, int32_t point) {
  return DataElementHidden(d->curveData, series, point, d->side);
}

// The point with neither a colour value nor a label text.
inline void ClearPointExtras(CurvePoint* pt) {
  pt->flags &= static_cast<uint8_t>(~(kPointColorValid | kPointLabelValid));
  pt->colorSeries = pt->labelSeries = 0;
  pt->labelText[0] = 0;
}
inline bool SideHasPointExtras(const CurveData* d) {
  return RoleReadable(d, kPresentColors) || RoleReadable(d, kPresentLabels);
}
// The point's colour value and label text from those series of the two
// roles (a negative series leaves the role out); the flags say which came.
inline void ReadPointExtras(const CurveData* d, CurvePoint* pt, int32_t p, int colorSeries, int labelSeries) {
  ClearPointExtras(pt);
  if (colorSeries >= 0 && RoleReadable(d, kPresentColors) && p < d->pointCounts[kBindColors]) {
    pt->colorSeries = static_cast<int16_t>(colorSeries);
    if (ReadRoleNumber(d, kBindColors, colorSeries, p, &pt->colorValue)) pt->flags |= kPointColorValid;
  }
  if (labelSeries >= 0 && RoleReadable(d, kPresentLabels) && p < d->pointCounts[kBindLabels]) {
    pt->labelSeries = static_cast<int16_t>(labelSeries);
    if (ReadRoleText(d, kBindLabels, labelSeries, p, pt->labelText, sizeof pt->labelText))
      pt->flags |= kPointLabelValid;
  }
}

// Hands the record to the callback, or counts it without one; false when the
// callback stopped the walk (its 0 becomes the walk's result).
template <class Record, class Callback>
bool DeliverRecord(Callback callback, Record* record, void* context, int32_t* result) {
  if (!callback) {
    ++*result;
    return true;
  }
  *result = callback(record, context);
  return *result != 0;
}

// The points 0 .. points-1 of the record's series: hidden ones and those
// `read` drops are left out, the others delivered with their ordinal.
template <class Read, class Callback>
bool DeliverSeriesPoints(const CurveData* d, CurvePoint* pt, int32_t points, Read read, Callback callback,
                         void* context, int32_t* result) {
  pt->ordinal = 0;
  // Only an override hides a point: without any, no point is looked up.
  const bool mayHide = SideHasOverrides(d);
  for (int32_t p = 0; p < points; ++p) {
    if ((mayHide && RoleElementHidden(d, pt->series, p)) || !read(pt, p)) continue;
    if (!DeliverRecord(callback, pt, context, result)) return false;
    ++pt->ordinal;
  }
  return true;
}

// A role beyond the six the data snapshot binds (measured Y values, a paired
// curve's blocks), its range clipped to the side's worksheet.
struct ExtraRole {
  bool present;  // the side has the role and its worksheet
  CellRange range;
  int16_t shape, series;
  int32_t points;
};
ExtraRole ReadExtraRole(const CurveData* d, int roleCode);
