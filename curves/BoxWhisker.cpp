// Box-whisker plots: the box and sample walks, the placement inside a
// category, the flat figure, its samples and the extents.
#include "curves/BoxWhisker.h"

#include <algorithm>
#include <cstring>

#include "calc/CurvePtrArray.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "curves/Bars2D.h"
#include "curves/DeliverElement.h"
#include "curves/ExtentsOutput.h"
#include "curves/LineContext.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "curves/StatsRenderers.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr double kPercent = 0.01, kDepthQuarters = 0.0025;
// Shares of the box width: a box 0.5 wide has a notch waist of 0.33 and whisker caps of 0.125.
constexpr double kNotchShare = 0.66, kCapShare = 0.25;
// Only samples with ordinals below this leave hit records, which bounds their number for long
// series.
constexpr int kSampleHits = 16;
constexpr int kAbortPollPoints = 100;
// The sub-element number under which samples have their attributes; the box itself uses 0.
constexpr int kPartSample = 1;

constexpr uint8_t kCycledStyles = kIndexFillColors | kIndexFillPatterns | kIndexLineColors | kIndexLineStyles;

// Asks about a whole series when `point` is -1. The early return spares the attribute lookup for
// each of possibly many samples.
bool Hidden(ChartDoc* doc, HGLOBAL curveData, int side, int part, int series, int32_t point) {
  DataLock<CurveRecord> c(curveData);
  // Only an override hides an element; without cycled styles the attributes
  // are not needed (with them, their styles join the document's pools).
  const CurvePtrArray* list = CurveOverrideList(c.get());
  if (c && !(c->colorOptions & kCycledStyles) && (!list || list->items.empty())) return false;
  ElementAttrs a;
  GetElementAttrs(doc, c.get(), part, series, point, side, &a);
  return ElementAttrsHidden(a);
}

bool Valid(const BoxStats& b, int k) { return b.valid & (1 << k); }

// Declared ahead because the extents callback below walks the samples too.
int32_t WalkBoxSamples(ChartDoc* doc, HGLOBAL curveData, int side, int series, bool texts, BoxSampleFn callback,
                       void* context);

// The world x of data x at height 0.
double WorldX(const RendererFrame& f, double x) {
  double w[3];
  FrameMapPoint(f, x, 0, 0, w, nullptr);
  return w[0];
}

double WorldY(const RendererFrame& f, double c, double y) {
  double w[3];
  FrameMapPoint(f, c, y, 0, w, nullptr);
  return w[1];
}

// The world square runs from -0.5 to 0.5 on both axes; a point exactly on its border counts as
// outside.
bool StrictlyInside(double x, double y) { return x > -0.5 && x < 0.5 && y > -0.5 && y < 0.5; }

// One box in world coordinates: the centre `xc` and left and right ends of the caps (`kl`, `kr`),
// the box (`xl`, `xr`) and the notch waist (`nl`, `nr`). `y` follows BoxStatistic from the lower
// whisker to the upper; the mean has no entry.
struct Figure {
  const BoxWhiskerContext* c;
  const BoxStats* b;
  double xc, kl, kr, xl, xr, nl, nr;
  double y[7];
  void Hit(double x, double yy) const {
    if (!StrictlyInside(x, yy)) return;
    const RendererFrame& f = *c->frame;
    // The point number -1 ties the hit to the box as a whole, not to a sample.
    AddHitPoint(f.curveObject, x, yy, 0.0, kBarHitKind, kBarHitSubKind, f.side, 0, b->seriesIndex, -1);
  }
  void Hits(std::initializer_list<std::pair<double, double>> points) const {
    for (const auto& p : points) Hit(p.first, p.second);
  }
};

// Builds a closed outline in a path of its own but does not paint it; the caller has to fill it
// before the next call starts a new path.
void Polygon(std::initializer_list<std::pair<double, double>> points) {
  GfxNewPath();
  bool first = true;
  for (const auto& p : points) {
    if (first)
      GfxMoveTo3D(p.first, p.second, 0, 0);
    else
      GfxLineTo3D(p.first, p.second, 0, 0);
    first = false;
  }
  GfxClosePath();
}

