/*
 * Draws arrows, arcs, polygons and Bezier curves of a page and records the hit points by which
 * they are picked. RegisterDrawingObjects puts the drawers into the page drawing's slots, which
 * must happen before they can be reached there. Each drawer first polls for a user abort, takes
 * what it needs from the locked record, and turns the stored origin and offsets into clamped page
 * coordinates. It then builds a path or calls a shape routine, and appends hit records after the
 * drawing. The fill and stroke helpers work on the graphics layer's shared current path and pen,
 * so the path must be complete before they run.
 */
#include "chart/DrawShapes.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "chart/TextObjectDraw.h"
#include "gfx/DrawState.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "win/gdi.h"
#include "win/kernel/DataLock.h"

namespace {

// A missing pool or style gives width 0, and the arrow is still drawn.
int ShaftWidth(ChartDoc* doc, int lineStyle) {
  const StylePools pools = DocStylePools(doc);
  if (!pools.lineStyles) return 0;
  const LineStyle* style = GetArrayElement(lineStyle, pools.lineStyles);
  return style ? style->width : 0;
}

// Needs at least one point. The path is left open; the fill helpers close it.
void Path(const POINT* p, int n) {
  GfxNewPath();
  GfxMoveTo(p[0].x, p[0].y, 1);
  for (int i = 1; i < n; ++i) GfxLineTo(p[i].x, p[i].y, 1);
}

// Whether the filled arrow's outline, drawn by its polygon's pen, already
// paints every pixel its stroke would, in the same colour: a solid cosmetic
// pen and a solid flat-capped hairline style of that colour along the same
// closed ring, copied onto a raster device with no effect, gradient or
// picture over the fill. Metafiles, recording devices, printers and
// palettes always get the stroke.
bool OutlineCoversStroke() {
  const DrawState& s = AppDrawState();
  const DrawContext& ctx = AppDrawContext();
  if (!GfxCallsReachDevice() || ctx.outputSuppressed || ctx.printerDC || ctx.pathEscapes || ctx.paletteInUse)
    return false;
  if (s.effect != 0 || s.gradient != 0 || s.fillKind == kNoFill || s.fillKind == kPictureFill) return false;
  if (s.penStyle != PS_SOLID || s.penWidth != 0) return false;
  // Without a style copy these tests are passed over and the pen checks above decide.
  if (const LineStyle* l = s.lineStyleCopy) {
    if (l->dashMask != 0xFF || l->dashMode != 1 || l->deviceWidth >= 2 || l->join == 0 || l->cap != kCapFlat ||
        l->color != s.penColor)
      return false;
  }
  HDC dc = ctx.outputDC;
  return GetDeviceCaps(dc, TECHNOLOGY) != DT_METAFILE && GetROP2(dc) == R2_COPYPEN;
}

// A closed filled arrow: its fill with the outline, then the stroke unless
// the outline has painted it (its abort poll kept).
void FillArrow() {
  GfxClosePath();
  if (!OutlineCoversStroke()) return GfxFillStroke();
  // The counts are put back after the fill because the stroke below may still need the path.
  GfxSavePathCounts();
  GfxFill();
  GfxRestorePathCounts();
  const DrawState& s = AppDrawState();
  if (s.penDirty || !s.pen) return GfxStroke();  // the pen was not made: the stroke as ever
  CheckUserAbort();
  // With the stroke left out, the finished path has to be dropped here.
  GfxNewPath();
}

// The path is closed only for a fill, so an unfilled outline keeps its two ends apart.
void FillOrStroke(bool filled) {
  if (filled) {
    GfxClosePath();
    GfxFillStroke();
  } else {
    GfxStroke();
  }
}

}  // namespace

// 0.5 gives 0, 0.6 gives 1, 1.2 gives 2 and -1.2 gives -2: beyond the small positive values it
// rounds away from zero.
int RoundCoordinate(double x) { return static_cast<int>(x > 0.5 ? std::ceil(x) : std::floor(x)); }

