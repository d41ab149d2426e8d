/*
 * Draws a curve's data rows as bubbles or small pies and reports the x and y range the rows cover.
 * Rendering gathers the rows into items through an iterator with a callback, fills in each item's
 * mapped position and size, sorts the items by projected depth and draws them in that order. Both
 * renderers share one frame function that owns the item list, label and scene and holds the curve
 * data locked while they draw. Positions must be mapped before the sort, and sizes are relative to
 * the whole list, so collecting has to finish before anything is laid out.
 */
#include "curves/Bubbles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "calc/DataSeam.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "curves/ExtentsOutput.h"
#include "curves/PieSectors.h"
#include "curves/Pies.h"
#include "curves/RoleVariables.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "text/TextBlockSeam.h"

const SceneLight kBubbleLight{-0.58, -0.58, -0.58, 0.2, 0.6, 0.1, 2};

namespace {

// The callbacks test for an abort on row numbers divisible by this, so if row 100 is skipped there
// is no test until row 200.
constexpr int kAbortPollPoints = 100;
constexpr uint8_t kLogScaling = 0x01, kSizeFollowsArea = 0x02, kHeightFollowsValue = 0x04;
constexpr uint8_t kColorCodingOption = 0x02;
constexpr uint8_t kLabelsShown = 15;
constexpr int kLabelGapUnit = 10;
constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr double kExtentsMargin = 0.1;
constexpr uint8_t kPieBubbleLabelText = 0x80, kShowLabelText = 0x10;
constexpr int kMaxStyleIndex = 255;

enum { kLabelAbove = 0, kLabelBelow, kLabelLeft, kLabelRight };

// Starts zeroed. The seen flags tell whether a range has begun, so a first x of 7 makes the range
// 7 to 7 rather than 0 to 7.
struct ExtentsState {
  double xMin, xMax, yMin, yMax;
  bool xSeen, ySeen;
  int32_t count;
};

int WidenExtents(BubblePoint* p, void* context) {
  if (p->point % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  auto* e = static_cast<ExtentsState*>(context);
  if (p->flags & kBubbleX) {
    e->xMin = e->xSeen ? std::min(e->xMin, p->x) : p->x, e->xMax = e->xSeen ? std::max(e->xMax, p->x) : p->x;
    e->xSeen = true;
  }
  if (p->flags & kBubbleY) {
    e->yMin = e->ySeen ? std::min(e->yMin, p->y) : p->y, e->yMax = e->ySeen ? std::max(e->yMax, p->y) : p->y;
    e->ySeen = true;
  }
  ++e->count;
  return 1;
}

// Copies the row into a new zeroed item whose position and size are filled in later. When memory
// runs out it returns 0, which ends the iteration and keeps the items gathered so far.
int CollectItem(BubblePoint* p, void* context) {
  if (p->point % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  auto* items = static_cast<std::vector<BubbleItem>*>(context);
  try {
    items->push_back(BubbleItem{});
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  items->back().record = *p;
  return 1;
}

// Maps the three decades below the greatest value onto 0 to 1: with a greatest of 1000, a value of
// 100 gives log10(0.1) / 3 + 1 = 0.67, and 1 or less gives 0. A greatest value of zero or less
// allows no logarithm, so the share is then 1 for every value.
double LogShare(double value, double greatest) {
  if (greatest <= 0) return 1.0;
  if (value <= 0) return 0.0;
  return std::max(0.0, std::log10(value / greatest) / 3 + 1);
}

// The fill style with the colour map's colour for the item's value, as an
// index while the pool has room for it in a style byte; -1 when it has not.
int ColorCodedStyle(const BubbleContext& c, const ElementAttrs& ea, const BubbleItem& item, COLORREF* color) {
  *color = ColorMapLookup(&c.colorMap, item.record.color);
  // The colour is handed back even when the answer is -1, so that DrawBubble can set it directly.
  const int index = DocFillStyleWithColor(c.doc, ea.attrs.fillStyle, *color);
  return index >= 0 && index <= kMaxStyleIndex ? index : -1;
}

bool ColorCoded(const BubbleContext& c, const BubbleItem& item) {
  return (c.flags & kBubbleColorCoded) && (item.record.flags & kBubbleColor);
}

void AddBubbleLegend(const BubbleContext& c) {
  for (const BubbleItem& item : *c.items) {
    if (!(item.record.flags & kBubbleLabel)) continue;
    ElementAttrs ea;
    GetElementAttrs(c.doc, c.curve, 0, 0, item.record.point, c.side, &ea);
    COLORREF color;
    // Without a usable index the entry keeps the element's own fill style.
    if (ColorCoded(c, item)) {
      const int index = ColorCodedStyle(c, ea, item, &color);
      if (index >= 0) ea.attrs.fillStyle = static_cast<uint8_t>(index);
    }
    ea.attrs.flags = WithFrameStyle(ea.attrs.flags, kEffectSingle);
    AddLegendEntry(c.doc, ea, LegendKind::Fill, item.record.labelText);
  }
}

// What both renderers do before they draw: the items collected, placed,
// sized and ordered far to near.
void PrepareItems(BubbleContext* c) { CollectBubbleItems(c->doc, c->data, c->items); }

// The sort projects the positions that the mapping stores, so it has to follow it.
void PlaceItems(BubbleContext* c) {
  MapBubblePositions(c->data, c->items);
  LayoutBubbles(c->data, c->items);
  SortBubblesByDepth(c->items);
}

// The frame both renderers share around their drawing.
template <class Draw>
void RenderBubbleCurve(HGLOBAL context, int side, const SceneLight& light, Draw draw) {
  ChartDoc* doc = CurveContextDoc(context);
  CTextBlock label;
  InitTextBlock(CurveContextCurve(context), &label);
  std::vector<BubbleItem> items;
  BubbleContext c{};
  c.pools = DocStylePools(doc);
  SceneList scene;
  SceneListInit(&c.pools, &scene);
  HGLOBAL handle = GetCurveData(context, side);
  // A missing handle or a failed lock skips only the drawing; the cleanup below still runs. The
  // record pointers put into the context are valid only until GlobalUnlock.
  if (auto* data = handle ? static_cast<CurveData*>(GlobalLock(handle)) : nullptr) {
    c.doc = doc, c.data = data, c.curve = data->curve, c.curveObject = CurveContextCurve(context);
    c.side = static_cast<int16_t>(side);
    c.flags = IsGraph3D(data->graph) ? kBubble3D : 0;
    c.label = &label, c.items = &items, c.scene = &scene;
    SceneSetLight(light, &scene);
    draw(&c);
    GlobalUnlock(handle);
  }
  ReleaseCurveData(handle);
  SceneListFree(&scene);
  DestroyTextBlock(&label);
}

void DrawBubbleItems(BubbleContext* c) {
  if (!AppDrawContext().capture && (c->curve->colorOptions & kColorCodingOption)) {
    c->flags |= kBubbleColorCoded;
    static_assert(sizeof c->colorMap <= sizeof c->data->graph->colorMap);
    std::memcpy(&c->colorMap, c->data->graph->colorMap, sizeof c->colorMap);
    // The count comes from the graph record and is held to 16, the number of slots in the map.
    c->colorMap.levelCount = static_cast<uint8_t>(std::min<int>(c->colorMap.levelCount, 16));
  }
  PrepareItems(c);
  // Added before the depth sort, so the entries follow row order, and after the colour map is set,
  // because coded bubbles show their mapped colour in the legend too.
  AddBubbleLegend(*c);
  PlaceItems(c);
  // Hit points are recorded in either case; labels are left out during a capture.
  c->flags |= kBubbleHits | (AppDrawContext().capture ? 0 : kBubbleDrawLabels);
  for (BubbleItem& item : *c->items)
    if (CheckUserAbort() || !DrawBubble(AppDrawContext().outputDC, c, &item)) break;
}

// One pie-bubble: the pie of the series numbered as the item's point.
bool DrawPieBubble(BubbleContext* c, PieContext* pc, BubbleItem& item, bool* legendDone) {
  PieSeries s{};
  // The item's row number serves as the series number of its pie, held to the range of the int16_t
  // field.
  s.record.series = static_cast<int16_t>(std::min<int32_t>(item.record.point, INT16_MAX));
  s.record.ordinal = static_cast<int16_t>(std::min<int32_t>(item.record.ordinal, INT16_MAX));
  if (item.record.flags & kBubbleLabel) {
    std::memcpy(s.record.legendText, item.record.labelText, sizeof s.record.legendText);
    s.record.flags = 1;
  }
  s.cx = item.px, s.cy = item.py, s.cz = item.pz;
  s.rx = item.rx, s.ry = item.ry, s.thickness = item.height, s.start = 0;
  IterateSeriesPoints(c->doc, c->data->curveData, c->side, s.record.series, CollectPiePoint, &s);
  // An incomplete series ends the drawing of the whole curve, while one without points is merely
  // passed over. The legend then waits for the first pie that has points.
  if (s.incomplete) return false;
  if (s.points.empty()) return true;
  if (!*legendDone) AddPieLegend(*pc, s);
  *legendDone = true;
  if (!DrawPie(AppDrawContext().outputDC, pc, &s)) return false;
  ElementAttrs ea;
  GetElementAttrs(c->doc, c->curve, 0, 1, s.record.series, c->side, &ea);
  // The pie's text option sits in another bit than the one the label code reads. Moving it turns
  // 0x82 into 0x12 and leaves the low bits with the position as they were.
  if (ea.labelByte & kPieBubbleLabelText)
    ea.labelByte = static_cast<uint8_t>((ea.labelByte & ~kPieBubbleLabelText) | kShowLabelText);
  if (c->flags & kBubbleDrawLabels) DrawBubbleLabel(AppDrawContext().outputDC, *c, ea, item);
  return true;
}

void DrawPieBubbleItems(BubbleContext* c) {
  PieContext pc{};
  pc.doc = c->doc, pc.data = c->data, pc.curve = c->curve, pc.curveObject = c->curveObject, pc.side = c->side;
  pc.flags = ((c->flags & kBubble3D) ? kPie3D : 0) | ((c->curve->styleOptions & kPieOptionBevel) ? kPieBevel : 0) |
             ((c->curve->styleOptions & kPieOptionApex) ? kPieApex : 0);
  pc.label = c->label, pc.scene = c->scene, pc.pools = c->pools;
  PrepareItems(c);
  PlaceItems(c);
  c->flags |= kBubbleHits | (AppDrawContext().capture ? 0 : kBubbleDrawLabels);
  bool legendDone = false;
  for (BubbleItem& item : *c->items)
    if (CheckUserAbort() || !DrawPieBubble(c, &pc, item, &legendDone)) break;
}

}  // namespace

int32_t IterateBubblePoints(ChartDoc* doc, HGLOBAL curveData, int side, BubblePointFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  RoleVariable x, y, area, height, color, labels;
  if (!FindSideRoles(doc, curveData, side,
                     {{&x, kRoleX},
                      {&y, kRoleY},
                      {&area, kRoleArea},
                      {&height, kRoleHeight},
                      {&color, kRoleColorCoding},
                      {&labels, kRoleDataLabels}}))
    return 0;
  // Rows past the end of the shorter of the X and Y columns are not visited; if either variable is
  // missing, no row is.
  const int32_t count = x.var && y.var ? std::min(x.points, y.points) : 0;
  BubblePoint r;
  int32_t result = 0, ordinal = 0;
  // The other number roles may be shorter than X and Y; a row past their end goes without that
  // value and its flag.
  auto read = [](const RoleVariable& v, int32_t p, double* out) {
    return v.Present() && p < v.points && v.Number(0, p, out);
  };
  for (int32_t p = 0; p < count; ++p) {
    // The record is reused for each row, so it is cleared to keep one row's values and label out
    // of the next.
    std::memset(&r, 0, sizeof r);
    if (DataElementHidden(curveData, 0, p, side)) continue;
    // A role that is present but has no readable number drops the row; one that is not present
    // leaves 0 and no flag.
    if (x.Present() && !x.Number(0, p, &r.x)) continue;
    if (y.Present() && !y.Number(0, p, &r.y)) continue;
    r.flags = (x.Present() ? kBubbleX : 0) | (y.Present() ? kBubbleY : 0);
    if (read(area, p, &r.area)) r.flags |= kBubbleArea;
    if (read(height, p, &r.height)) r.flags |= kBubbleHeight;
    if (read(color, p, &r.color)) r.flags |= kBubbleColor;
    if (labels.Present() && p < labels.points && labels.Text(0, p, r.labelText, sizeof r.labelText))
      r.flags |= kBubbleLabel;
    // point is the row, ordinal the number of rows delivered before it: if only row 2 is hidden,
    // row 3 has ordinal 2.
    r.point = p, r.ordinal = ordinal++;
    // Without a callback the result counts the rows. With one it is the last answer, and an answer
    // of 0 ends the walk at once.
    result = callback ? callback(&r, context) : result + 1;
    if (!result) return 0;
  }
  return result;
}

int32_t CollectBubbleItems(ChartDoc* doc, const CurveData* data, std::vector<BubbleItem>* items) {
  // Appends to the list without clearing it. The iteration's result is not used, so after a stop
  // the items gathered up to then still count.
  IterateBubblePoints(doc, data->curveData, data->side, CollectItem, items);
  return static_cast<int32_t>(items->size());
}

int32_t GetBubbleExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                         double* yMax) {
  const ExtentsOutput outputs(xMin, xMax, yMin, yMax);
  ExtentsState e{};
  // WidenExtents answers 1 for each row it takes, so 0 here means an abort, missing roles or no
  // usable row, and nothing is put out.
  if (!IterateBubblePoints(doc, curveData, side, WidenExtents, &e) || e.count == 0) return 0;
  const double dx = e.xMax - e.xMin, dy = e.yMax - e.yMin;
  // Values from 10 to 30 give 8 to 32. A single row has no spread, so its range stays one point
  // wide.
  outputs.Put(e.xMin - kExtentsMargin * dx, e.xMax + kExtentsMargin * dx, e.yMin - kExtentsMargin * dy,
              e.yMax + kExtentsMargin * dy);
  return e.count;
}


// Turns one item's values into factors on the common radius and height; a factor stays 1 when its
// option is off or the curve is null. The square root makes the bubble's area follow the value,
// not its radius: 25 against a greatest of 100 gives 0.5. On the linear scale the height factor is
// a plain ratio and can be negative.
void BubbleScale(const CurveRecord* curve, double area, double height, double greatestArea, double greatestHeight,
                 double* size, double* heightFactor) {
  *size = *heightFactor = 1.0;
  const uint8_t o = curve ? curve->styleOptions : 0;
  const bool log = o & kLogScaling;
  if (o & kSizeFollowsArea) {
    if (log) {
      *size = std::sqrt(LogShare(area, greatestArea));
    } else if (greatestArea != 0) {
      // A value of the other sign than the greatest gets no size at all.
      const double r = area / greatestArea;
      *size = r > 0 ? std::sqrt(r) : 0.0;
    }
  }
  if (o & kHeightFollowsValue) {
    if (log)
      *heightFactor = LogShare(height, greatestHeight);
    else if (greatestHeight != 0)
      *heightFactor = height / greatestHeight;
  }
}

void LayoutBubbles(const CurveData* data, std::vector<BubbleItem>* items) {
  double greatestArea = 0, greatestHeight = 0, sum = 0;
  bool areaSeen = false, heightSeen = false;
  for (const BubbleItem& it : *items) {
    if (it.record.flags & kBubbleArea) {
      // The first value read starts the maximum, so a column of negative values keeps its own
      // greatest instead of 0.
      greatestArea = areaSeen ? std::max(greatestArea, it.record.area) : it.record.area;
      areaSeen = true;
      sum += it.record.area;
    }
    if (it.record.flags & kBubbleHeight) {
      greatestHeight = heightSeen ? std::max(greatestHeight, it.record.height) : it.record.height;
      heightSeen = true;
    }
  }
  double fx, fy;
  ViewAspect(data, &fx, &fy);
  // Radii shrink with the square root of the item count, so many bubbles cover about as much area
  // as a few: a symbolWidth of 40 with 4 items gives 40 / 2 * 0.005 = 0.1.
  const double s = std::sqrt(std::max<double>(static_cast<double>(items->size()), 1.0));
  const double R = data->curve->symbolWidth / s * 0.005, T = data->curve->boxDepth / s * 0.01;
  for (BubbleItem& it : *items) {
    // An abort leaves the remaining items at the zero size they were created with.
    if (CheckUserAbort()) return;
    double size, hf;
    BubbleScale(data->curve, it.record.area, it.record.height, greatestArea, greatestHeight, &size, &hf);
    const double radius = R * size;
    it.rx = radius * fx, it.ry = radius * fy;
    it.height = T * hf;
    // The share is used as a percentage in the label; a sum of 0 gives 0 instead of a division by
    // zero.
    it.share = sum != 0 ? it.record.area / sum : 0.0;
  }
}

void MapBubblePositions(const CurveData* data, std::vector<BubbleItem>* items) {
  const double* w = data->clipWindow;
  const CurveMapping m{data->graph, data->curve, CurveClipWindow{w[0], w[1], w[2], w[3], w[4], w[5]}};
  // The data z is 0 for each item; the height value plays no part here and comes in only when the
  // item is drawn and labelled.
  for (BubbleItem& it : *items) MapDataPoint(m, it.record.x, it.record.y, 0.0, &it.px, &it.py, &it.pz);
}

// A Shell sort into ascending projected depth, with gaps of 5, 2 and 1 for ten items. Depths are
// computed once and swapped together with their items, so the two lists must stay in step. An
// abort leaves the list complete but only partly ordered.
void SortBubblesByDepth(std::vector<BubbleItem>* items) {
  std::vector<BubbleItem>& v = *items;
  const int n = static_cast<int>(v.size());
  std::vector<int16_t> depth(n);
  for (int i = 0; i < n; ++i) depth[i] = GfxProjectDepth(v[i].px, v[i].py, v[i].pz);
  for (int gap = n / 2; gap > 0; gap /= 2) {
    if (CheckUserAbort()) return;
    for (int i = gap; i < n; ++i)
      for (int j = i - gap; j >= 0 && depth[j] > depth[j + gap]; j -= gap) {
        std::swap(v[j], v[j + gap]);
        std::swap(depth[j], depth[j + gap]);
      }
  }
}

// Returns 0 only when the disc cannot be drawn, which ends the caller's loop.
int DrawBubble(HDC dc, BubbleContext* c, BubbleItem* item) {
  ElementAttrs ea;
  GetElementAttrs(c->doc, c->curve, 0, 0, item->record.point, c->side, &ea);
  COLORREF color = 0;
  int coded = -1;
  const bool colored = ColorCoded(*c, *item);
  if (colored) {
    coded = ColorCodedStyle(*c, ea, *item, &color);
    if (coded >= 0) ea.attrs.fillStyle = static_cast<uint8_t>(coded);
  }
  GfxApplyAttrs(&c->pools, &ea.attrs);
  // A colour past what the pool's style byte can name is set directly.
  if (colored && coded < 0) GfxSetFillColor(color);
  const StyleAttrs& a = ea.attrs;
  const BubbleItem& it = *item;
  if (c->flags & kBubble3D) {
    if (!SceneDrawDiscNow(it.px, it.py, it.pz, it.rx, it.ry, it.height, a.fillStyle, a.fillStyle, a.lineStyle,
                          (a.flags & SA_FILLED) ? 1 : 0, c->scene))
      return 0;
    // The hit point of a disc sits on its raised top, not at its base.
    if (c->flags & kBubbleHits)
      AddHitPoint(c->curveObject, it.px, it.py, it.pz + it.height, kHitKind, kHitSubKind, c->side, 0, 0,
                  it.record.point);
  } else {
    DrawEllipse3D(it.px, it.py, it.pz, it.rx, it.ry);
    if (c->flags & kBubbleHits)
      AddHitPoint(c->curveObject, it.px, it.py, it.pz, kHitKind, kHitSubKind, c->side, 0, 0, it.record.point);
  }
  if (c->flags & kBubbleDrawLabels) DrawBubbleLabel(dc, *c, ea, it);
  return 1;
}

void DrawBubbleLabel(HDC dc, const BubbleContext& c, const ElementAttrs& ea, const BubbleItem& it) {
  // A label byte above 15 has at least one bit set beyond the low four; without one there is
  // nothing to show.
  if (ea.labelByte <= kLabelsShown || !(it.record.flags & kBubbleLabel) || !c.label) return;
  int16_t x1, y1, x2, y2, d;
  // Two opposite corners of the ellipse's box are projected and then sorted, since a turned view
  // can swap them. The greater y is taken as the top.
  GfxProjectPoint(it.px - it.rx, it.py + it.ry, it.pz, &x1, &y1, &d);
  GfxProjectPoint(it.px + it.rx, it.py - it.ry, it.pz, &x2, &y2, &d);
  const int left = std::min(x1, x2), right = std::max(x1, x2), top = std::max(y1, y2), bottom = std::min(y1, y2);
  int o = 0;
  if (c.flags & kBubble3D) {
    int16_t tx, ty, cx, cy;
    GfxProjectPoint(it.px, it.py, it.pz + it.height, &tx, &ty, &d);
    GfxProjectPoint(it.px, it.py, it.pz, &cx, &cy, &d);
    // The distance on screen from the centre of the base to the centre of the raised top; it stays
    // 0 in 2-D.
    o = ty - cy;
  }
  // With top 100, bottom 60 and o = 30 the middle is at 95, a label above starts from 130 and one
  // below from 60. With o = -60 the top falls to 40, and the max and min below still pick the
  // outer edges, 60 and 40.
  int x = (left + right) / 2, y = (top + bottom + o) / 2, h = kAnchorCentre, v = kAnchorMiddle;
  switch (ea.labelByte & kLabelPositionMask) {
    case kLabelAbove: y = std::max(top + o, bottom), v = kAnchorAbove; break;
    case kLabelBelow: y = std::min(top + o, bottom), v = kAnchorBelow; break;
    case kLabelLeft: x = left, h = kAnchorBefore; break;
    case kLabelRight: x = right, h = kAnchorAfter; break;
    default: break;
  }
  ResetTextBlock(c.label);
  SetTextBlockPlacement(h, v, kLabelGapUnit * c.curve->labelDistance, c.label);
  FormatNumberLabel(&ea.attrs, ea.labelByte, it.record.labelText, it.record.area, it.share * 100, c.label);
  SetTextBlockPosition(x, y, c.label);
  // Extents and hit points are taken from the laid-out block, so the layout comes first.
  LayoutTextBlock(dc, c.label);
  AddTextBlockExtents(c.label);
  AddTextBlockHits(c.side, 0, ea.keySeries, ea.keyPoint, c.label);
}

void DrawBubbles(HGLOBAL context, int side) { RenderBubbleCurve(context, side, kBubbleLight, DrawBubbleItems); }

void DrawPieBubbles(HGLOBAL context, int side) { RenderBubbleCurve(context, side, kPieLight, DrawPieBubbleItems); }