// Adds a separate segment to the current path, so several can be stroked at once. The caller
// starts the path and strokes it.
void Line(double x1, double y1, double x2, double y2) {
  GfxMoveTo3D(x1, y1, 0, 0);
  GfxLineTo3D(x2, y2, 0, 0);
}

// Draws the box in two halves when there is a median or a notch, otherwise in one piece. The
// median gets no line of its own: it appears as the edge where the halves meet.
void DrawBoxBody(const Figure& g, const BoxParts& p) {
  const double* y = g.y;
  g.Hits({{g.xl, y[1]}, {g.xr, y[1]}, {g.xr, y[5]}, {g.xl, y[5]}});
  if (p.notch) {
    g.Hits({{g.xl, y[2]}, {g.xr, y[2]}, {g.xr, y[4]}, {g.xl, y[4]}});
    if (p.median) {
      g.Hits({{g.nr, y[3]}, {g.nl, y[3]}});
      // The lower half narrows from full width at the notch limit to the waist at the median; the
      // upper half below mirrors it.
      Polygon({{g.xl, y[1]}, {g.xr, y[1]}, {g.xr, y[2]}, {g.nr, y[3]}, {g.nl, y[3]}, {g.xl, y[2]}});
      GfxFillStroke();
      Polygon({{g.xl, y[5]}, {g.xr, y[5]}, {g.xr, y[4]}, {g.nr, y[3]}, {g.nl, y[3]}, {g.xl, y[4]}});
    } else {
      // With no median to narrow towards, the halves end at the notch limits and the band between
      // them stays open.
      Polygon({{g.xl, y[1]}, {g.xr, y[1]}, {g.xr, y[2]}, {g.xl, y[2]}});
      GfxFillStroke();
      Polygon({{g.xl, y[5]}, {g.xr, y[5]}, {g.xr, y[4]}, {g.xl, y[4]}});
    }
    // Paints the upper half for both branches above, each of which leaves it as the current path.
    GfxFillStroke();
  } else if (p.median) {
    g.Hits({{g.xr, y[3]}, {g.xl, y[3]}});
    Polygon({{g.xl, y[1]}, {g.xr, y[1]}, {g.xr, y[3]}, {g.xl, y[3]}});
    GfxFillStroke();
    Polygon({{g.xl, y[5]}, {g.xr, y[5]}, {g.xr, y[3]}, {g.xl, y[3]}});
    GfxFillStroke();
  } else {
    Polygon({{g.xl, y[1]}, {g.xr, y[1]}, {g.xr, y[5]}, {g.xl, y[5]}});
    GfxFillStroke();
  }
}

// The notch without its box: towards the median from both limits.
void DrawNotchAlone(const Figure& g, const BoxParts& p) {
  const double* y = g.y;
  g.Hits({{g.xl, y[2]}, {g.xr, y[2]}, {g.xr, y[4]}, {g.xl, y[4]}});
  // Each limit gives one trapezoid down to the waist, so the two together form a bow tie. They are
  // filled without an outline; lacking a median, only a line marks each limit.
  for (double edge : {y[2], y[4]}) {
    GfxNewPath();
    if (p.median) {
      g.Hits({{g.nr, y[3]}, {g.nl, y[3]}});
      Polygon({{g.xl, edge}, {g.xr, edge}, {g.nr, y[3]}, {g.nl, y[3]}});
      GfxFill();
    } else {
      Line(g.xl, edge, g.xr, edge);
      GfxStroke();
    }
  }
}