// With tip (100,0), tail (0,0), width 10 and head 20, the head half-width is 25 and its length 75,
// so its base lies at (25,0). The outline then runs (100,0), (25,-25), (25,-5), (0,-5), (0,5),
// (25,5), (25,25).
void DrawArrow(int a, int b, int c, int d, int w, int f) {
  // Half the shaft is added so that the head stands out from a thick shaft by the requested size.
  // Zero stays zero, as it selects the plain line below.
  if (f != 0) f += w / 2;
  const double dx = a - c, dy = b - d, len = std::sqrt(dx * dx + dy * dy);
  // When tip and tail coincide the direction is taken as along x, which avoids dividing by zero.
  const double cs = len == 0 ? 1 : dx / len, sn = len == 0 ? 0 : dy / len;
  const int l = 3 * f;
  const POINT base{a - RoundCoordinate(l * cs), b - RoundCoordinate(l * sn)};
  // No head: the base equals the tip, so the line runs the full length and the pen itself gives
  // the shaft width.
  if (l == 0) {
    const int16_t saved = GfxSetPenWidth(static_cast<int16_t>(w));
    const POINT line[2] = {{c, d}, base};
    Path(line, 2);
    GfxStroke();
    GfxSetPenWidth(saved);
    return;
  }
  // The polygon already has the shaft's width, so a wider pen would thicken it. The caller's pen
  // width is restored after the fill.
  const int16_t saved = GfxSetPenWidth(0);
  const int ox = RoundCoordinate(w * 0.5 * sn), oy = RoundCoordinate(w * -0.5 * cs);
  const int hx = RoundCoordinate(f * sn), hy = RoundCoordinate(-(f * cs));
  const POINT shape[7] = {{a, b},           {base.x + hx, base.y + hy}, {base.x + ox, base.y + oy},
                          {c + ox, d + oy}, {c - ox, d - oy},           {base.x - ox, base.y - oy},
                          {base.x - hx, base.y - hy}};
  Path(shape, 7);
  FillArrow();
  GfxSetPenWidth(saved);
}

void DrawArrowObject(ChartDoc* doc, HGLOBAL object) {
  if (CheckUserAbort()) return;
  // Worked on as a copy, so the record is not locked while drawing.
  ArrowRecord r;
  {
    DataLock<ArrowRecord> lock(PageObjGetData(object));
    if (!lock) return;
    r = *lock;
  }
  const ViewParams& v = r.view;
  // The sums are made in 64 bits, so large stored offsets cannot overflow before they are clamped.
  const int64_t x = v.originX, y = v.originY;
  // In an arrow record the view's scale pair is the first end's offset from the origin, and the
  // angle pair the second end's.
  const int p0x = ClampToShort(x + v.scaleX), p0y = ClampToShort(y + v.scaleY);
  const int p1x = ClampToShort(x + v.angleX), p1y = ClampToShort(y + v.angleY);
  const int mx = ClampToShort(v.originX), my = ClampToShort(v.originY);
  const int w = ShaftWidth(doc, r.attrs.lineStyle), head = 10 * r.headSize;
  switch (r.headStyle) {
    case 0: DrawArrow(p0x, p0y, p1x, p1y, w, 0); break;
    case 1: DrawArrow(p0x, p0y, p1x, p1y, w, head); break;
    // Two arrows with their tails at the origin, one pointing to each end.
    case 2:
      DrawArrow(p0x, p0y, mx, my, w, head);
      DrawArrow(p1x, p1y, mx, my, w, head);
      break;
    default: break;
  }
  // The two ends and the origin get hit points even when the head style is unknown and nothing was
  // drawn.
  AppendHitRecord(object, p0x, p0y, 48, OBJ_ARROW, 0, 0, 0, 0);
  AppendHitRecord(object, mx, my, 0, OBJ_ARROW, 0, 0, 0, 0);
  AppendHitRecord(object, p1x, p1y, 64, OBJ_ARROW, 0, 0, 0, 0);
}

void DrawArcObject(ChartDoc*, HGLOBAL object) {
  if (CheckUserAbort()) return;
  ArcRecord r;
  {
    DataLock<ArcRecord> lock(PageObjGetData(object));
    if (!lock) return;
    r = *lock;
  }
  const ViewParams& v = r.view;
  const int cx = ClampToShort(v.originX), cy = ClampToShort(v.originY);
  // The box from the centre and the sizes (64 bits), and a square one on the
  // smaller side for a circle.
  const auto box = [&](int64_t w, int64_t h) {
    // y grows upward, so the top is the larger value: centre (100,100) with size 50 by 30 gives
    // left 75, top 115, right 125, bottom 85. The far sides are measured from the near ones, which
    // keeps an odd size whole.
    const int64_t l = cx - w / 2, t = cy + h / 2;
    return RECT{ClampToFar(l), ClampToFar(t), ClampToFar(l + w), ClampToFar(t - h)};
  };
  const RECT b = box(v.scaleX, v.scaleY);
  int left = b.left, top = b.top, right = b.right, bottom = b.bottom;
  // The start and end points are stored relative to the centre.
  const int x1 = ClampToShort(int64_t(cx) + r.startX), y1 = ClampToShort(int64_t(cy) + r.startY);
  const int x2 = ClampToShort(int64_t(cx) + r.endX), y2 = ClampToShort(int64_t(cy) + r.endY);
  const bool filled = (r.attrs.flags & SA_FILLED) != 0;
  switch (r.shape) {
    case 1: GfxPie(left, top, right, bottom, x1, y1, x2, y2); break;
    case 4: {
      const RECT square = v.scaleX <= v.scaleY ? box(v.scaleX, v.scaleX) : box(v.scaleY, v.scaleY);
      // Only the longer side changes: a size of 100 by 60 keeps top and bottom and draws left and
      // right in to 60 apart. The ellipse case then draws it.
      if (v.scaleX <= v.scaleY)
        top = square.top, bottom = square.bottom;
      else
        left = square.left, right = square.right;
    }
      [[fallthrough]];
    case 3: GfxEllipse(left, top, right, bottom); break;
    case 2: GfxChord(left, top, right, bottom, x1, y1, x2, y2); break;
    case 0:
      // A filled arc needs a closed area and is drawn as a chord; an unfilled one stays an open
      // path from start to end.
      if (filled) {
        GfxChord(left, top, right, bottom, x1, y1, x2, y2);
      } else {
        GfxNewPath();
        GfxMoveTo(x1, y1, 1);
        GfxArcTo(x2, y2, left, top, right, bottom);
        GfxStroke();
      }
      break;
    default: break;
  }
  // Taken after the switch, so a circle's handles sit on its square and not on the stored box.
  const int mx = (left + right) / 2, my = (top + bottom) / 2;
  const struct { int x, y, kind; } handles[8] = {
      {left, top, 3},     {mx, top, 2},    {right, top, 3},   {right, my, 1},
      {right, bottom, 3}, {mx, bottom, 2}, {left, bottom, 3}, {left, my, 1},
  };
  for (int i = 0; i < 8; ++i)
    AppendHitRecord(object, handles[i].x, handles[i].y, handles[i].kind, OBJ_ARC, 0, 0, i, 0);
}

