// Error bars: the point walk, the bars, wings, envelopes, symbols, labels,
// hit records and the extents.
#include "curves/ErrorBars.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "curves/CurveLegend.h"
#include "curves/DeliverElement.h"
#include "curves/ExtentsOutput.h"
#include "curves/LineContext.h"
#include "curves/LineFamily.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "curves/StatsRenderers.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr uint8_t kColorOptionColorMap = 0x02;
constexpr int kWingUnit = 10;  // the wing width counts points, ten page units each
// A target for the sampling step: it limits how many points record hits, while one sampled point
// can add up to five of them.
constexpr int kHitsPerCurve = 64;
constexpr int kAbortPollPoints = 100;
constexpr int kHitKind = 16, kHitSubKind = 10;

// The side's ten roles as FindSideRoles fills them. ErrorRole keeps references into this record,
// so it has to outlive the ErrorReads built from it.
struct ErrorRoles {
  RoleVariable xMin, xMean, xMax, xDev, yMin, yMean, yMax, yDev, labels, color;
};

bool ReadErrorRoles(ChartDoc* doc, HGLOBAL curveData, int side, ErrorRoles* r, uint8_t* options, bool* hidden) {
  DataLock<CurveRecord> c(curveData);
  if (!FindSideRoles(doc, c.get(), side,
                     {{&r->xMin, kRoleXMin},
                      {&r->xMean, kRoleX},
                      {&r->xMax, kRoleXMax},
                      {&r->xDev, kRoleXDeviation},
                      {&r->yMin, kRoleYMin},
                      {&r->yMean, kRoleY},
                      {&r->yMax, kRoleYMax},
                      {&r->yDev, kRoleYDeviation},
                      {&r->labels, kRoleDataLabels},
                      {&r->color, kRoleColorCoding}}))
    return false;
  *options = c->styleOptions;
  // Point number -1 asks for the attributes of the side's series as a whole; points hidden one by
  // one are left to the walk.
  ElementAttrs a;
  GetElementAttrs(doc, c.get(), 0, 0, -1, side, &a);
  *hidden = ElementAttrsHidden(a);
  return true;
}

// A role with its numbers read a block of points at a time.
struct ErrorRole {
  explicit ErrorRole(const RoleVariable& r) : role(r), block(r) {}
  const RoleVariable& role;
  RoleNumbers block;
  // What is no number is asked of the cell again, which leaves in *out what
  // it always did.
  bool Number(int32_t p, double* out) { return block.Number(0, p, out) || role.Number(0, p, out); }
  // For roles that may be unbound or shorter than the means: coverage is checked before the cell
  // is read. The walk's range already lies within both mean roles, so it calls Number on them
  // directly.
  bool At(int32_t p, double* out) { return role.Covers(0, p) && Number(p, out); }
};

struct ErrorReads {
  explicit ErrorReads(const ErrorRoles& r)
      : xMin(r.xMin), xMean(r.xMean), xMax(r.xMax), xDev(r.xDev), yMin(r.yMin), yMean(r.yMean), yMax(r.yMax),
        yDev(r.yDev), color(r.color) {}
  ErrorRole xMin, xMean, xMax, xDev, yMin, yMean, yMax, yDev, color;
};

// Ends from a deviation (mean ± |d|) or from the Min and Max roles.
void ReadEnds(ErrorRole& lo, ErrorRole& hi, ErrorRole& dev, bool deviation, int32_t p, double mean, double* low,
              double* high, double* d, uint8_t* flags, uint8_t lowBit, uint8_t highBit, uint8_t devBit) {
  *flags &= static_cast<uint8_t>(~(lowBit | highBit | devBit));
  // The caller reuses one record for all points, so the three bits are cleared before this choice.
  // A deviation makes both ends valid or neither: mean 10 with -2 gives 8 and 12, the sign being
  // dropped.
  if (deviation) {
    if (!dev.At(p, d)) return;
    *low = mean - std::fabs(*d);
    *high = mean + std::fabs(*d);
    *flags |= lowBit | highBit | devBit;
    return;
  }
  // Min and Max stand alone: one may be valid without the other, and neither is checked against
  // the mean.
  if (lo.At(p, low)) *flags |= lowBit;
  if (hi.At(p, high)) *flags |= highBit;
}

