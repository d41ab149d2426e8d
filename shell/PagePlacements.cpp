/*
 * Builds new page objects from tracked device points, a rectangle, the page area or a metafile.
 * The drawing tools make an object on the current page and layer, turn their device input into
 * page coordinates, where y grows upward, and write a view whose origin is the centre of the
 * shape. They then finish in Placed, which draws the object, marks the document modified and saves
 * the undo state, so the record must be complete before that call. The backdrop and the picture go
 * on layer 0 and do their own finishing.
 */
#include "shell/PagePlacements.h"

#include <algorithm>
#include <cstring>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "gfx/View.h"
#include "res/misc.h"
#include "shell/PageRender.h"
#include "shell/PageWindow.h"
#include "gfx/ViewMapping.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr COLORREF kBackdropBlue = RGB(0, 0, 255);
constexpr int kNoOutline = 5;  // pen style of a line that draws nothing
constexpr char kFromClipboard = 'c';
constexpr uint8_t kNewHeadSize = 6;  // points

void SetFrameAndExtents(HGLOBAL object, const int32_t box[4]) {
  ObjectLock o(object);
  if (!o) return;
  std::memcpy(o->frame, box, sizeof o->frame);
  std::memcpy(o->extents, box, sizeof o->extents);
}

void Placed(HWND chart_window, ChartDoc* doc, HGLOBAL object) {
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  DrawObjectNow(chart_window, object);
  SetCursor(cursor);
  DocSetModified(doc, 1);
  // SaveChartUndoState takes a list of handles, so the object is wrapped in a list of one; if the
  // list cannot be made, the object stays but no undo state is saved.
  HGLOBAL just_this;
  if (HandleListAppend(&just_this, object)) {
    SaveChartUndoState(chart_window, kOperationNewObject, just_this);
    HandleListRemove(&just_this, HGLOBAL());
  }
}

POINT PageOf(ChartDoc* doc, POINT device) {
  POINT page;
  DevicePointToPage32(doc, device, &page);
  return page;
}

HGLOBAL NewDrawingObject(ChartDoc* doc, int kind) {
  SetCurrentView(doc);
  return DocNewObject(doc, kind, DocCurrentPage(doc), DocCurrentLayer(doc), 0);
}

void SetFilled(HGLOBAL object, bool filled) {
  DataLock<StyleAttrs> a(PageObjGetData(object));
  if (a) a->flags = static_cast<uint16_t>(filled ? a->flags | SA_FILLED : a->flags & ~SA_FILLED);
}

}  // namespace

// The view holds both ends as signed offsets from the midpoint: the scale fields carry the first
// end and the angle fields the second. For x from 0 to 5 the origin is 2, the scale -2 and the
// angle 3, so the rounding of an odd length loses nothing.
void SetLineViewFromTrack(ChartDoc* doc, HGLOBAL object, const POINT track[2]) {
  const POINT a = PageOf(doc, track[0]), b = PageOf(doc, track[1]);
  ViewParams v{};
  v.originX = (a.x + b.x) / 2;
  v.originY = (a.y + b.y) / 2;
  v.scaleX = a.x - v.originX;
  v.scaleY = a.y - v.originY;
  v.angleX = ClampToShort(b.x - v.originX);
  v.angleY = ClampToShort(b.y - v.originY);
  PageObjSetViewParams(object, v);
}

void SetPolygonPoints(ChartDoc* doc, HGLOBAL object, const POINT* device_points, int count) {
  // The limit comes first because the points go into a fixed array on the stack.
  count = std::clamp(count, 0, kPolygonMaxPoints);
  POINT page[kPolygonMaxPoints];
  for (int i = 0; i < count; ++i) page[i] = PageOf(doc, device_points[i]);
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < count; ++i) {
    // The first point sets the box by itself; starting from the zeros above would pull the page
    // origin into it.
    x0 = i ? std::min<int32_t>(x0, page[i].x) : page[i].x, x1 = i ? std::max<int32_t>(x1, page[i].x) : page[i].x;
    y0 = i ? std::min<int32_t>(y0, page[i].y) : page[i].y, y1 = i ? std::max<int32_t>(y1, page[i].y) : page[i].y;
  }
  DataLock<PolygonRecord> p(PageObjGetData(object));
  if (!p) return;
  p->view.originX = (x0 + x1) / 2;
  p->view.originY = (y0 + y1) / 2;
  p->view.scaleX = x1 - x0;
  p->view.scaleY = y1 - y0;
  p->count = static_cast<uint16_t>(count);
  // Points are kept relative to the centre, and unused slots are zeroed. For x of 100 and 300 the
  // origin is 200, the scale 200 and the points -100 and 100.
  for (int i = 0; i < kPolygonMaxPoints; ++i) {
    p->points[i].x = i < count ? page[i].x - p->view.originX : 0;
    p->points[i].y = i < count ? page[i].y - p->view.originY : 0;
  }
}

