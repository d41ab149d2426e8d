// Ribbon curves: the series and point walks, the tops, side walls, end walls
// and floors, smoothed or straight, with labels, hits and legend entries.
#include "curves/Ribbons.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "curves/DeliverElement.h"
#include "curves/LineContext.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "curves/StatsRenderers.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/Path.h"
#include "gfx/SceneList.h"
#include "gfx/Smoothing.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr uint8_t kSidesOff = 0x01;  // set: the "Show sides" box is off
constexpr uint8_t kConnectionMask = 0x0F;
constexpr double kPercent = 0.01;
constexpr int kHitsPerSeries = 64;
constexpr int kAbortPollPoints = 100;
constexpr int kPiecePoints = 25;  // a smoothed piece holds at most this many
constexpr double kFloor = -0.5;
constexpr int16_t kNoExtents = 0;
constexpr SceneLight kRibbonLight{0.0, -0.84, -0.55, 0.1, 0.8, 0.0, 2};

// Asks for the attributes of the series as a whole (point -1), holding the curve record locked
// only for that query.
bool SeriesHidden(ChartDoc* doc, HGLOBAL curveData, int side, int series) {
  DataLock<CurveRecord> c(curveData);
  ElementAttrs a;
  GetElementAttrs(doc, c.get(), 0, series, -1, side, &a);
  return ElementAttrsHidden(a);
}

void Segment3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  GfxMoveTo3D(x1, y1, z1, kNoExtents);
  GfxLineTo3D(x2, y2, z2, kNoExtents);
}

// One wall's top line and floor line, stroked; with the start edge the
// vertical at the first point too.
void WallOutline(const double* x, double y, const double* z, int n, bool startEdge) {
  // The top and floor lines are separate subpaths, so no vertical is drawn at the far end. A wall
  // made of several pieces would otherwise show a line at each joint.
  GfxNewPath();
  GfxMoveTo3D(x[0], y, z[0], kNoExtents);
  for (int i = 1; i < n; ++i) GfxLineTo3D(x[i], y, z[i], kNoExtents);
  Segment3D(x[n - 1], y, kFloor, x[0], y, kFloor);
  GfxStroke();
  if (!startEdge) return;
  GfxNewPath();
  Segment3D(x[0], y, kFloor, x[0], y, z[0]);
  GfxStroke();
}

// One point of the ribbon in world units: its position along x, its height z, and the two y edges,
// sorted.
struct Edges {
  double x, z, yLow, yHigh;
};

// The piece's points for the smoothing window: the quadratic's segment `s`
// through the first three held points, or the cubic's middle one.
int SmoothPiece(const RibbonSeriesState& st, bool cubic, int s, const double* wx, const double* wz, double* outX,
                double* outZ) {
  const int n = st.steps;
  // The polynomial connection smooths x and z together as a curve in the plane; the others smooth
  // each coordinate by itself. In both cases `steps` is returned as the number of points in the
  // piece.
  if (st.context->connection == kConnectPolynomial) {
    if (cubic)
      SmoothWorldSegment(wx, wz, outX, outZ, s, n);
    else
      SmoothWorldSegmentQuad(wx, wz, outX, outZ, s, n);
  } else if (cubic) {
    SmoothValuesCubic(wx, outX, s, n);
    SmoothValuesCubic(wz, outZ, s, n);
  } else {
    SmoothValuesQuad(wx, outX, s, n);
    SmoothValuesQuad(wz, outZ, s, n);
  }
  return n;
}

struct PieceStyle {
  int fill, line;
  bool filled;
};

// Draws one piece in the pass: a top or the walls under it.
bool DrawPiece(RibbonSeriesState* st, const double* px, const double* pz, int n, const Edges& e, const PieceStyle& s,
               bool first, bool outline) {
  // A state carries either the tops or the walls flag. Only a top that could not be drawn reports
  // failure, which then ends the walk over the series.
  RibbonContext* c = st->context;
  if (st->flags & kStateTops)
    return DrawRibbonTop(c, px, e.yLow, e.yHigh, pz, n, s.fill, s.line, s.filled, st->flags & kStateSides, first,
                         outline) != 0;
  DrawRibbonSideWalls(c, px, e.yLow, e.yHigh, pz, n, s.filled, first);
  return true;
}

