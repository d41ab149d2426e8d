// The marks of the line family beside its lines: anchor lines to the back
// planes, data symbols, data labels and the series' legend entries.
#include <memory>

#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "curves/LineContext.h"
#include "gfx/ColorMap.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/LineStyle.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"

namespace {

// Bits that combine: a value of 0x03 draws both the horizontal and the vertical line.
constexpr uint8_t kAnchorHorizontal = 0x01, kAnchorVertical = 0x02, kAnchorXY = 0x04;
constexpr int kKindScatter = 10, kKindScatter3D = 20;
constexpr int kLabelGapUnit = 10;

enum LabelLocation { kAbove = 0, kBelow = 1, kLeft = 2, kRight = 3, kCentre = 4, kPerimeter = 5 };

void StrokeWorldLine(const double a[3], double bx, double by, double bz) {
  GfxNewPath();
  GfxMoveTo3D(a[0], a[1], a[2], 0);
  GfxLineTo3D(bx, by, bz, 0);
  GfxStroke();
}

// The perimeter position is unknown to LabelPositionAnchors, which centres it; the vertical anchor
// is then replaced by the side pointing away from zero. A world y of exactly 0 goes above.
void LabelAnchors(uint8_t labelByte, double worldY, int* h, int* v) {
  LabelPositionAnchors(labelByte, h, v);
  if ((labelByte & kLabelPositionMask) == kPerimeter) *v = worldY < 0 ? kAnchorBelow : kAnchorAbove;
}

// The share of the point's value in the total the context holds; 100
// without a total.
double LabelPercent(const DataLabelContext& c, const CurvePoint& p) {
  // A value of 5 in a total of 20 gives 25. A context total of 0 means none was set, and the
  // point's own total is looked up instead.
  if (c.total != 0.0) return 100.0 * p.y / c.total;
  double total = 0.0;
  if (!LinePointYTotal(c.frame->data, p, &total) || total == 0.0) return 100.0;
  return 100.0 * p.y / total;
}

}  // namespace

void LabelPositionAnchors(uint8_t labelByte, int* h, int* v) {
  *h = kAnchorCentre;
  *v = kAnchorMiddle;
  switch (labelByte & kLabelPositionMask) {
    case kAbove: *v = kAnchorAbove; break;
    case kBelow: *v = kAnchorBelow; break;
    case kLeft: *h = kAnchorBefore; break;
    case kRight: *h = kAnchorAfter; break;
    default: break;
  }
}

// The three outputs are filled even when the result is false. A shape class with shape number 0
// counts as no symbol.
bool SymbolOf(const ElementAttrs& a, SymbolClass* kind, int* shape, int* font) {
  *kind = static_cast<SymbolClass>((a.symbolWord & kSymbolClassMask) >> kSymbolClassShift);
  *shape = a.symbolWord & kSymbolTypeMask;
  *font = (a.symbolWord & kSymbolFontMask) >> kSymbolFontShift;
  return *kind != kSymbolNone && !(*kind == kSymbolShape && *shape == 0);
}

// Falls back to colour 0, black, when the document has no such line style.
COLORREF AttrsLineColor(const RendererFrame& f, const ElementAttrs& a) {
  const LineStyle* style = DocGetLineStyle(f.doc, a.attrs.lineStyle);
  return style ? style->color : 0;
}

int32_t DrawAnchorLines(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<LineCurveContext*>(context);
  RendererFrame& f = *c->frame;
  const uint8_t anchors = f.curve->anchors;
  // Returning 0 at the first point ends the pass, so a curve without anchors costs a single call.
  if (c->counter == 0 && !anchors) return 0;
  ElementAttrs attrs;
  FrameElementAttrs(f, c->elementKind, point->series, point->pointIndex, &attrs);
  GfxSelectLineStyle(DocGetLineStyle(f.doc, attrs.attrs.lineStyle));
  GfxSetPenStyle(0);
  PassPoint p;
  MapPassPoint(*c, *point, &p);
  const double* w = p.world;
  // The back planes are stored in the order z, x, y: index 0 ends the line in z, 1 in x and 2 in
  // y. Each line changes just that one coordinate.
  const float* back = AppView().backPlane;
  if (anchors & kAnchorXY) StrokeWorldLine(w, w[0], w[1], back[0]);
  if (anchors & kAnchorVertical) StrokeWorldLine(w, w[0], back[2], w[2]);
  if (anchors & kAnchorHorizontal) StrokeWorldLine(w, back[1], w[1], w[2]);
  ++c->counter;
  return 1;
}