void DrawWhiskers(const Figure& g, const BoxParts& p) {
  const double* y = g.y;
  g.Hits({{g.kl, y[0]}, {g.kr, y[0]}, {g.kr, y[6]}, {g.kl, y[6]}});
  GfxNewPath();
  Line(g.kl, y[0], g.kr, y[0]);
  GfxMoveTo3D(g.xc, y[0], 0, 0);
  // The stem is interrupted where the box or the notch stands, so it does not run across the fill.
  // With neither, it goes straight from cap to cap.
  if (p.box) {
    GfxLineTo3D(g.xc, y[1], 0, 0);
    GfxMoveTo3D(g.xc, y[5], 0, 0);
  } else if (p.notch) {
    GfxLineTo3D(g.xc, y[2], 0, 0);
    GfxMoveTo3D(g.xc, y[4], 0, 0);
  }
  GfxLineTo3D(g.xc, y[6], 0, 0);
  Line(g.kl, y[6], g.kr, y[6]);
  GfxStroke();
}

void AddBoxLegend(const BoxWhiskerContext& c, const BoxStats& b, const ElementAttrs& attrs) {
  if (b.flags & kBoxLegendText) AddLegendEntry(c.frame->doc, attrs, LegendKind::Fill, b.legendText);
}

// Running state of the extents walk. `seen` has bit 0x01 once x has a value and 0x02 once y has;
// until then that axis's limits mean nothing.
struct BoxExtents {
  uint8_t options;
  uint8_t seen;
  double xMin, yMin, xMax, yMax;
  ChartDoc* doc;
  HGLOBAL curveData;
  int side;
};

// The first value of an axis sets both ends, so the zeros the struct starts with never enter the
// range: 5 and then 8 give 5 to 8, not 0 to 8.
void Widen(BoxExtents* e, uint8_t axis, double v) {
  double* lo = axis == 0x01 ? &e->xMin : &e->yMin;
  double* hi = axis == 0x01 ? &e->xMax : &e->yMax;
  if (!(e->seen & axis) || v < *lo) *lo = v;
  if (!(e->seen & axis) || v > *hi) *hi = v;
  e->seen |= axis;
}

int32_t AccumulateSampleExtents(BoxSample* s, void* context) {
  auto* e = static_cast<BoxExtents*>(context);
  if (s->ordinal % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  Widen(e, 0x01, s->position);
  Widen(e, 0x02, s->value);
  return 1;
}

int32_t AccumulateBoxExtents(BoxStats* b, void* context) {
  auto* e = static_cast<BoxExtents*>(context);
  if (CheckUserAbort()) return 0;
  // Uses the same test as the drawing, so a statistic widens the range only if its part is shown.
  const BoxParts p = BoxPartsOf(*b, e->options);
  auto add = [&](bool shown, std::initializer_list<int> ks) {
    if (!shown) return;
    // Adds the position alone; the box's width is not part of the x range.
    Widen(e, 0x01, b->positionValue);
    for (int k : ks) Widen(e, 0x02, b->statistics[k]);
  };
  add(p.box, {kBoxLow, kBoxHigh});
  add(p.notch, {kBoxNotchLow, kBoxNotchHigh});
  add(p.median, {kBoxMedian});
  add(p.whiskers, {kBoxWhiskerLow, kBoxWhiskerHigh});
  if (p.samples) {
    // The samples stand at this box's position.
    struct At {
      BoxExtents* e;
      double position;
    } at{e, b->positionValue};
    WalkBoxSamples(
        e->doc, e->curveData, e->side, b->seriesIndex, false,
        [](BoxSample* s, void* v) {
          auto* a = static_cast<At*>(v);
          // The walk numbers samples by series index, while boxes stand at consecutive positions.
          // With series 1 hidden, series 2 is drawn at 1, so its samples are moved there before
          // they count.
          s->position = a->position;
          return AccumulateSampleExtents(s, a->e);
        },
        &at);
  }
  // The outcome of the sample walk is not passed on; the box walk continues and polls for an abort
  // itself.
  return 1;
}

}  // namespace

