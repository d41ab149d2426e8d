// Moving the selection with the mouse: the start after the drag delay, the
// XOR outlines that follow the pointer in snapped steps, and the move made
// when the button is released.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/FrameSeam.h"
#include "chart/Guides.h"
#include "chart/ObjectList.h"
#include "chart/ObjectMove.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "docio/ObjectBounds.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "shell/AppOptions.h"
#include "shell/MouseTracking.h"
#include "win/kernel/DataLock.h"

namespace {

// In world units: an axis offset closer than this to 0 or -1 is set exactly there.
constexpr double kOffsetSnap = 0.02;

bool IsSelected(HGLOBAL list, HGLOBAL object) { return HandleListFind(list, object) != HGLOBAL(); }

POINT16 DeviceOf(ChartDoc* doc, int32_t x, int32_t y) {
  POINT16 p{ClampToShort(x), ClampToShort(y)};
  PageToDevicePoints(doc, &p, 1);
  return p;
}

// A coordinate of a moving edge snapped to a guide: the near edge first,
// then the centre, then the far edge. Answers whether it snapped.
bool SnapEdgesToGuide(int32_t* p, int32_t near_edge, int32_t far_edge, int32_t guide) {
  const int32_t d = *p - near_edge;
  // With edges 100 and 300, a guide at 400 and *p at 201, the far edge would land on 401. If 1 is
  // within the snap distance and 99 is not, *p becomes 100 - 300 + 400 = 200 and the far edge
  // meets the guide.
  if (std::abs(near_edge + d - guide) < kGuideSnapDistance) {
    *p = guide;
  } else if (std::abs((near_edge + far_edge) / 2 + d - guide) < kGuideSnapDistance) {
    *p = near_edge - (near_edge + far_edge) / 2 + guide;
  } else if (std::abs(far_edge + d - guide) < kGuideSnapDistance) {
    *p = near_edge - far_edge + guide;
  } else {
    return false;
  }
  return true;
}

// The displacement that keeps both edges inside 16 bits.
int32_t ClampShift(int32_t shift, int32_t a, int32_t b) {
  // For edges -100 and 300 the shift may run from -32667 to 32467; both edges take the same shift,
  // so the size is kept.
  const int32_t lo = -32767 - std::min(a, b), hi = 32767 - std::max(a, b);
  return std::clamp(shift, lo, hi);
}

// An axis dragged away from its graph: its offset follows the drag in world
// units, caught at 0 and -1.
void ShiftAxisOffset(HGLOBAL axis, HGLOBAL graph, int32_t dx, int32_t dy) {
  ObjectLock o(axis);
  // The drag is measured from the second hit record, so an axis with fewer than two stays as it
  // is.
  if (!o || o->hitCount < 2) return;
  const HitRecord second = o.Hits()[1];
  // Unprojecting needs the graph's own transform in the shared view; the saved one is put back
  // before anything below can return.
  ViewTransform saved = AppView();
  SetObjectViewTransform(graph);
  double x0, y0, z0, x1, y1, z1;
  GfxUnprojectPoint(second.x, second.y, 0, &x0, &y0, &z0);
  GfxUnprojectPoint(second.x + dx, second.y + dy, 0, &x1, &y1, &z1);
  AppView() = saved;
  DataLock<AxisRecord> a(PageObjGetData(axis));
  if (!a) return;
  // The world distance is subtracted: an offset of 0.50 with a world drag of 0.49 gives 0.01,
  // which is then caught at 0.
  if (a->axisType == 0) a->offset -= y1 - y0;
  if (a->axisType == 1) a->offset -= x1 - x0;
  if (std::fabs(a->offset) < kOffsetSnap) a->offset = 0.0;
  if (std::fabs(a->offset + 1.0) < kOffsetSnap) a->offset = -1.0;
}

void MoveWithArea(HWND chart, HGLOBAL object, int32_t dx, int32_t dy) {
  // Invalidated on both sides of the move, so that the place left and the place reached are both
  // repainted.
  InvalidateObjectArea(chart, object);
  MoveObjectBy(object, dx, dy, kMoveAll);
  InvalidateObjectArea(chart, object);
}

// One selected object at the end of a move; true when it moved.
bool MoveSelectedObject(HWND chart, ChartDoc* doc, HGLOBAL list, HGLOBAL object, int32_t dx, int32_t dy) {
  if (IsPlacedKind(PageObjGetKind(object))) {
    MoveWithArea(chart, object, dx, dy);
    NotifyObjectChanged(object);
    return true;
  }
  if (PageObjGetKind(object) != OBJ_AXIS) return false;  // curves and the like move with their graph
  HGLOBAL graph = DocOwningGraph(doc, object);
  // A graph that is selected too gets the shift in the same pass, so the axis must not take it as
  // well.
  if (!graph || IsSelected(list, graph)) return false;
  if (PageObjGetDisplayKind(object) == DISPLAY_GRID) MoveWithArea(chart, graph, dx, dy);
  ShiftAxisOffset(object, graph, dx, dy);
  NotifyObjectChanged(object);
  InvalidateRect(PageDrawWindow(chart), nullptr, TRUE);
  return true;
}

}  // namespace

