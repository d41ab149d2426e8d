// Resizing the sole selected object by its handles: the frame handles with
// Shift keeping a corner on the diagonal, a line's two ends and a polygon's
// vertices; the cursor over the handles; the dotted outline while dragging.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MulDiv.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/DrawShapes.h"
#include "chart/Guides.h"
#include "chart/ObjectFrames.h"
#include "chart/ObjectMove.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "curves/TableChart.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "shell/MouseTracking.h"
#include "shell/PagePlacements.h"
#include "shell/PageWindow.h"
#include "ui/InterfaceObjects.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kLineStart = 48, kLineEnd = 64;  // element kinds of a line's two ends
constexpr int kVertex = 3;                     // polygon vertices; corners of a frame
constexpr int kBezierSamples = 51;
constexpr int kRotationPickPixels = 4;

// Null for an empty selection as well as for two or more objects.
HGLOBAL SoleSelected(ChartDoc* doc) {
  HGLOBAL list = doc ? DocSelectionList(doc) : HGLOBAL();
  return list && !HandleListNext(list) ? HandleListItem(list) : HGLOBAL();
}

POINT DeviceOf(ChartDoc* doc, int32_t x, int32_t y) {
  POINT16 p{ClampToShort(x), ClampToShort(y)};
  PageToDevicePoints(doc, &p, 1);
  return POINT{p.x, p.y};
}

bool LineEndGrabbed() {
  const int g = AppTracking().grabbedElement;
  return g == kLineStart || g == kLineEnd;
}

// R2_NOT inverts the pixels, so a second call with the same shape or band erases the first.
// ResizeStep and FinishResize rely on this.
void DrawResizeOutline(HWND chart, HGLOBAL object) {
  HWND draw = PageDrawWindow(chart);
  HDC dc = draw ? GetDC(draw) : HDC();
  if (!dc) return;
  TrackingState& t = AppTracking();
  SetROP2(dc, R2_NOT);
  HGDIOBJ old_pen = SelectObject(
      dc, AppInterfaceObjects().dottedPen ? HGDIOBJ(AppInterfaceObjects().dottedPen) : GetStockObject(BLACK_PEN));
  // Keeps the gaps of a dotted pen untouched; an opaque background would be inverted too and make
  // the line solid.
  SetBkMode(dc, TRANSPARENT);
  const int kind = PageObjGetKind(object);
  if (kind == OBJ_ARROW) {
    if (LineEndGrabbed()) {
      MoveTo(dc, t.shape[0].x, t.shape[0].y);
      LineTo(dc, t.shape[1].x, t.shape[1].y);
    }
  } else if (kind == OBJ_POLYGON) {
    // Stays 2, plain segments, when the record cannot be locked; only shape 0 with at least four
    // points is drawn as a curve.
    int style = 2;
    {
      DataLock<PolygonRecord> p(PageObjGetData(object));
      if (p) style = p->shape;
    }
    if (style == 0 && t.shapeCount >= 4) {
      POINT curve[kBezierSamples];
      EvaluateBezier(t.shape, curve, kBezierSamples);
      Polyline(dc, curve, kBezierSamples);
    } else if (t.shapeCount > 0) {
      Polyline(dc, t.shape, t.shapeCount);
    }
  } else {
    const RECT& b = AppSelectionShared().band;
    // LineTo leaves out its end point, so each corner of the band is inverted once and does not
    // cancel itself.
    MoveTo(dc, b.left, b.top);
    LineTo(dc, b.right, b.top);
    LineTo(dc, b.right, b.bottom);
    LineTo(dc, b.left, b.bottom);
    LineTo(dc, b.left, b.top);
  }
  SelectObject(dc, old_pen);
  ReleaseDC(draw, dc);
}

// With Shift on a corner the pointer stays on the starting frame's diagonal.
void KeepCornerAspect(POINT* p) {
  TrackingState& t = AppTracking();
  const RECT& f = t.startFrame;
  // GetKeyState is negative while the key is down. A frame of zero width has no slope and would
  // divide by zero.
  if (GetKeyState(VK_SHIFT) >= 0 || t.grabbedElement != kVertex || f.right == f.left) return;
  // A frame from 0, 0 to 200, 100 gives 0.5: the bottom right corner dragged to x 300 gets y 150,
  // the top right one gets 0 - 0.5 * 100 = -50.
  const double r = static_cast<double>(f.bottom - f.top) / (f.right - f.left);
  double y;
  switch (t.handleCode) {
    case 0:
    case 4: y = f.top + r * (p->x - f.left); break;
    case 1:
    case 5: y = f.top - r * (p->x - f.right); break;
    default: return;
  }
  p->y = static_cast<int>(std::floor(y + 0.5));
}

