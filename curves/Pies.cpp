/*
 * Draws a curve's visible series as pies: values are collected into series and point lists, laid
 * out on a grid, turned into slice angles and drawn. DrawPieCurve drives it: IteratePieSeries
 * calls CollectSeries, which runs IterateSeriesPoints with CollectPiePoint; LayoutPies then places
 * the pies before DrawPie takes them one by one. One PieContext carries the scene, the label block
 * and the flags through the run. During collection a callback that returns 0 ends the iteration,
 * and then no pie is drawn.
 */
#include "curves/Pies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Abort.h"
#include "base/MessageBox.h"
#include "calc/DataSeam.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "curves/PieSectors.h"
#include "curves/RoleVariables.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "axes/LegendCollector.h"
#include "gfx/View.h"
#include "text/TextBlockSeam.h"

const SceneLight kPieLight{-0.58, -0.58, -0.58, 0.3, 0.5, 0.1, 2};

namespace {

constexpr int kAbortPollPoints = 100;
constexpr int kLabelInside = 4;
constexpr uint8_t kLabelsShown = 15;
constexpr int kLabelGapUnit = 10;
constexpr double kInsideLabel = 0.7;
constexpr double kShadowOffset = 0.1;
constexpr int kHitKind = 0, kHitSubKind = 10;

struct CollectState {
  ChartDoc* doc;
  HGLOBAL curveData;
  int side;
  std::vector<PieSeries>* list;
};

// Room for the series' points before they come, so that a large pie's list
// neither grows nor copies as it fills; past the cap, or without the memory,
// it grows as the points come.
constexpr int32_t kReservedPoints = 1 << 16;

void ReservePoints(const CollectState& c, PieSeries* s) {
  CurvePtrArray* roles = SideRoles(c.curveData, c.side);
  const RoleVariable values = roles ? FindRoleVariable(c.doc, roles, kRoleSliceValues) : RoleVariable{};
  if (values.points <= 0) return;
  try {
    s->points.reserve(static_cast<size_t>(std::min(values.points, kReservedPoints)));
  } catch (const std::bad_alloc&) {
  }
}

// Appends the series first and fills it in place. The reference into the list stays valid because
// nothing is appended to that list until the points are in.
int CollectSeries(PieSeriesRecord* record, void* context) {
  auto* c = static_cast<CollectState*>(context);
  if (CheckUserAbort()) return 0;
  const int at = AddPieSeries(*record, c->list);
  if (at < 0) return 0;
  PieSeries& s = (*c->list)[at];
  ReservePoints(*c, &s);
  IterateSeriesPoints(c->doc, c->curveData, c->side, record->series, CollectPiePoint, &s);
  // The iteration gives 0 both for an abort and for a series without usable points, so the flag
  // decides. An empty series is dropped so that it takes no cell in the grid, and collection goes
  // on.
  if (s.incomplete) return 0;
  if (s.points.empty()) c->list->pop_back();
  return 1;
}

// The pie's total; values near the largest double are summed as shares of
// the largest so that the total stays finite.
double PieTotal(const PieSeries& s, double* scale) {
  double total = 0.0, largest = 0.0;
  for (const PiePoint& p : s.points) {
    total += std::max(p.record.value, 0.0);
    largest = std::max(largest, p.record.value);
  }
  *scale = 1.0;
  // Two values of 1.5e308 add up to infinity; with scale 1.5e308 the second sum is 1 + 1 = 2. The
  // caller must divide each value by scale before dividing by the total.
  if (std::isfinite(total) || largest <= 0) return total;
  *scale = largest;
  total = 0.0;
  for (const PiePoint& p : s.points) total += std::max(p.record.value, 0.0) / largest;
  return total;
}

void LayoutSlices(PieContext* c, PieSeries* s) {
  double scale;
  const double total = PieTotal(*s, &scale);
  s->total = total * scale;
  double start = s->start < 0 ? s->start + kPieTurn : s->start;
  const double count = static_cast<double>(s->points.size());
  for (PiePoint& p : s->points) {
    // Values 1 and 3 give a quarter and three quarters of a turn; a negative value gets no sweep.
    // When nothing is positive the total is 0 and the points share the turn equally, which also
    // avoids a division by zero.
    p.sweep = total != 0 ? std::max(p.record.value, 0.0) / scale / total * kPieTurn : kPieTurn / count;
    p.start = start;
    const double mid = start + p.sweep / 2;
    start += p.sweep;
    ElementAttrs ea;
    GetElementAttrs(c->doc, c->curve, 0, p.record.series, p.record.point, c->side, &ea);
    // The element's first value is a percentage of the radius: 20 moves the slice out by a fifth
    // of rx and ry along its middle angle.
    const double e = ea.values[0] * 0.01;
    p.cx = s->cx + std::sin(mid) * s->rx * e;
    p.cy = s->cy + std::cos(mid) * s->ry * e;
    p.cz = s->cz;
    p.rx = s->rx, p.ry = s->ry, p.thickness = s->thickness;
    p.shadow = FrameStyleOf(ea.attrs.flags) == kEffectShadow && (c->flags & kPie3D) ? kShadowOffset : 0.0;
  }
}

// A fill style index for a scene primitive: the found or added style while
// it fits in the byte, else the slice's own.
int FillWithColor(ChartDoc* doc, int index, COLORREF color) {
  const int found = DocFillStyleWithColor(doc, index, color);
  return found >= 0 && found <= 255 ? found : index;
}

int DrawSliceSolid(const PieContext& c, const ElementAttrs& ea, const PiePoint& p) {
  const StyleAttrs& a = ea.attrs;
  const int filled = (a.flags & SA_FILLED) ? 1 : 0;
  const double z = p.cz + p.shadow;
  if (c.flags & kPieBevel)
    return AddPieSectorSolidEx(p.cx, p.cy, z, p.rx, p.ry, p.thickness, p.start, p.sweep, (c.flags & kPieApex) != 0,
                               a.fillStyle, a.fillStyle, a.lineStyle, filled, c.scene);
  return AddPieSectorSolid(p.cx, p.cy, z, p.rx, p.ry, p.thickness, p.start, p.sweep, a.fillStyle, a.fillStyle,
                           a.lineStyle, filled, c.scene);
}

void AddSliceHits(const PieContext& c, const PiePoint& p) {
  const double z = p.cz + p.thickness + p.shadow;
  const double angles[3] = {p.start, p.start + p.sweep / 2, p.start + p.sweep};
  AddHitPoint(c.curveObject, p.cx, p.cy, z, kHitKind, kHitSubKind, c.side, 0, p.record.series, p.record.point);
  for (double a : angles)
    AddHitPoint(c.curveObject, p.cx + std::sin(a) * p.rx, p.cy + std::cos(a) * p.ry, z, kHitKind, kHitSubKind, c.side,
                0, p.record.series, p.record.point);
}

// An offset that projects to less than half a device unit counts as none,
// so that a slice pointing straight down centres its label (sin pi is not 0).
double DeviceSign(double x, double y, double z, double dx, double dy, bool alongX) {
  int16_t ax, ay, bx, by, d;
  GfxProjectPoint(x, y, z, &ax, &ay, &d);
  GfxProjectPoint(x + (alongX ? dx : 0), y + (alongX ? 0 : dy), z, &bx, &by, &d);
  const int moved = alongX ? std::abs(bx - ax) + std::abs(by - ay) : std::abs(by - ay) + std::abs(bx - ax);
  if (moved == 0) return 0.0;
  return alongX ? dx : dy;
}

void DrawSliceLabel(HDC dc, const PieContext& c, const ElementAttrs& ea, double total, const PiePoint& p) {
  // A label byte of 15 or less has no bit set above the low four, which means nothing to show.
  if (!c.label || ea.labelByte <= kLabelsShown) return;
  const double mid = p.start + p.sweep / 2;
  const double top = p.cz + p.thickness + p.shadow;
  double x, y, z;
  int h = kAnchorCentre, v = kAnchorMiddle;
  if ((ea.labelByte & kLabelPositionMask) == kLabelInside) {
    x = p.cx + std::sin(mid) * p.rx * kInsideLabel, y = p.cy + std::cos(mid) * p.ry * kInsideLabel, z = top;
  } else {
    const double dx = DeviceSign(p.cx, p.cy, p.cz, std::sin(mid) * p.rx, 0, true);
    const double dy = DeviceSign(p.cx, p.cy, p.cz, 0, std::cos(mid) * p.ry, false);
    // An outside label sits on the rim, at top height for the upper half of the pie and at the
    // base otherwise. The anchors then push the text away from the pie: right of centre it goes
    // after the point, left of centre before it.
    x = p.cx + std::sin(mid) * p.rx, y = p.cy + std::cos(mid) * p.ry, z = dy > 0 ? top : p.cz;
    h = dx < 0 ? kAnchorBefore : dx > 0 ? kAnchorAfter : kAnchorCentre;
    v = dy < 0 ? kAnchorBelow : dy > 0 ? kAnchorAbove : kAnchorMiddle;
  }
  int16_t px, py, depth;
  GfxProjectPoint(x, y, z, &px, &py, &depth);
  const double percent = total != 0 ? p.record.value / total * 100 : 0.0;
  // One text block serves all slices, so it is reset before each use. Text and placement are set
  // before the layout; extents and hits are taken from the laid-out block.
  ResetTextBlock(c.label);
  SetTextBlockPlacement(h, v, kLabelGapUnit * c.curve->labelDistance, c.label);
  FormatNumberLabel(&ea.attrs, ea.labelByte, p.record.labelText, p.record.value, percent, c.label);
  SetTextBlockPosition(px, py, c.label);
  LayoutTextBlock(dc, c.label);
  AddTextBlockExtents(c.label);
  AddTextBlockHits(c.side, 0, p.record.series, p.record.point, c.label);
}

// Each series a pie in a square grid, row by row.
void LayoutPies(const PieContext& c, std::vector<PieSeries>* list) {
  const int m = static_cast<int>(list->size());
  // The smallest square that holds all pies: 5 series give 3 columns and cells of 1/3, so the pie
  // at index 3 lands in column 0, row 1, with its centre at (-1/3, 0).
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m)))));
  const double cell = 1.0 / cols;
  double fx, fy;
  ViewAspect(c.data, &fx, &fy);
  // The width is a percentage of the cell, and 0.005 halves it to a radius: 80 gives 0.4 of a
  // cell. Above 100 neighbouring pies can overlap.
  const double radius = c.curve->symbolWidth * cell * 0.005;
  const double thickness = (c.flags & kPie3D) ? c.curve->boxDepth * 0.01 * cell : 0.0;
  const double start = std::fmod(c.curve->displayWord * kPieDegrees, kPieTurn);
  for (int i = 0; i < m; ++i) {
    PieSeries& s = (*list)[i];
    const int col = i % cols, row = i / cols;
    s.cx = (col + 0.5) * cell - 0.5;
    s.cy = 0.5 - (row + 0.5) * cell;
    s.cz = 0.0;
    s.rx = radius * fx, s.ry = radius * fy;
    s.thickness = thickness;
    s.start = start;
  }
}

}  // namespace