// Keeps the last points in a window and draws each interval once enough neighbours are known. For
// points P0 to P4, the third point draws P0-P1 with a quadratic, the fourth draws P1-P2 and the
// fifth P2-P3 with cubics, and the fifth then closes P3-P4 with a quadratic: four pieces for five
// points.
bool SmoothedPoint(RibbonSeriesState* st, const Edges& e, const PieceStyle& s, const ElementAttrs& attrs) {
  double px[2 * kPiecePoints], pz[2 * kPiecePoints];
  st->windowX[st->windowCount] = e.x;
  st->windowZ[st->windowCount] = e.z;
  ++st->windowCount;
  if (st->windowCount == 3) {
    const int n = SmoothPiece(*st, false, 0, st->windowX, st->windowZ, px, pz);
    if (!DrawPiece(st, px, pz, n, e, s, true, false)) return false;
  } else if (st->windowCount == 4) {
    const int n = SmoothPiece(*st, true, 1, st->windowX, st->windowZ, px, pz);
    if (!DrawPiece(st, px, pz, n, e, s, false, false)) return false;
    // Dropping the oldest point moves overlapping memory, hence memmove. Three points stay, ready
    // for the next cubic or the closing quadratic.
    std::memmove(st->windowX, st->windowX + 1, 3 * sizeof(double));
    std::memmove(st->windowZ, st->windowZ + 1, 3 * sizeof(double));
    st->windowCount = 3;
  }
  // `handled` is raised only after this call, so at the last point it equals pointCount - 1. The
  // count taken beforehand must therefore match the points really delivered.
  if (st->handled < st->pointCount - 1 || st->windowCount < 3) return true;
  const int n = SmoothPiece(*st, false, 1, st->windowX, st->windowZ, px, pz);
  if (!DrawPiece(st, px, pz, n, e, s, false, false)) return false;
  RibbonContext* c = st->context;
  // Smoothed tops are drawn without cross lines, so the edge across the ribbon's end is added
  // here. In the walls pass the end wall takes its place.
  if (st->flags & kStateTops) {
    GfxSelectLineStyle(DocGetLineStyle(c->frame->doc, attrs.attrs.lineStyle));
    GfxNewPath();
    Segment3D(e.x, e.yLow, e.z, e.x, e.yHigh, e.z);
    GfxStroke();
  } else {
    DrawRibbonEndWall(c, st->firstX, e.x, e.yLow, e.yHigh, e.z);
  }
  return true;
}

// Each point after the first draws the piece back to its predecessor, so n points give n - 1
// pieces. The second point draws the first piece, which carries the start edge.
bool StraightPoint(RibbonSeriesState* st, const Edges& e, const PieceStyle& s) {
  if (st->handled >= 1) {
    const double px[2] = {st->previousX, e.x}, pz[2] = {st->previousZ, e.z};
    if (!DrawPiece(st, px, pz, 2, e, s, st->handled == 1, true)) return false;
  }
  if ((st->flags & kStateWalls) && st->handled >= st->pointCount - 1)
    DrawRibbonEndWall(st->context, st->firstX, e.x, e.yLow, e.yHigh, e.z);
  return true;
}

void DrawRibbonLabel(const RibbonSeriesState& st, const RibbonPoint& pt, const ElementAttrs& a, const Edges& e) {
  const RibbonContext& c = *st.context;
  if (!(pt.flags & kRibbonLabelText) || !(a.labelByte & kLabelTextMask) || !c.label) return;
  // The share of the point among the visible series at its index.
  double sum = 0.0;
  const RendererFrame& f = *c.frame;
  RoleVariable values;
  {
    DataLock<CurveRecord> r(f.data->curveData);
    values = FindRoleVariable(f.doc, SideRoles(r.get(), f.side), kRoleZ);
  }
  values.SumAcross(f.data->curveData, f.side, values.series - 1, pt.pointIndex, &sum);
  // A value of 30 where the visible series add up to 120 gives 25 percent. A zero sum would divide
  // by zero, so 100 is used.
  const double percent = sum != 0.0 ? 100.0 * pt.z / sum : 100.0;
  BarContext bc{};
  bc.curve = f.curve;
  bc.label = c.label;
  ShowBarLabel(bc, a, pt.labelText, pt.z, percent, e.x, (e.yLow + e.yHigh) * 0.5, e.z, kAnchorCentre, kAnchorAbove);
}

}  // namespace