BoxParts BoxPartsOf(const BoxStats& b, uint8_t o) {
  BoxParts p;
  // A part needs its option and every statistic it is drawn from. The notch does not require the
  // median, which is why the drawing functions handle a notch without one.
  p.median = (o & kBoxShowMedian) && Valid(b, kBoxMedian);
  p.notch = (o & kBoxShowNotch) && Valid(b, kBoxNotchLow) && Valid(b, kBoxNotchHigh);
  p.box = (o & kBoxShowBox) && Valid(b, kBoxLow) && Valid(b, kBoxHigh);
  p.whiskers = (o & kBoxShowWhiskers) && Valid(b, kBoxWhiskerLow) && Valid(b, kBoxWhiskerHigh);
  p.samples = (o & kBoxShowSamples) != 0;
  return p;
}

// Divides the category among the curves' slots, centred on the position. A symbol width of 60 and
// three slots give boxes 0.2 wide and an offset of -0.2, so the slots' centres lie at -0.2, 0 and
// 0.2. A null curve gives zero sizes.
void ComputeBoxLayout(const CurveRecord* curve, int n, BarGeometry* out) {
  double w = curve ? curve->symbolWidth * kPercent : 0.0;
  double d = curve ? curve->boxDepth * kDepthQuarters : 0.0;
  if (n > 1) w /= n, d /= n;
  *out = BarGeometry{w, 0.0, d, -0.5 * w * (n - 1), w};
}

double BoxCentre(const BarGeometry& g, int slot, double position) { return slot * g.slotStep + position + g.offset; }

int32_t ForEachBoxStats(ChartDoc* doc, HGLOBAL curveData, int side, BoxStatsFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  RoleVariable percentiles, values, legend;
  if (!FindSideRoles(doc, curveData, side,
                     {{&percentiles, kRolePercentiles}, {&values, kRoleBoxValues}, {&legend, kRoleLegendLabels}}))
    return 0;
  // The percentile count limits how many statistics are read: with 5 percentiles, statistics 5 to
  // 7 stay invalid for each box.
  const int32_t m = percentiles.Present() ? percentiles.points : 0;
  const int boxes = values.var ? values.series : 0;
  const int labels = legend.var ? legend.series : 0;
  BoxStats b;
  std::memset(&b, 0, sizeof b);
  int32_t result = 0;
  for (int i = 0; i < boxes; ++i) {
    if (CheckUserAbort()) return 0;
    // A hidden series is skipped before the position advances, so the remaining boxes close up
    // without a gap.
    if (Hidden(doc, curveData, side, 0, i, -1)) continue;
    b.seriesIndex = static_cast<int16_t>(i);
    b.positionValue = b.position;
    b.valid = 0;
    for (int k = 0; k < kBoxStatistics; ++k) {
      b.statistics[k] = 0.0;
      // A statistic that cannot be read is put back to 0 and its valid bit left clear; users must
      // check the bit, as 0 is also a real value.
      if (m > k && values.Number(i, k, &b.statistics[k]))
        b.valid |= static_cast<uint8_t>(1 << k);
      else
        b.statistics[k] = 0.0;
    }
    b.flags = 0;
    b.legendText[0] = 0;
    // The legend text of a box is the first entry of the label series with the same index.
    if (i < labels && legend.Text(i, 0, b.legendText, sizeof b.legendText)) b.flags |= kBoxLegendText;
    if (!DeliverElement(callback, &b, context, &result)) return 0;
    ++b.position;
  }
  return result;
}