// Shrinks the radius along the longer side of the view only: scales 2 and 1 give factors 0.5 and
// 1. Without data or graph both scales are 0 and both factors stay 1.
void ViewAspect(const CurveData* d, double* fx, double* fy) {
  const double W = d && d->graph ? d->graph->view.scaleX : 0, H = d && d->graph ? d->graph->view.scaleY : 0;
  *fx = *fy = 1.0;
  if (W >= H)
    *fx = W != 0 ? H / W : 1.0;
  else
    *fy = H != 0 ? W / H : 1.0;
}

int IteratePieSeries(ChartDoc* doc, HGLOBAL curveData, int side, PieSeriesFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  RoleVariable values, legend;
  if (!FindSideRoles(doc, curveData, side, {{&values, kRoleSliceValues}, {&legend, kRoleLegendLabels}})) return 0;
  int result = 0;
  int16_t ordinal = 0;
  for (int s = 0; values.var && s < values.series; ++s) {
    if (DataElementHidden(curveData, s, -1, side)) continue;
    PieSeriesRecord r;
    std::memset(&r, 0, sizeof r);
    r.series = static_cast<int16_t>(s);
    r.ordinal = ordinal++;
    if (legend.Present() && legend.Text(s, 0, r.legendText, sizeof r.legendText)) r.flags |= 1;
    result = callback ? callback(&r, context) : result + 1;
    if (!result) return 0;
  }
  return result;
}

