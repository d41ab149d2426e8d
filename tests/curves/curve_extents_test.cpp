// Which extents routine and directions each curve kind gathers with, and the
// line kinds' routine registered at start-up.
#include <gtest/gtest.h>

#include "chart/CurveExtents.h"
#include "curves/CurveExtentsRegistry.h"
#include "curves/CurvePoints.h"

namespace {

using S = CurveExtentsSlots;

// Each row compares the pointer to member that picks a slot, not the routine stored in it, so the
// test holds whatever is registered when it runs. The last rows check that a kind with no routine
// gives a null slot and no directions, including -1 and 255.
TEST(CurveExtents, KindTable) {
  struct Row {
    int kind;
    CurveExtentsFn S::*slot;
    uint8_t directions;
  };
  constexpr uint8_t kXY = kExtentsX | kExtentsY, kXYZ = kXY | kExtentsZ;
  const Row rows[] = {
      {0, &S::line, kXYZ},
      {4, &S::line, kXYZ},
      {10, &S::line, kXYZ},
      {20, &S::line, kXYZ},
      {22, &S::line, kXYZ},
      {27, &S::line, kXYZ},
      {1, &S::bar, kXY},
      {2, &S::bar, kXY},
      {14, &S::bar, kXY},
      {23, &S::bar, kXY},
      {26, &S::bar, kXY},
      {5, &S::bubble, kXY},
      {15, &S::bubble, kXY},
      {6, &S::boxWhisker, kXY},
      {35, &S::boxWhisker, kXY},
      {7, &S::gantt, kXY},
      {8, &S::stockChart, kXY},
      {36, &S::stockChart, kXY},
      {9, &S::vector, kXYZ},
      {29, &S::vector, kXYZ},
      {11, &S::surface, kXYZ},
      {12, &S::histogram, kXY},
      {13, &S::histogram3D, kXYZ},
      {16, &S::contour, kXYZ},
      {28, &S::contour, kXYZ},
      {21, &S::errorBar, kXY},
      {24, &S::columnGrid, kXYZ},
      {25, &S::columnGrid, kXYZ},
      {30, &S::regressionCurve, kXY},
      {31, &S::columnErrorBar, kXY},
      {32, &S::pairedCurve, kXY},
      {33, &S::parametricSurface, kXYZ},
      {34, &S::regressionSurface, kXYZ},
      {3, nullptr, 0},
      {17, nullptr, 0},
      {18, nullptr, 0},
      {19, nullptr, 0},
      {37, nullptr, 0},
      {-1, nullptr, 0},
      {255, nullptr, 0},
  };
  for (const Row& r : rows) {
    const CurveExtentsRow got = CurveExtentsOf(r.kind);
    EXPECT_TRUE(got.slot == r.slot) << "kind " << r.kind;
    EXPECT_EQ(got.directions, r.directions) << "kind " << r.kind;
  }
}

// The slots are application-wide, so they are saved, emptied and put back. Emptied first, they
// can't pass on a registration made earlier in the run, and the non-fatal checks let the restore
// run even after a failure.
TEST(CurveExtents, LineKindsRegistered) {
  const CurveExtentsSlots saved = AppCurveExtents();
  AppCurveExtents() = {};
  RegisterCurveExtents();
  // The slot is looked up before `.*` applies it. It must not be null here, which the line rows of
  // the kind table hold for these six kinds.
  for (int kind : {0, 4, 10, 20, 22, 27}) EXPECT_EQ(AppCurveExtents().*CurveExtentsOf(kind).slot, &GetLineCurveExtents);
  AppCurveExtents() = saved;
}

}  // namespace
