// Drawing the star list: each star's frame, polygon, spokes with their
// symbols and labels and its name, the key last.
#include <algorithm>
#include <cmath>

#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/FrameSeam.h"
#include "chart/PageObject.h"
#include "curves/CurveLegend.h"
#include "curves/LineContext.h"
#include "curves/RendererFrame.h"
#include "curves/StarPlot.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "text/TextBlockSeam.h"

namespace {

constexpr uint8_t kColorOptionColorMap = 0x02;
constexpr uint8_t kFrameStars = 0x04, kShowKey = 0x01;
// Part numbers that key attributes, overrides and hit records alike. StarPlot.cpp passes the same
// numbers as literals, 0 for the spoke and 1 for the name, so the two must change together.
constexpr int kPartSpoke = 0, kPartName = 1, kPartFrame = 2, kPartPolygon = 3;
constexpr int kHitSubKind = 10;
constexpr int16_t kEveryPoint = 1;  // every point counts for the extents
constexpr uint8_t kShowLabelText = 0x10;
// A label byte above this has at least one of its upper four bits set, and so has text to draw.
constexpr uint8_t kLabelsShown = 0x0F;
constexpr uint8_t kLabelInside = 4;
// Where an inside label sits, as a fraction of the spoke's length from the centre.
constexpr double kInsideAt = 0.7;
constexpr int kLabelGapUnit = 10;
// A spoke's direction under half a device unit counts as none: a spoke at
// three quarters of the turn has a cosine of about 5e-8.
constexpr double kHalfDeviceUnit = 0.5;

// True only for an override that exists under exactly this key and also sets the label; one that
// changes other attributes does not count.
bool OverrideSetsLabel(const RendererFrame& f, int part, int series, int32_t point) {
  int index;
  if (!FindElementOverride(f.curve, part, series, point, f.side, &index)) return false;
  const CElementOverride* o = OverrideAt(CurveOverrideList(f.curve), index);
  return o && (o->record.elementMask & kElemLabel);
}

// The keys are pairs of series and point, and the first one that sets the label decides.
bool AnyOverrideSetsLabel(const RendererFrame& f, std::initializer_list<std::pair<int, int32_t>> keys, int part) {
  for (const auto& k : keys)
    if (OverrideSetsLabel(f, part, k.first, k.second)) return true;
  return false;
}

void StarHit(const StarContext& c, double x, double y, int index, int series, int32_t point) {
  const RendererFrame& f = *c.frame;
  AddHitPoint(f.curveObject, x, y, 0.0, 0, kHitSubKind, f.side, index, series, point);
}

// Traces the points in order and closes the outline, but leaves painting to the caller, who can
// fill, stroke or both.
void ClosedPath(const double (*points)[2], size_t n) {
  GfxNewPath();
  for (size_t i = 0; i < n; ++i)
    if (i == 0)
      GfxMoveTo3D(points[i][0], points[i][1], 0.0, kEveryPoint);
    else
      GfxLineTo3D(points[i][0], points[i][1], 0.0, kEveryPoint);
  GfxClosePath();
}

// The key is recognised by its address and gets a frame even when frames are switched off for the
// stars. The hit points are recorded whether or not the frame was painted, so a star's cell can be
// picked either way.
void DrawStarFrame(StarContext& c, const StarItem& item, int s) {
  const double x = item.cellX, y = item.cellY, w = item.cellWidth, h = item.cellHeight;
  // y grows upwards and cellY is the top edge, so the lower corners are at y - h.
  const double corners[4][2] = {{x, y}, {x + w, y}, {x + w, y - h}, {x, y - h}};
  if ((c.flags & kStarFrames) || &item == c.list->key.get()) {
    ElementAttrs a;
    FrameElementAttrs(*c.frame, kPartFrame, s, -1, &a);
    FrameApplyAttrs(*c.frame, a.attrs);
    GfxSetBevelOutside(0);
    ClosedPath(corners, 4);
    GfxFillStroke();
  }
  if (c.flags & kStarHitPass)
    for (const auto& p : corners) StarHit(c, p[0], p[1], kPartFrame, s, -1);
}

// Joins the spoke ends in spoke order, so ComputeStarSpokes must have run. Hits go to the middle
// of each edge, because the corners are the spoke ends, where DrawStarSpoke records hits for the
// spokes.
void DrawStarPolygon(StarContext& c, const StarItem& item, int s) {
  ElementAttrs a;
  FrameElementAttrs(*c.frame, kPartPolygon, s, -1, &a);
  FrameApplyAttrs(*c.frame, a.attrs);
  const auto& sp = item.spokes;
  GfxNewPath();
  for (size_t i = 0; i < sp.size(); ++i)
    if (i == 0)
      GfxMoveTo3D(sp[i]->endX, sp[i]->endY, 0.0, kEveryPoint);
    else
      GfxLineTo3D(sp[i]->endX, sp[i]->endY, 0.0, kEveryPoint);
  if (!sp.empty()) {
    GfxClosePath();
    GfxFillStroke();
  }
  if (!(c.flags & kStarHitPass) || sp.empty()) return;
  for (size_t i = 1; i < sp.size(); ++i)
    StarHit(c, (sp[i - 1]->endX + sp[i]->endX) / 2, (sp[i - 1]->endY + sp[i]->endY) / 2, kPartPolygon, s, -1);
  // The closing edge from the last spoke back to the first, which the loop does not reach. With a
  // single spoke both ends are the same, and the hit falls on that end.
  StarHit(c, (sp.back()->endX + sp.front()->endX) / 2, (sp.back()->endY + sp.front()->endY) / 2, kPartPolygon, s, -1);
}

// Draws the name centred below the label point that PlaceStarInCell chose. The star's sum is
// passed as the label's value, with 100 percent.
void DrawStarName(HDC dc, StarContext& c, const StarItem& item, int s) {
  const RendererFrame& f = *c.frame;
  ElementAttrs a;
  FrameElementAttrs(f, kPartName, s, -1, &a);
  // Names show by default. The text bit is forced on unless an override for this star, for all
  // names or for the whole curve has decided about the label.
  if (!AnyOverrideSetsLabel(f, {{s, -1}, {-1, -1}}, kPartName) && !OverrideSetsLabel(f, -1, -1, -1))
    a.labelByte |= kShowLabelText;
  if (!(c.flags & kStarLabelPass) || !c.label) return;
  int16_t dx, dy, depth;
  GfxProjectPoint(item.labelX, item.labelY, 0.0, &dx, &dy, &depth);
  if (a.labelByte > kLabelsShown) {
    ResetTextBlock(c.label);
    FormatNumberLabel(&a.attrs, a.labelByte, item.name.name, item.sum, 100.0, c.label);
    SetTextBlockPosition(dx, dy, c.label);
    SetTextBlockPlacement(kAnchorCentre, kAnchorBelow, 0, c.label);
    LayoutTextBlock(dc, c.label);
    AddTextBlockExtents(c.label);
    AddTextBlockHits(f.side, kPartName, s, -1, c.label);
  } else {
    // With no text there is no block to pick, so a single hit point stands in for the name.
    AppendHitRecord(f.curveObject, dx, dy, 0, kHitSubKind, f.side, kPartName, s, -1);
  }
}

void DrawSpokeLabel(HDC dc, StarContext& c, const StarSpoke& sp, ElementAttrs& a, int s, int32_t p) {
  const RendererFrame& f = *c.frame;
  // Without an override the key, with s 0, shows its spoke labels and the other stars hide theirs.
  // A label byte of 0x14 on an ordinary star becomes 0x04, which is not above 0x0F and draws
  // nothing; 0x04 on the key becomes 0x14 and is drawn.
  if (!AnyOverrideSetsLabel(f, {{s, p}, {s, -1}, {-1, p}, {-1, -1}}, kPartSpoke) && !OverrideSetsLabel(f, -1, -1, -1))
    a.labelByte = static_cast<uint8_t>(s == 0 ? a.labelByte | kShowLabelText : a.labelByte & ~kShowLabelText);
  if (!(c.flags & kStarLabelPass) || !c.label) return;
  int h = kAnchorCentre, v = kAnchorMiddle;
  double x = sp.endX, y = sp.endY;
  // An inside label is centred on a point of the spoke itself. Any other position puts it at the
  // spoke's end, anchored to lead away from the centre.
  if ((a.labelByte & kLabelPositionMask) == kLabelInside) {
    x = sp.centerX + std::sin(sp.angle) * sp.radiusX * kInsideAt;
    y = sp.centerY + std::cos(sp.angle) * sp.radiusY * kInsideAt;
  } else {
    const GraphRecord* g = c.frame->graph;
    StarSpokeAnchor(sp, g ? std::max<double>(1, g->view.scaleX) : 1, g ? std::max<double>(1, g->view.scaleY) : 1, &h,
                    &v);
  }
  int16_t dx, dy, depth;
  GfxProjectPoint(x, y, 0.0, &dx, &dy, &depth);
  if (a.labelByte <= kLabelsShown) return;
  // The share of the largest value of this spoke: 30 against 40 gives 75. A largest value of zero
  // gives 0 instead of a division by zero.
  const double percent = sp.spokeMax == 0.0 ? 0.0 : sp.point.value / sp.spokeMax * 100.0;
  ResetTextBlock(c.label);
  FormatNumberLabel(&a.attrs, a.labelByte, sp.point.label, sp.point.value, percent, c.label);
  SetTextBlockPosition(dx, dy, c.label);
  SetTextBlockPlacement(h, v, kLabelGapUnit * f.curve->labelDistance, c.label);
  LayoutTextBlock(dc, c.label);
  AddTextBlockExtents(c.label);
  AddTextBlockHits(f.side, kPartSpoke, s, p, c.label);
}

}  // namespace

