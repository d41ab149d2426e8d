/*
 * Connects the statistical curve kinds to the chart and keeps repeated drawing calls down.
 * RegisterStatsRenderers fills the shared tables of renderers, depth-list functions and extents,
 * with small adapters where signatures differ. AttrsOnce remembers which attributes or line style
 * were last set and skips setting them again, but only while that memory can be relied on.
 * StrokeRun gathers the lines of several elements into one path and strokes them together. Both
 * depend on the current drawing state, so whatever changes that state between their calls has to
 * be taken into account.
 */
#include "curves/StatsRenderers.h"

#include <cstring>

#include "calc/CurvePtrArray.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveExtents.h"
#include "chart/KindRecords.h"
#include "chart/PageDraw.h"
#include "curves/BoxWhisker.h"
#include "curves/DepthList.h"
#include "curves/ErrorBars.h"
#include "curves/Histogram.h"
#include "curves/ParametricSurface.h"
#include "curves/RendererFrame.h"
#include "curves/Ribbons.h"
#include "curves/StarPlot.h"
#include "curves/StockChart.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "win/gdi.h"

namespace {

// Fits an extents function without z to the common slot signature. The two z pointers are ignored,
// so their targets keep what the caller put there.
template <int32_t (*Extents)(ChartDoc*, HGLOBAL, int, double*, double*, double*, double*)>
int32_t FlatExtents(const CurveData* d, double* xMin, double* xMax, double* yMin, double* yMax, double*, double*) {
  if (!d) return 0;
  return Extents(CurveContextDoc(d->context), d->curveData, d->side, xMin, xMax, yMin, yMax);
}

template <int32_t (*Extents)(ChartDoc*, HGLOBAL, int, double*, double*, double*, double*, double*, double*)>
int32_t GridExtents(const CurveData* d, double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                    double* zMax) {
  if (!d) return 0;
  return Extents(CurveContextDoc(d->context), d->curveData, d->side, xMin, xMax, yMin, yMax, zMin, zMax);
}

}  // namespace

void RegisterStatsRenderers() {
  auto& r = AppPageDrawers().curveRenderers;
  r[RENDER_HI_LO_CLOSE] = DrawHiLoClose;
  r[RENDER_CANDLESTICKS] = DrawCandlesticks;
  r[RENDER_STAR] = DrawStarCurve;
  r[RENDER_BOX_WHISKER] = DrawBoxWhisker;
  r[RENDER_BOX_WHISKER_3D] = DrawBoxWhisker3D;
  r[RENDER_RIBBON] = DrawRibbonCurve;
  r[RENDER_HISTOGRAM] = DrawHistogramBars;
  r[RENDER_HISTOGRAM_3D] = DrawHistogramBars3D;
  r[RENDER_ERROR_BARS] = DrawErrorBars;
  r[RENDER_COLUMN_ERROR_BARS] = [](HGLOBAL context, int side) { DrawColumnErrorBars(context, side); };
  PageDrawers& d = AppPageDrawers();
  d.depthListNew = NewPageDepthList;
  d.depthListSortDrawFree = SortDrawFreePageDepthList;
  // The slot passes the list untyped, so whoever calls it must hand over a DepthList.
  d.depthRenderer = [](void* list, HGLOBAL context, int side) {
    DrawParametricSurface(static_cast<DepthList*>(list), context, side);
  };
  CurveExtentsSlots& s = AppCurveExtents();
  s.stockChart = FlatExtents<GetStockChartExtents>;
  s.histogram = FlatExtents<GetHistogramExtents>;
  // Written out instead of using FlatExtents because the result is reduced to 1 or 0 here.
  s.boxWhisker = [](const CurveData* d, double* xMin, double* xMax, double* yMin, double* yMax, double*,
                    double*) -> int32_t {
    if (!d) return 0;
    return GetBoxWhiskerExtents(CurveContextDoc(d->context), d->curveData, d->side, xMin, xMax, yMin, yMax) ? 1 : 0;
  };
  s.histogram3D = GridExtents<GetHistogramExtents3D>;
  s.errorBar = FlatExtents<GetErrorBarExtents>;
  s.columnErrorBar = FlatExtents<GetColumnErrorBarExtents>;
}

