/*
 * Draws a page, or a chosen list of objects, through one shared output device and a table of
 * drawer slots. DrawPageObjects and DrawObjectList set the device, start drawing and walk the
 * objects; a graph goes to DrawGraphGroup, which draws it with its parts, and the rest go straight
 * to DrawObject. DrawObject applies style and view transform, resets the shared accumulators,
 * calls the drawer for the kind, and then stores the accumulated boxes in the object. Later walks
 * test those stored extents against the clip, so each drawing decides what the next one can pass
 * over.
 */
#include "chart/PageDraw.h"

#include <algorithm>
#include <cstring>

#include "axes/LegendCollector.h"
#include "base/Abort.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/GraphAxes.h"
#include "chart/KindRecords.h"
#include "chart/ObjectFrames.h"
#include "chart/ObjectList.h"
#include "chart/ObjectMove.h"
#include "chart/PageObject.h"
#include "chart/ProcessingSeam.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "shell/AppOptions.h"
#include "win/kernel/DataLock.h"

namespace {

// Curve kinds 0-36 to their renderers.
constexpr int8_t kRendererOfKind[37] = {
    RENDER_LINES, RENDER_HORIZONTAL_BARS, RENDER_VERTICAL_COLUMNS, RENDER_PIE, RENDER_LINES,
    RENDER_PIE_BUBBLES, RENDER_BOX_WHISKER, RENDER_GANTT, RENDER_HI_LO_CLOSE, RENDER_VECTORS,
    RENDER_SCATTER, RENDER_SURFACE, RENDER_HISTOGRAM, RENDER_HISTOGRAM_3D, RENDER_VERTICAL_COLUMNS,
    RENDER_BUBBLES, RENDER_CONTOURS, RENDER_TABLE_CELLS, RENDER_LINKED_SCATTER, RENDER_STAR,
    RENDER_SCATTER, RENDER_ERROR_BARS, RENDER_LINES, RENDER_HORIZONTAL_BARS_3D, RENDER_COLUMN_GRID_3D,
    RENDER_RIBBON, RENDER_VERTICAL_COLUMNS_3D, RENDER_RIBBON, RENDER_CONTOURS_ON_SURFACE, RENDER_VECTORS_3D,
    RENDER_REGRESSION, RENDER_COLUMN_ERROR_BARS, RENDER_PAIRED, RENDER_PARAMETRIC_SURFACE, RENDER_SURFACE,
    RENDER_BOX_WHISKER_3D, RENDER_CANDLESTICKS,
};

// StoreAccumulated copies a box only when its activity is above zero, so an object that draws
// nothing after this reset keeps the frame and extents of its last drawing.
void StartAccumulators() {
  for (int k = 0; k < 2; ++k) AppExtents()[k].activity = -1;
}

// The frame (enlarged by 90 twips) and extents the object drew, and a hit
// record at the extents' centre when it recorded none.
void StoreAccumulated(HGLOBAL object, int kind) {
  // Slot 0 accumulates the frame and slot 1 the extents; either may be empty without the other.
  const ExtentsBox& f = AppExtents()[0];
  const ExtentsBox& e = AppExtents()[1];
  int32_t ext[4];
  bool none;
  {
    ObjectLock o(object);
    if (!o) return;
    // With y running up, enlarging means adding to the top and subtracting from the bottom: 100,
    // 500, 300, 200 becomes 10, 590, 390, 110.
    if (f.activity > 0) {
      const int32_t r[4] = {f.left - 90, f.top + 90, f.right + 90, f.bottom - 90};
      std::memcpy(o->frame, r, sizeof r);
    }
    if (e.activity > 0) {
      const int32_t r[4] = {e.left, e.top, e.right, e.bottom};
      std::memcpy(o->extents, r, sizeof r);
    }
    // The extents are copied out, whether new or kept from before, so that the lock has ended when
    // AppendHitRecord is handed the same object.
    std::memcpy(ext, o->extents, sizeof ext);
    none = o->hitCount == 0;
  }
  // Extents of 100, 500, 300, 200 put this record at 200, 350.
  if (none) AppendHitRecord(object, (ext[0] + ext[2]) / 2, (ext[1] + ext[3]) / 2, 0, kind, 0, 0, 0, 0);
  GfxClearExtents();
}

// The hit records are cleared even when the slot is empty, so no stale ones outlive the drawing.
void CallAlone(void (*drawer)(ChartDoc*, HGLOBAL), ChartDoc* doc, HGLOBAL object) {
  ClearHitRecords(object);
  if (drawer) drawer(doc, object);
}

// Takes the corners of either rectangle in any order, since page rectangles have top above bottom
// and a clip may not. Touching edges count as overlap: spans 0 to 100 and 100 to 200 meet.
bool Overlaps(const RECT& a, const RECT& b) {
  auto lo = [](int p, int q) { return std::min(p, q); };
  auto hi = [](int p, int q) { return std::max(p, q); };
  return lo(a.left, a.right) <= hi(b.left, b.right) && lo(b.left, b.right) <= hi(a.left, a.right) &&
         lo(a.top, a.bottom) <= hi(b.top, b.bottom) && lo(b.top, b.bottom) <= hi(a.top, a.bottom);
}

// Both dimensions must be zero. A horizontal or vertical line has one zero dimension and still
// counts as having extents.
bool IsEmptyOrPoint(const RECT& r) { return r.left == r.right && r.top == r.bottom; }

// What the page walk reads of an object, under one lock.
struct Entry {
  // When the object can't be locked these defaults stay, and layer -1 makes DrawPageObjects pass
  // the object over.
  int layer = -1, page = -1, kind = 0;
  RECT extents{};
};
Entry ReadEntry(HGLOBAL object) {
  Entry e;
  ObjectLock o(object);
  if (!o) return e;
  e.layer = o->layer;
  e.page = o->page;
  e.kind = o->kind;
  int32_t r[4];
  std::memcpy(r, o->extents, sizeof r);
  e.extents = {r[0], r[1], r[2], r[3]};
  return e;
}

// An object without extents counts as meeting the clip, because only drawing it can give it some.
bool ExtentsMeetClip(const RECT& r, const RECT* clip) {
  return !clip || IsEmptyOrPoint(r) || Overlaps(r, *clip);
}

// A graph meets the clip by its whole group, any other object by its extents.
bool ObjectMeetsClip(ChartDoc* doc, HGLOBAL object, const Entry& e, const RECT* clip) {
  return e.kind == OBJ_GRAPH ? PageObjIntersects(doc, object, clip) != 0 : ExtentsMeetClip(e.extents, clip);
}

// A graph's extents become what its axes and curves drew, 90 twips around,
// its frame 90 twips more, and its handles those of the frame.
void FrameGraphGroup(ChartDoc* doc, int graphIndex, int end) {
  RECT u{};
  bool any = false;
  // Legends are left out, so one placed far from the axes doesn't stretch the graph's frame. The
  // parts must have been drawn already, as their stored bounds are what is united here.
  for (int i = graphIndex + 1; i <= end; ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) == OBJ_LEGEND) continue;
    RECT e;
    PageObjGetBounds(o, &e, 0);
    if (IsEmptyOrPoint(e)) continue;
    const RECT n = NormalizeUpRect(e);
    u = any ? UniteUpRects(u, n) : n;
    any = true;
  }
  if (!any) return;
  HGLOBAL graph = DocGetObject(doc, graphIndex);
  // A union of 1000, -500, 3000, -2000 gives extents 910, -410, 3090, -2090 and a frame 820, -320,
  // 3180, -2180.
  const RECT frame{u.left - 180, u.top + 180, u.right + 180, u.bottom - 180};
  {
    ObjectLock o(graph);
    if (!o) return;
    const int32_t ext[4] = {u.left - 90, u.top + 90, u.right + 90, u.bottom - 90};
    const int32_t box[4] = {frame.left, frame.top, frame.right, frame.bottom};
    std::memcpy(o->extents, ext, sizeof ext);
    std::memcpy(o->frame, box, sizeof box);
  }
  AddGraphHandles(graph, frame);
}

}  // namespace

