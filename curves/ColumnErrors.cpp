// Column-error bars: columns from 0 to each value with an error stem and a
// whisker, labelled with the value's share of its series.
#include <algorithm>
#include <cstring>

#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "curves/CurveLegend.h"
#include "curves/DeliverElement.h"
#include "curves/ErrorBars.h"
#include "curves/ExtentsOutput.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kAbortPollPoints = 100;
constexpr double kPercent = 0.01;
// Element numbers of the two parts: they select the attributes to look up and are stored as the
// index of a hit point.
constexpr int kPartColumn = 0, kPartError = 1;

struct ColumnRoles {
  RoleVariable values, errors, labels;
  int16_t valueSeries = 1, errorSeries = 1, labelSeries = 1;
};

bool ReadColumnRoles(ChartDoc* doc, HGLOBAL curveData, int side, ColumnRoles* r) {
  DataLock<CurveRecord> c(curveData);
  if (!FindSideRoles(doc, c.get(), side,
                     {{&r->values, kRoleY}, {&r->errors, kRoleErrorValues}, {&r->labels, kRoleDataLabels}}))
    return false;
  // Each count falls back when its variable is missing: errors to the number of value series,
  // values and labels to 1.
  r->valueSeries = r->values.var ? r->values.series : 1;
  r->errorSeries = r->errors.var ? r->errors.series : r->valueSeries;
  r->labelSeries = r->labels.var ? r->labels.series : 1;
  return true;
}

// A point of -1 asks about the series as a whole. The curve record is locked only for the length
// of the call.
bool PartHidden(ChartDoc* doc, HGLOBAL curveData, int side, int part, int series, int32_t point) {
  DataLock<CurveRecord> c(curveData);
  ElementAttrs a;
  GetElementAttrs(doc, c.get(), part, series, point, side, &a);
  return ElementAttrsHidden(a);
}

void ColumnHit(const ColumnErrorContext& c, double x, double y, int index, const ColumnErrorPoint& pt) {
  const RendererFrame& f = *c.frame;
  AddHitPoint(f.curveObject, x, y, 0.0, kBarHitKind, kBarHitSubKind, f.side, index, pt.series, pt.pointIndex);
}

// Draws the vertical stem from the value to top and the whisker across its end, each tested
// against the clip window by itself. If the window ends at 10, a value of 8 with an error of 4
// gives a stem cut off at 10 and no whisker, which would lie at 12.
void DrawErrorStem(const ColumnErrorContext& c, const ColumnErrorPoint& pt, double center, double top) {
  const RendererFrame& f = *c.frame;
  const CurveClipWindow& w = f.mapping.clipWindow;
  double s1[3], s2[3];
  FrameMapPoint(f, center, pt.value, 0, s1, nullptr);
  FrameMapPoint(f, center, top, 0, s2, nullptr);
  if (s1[1] > s2[1]) std::swap(s1, s2);
  if (s1[0] >= w.xLow && s1[0] <= w.xHigh && s1[1] <= w.yHigh && s2[1] >= w.yLow) {
    // Only y needs clamping: the stem is vertical, and the test above has already found its x
    // inside.
    const double y1 = std::clamp(s1[1], w.yLow, w.yHigh), y2 = std::clamp(s2[1], w.yLow, w.yHigh);
    GfxNewPath();
    GfxMoveTo3D(s1[0], y1, 0, 0);
    GfxLineTo3D(s1[0], y2, 0, 0);
    GfxStroke();
    ColumnHit(c, s1[0], y1, kPartError, pt);
    ColumnHit(c, s1[0], y2, kPartError, pt);
  }
  double w1[3], w2[3];
  FrameMapPoint(f, center - c.whiskerWidth / 2, top, 0, w1, nullptr);
  FrameMapPoint(f, center + c.whiskerWidth / 2, top, 0, w2, nullptr);
  // A reversed axis swaps the ends, and the tests below take w1 as the left one.
  if (w1[0] > w2[0]) std::swap(w1, w2);
  if (w2[1] < w.yLow || w2[1] > w.yHigh || w1[0] > w.xHigh || w2[0] < w.xLow) return;
  const double x1 = std::clamp(w1[0], w.xLow, w.xHigh), x2 = std::clamp(w2[0], w.xLow, w.xHigh);
  GfxNewPath();
  GfxMoveTo3D(x1, w2[1], 0, 0);
  GfxLineTo3D(x2, w2[1], 0, 0);
  GfxStroke();
  ColumnHit(c, x1, w2[1], kPartError, pt);
  ColumnHit(c, x2, w2[1], kPartError, pt);
}

}  // namespace