int32_t IterateSeriesPoints(ChartDoc* doc, HGLOBAL curveData, int side, int series, PiePointFn callback,
                            void* context) {
  RoleVariable values, labels;
  if (!FindSideRoles(doc, curveData, side, {{&values, kRoleSliceValues}, {&labels, kRoleSliceLabels}})) return 0;
  if (!values.var) return 0;
  int32_t result = 0;
  int16_t seriesOrdinal = 0;
  PiePointRecord r;
  for (int s = 0; s < values.series; ++s) {
    if ((series != -1 && series != s) || DataElementHidden(curveData, s, -1, side)) continue;
    int32_t ordinal = 0;
    for (int32_t p = 0; p < values.points; ++p) {
      std::memset(&r, 0, sizeof r);
      // Hidden points and those without a readable number are skipped before the ordinal is
      // counted, so ordinals have no gaps while point keeps the data index.
      if (DataElementHidden(curveData, s, p, side) || !values.Number(s, p, &r.value)) continue;
      r.point = p, r.ordinal = ordinal++, r.series = static_cast<int16_t>(s), r.seriesOrdinal = seriesOrdinal;
      r.flags = kPieValueRead;
      // Slice labels are read from series 0 of the label variable, so all series share them, and
      // points beyond its length stay unlabelled.
      if (labels.Present() && p < labels.points && labels.Text(0, p, r.labelText, sizeof r.labelText))
        r.flags |= kPieLabelFound;
      result = callback ? callback(&r, context) : result + 1;
      if (!result) return 0;
    }
    ++seriesOrdinal;
  }
  return result;
}