// The band's edges that the handle code moves take the point's coordinates.
void MoveHandleEdges(RECT* r, int code, POINT p) {
  // Codes: 0 bottom right, 1 top right, 2 bottom, 3 right, 4 top left, 5 bottom left, 6 top, 7
  // left. An edge dragged past its opposite is not swapped back here.
  const bool right = code == 0 || code == 1 || code == 3, left = code == 4 || code == 5 || code == 7;
  const bool bottom = code == 0 || code == 2 || code == 5, top = code == 1 || code == 4 || code == 6;
  if (right) r->right = p.x;
  if (left) r->left = p.x;
  if (bottom) r->bottom = p.y;
  if (top) r->top = p.y;
}

// The same edges of the starting extents replaced by the snapped band's.
void MoveExtentEdges(int32_t e[4], int code, const RECT& page) {
  const bool right = code == 0 || code == 1 || code == 3, left = code == 4 || code == 5 || code == 7;
  const bool bottom = code == 0 || code == 2 || code == 5, top = code == 1 || code == 4 || code == 6;
  // Edges that were not dragged keep their exact page values instead of a rounded trip through
  // device pixels.
  if (left) e[0] = page.left;
  if (top) e[1] = page.top;
  if (right) e[2] = page.right;
  if (bottom) e[3] = page.bottom;
}

// A scale grown by new / old, kept when the old length is 0 (nothing to
// grow from).
int32_t Rescale(int32_t scale, int32_t now, int32_t was) {
  // A scale of 1000 with a length going from 200 to 300 becomes 1500. Lengths count without sign,
  // so a frame dragged inside out does not turn the scale negative.
  if (was == 0) return scale;
  return std::abs(MulDivLong(scale, std::abs(now), std::abs(was)));
}

// Centres each selected object that has view parameters on the new extents and multiplies its
// scales by the ratio of new to old size. Extents are in the order left, top, right, bottom.
void ResizeSelection(HWND chart, ChartDoc* doc, const int32_t e[4]) {
  TrackingState& t = AppTracking();
  const int32_t w0 = t.startExtents[2] - t.startExtents[0], h0 = t.startExtents[1] - t.startExtents[3];
  const int32_t w1 = e[2] - e[0], h1 = e[1] - e[3];
  for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    ViewParams v;
    if (!PageObjGetViewParams(object, &v)) continue;
    v.originX = (e[0] + e[2]) / 2;
    v.originY = (e[1] + e[3]) / 2;
    // In 3D the width drives both X and Y, and the height drives Z.
    if (v.flags & VP_3D) {
      v.scaleX = Rescale(v.scaleX, w1, w0);
      v.scaleY = Rescale(v.scaleY, w1, w0);
      v.scaleZ = Rescale(v.scaleZ, h1, h0);
    } else {
      v.scaleX = Rescale(v.scaleX, w1, w0);
      v.scaleY = Rescale(v.scaleY, h1, h0);
    }
    PageObjSetViewParams(object, v);
    if (PageObjGetKind(object) == OBJ_GRAPH && GraphIsTable(object))
      ScaleTableChart(doc, object, ClampToShort(v.scaleX), ClampToShort(v.scaleY));
    InvalidateRect(PageDrawWindow(chart), nullptr, TRUE);
    NotifyObjectChanged(object);
    SetPageModified(chart);
  }
}

}  // namespace

// Finds a hit record of the sole selected object near the pointer; the first match wins. It also
// stores the record's kind and series as the grabbed element and vertex, which the resize
// functions use later. A miss leaves the earlier values.
HGLOBAL HitResizeHandle(POINT device, HWND chart) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HGLOBAL object = SoleSelected(doc);
  if (!object) return HGLOBAL();
  POINT16 p{ClampToShort(device.x), ClampToShort(device.y)};
  DevicePointsToPage(doc, &p, 1);
  ObjectLock o(object);
  if (!o) return HGLOBAL();
  const HitRecord* hits = o.Hits();
  for (int k = 0; k < o->hitCount; ++k) {
    const RECT at{hits[k].x, hits[k].y, hits[k].x, hits[k].y};
    if (!PointNearRect(at, p.x, p.y)) continue;
    AppTracking().grabbedElement = hits[k].kind;
    AppTracking().grabbedVertex = hits[k].series;
    return object;
  }
  return HGLOBAL();
}