HGLOBAL InsertLineObject(HWND chart_window, int tool, const RECT& band) {
  ChartDoc* doc = PageWindowDoc(chart_window);
  HGLOBAL o = doc ? NewDrawingObject(doc, OBJ_ARROW) : HGLOBAL();
  if (!o) return HGLOBAL();
  const POINT track[2] = {{band.right, band.bottom}, {band.left, band.top}};
  SetLineViewFromTrack(doc, o, track);
  {
    DataLock<ArrowRecord> a(PageObjGetData(o));
    if (a) {
      a->headStyle = tool == IDM_DRAW_LINE ? 0 : 1;
      a->headSize = kNewHeadSize;
      a->attrs.flags |= SA_FILLED;
    }
  }
  Placed(chart_window, doc, o);
  return o;
}

HGLOBAL InsertArcObject(HWND chart_window, const POINT* device_points, int shape) {
  ChartDoc* doc = PageWindowDoc(chart_window);
  HGLOBAL o = doc ? NewDrawingObject(doc, OBJ_ARC) : HGLOBAL();
  if (!o) return HGLOBAL();
  const POINT a = PageOf(doc, device_points[0]), b = PageOf(doc, device_points[1]);
  {
    DataLock<ArcRecord> r(PageObjGetData(o));
    if (r) {
      r->shape = static_cast<uint8_t>(shape);
      r->view.originX = (a.x + b.x) / 2;
      r->view.originY = (a.y + b.y) / 2;
      // Absolute sizes make the direction of the drag irrelevant: x from 400 to 100 gives origin
      // 250 and scale 300.
      r->view.scaleX = std::abs(b.x - a.x);
      r->view.scaleY = std::abs(b.y - a.y);
      // Points 2 and 3 are read for these two shapes alone, so a caller may pass just two points
      // for the others.
      if (shape == 0 || shape == 1) {
        const POINT s = PageOf(doc, device_points[2]), e = PageOf(doc, device_points[3]);
        r->startX = s.x - r->view.originX, r->startY = s.y - r->view.originY;
        r->endX = e.x - r->view.originX, r->endY = e.y - r->view.originY;
      }
    }
  }
  if (shape == 0) SetFilled(o, false);
  Placed(chart_window, doc, o);
  return o;
}

HGLOBAL InsertPolygonObject(HWND chart_window, const POINT* device_points, int count, int shape) {
  ChartDoc* doc = PageWindowDoc(chart_window);
  HGLOBAL o = doc ? NewDrawingObject(doc, OBJ_POLYGON) : HGLOBAL();
  if (!o) return HGLOBAL();
  SetPolygonPoints(doc, o, device_points, count);
  {
    DataLock<PolygonRecord> p(PageObjGetData(o));
    if (p) p->shape = static_cast<uint8_t>(shape);
  }
  if (shape == 0 || shape == 1) SetFilled(o, false);
  Placed(chart_window, doc, o);
  return o;
}

HGLOBAL InsertFrameObject(HWND chart_window, const RECT& device_rect) {
  ChartDoc* doc = PageWindowDoc(chart_window);
  if (!doc) return HGLOBAL();
  // DeviceToLogicalRect is given no document and works from the current view, so this document's
  // view must be set before it.
  SetCurrentView(doc);
  RECT r = device_rect;
  DeviceToLogicalRect(&r, true);
  HGLOBAL o = DocNewObject(doc, OBJ_FRAME, DocCurrentPage(doc), DocCurrentLayer(doc), 0);
  if (!o) return HGLOBAL();
  const int32_t box[4] = {r.left, r.top, r.right, r.bottom};
  SetFrameAndExtents(o, box);
  {
    DataLock<FrameRecord> f(PageObjGetData(o));
    if (f) {
      f->attrs.flags = static_cast<uint16_t>((f->attrs.flags & ~SA_FRAME_STYLE_MASK) | (1 << SA_FRAME_STYLE_SHIFT));
      f->view.originX = (r.left + r.right) / 2;
      f->view.originY = (r.top + r.bottom) / 2;
      f->view.scaleX = r.right - r.left;
      f->view.scaleY = r.top - r.bottom;
    }
  }
  Placed(chart_window, doc, o);
  return o;
}