void ApplyObjectStyle(ChartDoc* doc, HGLOBAL object) {
  StyleAttrs attrs;
  if (!PageObjGetAttrs(object, &attrs)) return;
  StylePools pools = DocStylePools(doc);
  GfxApplyAttrs(&pools, &attrs);
}

PageDrawers& AppPageDrawers() {
  // Static storage starts zeroed, so each slot is null until its owner fills it; callers test a
  // slot before using it.
  static PageDrawers d;
  return d;
}

int CurveRendererOf(int curveKind) {
  // The size in bytes equals the number of entries only because the elements are int8_t; a wider
  // element type would let kinds past 36 through.
  if (curveKind < 0 || curveKind >= static_cast<int>(sizeof kRendererOfKind)) return RENDER_NONE;
  return kRendererOfKind[curveKind];
}

void DrawCurve(void* depthList, HGLOBAL context, int side, int curveKind) {
  PageDrawers& d = AppPageDrawers();
  const int renderer = CurveRendererOf(curveKind);
  if (renderer == RENDER_NONE) return;
  void* local = nullptr;
  // A list made here belongs to this call, which sorts, draws and frees it at the end. A list
  // passed in stays with the caller, so that several curves can share it.
  if (!depthList && d.depthListNew) local = d.depthListNew(nullptr);
  if (context) PrepareCurveVariables(CurveContextDoc(context), PageObjGetData(CurveContextCurve(context)), side);
  GfxSetLineCap(0);
  GfxSetLineJoin(0);
  if (renderer == RENDER_PARAMETRIC_SURFACE) {
    if (d.depthRenderer) d.depthRenderer(depthList ? depthList : local, context, side);
  } else if (auto render = d.curveRenderers[renderer]) {
    render(context, side);
  }
  if (local && d.depthListSortDrawFree) d.depthListSortDrawFree(local);
}