// The range a bar covers: the mean widened by its valid ends.
void BarRange(double mean, bool lowValid, double low, bool highValid, double high, double* lo, double* hi) {
  *lo = *hi = mean;
  // Each end is tried against both limits, since a "low" value may lie above the mean: mean 5, low
  // 7 and high 6 give the range 5 to 7.
  if (lowValid) *lo = std::min(*lo, low), *hi = std::max(*hi, low);
  if (highValid) *lo = std::min(*lo, high), *hi = std::max(*hi, high);
}

// Turns one end of a bar into an ordinary curve point, so that an envelope is stroked by the same
// StrokeLinePoint as a line curve. `context` is therefore the LineCurveContext, not the
// ErrorBarContext. An end that is not valid is passed on without its flag.
int32_t Envelope(ErrorBarPoint* e, void* context, double x, bool xValid, double y, bool yValid) {
  if (!e) return 0;
  CurvePoint p;
  std::memset(&p, 0, sizeof p);
  p.pointIndex = e->pointIndex;
  p.ordinal = e->ordinal;
  p.flags = (xValid ? kPointFromX : 0) | (yValid ? kPointFromY : 0);
  p.x = x, p.y = y;
  if (e->flags2 & kErrColorValid) p.flags |= kPointColorValid, p.colorValue = e->colorValue;
  return StrokeLinePoint(&p, context);
}

void ErrorHit(const ErrorBarContext& c, int32_t point, double x, double y) {
  const RendererFrame& f = *c.frame;
  // Ends and means outside the plot area record no hit, although the bar itself may be partly
  // visible.
  if (!FramePointInPlot2D(f, x, y)) return;
  AddHitPoint(f.curveObject, x, y, 0.0, kHitKind, kHitSubKind, f.side, 0, 0, point);
}

// Whether a label was drawn.
bool DrawErrorLabel(const ErrorBarContext& c, const ErrorBarPoint& pt, const ElementAttrs& a, const double m[3]) {
  // The result tells DrawErrorBarPoint whether text was drawn, and so whether the remembered
  // attributes have to be forgotten.
  if (!c.label || !(pt.flags2 & kErrLabelValid) || a.labelByte <= kBarLabelsShown) return false;
  int h, v;
  LabelPositionAnchors(a.labelByte, &h, &v);
  BarContext bc{};
  bc.curve = c.frame->curve;
  bc.label = c.label;
  ShowBarLabel(bc, a, pt.labelText, pt.yMean, 100.0, m[0], m[1], m[2], h, v);
  return true;
}

