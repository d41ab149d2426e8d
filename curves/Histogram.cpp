// Histogram slots and layers, their walks, extents and renderers.
#include "curves/Histogram.h"

#include <algorithm>
#include <cstring>

#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "curves/Bars3D.h"
#include "curves/ExtentsOutput.h"
#include "curves/LineContext.h"
#include "curves/LineFamily.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "curves/StatsRenderers.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "axes/LegendCollector.h"
#include "gfx/Path.h"
#include "res/graphdlg.h"
#include "base/Abort.h"
#include "base/Status.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

// Indexed by slot number, so the order must match the order in which ReadRoles fills `slots`. The
// 3-D walk uses the first three entries for its layers.
constexpr uint8_t kSlotBits[kHistogramSlots] = {kHistDistribution, kHistCumulative, kHistNormal, kHistNormalCumulative};
constexpr int kAbortPollPoints = 100;

// What one walk needs from the curve: the value variables by slot or layer, the label variables,
// and the display bits that choose which slots are shown.
struct HistogramRoles {
  RoleVariable slots[kHistogramSlots];
  RoleVariable labels, legend;
  uint8_t display = 0;
  const CurveRecord* curve = nullptr;
};

// The counts of the slots (the distribution of Y) or of the layers (of Z),
// with the data point and legend labels.
bool ReadRoles(ChartDoc* doc, HGLOBAL curveData, int side, bool layers, HistogramRoles* r) {
  DataLock<CurveRecord> c(curveData);
  RoleVariable* s = r->slots;
  // Both forms fill the same array, so the walks can index slots and kSlotBits alike. The layer
  // form looks up no fourth variable.
  const bool found = layers ? FindSideRoles(doc, c.get(), side,
                                            {{&s[0], kRoleZ},
                                             {&s[1], kRoleCumulativeCount},
                                             {&s[2], kRoleNormalDistribution},
                                             {&r->labels, kRoleDataLabels},
                                             {&r->legend, kRoleLegendLabels}})
                            : FindSideRoles(doc, c.get(), side,
                                            {{&s[0], kRoleY},
                                             {&s[1], kRoleCumulativeCount},
                                             {&s[2], kRoleNormalDistribution},
                                             {&s[3], kRoleNormalCumulative},
                                             {&r->labels, kRoleDataLabels},
                                             {&r->legend, kRoleLegendLabels}});
  if (!found) return false;
  // The display byte is copied while the record is locked, so the walks can test it after the lock
  // is gone.
  r->display = c->displayByte;
  return true;
}

// Asks about one element by part, series and point; callers pass -1 for the levels they don't
// single out. In the flat histogram a slot is a series of part 0, in the 3-D one a layer is a
// part.
bool AttrsHidden(ChartDoc* doc, HGLOBAL curveData, int side, int part, int series, int32_t point) {
  DataLock<CurveRecord> c(curveData);
  ElementAttrs a;
  GetElementAttrs(doc, c.get(), part, series, point, side, &a);
  return ElementAttrsHidden(a);
}

// Gives the walks their two modes. Without a callback it counts and so never returns 0; with one,
// it stores the callback's answer, and a 0 tells the walk to stop.
int32_t Deliver(HistogramPointFn callback, HistogramPoint* pt, void* context, int32_t* result) {
  if (!callback) return ++*result;
  *result = callback(pt, context);
  return *result;
}

// The point's label text, read only for a pass that may show it.
void ReadLabel(const RoleVariable& labels, bool read, int s, int32_t p, HistogramPoint* pt) {
  // The walks reuse one HistogramPoint, so flags and text are reset even when no label is wanted;
  // otherwise a point without a label would show the one before it.
  pt->flags = 0;
  pt->labelText[0] = 0;
  if (read && labels.Covers(s, p) && labels.Text(s, p, pt->labelText, sizeof pt->labelText))
    pt->flags |= kHistLabelText;
}

// The walk behind the public ForEachHistogramPoint, with an added `labels` switch that lets passes
// drawing no text skip reading it. Declared early because the drawing helpers below call it before
// its definition.
int32_t WalkHistogramPoints(ChartDoc* doc, HGLOBAL curveData, int side, int slot, bool labels,
                            HistogramPointFn callback, void* context);