// The corners may come in either order, and a rectangle that only touches the bounds counts as
// meeting them.
int RectMeetsBounds(double x1, double y1, double x2, double y2, double xMin, double yMin, double xMax, double yMax) {
  return std::min(x1, x2) <= xMax && std::max(x1, x2) >= xMin && std::min(y1, y2) <= yMax && std::max(y1, y2) >= yMin
             ? 1
             : 0;
}

// Sorts the corners, then cuts them to the bounds. The rectangle must meet the bounds: x from 5 to
// 6 against 0 to 1 would come out as 5 and 1, which is why DrawColumnErrorBar asks RectMeetsBounds
// first.
void ClampRectToBounds(double* x1, double* y1, double* x2, double* y2, double xMin, double yMin, double xMax,
                       double yMax) {
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 > *y2) std::swap(*y1, *y2);
  *x1 = std::max(*x1, xMin), *y1 = std::max(*y1, yMin);
  *x2 = std::min(*x2, xMax), *y2 = std::min(*y2, yMax);
}

// Walks the points series by series and row by row; a series of -1 takes them all, and hidden
// series and points are passed over. One record is reused for the whole walk, so a callback that
// wants to keep a point has to copy it.
int32_t ForEachColumnErrorPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, ColumnErrorPointFn callback,
                                void* context) {
  if (CheckUserAbort()) return 0;
  ColumnRoles r;
  if (!ReadColumnRoles(doc, curveData, side, &r)) return 0;
  ColumnErrorPoint pt;
  std::memset(&pt, 0, sizeof pt);
  // Set once for the whole walk. Without it rows are still delivered, each with a value of 0.
  if (r.values.Present()) pt.flags = kColErrFromSheet;
  const int32_t points = r.values.var ? r.values.points : 0;
  int32_t result = 0;
  for (int s = 0; s < r.valueSeries; ++s) {
    if (CheckUserAbort()) return 0;
    if ((series != -1 && series != s) || PartHidden(doc, curveData, side, kPartColumn, s, -1)) continue;
    pt.series = static_cast<int16_t>(s);
    for (int32_t p = 0; p < points; ++p) {
      if (PartHidden(doc, curveData, side, kPartColumn, s, p)) continue;
      // Drops the error and label flags of the previous point and keeps the one that holds for the
      // whole walk.
      pt.flags &= kColErrFromSheet;
      pt.x = p;
      pt.value = pt.error = 0.0;
      if ((pt.flags & kColErrFromSheet) && !r.values.Number(s, p, &pt.value)) continue;
      // An error counts only if its series and row exist, its part is not hidden and the number
      // can be read. Otherwise it is set back to 0, so a failed read leaves nothing behind.
      if (r.errors.Present() && s < r.errorSeries && p < r.errors.points &&
          !PartHidden(doc, curveData, side, kPartError, s, p) && r.errors.Number(s, p, &pt.error))
        pt.flags |= kColErrError;
      else
        pt.error = 0.0;
      pt.labelText[0] = 0;
      if (r.labels.Present() && s < r.labelSeries && p < r.labels.points &&
          r.labels.Text(s, p, pt.labelText, sizeof pt.labelText))
        pt.flags |= kColErrLabel;
      pt.pointIndex = p;
      if (!DeliverElement(callback, &pt, context, &result)) return 0;
      // Counts delivered points across the series, unlike pointIndex, which is the row and starts
      // again in each series.
      ++pt.ordinal;
    }
  }
  return result;
}

// With all set, hidden series count too: the drawing loops run over that number, while the number
// of visible ones sets the column geometry.
int16_t ColumnErrorSeriesCount(ChartDoc* doc, HGLOBAL curveData, int side, bool all) {
  ColumnRoles r;
  if (!ReadColumnRoles(doc, curveData, side, &r)) return 0;
  if (all) return r.valueSeries;
  int16_t n = 0;
  for (int s = 0; s < r.valueSeries; ++s)
    if (!PartHidden(doc, curveData, side, kPartColumn, s, -1)) ++n;
  return n;
}

