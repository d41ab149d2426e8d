// Grouping, geometry and the bar layout's walks.
#include "curves/BarLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/DataSeam.h"
#include "calc/DataVariable.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "curves/DeliverElement.h"
#include "curves/ExtentsOutput.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "base/Abort.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kMaxSlots = 32767;  // slot counts are 16 bits wide
constexpr int kAbortPollPoints = 100;
constexpr uint8_t kArrangementMask = 0x03;
constexpr double kPercent = 0.01;
constexpr double kDepthQuarters = 0.0025;  // bar depth in quarters of a percent

// Linear search, meant for the short kind lists below.
bool KindIn(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Slots of one curve whose kinds `multi` take a slot per visible series (one
// when stacked) and whose kinds `single` take one.
int16_t SlotsOfCurve(ChartDoc* doc, HGLOBAL curveData, int side, std::initializer_list<int> multi,
                     std::initializer_list<int> single) {
  int kind;
  BarArrangement arrangement;
  {
    // The two facts are copied out so that this lock is released before the series walk.
    DataLock<CurveRecord> c(curveData);
    if (!c) return 0;
    kind = c->curveKind[side ? 1 : 0];
    arrangement = BarArrangementOf(c.get());
  }
  if (KindIn(kind, single)) return 1;
  if (!KindIn(kind, multi)) return 0;
  if (arrangement == kBarsStacked) return 1;
  // With no callback the walk's return serves as the slot count.
  return ForEachBarSeries(doc, curveData, side, false, nullptr, nullptr);
}

using SlotsFn = int16_t (*)(ChartDoc*, HGLOBAL, int);

// The sum over the graph's curves before `curve`, counted wide and capped.
int16_t CountGroupedSlots(HGLOBAL graph, HGLOBAL curve, SlotsFn slots) {
  HGLOBAL list = HGLOBAL();
  DocCollectGraphParts(graph, OBJ_CURVE, &list, DCO_RAW_KIND);
  ChartDoc* doc = PageObjGetDoc(graph);
  int64_t sum = 0;
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL c = HandleListItem(node);
    if (curve && c == curve) break;
    HGLOBAL data = PageObjGetData(c);
    sum += slots(doc, data, CurveHasProcessing(data) ? 1 : 0);
  }
  HandleListRemove(&list, HGLOBAL());
  return static_cast<int16_t>(std::min<int64_t>(sum, kMaxSlots));
}

// A symbolWidth of 80 gives a width of 0.8 and a boxDepth of 100 a depth of 0.25; without a curve
// both are 0.
void StartGeometry(const CurveRecord* curve, double* w, double* d) {
  *w = curve ? curve->symbolWidth * kPercent : 0.0;
  *d = curve ? curve->boxDepth * kDepthQuarters : 0.0;
}

// The roles and counts of one walk over the bar layout.
struct BarWalk {
  ChartDoc* doc;
  HGLOBAL curveData;
  int side;
  RoleVariable x, y, labels, value;
  bool cumulative = false, percent = false;
  int32_t points = 0;
  int16_t series = 0;
};

bool StartBarWalk(ChartDoc* doc, HGLOBAL curveData, int side, BarWalk* w) {
  DataLock<CurveRecord> c(curveData);
  CurvePtrArray* roles = SideRoles(c.get(), side);
  if (!roles) return false;
  w->doc = doc;
  w->curveData = curveData;
  w->side = side;
  w->x = FindRoleVariable(doc, roles, kRoleX);
  w->y = FindRoleVariable(doc, roles, kRoleY);
  w->labels = FindRoleVariable(doc, roles, kRoleDataLabels);
  // X is preferred when both roles have a variable; the counts, sums and values of the walk then
  // come from it alone.
  w->value = w->x.var ? w->x : w->y;
  // Without a value variable both counts stay 0, so the walk delivers nothing.
  if (w->value.var) {
    w->points = w->value.points;
    w->series = w->value.series;
  }
  // Series are summed only when the stacked flag and the stacked arrangement agree; either alone
  // leaves each bar starting at 0.
  w->cumulative = (c->curveFlags & kCurveStacked) && BarArrangementOf(c.get()) == kBarsStacked;
  w->percent = (c->curveFlags & kCurvePercent) != 0;
  return true;
}

// `limit` is the last series included: series - 1 asks for the point's whole total, s for the
// running sum up to s.
bool SumAt(const BarWalk& w, int limit, int32_t point, double* sum) {
  return w.value.SumAcross(w.curveData, w.side, limit, point, sum);
}

// The point's range and texts; false drops it.
bool ReadBarPoint(const BarWalk& w, int s, int32_t point, BarPoint* pt) {
  double v;
  // A cell without a number is dropped before anything in the record changes.
  if (!w.value.Number(s, point, &v)) return false;
  pt->pointIndex = point;
  double total = 0.0;
  const bool counted = SumAt(w, w.series - 1, point, &total);
  // The record is reused from point to point, so the flag from the previous one must be cleared as
  // well as set.
  pt->flags = static_cast<uint8_t>((pt->flags & ~kBarTotalFound) | (counted ? kBarTotalFound : 0));
  pt->pointTotal = total;
  // With values 2, 3 and 5 stacked at one point, series 1 has a running sum of 5, so it spans 2 to
  // 5; as percentages of the total 10 it spans 20 to 50.
  double base = 0.0, top = v;
  if (w.cumulative && s > 0) {
    SumAt(w, s, point, &top);
    base = top - v;
  }
  if (w.percent) {
    // A percentage needs a total, so the point is dropped without one. A total of 0 skips the
    // division and leaves the plain values.
    if (!counted) return false;
    if (total != 0.0) {
      base = 100.0 * base / total;
      top = 100.0 * top / total;
      pt->pointTotal = 100.0;
    }
  }
  // All four bounds start at the point index and the value axis is then overwritten. Point 4 with
  // a Y range of 20 to 50 lies at x 4 to 4, y 20 to 50.
  pt->xLow = pt->xHigh = pt->yLow = pt->yHigh = point;
  if (pt->flags & kBarFromX) pt->xLow = base, pt->xHigh = top;
  if (pt->flags & kBarFromY) pt->yLow = base, pt->yHigh = top;
  pt->flags &= static_cast<uint8_t>(~kBarLabelText);
  pt->labelText[0] = 0;
  if (w.labels.Present() && point < w.labels.points) {
    // Labels with fewer series than the bars give their first series to every bar series;
    // otherwise each series has its own.
    const int ls = w.labels.series < w.series ? 0 : s;
    if (w.labels.Text(ls, point, pt->labelText, sizeof pt->labelText)) pt->flags |= kBarLabelText;
  }
  return true;
}

}  // namespace