HGLOBAL InsertBackdrop(HWND chart_window) {
  ChartDoc* doc = PageWindowDoc(chart_window);
  if (!doc) return HGLOBAL();
  const int page = DocCurrentPage(doc);
  // Walking down from the end keeps the indexes still to be visited valid when an object is
  // deleted.
  for (int i = DocObjectTotal(doc) - 1; i >= 0; --i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) == OBJ_BACKDROP && PageObjGetPage(o) == page && PageObjGetLayer(o) == 0)
      DocDeleteObjectAt(doc, i);
  }
  ClearSelection(chart_window);
  HGLOBAL o = DocNewObject(doc, OBJ_BACKDROP, page, 0, 0);
  if (!o) return HGLOBAL();
  RECT area;
  GetPageAreaRect(doc, &area);
  const int32_t box[4] = {area.left, area.top, area.right, area.bottom};
  SetFrameAndExtents(o, box);
  {
    DataLock<BackdropRecord> b(PageObjGetData(o));
    if (b) {
      b->attrs.flags |= SA_FILLED;
      const int line = LineStylePoolFindOrAdd(1, kNoOutline, 0, 0, doc->lineStyles.get());
      const int fill = FillStylePoolFindOrAdd(0, 0, kBackdropBlue, RGB(255, 255, 255), 0, doc->fillStyles.get());
      // A negative index means the pool gave no entry; the object then keeps the style it was
      // created with.
      if (line >= 0) b->attrs.lineStyle = static_cast<uint8_t>(line);
      if (fill >= 0) b->attrs.fillStyle = static_cast<uint8_t>(fill);
    }
  }
  DocSetModified(doc, 1);
  // The whole page is repainted, since a filled backdrop drawn right now would cover the objects
  // already on screen.
  InvalidatePageChild(chart_window, TRUE);
  return o;
}

// On a null return the metafile still belongs to the caller; once its handle is in the object
// header it must not be freed elsewhere.
HGLOBAL InsertPictureObject(ChartDoc* doc, char source, const char* file_name, const RECT& frame, HMETAFILE metafile,
                            int units_per_inch, bool show) {
  if (!doc || !metafile) return HGLOBAL();
  // The picture comes in alone: nothing else stays selected under it.
  if (show && doc->window) ClearSelection(doc->window);
  HGLOBAL o = DocNewObject(doc, OBJ_PICTURE, DocCurrentPage(doc), 0, 0);
  if (!o) return HGLOBAL();
  const int upi = std::max(units_per_inch, 1);
  // The size goes from the metafile's units to twips: 5080 units at 2540 per inch give 2880.
  const int32_t w = MulDiv(std::abs(frame.right - frame.left), 1440, upi);
  const int32_t h = MulDiv(std::abs(frame.bottom - frame.top), 1440, upi);
  int32_t x = 0, y = 0;
  if (doc->window) ViewCentre(doc->window, &x, &y);
  // The right and bottom are reached from the rounded left and top, so an odd size survives: x 10
  // and w 5 give 8 to 13.
  const int32_t box[4] = {x - w / 2, y + h / 2, x - w / 2 + w, y + h / 2 - h};
  SetFrameAndExtents(o, box);
  {
    ObjectLock header(o);
    if (header) header->metafile = metafile.Word();
  }
  DataLock<PictureObjectRecord> p(PageObjGetData(o));
  if (p) {
    p->view.originX = x, p->view.originY = y, p->view.scaleX = w, p->view.scaleY = h;
    p->source = static_cast<uint8_t>(source);
    p->width = frame.right - frame.left;
    p->height = frame.bottom - frame.top;
    if (source != kFromClipboard && file_name) lstrcpyn(p->fileName, file_name, sizeof p->fileName);
    p->size = GlobalSize(metafile);
    p->unitsPerInch = static_cast<uint16_t>(upi);
    p->frameLeft = frame.left, p->frameTop = frame.top, p->frameRight = frame.right, p->frameBottom = frame.bottom;
  }
  if (show && doc->window) {
    DrawObjectNow(doc->window, o);
    InvalidatePageChild(doc->window, TRUE);
  }
  DocSetModified(doc, 1);
  if (doc->window) SaveObjectUndoState(doc->window, kOperationNewObject, o);
  return o;
}