int32_t WalkHistogram3DPoints(ChartDoc* doc, HGLOBAL curveData, int side, int layer, bool reversePoints,
                              bool reverseSeries, bool labels, HistogramPointFn callback, void* context);

// The walk of slots (2-D) or layers (3-D) with their legend texts.
int16_t WalkSlots(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden, int count, bool layers,
                  HistogramSeriesFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  HistogramRoles r;
  if (!ReadRoles(doc, curveData, side, layers, &r)) return 0;
  HistogramSeries hs;
  std::memset(&hs, 0, sizeof hs);
  int16_t result = 0;
  for (int l = 0; l < count; ++l) {
    // A 3-D histogram has three layers; a fourth counts as hidden.
    const bool shown = (!layers || l < kHistogramLayers) && (r.display & kSlotBits[l]) &&
                       !AttrsHidden(doc, curveData, side, layers ? l : 0, layers ? -1 : l, -1);
    // Without includeHidden only shown entries are reported. With it every index up to `count` is,
    // so a null callback then returns `count` itself.
    if (!includeHidden && !shown) continue;
    hs.slot = static_cast<int16_t>(l);
    hs.flags = 0;
    hs.legendText[0] = 0;
    if (r.legend.Present() && l < r.legend.series && r.legend.Text(l, 0, hs.legendText, sizeof hs.legendText))
      hs.flags |= kSeriesLegendText;
    // A null callback only counts the entries; otherwise the last callback's value is the result,
    // and a 0 from it ends the walk at once.
    if (!callback) {
      ++result;
      continue;
    }
    result = callback(&hs, context);
    if (!result) return 0;
  }
  return result;
}

// A histogram point as the line callbacks read a point.
void ToCurvePoint(const HistogramPoint& h, bool withLabel, CurvePoint* out) {
  // Clearing the whole point first leaves every field not set below at zero. The histogram's z is
  // not carried over, as only the flat histogram draws lines.
  std::memset(out, 0, sizeof *out);
  out->pointIndex = h.pointIndex;
  out->ordinal = h.ordinal;
  out->series = out->ySeries = h.series;
  out->flags = kPointFromX | kPointFromY;
  out->x = h.x;
  out->y = h.y;
  if (withLabel && (h.flags & kHistLabelText)) {
    out->flags |= kPointLabelValid;
    std::memcpy(out->labelText, h.labelText, sizeof out->labelText);
  }
}

// The bar of a histogram point: its indexes, its label and where it starts
// (`from`: kBarFromY or kBarFromZ).
void ToBarPoint(const HistogramPoint& h, uint8_t from, BarPoint* b) {
  // The low and high ends stay zero here; the calling draw function fills them in after this
  // returns, so it must not set them beforehand.
  std::memset(b, 0, sizeof *b);
  b->pointIndex = h.pointIndex;
  b->ordinal = h.ordinal;
  b->series = h.series;
  b->seriesOrdinal = h.visibleOrdinal;
  b->flags = from;
  if (!(h.flags & kHistLabelText)) return;
  b->flags |= kBarLabelText;
  std::memcpy(b->labelText, h.labelText, sizeof b->labelText);
}

// A slot with no legend text gets no legend entry.
void AddSlotLegend(const HistogramContext& c, const HistogramSeries& s, const ElementAttrs& attrs, LegendKind kind) {
  if (s.flags & kSeriesLegendText) AddLegendEntry(c.frame->doc, attrs, kind, s.legendText);
}

