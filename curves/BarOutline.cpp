// The point editor's outline of one bar. It places the bar from the category
// axis's range and the curve's own series alone, without the graph's
// grouping, which is the look the editor has always had.
#include <algorithm>
#include <cmath>

#include "chart/CurveData.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "curves/Bars2D.h"
#include "axes/AxisMap.h"
#include "gfx/View.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr double kPlotLow = -0.5, kPlotHigh = 0.5;
constexpr double kDefaultDepth = 0.25;
constexpr double kMaxCategories = 2147483647.0;  // the range is counted in a long
constexpr uint8_t kOutlineCodes[6] = {1, 2, 2, 2, 3, 5};

struct WorldGeometry {
  double step, width, depth, seriesStep, offset;
};

bool IsHorizontalKind(int kind) { return kind == 1 || kind == 7 || kind == 23; }

// Whole categories along the axis; 0 for a range that is not finite.
double CategoryRange(HGLOBAL axis) {
  DataLock<AxisRecord> a(PageObjGetData(axis));
  if (!a) return 0.0;
  const double r = a->rangeEnd - a->rangeStart;
  if (!std::isfinite(r)) return 0.0;
  return std::trunc(std::clamp(r, -kMaxCategories, kMaxCategories));
}

bool AxisReversed(HGLOBAL axis) {
  DataLock<AxisRecord> a(PageObjGetData(axis));
  return a && (a->flags & kAxisReverse);
}

WorldGeometry BarWorldGeometry(const CurveData* d, bool horizontal) {
  const double r = CategoryRange(CurveContextAxis(d->context, horizontal ? kAxisRoleY : kAxisRoleX));
  if (r < 1) return {1.0, 1.0, kDefaultDepth, 0.0, 0.0};
  WorldGeometry g;
  g.step = 1.0 / r;
  g.width = g.step * d->curve->symbolWidth * 0.01;
  g.depth = d->curve->boxDepth * 0.0025;
  g.offset = (g.step - 1.0) * 0.5;
  g.seriesStep = 0.0;
  const int n = d->totalSeries;
  switch (BarArrangementOf(d->curve)) {
    case kBarsAdjacent:
      if (n > 1) g.width /= n;
      g.seriesStep = g.width;
      g.offset += (n - 1) * g.width * -0.5;
      break;
    case kBarsOverlapping:
      g.offset -= (0.5 - 1.0 / (n + 1)) * g.width;
      g.width = 2.0 * g.width / (n + 1);
      g.seriesStep = g.width / 2;
      break;
    case kBarsStacked: break;
  }
  return g;
}

// Orders the span; false when it misses the plot, else clamped into it.
bool ClampToPlot(double* a, double* b) {
  if (*a > *b) std::swap(*a, *b);
  if (*a > kPlotHigh || *b < kPlotLow) return false;
  *a = std::max(*a, kPlotLow);
  *b = std::min(*b, kPlotHigh);
  return true;
}

CurveMapping MappingOf(const CurveData* d) {
  const double* w = d->clipWindow;
  return CurveMapping{d->graph, d->curve, CurveClipWindow{w[0], w[1], w[2], w[3], w[4], w[5]}};
}

// The value span of the bar in world units along the value axis: from 0, or
// from the previous series' top when the values stack.
bool ValueSpan(CurveData* d, int32_t point, bool alongX, double* a, double* b) {
  double x, y, z;
  if (!GetCurvePointXYZ(d, point, &x, &y, &z)) return false;
  double v = alongX ? x : y, base = 0.0;
  const bool stacked = alongX ? (d->present & kStackedX) : (d->pairing & kStackedY);
  const int i = d->currentSeries;
  if (i > 0 && stacked) {
    const int16_t pos[3] = {d->seriesPos[0], d->seriesPos[1], d->seriesPos[2]};
    CurveDataSetPoint(d, i - 1);
    if (GetCurvePointXYZ(d, point, &x, &y, &z)) base = alongX ? x : y;
    CurveDataSetPoint(d, i);
    std::copy(pos, pos + 3, d->seriesPos);
  }
  const CurveMapping m = MappingOf(d);
  *a = alongX ? MapDataX(m, base, 0, 0) : MapDataY(m, 0, base, 0);
  *b = alongX ? MapDataX(m, v, 0, 0) : MapDataY(m, 0, v, 0);
  return ClampToPlot(a, b);
}

bool CategorySpan(const CurveData* d, int32_t point, double offset, double step, double width, double seriesStep,
                  int axisRole, double* a, double* b) {
  *a = d->currentSeries * seriesStep + point * step - width * 0.5 + offset;
  *b = *a + width;
  if (AxisReversed(CurveContextAxis(d->context, axisRole))) *a = -*a, *b = -*b;
  return ClampToPlot(a, b);
}

}  // namespace

int GetHorizontalBarRect(CurveData* d, int32_t point, double offset, double step, double width, double seriesStep,
                         double* x1, double* y1, double* x2, double* y2) {
  return CategorySpan(d, point, offset, step, width, seriesStep, kAxisRoleY, y1, y2) &&
         ValueSpan(d, point, true, x1, x2);
}

int GetVerticalColumnRect(CurveData* d, int32_t point, double offset, double step, double width, double seriesStep,
                          double* x1, double* y1, double* x2, double* y2) {
  return CategorySpan(d, point, offset, step, width, seriesStep, kAxisRoleX, x1, x2) &&
         ValueSpan(d, point, false, y1, y2);
}

int16_t GetBarPointOutline(CurveData* d, int32_t point, OutlinePoint corners[4], uint8_t edges[4], uint8_t codes[6]) {
  double x, y, z;
  if (!d || !d->curve || !GetCurvePointXYZ(d, point, &x, &y, &z)) return 0;
  const WorldGeometry g = BarWorldGeometry(d, IsHorizontalKind(d->curve->curveKind[0]));
  std::fill(edges, edges + 4, 1);
  double x1, y1, x2, y2;
  const int kind = d->curve->curveKind[d->side];
  if (kind == 1 || kind == 7) {
    if (!GetHorizontalBarRect(d, point, g.offset, g.step, g.width, g.seriesStep, &x1, &y1, &x2, &y2)) return 0;
    edges[1] = edges[2] = 0;
  } else {
    if (!GetVerticalColumnRect(d, point, g.offset, g.step, g.width, g.seriesStep, &x1, &y1, &x2, &y2)) return 0;
    edges[2] = edges[3] = 0;
  }
  const double world[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  for (int i = 0; i < 4; ++i) {
    int16_t depth;
    GfxProjectPoint(world[i][0], world[i][1], 0.0, &corners[i].x, &corners[i].y, &depth);
  }
  std::copy(kOutlineCodes, kOutlineCodes + 6, codes);
  return 6;
}