// The walk; `labels` reads the label texts (only for a pass that may show
// them).
int32_t WalkErrorBarPoints(ChartDoc* doc, HGLOBAL curveData, int side, bool labels, ErrorBarPointFn callback,
                           void* context) {
  if (CheckUserAbort()) return 0;
  ErrorRoles r;
  uint8_t options;
  bool hidden;
  if (!ReadErrorRoles(doc, curveData, side, &r, &options, &hidden)) return 0;
  // Both means are needed: an unbound one makes the count 0, and with 10 X values and 8 Y values
  // only the first 8 points are walked.
  const int32_t n = std::min(r.xMean.Present() ? r.xMean.points : 0, r.yMean.Present() ? r.yMean.points : 0);
  if (n <= 0 || hidden) return 0;
  ErrorBarPoint pt;
  // One record serves the whole walk and only its flags are renewed for every point, so a low,
  // high or deviation value means something only while its bit is set; otherwise it may be left
  // from an earlier point.
  std::memset(&pt, 0, sizeof pt);
  const bool deviation = options & kErrDeviation;
  ErrorReads reads(r);
  // Without overrides no point is hidden.
  const bool overrides = CurveHasOverrides(curveData);
  int32_t result = 0;
  for (int32_t p = 0; p < n; ++p) {
    if (overrides && DataElementHidden(curveData, 0, p, side)) continue;
    // A point lacking a number in either mean is skipped, so both mean bits are set in whatever is
    // delivered.
    if (!reads.xMean.Number(p, &pt.xMean) || !reads.yMean.Number(p, &pt.yMean)) continue;
    pt.pointIndex = p;
    pt.flags = kErrXMean | kErrYMean;
    ReadEnds(reads.xMin, reads.xMax, reads.xDev, deviation, p, pt.xMean, &pt.xLow, &pt.xHigh, &pt.xDeviation,
             &pt.flags, kErrXLow, kErrXHigh, kErrXFromDeviation);
    ReadEnds(reads.yMin, reads.yMax, reads.yDev, deviation, p, pt.yMean, &pt.yLow, &pt.yHigh, &pt.yDeviation,
             &pt.flags, kErrYLow, kErrYHigh, kErrYFromDeviation);
    pt.flags2 = 0;
    pt.colorValue = 0.0;
    if (reads.color.At(p, &pt.colorValue)) pt.flags2 |= kErrColorValid;
    pt.labelText[0] = 0;
    if (labels && r.labels.Covers(0, p) && r.labels.Text(0, p, pt.labelText, sizeof pt.labelText))
      pt.flags2 |= kErrLabelValid;
    // A callback's 0 makes the walk's answer 0, however many points went before. Without a
    // callback `result` is the count.
    if (!DeliverElement(callback, &pt, context, &result)) return 0;
    // Only delivered points are counted: if point 1 is hidden, points 0 and 2 get the ordinals 0
    // and 1.
    ++pt.ordinal;
  }
  return result;
}

// A point as the walk delivered it (without its label text), kept by the
// counting walk so that the drawing passes read no cell again.
struct KeptErrorBarPoint {
  int32_t pointIndex, ordinal;
  uint8_t flags, flags2;
  double xLow, xHigh, xMean, xDeviation, yLow, yHigh, yMean, yDeviation, colorValue;
};

// The values are matched to the fields of KeptErrorBarPoint by position, so the two orders must
// change together. Returning 1 makes the walk's result nonzero as soon as one point is kept.
int32_t KeepErrorBarPoint(ErrorBarPoint* pt, void* context) {
  static_cast<std::vector<KeptErrorBarPoint>*>(context)->push_back(
      {pt->pointIndex, pt->ordinal, pt->flags, pt->flags2, pt->xLow, pt->xHigh, pt->xMean, pt->xDeviation, pt->yLow,
       pt->yHigh, pt->yMean, pt->yDeviation, pt->colorValue});
  return 1;
}

// The kept points through the callback as the walk delivers them.
int32_t ReplayErrorBarPoints(const std::vector<KeptErrorBarPoint>& kept, ErrorBarPointFn callback, void* context) {
  // The results match the walk's: 0 for an abort, an empty list or a callback that stopped. The
  // abort is asked about once here, not during the replay.
  if (CheckUserAbort()) return 0;
  ErrorBarPoint pt;
  // The label text stays empty. The kept points come from a walk without labels, so none of them
  // carries the label bit.
  std::memset(&pt, 0, sizeof pt);
  int32_t result = 0;
  for (const KeptErrorBarPoint& k : kept) {
    pt.pointIndex = k.pointIndex, pt.ordinal = k.ordinal, pt.flags = k.flags, pt.flags2 = k.flags2;
    pt.xLow = k.xLow, pt.xHigh = k.xHigh, pt.xMean = k.xMean, pt.xDeviation = k.xDeviation;
    pt.yLow = k.yLow, pt.yHigh = k.yHigh, pt.yMean = k.yMean, pt.yDeviation = k.yDeviation;
    pt.colorValue = k.colorValue;
    if (!DeliverElement(callback, &pt, context, &result)) return 0;
  }
  return result;
}

}  // namespace

int32_t ForEachErrorBarPoint(ChartDoc* doc, HGLOBAL curveData, int side, ErrorBarPointFn callback, void* context) {
  return WalkErrorBarPoints(doc, curveData, side, true, callback, context);
}

