/*
 * Draws framed rectangles and pictures and records the hit points of object handles. Frames and
 * most handles are given in an object's unit coordinates, -0.5 to 0.5 about its centre, and pass
 * through the current view transform, so the object's view has to be selected before they are
 * drawn. The picture itself and a graph's handles are placed directly in page coordinates.
 */
#include "chart/ObjectFrames.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "gfx/Clip.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "win/kernel/DataLock.h"

void AddHitPoint(HGLOBAL object, double x, double y, double z, int kind, int subKind, int flag, int word,
                 int series, int32_t point) {
  // While records are suspended or a capture is running, the drawing itself goes on but leaves no
  // hit points behind.
  if (g_hitRecordsSuspended || AppDrawContext().capture) return;
  int16_t dx, dy;
  GfxProjectPoint(x, y, z, &dx, &dy, nullptr);
  AppendHitRecord(object, dx, dy, kind, subKind, flag, word, series, point);
}

// Walks the outline from (x1, y1), alternating corners and side middles. Corners have kind 3, the
// middles of the sides of constant y kind 2, and those of constant x kind 1.
void AddRectHandles(HGLOBAL object, int subKind, double x1, double y1, double x2, double y2) {
  const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  const struct { double x, y; int kind; } handles[8] = {
      {x1, y1, 3}, {mx, y1, 2}, {x2, y1, 3}, {x2, my, 1}, {x2, y2, 3}, {mx, y2, 2}, {x1, y2, 3}, {x1, my, 1},
  };
  for (const auto& h : handles) AddHitPoint(object, h.x, h.y, 0, h.kind, subKind, 0, 0, 0, 0);
}

void AddFrameHandles(HGLOBAL object, int subKind) { AddRectHandles(object, subKind, -0.5, 0.5, 0.5, -0.5); }

void FillQuad3D(ChartDoc* doc, const StyleAttrs* attrs, const double c[4][3]) {
  StylePools pools = DocStylePools(doc);
  GfxApplyAttrs(&pools, attrs);
  // Frame style 0 means fill only; this must follow GfxApplyAttrs, which would otherwise decide
  // the pen.
  if (FrameStyleOf(attrs->flags) == 0) GfxSetPenStyle(kNoLine);
  GfxNewPath();
  // The path starts halfway along the edge from corner 0 to corner 1, then visits corners 1, 2, 3
  // and 0 and closes. Each corner is thus passed in mid-path and gets an ordinary line join, with
  // the seam on a straight edge.
  GfxMoveTo3D((c[0][0] + c[1][0]) / 2, (c[0][1] + c[1][1]) / 2, (c[0][2] + c[1][2]) / 2, 1);
  for (int k = 1; k <= 4; ++k) GfxLineTo3D(c[k % 4][0], c[k % 4][1], c[k % 4][2], 1);
  GfxClosePath();
  GfxFillStroke();
}

void DrawFrameRect(ChartDoc* doc, const StyleAttrs* attrs, double x1, double y1, double x2, double y2) {
  const ViewTransform& v = AppView();
  // Without a 3-D view or an x-y term the projected rectangle stays parallel to the axes, so two
  // corners are enough. A flip can exchange them, hence the sorting; page y grows upwards, so the
  // larger y is the top.
  if (!v.is3D && v.mxy == 0) {
    POINT a, b;
    GfxProjectToPoint(x1, y1, 0, &a);
    GfxProjectToPoint(x2, y2, 0, &b);
    FillRectPath(doc, attrs, std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y));
    return;
  }
  const double corners[4][3] = {{x1, y1, 0}, {x1, y2, 0}, {x2, y2, 0}, {x2, y1, 0}};
  FillQuad3D(doc, attrs, corners);
}

void SetObjectViewTransform(HGLOBAL object) {
  ViewParams view;
  if (!PageObjGetViewParams(object, &view)) return;
  switch (PageObjGetKind(object)) {
    case OBJ_TEXT:
    case OBJ_LEGEND: {
      StyleAttrs attrs;
      // Frame style 3 widens the view by 180 twips in each direction, 90 on either side of the
      // centre: a width of 1440 becomes 1620. Only the local copy changes, not the object's stored
      // size.
      if (PageObjGetAttrs(object, &attrs) && FrameStyleOf(attrs.flags) == 3) {
        view.scaleX += 180;
        view.scaleY += 180;
      }
      break;
    }
    case OBJ_GRAPH:
    case OBJ_ARROW:
    case OBJ_FRAME:
    case OBJ_POLYGON:
    case OBJ_ARC:
    case OBJ_PICTURE:
    case OBJ_OLE: break;
    // Other kinds leave the current transform as it was.
    default: return;
  }
  GfxSetViewTransform(&view);
}

