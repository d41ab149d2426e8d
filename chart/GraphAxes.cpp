/*
 * Locks the axis records of one graph as the drawing layer's current axes, and answers questions
 * about axes and curves from the objects on the page. Locks nest: g_current points at the
 * innermost one, previous_ links it to the one outside, and the destructor puts that one back, so
 * locks must end in the reverse order of their creation. The usage query binds the graph's curves
 * in turn and looks in the shared role table for the axis it was asked about.
 */
#include "chart/GraphAxes.h"

#include <algorithm>
#include <span>

#include "chart/CurveData.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "win/kernel/DataLock.h"

namespace {

const GraphAxesLock* g_current = nullptr;

}  // namespace

GraphAxesLock::GraphAxesLock(ChartDoc* doc, HGLOBAL graph) {
  const int index = DocObjectIndex(doc, graph);
  const int end = DocGroupEnd(doc, index);
  for (int i = index + 1; i <= end && count_ < kMaxCurrentAxes; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    if (!object || PageObjGetKind(object) != OBJ_AXIS || PageObjIsUndoCopy(object)) continue;
    auto* record = static_cast<AxisRecord*>(GlobalLock(PageObjGetData(object)));
    if (!record) continue;
    objects_[count_] = object;
    records_[count_++] = record;
  }
  // objects_ and records_ stay parallel, as an axis whose data could not be locked takes no slot
  // in either.
  LockGraphAxes(std::span<AxisRecord* const>(records_, count_));
  previous_ = g_current;
  g_current = this;
}

// The outer lock's axes, or none, are set before the records are unlocked, so the drawing layer
// does not keep pointers into memory that has been let go.
GraphAxesLock::~GraphAxesLock() {
  if (previous_)
    LockGraphAxes(std::span<AxisRecord* const>(previous_->records_, previous_->count_));
  else
    UnlockGraphAxes();
  for (int i = 0; i < count_; ++i) GlobalUnlock(PageObjGetData(objects_[i]));
  g_current = previous_;
}

AxisRecord* GraphAxesLock::RecordOf(HGLOBAL axis) const {
  for (int i = 0; i < count_; ++i)
    if (objects_[i] == axis) return records_[i];
  return nullptr;
}

HGLOBAL CurrentAxisObject(int i) { return g_current ? g_current->Object(i) : HGLOBAL(); }

AxisRecord* LockedAxisRecord(HGLOBAL axis) { return g_current ? g_current->RecordOf(axis) : nullptr; }

namespace {

int GraphTypeOfAxis(ChartDoc* doc, HGLOBAL axis, HGLOBAL* graph) {
  *graph = DocOwningGraph(doc, axis);
  DataLock<GraphRecord> g(*graph ? PageObjGetData(*graph) : HGLOBAL());
  return g ? g->graphType : 0;
}

}  // namespace

bool IsAxisUsedByCurves(HGLOBAL axis) {
  ChartDoc* doc = PageObjGetDoc(axis);
  HGLOBAL graph;
  const int type = GraphTypeOfAxis(doc, axis, &graph);
  if (!graph) return false;
  GraphAxesLock lock(doc, graph);
  const AxisRecord* record = lock.RecordOf(axis);
  if (!record) return false;
  const int index = DocObjectIndex(doc, graph), end = DocGroupEnd(doc, index);
  for (int i = index + 1; i <= end; ++i) {
    HGLOBAL curve = DocGetObject(doc, i);
    if (PageObjGetKind(curve) != OBJ_CURVE || PageObjIsUndoCopy(curve)) continue;
    DataLock<CurveRecord> c(PageObjGetData(curve));
    if (!c) continue;
    if (type == kGraphLinkedScatter) return true;
    AxisRecord** roles = AxisRoleTable();
    // Cleared for every curve tried, or an axis bound by the curve before would still be in the
    // table and count for this one. The search compares pointers, which works because the record
    // came from the lock that is in force.
    std::fill(roles, roles + kAxisRoleCount, nullptr);
    PrepareGraphAxes(c.get(), type);
    if (std::find(roles, roles + kAxisRoleCount, record) != roles + kAxisRoleCount) return true;
  }
  return false;
}

bool IsPlanarAxis(HGLOBAL axis) {
  HGLOBAL graph;
  const int type = GraphTypeOfAxis(PageObjGetDoc(axis), axis, &graph);
  DataLock<AxisRecord> a(PageObjGetData(axis));
  return graph && a && a->axisType <= kAxisRoleY && type != kGraphLinkedScatter;
}

int RefreshNextCurve(ChartDoc* doc, int index) {
  const int total = DocObjectTotal(doc);
  for (int i = index + 1; i < total; ++i) {
    HGLOBAL curve = DocGetObject(doc, i);
    if (PageObjGetKind(curve) != OBJ_CURVE || PageObjIsUndoCopy(curve)) continue;
    HGLOBAL data = PageObjGetData(curve);
    bool processed;
    {
      DataLock<CurveRecord> c(data);
      // A curve whose record cannot be locked ends the search with 0; later curves are not tried.
      if (!c) return 0;
      processed = CurveHasProcessing(data) && !CurveShowsSource(c.get());
    }
    PrepareCurveVariables(doc, data, processed ? 1 : 0);
    return 1;
  }
  return 0;
}
