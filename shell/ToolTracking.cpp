/*
 * Turns mouse drags in a page's drawing window into new chart objects or a new zoom. The band in
 * the shared selection state and the points in the tracking state carry a drag from one call to
 * the next. FinishToolDrag makes one-drag shapes at once, while arcs, wedges, Beziers, poly-lines
 * and polygons set multiPoint there, so that later releases go to CollectPoint. Bands are drawn by
 * inversion, so each one on screen must be drawn again from the same coordinates before these
 * change. The zoom tool runs apart from this, as ZoomToolDown, ZoomToolMove and ZoomToolUp in that
 * order.
 */
#include "shell/ToolTracking.h"

#include <cmath>
#include <cstdlib>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MulDiv.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/DrawShapes.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/TextEdit.h"
#include "dialogs/CurrentAttrs.h"
#include "gfx/AppPalette.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "shell/DrawingTools.h"
#include "shell/MouseTracking.h"
#include "shell/PagePlacements.h"
#include "shell/PageWindow.h"
#include "shell/ToolbarState.h"

namespace {

constexpr uint8_t kZoomToBand = 5;
constexpr int kCaptionFontHeight = 480;  // the program's default font
constexpr int kCaptionMargin = 90;
// Shapes of the arc and polygon families.
constexpr int kShapeArc = 0, kShapeWedge = 1, kShapeEllipse = 3;
constexpr int kShapeBezier = 0, kShapePolyline = 1, kShapePolygon = 2;
// 51 points give the Bezier band 50 straight pieces.
constexpr int kBezierSamples = 51;

bool BandIsPoint(const RECT& b) { return b.left == b.right && b.top == b.bottom; }

int Tool() { return PageTool(); }

// A DC of the drawing window for the rubber bands: the application palette,
// inverting the default pen.
HDC RubberDC(HWND draw) {
  HDC dc = GetDC(draw);
  if (!dc) return dc;
  PaletteSelect(dc, false, &AppPalette());
  PaletteRealize(dc, &AppPalette());
  // R2_NOT flips the pixels already there, so a second pass over the same coordinates restores
  // them and no copy of the background is needed.
  SetROP2(dc, R2_NOT);
  return dc;
}

void DrawRubberLine(HWND draw, const RECT& r) {
  HDC dc = RubberDC(draw);
  if (!dc) return;
  MoveTo(dc, r.left, r.top);
  LineTo(dc, r.right, r.bottom);
  ReleaseDC(draw, dc);
}

void DrawRubberEllipse(HWND draw, const RECT& r) {
  HDC dc = RubberDC(draw);
  if (!dc) return;
  // Without the null brush the inside of the ellipse would be inverted along with its outline.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  ReleaseDC(draw, dc);
}

void DrawRubberArc(HWND draw, bool pie) {
  // Points 0 and 1 are the corners of the circle's box, point 2 gives the start radial and point 3
  // the end radial.
  const POINT* s = AppTracking().shape;
  HDC dc = RubberDC(draw);
  if (!dc) return;
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (pie) {
    Pie(dc, s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y, s[3].x, s[3].y);
  } else {
    Arc(dc, s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y, s[3].x, s[3].y);
  }
  ReleaseDC(draw, dc);
}

void DrawRubberBezier(HWND draw) {
  POINT curve[kBezierSamples];
  EvaluateBezier(AppTracking().shape, curve, kBezierSamples);
  HDC dc = RubberDC(draw);
  if (!dc) return;
  Polyline(dc, curve, kBezierSamples);
  ReleaseDC(draw, dc);
}

void DrawRubberPolyline(HWND draw) {
  const TrackingState& t = AppTracking();
  HDC dc = RubberDC(draw);
  if (!dc) return;
  Polyline(dc, t.shape, t.shapeCount);
  ReleaseDC(draw, dc);
}

// The click counts as outside off the client area or on the drawing-tools
// palette.
bool OutsideClick(HWND draw, POINT p) {
  RECT client;
  GetClientRect(draw, &client);
  if (!PtInRect(&client, p)) return true;
  // A palette that is missing or hidden cannot take the click. Otherwise the point is converted
  // first, because GetWindowRect answers in screen coordinates.
  HWND palette = AppDrawingPalette().window;
  if (!palette || !IsWindowVisible(palette)) return false;
  POINT screen = p;
  ClientToScreen(draw, &screen);
  RECT r;
  GetWindowRect(palette, &r);
  return PtInRect(&r, screen) != 0;
}

// A new line takes the line colour as its fill colour (an arrow's head is
// filled with it); the current attributes come back afterwards.
void MakeLine(HWND draw, const RECT& band) {
  CurrentAttrs& a = AppCurrentAttrs();
  // InsertLineObject gets no attributes as arguments, so the change is made in the shared current
  // attributes. The whole struct is saved, which covers both the fill colour and the filled
  // switch.
  const CurrentAttrs saved = a;
  a.fill.color = a.line.color;
  if (Tool() == IDM_DRAW_ARROW) a.filled = 1;
  InsertLineObject(GetParent(draw), Tool(), band);
  a = saved;
}

// The polygon-family object of the points so far: a poly-line unfilled,
// else a polygon.
void MakePolygonSoFar(HWND draw) {
  TrackingState& t = AppTracking();
  if (Tool() == IDM_DRAW_POLYLINE) {
    CurrentAttrs& a = AppCurrentAttrs();
    // The filled switch is the one attribute changed here, so it alone is saved and put back.
    const uint8_t filled = a.filled;
    a.filled = 0;
    InsertPolygonObject(GetParent(draw), t.shape, t.shapeCount, kShapePolyline);
    a.filled = filled;
  } else {
    InsertPolygonObject(GetParent(draw), t.shape, t.shapeCount, kShapePolygon);
  }
}

void StartCollecting(HWND draw) {
  TrackingState& t = AppTracking();
  // The capture keeps mouse messages coming when the pointer leaves the window between clicks.
  // From here multiPoint sends each release to CollectPoint and lets UpdateToolExtraPoints move
  // the loose points.
  SetCapture(draw);
  t.multiPoint = true;
  t.pressTracking = true;
}

// The first drag of an arc or wedge sets its circle: centred on the press,
// through the release, which both radial points start at.
void FirstArcPhase(HWND draw) {
  TrackingState& t = AppTracking();
  RECT& b = AppSelectionShared().band;
  DrawRubberLine(draw, b);
  // The radius is the length of the drag, cut to whole pixels. A press at (100,100) and a release
  // at (130,140) give 50, so the box runs from (50,50) to (150,150).
  const int r = static_cast<int>(std::hypot(b.right - b.left, b.bottom - b.top));
  t.shape[0] = POINT{b.left - r, b.top - r};
  t.shape[1] = POINT{b.left + r, b.top + r};
  // Point 3 stays at the release as the end radial, while point 2 follows the pointer until the
  // next release.
  t.shape[2] = t.shape[3] = POINT{b.right, b.bottom};
  t.shapeCount = 4;
  StartCollecting(draw);
}

// The first drag of a Bezier, poly-line or polygon gives two points; the
// band starts again at the release.
void FirstPointsPhase(HWND draw) {
  TrackingState& t = AppTracking();
  RECT& b = AppSelectionShared().band;
  // The straight line gives way to a curve for a Bezier, so it is erased. For a poly-line or
  // polygon it stays on screen as the first side, and DrawRubberPolyline removes all sides
  // together at the end.
  if (Tool() == IDM_DRAW_BEZIER) DrawRubberLine(draw, b);
  t.shapeCount = 2;
  t.shape[0] = POINT{b.left, b.top};
  // Points 2 and 3 are not counted yet, but the Bezier band reads four points at once, so they
  // start at the release.
  t.shape[1] = t.shape[2] = t.shape[3] = POINT{b.right, b.bottom};
  // The band is now a point at the release, from which the next side is pulled.
  b.left = b.right;
  b.top = b.bottom;
  StartCollecting(draw);
}

// A release while a shape collects points; false when it goes on.
bool CollectPoint(HWND draw, POINT point) {
  TrackingState& t = AppTracking();
  const int tool = Tool();
  RECT& b = AppSelectionShared().band;
  // An arc or wedge needs just one more release, wherever it falls, since the start radial has
  // been following the pointer.
  if (tool == IDM_DRAW_ARC || tool == IDM_DRAW_WEDGE) {
    DrawRubberArc(draw, tool == IDM_DRAW_WEDGE);
    InsertArcObject(GetParent(draw), t.shape, tool == IDM_DRAW_WEDGE ? kShapeWedge : kShapeArc);
    t.multiPoint = false;
    return true;
  }
  if (tool == IDM_DRAW_BEZIER) DrawRubberBezier(draw);
  const bool outside = OutsideClick(draw, point);
  if (!outside) {
    // The store comes before the count is tested. It stays inside the array because collecting
    // starts at two points and ends as soon as the array is full.
    t.shape[t.shapeCount++] = point;
    b.left = point.x;
    b.top = point.y;
    // A Bezier takes its start and first control point from the first drag, then the second
    // control point and the end from one release each, so the count goes 2, 3, 4.
    if (tool == IDM_DRAW_BEZIER && t.shapeCount == 4) {
      InsertPolygonObject(GetParent(draw), t.shape, 4, kShapeBezier);
      t.multiPoint = false;
      return true;
    }
    // With room left the capture is taken again for the next side. When the array is full, control
    // falls through and the shape is made with this last point in it.
    if (t.shapeCount < kMaxShapePoints) {
      SetCapture(draw);
      t.pressTracking = true;
      return false;
    }
  }
  // For a poly-line or polygon, a click outside adds no point. The loose side and the fixed sides
  // are erased, and the object is made of the points already held.
  DrawRubberLine(draw, b);
  DrawRubberPolyline(draw);
  MakePolygonSoFar(draw);
  t.multiPoint = false;
  return true;
}

}  // namespace