namespace {

// The walk; `texts` reads the label texts (only for a pass that may show
// them).
int32_t WalkBoxSamples(ChartDoc* doc, HGLOBAL curveData, int side, int series, bool texts, BoxSampleFn callback,
                       void* context) {
  RoleVariable values, samples, labels;
  if (!FindSideRoles(doc, curveData, side, {{&values, kRoleBoxValues}, {&samples, kRoleY}, {&labels, kRoleDataLabels}}))
    return 0;
  // A series needs both box values and samples; surplus series on either side are ignored.
  const int count = std::min<int>(samples.var ? samples.series : 0, values.var ? values.series : 0);
  const int32_t points = samples.Present() ? samples.points : 0;
  const int32_t names = labels.Present() ? labels.points : 0;
  BoxSample s;
  std::memset(&s, 0, sizeof s);
  int32_t result = 0;
  for (int i = 0; i < count; ++i) {
    if (CheckUserAbort()) return 0;
    // Hiding a box hides its samples as well, whatever the samples' own attributes say.
    if ((series != -1 && series != i) || Hidden(doc, curveData, side, 0, i, -1) ||
        Hidden(doc, curveData, side, kPartSample, i, -1))
      continue;
    s.seriesIndex = static_cast<int16_t>(i);
    s.position = i;
    s.ordinal = 0;
    for (int32_t j = 0; j < points; ++j) {
      if (Hidden(doc, curveData, side, kPartSample, i, j) || !samples.Number(i, j, &s.value)) continue;
      s.pointIndex = j;
      s.flags = kSampleValue;
      s.labelText[0] = 0;
      // Label texts come from the first label series by point index, so sample j has the same text
      // in every box.
      if (texts && j < names && labels.Text(0, j, s.labelText, sizeof s.labelText)) s.flags |= kSampleLabel;
      if (callback) {
        result = callback(&s, context);
        // Leaves this series only; the next one still runs, and its callback may replace the 0 in
        // `result`.
        if (!result) break;
      } else {
        // Without a callback the result counts the visible, readable samples.
        ++result;
      }
      ++s.ordinal;
    }
    ++s.seriesOrdinal;
  }
  return result;
}

}  // namespace

int32_t ForEachBoxSample(ChartDoc* doc, HGLOBAL curveData, int side, int series, BoxSampleFn callback, void* context) {
  return WalkBoxSamples(doc, curveData, side, series, true, callback, context);
}