// Masked values at or above stacked all read as stacked, and a null curve reads as adjacent.
BarArrangement BarArrangementOf(const CurveRecord* curve) {
  const int a = curve ? curve->styleOptions & kArrangementMask : kBarsAdjacent;
  return a >= kBarsStacked ? kBarsStacked : static_cast<BarArrangement>(a);
}

// Kinds in the first list take a slot per series unless stacked, those in the second take one, and
// other kinds take none.
int16_t ColumnSlotsOfCurve(ChartDoc* doc, HGLOBAL curveData, int side) {
  return SlotsOfCurve(doc, curveData, side, {2, 14, 26}, {6, 12, 35});
}

int16_t BarSlotsOfCurve(ChartDoc* doc, HGLOBAL curveData, int side) {
  return SlotsOfCurve(doc, curveData, side, {1, 23}, {7});
}

int16_t CountGroupedColumnSlots(HGLOBAL graph, HGLOBAL curve) {
  return CountGroupedSlots(graph, curve, ColumnSlotsOfCurve);
}

int16_t CountGroupedBarSlots(HGLOBAL graph, HGLOBAL curve) { return CountGroupedSlots(graph, curve, BarSlotsOfCurve); }

// `n` is the number of slots or series that divide the width, and `shared` tells whether the slots
// are shared out among curves.
void SetBarGeometry(const CurveRecord* curve, int n, bool shared, BarGeometry* out) {
  double w, d;
  StartGeometry(curve, &w, &d);
  BarGeometry g{w, 0.0, d, 0.0, w};
  switch (BarArrangementOf(curve)) {
    case kBarsAdjacent:
      // For w 0.8 and n 4 the width is 0.2 and the offset -0.3, so steps of 0.2 reach -0.3, -0.1,
      // 0.1 and 0.3, even about the centre. The test for n > 1 also keeps 0 out of the division.
      if (n > 1) g.width = w / n, g.depth = d / n;
      g.seriesStep = g.slotStep = g.width;
      g.offset = -(n - 1) / 2.0 * g.width;
      break;
    case kBarsOverlapping:
      if (shared && n > 1) g.slotStep = w / n, g.depth = d / n;
      // Each bar is two series steps wide, so neighbours overlap by half. For w 0.9 and n 2 the
      // width is 0.6, the step 0.3 and the offset -0.15, and the bars together fill exactly 0.9.
      g.offset = -(0.5 - 1.0 / (n + 1)) * w;
      g.width = 2.0 * w / (n + 1);
      g.seriesStep = w / (n + 1);
      if (!shared) g.slotStep = g.seriesStep;
      break;
    case kBarsStacked:
      // A stack that shares with no other curve keeps the full starting width and depth.
      if (!shared) break;
      if (n > 1) g.width = w / n, g.depth = d / n;
      g.slotStep = g.width;
      g.offset = -(n - 1) / 2.0 * g.width;
      break;
  }
  *out = g;
}