// The test relies on the ids of the drawing tools lying between these two ids.
bool IsDrawingTool(int tool) { return tool >= IDM_DRAW_ARROW && tool <= IDM_DRAW_POLYGON; }

void DrawRubberBand(HWND draw) {
  const RECT& b = AppSelectionShared().band;
  const bool collecting = AppTracking().multiPoint;
  switch (Tool()) {
    case IDM_DRAW_CIRCLE: return DrawRubberEllipse(draw, b);
    case IDM_DRAW_ARC: return collecting ? DrawRubberArc(draw, false) : DrawRubberLine(draw, b);
    case IDM_DRAW_WEDGE: return collecting ? DrawRubberArc(draw, true) : DrawRubberLine(draw, b);
    case IDM_DRAW_BEZIER: return collecting ? DrawRubberBezier(draw) : DrawRubberLine(draw, b);
    case IDM_DRAW_ARROW:
    case IDM_DRAW_LINE:
    case IDM_DRAW_POLYLINE:
    // While a poly-line or polygon collects points, the band is just the loose side from the last
    // point. The sides already fixed stay on screen untouched.
    case IDM_DRAW_POLYGON: return DrawRubberLine(draw, b);
    default: return DrawBandRect(draw, b);
  }
}

void UpdateToolExtraPoints(POINT pointer) {
  TrackingState& t = AppTracking();
  if (!t.multiPoint) return;
  switch (Tool()) {
    case IDM_DRAW_ARC:
    case IDM_DRAW_WEDGE: t.shape[2] = pointer; break;
    case IDM_DRAW_BEZIER:
      // With two points fixed, the second control point and the end move together. With three, the
      // control point is set and the end moves alone.
      if (t.shapeCount == 2) t.shape[2] = t.shape[3] = pointer;
      if (t.shapeCount == 3) t.shape[3] = pointer;
      break;
    default: break;
  }
}