// Draws one slot as columns in two passes over the same context: bars and hits inside the
// plot-area clip, then labels after the clip has ended, so that text may reach past the plot's
// edge.
void DrawSlotAsBars(HistogramContext* c, const HistogramSeries& s, const ElementAttrs& attrs) {
  RendererFrame& f = *c->frame;
  const HGLOBAL kindData = f.data->curveData;
  BarContext bars;
  FillBarContext(f, &bars);
  const int n = CountGroupedColumnSlots(c->graph, HGLOBAL());
  // The curve shares its categories when it holds fewer column slots than the whole graph. With 3
  // slots in the graph and 1 of them this curve's, `shared` is true; with 1 and 1 it is false.
  const bool shared = ColumnSlotsOfCurve(f.doc, kindData, f.side) < n;
  SetBarGeometry(f.curve, n, shared, &bars.category);
  bars.label = c->label;
  bars.referenceTotal = c->total;
  bars.slotIndex = CountGroupedColumnSlots(c->graph, f.curveObject);
  BeginPlotAreaClip(f.mapping);
  bars.pass = kBarPassDraw | kBarPassHits | kBarPassReferenceTotal;
  WalkHistogramPoints(f.doc, kindData, f.side, s.slot, false, DrawHistogramBar, &bars);
  EndPlotAreaClip();
  // The label pass draws labels alone: without labels to show it is left out.
  bars.pass = kBarPassLabels | kBarPassReferenceTotal;
  if (SideMayShowLabels(f.curve, f.side))
    WalkHistogramPoints(f.doc, kindData, f.side, s.slot, true, DrawHistogramBar, &bars);
  AddSlotLegend(*c, s, attrs, LegendKind::Fill);
  // Set after the first drawn slot, this makes DrawHistogramSeries draw the slots that follow as
  // lines.
  c->barsDrawn = 1;
}

// Draws one slot as a line, then symbols, then labels, each by its own walk over the same points.
// Only the line is clipped to the plot area, so symbols and labels at its edge are not cut.
void DrawSlotAsLine(HistogramContext* c, const HistogramSeries& s, const ElementAttrs& attrs) {
  RendererFrame& f = *c->frame;
  const HGLOBAL kindData = f.data->curveData;
  LineCurveContext line;
  StartLineFamily(&f, &line);
  DataLabelContext labels{};
  labels.frame = &f;
  labels.increment = f.curve->labelIncrement;
  labels.block = c->label;
  labels.total = c->total;
  BeginPlotAreaClip(f.mapping);
  // With a null callback the walk just counts the readable points; both line passes are started
  // with that count.
  const int32_t points = WalkHistogramPoints(f.doc, kindData, f.side, s.slot, false, nullptr, nullptr);
  FrameApplyAttrs(f, attrs.attrs);
  StartLinePass(&line, kPassHits, points);
  WalkHistogramPoints(f.doc, kindData, f.side, s.slot, false, StrokeHistogramPoint, &line);
  EndPlotAreaClip();
  FrameApplyAttrs(f, attrs.attrs);
  // The symbol pass shares the line pass's context, so it is started anew, with the attributes
  // applied again, before the second walk.
  StartLinePass(&line, kPassHits, points);
  WalkHistogramPoints(f.doc, kindData, f.side, s.slot, false, DrawHistogramSymbol, &line);
  if (SideMayShowLabels(f.curve, f.side))
    WalkHistogramPoints(f.doc, kindData, f.side, s.slot, true, DrawHistogramLabel, &labels);
  AddSlotLegend(*c, s, attrs, LegendKind::Line);
}

// The renderer frame both histogram renderers share.
void RenderHistogram(HGLOBAL context, int side, bool flat, HistogramSeriesFn series) {
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  // The text block is set up before the frame is begun and destroyed after it, so it is released
  // even when BeginRendererFrame fails.
  InitTextBlock(curveObject, &label);
  RendererFrame frame;
  const int options = (flat ? kFrameFlat : 0) | kFrameNoStatus | kFrameNoColorMap;
  if (BeginRendererFrame(context, side, options, nullptr, &frame)) {
    if (!flat) AddBoxToExtents(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5);
    ShowStatusId(IDS_DRAWING_HISTOGRAM);
    // Zero initialisation matters: barsDrawn must start at 0 for the first slot to be drawn as
    // bars, and the total stays 0 where none is summed.
    HistogramContext c{};
    c.frame = &frame;
    c.graph = CurveContextGraph(context);
    c.label = &label;
    const HGLOBAL kindData = frame.data->curveData;
    if (flat) {
      // The total has to be known before any slot is drawn, since bars and labels both receive it.
      // It sums slot 0 alone: counts of 2, 5 and 3 give 10, whatever the other slots hold. If slot
      // 0 is hidden, the total is 0.
      double sums[2] = {0.0, 0.0};
      WalkHistogramPoints(frame.doc, kindData, side, 0, false, SumHistogramValues, sums);
      c.total = sums[0];
      ForEachHistogramSeries(frame.doc, kindData, side, false, series, &c);
    } else {
      ForEachHistogram3DLayer(frame.doc, kindData, side, false, series, &c);
    }
    EndRendererFrame(&frame);
  }
  DestroyTextBlock(&label);
}

}  // namespace

