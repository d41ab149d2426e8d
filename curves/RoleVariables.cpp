#include "curves/RoleVariables.h"

#include <cmath>

#include "calc/DataSeam.h"
#include "calc/DataVariable.h"
#include "chart/CurveArrays.h"
#include "chart/KindRecords.h"
#include "win/kernel/DataLock.h"

bool RoleVariable::Number(int s, int32_t p, double* out) const {
  return sheet && GetVariableValue(sheet, s, p, out, var) && std::isfinite(*out);
}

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

CurvePtrArray* SideRoles(const CurveRecord* curve, int side) {
  return curve ? CurveArrayFromId(curve->roles[side ? 1 : 0]) : nullptr;
}

CurvePtrArray* SideRoles(HGLOBAL curveData, int side) {
  DataLock<CurveRecord> r(curveData);
  return SideRoles(r.get(), side);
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