bool FinishToolDrag(HWND draw, POINT point) {
  if (AppTracking().multiPoint) return CollectPoint(draw, point);
  RECT& b = AppSelectionShared().band;
  HWND chart = GetParent(draw);
  TrackingState& t = AppTracking();
  switch (Tool()) {
    case IDM_DRAW_ARROW:
    case IDM_DRAW_LINE:
      DrawRubberLine(draw, b);
      MakeLine(draw, b);
      return true;
    case IDM_DRAW_CIRCLE:
      // The ellipse is erased before NormalizeRect can swap its corners, so both passes use the
      // same coordinates.
      DrawRubberEllipse(draw, b);
      NormalizeRect(&b);
      t.shape[0] = POINT{b.left, b.top};
      t.shape[1] = POINT{b.right, b.bottom};
      InsertArcObject(chart, t.shape, kShapeEllipse);
      return true;
    case IDM_DRAW_RECTANGLE:
      NormalizeRect(&b);
      DrawBandRect(draw, b);
      InsertFrameObject(chart, b);
      return true;
    case IDM_DRAW_CAPTION:
      NormalizeRect(&b);
      DrawBandRect(draw, b);
      // The editor opens at the release point with a size of its own; the dragged rectangle does
      // not set its size.
      OpenCaptionEditor(draw, point);
      return true;
    case IDM_DRAW_ARC:
    case IDM_DRAW_WEDGE: FirstArcPhase(draw); return false;
    case IDM_DRAW_BEZIER:
    case IDM_DRAW_POLYLINE:
    case IDM_DRAW_POLYGON: FirstPointsPhase(draw); return false;
    default: return true;
  }
}

void EndShapeByRightButton(HWND draw) {
  TrackingState& t = AppTracking();
  RECT& b = AppSelectionShared().band;
  switch (Tool()) {
    case IDM_DRAW_ARC: DrawRubberArc(draw, false); break;
    case IDM_DRAW_WEDGE: DrawRubberArc(draw, true); break;
    case IDM_DRAW_BEZIER: DrawRubberBezier(draw); break;
    case IDM_DRAW_POLYLINE:
    case IDM_DRAW_POLYGON:
      // A band that is still a point has no loose side to erase.
      if (!BandIsPoint(b)) DrawRubberLine(draw, b);
      DrawRubberPolyline(draw);
      MakePolygonSoFar(draw);
      break;
    default: break;
  }
  t.pressTracking = false;
  b = RECT{};
}