void DrawFrameObject(ChartDoc* doc, HGLOBAL object) {
  StyleAttrs attrs;
  if (!PageObjGetAttrs(object, &attrs)) return;
  GfxSetBevelOutside(0);
  DrawFrameRect(doc, &attrs, -0.5, -0.5, 0.5, 0.5);
  AddFrameHandles(object, OBJ_FRAME);
}

void DrawPictureObject(ChartDoc*, HGLOBAL object) {
  HGLOBAL data = PageObjGetData(object);
  if (!data || GlobalSize(data) < sizeof(PictureObjectRecord)) return;
  ViewParams v;
  RECT own;
  {
    // The values are copied out so that the record is not kept locked while the metafile plays.
    DataLock<PictureObjectRecord> r(data);
    if (!r) return;
    v = r->view;
    own = RECT{ClampToShort(r->frameLeft), ClampToShort(r->frameTop), ClampToShort(r->frameRight),
               ClampToShort(r->frameBottom)};
  }
  // The view's origin is the picture's centre and its scale the full size: origin 3000 and scale
  // 2000 span 2000 to 4000. The sums are made in 64 bits so that they are clamped rather than
  // overflow.
  const int64_t x = v.originX, y = v.originY;
  POINT corners[2] = {{ClampToShort(x - v.scaleX / 2), ClampToShort(y + v.scaleY / 2)},
                      {ClampToShort(x + v.scaleX / 2), ClampToShort(y - v.scaleY / 2)}};
  // The extents and the handles are recorded even when there is no picture to play, so the object
  // still has its place on the page.
  for (const POINT& c : corners) GfxAddToExtents(c.x, c.y);
  const DrawContext& ctx = AppDrawContext();
  HDC dc = ctx.outputDC;
  HMETAFILE picture = PageObjGetMetafile(object);
  // A picture whose own frame is empty has nothing to scale from.
  if (dc && picture && own.right != own.left && own.bottom != own.top) {
    // A recording cannot convert: the tracked mapping is the one it is drawn under.
    if (ctx.metafile)
      GfxLPtoDP(corners, 2);
    else
      LPtoDP(dc, corners, 2);
    const RECT device{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    GfxPushState(dc);
    SetMappingFromRects(dc, &own, &device);
    PlayMetaFile(dc, picture);
    GfxPopState(dc, -1);
  }
  AddFrameHandles(object, OBJ_PICTURE);
}

// For a centre at (2000, 3000) and a right edge at (3000, 3000) the direction is (1, 0), and the
// handle lands at (4440, 3000).
int TextObjectRotationHandle(HGLOBAL object, POINT out[3]) {
  if (PageObjGetKind(object) != OBJ_TEXT) return 0;
  // The view is shared by all drawing, so it is borrowed for two projections and put back.
  const ViewTransform saved = AppView();
  SetObjectViewTransform(object);
  GfxProjectToPoint(0, 0, 0, &out[0]);
  GfxProjectToPoint(0.5, 0, 0, &out[1]);
  AppView() = saved;
  const double dx = out[1].x - out[0].x, dy = out[1].y - out[0].y, length = std::hypot(dx, dy);
  // When centre and edge project to the same point there is no direction to follow; the handle
  // then goes along positive x instead of dividing by zero.
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  out[2] = POINT{out[1].x + static_cast<int>(std::lround(kRotationHandleReach * ux)),
                 out[1].y + static_cast<int>(std::lround(kRotationHandleReach * uy))};
  return 1;
}

void AddGraphHandles(HGLOBAL graph, const RECT& r) {
  // Old records go first, or repeated calls would pile up handles. The rectangle is already in
  // page coordinates, so the points are appended without projection.
  ClearHitRecords(graph);
  const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
  const struct {
    int x, y, kind;
  } handles[8] = {
      {r.left, r.top, 3},     {mx, r.top, 2},    {r.right, r.top, 3},   {r.right, my, 1},
      {r.right, r.bottom, 3}, {mx, r.bottom, 2}, {r.left, r.bottom, 3}, {r.left, my, 1},
  };
  for (const auto& h : handles) AppendHitRecord(graph, h.x, h.y, h.kind, OBJ_GRAPH, 0, 0, 0, 0);
}