namespace {

// Walks the shown slots, or the one given, and delivers each readable bin with its index as x and
// its value as y. A 0 from the callback ends the entire walk, not just the current slot as in the
// Gantt walk's phases.
int32_t WalkHistogramPoints(ChartDoc* doc, HGLOBAL curveData, int side, int slot, bool labels,
                            HistogramPointFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  HistogramRoles r;
  if (!ReadRoles(doc, curveData, side, false, &r)) return 0;
  HistogramPoint pt;
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  for (int l = 0; l < kHistogramSlots; ++l) {
    if (CheckUserAbort()) return 0;
    const RoleVariable& v = r.slots[l];
    if ((slot != -1 && slot != l) || AttrsHidden(doc, curveData, side, 0, l, -1) || !(r.display & kSlotBits[l]) ||
        !v.Present())
      continue;
    pt.series = static_cast<int16_t>(l);
    pt.ordinal = 0;
    for (int32_t p = 0; p < v.points; ++p) {
      if (DataElementHidden(curveData, l, p, side) || !v.Number(0, p, &pt.y)) continue;
      pt.pointIndex = p;
      pt.x = p;
      pt.z = 0.0;
      // Labels are read from series 0 for every slot, so bin p has the same text in each of them.
      ReadLabel(r.labels, labels, 0, p, &pt);
      if (!Deliver(callback, &pt, context, &result)) return 0;
      ++pt.ordinal;
    }
    // Only a slot that delivered at least one point takes a visible ordinal, so empty slots leave
    // no gap in the numbering.
    if (pt.ordinal > 0) ++pt.visibleOrdinal;
  }
  return result;
}

// Nests layers, series and bins, delivering the bin index as x, the series index as y and the
// value as z. The reverse flags change only the order of delivery; pointIndex and series keep
// their true values.
int32_t WalkHistogram3DPoints(ChartDoc* doc, HGLOBAL curveData, int side, int layer, bool reversePoints,
                              bool reverseSeries, bool labels, HistogramPointFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  HistogramRoles r;
  if (!ReadRoles(doc, curveData, side, true, &r)) return 0;
  HistogramPoint pt;
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  for (int k = 0; k < kHistogramLayers; ++k) {
    const RoleVariable& v = r.slots[k];
    if ((layer != -1 && layer != k) || AttrsHidden(doc, curveData, side, k, -1, -1) || !(r.display & kSlotBits[k]) ||
        !v.Present())
      continue;
    pt.layer = static_cast<int16_t>(k);
    for (int i = 0; i < v.series; ++i) {
      if (CheckUserAbort()) return 0;
      // With 4 series reversed, i = 0 gives series 3 and i = 3 gives series 0.
      const int s = reverseSeries ? v.series - 1 - i : i;
      // A series is tested under part 0 whatever the layer, so hiding it there drops it from all
      // layers; single points are tested under their own layer below.
      if (AttrsHidden(doc, curveData, side, 0, s, -1)) continue;
      pt.series = static_cast<int16_t>(s);
      pt.ordinal = 0;
      for (int32_t q = 0; q < v.points; ++q) {
        const int32_t p = reversePoints ? v.points - 1 - q : q;
        if (AttrsHidden(doc, curveData, side, k, s, p) || !v.Number(s, p, &pt.z)) continue;
        pt.pointIndex = p;
        pt.x = p;
        pt.y = s;
        ReadLabel(r.labels, labels, s, p, &pt);
        if (!Deliver(callback, &pt, context, &result)) return 0;
        ++pt.ordinal;
      }
      // This ordinal is not reset between layers: two shown series in the first layer take 0 and
      // 1, and the next layer starts at 2. A shown series counts even if none of its points could
      // be read.
      ++pt.visibleOrdinal;
    }
    ++pt.layerOrdinal;
  }
  return result;
}

}  // namespace

