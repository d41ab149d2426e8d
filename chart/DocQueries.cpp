// Walks over the object list: index queries, page runs, graph groups and the
// collectors.
#include <algorithm>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {

CPageObjList* List(ChartDoc* doc) { return doc ? doc->objects.get() : nullptr; }

// Position in the list order: layer 1 first, then by page.
struct OrderKey {
  // 0 for layer 1 and 1 for every other layer.
  int group;
  int page;
};
OrderKey KeyAt(const CPageObjList* list, int index) {
  HGLOBAL o = ObjArrayGet(index, list);
  return {PageObjGetLayer(o) == 1 ? 0 : 1, PageObjGetPage(o)};
}
bool Before(OrderKey a, OrderKey b) { return a.group != b.group ? a.group < b.group : a.page < b.page; }

// The first index whose key is not before `key` (the list is in key order).
int LowerBound(const CPageObjList* list, OrderKey key) {
  // Entries below lo come before the key, and those from hi on do not. With pages 1, 1, 2, 3 in
  // one group and a key of page 2, hi drops from 4 to 2, lo rises to 2, and the result is 2.
  int lo = 0, hi = list->Count();
  // Objects read or made in order go to the end: one probe instead of a search.
  if (hi == 0 || Before(KeyAt(list, hi - 1), key)) return hi;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (Before(KeyAt(list, mid), key))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool Matches(HGLOBAL object, int kind, UINT flags) {
  if (!object) return false;
  // Tested ahead of the kind flags, so even DCO_EVERY skips undo copies unless DCO_UNDO_COPIES is
  // given too.
  if (PageObjIsUndoCopy(object) && !(flags & DCO_UNDO_COPIES)) return false;
  if (flags & DCO_EVERY) return true;
  if (flags & DCO_DISPLAY_KIND) return PageObjGetDisplayKind(object) == kind;
  if (flags & DCO_RAW_KIND) return PageObjGetKind(object) == kind;
  // Flags that select no kind test match nothing.
  return false;
}

bool IsLiveGraph(HGLOBAL object) { return PageObjGetKind(object) == OBJ_GRAPH && !PageObjIsUndoCopy(object); }

// Calls f(object) for the live graph parts of the graph's group (the graph excluded).
template <class F>
void ForGroupParts(ChartDoc* doc, HGLOBAL graph, F&& f) {
  CPageObjList* list = List(doc);
  int g = ObjArrayIndexOf(graph, list);
  if (g < 0) return;
  // The end is fixed before the first call and is inclusive, so f must not add, remove or move
  // list entries.
  int end = DocGroupEnd(doc, g);
  for (int i = g + 1; i <= end; ++i) {
    HGLOBAL o = ObjArrayGet(i, list);
    if (!PageObjIsUndoCopy(o)) f(o);
  }
}

}  // namespace

int DocObjectCount(ChartDoc* doc, int* count) {
  int n = DocObjectTotal(doc);
  if (count) *count = n;
  return n;
}

int DocObjectTotal(ChartDoc* doc) { return List(doc) ? List(doc)->Count() : 0; }

HGLOBAL DocGetObject(ChartDoc* doc, int index) { return ObjArrayGet(index, List(doc)); }
HGLOBAL DocObjectAt(int index, ChartDoc* doc) { return ObjArrayGet(index, List(doc)); }
void DocDeleteObjectAt(ChartDoc* doc, int index) { ObjArrayDelete(index, List(doc)); }

int DocObjectIndex(ChartDoc* doc, HGLOBAL object) {
  if (!doc) return 0;
  int i = ObjArrayIndexOf(object, List(doc));
  // An object that is not listed gives the count, one past the last index, so callers cannot test
  // for a negative result.
  return i < 0 ? DocObjectTotal(doc) : i;
}

int DocCountRealObjects(ChartDoc* doc) {
  int n = 0;
  for (int i = 0; i < DocObjectTotal(doc); ++i)
    if (!PageObjIsUndoCopy(DocGetObject(doc, i))) ++n;
  return n;
}

int DocFirstIndexOfPage(ChartDoc* doc, int layer, int page) {
  CPageObjList* list = List(doc);
  if (!list) return 0;
  // The layer number and the sort group are swapped, as in KeyAt: layer 0 lies in the second
  // group, layer 1 in the first.
  if (layer == 0) return LowerBound(list, {1, page});
  if (layer == 1) return LowerBound(list, {0, page});
  return list->Count();
}

