// A curve side's data role found by its code, with the worksheet it reads
// and its counts, for the renderers that read their roles by code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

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

// RoleVariable::Number for walks that read a series' points in order (or in
// reverse): the role's numbers read 256 points at a time, a run down a column
// or along a row under one table lock, the same answers. Two series are kept,
// for walks over a pair of rows.
class RoleNumbers {
 public:
  explicit RoleNumbers(const RoleVariable& role) : role_(&role) {}
  bool Number(int s, int32_t p, double* out);

 private:
  static constexpr int32_t kBlock = 256;
  struct Block {
    int series = -1;
    int32_t first = 0, count = 0;
    double values[kBlock];
  };
  void Fill(Block* b, int s, int32_t p) const;
  const RoleVariable* role_;
  Block blocks_[2];
  int next_ = 0;  // the block the next miss refills
};

// The side's role list, or null.
CurvePtrArray* SideRoles(const CurveRecord* curve, int side);
// The same through the curve's kind data handle.
CurvePtrArray* SideRoles(HGLOBAL curveData, int side);
// Whether the curve has an override at all: without one no element is hidden.
bool CurveHasOverrides(HGLOBAL curveData);
// The role of that code; all empty when the list has none.
RoleVariable FindRoleVariable(ChartDoc* doc, CurvePtrArray* roles, int code);

// One role a renderer reads: where its variable goes, and its code.
struct RoleWanted {
  RoleVariable* into;
  int code;
};
// Each wanted role of the side (all empty when the side lacks it); false,
// with nothing found, when the side has no role list.
bool FindSideRoles(ChartDoc* doc, const CurveRecord* curve, int side, std::initializer_list<RoleWanted> wanted);
bool FindSideRoles(ChartDoc* doc, HGLOBAL curveData, int side, std::initializer_list<RoleWanted> wanted);