void DrawObject(void* depthList, ChartDoc* doc, HGLOBAL graph, HGLOBAL object) {
  if (!doc || !object || !PageObjGetData(object)) return;
  // Hidden objects and undo copies return before the accumulators are touched, so their stored
  // boxes stay as they were.
  if (!(PageObjGetFlags(object) & OF_VISIBLE) || PageObjIsUndoCopy(object)) return;
  ApplyObjectStyle(doc, object);
  SetObjectViewTransform(object);
  // This has to come before the drawer runs, or the boxes of the object drawn before would be
  // merged into this one.
  StartAccumulators();
  PageDrawers& d = AppPageDrawers();
  const int kind = PageObjGetKind(object);
  switch (kind) {
    case OBJ_GRAPH:
      ClearHitRecords(object);
      if (d.tableGraph && GraphIsTable(object)) {
        // The table fixes the graph's size before its frame is drawn.
        d.tableGraph(doc, object);
        // The style is set again after the table drawer, so that the frame is drawn with the
        // graph's own attributes.
        ApplyObjectStyle(doc, object);
      }
      // A graph without curves gets no frame, and neither does one passed with a null graph
      // argument.
      if (graph && d.graphFrame && DocFirstCurveOfGraph(doc, object)) d.graphFrame(doc, object);
      break;
    case OBJ_TEXT: CallAlone(d.text, doc, object); break;
    case OBJ_ARROW: CallAlone(d.arrow, doc, object); break;
    case OBJ_POLYGON: CallAlone(d.polygon, doc, object); break;
    case OBJ_ARC: CallAlone(d.arc, doc, object); break;
    case OBJ_OLE: CallAlone(d.ole, doc, object); break;
    case OBJ_FRAME:
      ClearHitRecords(object);
      DrawFrameObject(doc, object);
      break;
    case OBJ_PICTURE:
      ClearHitRecords(object);
      DrawPictureObject(doc, object);
      break;
    case OBJ_LEGEND:
      ClearHitRecords(object);
      if (graph && d.legend) d.legend(doc, graph, object);
      break;
    case OBJ_AXIS:
      // The axis drawer clears the hit records only of an axis it finds among
      // the graph's locked axes.
      if (graph && d.axis) d.axis(doc, graph, object);
      break;
    case OBJ_CURVE:
      ClearHitRecords(object);
      if (graph && d.curve) d.curve(doc, graph, object, depthList);
      break;
    default:
      // Kinds without a case, such as the backdrop, leave here without having their stored boxes
      // rewritten.
      GfxClearExtents();
      return;
  }
  StoreAccumulated(object, kind);
}

void DrawObjectList(HDC dc, HGLOBAL list, ChartDoc* doc, const RECT* clip) {
  if (!doc || !list) return;
  AppDrawContext().outputDC = dc;
  GfxBeginDrawing(0);
  // Tells whether a part's graph is in the list too; such a part is drawn with its group and would
  // otherwise be drawn twice.
  auto listed = [list](HGLOBAL object) {
    for (HGLOBAL node = list; node; node = HandleListNext(node))
      if (HandleListItem(node) == object) return true;
    return false;
  };
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    // An index at or past the total means the handle is no longer in the document, so it is
    // skipped before its kind is read.
    const int at = DocObjectIndex(doc, o);
    if (at >= DocObjectTotal(doc) || PageObjIsUndoCopy(o)) continue;
    if (CheckUserAbort()) return;
    const int kind = PageObjGetKind(o);
    if (kind == OBJ_GRAPH) {
      if (!clip || PageObjIntersects(doc, o, clip)) DrawGraphGroup(doc, at);
    } else if (IsGraphPart(kind)) {
      HGLOBAL graph = DocOwningGraph(doc, o);
      if (!listed(graph)) DrawObject(nullptr, doc, graph, o);
    } else if (!clip || PageObjIntersects(doc, o, clip)) {
      DrawObject(nullptr, doc, HGLOBAL(), o);
    }
  }
}