int DocLastIndexOfPage(ChartDoc* doc, int layer, int page) {
  CPageObjList* list = List(doc);
  if (!list) return 0;
  int i = DocFirstIndexOfPage(doc, layer, page);
  for (; i < list->Count(); ++i) {
    HGLOBAL o = ObjArrayGet(i, list);
    if (PageObjGetLayer(o) != layer || PageObjGetPage(o) > page) break;
  }
  // Inclusive, so a page without objects gives the first index minus 1 and a loop from first to
  // last does not run. A page at indexes 4 to 6 stops the walk at 7 and returns 6; an empty one
  // that would start at 4 returns 3.
  return i - 1;
}

int DocGroupEnd(ChartDoc* doc, int index) {
  CPageObjList* list = List(doc);
  if (!list) return index;
  int last = index;
  for (int i = index + 1; i < list->Count(); ++i) {
    HGLOBAL o = ObjArrayGet(i, list);
    // A live graph starts the next group, whereas an undo copy of a graph does not end this one by
    // that test.
    if (!o || !IsGraphPart(PageObjGetKind(o)) || IsLiveGraph(o)) break;
    last = i;
  }
  return last;
}

HGLOBAL DocOwningGraph(ChartDoc* doc, HGLOBAL object) {
  if (!doc || !object) return HGLOBAL();
  // A graph is its own owner, even when it is an undo copy.
  if (PageObjGetKind(object) == OBJ_GRAPH) return object;
  CPageObjList* list = List(doc);
  // Relies on a graph standing ahead of its parts. The object's own kind is not checked, so an
  // object that is no graph part still gets the nearest live graph before it.
  for (int i = ObjArrayIndexOf(object, list) - 1; i >= 0; --i) {
    HGLOBAL o = ObjArrayGet(i, list);
    if (IsLiveGraph(o)) return o;
  }
  return HGLOBAL();
}

HGLOBAL DocOwningGraphFrame(ChartDoc* doc, RECT* frame, HGLOBAL object) {
  HGLOBAL graph = DocOwningGraph(doc, object);
  if (frame) {
    *frame = RECT{};
    PageObjGetBounds(graph, frame, 1);
  }
  return graph;
}

HGLOBAL DocFirstCurveOfGraph(ChartDoc* doc, HGLOBAL object) {
  HGLOBAL graph = DocOwningGraph(doc, object);
  HGLOBAL found;
  ForGroupParts(doc, graph, [&](HGLOBAL o) {
    // The walk cannot stop early, so the test on found keeps the first curve.
    if (!found && PageObjGetKind(o) == OBJ_CURVE) found = o;
  });
  return found;
}

int DocCountGraphAxes(ChartDoc* doc, HGLOBAL graph, int axisType) {
  int n = 0;
  ForGroupParts(doc, graph, [&](HGLOBAL o) {
    if (PageObjGetKind(o) != OBJ_AXIS) return;
    // A negative type counts every axis without reading its record.
    if (axisType >= 0) {
      DataLock<AxisRecord> axis(PageObjGetData(o));
      if (!axis || axis->axisType != axisType) return;
    }
    ++n;
  });
  return n;
}

int CountGraphLegends(ChartDoc* doc, HGLOBAL graph) {
  int n = 0;
  ForGroupParts(doc, graph, [&](HGLOBAL o) {
    if (PageObjGetKind(o) == OBJ_LEGEND) ++n;
  });
  return n;
}

int DocCurveWorksheet(ChartDoc*, HGLOBAL curve, int sourceFlag) {
  HGLOBAL data = PageObjGetData(curve);
  // A nonzero sourceFlag asks for the source worksheet even when the curve has processing.
  if (!sourceFlag && CurveHasProcessing(data)) return CurveGetOutputSheet(data);
  return CurveGetSourceSheet(data);
}

int DocObjectWorksheet(ChartDoc* doc, HGLOBAL object, int flag) {
  switch (PageObjGetKind(object)) {
    case OBJ_CURVE:
      return DocCurveWorksheet(doc, object, flag);
    case OBJ_GRAPH:
    case OBJ_LEGEND:
    case OBJ_AXIS: {
      // These objects take their worksheet from the first curve of their graph; a graph without
      // curves gives 0.
      HGLOBAL curve = DocFirstCurveOfGraph(doc, object);
      return curve ? DocCurveWorksheet(doc, curve, flag) : 0;
    }
    default:
      return 0;
  }
}

