// The Gantt layout: a task's phases follow one another from its start time.
#include <cstring>

#include "calc/DataSeam.h"
#include "calc/DataVariable.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "curves/ExtentsOutput.h"
#include "curves/RoleVariables.h"
#include "sheet/Dates.h"
#include "base/Abort.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kStartTextChars = 79;  // a start time's text is read this long

struct GanttWalk {
  RoleVariable start, duration, labels;
  int32_t tasks = 0;
  int16_t phases = 0;
};

// The task count is the shorter of the two columns, because a bar needs both a start and a
// duration: 5 starts with 3 durations give 3 tasks. With either one absent the count is 0, and the
// walk then delivers nothing.
bool StartGanttWalk(ChartDoc* doc, HGLOBAL curveData, int side, GanttWalk* w) {
  DataLock<CurveRecord> c(curveData);
  if (!FindSideRoles(doc, c.get(), side,
                     {{&w->start, kRoleX}, {&w->duration, kRoleDuration}, {&w->labels, kRoleDataLabels}}))
    return false;
  const int32_t starts = w->start.Present() ? w->start.points : 0;
  const int32_t durations = w->duration.Present() ? w->duration.points : 0;
  w->tasks = std::min(starts, durations);
  w->phases = w->duration.Present() ? w->duration.series : 0;
  return true;
}

// A start cell holds a number or a date and time text.
bool ReadStart(const GanttWalk& w, int32_t task, double* start) {
  // The number is tried first, so date parsing runs only for a cell that gives none.
  if (w.start.Number(0, task, start)) return true;
  char text[kStartTextChars + 1];
  return w.start.Text(0, task, text, sizeof text) && ParseDateTime(text, start) > 0;
}

// Places phase s of task j after the phases before it, taking the sum across as the running total
// through s. With start 10 and durations 3 and 4, phase 1 has cum 7 and own 4, so its bar runs
// from 13 to 17. Phase 0 is its own running total and needs no second read.
bool ReadTask(HGLOBAL curveData, int side, const GanttWalk& w, int s, int32_t j, BarPoint* pt) {
  double start = 0.0, cum, own;
  if (!ReadStart(w, j, &start)) return false;
  if (!w.duration.SumAcross(curveData, side, s, j, &cum)) return false;
  own = cum;
  if (s > 0 && !w.duration.Number(s, j, &own)) return false;
  pt->pointIndex = j;
  pt->xLow = start + cum - own;
  pt->xHigh = start + cum;
  pt->yLow = pt->yHigh = j;
  // The caller reuses one BarPoint for the whole walk, so the previous task's label must be
  // cleared while the kBarFromX flag stays.
  pt->flags &= static_cast<uint8_t>(~kBarLabelText);
  pt->labelText[0] = 0;
  if (w.labels.Present() && j < w.labels.points && s < w.labels.series &&
      w.labels.Text(s, j, pt->labelText, sizeof pt->labelText))
    pt->flags |= kBarLabelText;
  return true;
}

}  // namespace

// Walks phase by phase, and the tasks within each. Without a callback it returns the number of
// readable points; with one, the value of the last call. A filter of -1 takes every phase.
int32_t ForEachGanttPoint(ChartDoc* doc, HGLOBAL curveData, int side, int filter, BarPointFn callback, void* context) {
  GanttWalk w;
  if (CheckUserAbort() || !StartGanttWalk(doc, curveData, side, &w)) return 0;
  BarPoint pt;
  std::memset(&pt, 0, sizeof pt);
  pt.flags = w.start.Present() ? kBarFromX : 0;
  int32_t result = 0;
  for (int s = 0; s < w.phases; ++s) {
    if (CheckUserAbort()) return 0;
    if ((filter != -1 && filter != s) || DataElementHidden(curveData, s, -1, side)) continue;
    pt.series = static_cast<int16_t>(s);
    pt.ordinal = 0;
    for (int32_t j = 0; j < w.tasks; ++j) {
      if (DataElementHidden(curveData, s, j, side) || !ReadTask(curveData, side, w, s, j, &pt)) continue;
      if (callback) {
        result = callback(&pt, context);
        if (!result) break;  // ends this phase only
      } else {
        ++result;
      }
      // Skipped tasks don't advance the ordinal, so it numbers the delivered points, while
      // pointIndex keeps the row.
      ++pt.ordinal;
    }
    ++pt.seriesOrdinal;
  }
  return result;
}

int16_t ForEachGanttSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden, BarSeriesFn callback,
                           void* context) {
  RoleVariable duration, legend;
  if (!FindSideRoles(doc, curveData, side, {{&duration, kRoleDuration}, {&legend, kRoleLegendLabels}})) return 0;
  return WalkBarSeries(curveData, side, duration.series, legend, includeHidden, callback, context);
}

int32_t GetGanttExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                        double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  BarExtents e{};
  // The outputs are already 0.0 here, so an aborted or empty walk leaves zeros rather than stale
  // limits.
  if (!ForEachGanttPoint(doc, curveData, side, -1, AccumulateBarExtents, &e) || e.pointCount == 0) return 0;
  outputs.Put(e.xMin, e.xMax, e.yMin, e.yMax);
  return e.pointCount;
}
