// Contour lines: each series of the matrix layout one line at one level,
// drawn in the major or minor line style, with its level written at its
// middle; on 3-D graphs flat at their level, on the floor or on the top.
#include "curves/Contours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "curves/LineContext.h"
#include "curves/LineFamily.h"
#include "curves/MatrixPoints.h"
#include "curves/SurfaceDraw.h"
#include "gfx/DashMasks.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "gfx/Smoothing.h"
#include "gfx/StyleRecords.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Resources.h"

namespace {

constexpr int kContours3D = 28;
// Bits of the curve's displayByte. The label bits are tested separately for major and minor lines,
// so either kind can be labelled without the other.
constexpr uint8_t kIndexColors = 0x01, kIndexStyles = 0x02, kIndexWeights = 0x04, kAtBottom = 0x08, kAtTop = 0x10,
                  kLabelMajor = 0x20, kShowSurface = 0x40, kLabelMinor = 0x80;
// Bits of the curve's contourLabels, a different field from the displayByte bits above.
constexpr uint8_t kFlatLabels = 0x01, kRotateLabels = 0x02, kNoLegend = 0x04;
constexpr uint8_t kDashModeMask = 0x20;
constexpr int kDashPeriod = 8;
constexpr int kLabelPart = 1;
constexpr int kPieceSteps = 50;
// Indexes into the 50 points of a smoothed piece: 12 lies about a quarter of the way through them,
// 24 about halfway.
constexpr int kQuadAnchor = 12, kCubicAnchor = 24;
constexpr int kLegendTextChars = 40;
constexpr uint8_t kProjectFloor = 3, kProjectTop = 4;

// Starts from the line style of the curve as a whole, changes a copy of its record as the index
// options ask, and adds the copy to the document's pool. The style itself stays untouched. Without
// a style or a pool, and when the pool refuses the record, the curve's own index comes back, so
// major and minor lines then look alike.
int LevelStyle(ChartDoc* doc, const CurveRecord* curve, int side, bool major) {
  ElementAttrs a;
  GetElementAttrs(doc, curve, 0, -1, -1, side, &a);
  const LineStyle* style = DocGetLineStyle(doc, a.attrs.lineStyle);
  if (!style || !doc->lineStyles) return a.attrs.lineStyle;
  LineStyleRecord r{};
  LineStyleToRecord(&r, style);
  const uint8_t options = curve->displayByte;
  if (options & kIndexStyles) {
    r.dashMask = ExpandDashMask(DashMaskForPenStyle(major ? PS_SOLID : PS_DASH), kDashPeriod);
    // Both bits of 0x60 are cleared before the mask mode is set, so no earlier dash mode survives
    // next to the new mask.
    r.bits = static_cast<uint16_t>((r.bits & ~0x60) | kDashModeMask);
  }
  // Doubling is done in int and capped: 40000 becomes 65535 instead of wrapping to 14464.
  if (major && (options & kIndexWeights)) r.width = static_cast<uint16_t>(std::min(2 * r.width, 65535));
  if (!major && (options & kIndexColors)) r.color = a.attrs.secondColor;
  const int index = LineStylePoolAddRecord(r, doc->lineStyles.get());
  return index < 0 ? a.attrs.lineStyle : index;
}

// Lives through the whole curve, while the window fields are set afresh by DrawContourLabel at the
// start of a line. The window holds mapped device points, at most four.
struct ContourContext {
  LineCurveContext line;
  CTextBlock* block;
  bool smooth;
  int32_t middle;  // m: where the label window starts
  int16_t target;  // points the window takes
  int16_t count;
  POINT window[4];
};

// The anchor and direction of a window of n points.
void WindowAnchor(const ContourContext& c, POINT* anchor, double* dx, double* dy, bool* direction) {
  const POINT* w = c.window;
  *direction = c.count > 1;
  POINT piece[kPieceSteps];
  switch (c.count) {
    case 1: *anchor = w[0]; return;
    case 2:
    case 3:
      if (c.count == 3 && c.smooth) {
        SmoothSegmentQuad(w, piece, 0, kPieceSteps);
        *anchor = piece[kQuadAnchor];
      } else {
        *anchor = {(w[0].x + w[1].x) / 2, (w[0].y + w[1].y) / 2};
      }
      *dx = w[1].x - w[0].x, *dy = w[1].y - w[0].y;
      return;
    default:
      if (c.smooth) {
        SmoothSegmentCubic(w, piece, 1, kPieceSteps);
        *anchor = piece[kCubicAnchor];
      } else {
        *anchor = {(w[1].x + w[2].x) / 2, (w[1].y + w[2].y) / 2};
      }
      *dx = w[2].x - w[1].x, *dy = w[2].y - w[1].y;
      return;
  }
}

// The label lies in the plane of the view: its baseline along the line
// (with rotation) or along x, its height the text's.
void PlaceInView(ContourContext& c, POINT anchor, double dx, double dy, bool rotate) {
  int32_t size[2] = {0, 0};
  MeasureTextBlock(AppDrawContext().outputDC, size, c.block);
  const double w = size[0], h = size[1];
  double o[3];
  GfxUnprojectPoint(anchor.x, anchor.y, 0, &o[0], &o[1], &o[2]);
  double p[9] = {o[0], o[1], o[2]};
  // An empty text measures no width, and h / w below would divide by zero.
  if (rotate && w != 0) {
    const double len = std::hypot(dx, dy);
    double q[3];
    // Steps one text width along the line: for w = 40 and a direction of (3, 4) the length is 5,
    // so the end lies at the anchor plus (24, 32).
    GfxUnprojectPoint(static_cast<int>(anchor.x + w / len * dx), static_cast<int>(anchor.y + w / len * dy), 0, &q[0],
                      &q[1], &q[2]);
    const double ux = q[0] - o[0], uy = q[1] - o[1];
    p[3] = ux, p[4] = uy, p[5] = 0;
    // The height vector is the baseline turned by a right angle and scaled by h / w: a baseline of
    // (2, 0) with w = 40 and h = 10 gives (0, 0.5).
    p[6] = -uy * h / w, p[7] = ux * h / w, p[8] = 0;
  } else {
    const ViewParams& v = c.line.frame->graph->view;
    p[3] = w / (v.scaleX ? v.scaleX : 1), p[4] = 0, p[5] = 0;
    p[6] = 0, p[7] = h / (v.scaleY ? v.scaleY : 1), p[8] = 0;
  }
  ViewTransform& view = AppView();
  // flatLabels belongs to the shared view, so it is cleared only for this one call and then put
  // back for later text.
  const int16_t flat = view.flatLabels;
  view.flatLabels = 0;
  SetTextBlockPosition3D(p, c.block);
  view.flatLabels = flat;
}

void Legend(RendererFrame& f, int majorStyle, int minorStyle) {
  if (f.shading) {
    // When both sides are drawn, only side 0 adds the colour levels, so they don't appear twice.
    // Side 1 adds them when the source isn't shown. kNoLegend has no say here, as it is tested
    // only after this branch.
    if (f.side == 0 || !CurveShowsSource(f.curve)) AddColorMapLegendEntries(f.doc, &f.curve->attrs, &f.colorMap);
    return;
  }
  if (f.curve->contourLabels & kNoLegend) return;
  ElementAttrs a;
  FrameElementAttrs(f, 0, -1, -1, &a);
  const struct {
    int style;
    UINT text;
  } entries[2] = {{majorStyle, IDS_MAJOR_LEVEL}, {minorStyle, IDS_MINOR_LEVEL}};
  for (const auto& e : entries) {
    // Starts empty, so a string that fails to load leaves an empty text rather than stray
    // characters.
    char text[kLegendTextChars + 1] = "";
    LoadString(HINSTANCE(), e.text, text, sizeof text);
    a.attrs.lineStyle = static_cast<uint8_t>(e.style);
    AddLegendEntry(f.doc, a, LegendKind::Line, text);
  }
}

// Looks for an override of the whole series (point -1) that really sets the line style. On false
// *index is left alone, so the caller can pass in its default and ignore the result.
bool LineStyleOverridden(const RendererFrame& f, int series, int* index) {
  int slot = 0;
  if (!FindElementOverride(f.curve, 0, series, -1, f.side, &slot)) return false;
  const CElementOverride* o = OverrideAt(CurveOverrideList(f.curve), slot);
  if (!o || !(o->record.attrs.mask & kAttrLineStyle)) return false;
  *index = o->record.attrs.lineStyle;
  return true;
}

}  // namespace