namespace {

// The bar ends mapped: x bar A to B at the mean's y, y bar A to B at its x.
struct BarEnds {
  double xa[3], xb[3], ya[3], yb[3];
};

void MapBarEnds(const ErrorBarContext& c, const ErrorBarPoint& pt, BarEnds* e) {
  const RendererFrame& f = *c.frame;
  const uint8_t o = f.curve->styleOptions;
  // All four ends start at the mean, and an end stays there when its axis is not shown or its
  // value is not valid. Mean 10 with only a high of 14 gives a bar from 10 to 14.
  double xlo = pt.xMean, xhi = pt.xMean, ylo = pt.yMean, yhi = pt.yMean;
  if (o & kErrShowX) BarRange(pt.xMean, pt.flags & kErrXLow, pt.xLow, pt.flags & kErrXHigh, pt.xHigh, &xlo, &xhi);
  if (o & kErrShowY) BarRange(pt.yMean, pt.flags & kErrYLow, pt.yLow, pt.flags & kErrYHigh, pt.yHigh, &ylo, &yhi);
  FrameMapPoint(f, xlo, pt.yMean, 0, e->xa, nullptr);
  FrameMapPoint(f, xhi, pt.yMean, 0, e->xb, nullptr);
  FrameMapPoint(f, pt.xMean, ylo, 0, e->ya, nullptr);
  FrameMapPoint(f, pt.xMean, yhi, 0, e->yb, nullptr);
}

// The stems and wings of both bars, in the pen made current.
void StrokeBars(ErrorBarContext& c, const BarEnds& e) {
  const uint8_t o = c.frame->curve->styleOptions;
  // Without a shared run in the context, a local one gathers and strokes the bars of this point
  // alone.
  StrokeRun own;
  StrokeRun& run = c.bars ? *c.bars : own;
  const double *xa = e.xa, *xb = e.xb, *ya = e.ya, *yb = e.yb;
  if (o & kErrShowX) {
    run.Begin();
    // Both ends use the y mapped for the first one, which keeps the stem exactly level; the Y bar
    // does the same with its x.
    if (o & kErrStem) GfxMoveTo3D(xa[0], xa[1], 0, 0), GfxLineTo3D(xb[0], xa[1], 0, 0);
    // Wings stand across the bar, so the X bar's reach out by wingY and the Y bar's by wingX, the
    // full offset on either side of the end.
    if (o & kErrWings)
      for (double x : {xa[0], xb[0]}) GfxMoveTo3D(x, xa[1] - c.wingY, 0, 0), GfxLineTo3D(x, xa[1] + c.wingY, 0, 0);
    run.Finish();
  }
  if (o & kErrShowY) {
    run.Begin();
    if (o & kErrStem) GfxMoveTo3D(ya[0], ya[1], 0, 0), GfxLineTo3D(ya[0], yb[1], 0, 0);
    if (o & kErrWings)
      for (double y : {ya[1], yb[1]}) GfxMoveTo3D(ya[0] - c.wingX, y, 0, 0), GfxLineTo3D(ya[0] + c.wingX, y, 0, 0);
    run.Finish();
  }
}

void AddBarHits(const ErrorBarContext& c, const ErrorBarPoint& pt, const BarEnds& e, const double m[3]) {
  const uint8_t o = c.frame->curve->styleOptions;
  ErrorHit(c, pt.pointIndex, m[0], m[1]);
  if (o & kErrShowX) {
    ErrorHit(c, pt.pointIndex, e.xa[0], e.xa[1]);
    // The second end is recorded only when it lies elsewhere, so a bar of no length does not add
    // the same spot twice.
    if (e.xb[0] != e.xa[0]) ErrorHit(c, pt.pointIndex, e.xb[0], e.xa[1]);
  }
  if (o & kErrShowY) {
    ErrorHit(c, pt.pointIndex, e.ya[0], e.ya[1]);
    if (e.yb[1] != e.ya[1]) ErrorHit(c, pt.pointIndex, e.ya[0], e.yb[1]);
  }
}

}  // namespace

