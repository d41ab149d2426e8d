/*
 * Maps a curve kind to the slot of the range routine that serves it and to the directions that
 * routine makes valid. The table holds pointers to members, not functions, so a row can be looked
 * up whether or not its slot has been filled. The caller applies the row's slot to
 * AppCurveExtents() and must still expect a null routine there.
 */
#include "chart/CurveExtents.h"

namespace {

using S = CurveExtentsSlots;
constexpr uint8_t kXY = kExtentsX | kExtentsY, kXYZ = kExtentsX | kExtentsY | kExtentsZ;

// Curve kinds 0-36.
constexpr CurveExtentsRow kRows[37] = {
    {&S::line, kXYZ},
    {&S::bar, kXY},
    {&S::bar, kXY},
    {nullptr, 0},
    {&S::line, kXYZ},
    {&S::bubble, kXY},
    {&S::boxWhisker, kXY},
    {&S::gantt, kXY},
    {&S::stockChart, kXY},
    {&S::vector, kXYZ},
    {&S::line, kXYZ},
    {&S::surface, kXYZ},
    {&S::histogram, kXY},
    {&S::histogram3D, kXYZ},
    {&S::bar, kXY},
    {&S::bubble, kXY},
    {&S::contour, kXYZ},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {&S::line, kXYZ},
    {&S::errorBar, kXY},
    {&S::line, kXYZ},
    {&S::bar, kXY},
    {&S::columnGrid, kXYZ},
    {&S::columnGrid, kXYZ},
    {&S::bar, kXY},
    {&S::line, kXYZ},
    {&S::contour, kXYZ},
    {&S::vector, kXYZ},
    {&S::regressionCurve, kXY},
    {&S::columnErrorBar, kXY},
    {&S::pairedCurve, kXY},
    {&S::parametricSurface, kXYZ},
    {&S::regressionSurface, kXYZ},
    {&S::boxWhisker, kXY},
    {&S::stockChart, kXY},
};

}  // namespace

CurveExtentsSlots& AppCurveExtents() {
  static CurveExtentsSlots slots{};
  return slots;
}

// The kind is the table index, so a kind outside 0-36 gets the same empty row as 3, 17, 18 and 19.
// Test slot for null before applying it.
CurveExtentsRow CurveExtentsOf(int curveKind) {
  if (curveKind < 0 || curveKind >= static_cast<int>(sizeof kRows / sizeof kRows[0])) return {nullptr, 0};
  return kRows[curveKind];
}