// Not a plain lookup: LevelStyle may add a record to the pool. Without a curve the index is 0.
int ContourMajorLineStyle(ChartDoc* doc, const CurveRecord* curve, int side) {
  return curve ? LevelStyle(doc, curve, side, true) : 0;
}

int ContourMinorLineStyle(ChartDoc* doc, const CurveRecord* curve, int side) {
  return curve ? LevelStyle(doc, curve, side, false) : 0;
}

// Called for the points of one line in order. It skips to the window around the middle, gathers up
// to four mapped points, and places the label when the last one arrives. The pass must start with
// line.counter at 0, because that is what triggers the setup.
int32_t DrawContourLabel(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<ContourContext*>(context);
  LineCurveContext& line = c->line;
  RendererFrame& f = *line.frame;
  if (line.counter == 0) {
    if (AppDrawContext().capture) return 0;
    c->smooth =
        line.connection >= kConnectDoublePolynomial && line.connection <= kConnectSmoothed && line.seriesPoints > 2;
    // With 10 points the window starts at 3 and takes 4 points, 3 to 6, so the label falls between
    // points 4 and 5. With 2 points it starts at 0 and takes both.
    c->middle = std::max<int32_t>(line.seriesPoints / 2 - 2, 0);
    c->count = 0;
  }
  const int32_t k = line.counter++;
  if (k < c->middle) return 1;
  if (k == c->middle) {
    c->count = 0;
    c->target = static_cast<int16_t>(std::min(c->middle + 3, line.seriesPoints - 1) - c->middle + 1);
  }
  PassPoint p;
  MapPassPoint(line, *point, &p);
  if (c->count < 4) c->window[c->count++] = p.device;
  if (c->count < c->target) return 1;
  // p is still the last point of the window here, so that point decides whether the label is
  // drawn, not the anchor.
  if (!c->block || !PointInPlot(line, p.world)) return 0;
  POINT anchor;
  double dx = 0, dy = 0;
  bool direction;
  WindowAnchor(*c, &anchor, &dx, &dy, &direction);
  // Two equal window points give no direction: the label stays flat.
  if (direction && dx == 0 && dy == 0) direction = false;
  ElementAttrs a;
  FrameElementAttrs(f, kLabelPart, point->series, point->pointIndex, &a);
  ResetTextBlock(c->block);
  SetNumberLabelText(&a.attrs, point->z, c->block);
  SetTextBlockPlacement(kAnchorCentre, kAnchorMiddle, 0, c->block);
  const bool rotate = (f.curve->contourLabels & kRotateLabels) != 0;
  if ((f.curve->contourLabels & kFlatLabels) || !direction) {
    SetTextBlockPosition(anchor.x, anchor.y, c->block);
    // atan(1) is 45 degrees, so the angle comes out in tenths of a degree: dx = dy > 0 gives 450.
    if (rotate && direction) SetTextBlockAngle(static_cast<int>(std::atan2(dy, dx) / std::atan(1.0) * 450), c->block);
  } else {
    PlaceInView(*c, anchor, dx, dy, rotate);
  }
  LayoutTextBlock(AppDrawContext().outputDC, c->block);
  AddTextBlockExtents(c->block);
  if (line.passFlags & kPassHits) AddTextBlockHits(f.side, kLabelPart, point->series, point->pointIndex, c->block);
  return 0;
}

