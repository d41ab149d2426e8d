/*
 * Turns a page object while the mouse button is held. The constructor saves the undo state, takes
 * a picture of the window and captures the mouse; it sets kTracking last, and without that flag
 * moves are ignored and the destructor has no drag to finish. Each move adds the change of the
 * pointer's direction to the angle, draws the turned frame over the picture and stores the view in
 * the object. Deleting the tracker ends the drag: it puts the picture back and, if the angle
 * changed, invalidates the old and new areas and marks the page modified.
 */
#include "shell/RotationTracker.h"

#include <cmath>
#include <cstdio>

#include "base/Status.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "gfx/AppPalette.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "shell/FrameProcs.h"
#include "shell/MouseTracking.h"
#include "shell/PageRender.h"
#include "gfx/ViewMapping.h"
#include "win/classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(CRotationTracker, CObject)

namespace {

constexpr double kInchTwips = 1440.0;
constexpr int kCrossArm = 3;

// A DC of the window on the application palette, plain pixels.
HDC TrackerDC(CRotationTracker* t) {
  // Whoever calls this must give the DC back with ReleaseDC on the same window; a null DC is
  // passed on.
  HDC dc = GetDC(t->window);
  if (!dc) return dc;
  PaletteSelect(dc, false, &AppPalette());
  PaletteRealize(dc, &AppPalette());
  // Text mode with both origins at 0 makes logical units equal window pixels, which the snapshot
  // copies and the frame's device points rely on.
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  return dc;
}

void RestoreTrackerSnapshot(HDC dc, CRotationTracker* t) {
  if (!dc || !t->snapshot) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, t->snapshot);
  BitBlt(dc, 0, 0, t->snapshotWidth, t->snapshotHeight, memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before that is deleted, and it can be selected into only
  // one DC at a time.
  SelectObject(memory, old);
  DeleteDC(memory);
}

bool TakeSnapshot(CRotationTracker* t) {
  HDC dc = TrackerDC(t);
  if (!dc) return false;
  // Made from the window's DC: a bitmap compatible with a fresh memory DC would be monochrome.
  t->snapshot = CreateCompatibleBitmap(dc, t->snapshotWidth, t->snapshotHeight);
  HDC memory = t->snapshot ? CreateCompatibleDC(dc) : HDC();
  if (memory) {
    HGDIOBJ old = SelectObject(memory, t->snapshot);
    BitBlt(memory, 0, 0, t->snapshotWidth, t->snapshotHeight, dc, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ReleaseDC(t->window, dc);
  return t->snapshot != HBITMAP();
}

// The turned frame, the line to the handle and the cross at the centre,
// over the picture of the press.
void DrawTurnedFrame(CRotationTracker* t) {
  // The object is a unit square about its origin, and the view's scale brings it to size. p[0] to
  // p[3] are the corners, p[4] the centre, p[5] the middle of the right edge and p[6] the handle's
  // end.
  GfxSetViewTransform(&t->currentView);
  static constexpr double kCorners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
  POINT16 p[7];
  for (int i = 0; i < 4; ++i) GfxProjectPoint(kCorners[i][0], kCorners[i][1], 0, &p[i].x, &p[i].y, nullptr);
  GfxProjectPoint(0, 0, 0, &p[4].x, &p[4].y, nullptr);
  GfxProjectPoint(0.5, 0, 0, &p[5].x, &p[5].y, nullptr);
  ViewParams inch = t->currentView;
  // With every scale at 1440, the point (1, 0, 0) lands one inch from the centre along the turned
  // x axis. Adding that offset to p[5] keeps the handle line one inch long whatever the object's
  // size. Unturned, with the centre at (5000, 4000) and a width of 2000, p[5] is (6000, 4000), q
  // is (6440, 4000) and p[6] is (7440, 4000).
  inch.scaleX = inch.scaleY = inch.scaleZ = static_cast<int32_t>(kInchTwips);
  GfxSetViewTransform(&inch);
  int16_t qx, qy;
  GfxProjectPoint(1, 0, 0, &qx, &qy, nullptr);
  p[6] = POINT16{ClampToShort(p[5].x + qx - p[4].x), ClampToShort(p[5].y + qy - p[4].y)};
  PageToDevicePoints(t->doc, p, 7);
  HDC dc = TrackerDC(t);
  if (!dc) return;
  // Copying the picture back wipes the frame of the move before.
  RestoreTrackerSnapshot(dc, t);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  const POINT frame[4] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
  Polygon(dc, frame, 4);
  MoveTo(dc, p[5].x, p[5].y);
  LineTo(dc, p[6].x, p[6].y);
  MoveTo(dc, p[4].x - kCrossArm, p[4].y);
  LineTo(dc, p[4].x + kCrossArm, p[4].y);
  MoveTo(dc, p[4].x, p[4].y - kCrossArm);
  LineTo(dc, p[4].x, p[4].y + kCrossArm);
  ReleaseDC(t->window, dc);
}

}  // namespace

CRotationTracker::CRotationTracker(HGLOBAL obj, HWND win, POINT press) : object(obj), last(press), window(win) {
  doc = PageObjGetDoc(object);
  ViewParams view;
  if (!object || !doc || !window || !PageObjGetViewParams(object, &view)) return;
  currentView = startingView = view;
  startingAngle = currentAngle = view.angleZ;
  // PointerAngle reads doc and the origin in currentView, so both have to be set by now.
  startingPointerAngle = lastPointerAngle = static_cast<int16_t>(PointerAngle(this, press));
  RECT client;
  GetClientRect(window, &client);
  snapshotWidth = static_cast<int16_t>(client.right + 1);
  snapshotHeight = static_cast<int16_t>(client.bottom + 1);
  HWND chart = GetParent(window);
  AdjustSelectionForOperation(chart, kOperationRotation);
  // The undo state is saved while the object still has its old angle, and before ClearSelection,
  // since it works from the selection list.
  SaveChartUndoState(chart, kOperationRotation, DocSelectionList(doc));
  ClearSelection(chart);
  if (!TakeSnapshot(this)) return;
  SetCapture(window);
  ShowStatusId(IDS_ROTATE_OBJECT);
  ShowRotationAngles(1, this);
  ShowRotationAngles(0, this);
  flags |= kTracking;
}

CRotationTracker::~CRotationTracker() {
  if (flags & kTracking) {
    ReleaseCapture();
    if (HDC dc = TrackerDC(this)) {
      RestoreTrackerSnapshot(dc, this);
      ReleaseDC(window, dc);
    }
    if (currentAngle != startingAngle) {
      HWND chart = GetParent(window);
      // The object gets its old view for a moment so that the area it leaves is invalidated too.
      // The current view goes in last and is the one it keeps.
      PageObjSetViewParams(object, startingView);
      InvalidateObjectArea(chart, object);
      PageObjSetViewParams(object, currentView);
      InvalidateObjectArea(chart, object);
      SetPageModified(chart);
    }
  }
  if (snapshot) DeleteObject(snapshot);
  SetStatusPanes(0, 0, 0);
  if (window) SetDefaultDrawCursor(window);
}

// The caller owns the tracker and ends the drag by deleting it.
CRotationTracker* NewRotationTracker(HGLOBAL object, HWND draw_window, POINT press) {
  try {
    return new CRotationTracker(object, draw_window, press);
  } catch (const CMemoryException&) {
    return nullptr;
  }
}

int PointerAngle(CRotationTracker* t, POINT device) {
  POINT16 p{ClampToShort(device.x), ClampToShort(device.y)};
  DevicePointsToPage(t->doc, &p, 1);
  const double dx = static_cast<double>(p.x) - t->currentView.originX;
  const double dy = static_cast<double>(p.y) - t->currentView.originY;
  if (dx == 0 && dy == 0) return 0;
  // atan(1) is an eighth of a turn, so the quotient times 45 is degrees, from -180 to 180. Equal
  // dx and dy above zero give 45; the fraction is cut toward zero, so -179.4 becomes -179.
  return static_cast<int>(std::trunc(std::atan2(dy, dx) / std::atan(1.0) * 45.0));
}

void RotationTrackerMove(POINT device, CRotationTracker* t) {
  if (!t || !(t->flags & CRotationTracker::kTracking)) return;
  if (device.x == t->last.x && device.y == t->last.y) return;
  t->last = device;
  const int a = PointerAngle(t, device);
  if (a == t->lastPointerAngle) return;
  // The step across the -x axis is the short way round, so that a full turn
  // adds 360; the angle is brought back by whole turns only where 16 bits
  // would overflow.
  int step = a - t->lastPointerAngle;
  // From 179 to -179 the plain difference is -358, which becomes 2; the other way 358 becomes -2.
  // A step of exactly half a turn counts as +180.
  if (step > 180) step -= 360;
  if (step <= -180) step += 360;
  int next = t->currentAngle + step;
  // At 32767 a step of 2 would overflow. 32767 % 360 is 7, so the angle goes on at 9, which is the
  // same direction.
  if (next > INT16_MAX || next < INT16_MIN) next = t->currentAngle % 360 + step;
  t->currentAngle = static_cast<int16_t>(next);
  t->lastPointerAngle = static_cast<int16_t>(a);
  t->currentView.angleZ = t->currentAngle;
  // The frame comes first because it starts by copying the old picture back, which would wipe out
  // an object drawn before it.
  DrawTurnedFrame(t);
  PageObjSetViewParams(t->object, t->currentView);
  DrawObjectNow(GetParent(t->window), t->object);
  ShowRotationAngles(0, t);
}

int ShowRotationAngles(int which, CRotationTracker* t) {
  char text[40];
  std::snprintf(text, sizeof text, which == 1 ? "Initial: %d" : "Current: %d",
                which == 1 ? t->startingAngle : t->currentAngle);
  return SetPaneText(which == 1 ? IDC_PANE_2 : IDC_PANE_3, text);
}