// The public form reads label texts for every point. A slot of -1 walks all slots.
int32_t ForEachHistogramPoint(ChartDoc* doc, HGLOBAL curveData, int side, int slot, HistogramPointFn callback,
                              void* context) {
  return WalkHistogramPoints(doc, curveData, side, slot, true, callback, context);
}

int16_t ForEachHistogramSeries(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden,
                               HistogramSeriesFn callback, void* context) {
  return WalkSlots(doc, curveData, side, includeHidden, kHistogramSlots, false, callback, context);
}

// The count passed is four although there are three layers, so a callback with includeHidden set
// also receives slot 3; without it, three at most.
int16_t ForEachHistogram3DLayer(ChartDoc* doc, HGLOBAL curveData, int side, bool includeHidden,
                                HistogramSeriesFn callback, void* context) {
  return WalkSlots(doc, curveData, side, includeHidden, kHistogramSlots, true, callback, context);
}

int32_t ForEachHistogram3DPoint(ChartDoc* doc, HGLOBAL curveData, int side, int layer, bool reversePoints,
                                bool reverseSeries, HistogramPointFn callback, void* context) {
  return WalkHistogram3DPoints(doc, curveData, side, layer, reversePoints, reverseSeries, true, callback, context);
}

int32_t AccumulateHistogramExtents(HistogramPoint* pt, void* context) {
  // Polls at ordinals 0, 100, 200 and so on, to keep the check cheap. The 0 returned on abort also
  // stops the walk.
  if (pt->ordinal % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  auto* e = static_cast<BarExtents*>(context);
  // The extents must arrive zeroed: a point count of 0 marks the first point, which sets both
  // limits. Otherwise the initial zeros would count as data, and values 3 to 8 would yield a
  // minimum of 0.
  const bool first = e->pointCount == 0;
  const double v[3] = {pt->x, pt->y, pt->z};
  double* mins[3] = {&e->xMin, &e->yMin, &e->zMin};
  double* maxs[3] = {&e->xMax, &e->yMax, &e->zMax};
  for (int a = 0; a < 3; ++a) {
    if (first || v[a] < *mins[a]) *mins[a] = v[a];
    if (first || v[a] > *maxs[a]) *maxs[a] = v[a];
  }
  ++e->pointCount;
  return 1;
}

// The context is an array of two doubles that the caller has set to zero: the first gathers y, the
// flat histogram's value, and the second z, the 3-D one's.
int32_t SumHistogramValues(HistogramPoint* pt, void* context) {
  auto* sums = static_cast<double*>(context);
  sums[0] += pt->y;
  sums[1] += pt->z;
  return 1;
}

int32_t GetHistogramExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                            double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  BarExtents e{};
  // The walk's own result is ignored; the number of points gathered decides whether there are
  // limits to report. Counts of 3 to 8 in bins 0 to 9 give x from 0 to 9 and y from 0 to 8.
  WalkHistogramPoints(doc, curveData, side, -1, false, AccumulateHistogramExtents, &e);
  if (e.pointCount == 0) return 0;
  // The bars stand on zero, as a bar chart's do: bins that all hold the same
  // count would otherwise sit on the axis floor with no height at all.
  outputs.Put(e.xMin, e.xMax, std::min(e.yMin, 0.0), std::max(e.yMax, 0.0));
  return e.pointCount;
}

