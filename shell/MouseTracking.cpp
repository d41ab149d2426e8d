/*
 * Turns the mouse messages of the draw window into gestures. A left press picks the gesture in a
 * fixed order, from handles and guides to tools and selection, and records it in the shared
 * TrackingState; later moves and the release are routed by what is recorded there. A press on a
 * selected object waits for the drag timer before it becomes a move, while a press elsewhere
 * stretches a band. The release finishes the gesture and stops the timer, except after a rotation
 * or data exploring, where it returns early.
 */
#include "shell/MouseTracking.h"

#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/Measure.h"
#include "base/Status.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/Guides.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "shell/AppOptions.h"
#include "shell/FrameProcs.h"
#include "shell/PageWindow.h"
#include "shell/PointEdit.h"
#include "shell/RotationTracker.h"
#include "shell/ToolTracking.h"

namespace {

// Pixels to either side, so a guide line can be caught across 5 pixels.
constexpr int kGuidePickPixels = 2;

bool ToolIs(int tool) { return PageTool() == tool; }

bool ShowMousePosOn() { return g_appOptions && g_appOptions->showMousePos; }

// Where the last pointer position shown stands, so that a pane changes only
// when its coordinate does.
struct ShownPosition {
  bool shown = false;
  int x = 0, y = 0;
};
ShownPosition& LastShown() {
  static ShownPosition p;
  return p;
}

POINT16 ToPage(ChartDoc* doc, POINT device) {
  POINT16 p{ClampToShort(device.x), ClampToShort(device.y)};
  DevicePointsToPage(doc, &p, 1);
  return p;
}

// Press step 6: a press on a shown guide line drags it.
bool PressOnGuide(HWND draw, ChartDoc* doc, POINT point) {
  if (!DocGuidesShown(doc)) return false;
  int gx = 0, gy = 0;
  DocGetGuidePoint(doc, &gx, &gy, true);
  // Bit 1 is the upright line, bit 2 the level one. With guides at 100, 50 a press at 101, 52
  // takes both and mask is 3.
  int mask = 0;
  if (std::abs(point.x - gx) <= kGuidePickPixels) mask |= 1;
  if (std::abs(point.y - gy) <= kGuidePickPixels) mask |= 2;
  if (!mask) return false;
  TrackingState& t = AppTracking();
  t.guideDrag = mask;
  SetCapture(draw);
  t.last = point;
  t.anchor = POINT{gx, gy};
  int px = 0, py = 0;
  DocGetGuidePoint(doc, &px, &py, false);
  ShowPointerPosition(py, px, true);
  return true;
}

void GuideStep(HWND draw, ChartDoc* doc, POINT point) {
  TrackingState& t = AppTracking();
  POINT a = t.anchor;
  if (t.guideDrag & 1) a.x += point.x - t.last.x;
  if (t.guideDrag & 2) a.y += point.y - t.last.y;
  POINT16 p = ToPage(doc, a);
  int step = 0;
  if (DocGetSnapStep(doc, &step) && step) {
    if (t.guideDrag & 1) p.x = ClampToShort(SnapToStep(p.x, step));
    if (t.guideDrag & 2) p.y = ClampToShort(SnapToStep(p.y, step));
    POINT16 d = p;
    PageToDevicePoints(doc, &d, 1);
    if (t.guideDrag & 1) a.x = d.x;
    if (t.guideDrag & 2) a.y = d.y;
  }
  if (a.x == t.anchor.x && a.y == t.anchor.y) return;
  // The first call erases the lines at the old place, the second draws them at the new one.
  DrawGuideLines(HDC(), draw, t.anchor.x, t.anchor.y, t.guideDrag);
  DrawGuideLines(HDC(), draw, a.x, a.y, t.guideDrag);
  t.anchor = a;
  // From here last equals the guide's position, so the next step starts from the pointer itself
  // instead of keeping the distance from the press.
  t.last = a;
  ShowPointerPosition(p.y, p.x, true);
}

void EndGuideDrag(ChartDoc* doc) {
  TrackingState& t = AppTracking();
  POINT16 p = ToPage(doc, t.anchor);
  // The mask is passed on here, so it must be cleared only afterwards.
  DocSetGuidePoint(doc, p.x, p.y, t.guideDrag);
  t.guideDrag = 0;
  ShowPointerPosition(0, 0, false);
  ReleaseCapture();
}

// Press steps 5: a handle of the sole selected object resizes it, the
// rotation handle of a text object turns it.
bool PressOnHandle(HWND draw, HWND chart, POINT point) {
  if (HGLOBAL object = HitResizeHandle(point, chart); object && IsPlacedKind(PageObjGetKind(object))) {
    AdjustSelectionForOperation(chart, kOperationResizing);
    SaveChartUndoState(chart, kOperationResizing, DocSelectionList(DocOfChartWindow(chart)));
    // The operation may have widened the selection: the handle's object stays the one resized.
    StartResize(chart, object, point);
    SetCapture(draw);
    AppTracking().resizing = true;
    return true;
  }
  if (HGLOBAL object = HitRotationHandle(chart, point)) {
    // Held by the tracking state until TrackLButtonUp deletes it.
    AppTracking().rotation = NewRotationTracker(object, draw, point);
    return true;
  }
  return false;
}

// Band tracking: the band (or the tool's rubber band) follows the pointer.
void TrackBand(HWND draw, ChartDoc* doc, POINT point) {
  if (DocSelectionList(doc)) ClearSelection(GetParent(draw));
  SelectionShared& s = AppSelectionShared();
  const bool was_point = s.band.left == s.band.right && s.band.top == s.band.bottom;
  // A band without extent is not drawn below, so there is nothing to erase.
  if (!was_point) DrawRubberBand(draw);
  if (PageTool()) SnapDevicePoint(doc, point, &point, nullptr);
  s.band.right = point.x;
  s.band.bottom = point.y;
  if (s.band.left == s.band.right && s.band.top == s.band.bottom) return;
  // The extra points may change only between erasing and redrawing, or the old outline would not
  // be matched.
  UpdateToolExtraPoints(point);
  DrawRubberBand(draw);
}

bool BandIsPoint() {
  const RECT& b = AppSelectionShared().band;
  return b.left == b.right && b.top == b.bottom;
}

void EmptyBand() { AppSelectionShared().band = RECT{}; }

void FirstSelectedPosition(HWND chart, ChartDoc* doc) {
  ShowObjectPosition(chart, HandleListItem(DocSelectionList(doc)));
}

// A plain press ends (the pointer and the tools).
void FinishPress(HWND draw, ChartDoc* doc, POINT point) {
  TrackingState& t = AppTracking();
  HWND chart = GetParent(draw);
  SelectionShared& s = AppSelectionShared();
  // The press already selected an object, so the release only removes the band and does not select
  // again.
  if (t.justSelected) {
    t.justSelected = false;
    if (!BandIsPoint()) {
      DrawBandRect(draw, s.band);
      EmptyBand();
    }
    return;
  }
  // No extent means a click: it opens the caption editor or selects at the point, and a click that
  // leaves nothing selected ends the tool.
  if (BandIsPoint() && !t.multiPoint) {
    if (ToolIs(IDM_DRAW_CAPTION)) return OpenCaptionEditor(draw, point);
    SelectAtPoint(draw, 0, point);
    if (!DocSelectionList(doc)) EndCurrentTool();
    return;
  }
  const int tool = PageTool();
  if (!tool) {
    // A drag up or to the left gives swapped edges, which are put in order before the band is
    // used.
    NormalizeRect(&s.band);
    DrawBandRect(draw, s.band);
    SelectInRect(draw, &s.band);
  } else if (IsDrawingTool(tool)) {
    if (!FinishToolDrag(draw, point)) return;  // a shape's first phase goes on collecting points
  } else {
    NormalizeRect(&s.band);
    DrawBandRect(draw, s.band);
  }
  EmptyBand();
  FirstSelectedPosition(chart, doc);
}

}  // namespace