// Walks the series once. For each visible one it finds the level, chooses the major or minor
// style, and makes separate passes for the stroke, the level label, the point labels and the
// symbols. An abort only leaves the loop, so the text block and the frame are still released.
void DrawContourCurve(HGLOBAL context, int side) {
  RendererFrame frame;
  if (!BeginRendererFrame(context, side, kFrameFlat | kFrameNoStatus, ForEachMatrixSeries, &frame)) return;
  const uint8_t options = frame.curve->displayByte;
  // A stored count below 0 would divide by zero: no minor levels.
  const int sublevels = std::max<int>(frame.curve->displayWord, 0);
  const bool is3D = CurveGetKind(frame.data->curveData, frame.side) == kContours3D;
  CTextBlock block;
  InitTextBlock(frame.curveObject, &block);
  ContourContext c{};
  StartLineFamily(&frame, &c.line);
  c.block = &block;
  const int majorStyle = ContourMajorLineStyle(frame.doc, frame.curve, side);
  const int minorStyle = ContourMinorLineStyle(frame.doc, frame.curve, side);
  const uint8_t flags = ((frame.curve->lineMode & kLineModeClosed) ? kPassClosed : 0) | (is3D ? kPass3D : 0) |
                        (frame.shading ? kPassShading : 0);
  double level = 0;
  int64_t counter = 0;
  bool first = true;
  for (int32_t s = 0; s < frame.seriesCount; ++s) {
    if (CheckUserAbort()) break;
    ElementAttrs a;
    FrameElementAttrs(frame, 0, s, -1, &a);
    CurvePoint start;
    if (ElementAttrsHidden(a) || !GetMatrixPoint(frame.data, s, 0, &start)) continue;
    const double z = (start.flags & kPointFromZ) ? start.z : 0.0;
    // The counter moves only when the level differs from that of the series before, so
    // neighbouring lines at one level share a style. With 2 sublevels, levels 10, 20, 30, 40 count
    // 0 to 3, and 10 and 40 are major. Hidden or empty series were skipped above and don't count.
    if (first || z != level) counter += first ? 0 : 1, level = z, first = false;
    const bool major = counter % (sublevels + 1) == 0;
    int style = major ? majorStyle : minorStyle;
    // A line style set on this series wins over the major or minor one.
    LineStyleOverridden(frame, s, &style);
    GfxSelectLineStyle(DocGetLineStyle(frame.doc, style));
    // Without a callback the walk only counts the points; DrawContourLabel needs that count to
    // find the middle.
    const int32_t points = ForEachMatrixPoint(frame.data, s, nullptr, nullptr);
    BeginPlotAreaClip(frame.mapping);
    StartLinePass(&c.line, flags | kPassHits, points);
    ForEachMatrixPoint(frame.data, s, StrokeLinePoint, &c.line);
    EndPlotAreaClip();
    if ((major && (options & kLabelMajor)) || (!major && (options & kLabelMinor))) {
      // A fresh pass, since the stroke has already walked these points and the label must count
      // from the first again.
      StartLinePass(&c.line, flags | kPassHits, points);
      ForEachMatrixPoint(frame.data, s, DrawContourLabel, &c);
    }
    if (a.labelByte & kLabelTextMask) {
      FrameApplyAttrs(frame, a.attrs);
      LineFamilyLabels(&frame, ForEachMatrixPoint, s);
    }
    SymbolClass kind;
    int shape, font;
    if (frame.curve->symbolIncrement >= 1 && SymbolOf(a, &kind, &shape, &font)) {
      FrameApplyAttrs(frame, a.attrs);
      StartLinePass(&c.line, flags, points);
      ForEachMatrixPoint(frame.data, s, DrawPointSymbol, &c.line);
    }
  }
  Legend(frame, majorStyle, minorStyle);
  DestroyTextBlock(&block);
  EndRendererFrame(&frame);
}

