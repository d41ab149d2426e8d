/*
 * Finds a role on the curve's side by its code and measures its range after clipping, so counts
 * cover only cells on the sheet.
 */
#include "curves/RoleReads.h"

#include "calc/DataVariable.h"
#include "chart/CurveArrays.h"
#include "sheet/CellRange.h"

ExtraRole ReadExtraRole(const CurveData* d, int roleCode) {
  ExtraRole out{};
  if (!d || !d->curve || !d->sheet) return out;
  const CurvePtrArray* roles = CurveArrayFromId(d->curve->roles[d->side]);
  const int index = FindById(roleCode, RoleKey::RoleCode, roles);
  const CCurveRole* role = index >= 0 ? RoleAt(roles, index) : nullptr;
  // Blanking the range keeps an absent role empty whatever the clip left there.
  if (!role || !ClipRangeToSheet(d->sheet, role->given, &out.range)) {
    out.range = CellRange{};
    return out;
  }
  out.present = true;
  RangeShape(out.range, &out.shape, &out.series, &out.points);
  return out;
}