int AddPieSeries(const PieSeriesRecord& record, std::vector<PieSeries>* list) {
  try {
    list->push_back(PieSeries{});
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return -1;
  }
  list->back().record = record;
  return static_cast<int>(list->size()) - 1;
}

int AddPiePoint(const PiePointRecord& record, PieSeries* series) {
  try {
    series->points.push_back(PiePoint{});
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return -1;
  }
  series->points.back().record = record;
  return static_cast<int>(series->points.size()) - 1;
}

int CollectPiePoint(PiePointRecord* point, void* series) {
  auto* s = static_cast<PieSeries*>(series);
  // The short circuit keeps a point from being added once an abort is seen. Polling goes by the
  // data index: points 0, 100, 200, as far as they are visible.
  s->incomplete = (point->point % kAbortPollPoints == 0 && CheckUserAbort()) || AddPiePoint(*point, s) < 0;
  return s->incomplete ? 0 : 1;
}

// DrawPieCurve passes only the first pie, so labels shared by several pies are listed once.
void AddPieLegend(const PieContext& c, const PieSeries& s) {
  for (const PiePoint& p : s.points) {
    if (!(p.record.flags & kPieLabelFound)) continue;
    ElementAttrs ea;
    GetElementAttrs(c.doc, c.curve, 0, p.record.series, p.record.point, c.side, &ea);
    ea.attrs.flags = WithFrameStyle(ea.attrs.flags, kEffectSingle);
    AddLegendEntry(c.doc, ea, LegendKind::Fill, p.record.labelText);
  }
}