void DrawGraphGroup(ChartDoc* doc, int graphIndex) {
  HGLOBAL graph = DocGetObject(doc, graphIndex);
  if (!graph || PageObjIsUndoCopy(graph)) return;
  // Held by scope until the function returns, so it covers the scaling and every part drawn below.
  GraphAxesLock axesLock(doc, graph);
  AutoScaleGraphAxes(doc, graphIndex);
  // The legends draw from what the group's curves collect.
  LegendBegin(doc);
  DrawObject(nullptr, doc, graph, graph);
  const int end = DocGroupEnd(doc, graphIndex);
  PageDrawers& d = AppPageDrawers();
  HGLOBAL data = PageObjGetData(graph);
  bool overlayGrid = false;
  if (data) {
    // The flag is copied out so that the record isn't locked while the parts are drawn.
    DataLock<GraphRecord> g(data);
    overlayGrid = g && g->overlayGrid != 0;
  }
  auto axes = [&] {
    for (int i = graphIndex + 1; i <= end; ++i) {
      HGLOBAL o = DocGetObject(doc, i);
      if (PageObjGetKind(o) != OBJ_AXIS) continue;
      if (CheckUserAbort()) return;
      DrawObject(nullptr, doc, graph, o);
    }
  };
  if (!overlayGrid) axes();
  // One list serves all curves of the graph, so their 3-D parts are sorted against each other and
  // not curve by curve. It is drawn before any overlaid axes, which therefore end up on top.
  void* depth = d.depthListNew ? d.depthListNew(doc) : nullptr;
  RefreshNextCurve(doc, graphIndex);
  for (int i = graphIndex + 1; i <= end; ++i)
    if (HGLOBAL o = DocGetObject(doc, i); PageObjGetKind(o) == OBJ_CURVE) DrawObject(depth, doc, graph, o);
  RefreshNextCurve(doc, end);
  if (depth && d.depthListSortDrawFree) d.depthListSortDrawFree(depth);
  if (overlayGrid) axes();
  // Legends come last, once every curve has been drawn and LegendBegin's collection is filled.
  // While capturing, neither the legends nor the group frame are done.
  if (!AppDrawContext().capture)
    for (int i = graphIndex + 1; i <= end; ++i)
      if (HGLOBAL o = DocGetObject(doc, i); PageObjGetKind(o) == OBJ_LEGEND) DrawObject(nullptr, doc, graph, o);
  if (!g_hitRecordsSuspended && !AppDrawContext().capture) FrameGraphGroup(doc, graphIndex, end);
  LegendReset();
}

HGLOBAL FindPageBackdrop(ChartDoc* doc, int layer, int page) {
  const int n = DocObjectTotal(doc);
  // The first living backdrop from this index on decides: if it belongs to another page or layer,
  // the search ends with a null handle.
  for (int i = DocFirstIndexOfPage(doc, layer, page); i < n; ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_BACKDROP || PageObjIsUndoCopy(o)) continue;
    return PageObjGetPage(o) == page && PageObjGetLayer(o) == layer ? o : HGLOBAL();
  }
  return HGLOBAL();
}

int PageObjIntersects(ChartDoc* doc, HGLOBAL object, const RECT* clip) {
  if (!clip) return 1;
  RECT r;
  PageObjGetBounds(object, &r, 0);
  if (PageObjGetKind(object) == OBJ_GRAPH) {
    const int at = DocObjectIndex(doc, object), end = DocGroupEnd(doc, at);
    for (int i = at + 1; i <= end; ++i) {
      RECT part;
      PageObjGetBounds(DocGetObject(doc, i), &part, 0);
      if (IsEmptyOrPoint(part)) continue;
      // A graph without extents of its own starts from its first part that has some.
      if (IsEmptyOrPoint(r)) {
        r = part;
      } else {
        // Both corners of both rectangles are compared, so their order doesn't matter. 100, 500,
        // 300, 200 joined with 250, 600, 400, 300 gives 100, 600, 400, 200.
        r.left = std::min({r.left, r.right, part.left, part.right});
        r.right = std::max({r.left, r.right, part.left, part.right});
        r.top = std::max({r.top, r.bottom, part.top, part.bottom});
        r.bottom = std::min({r.top, r.bottom, part.top, part.bottom});
      }
    }
  }
  if (IsEmptyOrPoint(r)) return 1;
  return Overlaps(r, *clip) ? 1 : 0;
}