int32_t DrawBoxSample(BoxSample* s, void* context) {
  auto* c = static_cast<BoxWhiskerContext*>(context);
  if (!s || !c) return 0;
  if (s->ordinal % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  RendererFrame& f = *c->frame;
  double w[3];
  // The position is the one DrawBoxFigure stored in the context just before, not the sample's own,
  // which is its series index.
  FrameMapPoint(f, BoxCentre(c->geometry, c->slotIndex, c->boxPosition), s->value, 0, w, nullptr);
  if (!StrictlyInside(w[0], w[1])) return 1;
  ElementAttrs a;
  FrameElementAttrs(f, kPartSample, s->seriesIndex, s->pointIndex, &a);
  SymbolClass kind;
  int shape, font;
  if (SymbolOf(a, &kind, &shape, &font))
    DrawSymbol3D(&f.pools, w[0], w[1], w[2], kind, shape, font, AttrsLineColor(f, a), a.symbolSize);
  int16_t dx, dy, depth;
  // The hit record takes device coordinates, so the world point is projected here.
  GfxProjectPoint(w[0], w[1], w[2], &dx, &dy, &depth);
  if (c->label && !AppDrawContext().capture && (a.labelByte & kLabelTextMask)) {
    int h, v;
    LabelPositionAnchors(a.labelByte, &h, &v);
    // ShowBarLabel expects a bar context; only its curve and label block are filled in, the rest
    // stays zero.
    BarContext bc{};
    bc.curve = f.curve;
    bc.label = c->label;
    ShowBarLabel(bc, a, s->labelText, s->value, 1.0, w[0], w[1], w[2], h, v);
  }
  // Samples outside the frame have already returned but still used up an ordinal, so fewer than 16
  // records may result.
  if (s->ordinal < kSampleHits)
    AppendHitRecord(f.curveObject, dx, dy, kBarHitKind, kBarHitSubKind, f.side, 1, s->seriesIndex, s->pointIndex);
  return 1;
}

int32_t DrawBoxFigure(BoxStats* b, void* context) {
  auto* c = static_cast<BoxWhiskerContext*>(context);
  if (!b || !c || CheckUserAbort()) return 0;
  RendererFrame& f = *c->frame;
  const BoxParts p = BoxPartsOf(*b, f.curve->styleOptions);
  ElementAttrs attrs;
  FrameElementAttrs(f, 0, b->seriesIndex, -1, &attrs);
  // Comes before the visibility test below, so a box scrolled out of the frame keeps its legend
  // entry.
  AddBoxLegend(*c, *b, attrs);
  const double w = c->geometry.width, cap = kCapShare * w, notch = kNotchShare * w;
  const double centre = BoxCentre(c->geometry, c->slotIndex, b->positionValue);
  Figure g{c,
           b,
           WorldX(f, centre),
           WorldX(f, centre - cap / 2),
           WorldX(f, centre + cap / 2),
           WorldX(f, centre - w / 2),
           WorldX(f, centre + w / 2),
           WorldX(f, centre - notch / 2),
           WorldX(f, centre + notch / 2),
           {}};
  // A box entirely to the left or right of the frame is skipped, and 1 lets the walk reach the
  // others. Minimum and maximum are needed because a reversed axis swaps the edges.
  if (std::min(g.xl, g.xr) >= 0.5 || std::max(g.xl, g.xr) <= -0.5) return 1;
  // Statistics that were not read are mapped from their 0 too, but BoxPartsOf keeps the parts that
  // need them from being drawn.
  for (int k = 0; k <= kBoxWhiskerHigh; ++k) g.y[k] = WorldY(f, centre, b->statistics[k]);
  FrameApplyAttrs(f, attrs.attrs);
  // The box includes its notch and median, and the notch its median, so only the outermost part
  // present is drawn here. A median on its own becomes a plain line.
  if (p.box)
    DrawBoxBody(g, p);
  else if (p.notch)
    DrawNotchAlone(g, p);
  else if (p.median) {
    g.Hits({{g.xr, g.y[3]}, {g.xl, g.y[3]}});
    GfxNewPath();
    Line(g.xl, g.y[3], g.xr, g.y[3]);
    GfxStroke();
  }
  if (p.whiskers) DrawWhiskers(g, p);
  if (p.samples) {
    // Has to be set before the walk, as DrawBoxSample places every sample by it.
    c->boxPosition = b->positionValue;
    // Restricted to this box's series; label texts are read only if this side may show them.
    WalkBoxSamples(f.doc, f.data->curveData, f.side, b->seriesIndex, SideMayShowLabels(f.curve, f.side), DrawBoxSample,
                   c);
  }
  return 1;
}

bool GetBoxWhiskerExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                          double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  BoxExtents e{};
  {
    // The lock lasts just long enough to copy the options; the walk takes its own locks.
    DataLock<CurveRecord> c(curveData);
    if (!c) return false;
    e.options = c->styleOptions;
  }
  e.doc = doc, e.curveData = curveData, e.side = side;
  ForEachBoxStats(doc, curveData, side, AccumulateBoxExtents, &e);
  outputs.Put(e.xMin, e.xMax, e.yMin, e.yMax);
  // False if nothing was shown, since then neither axis received a value.
  return (e.seen & 0x03) == 0x03;
}

void DrawBoxWhisker(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context), graph = CurveContextGraph(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  RendererFrame f;
  // The frame is ended only if it was begun; the label block is destroyed either way.
  if (BeginRendererFrame(context, side, kFrameFlat | kFrameNoStatus | kFrameNoColorMap, nullptr, &f)) {
    BoxWhiskerContext c{};
    c.frame = &f;
    c.label = &label;
    // As with 3-D bars, a null curve asks for the total of column slots and the curve itself for
    // its own, so boxes share a category with column curves.
    ComputeBoxLayout(f.curve, CountGroupedColumnSlots(graph, HGLOBAL()), &c.geometry);
    c.slotIndex = CountGroupedColumnSlots(graph, curveObject);
    ForEachBoxStats(f.doc, f.data->curveData, side, DrawBoxFigure, &c);
    EndRendererFrame(&f);
  }
  DestroyTextBlock(&label);
}