HGLOBAL HitRotationHandle(HWND chart, POINT device) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HGLOBAL object = SoleSelected(doc);
  POINT at[3];
  if (!object || !TextObjectRotationHandle(object, at)) return HGLOBAL();
  const POINT h = DeviceOf(doc, at[2].x, at[2].y);
  return PointDistance(device, h.x, h.y) < kRotationPickPixels ? object : HGLOBAL();
}

// Answers the handle code of the nearest corner or edge middle, or -1 when none is closer than
// 10000. In a frame from 0, 0 to 100, 60 the point 98, 33 is nearest to 100, 30, code 3. On a tie
// the spot listed first wins, so corners go before middles.
int NearestHandle(POINT p, const RECT& f) {
  const int mx = (f.left + f.right) / 2, my = (f.top + f.bottom) / 2;
  const struct {
    int x, y, code;
  } spots[8] = {
      {f.left, f.top, 4}, {f.right, f.top, 1}, {f.right, f.bottom, 0}, {f.left, f.bottom, 5},
      {mx, f.top, 6},     {f.right, my, 3},    {mx, f.bottom, 2},      {f.left, my, 7},
  };
  int best = -1, best_distance = 10000;
  for (const auto& s : spots) {
    const int d = PointDistance(p, s.x, s.y);
    if (d < best_distance) best = s.code, best_distance = d;
  }
  return best;
}

void SetHandleCursor(HWND draw, int code) {
  // Indexed by handle code; codes four apart are opposite handles and share a cursor.
  static constexpr AppCursor kCursors[8] = {CURSOR_SIZENWSE, CURSOR_SIZENESW, CURSOR_SIZENS, CURSOR_SIZEWE,
                                            CURSOR_SIZENWSE, CURSOR_SIZENESW, CURSOR_SIZENS, CURSOR_SIZEWE};
  if (code < 0 || code > 7) return SetDefaultDrawCursor(draw);
  SetClassWord(draw, GCW_HCURSOR, AppCursorHandle(kCursors[code]).value);
}

// Over a handle this also stores the device frame, pointer and handle code in the tracking state.
// It must not run during a resize, which needs its own starting frame, so TrackMouseMove calls it
// only with the left and right buttons up.
void UpdateHandleCursor(HWND chart, POINT point) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HWND draw = PageDrawWindow(chart);
  if (!doc || !draw) return;
  TrackingState& t = AppTracking();
  HGLOBAL object = HitResizeHandle(point, chart);
  RECT e;
  if (object && IsPlacedKind(PageObjGetKind(object)) && PageObjGetBounds(object, &e, 0)) {
    const POINT a = DeviceOf(doc, e.left, e.top), b = DeviceOf(doc, e.right, e.bottom);
    t.startFrame = RECT{a.x, a.y, b.x, b.y};
    t.last = point;
    t.handleCode = NearestHandle(point, t.startFrame);
    return SetHandleCursor(draw, t.handleCode);
  }
  if (HitRotationHandle(chart, point)) {
    SetClassWord(draw, GCW_HCURSOR, AppCursorHandle(CURSOR_26).value);
    return;
  }
  SetDefaultDrawCursor(draw);
}