int32_t GetHistogramExtents3D(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                              double* yMax, double* zMin, double* zMax) {
  double* outputs[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  for (double* out : outputs)
    if (out) *out = 0.0;
  BarExtents e{};
  WalkHistogram3DPoints(doc, curveData, side, -1, false, false, false, AccumulateHistogramExtents, &e);
  if (e.pointCount == 0) return 0;
  // Only z is stretched to take in zero, because the columns rise from it; x and y are bin and
  // series indexes and keep their exact range.
  const double values[6] = {e.xMin, e.xMax, e.yMin, e.yMax, std::min(e.zMin, 0.0), std::max(e.zMax, 0.0)};
  for (int i = 0; i < 6; ++i)
    if (outputs[i]) *outputs[i] = values[i];
  return e.pointCount;
}

int32_t DrawHistogramBar(HistogramPoint* h, void* context) {
  if (!h || !context) return 0;
  BarPoint b;
  ToBarPoint(*h, kBarFromY, &b);
  // Both x ends are the bin's index, so the point has no width of its own; DrawSlotAsBars has put
  // the bar geometry in the context, which must be a BarContext.
  b.xLow = b.xHigh = h->x;
  b.yLow = 0.0;
  b.yHigh = h->y;
  return DrawBarRect(&b, context);
}

int32_t StrokeHistogramPoint(HistogramPoint* h, void* context) {
  if (!h) return 0;
  CurvePoint p;
  ToCurvePoint(*h, false, &p);
  return StrokeLinePoint(&p, context);
}

int32_t DrawHistogramSymbol(HistogramPoint* h, void* context) {
  if (!h) return 0;
  CurvePoint p;
  ToCurvePoint(*h, false, &p);
  return DrawPointSymbol(&p, context);
}

int32_t DrawHistogramLabel(HistogramPoint* h, void* context) {
  if (!h) return 0;
  CurvePoint p;
  ToCurvePoint(*h, true, &p);
  return DrawDataLabel(&p, context);
}

// Turns a 3-D point into a column from 0 to its z at one grid position. The layer travels as the
// sub-element, and the context must be the BarContext that DrawHistogram3DLayer prepared.
int32_t DrawHistogramColumn(HistogramPoint* h, void* context) {
  if (!h || !context) return 0;
  BarPoint b;
  ToBarPoint(*h, kBarFromZ, &b);
  b.subElement = h->layer;
  b.subOrdinal = h->layerOrdinal;
  b.xLow = b.xHigh = h->x;
  b.yLow = b.yHigh = h->y;
  b.zLow = 0.0;
  b.zHigh = h->z;
  return DrawGridColumn(&b, context);
}

// The first slot shown becomes bars and each later one a line, whichever slots they are: with the
// distribution hidden, the cumulative counts are drawn as bars. Returning 1 keeps the slot walk
// going.
int16_t DrawHistogramSeries(HistogramSeries* s, void* context) {
  auto* c = static_cast<HistogramContext*>(context);
  if (!s || !c) return 0;
  ElementAttrs attrs;
  FrameElementAttrs(*c->frame, 0, s->slot, -1, &attrs);
  if (!c->barsDrawn)
    DrawSlotAsBars(c, *s, attrs);
  else
    DrawSlotAsLine(c, *s, attrs);
  return 1;
}

int16_t DrawHistogram3DLayer(HistogramSeries* s, void* context) {
  auto* c = static_cast<HistogramContext*>(context);
  if (!s || !c) return 0;
  RendererFrame& f = *c->frame;
  ElementAttrs attrs;
  FrameElementAttrs(f, s->slot, -1, -1, &attrs);
  BarContext bars;
  FillBarContext(f, &bars);
  SetGridColumnGeometry(f.curve, &bars.category, &bars.second);
  bars.label = c->label;
  // Columns, labels and hits go in a single pass, unlike the flat bars, so each column is drawn
  // with its label in depth order.
  bars.pass = kBarPassDraw | kBarPassLabels | kBarPassHits;
  // A larger depth is nearer the viewer: the far bins and series go first.
  const int16_t d0 = DataPointDepth(bars.mapping, 0, 0, 0);
  // If bin 0 has depth 100 and bin 1 has 90, higher bins lie farther away, so the walk runs from
  // the last bin to the first and nearer columns cover farther ones. The series direction is
  // chosen the same way.
  const bool reverseBins = DataPointDepth(bars.mapping, 1, 0, 0) < d0;
  const bool reverseSeries = DataPointDepth(bars.mapping, 0, 1, 0) < d0;
  WalkHistogram3DPoints(f.doc, f.data->curveData, f.side, s->slot, reverseBins, reverseSeries,
                        SideMayShowLabels(f.curve, f.side), DrawHistogramColumn, &bars);
  AddSlotLegend(*c, *s, attrs, LegendKind::Fill);
  return 1;
}

void DrawHistogramBars(HGLOBAL context, int side) { RenderHistogram(context, side, true, DrawHistogramSeries); }

void DrawHistogramBars3D(HGLOBAL context, int side) { RenderHistogram(context, side, false, DrawHistogram3DLayer); }
