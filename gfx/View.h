// The current view transform: world points of the plot cube (-0.5 to 0.5) to
// device points and depth, and back.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "chart/KindRecords.h"
#include "win/base.h"

struct ViewTransform {
  int32_t mxx, mxy, mxd, myx, myy, myd, mzx, mzy, mzd;
  int32_t originX, originY;
  int32_t perspective;
  int16_t is3D;
  int16_t flatLabels;  // bit 1 of the view's flags
  float backPlane[3];  // floor, back wall across x, back wall across y
  double cube[6];      // x, y, z minimum, then maximum
};

ViewTransform& AppView();

void GfxSetViewTransform(const ViewParams* view);
void GfxProjectPoint(double x, double y, double z, int16_t* dx, int16_t* dy, int16_t* depth);
void GfxProjectToPoint(double x, double y, double z, POINT* out);
int16_t GfxProjectDepth(double x, double y, double z);
void GfxUnprojectPoint(int dx, int dy, int16_t depth, double* x, double* y, double* z);

// True when the current view is turned in 3-D and draws its text in 3-D:
// the 3-D flag without the 2-D fonts flag, and depth mixed into the page.
bool IsRotated3DView();

// The value clamped to -32767 ... 32767.
inline int16_t ClampToShort(int64_t v) {
  if (v < -32767) return -32767;
  if (v > 32767) return 32767;
  return static_cast<int16_t>(v);
}

// Page positions worked out from a file's fields, in 64 bits, are kept within
// this many twips of the origin, far beyond any page, so that sums and halves
// of a few of them still fit 32 bits.
constexpr int32_t kFarTwips = 1 << 29;
inline int32_t ClampToFar(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kFarTwips, kFarTwips)); }

// Toward zero into 32 bits, saturated; NaN gives 0. Clamped by selection,
// with no branch, so that loops over many points can run in vector lanes.
inline int32_t TruncToInt32(double v) {
  double c = v < 2147483647.0 ? v : 2147483647.0;
  c = c > -2147483648.0 ? c : -2147483648.0;
  return static_cast<int32_t>(v == v ? c : 0.0);
}

// A flat view's projection with its factors held as doubles, for walks that
// project many points: the device points GfxProjectToPoint gives.
struct FlatProjection {
  double mxx, myx, mxy, myy;
  int64_t originX, originY;
};
// The current view's; false when it is turned in 3-D.
bool PrepareFlatProjection(FlatProjection* out);
inline POINT ProjectFlatPoint(const FlatProjection& p, double x, double y) {
  const int64_t px = p.originX + TruncToInt32(x * p.mxx + y * p.myx);
  const int64_t py = p.originY + TruncToInt32(x * p.mxy + y * p.myy);
  return POINT{ClampToShort(px), ClampToShort(py)};
}