// Spoke ends are fractions of the page, so they are scaled to page units before the threshold
// applies. On a page 1000 units high, a spoke of length 0.2 straight up gives dx 0 and dy 200,
// hence centred and above.
void StarSpokeAnchor(const StarSpoke& sp, double pageWidth, double pageHeight, int* h, int* v) {
  const double dx = (sp.endX - sp.centerX) * pageWidth, dy = (sp.endY - sp.centerY) * pageHeight;
  *h = dx < -kHalfDeviceUnit ? kAnchorBefore : dx > kHalfDeviceUnit ? kAnchorAfter : kAnchorCentre;
  *v = dy < -kHalfDeviceUnit ? kAnchorBelow : dy > kHalfDeviceUnit ? kAnchorAbove : kAnchorMiddle;
}

int DrawStarSpoke(HDC dc, StarContext* c, StarSpoke* sp) {
  RendererFrame& f = *c->frame;
  // The key's series index is -1, so its elements are keyed with series 0 and star i with i + 1.
  const int s = sp->point.seriesIndex + 1;
  const int32_t p = sp->point.pointIndex;
  ElementAttrs a;
  FrameElementAttrs(f, kPartSpoke, s, p, &a);
  // Both are needed: the colour map in use for the curve and a colour value read for this point.
  // Otherwise the spoke keeps the colours of its attributes.
  const bool mapped = (c->flags & kStarColorMap) && (sp->point.flags & kStarColorValid);
  const COLORREF mapColor = mapped ? ColorMapLookup(&c->colorMap, sp->point.colorValue) : 0;
  if (c->flags & kStarSpokePass) {
    GfxSelectLineStyle(DocGetLineStyle(f.doc, a.attrs.lineStyle));
    // Comes after the line style is selected, so that the mapped colour replaces the style's own.
    if (mapped) GfxSetPenColor(mapColor);
    GfxNewPath();
    GfxMoveTo3D(sp->centerX, sp->centerY, 0.0, kEveryPoint);
    GfxLineTo3D(sp->endX, sp->endY, 0.0, kEveryPoint);
    GfxStroke();
  }
  SymbolClass kind;
  int shape, font;
  // The symbol follows the line so that it lies over the spoke's end.
  if ((c->flags & kStarSymbolPass) && SymbolOf(a, &kind, &shape, &font))
    DrawSymbol3D(&f.pools, sp->endX, sp->endY, 0.0, kind, shape, font, mapped ? mapColor : AttrsLineColor(f, a),
                 a.symbolSize);
  if (c->flags & kStarHitPass) StarHit(*c, sp->endX, sp->endY, kPartSpoke, s, p);
  DrawSpokeLabel(dc, *c, *sp, a, s, p);
  return 1;
}

