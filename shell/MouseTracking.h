// The mouse on a chart page: what a left-button press starts (a band, a
// move of the selection after the drag delay, a resize by a handle, a guide
// drag, a tool's shape, a zoom, a rotation), what each move and the release
// do in each state, snapping, and the cursor over the handles. One tracking
// state serves every chart window: there is one mouse.
#pragma once

#include <cstdint>
#include <vector>

#include "win/user.h"

class ChartDoc;
class CRotationTracker;

constexpr int kMaxShapePoints = 16;
constexpr UINT kDragTimer = 1;
constexpr UINT kDragDelayMs = 150;

struct TrackingState {
  bool pressTracking = false;
  bool shiftPress = false;
  bool moving = false;
  bool resizing = false;
  bool zooming = false;
  int guideDrag = 0;  // bit 0 the vertical guide, bit 1 the horizontal one
  CRotationTracker* rotation = nullptr;
  bool multiPoint = false;  // a shape is collecting points
  bool rightEnded = false;  // the right button just ended a shape
  bool justSelected = false;
  bool exploreDrag = false;
  bool timerRunning = false;
  bool delayElapsed = false;
  POINT down{}, last{}, anchor{};
  RECT16 bounds{};  // page rectangle of the moving selection, y up
  POINT16 moveOrigin{};
  bool showPosition = false;
  std::vector<RECT16> outlines;  // page rectangles of the moving objects
  int grabbedElement = 0;
  int grabbedVertex = 0;
  int handleCode = 0;
  RECT startFrame{};
  int32_t startExtents[4] = {};
  int shapeCount = 0;
  POINT shape[kMaxShapePoints] = {};
  // The zoom tool: the client size at the press and the cursor before it.
  int zoomWidth = 0, zoomHeight = 0;
  HCURSOR zoomCursor;
};
TrackingState& AppTracking();

// The drawing window's mouse messages.
void TrackLButtonDown(HWND draw_window, UINT keys, POINT point);
void TrackMouseMove(HWND draw_window, UINT keys, POINT point);
void TrackLButtonUp(HWND draw_window, UINT keys, POINT point);
void TrackTimer(HWND draw_window);
// The right button while a shape collects points ends it; true when it did.
bool TrackRButtonDown(HWND draw_window, POINT point);
// The right-button release after such an end: true (and the shape state
// cleared) when it shows no menu.
bool TrackRButtonUp();
// Whether a move, band, resize or zoom is being tracked.
bool TrackingActive();

void StartDragTimer(HWND draw_window);

// ---- Moving -------------------------------------------------------------------------
// 1 when the button-down point lies on a selected object (not on a resize
// handle of it); with `start` the move begins.
int TryStartMove(HWND chart_window, POINT down, bool start);
void StartMove(HWND chart_window, POINT down);
void MoveStep(HWND chart_window, POINT point);
void FinishMove(HWND chart_window);
// Three nested XOR focus rectangles for every outline.
void DrawOutlineList(HWND chart_window);

// ---- Resizing -------------------------------------------------------------------------
// The sole selected object when the device point is on one of its hit
// records; the record's element kind and series become the grabbed ones.
HGLOBAL HitResizeHandle(POINT device_point, HWND chart_window);
HGLOBAL HitRotationHandle(HWND chart_window, POINT device_point);
// The frame handle code 0-7 nearest the point, -1 when none is nearer than
// 10000 pixels.
int NearestHandle(POINT p, const RECT& frame);
void SetHandleCursor(HWND draw_window, int code);
void UpdateHandleCursor(HWND chart_window, POINT point);
void StartResize(HWND chart_window, HGLOBAL object, POINT point);
void ResizeStep(HWND chart_window, POINT point, bool shift);
void FinishResize(HWND chart_window);

// ---- The pointer position panes -------------------------------------------------------
// With `show` the panes show x and -y as measurements (each only when it
// changed); without, both are emptied.
void ShowPointerPosition(int y, int x, bool show);
void ShowObjectPosition(HWND chart_window, HGLOBAL object);
// The default class cursor: the current tool's, else the arrow.
void SetDefaultDrawCursor(HWND draw_window);