TrackingState& AppTracking() {
  static TrackingState state;
  return state;
}

// Rotation, guide drags and Shift presses do not count here.
bool TrackingActive() {
  const TrackingState& t = AppTracking();
  return t.pressTracking || t.moving || t.resizing || t.zooming;
}

void StartDragTimer(HWND draw) {
  TrackingState& t = AppTracking();
  // A running timer is reused without being restarted, so the first tick may come sooner than the
  // full delay.
  if (t.timerRunning) {
    t.delayElapsed = false;
    return;
  }
  if (SetTimer(draw, kDragTimer, kDragDelayMs, nullptr)) {
    t.timerRunning = true;
    t.delayElapsed = false;
  } else {
    // Without a timer no tick would come, so the delay counts as over and dragging still works.
    t.delayElapsed = true;
  }
}

void TrackLButtonDown(HWND draw, UINT keys, POINT point) {
  SelectAccelTable(ACCEL_FULL);
  ChartDoc* doc = DrawWindowDoc(draw);
  if (!doc) return;
  if (ToolIs(IDM_EXPLORE_DATA)) return ExploreButtonDown(draw, point);
  HWND chart = GetParent(draw);
  TrackingState& t = AppTracking();
  // With a text editor open the press only closes it.
  if (HWND editor = GetDlgItem(draw, IDC_TEXT_EDITOR)) {
    SendMessage(editor, WM_CLOSE, 0, 0);
    return;
  }
  t.down = point;
  t.shiftPress = false;
  const bool shift = (keys & MK_SHIFT) != 0;
  // Handles are not offered while a shape is being collected point by point or a point edit is
  // open.
  if (!t.multiPoint && !AppPointEdit() && PressOnHandle(draw, chart, point)) return;
  if (PressOnGuide(draw, doc, point)) return;
  if (t.multiPoint) return;
  if (PointDragReplacesPage()) AcceptPointDrag();
  if (ToolIs(IDM_ZOOM)) {
    if (ZoomToolDown(draw, point)) {
      SetCapture(draw);
      t.zooming = true;
    }
    return;
  }
  SelectionButtonDown(keys, point, draw);
  if (shift) {
    SetCapture(draw);
    t.shiftPress = true;
    return;
  }
  // With nothing selected and no tool, the object under the press is selected at once, so the same
  // press can go on to move it.
  if (!DocSelectionList(doc) && !PageTool()) {
    SelectAtPoint(draw, keys, point);
    HGLOBAL first = HandleListItem(DocSelectionList(doc));
    if (first && PageObjGetKind(first) != OBJ_BACKDROP) t.justSelected = true;
  }
  SetCapture(draw);
  t.pressTracking = true;
  StartDragTimer(draw);
}