// Answers 1 when the press lies near a selected object other than a backdrop, and not on a resize
// handle. With start false no move begins; with start true the undo state is saved and the move
// starts. TrackMouseMove asks first and starts once the drag delay is over.
int TryStartMove(HWND chart, POINT down, bool start) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HGLOBAL list = doc ? DocSelectionList(doc) : HGLOBAL();
  if (!list) return 0;
  if (HGLOBAL handle = HitResizeHandle(down, chart); handle && IsPlacedKind(PageObjGetKind(handle))) return 0;
  POINT16 p{ClampToShort(down.x), ClampToShort(down.y)};
  DevicePointsToPage(doc, &p, 1);
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    RECT frame;
    if (PageObjGetKind(object) == OBJ_BACKDROP || !PageObjGetBounds(object, &frame, 1) ||
        !PointNearRect(frame, p.x, p.y))
      continue;
    if (!start) return 1;
    SelectionShared& s = AppSelectionShared();
    HWND draw = PageDrawWindow(chart);
    if (s.band.left != s.band.right || s.band.top != s.band.bottom) {
      DrawBandRect(draw, s.band);
      s.band = RECT{};
    }
    const int display = PageObjGetDisplayKind(object);
    // A curve or grid selected alone hands the move to its graph. This changes the selection, so
    // the list is read anew for the undo state instead of being taken from the local variable.
    if ((display == OBJ_CURVE || display == DISPLAY_GRID) && !HandleListNext(list)) {
      if (HGLOBAL graph = DocOwningGraph(doc, object)) {
        ClearSelection(chart);
        AddToSelection(draw, graph);
      }
    }
    AdjustSelectionForOperation(chart, kOperationMovement);
    SaveChartUndoState(chart, kOperationMovement, DocSelectionList(doc));
    StartMove(chart, down);
    return 1;
  }
  return 0;
}

// Sets up the drag: bounds and outlines in page units, last and anchor in device pixels. The
// anchor is the selection's top left corner, and MoveStep moves it by what the pointer has
// travelled since last.
void StartMove(HWND chart, POINT down) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HWND draw = PageDrawWindow(chart);
  if (!doc || !draw) return;
  TrackingState& t = AppTracking();
  SetClassWord(draw, GCW_HCURSOR, AppCursorHandle(CURSOR_10).value);
  SetCurrentView(doc);
  HGLOBAL list = DocSelectionList(doc);
  SelectedObjectsBounds(list, &t.bounds);
  t.showPosition = true;
  // Stays fixed while the bounds follow the drag; FinishMove takes the displacement from the
  // difference.
  t.moveOrigin = POINT16{t.bounds.left, t.bounds.top};
  ShowPointerPosition(t.bounds.top, t.bounds.left, true);
  t.last = down;
  POINT16 a = DeviceOf(doc, t.bounds.left, t.bounds.top);
  t.anchor = POINT{a.x, a.y};
  t.outlines.clear();
  HGLOBAL first = HandleListItem(list);
  DemotePrimarySelection(draw, first);
  const int layer = PageObjGetLayer(first);
  HDC dc = GetDC(draw);
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    if (PageObjGetLayer(object) != layer) continue;
    if (!(PageObjGetFlags(object) & OF_MULTI_SELECTED)) {
      PageObjSetFlags(object, PageObjGetFlags(object) | OF_MULTI_SELECTED);
      if (dc) DrawObjectFrameMark(dc, object);
    }
    RECT e;
    PageObjGetBounds(object, &e, 0);
    t.outlines.push_back(RECT16{static_cast<int16_t>(e.left), static_cast<int16_t>(e.top),
                                static_cast<int16_t>(e.right), static_cast<int16_t>(e.bottom)});
  }
  if (dc) ReleaseDC(draw, dc);
  DrawSelectionMarks(chart, kMarkFrames);
}

