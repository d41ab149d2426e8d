// The 2-D bar renderers and the bar callback.
#include "curves/Bars2D.h"

#include <algorithm>

#include "chart/CurveData.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/Bars2DCover.h"
#include "curves/RendererFrame.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"

namespace {

constexpr int kAbortPollPoints = 100;
constexpr uint8_t kLabelsShown = kBarLabelsShown;
constexpr int kLabelGapUnit = 10;     // the label distance counts tens of twips

enum LabelPosition { kLabelAbove = 0, kLabelBelow, kLabelLeft, kLabelRight, kLabelCentre, kLabelByHalf };

struct Anchor {
  double x, y;
  int h, v;
};

// Where a bar's label stands, by the label byte's position bits.
Anchor BarLabelAnchor(int position, double x1, double y1, double x2, double y2) {
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  switch (position) {
    case kLabelAbove: return {cx, y2, kAnchorCentre, kAnchorAbove};
    case kLabelBelow: return {cx, y1, kAnchorCentre, kAnchorBelow};
    case kLabelLeft: return {x1, cy, kAnchorBefore, kAnchorMiddle};
    case kLabelRight: return {x2, cy, kAnchorAfter, kAnchorMiddle};
    case kLabelByHalf:
      return y2 >= 0 ? Anchor{cx, y2, kAnchorCentre, kAnchorAbove} : Anchor{cx, y1, kAnchorCentre, kAnchorBelow};
    default: return {cx, cy, kAnchorCentre, kAnchorMiddle};
  }
}

// Orders a pair; false when the pair lies wholly outside [lo, hi], else
// clamped into it.
bool ClampSpan(double* a, double* b, double lo, double hi) {
  if (*a > *b) std::swap(*a, *b);
  if (!(hi > *a && lo < *b)) return false;
  *a = std::max(*a, lo);
  *b = std::min(*b, hi);
  return true;
}

// The bar's extent along one axis: the data range, or the category slot.
double BarSpan(bool fromData, double low, double high, int series, const BarContext& c, double* a, double* b) {
  if (fromData) {
    *a = low, *b = high;
    return high - low;
  }
  const BarGeometry& g = c.category;
  *a = series * g.seriesStep + c.slotIndex * g.slotStep - g.width / 2 + g.offset + high;
  *b = *a + g.width;
  return 0.0;
}

using GeometryFn = void (*)(const CurveRecord*, int, bool, BarGeometry*);
using SlotCountFn = int16_t (*)(HGLOBAL, HGLOBAL);
using OwnSlotsFn = int16_t (*)(ChartDoc*, HGLOBAL, int);
using SeriesWalkFn = int16_t (*)(ChartDoc*, HGLOBAL, int, bool, BarSeriesFn, void*);

struct BarRenderer {
  SlotCountFn count;
  OwnSlotsFn own;
  GeometryFn geometry;
  SeriesWalkFn series;
  BarSeriesFn callback;
  bool upright;  // columns, which dense data puts dozens to a pixel column
};

// The frame every 2-D bar renderer shares: grouping, geometry, the clipped
// bar pass and the unclipped label pass.
void RenderBars(HGLOBAL context, int side, const BarRenderer& r) {
  HGLOBAL curveObject = CurveContextCurve(context), graph = CurveContextGraph(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  RendererFrame frame;
  if (BeginRendererFrame(context, side, kFrameFlat | kFrameNoStatus | kFrameNoColorMap, nullptr, &frame)) {
    BarContext c;
    FillBarContext(frame, &c);
    const HGLOBAL kindData = frame.data->curveData;
    const int n = r.count(graph, HGLOBAL());
    c.slotIndex = r.count(graph, curveObject);
    const int own = r.own(c.doc, kindData, side);
    r.geometry(c.curve, n, own < n, &c.category);
    c.label = &label;
    BeginPlotAreaClip(c.mapping);
    c.pass = kBarPassDraw | kBarPassHits | kBarPassLegend;
    {
      BarColumnCover cover;
      c.cover = r.upright ? &cover : nullptr;
      r.series(c.doc, kindData, side, false, r.callback, &c);
      c.cover = nullptr;
    }
    EndPlotAreaClip();
    c.pass = kBarPassLabels;
    r.series(c.doc, kindData, side, false, r.callback, &c);
    EndRendererFrame(&frame);
  }
  DestroyTextBlock(&label);
}

// A bar's rectangle, left out where the bars just drawn have painted it.
void DrawBar(const BarContext& c, const StyleAttrs& attrs, double x1, double y1, double x2, double y2) {
  GfxSetBevelOutside(0);
  BarColumnCover::Bar bar;
  if (c.cover && c.cover->Covers(attrs, x1, y1, x2, y2, &bar)) {
    c.cover->Skip(bar);
    return;
  }
  DrawFrameRect(c.doc, &attrs, x1, y1, x2, y2);
  if (c.cover) c.cover->Drawn(attrs, bar);
}

void AddSeriesLegend(const BarSeries& s, const BarContext& c) {
  if (!(c.pass & kBarPassLegend) || !(s.flags & kBarSeriesLegendText)) return;
  ElementAttrs ea;
  GetElementAttrs(c.doc, c.curve, 0, s.series, -1, c.side, &ea);
  AddLegendEntry(c.doc, ea, LegendKind::Fill, s.legendText);
}

}  // namespace

bool PlaceBarRect(const BarPoint& pt, const BarContext& c, double* x1, double* y1, double* x2, double* y2,
                  double* value) {
  double z;
  *value = BarSpan(pt.flags & kBarFromX, pt.xLow, pt.xHigh, pt.series, c, x1, x2);
  const double l = BarSpan(pt.flags & kBarFromY, pt.yLow, pt.yHigh, pt.series, c, y1, y2);
  if (pt.flags & kBarFromY) *value = l;
  MapDataPoint(c.mapping, *x1, *y1, 0.0, x1, y1, &z);
  MapDataPoint(c.mapping, *x2, *y2, 0.0, x2, y2, &z);
  const CurveClipWindow& w = c.mapping.clipWindow;
  return ClampSpan(x1, x2, w.xLow, w.xHigh) && ClampSpan(y1, y2, w.yLow, w.yHigh);
}

void DrawBarLabel(const BarPoint& pt, const BarContext& c, const ElementAttrs& ea, double value, double x1, double y1,
                  double x2, double y2) {
  if (!(pt.flags & kBarLabelText) || ea.labelByte <= kLabelsShown || !c.label) return;
  const Anchor a = BarLabelAnchor(ea.labelByte & kLabelPositionMask, x1, y1, x2, y2);
  double r = 1.0;
  if (c.pass & kBarPassReferenceTotal) {
    if (c.referenceTotal != 0.0) r = value / c.referenceTotal;
  } else if (pt.pointTotal != 0.0) {
    r = value / pt.pointTotal;
  }
  ShowBarLabel(c, ea, pt.labelText, value, 100.0 * r, a.x, a.y, 0.0, a.h, a.v);
}

void ShowBarLabel(const BarContext& c, const ElementAttrs& ea, const char* text, double value, double percent, double x,
                  double y, double z, int h, int v) {
  int16_t dx, dy, depth;
  GfxProjectPoint(x, y, z, &dx, &dy, &depth);
  ResetTextBlock(c.label);
  SetTextBlockPlacement(h, v, kLabelGapUnit * (c.curve ? c.curve->labelDistance : 0), c.label);
  FormatNumberLabel(&ea.attrs, ea.labelByte, text, value, percent, c.label);
  SetTextBlockPosition(dx, dy, c.label);
  LayoutTextBlock(AppDrawContext().outputDC, c.label);
  AddTextBlockExtents(c.label);
}

void AddBarHits(const BarContext& c, int series, int32_t point, double x1, double y1, double x2, double y2) {
  const double corners[4][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
  for (const auto& p : corners)
    AddHitPoint(c.curveObject, p[0], p[1], 0.0, kBarHitKind, kBarHitSubKind, c.side, 0, series, point);
}

int32_t DrawBarRect(BarPoint* pt, void* context) {
  auto* c = static_cast<BarContext*>(context);
  if (!pt || !c) return 0;
  if (pt->ordinal % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  double x1, x2, y1, y2, value;
  if (!PlaceBarRect(*pt, *c, &x1, &y1, &x2, &y2, &value)) return 1;
  ElementAttrs ea;
  GetElementAttrs(c->doc, c->curve, 0, pt->series, pt->pointIndex, c->side, &ea);
  if (c->pass & kBarPassDraw) DrawBar(*c, ea.attrs, x1, y1, x2, y2);
  if (c->pass & kBarPassLabels) DrawBarLabel(*pt, *c, ea, value, x1, y1, x2, y2);
  if (c->pass & kBarPassHits) AddBarHits(*c, pt->series, pt->pointIndex, x1, y1, x2, y2);
  return 1;
}

int16_t DrawBarSeries(BarSeries* s, void* context) {
  auto* c = static_cast<BarContext*>(context);
  ForEachBarPoint(c->doc, c->data->curveData, c->side, s->series, false, DrawBarRect, c);
  AddSeriesLegend(*s, *c);
  return 1;
}

int16_t DrawGanttSeries(BarSeries* s, void* context) {
  auto* c = static_cast<BarContext*>(context);
  ForEachGanttPoint(c->doc, c->data->curveData, c->side, s->series, DrawBarRect, c);
  AddSeriesLegend(*s, *c);
  return 1;
}

void DrawHorizontalBars(HGLOBAL context, int side) {
  RenderBars(context, side,
             {CountGroupedBarSlots, BarSlotsOfCurve, SetBarGeometry, ForEachBarSeries, DrawBarSeries, false});
}

void DrawVerticalColumns(HGLOBAL context, int side) {
  RenderBars(context, side,
             {CountGroupedColumnSlots, ColumnSlotsOfCurve, SetBarGeometry, ForEachBarSeries, DrawBarSeries, true});
}

void DrawGanttBars(HGLOBAL context, int side) {
  RenderBars(context, side,
             {CountGroupedBarSlots, BarSlotsOfCurve, SetGanttGeometry, ForEachGanttSeries, DrawGanttSeries, false});
}