// Answers whether labels are possible, not whether one will appear: the curve's own setting is
// enough for either side, and otherwise one override on this side that sets label text.
bool SideMayShowLabels(const CurveRecord* curve, int side) {
  if (!curve) return false;
  if (curve->labelByte & kLabelTextMask) return true;
  const CurvePtrArray* list = CurveOverrideList(curve);
  for (size_t i = 0; list && i < list->items.size(); ++i) {
    const CElementOverride* o = OverrideAt(list, i);
    if (o && o->Key().side == side && (o->record.elementMask & kElemLabel) && (o->record.labelByte & kLabelTextMask))
      return true;
  }
  return false;
}

namespace {

// A style whose painting leaves the drawing state as it found it: no
// gradient, no shadow or bevel (painted in colours of their own), no picture.
bool PlainStyle(const StyleAttrs& a) {
  const int gradient = (a.flags & 0xFF) >> 2, effect = FrameStyleOf(a.flags);
  // The fill kind is read from the current drawing state, not from the argument, so this must be
  // called after the style has been applied.
  return !gradient && effect != kEffectShadow && effect != kEffectBevel && AppDrawState().fillKind != kPictureFill;
}

}  // namespace

// Compares raw bytes. A difference that does not matter merely costs one more full application.
bool AttrsOnce::Holds(const StyleAttrs& attrs) const {
  return held_ == Held::Attrs && std::memcmp(&attrs_, &attrs, sizeof attrs) == 0;
}

void AttrsOnce::Apply(RendererFrame& frame, const StyleAttrs& attrs) {
  if (Holds(attrs)) {
    // Same attributes, but FillColor has changed the fill since, so the attributes' own fill is
    // put back.
    if (ownFill_) GfxSetFillColor(heldFill_);
    ownFill_ = false;
    return;
  }
  FrameApplyAttrs(frame, attrs);
  attrs_ = attrs;
  // Remembered only if painting leaves the state alone and the calls reach the device; otherwise
  // the next Apply sets everything again.
  held_ = PlainStyle(attrs) && GfxCallsReachDevice() ? Held::Attrs : Held::Nothing;
  ownFill_ = false;
}

// Holding a line style replaces held attributes, so the next Apply runs in full.
void AttrsOnce::SelectLine(ChartDoc* doc, uint8_t lineStyle) {
  if (held_ == Held::Line && line_ == lineStyle) return;
  GfxSelectLineStyle(DocGetLineStyle(doc, lineStyle));
  line_ = lineStyle;
  held_ = GfxCallsReachDevice() ? Held::Line : Held::Nothing;
}

void AttrsOnce::FillColor(COLORREF color) {
  // The attributes' fill is saved on the first change only. With red held, setting blue and then
  // green still keeps red for Apply to restore.
  if (held_ == Held::Attrs && !ownFill_) heldFill_ = AppDrawState().fillColor, ownFill_ = true;
  GfxSetFillColor(color);
  if (held_ != Held::Attrs) Forget();
}

namespace {

// Elements a run holds at most, so that the path stays small.
constexpr int kRunElements = 256;

// The path's last sub-path is one point, which the next sub-path would drop
// unpolled: a stroke of its own polls for it.
bool LastSubPathLone() {
  // The last sub-path runs from its start index to the end of the points: a start of 6 with 7
  // points means a lone one.
  const DrawState& s = AppDrawState();
  return s.subPathCount > 0 && s.pointCount - AppPath().starts[s.subPathCount - 1] == 1;
}

}  // namespace

// A run is cut only here, between elements, so an element is never split over two strokes.
void StrokeRun::Begin() {
  if (open_ && (elements_ >= kRunElements || LastSubPathLone())) End();
  if (open_) return;
  GfxNewPath();
  open_ = true;
  elements_ = 0;
}

// When runs do not join, each element is stroked as soon as it is finished.
void StrokeRun::Finish() {
  ++elements_;
  if (!joins_) End();
}

// Takes over a path that the caller has already built, counting it as one element; starting a new
// path here would lose it.
void StrokeRun::Adopt() {
  open_ = true;
  elements_ = 0;
  Finish();
}

void StrokeRun::End() {
  // Calling this with nothing open does nothing, so it can be repeated at no cost.
  if (!open_) return;
  GfxStroke();
  open_ = false;
}