// The arrangement is not consulted: slots always lie side by side. For w 0.6 and n 3 the width and
// step are 0.2 and the offset is -0.2.
void SetGanttGeometry(const CurveRecord* curve, int n, bool, BarGeometry* out) {
  double w, d;
  StartGeometry(curve, &w, &d);
  BarGeometry g{w, 0.0, d, 0.0, 0.0};
  if (n > 1) g.width = w / n, g.depth = d / n;
  g.slotStep = g.width;
  g.offset = -(n - 1) / 2.0 * g.width;
  *out = g;
}

// The depth is in whole percent here, so a boxDepth of 50 gives 0.5, not 0.125 as in the other
// geometries. The y geometry is the x one with width and depth exchanged.
void SetGridColumnGeometry(const CurveRecord* curve, BarGeometry* x, BarGeometry* y) {
  const double w = curve ? curve->symbolWidth * kPercent : 0.0;
  const double d = curve ? curve->boxDepth * kPercent : 0.0;
  *x = BarGeometry{w, 0.0, d, 0.0, w};
  *y = BarGeometry{d, 0.0, w, 0.0, d};
}

// Walks series by series, then point by point. A return of 0 can mean no data, a user abort or a
// stop by delivery.
int32_t ForEachBarPoint(ChartDoc* doc, HGLOBAL curveData, int side, int filter, bool reverse, BarPointFn callback,
                        void* context) {
  BarWalk w;
  if (CheckUserAbort() || !StartBarWalk(doc, curveData, side, &w)) return 0;
  // One record serves the whole walk; ReadBarPoint refreshes the range, the total and the label
  // for each point.
  BarPoint pt;
  std::memset(&pt, 0, sizeof pt);
  pt.flags = (w.x.Present() ? kBarFromX : 0) | (w.y.Present() ? kBarFromY : 0);
  int32_t result = 0;
  for (int s = 0; s < w.series; ++s) {
    if (CheckUserAbort()) return 0;
    if ((filter != -1 && filter != s) || DataElementHidden(curveData, s, -1, side)) continue;
    pt.series = static_cast<int16_t>(s);
    pt.ordinal = 0;
    for (int32_t p = 0; p < w.points; ++p) {
      // Reversal changes the visiting order alone: five points are read from 4 down to 0 while the
      // ordinal still counts up from 0.
      const int32_t point = reverse ? w.points - 1 - p : p;
      if (DataElementHidden(curveData, s, point, side) || !ReadBarPoint(w, s, point, &pt)) continue;
      if (!DeliverElement(callback, &pt, context, &result)) return 0;
      // Ordinals count delivered points. If point 1 of four is hidden, the indices 0, 2 and 3 get
      // the ordinals 0, 1 and 2.
      ++pt.ordinal;
    }
    ++pt.seriesOrdinal;
  }
  return result;
}