// Draws the contours with the curve's projection switched for the time of the call, and the source
// surface before or after them.
void DrawContoursOnSurface(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context);
  uint8_t options = 0, projection = 0;
  {
    // The fields are copied out so that the lock is released before any drawing starts.
    DataLock<CurveRecord> c(PageObjGetData(curveObject));
    if (!c) return;
    options = c->displayByte;
    projection = c->axisProjection;
  }
  const bool surface = side == 1 && (options & kShowSurface);
  const bool bottom = options & kAtBottom, top = options & kAtTop;
  // Contours on the floor go first and the surface is drawn over them at the end; otherwise the
  // surface comes first and the lines lie on it.
  if (surface && !bottom) DrawSurface(context, 0);
  if (top) {
    ChartDoc* doc = CurveContextDoc(context);
    DataLock<GraphRecord> g(PageObjGetData(CurveContextGraph(context)));
    if (g) {
      GfxSelectLineStyle(DocGetLineStyle(doc, g->attrs.lineStyle));
      GfxSetPenStyle(0);
      const CurveMapping m{g.get(), nullptr, {}};
      BeginPlotAreaClip(m);
      GfxNewPath();
      // Outlines the top face of the plot cube, the square from -0.5 to 0.5 at z = 0.5.
      GfxMoveTo3D(-0.5, -0.5, 0.5, 1);
      GfxLineTo3D(0.5, -0.5, 0.5, 1);
      GfxLineTo3D(0.5, 0.5, 0.5, 1);
      GfxLineTo3D(-0.5, 0.5, 0.5, 1);
      GfxClosePath();
      GfxStroke();
      EndPlotAreaClip();
    }
  }
  {
    DataLock<CurveRecord> c(PageObjGetData(curveObject));
    // DrawContourCurve reads the record itself, so the projection is passed through it. The floor
    // wins when both bits are set.
    c->axisProjection = bottom ? kProjectFloor : top ? kProjectTop : 0;
  }
  DrawContourCurve(context, side);
  {
    DataLock<CurveRecord> c(PageObjGetData(curveObject));
    // Puts the stored projection back, or the temporary one would remain in the curve's record.
    if (c) c->axisProjection = projection;
  }
  if (surface && bottom) DrawSurface(context, 0);
}