int32_t DrawPointSymbol(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<LineCurveContext*>(context);
  RendererFrame& f = *c->frame;
  const int32_t step = f.curve->symbolIncrement;
  // Also keeps the remainder below from dividing by zero.
  if (step < 1) return 0;
  ++c->counter;
  // With a step of 3, ordinals 0, 3 and 6 get symbols. The others return 1, because 0 would end
  // the pass.
  if (point->ordinal % step != 0) return 1;
  ElementAttrs attrs;
  FrameElementAttrs(f, c->elementKind, point->series, point->pointIndex, &attrs);
  SymbolClass kind;
  int shape, font;
  if (!SymbolOf(attrs, &kind, &shape, &font)) return 1;
  PassPoint p;
  MapPassPoint(*c, *point, &p);
  // Decided by the symbol's centre: a symbol is drawn or left out as a whole.
  if (!PointInPlot(*c, p.world)) return 1;
  FrameApplyAttrs(f, attrs.attrs);
  double value;
  // The colour map wins when the pass is shaded and the point has a colour value; otherwise the
  // symbol takes its line style's colour.
  const COLORREF color =
      ShadingValue(*c, *point, &value) ? ColorMapLookup(&f.colorMap, value) : AttrsLineColor(f, attrs);
  DrawSymbol3D(&f.pools, p.world[0], p.world[1], p.world[2], kind, shape, font, color, attrs.symbolSize);
  return 1;
}

int32_t DrawDataLabel(CurvePoint* point, void* context) {
  if (CallbackShouldStop(point, context)) return 0;
  auto* c = static_cast<DataLabelContext*>(context);
  // No point could be labelled in these cases, so the walk stops instead of going on.
  if (!c->block || AppDrawContext().capture) return 0;
  // Only the points the increment picks look up their attributes.
  if (c->increment < 1 || point->ordinal % c->increment != 0) return 1;
  RendererFrame& f = *c->frame;
  ElementAttrs attrs;
  FrameElementAttrs(f, c->elementKind, point->series, point->pointIndex, &attrs);
  // Tested per point, since an override can switch the label on or off for part of the curve.
  if (!(attrs.labelByte & kLabelTextMask)) return 1;
  double world[3];
  POINT device;
  // Unless the context asks for z, the label is placed at z 0.
  FrameMapPoint(f, point->x, point->y, (c->flags & kLabelAtZ) ? point->z : 0.0, world, &device);
  if (!FramePointInPlot(f, world[0], world[1], world[2])) return 1;
  int h, v;
  LabelAnchors(attrs.labelByte, world[1], &h, &v);
  CTextBlock* b = c->block;
  // One block serves all labels of the walk, so the last label must be cleared first. Placement,
  // text and position have to be set before the layout, and the extents are added after it.
  ResetTextBlock(b);
  // The curve's label distance counts in units of 10, so a distance of 3 gives a gap of 30.
  SetTextBlockPlacement(h, v, kLabelGapUnit * f.curve->labelDistance, b);
  // Worked out only for labels that show it, which saves looking up the total for the rest.
  const double percent = (attrs.labelByte & kLabelPercent) ? LabelPercent(*c, *point) : 0.0;
  FormatNumberLabel(&attrs.attrs, attrs.labelByte, point->labelText, point->y, percent, b);
  SetTextBlockPosition(device.x, device.y, b);
  LayoutTextBlock(AppDrawContext().outputDC, b);
  AddTextBlockExtents(b);
  return 1;
}

int32_t AddSeriesLegendEntry(CurveSeries* series, void* context) {
  if (!series || !context || CheckUserAbort()) return 0;
  auto* c = static_cast<LineCurveContext*>(context);
  RendererFrame& f = *c->frame;
  ElementAttrs attrs;
  // Index -1 stands for no single point: the entry shows the attributes of the series.
  FrameElementAttrs(f, 0, series->series, -1, &attrs);
  // The bands belong to the whole curve, so they are added at the first series and the 0 ends the
  // walk before they could repeat.
  if (c->passFlags & kPassShading) {
    AddColorMapLegendEntries(f.doc, &f.curve->attrs, &f.colorMap);
    return 0;
  }
  // A series without legend text gets no entry, but the walk goes on to the next.
  if (!(series->flags & kSeriesLegendText)) return 1;
  const int kind = CurveGetKind(f.data->curveData, f.side);
  SymbolClass symbol;
  int shape, font;
  // Scatter kinds show their symbol. Other kinds show a fill when the series is filled and has no
  // symbol to draw, and a line in the remaining cases.
  LegendKind entry = LegendKind::Line;
  if (kind == kKindScatter || kind == kKindScatter3D)
    entry = LegendKind::Symbol;
  else if ((attrs.attrs.flags & SA_FILLED) && !SymbolOf(attrs, &symbol, &shape, &font))
    entry = LegendKind::Fill;
  AddLegendEntry(f.doc, attrs, entry, series->legendText);
  return 1;
}
