/*
 * Turns a character size in page units into world sizes by projecting a segment of length 1,
 * centred on the world origin, along each axis. The results go to the shared scale and to the
 * drawing state's copy.
 */
#include "text/StrokeScale.h"

#include <cmath>

#include "gfx/DrawState.h"
#include "gfx/View.h"

namespace {

double ProjectedLength(double ax, double ay, double az, double bx, double by, double bz) {
  int16_t x0, y0, d0, x1, y1, d1;
  GfxProjectPoint(ax, ay, az, &x0, &y0, &d0);
  GfxProjectPoint(bx, by, bz, &x1, &y1, &d1);
  double dx = x1 - x0, dy = y1 - y0, dd = d1 - d0;
  return std::sqrt(dx * dx + dy * dy + dd * dd);
}

}  // namespace

StrokeTextScale& AppStrokeTextScale() {
  static StrokeTextScale s{{1, 1, 1}, 0, 0, 0};
  return s;
}

void SetStrokeTextScale(int16_t size) {
  double lengths[3] = {ProjectedLength(-0.5, 0, 0, 0.5, 0, 0), ProjectedLength(0, -0.5, 0, 0, 0.5, 0),
                       ProjectedLength(0, 0, -0.5, 0, 0, 0.5)};
  StrokeTextScale& s = AppStrokeTextScale();
  for (int i = 0; i < 3; ++i) s.reciprocal[i] = lengths[i] != 0 ? 1 / lengths[i] : 1;
  // With a projected y length of 200, size 20 gives a height of 0.1 and a line height of about
  // 0.117.
  s.charHeight = size * s.reciprocal[1];
  s.charWidth = size * s.reciprocal[0];
  s.lineHeight = s.charHeight * 7 / 6;
  double* kept = AppDrawState().strokeTextScale;
  kept[0] = s.charWidth;
  kept[1] = s.charHeight;
  kept[2] = s.lineHeight;
}