int16_t ForEachRibbonSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden, bool reverse,
                            RibbonSeriesFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  RoleVariable values, legend;
  if (!FindSideRoles(doc, curveData, side, {{&values, kRoleZ}, {&legend, kRoleLegendLabels}})) return 0;
  const int count = values.var ? values.series : 0;
  RibbonSeries rs;
  std::memset(&rs, 0, sizeof rs);
  int16_t result = 0;
  for (int i = 0; i < count; ++i) {
    if (CheckUserAbort()) return 0;
    // With 4 series the reverse order is 3, 2, 1, 0; the number passed on is still the real series
    // number.
    const int s = reverse ? count - 1 - i : i;
    if (!includeHidden && SeriesHidden(doc, curveData, side, s)) continue;
    rs.series = static_cast<int16_t>(s);
    // One record serves all series, so the flag and text are reset each time, while `delivered`
    // goes on counting the series handed over and leaves out hidden ones.
    rs.flags = 0;
    rs.legendText[0] = 0;
    if (legend.sheet && s < legend.series && legend.Text(s, 0, rs.legendText, sizeof rs.legendText))
      rs.flags |= kSeriesLegendText;
    if (!DeliverElement(callback, &rs, context, &result)) return 0;
    ++rs.delivered;
  }
  return result;
}

namespace {

// The walk; `labels` reads the label texts (only for a pass that may show
// them).
int32_t WalkRibbonPoints(ChartDoc* doc, HGLOBAL curveData, int side, int series, bool reverse, bool labels,
                         RibbonPointFn callback, void* context) {
  // DrawRibbonSeries runs this without a callback to count the points and again to draw them. Both
  // runs must skip the same points, or the drawing would miss the last one and its end wall.
  if (CheckUserAbort()) return 0;
  RoleVariable values, texts;
  if (!FindSideRoles(doc, curveData, side, {{&values, kRoleZ}, {&texts, kRoleDataLabels}})) return 0;
  const int32_t count = values.var ? values.points : 0;
  const int seriesCount = values.var ? values.series : 0;
  RibbonPoint pt;
  std::memset(&pt, 0, sizeof pt);
  pt.flags = kRibbonPointAlways;
  int32_t result = 0;
  for (int s = 0; s < seriesCount; ++s) {
    if (CheckUserAbort()) return 0;
    if ((series != -1 && series != s) || SeriesHidden(doc, curveData, side, s)) continue;
    pt.series = static_cast<int16_t>(s);
    pt.ordinal = 0;
    for (int32_t p = 0; p < count; ++p) {
      const int32_t index = reverse ? count - 1 - p : p;
      // Hidden points and cells without a number are skipped, and `ordinal` does not count them.
      // With index 2 missing, index 3 gets ordinal 2, and the ribbon runs straight from 1 to 3.
      if (DataElementHidden(curveData, s, index, side) || !values.Number(s, index, &pt.z)) continue;
      pt.pointIndex = index;
      // A ribbon runs along x by point index and sits on the y axis at its series number; only z
      // comes from the data.
      pt.x = index;
      pt.y = s;
      pt.flags = kRibbonPointAlways;
      pt.labelText[0] = 0;
      if (labels && texts.sheet && texts.Covers(s, index) && texts.Text(s, index, pt.labelText, sizeof pt.labelText))
        pt.flags |= kRibbonLabelText;
      if (!DeliverElement(callback, &pt, context, &result)) return 0;
      ++pt.ordinal;
    }
    ++pt.seriesDone;
  }
  return result;
}

}  // namespace

int32_t ForEachRibbonPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, bool reverse, RibbonPointFn callback,
                           void* context) {
  return WalkRibbonPoints(doc, curveData, side, series, reverse, true, callback, context);
}