// Does only what the flags ask for, so DrawPie can run it twice per slice. A return of 0 means
// that the scene refused a solid, and the slice's remaining steps are skipped.
int DrawPieSlice(HDC dc, PieContext* c, double total, PiePoint* p) {
  ElementAttrs ea;
  GetElementAttrs(c->doc, c->curve, 0, p->record.series, p->record.point, c->side, &ea);
  const StyleAttrs& a = ea.attrs;
  // The shadow is a filled solid without thickness at the base height, below the slice that
  // DrawSliceSolid raises by p->shadow.
  if ((c->flags & kPieShadows) && p->shadow != 0) {
    const int shadow = FillWithColor(c->doc, a.fillStyle, a.shadowColor);
    if (!AddPieSectorSolid(p->cx, p->cy, p->cz, p->rx, p->ry, 0.0, p->start, p->sweep, shadow, shadow, a.lineStyle, 1,
                           c->scene))
      return 0;
  }
  if (c->flags & kPieDraw) {
    if (c->flags & kPie3D) {
      if (!DrawSliceSolid(*c, ea, *p)) return 0;
    } else {
      GfxApplyAttrs(&c->pools, &a);
      DrawPieSector(p->cx, p->cy, p->cz, p->rx, p->ry, p->start, p->sweep);
    }
  }
  if (c->flags & kPieHits) AddSliceHits(*c, *p);
  if (c->flags & kPieLabels) DrawSliceLabel(dc, *c, ea, total, *p);
  return 1;
}

int DrawPie(HDC dc, PieContext* c, PieSeries* s) {
  if (CheckUserAbort()) return 0;
  LayoutSlices(c, s);
  // Only the shape flags survive from the caller; the step flags are replaced for each pass, and
  // the next pie masks off what this one left.
  const uint8_t keep = c->flags & (kPie3D | kPieBevel | kPieApex);
  c->flags = keep | kPieDraw | kPieShadows | kPieHits;
  SceneListClear(c->scene);
  int ok = 1;
  // A failed slice does not end the loop: the others are still tried, and the 0 then makes
  // DrawPieCurve stop after this pie.
  for (PiePoint& p : s->points)
    if (!DrawPieSlice(dc, c, s->total, &p)) ok = 0;
  // 3-D slices are only collected until here, so the labels wait for a second pass and lie on top
  // of them.
  SceneRender(c->scene);
  c->flags = keep | kPieLabels;
  for (PiePoint& p : s->points)
    if (!DrawPieSlice(dc, c, s->total, &p)) ok = 0;
  return ok;
}

void DrawPieCurve(HGLOBAL context, int side) {
  ChartDoc* doc = CurveContextDoc(context);
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  std::vector<PieSeries> list;
  PieContext c{};
  c.pools = DocStylePools(doc);
  SceneList scene;
  SceneListInit(&c.pools, &scene);
  HGLOBAL handle = GetCurveData(context, side);
  if (auto* data = handle ? static_cast<CurveData*>(GlobalLock(handle)) : nullptr) {
    c.doc = doc, c.data = data, c.curve = data->curve, c.curveObject = curveObject;
    c.side = static_cast<int16_t>(side);
    c.flags = (IsGraph3D(data->graph) ? kPie3D : 0) | ((c.curve->styleOptions & kPieOptionBevel) ? kPieBevel : 0) |
              ((c.curve->styleOptions & kPieOptionApex) ? kPieApex : 0);
    c.label = &label, c.series = &list, c.scene = &scene;
    SceneSetLight(kPieLight, &scene);
    CollectState collect{doc, data->curveData, side, &list};
    if (IteratePieSeries(doc, data->curveData, side, CollectSeries, &collect) && !list.empty()) {
      LayoutPies(c, &list);
      AddPieLegend(c, list.front());
      for (PieSeries& s : list)
        if (!DrawPie(AppDrawContext().outputDC, &c, &s)) break;
    }
    GlobalUnlock(handle);
  }
  // The clean-up runs whether or not the data could be locked; the unlock belongs to the locked
  // case and comes before the release.
  ReleaseCurveData(handle);
  SceneListFree(&scene);
  DestroyTextBlock(&label);
}