// Prepares one of two kinds of tracking: device points for a line or polygon, or a band with a
// handle code for other objects. HitResizeHandle must have recorded the grabbed element first.
void StartResize(HWND chart, HGLOBAL object, POINT point) {
  ChartDoc* doc = DocOfChartWindow(chart);
  if (!doc) return;
  TrackingState& t = AppTracking();
  DrawSelectionMarks(chart, kMarkHandles);
  const int kind = PageObjGetKind(object);
  t.shapeCount = 0;
  if (kind == OBJ_ARROW || kind == OBJ_POLYGON) {
    ObjectLock o(object);
    const HitRecord* hits = o ? o.Hits() : nullptr;
    const int n = o ? o->hitCount : 0;
    if (kind == OBJ_ARROW) {
      bool have[2] = {false, false};
      for (int k = 0; k < n; ++k) {
        const int end = hits[k].kind == kLineStart ? 0 : hits[k].kind == kLineEnd ? 1 : -1;
        if (end < 0 || have[end]) continue;
        have[end] = true;
        t.shape[end] = DeviceOf(doc, hits[k].x, hits[k].y);
      }
      t.shapeCount = 2;
      // The grabbed end jumps to the pointer at once, while the other stays at its hit record.
      if (t.grabbedElement == kLineStart) t.shape[0] = point;
      if (t.grabbedElement == kLineEnd) t.shape[1] = point;
    } else {
      // Vertices are kept in hit record order, and ResizeStep uses the grabbed vertex as an index
      // into them; those past kMaxShapePoints are dropped.
      for (int k = 0; k < n && t.shapeCount < kMaxShapePoints; ++k)
        if (hits[k].kind == kVertex) t.shape[t.shapeCount++] = DeviceOf(doc, hits[k].x, hits[k].y);
    }
  } else {
    t.last = point;
    RECT e;
    PageObjGetBounds(object, &e, 0);
    // Page units for the final result; the frame and band below hold the same edges in device
    // pixels.
    t.startExtents[0] = e.left, t.startExtents[1] = e.top, t.startExtents[2] = e.right, t.startExtents[3] = e.bottom;
    const POINT a = DeviceOf(doc, e.left, e.top), b = DeviceOf(doc, e.right, e.bottom);
    t.startFrame = RECT{a.x, a.y, b.x, b.y};
    AppSelectionShared().band = t.startFrame;
    t.handleCode = NearestHandle(point, t.startFrame);
    SetHandleCursor(PageDrawWindow(chart), t.handleCode);
  }
  DrawResizeOutline(chart, object);
}

void ResizeStep(HWND chart, POINT point, bool) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HGLOBAL object = SoleSelected(doc);
  if (!object) return;
  TrackingState& t = AppTracking();
  SnapDevicePoint(doc, point, &point, nullptr);
  // Erases the outline at its old place, so it must come before the points or the band change.
  DrawResizeOutline(chart, object);
  const int kind = PageObjGetKind(object);
  if (kind == OBJ_ARROW) {
    if (t.grabbedElement == kLineStart) t.shape[0] = point;
    if (t.grabbedElement == kLineEnd) t.shape[1] = point;
  } else if (kind == OBJ_POLYGON) {
    // The vertex index comes from a hit record: one past the points moves nothing.
    if (t.grabbedVertex >= 0 && t.grabbedVertex < t.shapeCount) t.shape[t.grabbedVertex] = point;
  } else {
    KeepCornerAspect(&point);
    MoveHandleEdges(&AppSelectionShared().band, t.handleCode, point);
  }
  DrawResizeOutline(chart, object);
}

// Erases the outline and writes the result: tracked points for a line or polygon, new extents for
// other objects. For those others a band equal to the starting frame changes nothing, so a plain
// click on a handle leaves the object as it was.
void FinishResize(HWND chart) {
  ChartDoc* doc = DocOfChartWindow(chart);
  HGLOBAL object = SoleSelected(doc);
  TrackingState& t = AppTracking();
  ReleaseCapture();
  if (object) {
    DrawResizeOutline(chart, object);
    const int kind = PageObjGetKind(object);
    if ((kind == OBJ_ARROW && LineEndGrabbed()) || kind == OBJ_POLYGON) {
      if (kind == OBJ_ARROW)
        SetLineViewFromTrack(doc, object, t.shape);
      else
        SetPolygonPoints(doc, object, t.shape, t.shapeCount);
      NotifyObjectChanged(object);
      InvalidatePageChild(chart, TRUE);
      SetPageModified(chart);
    } else if (kind != OBJ_ARROW && !EqualRect(&AppSelectionShared().band, &t.startFrame)) {
      RECT page;
      SnapRect(doc, AppSelectionShared().band, nullptr, &page);
      int32_t e[4];
      std::memcpy(e, t.startExtents, sizeof e);
      MoveExtentEdges(e, t.handleCode, page);
      ResizeSelection(chart, doc, e);
    }
  }
  // Emptied even when no object was found, since a band with extent would be taken for one still
  // on screen.
  AppSelectionShared().band = RECT{};
  DrawSelectionMarks(chart, kMarkHandles);
  SetDefaultDrawCursor(PageDrawWindow(chart));
}
