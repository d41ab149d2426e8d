/*
 * Draws bar curves as solids in a 3-D graph by two routes. Bars and column rows are walked point
 * by point into a scene while each point and its box are copied to a list; the scene is rendered
 * as a whole, and labels and hit points are then made from that list. Grid columns are painted
 * directly, so their walk has to run from the farthest cell to the nearest. Both routes share a
 * BarContext, whose pass bits tell the drawing functions whether to paint, label or record hits.
 * Callbacks return 0 to stop a walk and nonzero to go on.
 */
#include "curves/Bars3D.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "calc/DataSeam.h"
#include "gfx/BlendColor.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "curves/CurveLegend.h"
#include "curves/DeliverElement.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "gfx/FillStyle.h"
#include "axes/LegendCollector.h"
#include "gfx/Path.h"
#include "gfx/SceneList.h"
#include "gfx/StylePools.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

// The two lights hold the same numbers with the first two exchanged, as bars and columns exchange
// the roles of x and y.
const SceneLight kBars3DLight{-0.84, 0.0, -0.55, 0.3, 0.5, 0.1, 2};
const SceneLight kColumns3DLight{0.0, -0.84, -0.55, 0.3, 0.5, 0.1, 2};

namespace {

// Points between two checks for a user abort: ordinals 0, 100, 200 and so on poll.
constexpr int kAbortPollPoints = 100;
constexpr int kRoleBarValues = kRoleZ;
constexpr COLORREF kNoFillBase = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Shared entry test of the point callbacks. A null point or context also counts as a stop, so
// callers may dereference both once this returns false.
bool StopPolled(const BarPoint* pt, const void* context) {
  return !pt || !context || (pt->ordinal % kAbortPollPoints == 0 && CheckUserAbort());
}

using SlotsCount = int16_t (*)(HGLOBAL graph, HGLOBAL curve);
using OwnSlots = int16_t (*)(ChartDoc* doc, HGLOBAL curveData, int side);

void Order(double* a, double* b) {
  if (*a > *b) std::swap(*a, *b);
}

// Kinds 23 and 26: boxes into one scene, drawn back to front, then labels
// and hit points from the copied items, then the legend.
void RenderBarBoxes(HGLOBAL context, int side, SlotsCount count, OwnSlots own, const SceneLight& light) {
  HGLOBAL curveObject = CurveContextCurve(context), graph = CurveContextGraph(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  HGLOBAL handle = GetCurveData(context, side);
  if (auto* data = handle ? static_cast<CurveData*>(GlobalLock(handle)) : nullptr) {
    BarContext c;
    FillBarContext(data, CurveContextDoc(context), curveObject, side, &c);
    // Counting with a null curve gives the number of slots in a category; counting with this curve
    // gives the slot it starts at.
    const int n = count(graph, HGLOBAL());
    c.slotIndex = count(graph, curveObject);
    // The flag is true when the curve's own slots are fewer than the total, that is, when it
    // shares the category with other curves.
    SetBarGeometry(c.curve, n, own(c.doc, data->curveData, side) < n, &c.category);
    c.label = &label;
    StylePools pools = DocStylePools(c.doc);
    SceneList scene;
    SceneListInit(&pools, &scene);
    BarLabelList list;
    c.labels = &list, c.scene = &scene;
    // The walk's result is not looked at: if it stops early, the boxes gathered so far are still
    // rendered and labelled.
    ForEachBarPoint(c.doc, data->curveData, side, -1, false, AddBarBox, &c);
    SceneSetLight(light, &scene);
    SceneRender(&scene);
    // The draw bit stays out, because the scene has already painted the boxes and DrawBarBoxLabel
    // would paint them again over it.
    c.pass = kBarPassLabels | kBarPassHits;
    DrawBarBoxLabels(&c, &list);
    c.pass = kBarPassLegend;
    ForEachBarSeries(c.doc, data->curveData, side, false, DrawBarSeries, &c);
    SceneListFree(&scene);
    GlobalUnlock(handle);
  }
  // Reached with a null handle too; the label block is likewise destroyed on every path, to match
  // InitTextBlock above.
  ReleaseCurveData(handle);
  DestroyTextBlock(&label);
}

// A grid column's faces: the top and bottom halfway to white, the x faces
// in the base colour, the y faces halfway to black.
void PaintGridColumn(const BarContext& c, const ElementAttrs& ea, double x1, double y1, double z1, double x2, double y2,
                     double z2) {
  // An element without a fill style still gets three distinguishable shades, derived from a
  // neutral grey.
  const FillStyle* fill = DocGetFillStyle(c.doc, ea.attrs.fillStyle);
  const COLORREF base = fill ? fill->color : kNoFillBase;
  StylePools pools = DocStylePools(c.doc);
  GfxApplyAttrs(&pools, &ea.attrs);
  // Only x and y are sorted here, since a reversed axis can swap them; callers pass z1 and z2
  // already in order.
  DrawBox3D(std::min(x1, x2), std::min(y1, y2), z1, std::max(x1, x2), std::max(y1, y2), z2,
            BlendColorHalf(base, kWhite), BlendColorHalf(base, kBlack), base);
}

// Gives a column's two edges along one axis. An axis that carries the value keeps its data range;
// otherwise `high` holds the cell's index and the edges lie half a width to either side. With
// width 0.8, step and offset 0 and index 3, they are 2.6 and 3.4.
double GridSpan(bool fromData, double low, double high, int series, const BarGeometry& g, double* a, double* b) {
  if (fromData) {
    *a = low, *b = high;
    return high - low;
  }
  *a = series * g.seriesStep - g.width / 2 + g.offset + high;
  *b = *a + g.width;
  return 0.0;
}

}  // namespace

int32_t AddBarBox(BarPoint* pt, void* context) {
  if (StopPolled(pt, context)) return 0;
  auto* c = static_cast<BarContext*>(context);
  double x1, y1, x2, y2, value;
  // A bar that cannot be placed is passed over with 1, so the walk goes on to the next point.
  if (!PlaceBarRect(*pt, *c, &x1, &y1, &x2, &y2, &value)) return 1;
  // The box reaches from the plane z = 0 back to minus the depth: a depth of 0.2 gives -0.2 to 0.
  // Ordering keeps the low corner first even for a negative depth.
  double z1 = -c->category.depth, z2 = 0.0;
  Order(&z1, &z2);
  try {
    // Point and box are stored by value, as the labels are drawn only after the walk has ended.
    // Running out of memory is caught here and turned into a 0 that ends the walk.
    c->labels->items.push_back(BarLabelItem{*pt, {x1, y1, z1, x2, y2, z2}});
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  ElementAttrs ea;
  GetElementAttrs(c->doc, c->curve, pt->subElement, pt->series, pt->pointIndex, c->side, &ea);
  return SceneAddBox(x1, y1, z1, x2, y2, z2, ea.attrs.fillStyle, ea.attrs.lineStyle,
                     (ea.attrs.flags & SA_FILLED) ? 1 : 0, c->scene);
}

void DrawBarBoxLabels(BarContext* c, BarLabelList* list) {
  for (const BarLabelItem& item : list->items) DrawBarBoxLabel(c, item);
}

void DrawBarBoxLabel(BarContext* c, const BarLabelItem& item) {
  const BarPoint& pt = item.point;
  // The label's value is the bar's length in data units, not the clipped box. If several flags are
  // set, the last test wins: z over y over x.
  double value = 0.0;
  if (pt.flags & kBarFromX) value = pt.xHigh - pt.xLow;
  if (pt.flags & kBarFromY) value = pt.yHigh - pt.yLow;
  if (pt.flags & kBarFromZ) value = pt.zHigh - pt.zLow;
  const CurveClipWindow& w = c->mapping.clipWindow;
  // Clamping keeps label and hit points inside the clip window when a bar runs past it. Box
  // entries 0 to 2 are the low corner, 3 to 5 the high one.
  const double x1 = std::clamp(item.box[0], w.xLow, w.xHigh), x2 = std::clamp(item.box[3], w.xLow, w.xHigh);
  const double y1 = std::clamp(item.box[1], w.yLow, w.yHigh), y2 = std::clamp(item.box[4], w.yLow, w.yHigh);
  const double z1 = std::clamp(item.box[2], w.zLow, w.zHigh), z2 = std::clamp(item.box[5], w.zLow, w.zHigh);
  ElementAttrs ea;
  GetElementAttrs(c->doc, c->curve, pt.subElement, pt.series, pt.pointIndex, c->side, &ea);
  if (c->pass & kBarPassDraw) PaintGridColumn(*c, ea, x1, y1, z1, x2, y2, z2);
  if (c->pass & kBarPassLabels) DrawBarLabel(pt, *c, ea, value, x1, y1, x2, y2);
  if (c->pass & kBarPassHits) AddBarHits(*c, pt.series, pt.pointIndex, x1, y1, x2, y2);
}

// Handles one cell completely: edges in data units, mapping to world coordinates, the visibility
// test, then whichever of painting, label and hit point the pass bits ask for.
int32_t DrawGridColumn(BarPoint* pt, void* context) {
  if (StopPolled(pt, context)) return 0;
  auto* c = static_cast<BarContext*>(context);
  double x1, x2, y1, y2, z;
  GridSpan(pt->flags & kBarFromX, pt->xLow, pt->xHigh, pt->series, c->category, &x1, &x2);
  GridSpan(pt->flags & kBarFromY, pt->yLow, pt->yHigh, pt->series, c->second, &y1, &y2);
  double z1 = pt->zLow, z2 = pt->zHigh;
  // Taken before the mapping, which overwrites z1 and z2 with world coordinates; the label must
  // show data units.
  const double length = z2 - z1;
  MapDataPoint(c->mapping, x1, y1, z1, &x1, &y1, &z1);
  MapDataPoint(c->mapping, x2, y2, z2, &x2, &y2, &z2);
  const CurveClipWindow& w = c->mapping.clipWindow;
  // Drops a column lying wholly outside the window in x or y, or only touching its edge. One that
  // overlaps in part is drawn at full width.
  if (!(std::min(x1, x2) < w.xHigh && std::max(x1, x2) > w.xLow && std::min(y1, y2) < w.yHigh &&
        std::max(y1, y2) > w.yLow))
    return 1;
  // Height, unlike width, is cut at the world cube: a top at 0.8 is drawn at 0.5.
  z1 = std::clamp(z1, -0.5, 0.5), z2 = std::clamp(z2, -0.5, 0.5);
  // After this z2 is the upper end, where the label and the hit point are placed, even for
  // negative values or a reversed axis.
  Order(&z1, &z2);
  (void)z;
  ElementAttrs ea;
  GetElementAttrs(c->doc, c->curve, pt->subElement, pt->series, pt->pointIndex, c->side, &ea);
  if (c->pass & kBarPassDraw) PaintGridColumn(*c, ea, x1, y1, z1, x2, y2, z2);
  const double ax = (x1 + x2) / 2, ay = (y1 + y2) / 2;
  if ((c->pass & kBarPassLabels) && (pt->flags & kBarLabelText) && ea.labelByte > kBarLabelsShown && c->label) {
    // A zero total cannot be divided by and counts as 100 percent; otherwise a length of 5 in a
    // total of 20 gives 25.
    const double r = c->referenceTotal != 0 ? length / c->referenceTotal : 1.0;
    ShowBarLabel(*c, ea, pt->labelText, length, 100.0 * r, ax, ay, z2, kAnchorCentre, kAnchorAbove);
  }
  if (c->pass & kBarPassHits)
    AddHitPoint(c->curveObject, ax, ay, z2, kBarHitKind, kBarHitSubKind, c->side, pt->subElement, pt->series,
                pt->pointIndex);
  return 1;
}

// Expects each coordinate pair in ascending order, since the facing flags below are set for that
// layout. No depth sorting is needed: the visible faces of a convex box never cover one another.
void DrawBox3D(double x1, double y1, double z1, double x2, double y2, double z2, COLORREF light, COLORREF dark,
               COLORREF base) {
  // `corners` is the outline to paint and `test` the three points handed to the facing test.
  // `front` is the answer that means visible: opposite faces list their test points in the same
  // turn, so they expect opposite answers.
  struct Face {
    double corners[4][3];
    double test[3][3];
    COLORREF color;
    bool front;
  };
  const Face faces[6] = {
      {{{x1, y2, z2}, {x1, y2, z1}, {x2, y2, z1}, {x2, y2, z2}},
       {{x1, y2, z2}, {x2, y2, z2}, {x1, y2, z1}},
       dark,
       true},
      {{{x1, y1, z2}, {x1, y1, z1}, {x2, y1, z1}, {x2, y1, z2}},
       {{x1, y1, z2}, {x2, y1, z2}, {x1, y1, z1}},
       dark,
       false},
      {{{x2, y1, z2}, {x2, y1, z1}, {x2, y2, z1}, {x2, y2, z2}},
       {{x2, y1, z2}, {x2, y1, z1}, {x2, y2, z2}},
       base,
       true},
      {{{x1, y1, z2}, {x1, y1, z1}, {x1, y2, z1}, {x1, y2, z2}},
       {{x1, y1, z2}, {x1, y1, z1}, {x1, y2, z2}},
       base,
       false},
      {{{x1, y1, z2}, {x1, y2, z2}, {x2, y2, z2}, {x2, y1, z2}},
       {{x1, y1, z2}, {x2, y1, z2}, {x1, y2, z2}},
       light,
       true},
      {{{x1, y1, z1}, {x1, y2, z1}, {x2, y2, z1}, {x2, y1, z1}},
       {{x1, y1, z1}, {x2, y1, z1}, {x1, y2, z1}},
       light,
       false},
  };
  for (const Face& f : faces) {
    const double(*t)[3] = f.test;
    const bool front =
        IsFaceFrontFacing(t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2], t[2][0], t[2][1], t[2][2]) != 0;
    if (front != f.front) continue;
    GfxSetFillColor(f.color);
    GfxNewPath();
    GfxMoveTo3D(f.corners[0][0], f.corners[0][1], f.corners[0][2], 1);
    // Three lines suffice; closing the path adds the fourth edge.
    for (int i = 1; i < 4; ++i) GfxLineTo3D(f.corners[i][0], f.corners[i][1], f.corners[i][2], 1);
    GfxClosePath();
    GfxFillStroke();
  }
}

// Walks row by row with the columns running fastest. Returns the last callback result, or 0 on
// abort, missing roles, an empty grid or a stopped walk.
int32_t ForEachGridCell(ChartDoc* doc, HGLOBAL curveData, int side, bool reverseX, bool reverseY, BarPointFn callback,
                        void* context) {
  if (CheckUserAbort()) return 0;
  RoleVariable values, labels;
  if (!FindSideRoles(doc, curveData, side, {{&values, kRoleBarValues}, {&labels, kRoleDataLabels}})) return 0;
  const int32_t columns = values.var ? values.points : 0;
  const int rows = values.var ? values.series : 0;
  // One point is reused for all cells, so a callback that needs it later has to copy it.
  BarPoint pt;
  std::memset(&pt, 0, sizeof pt);
  pt.flags = kBarFromZ;
  int32_t result = 0;
  for (int i = 0; i < rows; ++i) {
    if (CheckUserAbort()) return 0;
    // Only the visiting order turns round: with 4 rows the first one visited is 3, but series and
    // point numbers stay those of the data, so attributes and hits still match.
    const int s = reverseY ? rows - 1 - i : i;
    if (DataElementHidden(curveData, s, -1, side)) continue;
    pt.series = static_cast<int16_t>(s);
    pt.ordinal = 0;
    for (int32_t q = 0; q < columns; ++q) {
      const int32_t p = reverseX ? columns - 1 - q : q;
      // A hidden or unreadable cell leaves a gap; its neighbours keep their places because
      // positions come from the indices.
      if (DataElementHidden(curveData, s, p, side) || !values.Number(s, p, &pt.zHigh)) continue;
      pt.pointIndex = p;
      pt.xLow = pt.xHigh = p;
      pt.yLow = pt.yHigh = s;
      pt.zLow = 0.0;
      // Clears the label left by the previous cell, which would otherwise show on a cell without
      // text.
      pt.flags &= static_cast<uint8_t>(~kBarLabelText);
      pt.labelText[0] = 0;
      if (labels.Present() && s < labels.series && p < labels.points &&
          labels.Text(s, p, pt.labelText, sizeof pt.labelText))
        pt.flags |= kBarLabelText;
      if (!DeliverElement(callback, &pt, context, &result)) return 0;
      ++pt.ordinal;
    }
    ++pt.seriesOrdinal;
  }
  return result;
}

int32_t GetColumnGridExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                             double* yMax, double* zMin, double* zMax) {
  for (double* out : {xMin, xMax, yMin, yMax, zMin, zMax})
    if (out) *out = 0.0;
  BarExtents e{};
  // A walk that fails or finds nothing leaves the outputs at the zeros set above; any output
  // pointer may be null.
  if (!ForEachGridCell(doc, curveData, side, false, false, AccumulateBarExtents, &e)) return 0;
  const double values[6] = {e.xMin, e.xMax, e.yMin, e.yMax, e.zMin, e.zMax};
  double* outs[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  for (int i = 0; i < 6; ++i)
    if (outs[i]) *outs[i] = values[i];
  return e.pointCount;
}

void DrawHorizontalBars3D(HGLOBAL context, int side) {
  RenderBarBoxes(context, side, CountGroupedBarSlots, BarSlotsOfCurve, kBars3DLight);
}

void DrawVerticalColumns3D(HGLOBAL context, int side) {
  RenderBarBoxes(context, side, CountGroupedColumnSlots, ColumnSlotsOfCurve, kColumns3DLight);
}

void DrawColumnGrid3D(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock label;
  InitTextBlock(curveObject, &label);
  HGLOBAL handle = GetCurveData(context, side);
  if (auto* data = handle ? static_cast<CurveData*>(GlobalLock(handle)) : nullptr) {
    BarContext c;
    FillBarContext(data, CurveContextDoc(context), curveObject, side, &c);
    SetGridColumnGeometry(c.curve, &c.category, &c.second);
    c.label = &label;
    c.pass = kBarPassDraw | kBarPassLabels | kBarPassHits;
    // A larger depth is nearer the viewer: the far columns and rows go first.
    const int16_t d0 = DataPointDepth(c.mapping, 0, 0, 0);
    // Compares the depths of two neighbouring cells. If column 1 is farther away than column 0,
    // the highest column is the farthest and the walk has to start there.
    const bool reverseX = DataPointDepth(c.mapping, 1, 0, 0) < d0;
    const bool reverseY = DataPointDepth(c.mapping, 0, 1, 0) < d0;
    ForEachGridCell(c.doc, data->curveData, side, reverseX, reverseY, DrawGridColumn, &c);
    char text[kBarTextChars + 1];
    // The whole grid gets one legend entry, with attributes asked for without a series or point
    // (-1).
    if (GetCurveLegendLabel(c.doc, c.curve, side, 0, text, sizeof text)) {
      ElementAttrs ea;
      GetElementAttrs(c.doc, c.curve, 0, -1, -1, side, &ea);
      AddLegendEntry(c.doc, ea, LegendKind::Fill, text);
    }
    GlobalUnlock(handle);
  }
  ReleaseCurveData(handle);
  DestroyTextBlock(&label);
}