void OpenCaptionEditor(HWND draw, POINT device) {
  ChartDoc* doc = DrawWindowDoc(draw);
  if (!doc) return;
  POINT p;
  DevicePointToPage32(doc, device, &p);
  // The box is worked out in page units, where y grows upwards, and then converted to device
  // points. For a page point of (1000,2000) its corners are (910,2090) and (1570,950).
  const int h = kCaptionFontHeight, m = kCaptionMargin;
  POINT16 box[2] = {{ClampToShort(p.x - m), ClampToShort(p.y + m)},
                    {ClampToShort(p.x + h + m), ClampToShort(p.y - 2 * h - m)}};
  PageToDevicePoints(doc, box, 2);
  const RECT r{box[0].x - 1, box[0].y + 1, box[1].x, box[1].y};
  BeginTextEdit(GetParent(draw), &r, HGLOBAL());
  EndCurrentTool();
}

int ZoomToolDown(HWND draw, POINT point) {
  TrackingState& t = AppTracking();
  RECT client;
  GetClientRect(draw, &client);
  // The client size is taken once, so the proportions hold for the whole drag. ZoomToolUp uses the
  // same width for its ratio.
  t.zoomWidth = client.right - client.left;
  t.zoomHeight = client.bottom - client.top;
  // A band that is a point means that nothing is drawn yet; ZoomToolMove and ZoomToolUp both test
  // for it.
  AppSelectionShared().band = RECT{point.x, point.y, point.x, point.y};
  t.zoomCursor = SetCursor(LoadCursor(HINSTANCE(), IDC_CROSS));
  return 1;
}

void ZoomToolMove(HWND draw, POINT point) {
  TrackingState& t = AppTracking();
  RECT& b = AppSelectionShared().band;
  if (!BandIsPoint(b)) DrawBandRect(draw, b);
  int dx = point.x - b.left, dy = point.y - b.top;
  const int w = t.zoomWidth, h = t.zoomHeight;
  if (w > 0 && h > 0) {
    // The side that is short for the window's proportions is lengthened. In an 800 by 600 client,
    // a drag of 100 by 30 becomes 100 by 75, and one of 40 by 60 becomes 80 by 60.
    if (std::abs(dy * w) > std::abs(dx * h)) {
      dx = MulDivShort(static_cast<int16_t>(dy), static_cast<int16_t>(w), static_cast<int16_t>(h));
    } else {
      dy = MulDivShort(static_cast<int16_t>(dx), static_cast<int16_t>(h), static_cast<int16_t>(w));
    }
  }
  b.right = b.left + dx;
  b.bottom = b.top + dy;
  if (!BandIsPoint(b)) DrawBandRect(draw, b);
}

void ZoomToolUp(HWND draw) {
  TrackingState& t = AppTracking();
  HWND chart = GetParent(draw);
  ChartDoc* doc = DocOfChartWindow(chart);
  DiscardChartUndo();
  // The capture and the cursor are given back before the early returns, so a plain click without a
  // drag restores them too.
  ReleaseCapture();
  SetCursor(t.zoomCursor);
  RECT band = AppSelectionShared().band;
  if (!doc || BandIsPoint(band)) return;
  DrawBandRect(draw, band);
  AppSelectionShared().band = RECT{};
  HandleListFreeAll(&doc->session.gradientRamps);
  SetCurrentView(doc);
  RECT client{0, 0, t.zoomWidth, 0};
  DeviceToLogicalRect(&client, false);
  RECT page = band;
  DeviceToLogicalRect(&page, true);
  // The zoom is the client's width over the band's width, both converted to logical units first.
  // Absolute values let the band be dragged to the left as well.
  const int64_t num = std::llabs(static_cast<int64_t>(client.right) - client.left);
  const int64_t den = std::llabs(static_cast<int64_t>(page.right) - page.left);
  // A band of no width has nothing to zoom to.
  if (den == 0 || num == 0) return;
  int16_t zoom_num, zoom_den;
  // The widths are 64-bit, while the document keeps a 16-bit pair, so ScalePair supplies the
  // values to store.
  ScalePair(num, den, &zoom_num, &zoom_den);
  doc->zoomNum = static_cast<uint16_t>(zoom_num);
  doc->zoomDen = static_cast<uint16_t>(zoom_den);
  doc->zoomMode = kZoomToBand;
  UpdateToolbarZoom(doc);
  SetPageScrollBars(chart, (page.left + page.right) / 2, (page.top + page.bottom) / 2);
  UpdatePickTolerance(chart);
  UpdatePageView(chart);
  LayoutPageWindow(chart);
}
