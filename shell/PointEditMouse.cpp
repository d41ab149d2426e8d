// The Explore Data tool's presses, moves and releases on the drawing window:
// a press on a curve starts editing it and picks the point nearest the
// pointer, a move after the drag delay drags that point, and the release
// asks whether the dragged value is to be kept.
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/Selection.h"
#include "res/graphdlg.h"
#include "shell/AppOptions.h"
#include "shell/MouseTracking.h"
#include "shell/PointEdit.h"
#include "gfx/ViewMapping.h"

namespace {

void ShowPagePosition(ChartDoc* doc, POINT point) {
  if (!g_appOptions || !g_appOptions->showMousePos) return;
  POINT16 p{ClampToShort(point.x), ClampToShort(point.y)};
  DevicePointsToPage(doc, &p, 1);
  ShowPointerPosition(p.y, p.x, true);
}

// The hit object becomes the whole selection; false when it cannot be.
bool SelectOnly(HWND draw, HGLOBAL object) {
  ClearSelection(GetParent(draw));
  return !object || AddToSelection(draw, object);
}

}  // namespace

void ExploreButtonDown(HWND draw, POINT point) {
  ChartDoc* doc = DrawWindowDoc(draw);
  if (!doc) return;
  if (!AppPointEdit()) {
    SetCurrentView(doc);
    POINT page;
    DeviceToLogicalPoint(point.x, point.y, &page, true);
    HitRecord hit{};
    HGLOBAL object = HitTestElements(doc, page, &hit);
    if (SelectOnly(draw, object) && BeginPointEdit(GetParent(draw))) PickNearestPoint(point);
  }
  TrackingState& t = AppTracking();
  t.down = point;
  SetCapture(draw);
  t.pressTracking = true;
  StartDragTimer(draw);
}

void ExploreMouseMove(HWND draw, UINT, POINT point) {
  ChartDoc* doc = DrawWindowDoc(draw);
  if (!doc) return;
  TrackingState& t = AppTracking();
  ShowPagePosition(doc, point);
  if (t.pressTracking) {
    if (!t.delayElapsed || !AppPointEdit()) return;
    PickNearestPoint(t.down);
    BeginPointDrag();
    StartMove(GetParent(draw), point);
    t.pressTracking = false;
    t.exploreDrag = true;
  }
  if (t.exploreDrag) DragPointTo(point.x, point.y);
}

void ExploreButtonUp(HWND draw, POINT point) {
  TrackingState& t = AppTracking();
  if (t.pressTracking) {
    ReleaseCapture();
    t.pressTracking = false;
    if (AppPointEdit()) PickNearestPoint(point);
  } else if (t.exploreDrag) {
    t.exploreDrag = false;
    ReleaseCapture();
    SetDefaultDrawCursor(draw);
    if (MessageBoxId(draw, MB_ICONQUESTION | MB_YESNO, IDS_ACCEPT_NEW_VALUE) == IDYES)
      AcceptPointDrag();
    else
      ResetPointDrag();
  }
  if (t.timerRunning && KillTimer(draw, kDragTimer)) t.timerRunning = false;
}
