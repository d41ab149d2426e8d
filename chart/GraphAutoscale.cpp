// Autoscaling a graph: the data ranges of every curve side merged into the
// automatic axes, then each such axis rounded by its type and scale, and the
// automatic colour levels spread over the colour-coding data.
#include <algorithm>

#include "calc/DataVariable.h"
#include "chart/CurveArrays.h"
#include "chart/CurveData.h"
#include "chart/CurveExtents.h"
#include "chart/CurveRoles.h"
#include "chart/GraphAxes.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "gfx/ColorMap.h"
#include "sheet/CellRange.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"

namespace {

// Either automatic limit makes the data ranges worth gathering.
constexpr uint8_t kAutoLimits = kAutoMin | kAutoMax;
// Wider than the limits: an axis with fixed ends but automatic tick steps still goes through the
// scaling step.
constexpr uint8_t kAutoAny = kAutoMin | kAutoMax | kAutoMajor | kAutoMinor;
// The processing kind whose curve keeps counting its source side.
constexpr int kProcessKindKeepsSource = 2;
// The linked-scatter kind's data-values role.
// A curve's colour-map option (colorOptions bit 1).
constexpr uint8_t kCurveColorMap = 0x02;
// The widening of a type-9 graph's common range: its cube's diagonal.
constexpr double kCubeDiagonal = 1.732;

// The limits mean nothing until `valid` is set.
struct Range {
  double low = 0, high = 0;
  bool valid = false;
};

// Ordinary kinds fill x, y and z; the linked-scatter kind fills perAxis instead.
struct SideExtents {
  Range x, y, z;
  Range perAxis[kMaxCurrentAxes];
};

// Relies on the order of the role constants: roles above the polar angle are left out of
// autoscaling.
bool InScaledRole(const AxisRecord* a) { return a->axisType <= kAxisRolePolarAngle; }

// The colour map lies inside the graph record, so changes through this pointer go straight into
// the record, which must stay locked meanwhile.
ColorMap* GraphColorMap(GraphRecord* g) { return reinterpret_cast<ColorMap*>(g->colorMap); }

// The processed side counts only when there is processing. The source side then drops out of the
// ranges, unless the processing kind or the side flag keeps it.
bool SideCounts(HGLOBAL curveData, const CurveRecord* c, int side) {
  const bool processing = CurveHasProcessing(curveData) != 0;
  if (side) return processing;
  return !processing || c->processKind == kProcessKindKeepsSource || (c->sideFlags & CURVE_SIDE_KEEP_SOURCE);
}

// The table row names a member of the routine set and the directions its results are good for. A
// kind without a row, an unset routine or a zero result leaves the ranges invalid, so nothing is
// merged.
void KindExtents(const CurveData* d, int kind, SideExtents* e) {
  const CurveExtentsRow row = CurveExtentsOf(kind);
  if (!row.slot) return;
  CurveExtentsFn routine = AppCurveExtents().*row.slot;
  if (!routine) return;
  double v[6] = {};
  if (routine(d, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 0) return;
  e->x = {v[0], v[1], (row.directions & kExtentsX) != 0};
  e->y = {v[2], v[3], (row.directions & kExtentsY) != 0};
  e->z = {v[4], v[5], (row.directions & kExtentsZ) != 0};
}

// Kind 18: one range per current axis, series i of the data-values variable.
void LinkedScatterExtents(ChartDoc* doc, HGLOBAL curveData, int side, SideExtents* e) {
  CurvePtrArray* roles;
  {
    DataLock<CurveRecord> c(curveData);
    if (!c) return;
    roles = CurveArrayFromId(c->roles[side]);
  }
  CCurveRole* var = RoleAt(roles, FindById(kRoleDataValues, RoleKey::RoleCode, roles));
  if (!var) return;
  // Series i belongs to axis i, so series beyond the last axis have nowhere to go.
  const int n = std::min(CurrentAxes().count, GetSeriesCount(doc, var));
  for (int i = 0; i < n; ++i) {
    Range& r = e->perAxis[i];
    if (DataVariableExtents(doc, curveData, side, i, 0, &r.low, &r.high, nullptr, var) > 0) r.valid = true;
  }
}

void Merge(int role, const Range& r) {
  // An invalid range still holds 0 to 0, and merging it would pull the axis to zero.
  if (r.valid) MergeAxisDataRange(AxisRoleTable()[role], r.low, r.high);
}

// The strips of a linked-scatter graph: the axes with data shown side by
// side, the others hidden.
void MergeLinkedScatter(const SideExtents& e) {
  const CurrentAxisTable& t = CurrentAxes();
  const int series = CurveVars().seriesCount;
  int shown = 0;
  for (int i = 0; i < t.count; ++i) {
    HGLOBAL object = CurrentAxisObject(i);
    const int flags = PageObjGetFlags(object);
    if (i < series && e.perAxis[i].valid) {
      MergeAxisDataRange(t.axes[i], e.perAxis[i].low, e.perAxis[i].high);
      PageObjSetFlags(object, flags | OF_VISIBLE);
      ++shown;
    } else {
      PageObjSetFlags(object, flags & ~OF_VISIBLE);
    }
  }
  // Four axes with data give each strip a width of 0.25, with origins -0.5, -0.25, 0 and 0.25. The
  // maximum avoids a division by zero when no axis has data.
  const double w = 1.0 / std::max(shown, 1);
  for (int i = 0; i < t.count; ++i) {
    t.axes[i]->worldOrigin = i * w - 0.5;
    t.axes[i]->worldLength = w;
    t.axes[i]->offset = -i * w;
  }
}

// The extents are taken by value, so the polar adjustment below does not reach the caller's copy.
void MergeByGraphType(int graphType, int kind, SideExtents e) {
  switch (graphType) {
    case kGraph3DLook:
    case kGraphRect:
    case kGraphBox3D:
    case kGraphQuadrants:
    case kGraphQuadrants3D:
    case kGraphFront3D: Merge(kAxisRoleX, e.x), Merge(kAxisRoleY, e.y), Merge(kAxisRoleZ, e.z); break;
    case kGraphPolar:
    case kGraphPolar3D:
      // A Lines curve closes on its first point one step past the last.
      if (kind == 0) e.x.high += 1;
      Merge(kAxisRolePolarAngle, e.x), Merge(kAxisRolePolarRadius, e.y), Merge(kAxisRoleZ, e.z);
      break;
    case kGraphSmith3D: Merge(kAxisRoleZ, e.z); break;
    case kGraph3DNoFrame:
      if (e.x.valid) {
        // The three axes share one range so that the cube keeps its proportions: lows -1, -2, 0
        // and highs 3, 4, 5 give about -3.46 to 8.66.
        const Range all{kCubeDiagonal * std::min({e.x.low, e.y.low, e.z.low}),
                        kCubeDiagonal * std::max({e.x.high, e.y.high, e.z.high}), true};
        Merge(kAxisRoleX, all), Merge(kAxisRoleY, all), Merge(kAxisRoleZ, all);
      }
      break;
    case kGraphLinkedScatter: MergeLinkedScatter(e); break;
    default: break;
  }
}

// The date class is tested first and wins over the scale. A scale that is neither linear nor
// logarithmic is left as it is.
void ScaleAxis(int graphType, AxisRecord* a) {
  if (a->scaleClass == kAxisDate)
    AutoScaleDateAxis(a, a->rangeStart, a->rangeEnd);
  else if (a->scale == kScaleLinear)
    AutoScaleLinearAxis(graphType, a);
  else if (a->scale == kScaleLog)
    AutoScaleLogAxis(a, a->rangeStart, a->rangeEnd);
}

void SpreadColorLevels(ColorMap* map) {
  // On entry the first two levels hold the data's low and high, so both must be read before the
  // loop overwrites them.
  const double low = map->levels[0], high = map->levels[1];
  const int n = std::min<int>(map->levelCount, 16);
  // Low 0, high 80 and four levels give 0, 20, 40 and 60: each level is the lower end of its band,
  // and the high value is not a level itself.
  for (int i = 0; i < n; ++i) map->levels[i] = low + (high - low) * i / n;
}

}  // namespace

// Adds one side of one curve to the current axes. The inner block ends the lock on the curve data
// before the handle is released.
void GatherCurveAxisExtents(HGLOBAL context, int side) {
  HGLOBAL handle = GetCurveData(context, side);
  if (!handle) return;
  {
    DataLock<CurveData> d(handle);
    ChartDoc* doc = CurveContextDoc(context);
    if (SideCounts(d->curveData, d->curve, side)) {
      const int graphType = d->graph->graphType;
      const int kind = d->curve->curveKind[side ? 1 : 0];
      // The axes and the curve's variables are prepared before any extents are computed, since the
      // routines below work from that current state.
      PrepareGraphAxes(d->curve, graphType);
      PrepareCurveVariables(doc, d->curveData, side);
      SideExtents e;
      if (kind == kLinkedScatterKind)
        LinkedScatterExtents(doc, d->curveData, side ? 1 : 0, &e);
      else
        KindExtents(d.get(), kind, &e);
      MergeByGraphType(graphType, kind, e);
    }
  }
  ReleaseCurveData(handle);
}

// While curves are being gathered, the map's first two levels serve as the running low and high.
// SpreadColorLevels later turns them into the real levels.
void GatherColorMapRange(HGLOBAL context, int side) {
  HGLOBAL handle = GetCurveData(context, side);
  if (!handle) return;
  {
    DataLock<CurveData> d(handle);
    ColorMap* map = GraphColorMap(d->graph);
    CellRange range;
    double low, high;
    int32_t count = 0;
    // The order of the tests matters: low and high are set only once RangeMinMax has succeeded.
    // The processed side is skipped for a curve without a processing kind.
    if ((d->present & kPresentColors) && (d->curve->colorOptions & kCurveColorMap) && map->autoLevels &&
        (side == 0 || d->curve->processKind) && ClipRangeToSheet(d->sheet, d->ranges[kBindColors], &range) &&
        RangeMinMax(d->sheet, range, &low, &high, &count) && count > 0) {
      // Until a first range has been taken the stored levels are stale, so they are overwritten
      // without a comparison.
      if (!map->levelsValid || low < map->levels[0]) map->levels[0] = low;
      if (!map->levelsValid || high > map->levels[1]) map->levels[1] = high;
      map->levelsValid = 1;
    }
  }
  ReleaseCurveData(handle);
}

// Returns 0 on each path, so the OF_SCALED flag is what shows that scaling was done. The axes come
// from the current axis table, which must already describe this graph.
int AutoScaleGraphAxes(ChartDoc* doc, int graphIndex) {
  HGLOBAL graph = DocGetObject(doc, graphIndex);
  // A graph already marked as scaled is left alone until the flag is cleared elsewhere.
  if (!graph || PageObjGetKind(graph) != OBJ_GRAPH || (PageObjGetFlags(graph) & OF_SCALED)) return 0;
  const CurrentAxisTable& t = CurrentAxes();
  bool gather = false;
  for (int i = 0; i < t.count; ++i) {
    AxisRecord* a = t.axes[i];
    if ((a->autoscale & kAutoLimits) && InScaledRole(a) && a->scale != kScaleProbability) {
      // Forgets the data seen in an earlier pass, so that the merge starts afresh.
      a->transient &= ~kAxisDataSeen;
      gather = true;
    }
  }
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    if (!g) return 0;
    ColorMap* map = GraphColorMap(g.get());
    map->levelsValid = 0;
    const bool levels = map->autoLevels != 0;
    // The last index is part of the group, hence the inclusive loop over the objects that follow
    // the graph.
    const int end = DocGroupEnd(doc, graphIndex);
    for (int i = graphIndex + 1; i <= end; ++i) {
      HGLOBAL curve = DocGetObject(doc, i);
      if (PageObjGetKind(curve) != OBJ_CURVE || PageObjIsUndoCopy(curve)) continue;
      HGLOBAL context = CurveContextBuild(doc, curve);
      if (!context) continue;
      // Skipped when no axis needs data limits, while the colour levels may still need their own
      // pass over the same context.
      for (int side = 0; gather && side < 2; ++side) GatherCurveAxisExtents(context, side);
      for (int side = 0; levels && side < 2; ++side) GatherColorMapRange(context, side);
      CurveContextFree(context);
    }
    // Runs after the curves have been merged, because rounding needs the complete range.
    for (int i = 0; i < t.count; ++i)
      if ((t.axes[i]->autoscale & kAutoAny) && InScaledRole(t.axes[i])) ScaleAxis(g->graphType, t.axes[i]);
    // Without colour data the levels stay as they were.
    if (levels && map->levelsValid) SpreadColorLevels(map);
  }
  // Set only after the pass has finished and the graph record is unlocked; the early returns above
  // leave the flag as it was.
  PageObjSetFlags(graph, PageObjGetFlags(graph) | OF_SCALED);
  return 0;
}
