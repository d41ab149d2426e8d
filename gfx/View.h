// The current view transform: world points of the plot cube (-0.5 to 0.5) to
// device points and depth, and back.
#pragma once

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
int16_t ClampToShort(int32_t v);