int DocCollectObjects(ChartDoc* doc, int layer, int page, int kind, HGLOBAL* list, UINT flags) {
  if (!doc || !list) return 0;
  // With DCO_KEEP_LIST earlier entries stay in the list, but the result still counts just the
  // matches of this call.
  if (!(flags & DCO_KEEP_LIST)) HandleListRemove(list, HGLOBAL());
  int n = 0;
  int last = DocLastIndexOfPage(doc, layer, page);
  for (int i = DocFirstIndexOfPage(doc, layer, page); i <= last; ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (!Matches(o, kind, flags)) continue;
    HandleListAppend(list, o);
    ++n;
  }
  return n;
}

int DocCollectGraphParts(HGLOBAL graph, int kind, HGLOBAL* list, UINT flags) {
  if (PageObjGetKind(graph) != OBJ_GRAPH || !list) return 0;
  ChartDoc* doc = PageObjGetDoc(graph);
  CPageObjList* objects = List(doc);
  int g = ObjArrayIndexOf(graph, objects);
  // Leaves before the list is touched, so an unlisted graph keeps the caller's entries.
  if (g < 0) return 0;
  if (!(flags & DCO_KEEP_LIST)) HandleListRemove(list, HGLOBAL());
  int page = PageObjGetPage(graph), layer = PageObjGetLayer(graph);
  int n = 0;
  // Starts at the graph itself, which is collected too if it matches. The stop tests apply from
  // the next object on, because the graph would trip the live-graph test at once. Unlike
  // DocGroupEnd, the walk also ends where page or layer changes.
  for (int i = g; i < objects->Count(); ++i) {
    HGLOBAL o = ObjArrayGet(i, objects);
    if (i > g) {
      if (!o || !IsGraphPart(PageObjGetKind(o)) || IsLiveGraph(o)) break;
      if (PageObjGetPage(o) != page || PageObjGetLayer(o) != layer) break;
    }
    if (!Matches(o, kind, flags)) continue;
    HandleListAppend(list, o);
    ++n;
  }
  return n;
}

int CountListObjectsOfKind(HGLOBAL list, int kind, UINT flags) {
  int n = 0;
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    if (!o) break;
    if (Matches(o, kind, flags)) ++n;
  }
  return n;
}

void PlaceInGraphGroup(ChartDoc* doc, HGLOBAL graph, HGLOBAL object) {
  CPageObjList* list = List(doc);
  int g = ObjArrayIndexOf(graph, list);
  int from = ObjArrayIndexOf(object, list);
  if (g < 0 || from < 0) return;
  int kind = PageObjGetKind(object);
  // The kinds that stay ahead of the object in the group.
  auto ahead = [kind](int k) {
    switch (kind) {
      case OBJ_AXIS: return k == OBJ_GRAPH || k == OBJ_AXIS;
      case OBJ_CURVE: return k == OBJ_GRAPH || k == OBJ_AXIS || k == OBJ_CURVE;
      case OBJ_LEGEND: return k == OBJ_GRAPH || k == OBJ_AXIS || k == OBJ_CURVE || k == OBJ_LEGEND;
      // Other kinds let nothing stay ahead, so they land directly behind the graph.
      default: return false;
    }
  };
  // Walks past the kinds that precede this one, which keeps a group in the order graph, axes,
  // curves, legends and puts a new part behind its own kind.
  int pos = g + 1;
  while (pos < list->Count()) {
    HGLOBAL o = ObjArrayGet(pos, list);
    if (o == object) return;  // already in its place
    if (!ahead(PageObjGetKind(o))) break;
    ++pos;
  }
  // An object found before pos has returned above, so from is below pos only when the object stood
  // ahead of its graph. Taking it out shifts the graph down by one: object at 2, graph at 4 and
  // pos 5 give a target of 4, right behind the graph, now at 3.
  list->Move(from, from < pos ? pos - 1 : pos);
}

void InvalidateGraphScaling(HGLOBAL graph) {
  PageObjSetFlags(graph, PageObjGetFlags(graph) & ~OF_SCALED);
}