void TrackMouseMove(HWND draw, UINT keys, POINT point) {
  ChartDoc* doc = DrawWindowDoc(draw);
  if (!doc) return;
  if (ToolIs(IDM_EXPLORE_DATA)) return ExploreMouseMove(draw, keys, point);
  HWND chart = GetParent(draw);
  TrackingState& t = AppTracking();
  if (t.rotation) return RotationTrackerMove(point, t.rotation);
  if (t.guideDrag) return GuideStep(draw, doc, point);
  // Tested against the press point, not the present one. Until the delay is over neither a move
  // nor a band starts; after it, this same call goes on to MoveStep with the distance travelled so
  // far.
  if (t.pressTracking && TryStartMove(chart, t.down, false)) {
    if (!t.delayElapsed) return;
    if (!TryStartMove(chart, t.down, true)) return;
    t.pressTracking = false;
    t.moving = true;
  }
  if (!(keys & (MK_LBUTTON | MK_RBUTTON))) UpdateHandleCursor(chart, point);
  // During a move MoveStep shows the selection's position instead.
  if (ShowMousePosOn() && !t.moving) {
    POINT16 p = ToPage(doc, point);
    ShowPointerPosition(p.y, p.x, true);
  }
  if (t.pressTracking) return TrackBand(draw, doc, point);
  if (t.moving) return MoveStep(chart, point);
  if (t.resizing) return ResizeStep(chart, point, (keys & MK_SHIFT) != 0);
  if (t.zooming) return ZoomToolMove(draw, point);
}

