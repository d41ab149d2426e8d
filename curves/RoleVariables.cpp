/*
 * Resolves role codes to variables with their worksheet and counts, and reads numbers and texts
 * through them. FindSideRoles fetches the side's role list once and fills a RoleVariable for each
 * wanted code, which later reads use without another search. RoleNumbers holds a pointer to such a
 * variable, which must outlive it, and serves ordered walks from two cached blocks.
 */
#include "curves/RoleVariables.h"

#include <algorithm>
#include <cmath>

#include "calc/DataSeam.h"
#include "calc/DataVariable.h"
#include "chart/CurveArrays.h"
#include "chart/KindRecords.h"
#include "dialogs/ElementAttrs.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

bool RoleVariable::Number(int s, int32_t p, double* out) const {
  return sheet && GetVariableValue(sheet, s, p, out, var) && std::isfinite(*out);
}

// `last` is inclusive but cut at the series count: with 3 series, a `last` of 5 adds series 0, 1
// and 2.
bool RoleVariable::SumAcross(HGLOBAL curveData, int side, int last, int32_t p, double* sum) const {
  *sum = 0.0;
  bool counted = false;
  double v;
  for (int s = 0; s <= last && s < series; ++s) {
    if (!Number(s, p, &v) || DataElementHidden(curveData, s, p, side)) continue;
    *sum += v;
    counted = true;
  }
  return counted;
}

int RoleVariable::Text(int s, int32_t p, char* buffer, size_t size) const {
  if (buffer && size) buffer[0] = 0;
  return sheet ? GetVariableText(sheet, s, p, buffer, size, var) : 0;
}

bool RoleNumbers::Number(int s, int32_t p, double* out) {
  const RoleVariable& r = *role_;
  // Outside the counts the cell coordinates clamp: read those one by one.
  if (!r.sheet || s < 0 || s >= r.series || p < 0 || p >= r.points) return r.Number(s, p, out);
  Block* b = nullptr;
  // A block not yet filled has count 0 and so matches no point.
  for (Block& k : blocks_)
    if (k.series == s && p >= k.first && p < k.first + k.count) b = &k;
  if (!b) {
    b = &blocks_[next_];
    // Alternating the two blocks lets a walk that switches between two series keep one block for
    // each.
    next_ ^= 1;
    Fill(b, s, p);
  }
  const double v = b->values[p - b->first];
  if (!std::isfinite(v)) return false;
  *out = v;
  return true;
}

void RoleNumbers::Fill(Block* b, int s, int32_t p) const {
  const RoleVariable& r = *role_;
  b->series = s;
  // Blocks start at multiples of 256, which suits reverse walks too: point 300 of 400 loads points
  // 256 to 399, 144 values.
  b->first = p - p % kBlock;
  b->count = std::min(kBlock, r.points - b->first);
  const int32_t last = b->first + b->count - 1;
  const int t0 = VariableTableOf(s, b->first, r.var), t1 = VariableTableOf(s, last, r.var);
  const int32_t r0 = VariableRowOf(s, b->first, r.var), r1 = VariableRowOf(s, last, r.var);
  const int c0 = VariableColumnOf(s, b->first, r.var), c1 = VariableColumnOf(s, last, r.var);
  // A coordinate clamps monotonically, so ends a whole block apart mean no
  // cell in between was clamped.
  if (t0 == t1 && c0 == c1 && r1 - r0 == b->count - 1) {
    WorksheetGetNumberColumn(r.sheet, t0, r0, c0, b->count, b->values);
  } else if (t0 == t1 && r0 == r1 && c1 - c0 == b->count - 1) {
    WorksheetGetNumberRun(r.sheet, t0, r0, c0, b->count, b->values);
  } else {
    // Neither a column nor a row run, so the cells are read singly; NaN marks a failed read, which
    // Number reports as missing.
    for (int32_t k = 0; k < b->count; ++k)
      if (!GetVariableValue(r.sheet, s, b->first + k, &b->values[k], r.var)) b->values[k] = std::nan("");
  }
}

CurvePtrArray* SideRoles(const CurveRecord* curve, int side) {
  return curve ? CurveArrayFromId(curve->roles[side ? 1 : 0]) : nullptr;
}

CurvePtrArray* SideRoles(HGLOBAL curveData, int side) {
  DataLock<CurveRecord> r(curveData);
  return SideRoles(r.get(), side);
}

bool CurveHasOverrides(HGLOBAL curveData) {
  DataLock<CurveRecord> r(curveData);
  const CurvePtrArray* list = r ? CurveOverrideList(r.get()) : nullptr;
  return list && !list->items.empty();
}

RoleVariable FindRoleVariable(ChartDoc* doc, CurvePtrArray* roles, int code) {
  RoleVariable r;
  if (!roles) return r;
  r.var = RoleAt(roles, FindById(code, RoleKey::RoleCode, roles));
  if (!r.var) return r;
  r.sheet = DataVariableSheet(doc, r.var);
  r.points = GetCategoryCount(doc, r.var);
  r.series = static_cast<int16_t>(GetSeriesCount(doc, r.var));
  return r;
}

// On false the targets keep their old contents; with a list, a code it lacks resets its target to
// empty.
bool FindSideRoles(ChartDoc* doc, const CurveRecord* curve, int side, std::initializer_list<RoleWanted> wanted) {
  CurvePtrArray* roles = SideRoles(curve, side);
  if (!roles) return false;
  for (const RoleWanted& w : wanted) *w.into = FindRoleVariable(doc, roles, w.code);
  return true;
}

bool FindSideRoles(ChartDoc* doc, HGLOBAL curveData, int side, std::initializer_list<RoleWanted> wanted) {
  DataLock<CurveRecord> r(curveData);
  return FindSideRoles(doc, r.get(), side, wanted);
}