int16_t ForEachBarSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden, BarSeriesFn callback,
                         void* context) {
  RoleVariable x, y, legend;
  if (!FindSideRoles(doc, curveData, side, {{&x, kRoleX}, {&y, kRoleY}, {&legend, kRoleLegendLabels}})) return 0;
  // The same preference for X as in StartBarWalk, so both walks agree on the series count.
  return WalkBarSeries(curveData, side, x.var ? x.series : y.series, legend, includeHidden, callback, context);
}

int16_t WalkBarSeries(HGLOBAL curveData, int side, int count, const RoleVariable& legend, bool includeHidden,
                      BarSeriesFn callback, void* context) {
  BarSeries bs;
  std::memset(&bs, 0, sizeof bs);
  int16_t result = 0;
  for (int s = 0; s < count; ++s) {
    if (CheckUserAbort()) return 0;
    if (!includeHidden && DataElementHidden(curveData, s, -1, side)) continue;
    bs.series = static_cast<int16_t>(s);
    bs.flags = 0;
    bs.legendText[0] = 0;
    // The legend text is row 0 of the matching legend series; a series beyond the legend's count
    // keeps the empty text set above.
    if (legend.Present() && s < legend.series && legend.Text(s, 0, bs.legendText, sizeof bs.legendText))
      bs.flags |= kBarSeriesLegendText;
    if (!DeliverElement(callback, &bs, context, &result)) return 0;
    ++bs.seriesOrdinal;
  }
  return result;
}

int32_t AccumulateBarExtents(BarPoint* point, void* context) {
  // The ordinal restarts with each series, so the poll falls on its first point and on every
  // hundredth after it. Returning 0 asks the walk to stop.
  if (point->ordinal % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  auto* e = static_cast<BarExtents*>(context);
  const double lows[3] = {point->xLow, point->yLow, point->zLow};
  const double highs[3] = {point->xHigh, point->yHigh, point->zHigh};
  double* mins[3] = {&e->xMin, &e->yMin, &e->zMin};
  double* maxs[3] = {&e->xMax, &e->yMax, &e->zMax};
  for (int a = 0; a < 3; ++a) {
    // A bar for -3 runs from 0 down to -3, with its low above its high, so the ends are sorted
    // first.
    const double lo = std::min(lows[a], highs[a]), hi = std::max(lows[a], highs[a]);
    // The first point seeds the limits; otherwise the starting zeros would stay in the range, even
    // for positions from 5 to 8.
    if (e->pointCount == 0 || lo < *mins[a]) *mins[a] = lo;
    if (e->pointCount == 0 || hi > *maxs[a]) *maxs[a] = hi;
  }
  ++e->pointCount;
  return 1;
}

int32_t GetBarExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                      double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  BarExtents e{};
  // After an empty or stopped walk the partial extents are discarded, not put out.
  if (!ForEachBarPoint(doc, curveData, side, -1, false, AccumulateBarExtents, &e)) return 0;
  outputs.Put(e.xMin, e.xMax, e.yMin, e.yMax);
  return e.pointCount;
}

// The clearing must come first, as it wipes every field. The context keeps the `data` pointer, so
// the curve data must outlive it.
void FillBarContext(CurveData* data, ChartDoc* doc, HGLOBAL curveObject, int side, BarContext* out) {
  std::memset(static_cast<void*>(out), 0, sizeof *out);
  out->doc = doc;
  out->data = data;
  out->curve = data->curve;
  out->curveObject = curveObject;
  out->side = static_cast<int16_t>(side);
  out->mapping.graph = data->graph;
  out->mapping.curve = data->curve;
  const double* w = data->clipWindow;
  out->mapping.clipWindow = CurveClipWindow{w[0], w[1], w[2], w[3], w[4], w[5]};
}

void FillBarContext(const RendererFrame& f, BarContext* out) {
  FillBarContext(f.data, f.doc, f.curveObject, f.side, out);
}