void FillRectPath(ChartDoc* doc, const StyleAttrs* attrs, int left, int top, int right, int bottom) {
  StylePools pools = DocStylePools(doc);
  GfxApplyAttrs(&pools, attrs);
  // Frame style 0 drops only the outline; the fill is still painted.
  if (FrameStyleOf(attrs->flags) == 0) GfxSetPenStyle(kNoLine);
  GfxNewPath();
  // Starting in the middle of the top edge puts the path's seam on a straight stretch, so all four
  // corners are ordinary line joins.
  GfxMoveTo((left + right) / 2, top, 1);
  GfxLineTo(right, top, 1);
  GfxLineTo(right, bottom, 1);
  GfxLineTo(left, bottom, 1);
  GfxLineTo(left, top, 1);
  GfxClosePath();
  GfxFillStroke();
}

void DrawBackdrop(ChartDoc* doc, HGLOBAL backdrop) {
  if (!backdrop || PageObjIsUndoCopy(backdrop)) return;
  StyleAttrs attrs;
  if (!PageObjGetAttrs(backdrop, &attrs)) return;
  ClearHitRecords(backdrop);
  const PrintSetup& p = doc->pageSetup;
  const int w = p.width - p.left - p.right, h = p.height - p.top - p.bottom;
  // The origin is the top left of the printable area and y runs up, so the bottom is negative. A
  // width of 12000 with margins of 1000 each side gives a right edge of 10001.
  const int r[4] = {0, 0, w + 1, -(h + 1)};
  FillRectPath(doc, &attrs, r[0], r[1], r[2], r[3]);
  {
    ObjectLock o(backdrop);
    if (!o) return;
    const int32_t box[4] = {r[0], r[1], r[2], r[3]};
    std::memcpy(o->frame, box, sizeof box);
    std::memcpy(o->extents, box, sizeof box);
  }
  const int corners[4][2] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}};
  for (const auto& c : corners) AppendHitRecord(backdrop, c[0], c[1], 3, OBJ_BACKDROP, 0, 0, 0, 0);
}

void DrawPageObjects(HDC dc, ChartDoc* doc, int page, const RECT* clip) {
  const int n = DocObjectTotal(doc);
  if (!doc || n == 0) return;
  AppDrawContext().outputDC = dc;
  GfxBeginDrawing(0);
  // With automatic recalculation the processed curves are brought up to
  // date with their data before anything of them is drawn.
  if (g_appOptions && g_appOptions->processAutoRecalc)
    if (auto process = AppCurveProcessing().processPageCurves) process(doc, 1);
  DrawBackdrop(doc, FindPageBackdrop(doc, 0, page));
  // The abort is polled before each object drawn; objects passed over cost
  // next to nothing, so they poll only every kSkipsPerPoll.
  constexpr int kSkipsPerPoll = 256;
  int skipped = 0;
  for (int i = DocFirstIndexOfPage(doc, 0, page); i < n; ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    Entry e = ReadEntry(o);
    // Relies on layer 0 objects being listed in ascending page order; the first one of a later
    // page ends the walk.
    if (e.layer == 0 && e.page > page) return;
    if (e.layer != 0 || e.kind == OBJ_BACKDROP || !ObjectMeetsClip(doc, o, e, clip)) {
      // A graph outside the clip takes its whole group with it.
      if (e.layer == 0 && e.kind == OBJ_GRAPH) i = DocGroupEnd(doc, i);
      if (++skipped % kSkipsPerPoll == 0 && CheckUserAbort()) return;
      continue;
    }
    if (CheckUserAbort()) return;
    if (e.kind == OBJ_GRAPH) {
      DrawGraphGroup(doc, i);
      // The loop's own increment then steps past the last part, which DrawGraphGroup has already
      // drawn.
      i = DocGroupEnd(doc, i);
    } else {
      DrawObject(nullptr, doc, HGLOBAL(), o);
    }
  }
}