// The order is the stacking order: the filled polygon has to come before the spokes, or it would
// cover them. A user abort is noticed once per star, before anything of it is drawn.
int DrawStar(HDC dc, StarContext* c, StarItem* item) {
  if (CheckUserAbort()) return 0;
  const int s = item->name.seriesIndex + 1;
  DrawStarFrame(*c, *item, s);
  DrawStarPolygon(*c, *item, s);
  for (auto& spoke : item->spokes)
    if (!DrawStarSpoke(dc, c, spoke.get())) return 0;
  DrawStarName(dc, *c, *item, s);
  return 1;
}

// The stages depend on each other: the list is collected whole, LayoutStars sets centres and
// radii, and ComputeStarSpokes turns them into spoke ends, which the drawing reads. The list and
// the text block are released even when the frame could not be started.
void DrawStarCurve(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  StarList list;
  InitStarList(&list);
  RendererFrame frame;
  if (BeginRendererFrame(context, side, kFrameFlat | kFrameNoStatus | kFrameNoColorMap, nullptr, &frame)) {
    StarContext c{};
    c.frame = &frame;
    c.label = &label;
    c.list = &list;
    // No colour mapping while capturing; spokes then take their attribute colours, and the band
    // legend is left out too.
    if ((frame.curve->colorOptions & kColorOptionColorMap) && !AppDrawContext().capture) {
      c.flags |= kStarColorMap;
      c.colorMap = frame.colorMap;
    }
    if (frame.curve->styleOptions & kFrameStars) c.flags |= kStarFrames;
    if (frame.curve->styleOptions & kShowKey) c.flags |= kStarShowKey;
    // A stopped or failed collection returns 0, and a partly filled list is then not drawn at all.
    if (ForEachStarName(frame.doc, frame.data->curveData, side, AddStarOfSeries, &c) && !list.items.empty()) {
      LayoutStars(c, &list);
      ComputeStarSpokes(&list);
      if (c.flags & kStarColorMap) {
        ElementAttrs a;
        FrameElementAttrs(frame, kPartSpoke, -1, -1, &a);
        AddCurveLegendEntries(frame.data, 0, a, LegendKind::Band);
      }
      c.flags |= kStarSpokePass | kStarLabelPass | kStarSymbolPass | kStarHitPass;
      HDC dc = AppDrawContext().outputDC;
      bool going = true;
      for (auto& item : list.items)
        if (!(going = DrawStar(dc, &c, item.get()) != 0)) break;
      // The key is drawn last, and not at all once a star has stopped the drawing. Its pointer may
      // be null, since InitStarList can fail to make it.
      if (going && (c.flags & kStarShowKey) && list.key) DrawStar(dc, &c, list.key.get());
    }
    EndRendererFrame(&frame);
  }
  FreeStarList(&list);
  DestroyTextBlock(&label);
}
