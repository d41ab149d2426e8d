// The page drawer of graph frames: the graph's record, its first curve and
// the visibility of its axes, handed to the frame routine of its type.
#include "chart/GraphFrameDraw.h"

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "axes/AxisMap.h"
#include "axes/GraphFrames.h"
#include "win/kernel/DataLock.h"

namespace {

// Bit i set when the graph's i-th axis (page order, undo copies left out) is
// shown: the order in which the graph's axes are locked.
uint16_t VisibleAxisMask(ChartDoc* doc, HGLOBAL graph) {
  const int index = DocObjectIndex(doc, graph);
  const int end = DocGroupEnd(doc, index);
  uint16_t mask = 0;
  int n = 0;
  for (int i = index + 1; i <= end && n < kMaxCurrentAxes; ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    if (!object || PageObjGetKind(object) != OBJ_AXIS || PageObjIsUndoCopy(object)) continue;
    if (PageObjGetFlags(object) & OF_VISIBLE) mask |= static_cast<uint16_t>(1u << n);
    ++n;
  }
  return mask;
}

}  // namespace

void DrawGraphFrameObject(ChartDoc* doc, HGLOBAL graph) {
  DataLock<GraphRecord> g(PageObjGetData(graph));
  HGLOBAL curve = DocFirstCurveOfGraph(doc, graph);
  if (!g || !curve) return;
  GraphFrameRoutine routine = GraphFrameRoutineOf(g->graphType);
  if (!routine) return;
  DataLock<CurveRecord> c(PageObjGetData(curve));
  const StylePools pools = DocStylePools(doc);
  GraphFrameData data{doc, graph, g.get(), c.get(), &pools, VisibleAxisMask(doc, graph)};
  routine(data);
}

void RegisterGraphFrames() { AppPageDrawers().graphFrame = DrawGraphFrameObject; }
