// A graph's axes as its drawing, scaling and queries take them: the axis
// objects of the graph's group locked into the drawing layer's current axes,
// the once-per-change autoscaling of those axes and of the graph's colour
// map from the curves' data, and what the chart and dialogs ask about axes.
#pragma once

#include <cstdint>

#include "axes/AxisMap.h"
#include "win/base.h"

class ChartDoc;

// Locks the axis records of the graph's group (page order, undo copies left
// out, at most twelve) as the current axes for as long as it lives; a lock
// taken inside another gives the outer one's axes back when it ends.
class GraphAxesLock {
 public:
  GraphAxesLock(ChartDoc* doc, HGLOBAL graph);
  ~GraphAxesLock();
  GraphAxesLock(const GraphAxesLock&) = delete;
  GraphAxesLock& operator=(const GraphAxesLock&) = delete;
  int Count() const { return count_; }
  HGLOBAL Object(int i) const { return i >= 0 && i < count_ ? objects_[i] : HGLOBAL(); }
  // The locked record of that axis object, or null when it is not one of them.
  AxisRecord* RecordOf(HGLOBAL axis) const;

 private:
  int count_ = 0;
  HGLOBAL objects_[kMaxCurrentAxes] = {};
  AxisRecord* records_[kMaxCurrentAxes] = {};
  const GraphAxesLock* previous_ = nullptr;
};
// The record of an axis object among the current lock's axes, or null.
AxisRecord* LockedAxisRecord(HGLOBAL axis);
// The axis object of the i-th current axis while a lock holds them; 0 otherwise.
HGLOBAL CurrentAxisObject(int i);

// Scales the automatic axes and colour levels of the graph at the index once
// after a change, under the graph's axes already locked, and marks it scaled.
// Returns 0.
int AutoScaleGraphAxes(ChartDoc* doc, int graphIndex);
// Merges one side's extents into the axes the curve binds; the context is a
// CurveContext.
void GatherCurveAxisExtents(HGLOBAL context, int side);
// Widens the graph's colour-map range by the side's colour-coding data.
void GatherColorMapRange(HGLOBAL context, int side);

// True when some curve of the axis's graph binds the axis (in a linked
// scatter graph every locked axis counts).
bool IsAxisUsedByCurves(HGLOBAL axis);
// True for an X or Y axis of a graph that is not a linked scatter matrix.
bool IsPlanarAxis(HGLOBAL axis);
// Binds the data variables of the next curve after the index that is not an
// undo copy, on its processed side when that replaces the source; 1, or 0
// when there is none.
int RefreshNextCurve(ChartDoc* doc, int index);
