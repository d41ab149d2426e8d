// A curve side's data role found by its code, with the worksheet it reads
// and its counts, for the renderers that read their roles by code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/base.h"

class ChartDoc;
class CCurveRole;
class Worksheet;
struct CurveRecord;
class CurvePtrArray;

struct RoleVariable {
  CCurveRole* var = nullptr;
  Worksheet* sheet = nullptr;
  int32_t points = 0;
  int16_t series = 0;

  // The role is there and its worksheet exists.
  bool Present() const { return var && sheet; }
  // Present with cells: a role whose range is empty reads as absent.
  bool HasCells() const { return Present() && points > 0 && series > 0; }
  // The element (s, p) lies inside the role's counts.
  bool Covers(int s, int32_t p) const { return HasCells() && s < series && p < points; }
  // A finite number; NaN and infinities count as missing.
  bool Number(int s, int32_t p, double* out) const;
  // The sum of series 0 .. `last` at the point, leaving out what is no
  // number and what the curve's overrides hide (as SumPointAcrossSeries,
  // with the role resolved once); false when nothing counted.
  bool SumAcross(HGLOBAL curveData, int side, int last, int32_t p, double* sum) const;
  // The text's length, 0 without one; `size` bytes hold size - 1 characters.
  int Text(int s, int32_t p, char* buffer, size_t size) const;
};

// The side's role list, or null.
CurvePtrArray* SideRoles(const CurveRecord* curve, int side);
// The same through the curve's kind data handle.
CurvePtrArray* SideRoles(HGLOBAL curveData, int side);
// The role of that code; all empty when the list has none.
RoleVariable FindRoleVariable(ChartDoc* doc, CurvePtrArray* roles, int code);