// The callback of both drawing passes; the bits in `pass` choose what it draws. It returns 1 for a
// hidden point as well, since 0 would end the walk for all the points after it.
int32_t DrawErrorBarPoint(ErrorBarPoint* pt, void* context) {
  auto* c = static_cast<ErrorBarContext*>(context);
  if (!pt || !c) return 0;
  RendererFrame& f = *c->frame;
  ElementAttrs a;
  FrameElementAttrs(f, 0, 0, pt->pointIndex, &a);
  if (!(pt->flags & kErrXMean) || !(pt->flags & kErrYMean) || ElementAttrsHidden(a)) return 1;
  // Worked out at the first point drawn, so the caller must reset the counter and set the point
  // count before a pass that records hits. 1000 points give (1000 + 63) / 64 = 16, hence hits at
  // the counters 0, 16, 32 and so on; up to 64 points give a step of 1.
  if (c->counter == 0) c->hitStep = std::max(1, (c->pointCount + kHitsPerCurve - 1) / kHitsPerCurve);
  if (c->styles) {
    // Bars stroked together share the pen their attributes make.
    if (c->bars && !c->styles->Holds(a.attrs)) c->bars->End();
    c->styles->Apply(f, a.attrs);
  } else {
    FrameApplyAttrs(f, a.attrs);
  }
  const bool barsOrHits = c->pass & (kErrPassBars | kErrPassHits);
  BarEnds ends;
  // Mapped only for the passes that use them; the bars and the hits below test the same bits, so
  // `ends` is filled whenever it is read.
  if (barsOrHits) MapBarEnds(*c, *pt, &ends);
  double m[3];
  FrameMapPoint(f, pt->xMean, pt->yMean, 0, m, nullptr);
  const bool shaded = (c->pass & kErrPassShading) && (pt->flags2 & kErrColorValid);
  if (c->pass & kErrPassBars) {
    if (shaded) {
      // Bars gathered so far belong to the previous pen and are stroked before the colour changes.
      // The styles must then forget what they hold, or the next point with equal attributes would
      // keep this point's colour.
      if (c->bars) c->bars->End();
      GfxSetPenColor(ColorMapLookup(&c->colorMap, pt->colorValue));
      if (c->styles) c->styles->Forget();
    }
    StrokeBars(*c, ends);
  }
  // Symbols and labels are drawn after the plot area clip has ended, so they are kept inside by
  // this test on the mean. The bars are not tested: the clip cuts them.
  const bool meanInside = FramePointInPlot2D(f, m[0], m[1]);
  SymbolClass kind;
  int shape, font;
  if ((c->pass & kErrPassSymbols) && meanInside && SymbolOf(a, &kind, &shape, &font)) {
    if (c->bars) c->bars->End();
    DrawSymbol3D(&f.pools, m[0], m[1], m[2], kind, shape, font,
                 shaded ? ColorMapLookup(&c->colorMap, pt->colorValue) : AttrsLineColor(f, a), a.symbolSize);
    if (c->styles) c->styles->Forget();
  }
  if ((c->pass & kErrPassLabels) && meanInside) {
    if (c->bars) c->bars->End();
    if (DrawErrorLabel(*c, *pt, a, m) && c->styles) c->styles->Forget();
  }
  if ((c->pass & kErrPassHits) && c->counter % c->hitStep == 0) AddBarHits(*c, *pt, ends, m);
  // Hidden points returned earlier and are not counted, so the hit step runs over the points
  // actually drawn.
  ++c->counter;
  return 1;
}

// The four envelope callbacks each pair one end with the mean of the other axis, and pass the
// validity of both along.
int32_t EnvelopeXLowPoint(ErrorBarPoint* e, void* c) {
  return e ? Envelope(e, c, e->xLow, e->flags & kErrXLow, e->yMean, e->flags & kErrYMean) : 0;
}
int32_t EnvelopeXHighPoint(ErrorBarPoint* e, void* c) {
  return e ? Envelope(e, c, e->xHigh, e->flags & kErrXHigh, e->yMean, e->flags & kErrYMean) : 0;
}
int32_t EnvelopeYLowPoint(ErrorBarPoint* e, void* c) {
  return e ? Envelope(e, c, e->xMean, e->flags & kErrXMean, e->yLow, e->flags & kErrYLow) : 0;
}
int32_t EnvelopeYHighPoint(ErrorBarPoint* e, void* c) {
  return e ? Envelope(e, c, e->xMean, e->flags & kErrXMean, e->yHigh, e->flags & kErrYHigh) : 0;
}