// The value at t is ((cubic * t + quadratic) * t + linear) * t + p[0]. Points 0, 0, 30, 30 give
// linear 0, quadratic 90 and cubic -60, which makes 15 at t = 0.5.
void BezierCoefficients(const int32_t p[4], int32_t* cubic, int32_t* quadratic, int32_t* linear) {
  *linear = 3 * (p[1] - p[0]);
  *quadratic = 3 * (p[2] - 2 * p[1] + p[0]);
  *cubic = p[3] - p[0] + 3 * (p[1] - p[2]);
}

// n must be at least 2, since the step is 1 / (n - 1): 51 points step by 0.02. Computed
// coordinates are truncated toward zero.
void EvaluateBezier(const POINT control[4], POINT* out, int n) {
  const int32_t xs[4] = {control[0].x, control[1].x, control[2].x, control[3].x};
  const int32_t ys[4] = {control[0].y, control[1].y, control[2].y, control[3].y};
  int32_t cx, qx, lx, cy, qy, ly;
  BezierCoefficients(xs, &cx, &qx, &lx);
  BezierCoefficients(ys, &cy, &qy, &ly);
  out[0] = control[0];
  const double s = 1.0 / (n - 1);
  double t = s;
  for (int i = 1; i < n; ++i, t += s) {
    out[i].x = static_cast<int32_t>(((cx * t + qx) * t + lx) * t + xs[0]);
    out[i].y = static_cast<int32_t>(((cy * t + qy) * t + ly) * t + ys[0]);
  }
}

void DrawPolygonObject(ChartDoc*, HGLOBAL object) {
  if (CheckUserAbort()) return;
  POINT p[kPolygonMaxPoints];
  int count, shape;
  bool filled;
  {
    DataLock<PolygonRecord> r(PageObjGetData(object));
    if (!r) return;
    const int cx = ClampToShort(r->view.originX), cy = ClampToShort(r->view.originY);
    // A stored count past the record's points reads no further than they go.
    count = std::min<int>(r->count, kPolygonMaxPoints);
    // The slots past the count are filled too, because the Bezier case reads four points without
    // looking at the count.
    for (int i = 0; i < kPolygonMaxPoints; ++i)
      p[i] = {cx + ClampToShort(r->points[i].x), cy + ClampToShort(r->points[i].y)};
    shape = r->shape;
    filled = (r->attrs.flags & SA_FILLED) != 0;
  }
  // The curve is drawn as 50 straight pieces, but its handles sit on the four control points.
  if (shape == 0) {
    POINT curve[51];
    EvaluateBezier(p, curve, 51);
    Path(curve, 51);
    FillOrStroke(filled);
    for (int i = 0; i < 4; ++i) AppendHitRecord(object, p[i].x, p[i].y, 3, OBJ_POLYGON, 0, 0, i, 0);
    return;
  }
  // A single point makes no line; this also stops a zero or negative stored count before the path
  // is built.
  if ((shape != 1 && shape != 2) || count < 2) return;
  Path(p, count);
  // Shape 2 is closed and filled whatever its flag says; shape 1 only when the flag is set.
  FillOrStroke(shape == 2 || filled);
  for (int i = 0; i < count; ++i) AppendHitRecord(object, p[i].x, p[i].y, 3, OBJ_POLYGON, 0, 0, i, 0);
}

void RegisterDrawingObjects() {
  PageDrawers& d = AppPageDrawers();
  d.arrow = DrawArrowObject;
  d.arc = DrawArcObject;
  d.polygon = DrawPolygonObject;
  d.text = DrawTextObject;
}