// The outlines are XORed, so drawing the same list twice removes it. MoveStep draws before and
// after it changes the list.
void DrawOutlineList(HWND chart) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HWND draw = PageDrawWindow(chart);
  HDC dc = draw ? GetDC(draw) : HDC();
  if (!dc || !doc) return;
  SetMapMode(dc, MM_TEXT);
  for (const RECT16& r : AppTracking().outlines) {
    POINT16 a = DeviceOf(doc, r.left, r.top), b = DeviceOf(doc, r.right, r.bottom);
    DrawFrameMarkRect(dc, RECT{a.x, a.y, b.x, b.y});
  }
  ReleaseDC(draw, dc);
}

// Works out where the anchor should go, snaps it in page units, and shifts outlines and bounds
// only if the snapped anchor lands on another pixel.
void MoveStep(HWND chart, POINT point) {
  ChartDoc* doc = DocOfChartWindow(chart);
  if (!doc) return;
  TrackingState& t = AppTracking();
  const POINT before = t.anchor;
  POINT anchor{t.anchor.x + point.x - t.last.x, t.anchor.y + point.y - t.last.y};
  POINT p;
  DevicePointToPage32(doc, anchor, &p);
  const RECT16& b = t.bounds;
  bool snapped_x = false, snapped_y = false;
  if (DocGuidesShown(doc)) {
    int gx = 0, gy = 0;
    DocGetGuidePoint(doc, &gx, &gy, false);
    int32_t x = p.x, y = p.y;
    snapped_x = SnapEdgesToGuide(&x, b.left, b.right, gx);
    snapped_y = SnapEdgesToGuide(&y, b.top, b.bottom, gy);
    p = POINT{x, y};
  }
  int step = 0;
  if (DocGetSnapStep(doc, &step) && step) {
    // A guide wins over the snap step on its axis; the other axis can still be stepped.
    if (!snapped_x) p.x = SnapToStep(p.x, step);
    if (!snapped_y) p.y = SnapToStep(p.y, step);
  }
  // A far drag at a small zoom must not carry the selection past 16 bits.
  const int32_t dx = ClampShift(p.x - b.left, b.left, b.right);
  const int32_t dy = ClampShift(p.y - b.top, b.top, b.bottom);
  POINT16 a = DeviceOf(doc, b.left + dx, b.top + dy);
  // last stays put here, so small pointer movements add up until they reach the next step.
  if (a.x == before.x && a.y == before.y) return;
  t.anchor = POINT{a.x, a.y};
  // last advances by the anchor's step, not to the pointer, which keeps the offset between them
  // fixed. With anchor 100, last 200 and the pointer at 207, a snap to 110 makes last 210; a
  // pointer back at 204 then asks for 104.
  t.last = POINT{t.last.x + a.x - before.x, t.last.y + a.y - before.y};
  // Erases the old outlines, which must happen before their coordinates change.
  DrawOutlineList(chart);
  for (RECT16& r : t.outlines) {
    r.left = static_cast<int16_t>(r.left + dx), r.right = static_cast<int16_t>(r.right + dx);
    r.top = static_cast<int16_t>(r.top + dy), r.bottom = static_cast<int16_t>(r.bottom + dy);
  }
  t.bounds = RECT16{static_cast<int16_t>(b.left + dx), static_cast<int16_t>(b.top + dy),
                    static_cast<int16_t>(b.right + dx), static_cast<int16_t>(b.bottom + dy)};
  DrawOutlineList(chart);
  if (t.showPosition) ShowPointerPosition(t.bounds.top, t.bounds.left, true);
}

// Removes the outlines and applies the total page displacement to the selected objects that can
// take it; with no displacement it only draws the marks again.
void FinishMove(HWND chart) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HWND draw = PageDrawWindow(chart);
  TrackingState& t = AppTracking();
  if (draw) SetClassWord(draw, GCW_HCURSOR, AppCursorHandle(CURSOR_ARROW).value);
  if (!g_appOptions || !g_appOptions->showMousePos) ShowPointerPosition(0, 0, false);
  const int32_t dx = t.bounds.left - t.moveOrigin.x, dy = t.bounds.top - t.moveOrigin.y;
  if (doc && (dx || dy)) {
    DrawSelectionMarks(chart, kMarkFrames);
    DrawOutlineList(chart);
    HGLOBAL list = DocSelectionList(doc);
    bool moved = false;
    // The call stands before the or, so a move that already succeeded does not skip the remaining
    // objects.
    for (HGLOBAL node = list; node; node = HandleListNext(node))
      moved = MoveSelectedObject(chart, doc, list, HandleListItem(node), dx, dy) || moved;
    if (!moved)
      DrawSelectionMarks(chart, kMarkFrames);
    else
      SetPageModified(chart);
  } else if (doc) {
    DrawSelectionMarks(chart, kMarkFrames);
  }
  t.outlines.clear();
  t.outlines.shrink_to_fit();
  t.showPosition = false;
}