struct ErrorBarExtents {
  // A copy of the curve's style options: an axis is widened by its bar ends only while that bar is
  // shown. In `seen`, 0x01 marks X and 0x02 marks Y as having a range already.
  uint8_t options;
  uint8_t seen;
  double xMin, yMin, xMax, yMax;
  int32_t pointCount;
};

int32_t AccumulateErrorBarExtents(ErrorBarPoint* pt, void* context) {
  auto* e = static_cast<ErrorBarExtents*>(context);
  if (!pt || !e) return 0;
  // Keyed to the point's index, not to the number delivered: the poll for a hundred points is
  // missed when its first one is hidden or has no mean.
  if (pt->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  // The first value sets both limits, so the zeros the accumulator starts with do not enter the
  // range: a lone mean of 10 with a deviation of 3 gives 7 to 13, not 0 to 13.
  auto widen = [](bool first, double lo, double hi, double* min, double* max) {
    if (first || lo < *min) *min = lo;
    if (first || hi > *max) *max = hi;
  };
  double lo, hi;
  if (pt->flags & kErrXMean) {
    lo = hi = pt->xMean;
    if (e->options & kErrShowX)
      BarRange(pt->xMean, pt->flags & kErrXLow, pt->xLow, pt->flags & kErrXHigh, pt->xHigh, &lo, &hi);
    widen(!(e->seen & 0x01), lo, hi, &e->xMin, &e->xMax);
    e->seen |= 0x01;
  }
  if (pt->flags & kErrYMean) {
    lo = hi = pt->yMean;
    if (e->options & kErrShowY)
      BarRange(pt->yMean, pt->flags & kErrYLow, pt->yLow, pt->flags & kErrYHigh, pt->yHigh, &lo, &hi);
    widen(!(e->seen & 0x02), lo, hi, &e->yMin, &e->yMax);
    e->seen |= 0x02;
  }
  ++e->pointCount;
  return 1;
}

int32_t GetErrorBarExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                           double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  ErrorBarExtents e{};
  {
    DataLock<CurveRecord> c(curveData);
    if (!c) return 0;
    e.options = c->styleOptions;
  }
  // Label texts are not read, as the extents have no use for them.
  WalkErrorBarPoints(doc, curveData, side, false, AccumulateErrorBarExtents, &e);
  if (e.pointCount == 0) return 0;
  outputs.Put(e.xMin, e.xMax, e.yMin, e.yMax);
  return e.pointCount;
}