// Draws whatever the state's flags ask for at one point, then remembers the point for the next
// piece. Returning 0 ends the walk over the series.
int32_t DrawRibbonPoint(RibbonPoint* pt, void* state) {
  auto* st = static_cast<RibbonSeriesState*>(state);
  if (!pt || !st || !st->context) return 0;
  if (pt->ordinal % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  RibbonContext& c = *st->context;
  RendererFrame& f = *c.frame;
  double a[3], b[3];
  // The two edges lie half a width either side of the series number: with width 0.8, series 2
  // covers 1.6 to 2.4. They are sorted afterwards, because the y axis may run the other way.
  FrameMapPoint(f, pt->x, pt->y - c.width / 2, pt->z, a, nullptr);
  FrameMapPoint(f, pt->x, pt->y + c.width / 2, pt->z, b, nullptr);
  Edges e{a[0], a[2], std::min(a[1], b[1]), std::max(a[1], b[1])};
  // The edges depend on the series, so a ribbon wholly outside the y range is given up at its
  // first point. One that just touches the boundary counts as outside.
  if (e.yHigh <= -0.5 || e.yLow >= 0.5) return 0;
  // Heights beyond the plot box are flattened onto its top or floor, and walls built from them
  // stay within the box in z.
  e.z = std::clamp(e.z, -0.5, 0.5);
  if (st->handled == 0) st->firstX = e.x;
  ElementAttrs attrs;
  FrameElementAttrs(f, 0, pt->series, pt->pointIndex, &attrs);
  FrameApplyAttrs(f, attrs.attrs);
  const PieceStyle style{attrs.attrs.fillStyle, attrs.attrs.lineStyle, (attrs.attrs.flags & SA_FILLED) != 0};
  if (st->flags & (kStateTops | kStateWalls)) {
    const bool ok = (st->flags & kStateSmooth) ? SmoothedPoint(st, e, style, attrs) : StraightPoint(st, e, style);
    if (!ok) return 0;
  }
  // Both edges get a hit record, so a chosen point can be picked on either side of the ribbon.
  if ((st->flags & kStateHits) && st->handled % st->hitStep == 0)
    for (double y : {e.yLow, e.yHigh})
      AddHitPoint(f.curveObject, e.x, y, e.z, kBarHitKind, kBarHitSubKind, f.side, 0, pt->series, pt->pointIndex);
  if (st->flags & kStateLabels) DrawRibbonLabel(*st, *pt, attrs, e);
  // Updated only after drawing, since StraightPoint still needs the previous point, and `handled`
  // must be the number of points before this one.
  st->previousX = e.x;
  st->previousZ = e.z;
  ++st->handled;
  return 1;
}

// Draws one series in up to two walks: tops, labels and hits first, then the walls.
int16_t DrawRibbonSeries(RibbonSeries* series, void* context) {
  auto* c = static_cast<RibbonContext*>(context);
  if (!series || !c) return 0;
  RendererFrame& f = *c->frame;
  const HGLOBAL kindData = f.data->curveData;
  const bool reverse = c->flags & kRibbonReversePoints;
  RibbonSeriesState st{};
  st.context = c;
  st.pointCount = WalkRibbonPoints(f.doc, kindData, f.side, series->series, reverse, false, nullptr, nullptr);
  if (c->flags & kRibbonSides) st.flags |= kStateSides;
  const bool smooth = c->connection == kConnectDoublePolynomial || c->connection == kConnectPolynomial ||
                      c->connection == kConnectSmoothed;
  // Smoothing needs at least three points for its first quadratic, so shorter series are joined by
  // straight pieces, as they are during a capture.
  if (smooth && st.pointCount > 2 && !AppDrawContext().capture) {
    st.flags |= kStateSmooth;
    st.steps = static_cast<int16_t>(SmoothingSteps(st.pointCount));
  }
  // Rounds up to keep at most 64 points with hits: 200 points give (200 + 63) / 64 = 4, so every
  // fourth point is recorded. The minimum of 1 keeps the modulo valid for an empty series.
  st.hitStep = std::max(1, (st.pointCount + kHitsPerSeries - 1) / kHitsPerSeries);
  const uint16_t keep = kStateSides | kStateSmooth;
  // Context bits are copied straight into the state and tested there under the kState names, so
  // the tops, labels and hits bits must have the same values in both sets.
  st.flags = static_cast<uint16_t>((st.flags & keep) | (c->flags & (kRibbonTops | kRibbonLabels | kRibbonHits)));
  const bool labels = (st.flags & kStateLabels) && SideMayShowLabels(f.curve, f.side);
  WalkRibbonPoints(f.doc, kindData, f.side, series->series, reverse, labels, DrawRibbonPoint, &st);
  if (c->flags & kRibbonWalls) {
    // The walls walk starts from a fresh count and an empty window, or its first point would pass
    // for the last. Dropping the label and hit bits keeps them from being issued twice.
    st.flags = static_cast<uint16_t>((st.flags & keep) | kStateWalls);
    st.handled = 0;
    st.windowCount = 0;
    WalkRibbonPoints(f.doc, kindData, f.side, series->series, reverse, false, DrawRibbonPoint, &st);
  }
  // The label pass of DrawRibbonCurve leaves the legend bit out, so each series is entered only
  // once.
  if ((c->flags & kRibbonLegend) && (series->flags & kSeriesLegendText)) {
    ElementAttrs attrs;
    FrameElementAttrs(f, 0, series->series, -1, &attrs);
    AddLegendEntry(f.doc, attrs, (c->flags & kRibbonSides) ? LegendKind::Fill : LegendKind::Line, series->legendText);
  }
  return 1;
}

int DrawRibbonTop(RibbonContext* c, const double* x, double yLow, double yHigh, const double* z, int n, int fillStyle,
                  int lineStyle, bool filled, bool showSides, bool firstPiece, bool outline) {
  if (n < 2) return 1;
  if (yLow > yHigh) std::swap(yLow, yHigh);
  // Back faces are dropped only when filled walls close the ribbon. An open ribbon must show its
  // underside too.
  const int cull = filled && showSides ? 1 : 0;
  for (int i = 1; i < n; ++i) {
    int a = i - 1, b = i;
    // Corners are taken in order of rising x, so the face turns the same way when the points are
    // walked in reverse and the culling stays right.
    if (x[a] > x[b]) std::swap(a, b);
    const double face[12] = {x[a], yLow, z[a], x[a], yHigh, z[a], x[b], yHigh, z[b], x[b], yLow, z[b]};
    if (!SceneDrawPolygonNow(face, 4, fillStyle, outline ? lineStyle : -1, filled, cull, c->scene)) return 0;
    // With `outline` the polygon strokes its own border. Without it only the two long edges are
    // drawn, so the short steps of a smoothed piece leave no lines across the ribbon.
    if (outline) continue;
    GfxSelectLineStyle(DocGetLineStyle(c->frame->doc, lineStyle));
    GfxNewPath();
    Segment3D(x[i - 1], yLow, z[i - 1], x[i], yLow, z[i]);
    Segment3D(x[i - 1], yHigh, z[i - 1], x[i], yHigh, z[i]);
    if (i == 1 && firstPiece) Segment3D(x[0], yLow, z[0], x[0], yHigh, z[0]);
    GfxStroke();
  }
  return 1;
}

int DrawRibbonSideWalls(RibbonContext*, const double* x, double yLow, double yHigh, const double* z, int n, bool filled,
                        bool startEdge) {
  if (n < 2) return 1;
  double A = yLow, B = yHigh;
  if (filled) {
    int a = 0, b = 1;
    if (x[a] > x[b]) std::swap(a, b);
    // Both walls are tested with the same corner order although they face opposite ways: true at
    // yLow means the low wall is seen, false at yHigh means the high one is. False at yLow and
    // true at yHigh means neither, so nothing is drawn.
    auto facing = [&](double y) {
      return IsFaceFrontFacing(x[a], y, std::min(z[a], kFloor), x[b], y, std::min(z[b], kFloor), x[a], y,
                               std::max(z[a], kFloor));
    };
    if (!facing(yLow)) {
      if (facing(yHigh)) return 1;
      A = yHigh, B = yLow;
    }
    // The pen is off during the fill, or every piece would show its vertical ends. WallOutline
    // then strokes just the wanted lines with the old pen.
    const uint8_t pen = GfxSetPenStyle(kNoLine);
    GfxNewPath();
    GfxMoveTo3D(x[0], A, z[0], kNoExtents);
    for (int i = 1; i < n; ++i) GfxLineTo3D(x[i], A, z[i], kNoExtents);
    GfxLineTo3D(x[n - 1], A, kFloor, kNoExtents);
    GfxLineTo3D(x[0], A, kFloor, kNoExtents);
    GfxClosePath();
    GfxFill();
    GfxSetPenStyle(pen);
  } else {
    // An unfilled ribbon hides nothing, so both walls are outlined.
    WallOutline(x, B, z, n, startEdge);
  }
  WallOutline(x, A, z, n, startEdge);
  return 1;
}

int DrawRibbonEndWall(RibbonContext*, double firstX, double x, double yLow, double yHigh, double z) {
  GfxNewPath();
  GfxMoveTo3D(x, yLow, kFloor, kNoExtents);
  GfxLineTo3D(x, yLow, z, kNoExtents);
  GfxLineTo3D(x, yHigh, z, kNoExtents);
  GfxLineTo3D(x, yHigh, kFloor, kNoExtents);
  GfxClosePath();
  GfxFillStroke();
  // Sorting the x values makes the test independent of the walking direction. The floor, from the
  // first point to this one, is drawn only if it faces the viewer.
  const double lo = std::min(x, firstX), hi = std::max(x, firstX);
  if (!IsFaceFrontFacing(lo, yHigh, kFloor, hi, yHigh, kFloor, lo, yLow, kFloor)) return 1;
  GfxNewPath();
  GfxMoveTo3D(x, yLow, kFloor, kNoExtents);
  GfxLineTo3D(firstX, yLow, kFloor, kNoExtents);
  GfxLineTo3D(firstX, yHigh, kFloor, kNoExtents);
  GfxLineTo3D(x, yHigh, kFloor, kNoExtents);
  GfxClosePath();
  GfxFillStroke();
  return 1;
}

// Goes over the series twice, first for tops, walls, hits and legend entries, then for labels, so
// that no later ribbon covers a label.
void DrawRibbonCurve(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  RendererFrame f;
  // No counter is passed because the series are walked by ForEachRibbonSeries, so the frame's
  // series count stays 0 here.
  if (BeginRendererFrame(context, side, kFrameNoStatus | kFrameNoColorMap, nullptr, &f)) {
    SceneList scene;
    SceneListInit(&f.pools, &scene);
    RibbonContext c{};
    c.frame = &f;
    c.label = &label;
    c.scene = &scene;
    c.connection = static_cast<int16_t>(f.curve->lineMode & kConnectionMask);
    // The stored width is a percentage of the spacing between series: 80 becomes 0.8, leaving a
    // gap of 0.2.
    c.width = f.curve->symbolWidth * kPercent;
    if (!(f.curve->styleOptions & kSidesOff)) c.flags |= kRibbonSides;
    SceneSetLight(kRibbonLight, &scene);
    AddBoxToExtents(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5);
    // A larger depth is nearer the viewer: the far points and series go first.
    const int16_t d0 = FrameDataPointDepth(f, 0, 0, 0);
    // If index 1 has a smaller depth than index 0, it lies farther away, so the points are walked
    // from the last to the first. The series order is settled the same way along y.
    if (FrameDataPointDepth(f, 1, 0, 0) < d0) c.flags |= kRibbonReversePoints;
    const bool reverseSeries = FrameDataPointDepth(f, 0, 1, 0) < d0;
    const uint16_t keep = kRibbonSides | kRibbonReversePoints;
    c.flags = static_cast<uint16_t>((c.flags & keep) | kRibbonTops | kRibbonHits | kRibbonLegend |
                                    ((c.flags & kRibbonSides) ? kRibbonWalls : 0));
    ForEachRibbonSeries(f.doc, f.data->curveData, side, false, reverseSeries, DrawRibbonSeries, &c);
    // The label pass draws labels alone: without labels to show it is left out.
    c.flags = static_cast<uint16_t>((c.flags & keep) | kRibbonLabels);
    if (SideMayShowLabels(f.curve, side))
      ForEachRibbonSeries(f.doc, f.data->curveData, side, false, reverseSeries, DrawRibbonSeries, &c);
    SceneListFree(&scene);
    EndRendererFrame(&f);
  }
  // The text block is set up before the frame, so it is destroyed even when there was no data to
  // draw.
  DestroyTextBlock(&label);
}