// Draws the column cut to the window, then its error. The two are clipped separately, so a column
// outside the window can still show the part of its error that reaches inside.
int32_t DrawColumnErrorBar(ColumnErrorPoint* pt, void* context) {
  auto* c = static_cast<ColumnErrorContext*>(context);
  if (!pt || !c) return 0;
  if (pt->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  RendererFrame& f = *c->frame;
  ElementAttrs a;
  FrameElementAttrs(f, kPartColumn, pt->series, pt->pointIndex, &a);
  const BarGeometry& g = c->geometry;
  // With a seriesStep of 0.25 and an offset of 0, row 2 of series 1 is centred at 1 * 0.25 + 2 =
  // 2.25.
  const double center = pt->series * g.seriesStep + pt->x + g.offset;
  const double x1 = center - g.width / 2, x2 = x1 + g.width;
  double A[3], B[3];
  FrameMapPoint(f, x1, 0, 0, A, nullptr);
  FrameMapPoint(f, x2, pt->value, 0, B, nullptr);
  const CurveClipWindow& w = f.mapping.clipWindow;
  if (RectMeetsBounds(A[0], A[1], B[0], B[1], w.xLow, w.yLow, w.xHigh, w.yHigh)) {
    // This also sorts the corners, so from here on A is the lower left and B the upper right, even
    // for a negative value.
    ClampRectToBounds(&A[0], &A[1], &B[0], &B[1], w.xLow, w.yLow, w.xHigh, w.yHigh);
    GfxSetBevelOutside(0);
    DrawFrameRect(f.doc, &a.attrs, A[0], A[1], B[0], B[1]);
    const double corners[4][2] = {{A[0], A[1]}, {A[0], B[1]}, {B[0], B[1]}, {B[0], A[1]}};
    for (const auto& k : corners) ColumnHit(*c, k[0], k[1], kPartColumn, *pt);
  }
  if (!(pt->flags & kColErrError)) return 1;
  ElementAttrs e;
  FrameElementAttrs(f, kPartError, pt->series, pt->pointIndex, &e);
  FrameApplyAttrs(f, e.attrs);
  // A negative error puts the top below the value: 10 with an error of -3 draws the stem from 10
  // down to 7.
  DrawErrorStem(*c, *pt, center, pt->value + pt->error);
  return 1;
}

// Needs seriesTotal to hold the sum of the point's own series. A point without a label, or out of
// view, returns 1 so that the walk goes on.
int32_t DrawColumnErrorLabel(ColumnErrorPoint* pt, void* context) {
  auto* c = static_cast<ColumnErrorContext*>(context);
  if (!pt || !c) return 0;
  if (pt->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  RendererFrame& f = *c->frame;
  ElementAttrs a;
  FrameElementAttrs(f, kPartColumn, pt->series, pt->pointIndex, &a);
  if (a.labelByte <= kBarLabelsShown || !c->label) return 1;
  const BarGeometry& g = c->geometry;
  const double x1 = pt->series * g.seriesStep - g.width / 2 + pt->x + g.offset, x2 = x1 + g.width;
  const double top = (pt->flags & kColErrError) ? pt->value + pt->error : pt->value;
  double A[3], B[3], C[3];
  FrameMapPoint(f, x1, 0, 0, A, nullptr);
  FrameMapPoint(f, x2, pt->value, 0, B, nullptr);
  FrameMapPoint(f, x2, top, 0, C, nullptr);
  const double loX = std::min(A[0], B[0]), hiX = std::max(A[0], B[0]);
  const double loY = std::min(A[1], B[1]), hiY = std::max(A[1], B[1]);
  // The visible range is -0.5 to 0.5 in mapped units. In y a column just outside still gets its
  // label if its error end reaches in.
  if (!(loX < 0.5 && hiX > -0.5 && (loY < 0.5 || C[1] < 0.5) && (hiY > -0.5 || C[1] > -0.5))) return 1;
  double x = (A[0] + B[0]) / 2, y = (A[1] + B[1]) / 2;
  int h = kAnchorCentre, v = kAnchorMiddle;
  int position = a.labelByte & kLabelPositionMask;
  // Position 5 chooses by place: above when the column's upper edge is at or over 0, the middle of
  // the visible range, else below.
  if (position == 5) position = hiY >= 0 ? 0 : 1;
  switch (position) {
    // The error end counts as well, so the text clears the whisker: with the column's upper edge
    // at 0.2 and the error end at 0.3, the label goes above 0.3.
    case 0: y = std::max(hiY, C[1]), v = kAnchorAbove; break;
    case 1: y = std::min(loY, C[1]), v = kAnchorBelow; break;
    case 2: x = loX, h = kAnchorBefore; break;
    case 3: x = hiX, h = kAnchorAfter; break;
    default: break;
  }
  // A value of 5 in a series total of 20 is labelled as 25 percent; a total of 0 gives 100 instead
  // of a division by zero.
  const double r = c->seriesTotal != 0.0 ? pt->value / c->seriesTotal : 1.0;
  BarContext bc{};
  bc.curve = f.curve;
  bc.label = c->label;
  ShowBarLabel(bc, a, pt->labelText, pt->value, 100.0 * r, x, y, 0.0, h, v);
  return 1;
}

// Serves two callers: GetColumnErrorBarExtents runs it over all series for the ranges, and the
// label pass over one series for the sum of its values.
int32_t AccumulateColumnErrorExtents(ColumnErrorPoint* pt, void* context) {
  auto* e = static_cast<ColumnErrorExtents*>(context);
  if (!pt || !e) return 0;
  // Bit 0x01 of seen marks x and the sum as started, 0x02 the y range. Until its bit is set, the
  // first value is taken as it is.
  const bool firstX = !(e->seen & 0x01);
  if (firstX || pt->x < e->xMin) e->xMin = pt->x;
  if (firstX || pt->x > e->xMax) e->xMax = pt->x;
  e->valueSum = firstX ? pt->value : e->valueSum + pt->value;
  e->seen |= 0x01;
  if (pt->flags & kColErrFromSheet) {
    // The error widens the range whichever way it points: 10 with an error of -3 gives 7 to 10.
    // The zero line the columns stand on is not added here.
    double lo = pt->value, hi = pt->value;
    if (pt->flags & kColErrError)
      lo = std::min(pt->value, pt->value + pt->error), hi = std::max(pt->value, pt->value + pt->error);
    const bool firstY = !(e->seen & 0x02);
    if (firstY || lo < e->yMin) e->yMin = lo;
    if (firstY || hi > e->yMax) e->yMax = hi;
    e->seen |= 0x02;
  }
  ++e->pointCount;
  return 1;
}

int32_t GetColumnErrorBarExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                                 double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  ColumnErrorExtents e{};
  ForEachColumnErrorPoint(doc, curveData, side, -1, AccumulateColumnErrorExtents, &e);
  // With no point delivered, 0 is returned and nothing is put out.
  if (e.pointCount == 0) return 0;
  outputs.Put(e.xMin, e.xMax, e.yMin, e.yMax);
  return e.pointCount;
}

int16_t DrawColumnErrorBars(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  RendererFrame f;
  if (BeginRendererFrame(context, side, kFrameFlat | kFrameNoStatus | kFrameNoColorMap, nullptr, &f)) {
    ColumnErrorContext c{};
    c.frame = &f;
    c.label = &label;
    const HGLOBAL kindData = f.data->curveData;
    const int16_t all = ColumnErrorSeriesCount(f.doc, kindData, side, true);
    const int16_t visible = ColumnErrorSeriesCount(f.doc, kindData, side, false);
    SetBarGeometry(f.curve, visible, false, &c.geometry);
    // boxDepth is a percentage of the column width: 50 makes the whisker half as wide as the
    // column.
    c.whiskerWidth = f.curve->boxDepth * kPercent * c.geometry.width;
    for (int i = 0; i < all; ++i) {
      if (CheckUserAbort()) break;
      ElementAttrs a;
      FrameElementAttrs(f, kPartColumn, i, -1, &a);
      if (ElementAttrsHidden(a)) continue;
      ForEachColumnErrorPoint(f.doc, kindData, side, i, DrawColumnErrorBar, &c);
      CurveDataSetPoint(f.data, i);
      AddCurveLegendEntries(f.data, 0, a, LegendKind::Fill);
    }
    // Labels get a loop of their own after all the columns, so no column of a later series is
    // painted over them. Each series is first walked once for its total, which the percentages
    // need.
    for (int i = 0; i < all; ++i) {
      if (CheckUserAbort()) break;
      ElementAttrs a;
      FrameElementAttrs(f, kPartColumn, i, -1, &a);
      if (ElementAttrsHidden(a)) continue;
      ColumnErrorExtents e{};
      ForEachColumnErrorPoint(f.doc, kindData, side, i, AccumulateColumnErrorExtents, &e);
      c.seriesTotal = e.valueSum;
      ForEachColumnErrorPoint(f.doc, kindData, side, i, DrawColumnErrorLabel, &c);
    }
    EndRendererFrame(&f);
  }
  // The label was set up before the frame, so it is destroyed even when the frame could not begin.
  DestroyTextBlock(&label);
  return 0;
}