void DrawErrorBars(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  // Set up before the frame is tried and destroyed after the block, so it is released whether or
  // not the frame could be begun.
  InitTextBlock(curveObject, &label);
  RendererFrame f;
  if (BeginRendererFrame(context, side, kFrameFlat | kFrameNoStatus | kFrameNoColorMap, nullptr, &f)) {
    ErrorBarContext c{};
    c.frame = &f;
    c.label = &label;
    LineCurveContext line;
    StartLineFamily(&f, &line);
    const uint8_t closed = (f.curve->lineMode & kLineModeClosed) ? kPassClosed : 0;
    uint8_t shading = 0;
    // The colour map is used only outside a capture. It then reaches both halves of the drawing:
    // the line passes through `shading`, the bars and symbols through the pass bit.
    if ((f.curve->colorOptions & kColorOptionColorMap) && !AppDrawContext().capture) {
      f.shading = true;
      c.colorMap = f.colorMap;
      c.pass = kErrPassShading;
      shading = kPassShading;
    }
    // A symbol width of 5 makes an offset of 50 page units.
    c.wingOffsetX = c.wingOffsetY = static_cast<int16_t>(kWingUnit * f.curve->symbolWidth);
    double x0, y0, z0, wx, wy, wz;
    // The wing lengths are differences from the mapped zero offset, which takes the world position
    // of the origin out of them. The absolute value drops the direction in which an axis runs.
    DeviceOffsetToWorld(0, 0, &x0, &y0, &z0);
    DeviceOffsetToWorld(c.wingOffsetX, 0, &wx, &wy, &wz);
    c.wingX = std::fabs(wx - x0);
    DeviceOffsetToWorld(0, c.wingOffsetY, &wx, &wy, &wz);
    c.wingY = std::fabs(wy - y0);
    ElementAttrs attrs;
    FrameElementAttrs(f, 0, 0, -1, &attrs);
    BeginPlotAreaClip(f.mapping);
    const uint8_t o = f.curve->styleOptions;
    // Every line pass sets the attributes and pen anew, because the pass before may have left
    // others current.
    auto penPass = [&](int32_t points) {
      FrameApplyAttrs(f, attrs.attrs);
      GfxSetPenColor(AttrsLineColor(f, attrs));
      StartLinePass(&line, closed | shading, points);
    };
    if (o & kErrCurve) {
      // The first walk, without a callback, only counts the points that StartLinePass needs; the
      // second strokes them.
      penPass(ForEachLinePoint(f.data, 0, nullptr, nullptr));
      ForEachLinePoint(f.data, 0, StrokeLinePoint, &line);
    }
    const HGLOBAL kindData = f.data->curveData;
    std::vector<KeptErrorBarPoint> kept;
    // Reads the cells once; the envelopes, the bars and usually the symbols are then drawn from
    // `kept`.
    const bool walked = WalkErrorBarPoints(f.doc, kindData, side, false, KeepErrorBarPoint, &kept);
    const int32_t n = walked ? static_cast<int32_t>(kept.size()) : 0;
    if (o & kErrEnvelope) {
      ErrorBarPointFn passes[4] = {EnvelopeXLowPoint, EnvelopeXHighPoint, EnvelopeYLowPoint, EnvelopeYHighPoint};
      for (int i = 0; i < 4; ++i) {
        // Passes 0 and 1 follow the X ends, 2 and 3 the Y ends, and an axis whose bars are not
        // shown gets no envelope.
        if (!(o & (i < 2 ? kErrShowX : kErrShowY))) continue;
        penPass(n);
        ReplayErrorBarPoints(kept, passes[i], &line);
      }
    }
    c.pass = static_cast<uint8_t>((c.pass & kErrPassShading) | kErrPassBars | kErrPassHits);
    c.counter = 0;
    c.pointCount = n;
    {
      AttrsOnce styles;
      StrokeRun bars;
      c.styles = &styles;
      c.bars = &bars;
      ReplayErrorBarPoints(kept, DrawErrorBarPoint, &c);
      // The last gathered bars are stroked here, while the clip is still set and before the run
      // goes out of scope; the pointers to both locals are then cleared.
      bars.End();
      c.styles = nullptr;
      c.bars = nullptr;
    }
    EndPlotAreaClip();
    AddCurveLegendEntries(f.data, 0, attrs, LegendKind::Line);
    // A second pass over the points puts symbols and labels on top of all the bars, so a later
    // point's bar cannot cross an earlier symbol. The hit bit is left out, since the hits were
    // recorded with the bars.
    c.pass = static_cast<uint8_t>((c.pass & kErrPassShading) | kErrPassSymbols | kErrPassLabels);
    c.counter = 0;
    AttrsOnce marks;
    c.styles = &marks;
    // Labels need their texts read; symbols alone draw from the kept points.
    if (SideMayShowLabels(f.curve, side))
      WalkErrorBarPoints(f.doc, kindData, side, true, DrawErrorBarPoint, &c);
    else
      ReplayErrorBarPoints(kept, DrawErrorBarPoint, &c);
    c.styles = nullptr;
    EndRendererFrame(&f);
  }
  DestroyTextBlock(&label);
}