void TrackLButtonUp(HWND draw, UINT, POINT point) {
  ChartDoc* doc = DrawWindowDoc(draw);
  if (!doc) return;
  TrackingState& t = AppTracking();
  // exploreDrag is tested too, so a drag begun with that tool still ends there if the tool has
  // changed meanwhile.
  if (ToolIs(IDM_EXPLORE_DATA) || t.exploreDrag) return ExploreButtonUp(draw, point);
  HWND chart = GetParent(draw);
  if (t.rotation) {
    delete t.rotation;
    // Cleared because TrackMouseMove hands moves to the tracker as long as the pointer is set.
    t.rotation = nullptr;
    return;
  } else if (t.guideDrag) {
    EndGuideDrag(doc);
  } else if (t.moving) {
    t.moving = false;
    ReleaseCapture();
    FinishMove(chart);
  } else if (t.pressTracking) {
    t.pressTracking = false;
    ReleaseCapture();
    FinishPress(draw, doc, point);
  } else if (t.resizing) {
    t.resizing = false;
    FinishResize(chart);
  } else if (t.zooming) {
    t.zooming = false;
    ZoomToolUp(draw);
    EndCurrentTool();
  } else if (t.shiftPress) {
    ReleaseCapture();
    t.shiftPress = false;
    FinishPress(draw, doc, point);
  }
  // The running flag stays set if the timer cannot be killed, and StartDragTimer then reuses it.
  if (t.timerRunning && KillTimer(draw, kDragTimer)) t.timerRunning = false;
}

void TrackTimer(HWND) { AppTracking().delayElapsed = true; }

// True means the press was used to end a shape. rightEnded carries that to TrackRButtonUp, which
// clears multiPoint only on release.
bool TrackRButtonDown(HWND draw, POINT point) {
  TrackingState& t = AppTracking();
  t.down = point;
  if (!t.multiPoint) return false;
  ReleaseCapture();
  EndShapeByRightButton(draw);
  t.rightEnded = true;
  return true;
}

bool TrackRButtonUp() {
  TrackingState& t = AppTracking();
  if (!t.rightEnded) return false;
  t.rightEnded = false;
  t.multiPoint = false;
  return true;
}

void ShowPointerPosition(int y, int x, bool show) {
  ShownPosition& last = LastShown();
  if (!show) {
    SetPaneText(IDC_PANE_2, "");
    SetPaneText(IDC_PANE_3, "");
    last.shown = false;
    return;
  }
  char text[64];
  // The first call after hiding writes both panes, whatever the old coordinates were.
  if (!last.shown || x != last.x) {
    FormatMeasure(text, sizeof text, x);
    SetPaneText(IDC_PANE_2, text);
  }
  if (!last.shown || y != last.y) {
    // Page y is shown with its sign turned: -250 is formatted as 250.
    FormatMeasure(text, sizeof text, -y);
    SetPaneText(IDC_PANE_3, text);
  }
  last = {true, x, y};
}

void ShowObjectPosition(HWND, HGLOBAL object) {
  if (!object) return;
  HGLOBAL placed = object;
  // Kinds without a place of their own show the position of their graph.
  if (!IsPlacedKind(PageObjGetKind(placed))) placed = DocOwningGraph(PageObjGetDoc(object), object);
  ViewParams view;
  if (!placed || !PageObjGetViewParams(placed, &view)) return;
  ShowPointerPosition(ClampToShort(view.originY), ClampToShort(view.originX), true);
}

void SetDefaultDrawCursor(HWND draw) {
  AppCursor which = CURSOR_ARROW;
  switch (PageTool()) {
    case IDM_DRAW_CAPTION: which = CURSOR_21; break;
    case IDM_EXPLORE_DATA: which = CURSOR_11; break;
    case IDM_ZOOM: which = CURSOR_15; break;
    default: break;
  }
  SetClassWord(draw, GCW_HCURSOR, AppCursorHandle(which).value);
}
