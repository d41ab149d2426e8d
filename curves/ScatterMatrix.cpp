// The linked-scatter matrix: its cell and point walks, and the cells drawn
// through the graph's current axes, symbols inside each cell's clip and
// their labels after them outside it.
#include "curves/ScatterMatrix.h"

#include <algorithm>
#include <cstring>

#include "calc/DataSeam.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/PageObject.h"
#include "curves/ColorMapShading.h"
#include "curves/CurveLegend.h"
#include "curves/DeliverElement.h"
#include "curves/LockedCurveData.h"
#include "curves/RoleVariables.h"
#include "curves/SurfaceGrid.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/Clip.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "base/Abort.h"
#include "base/Status.h"
#include "text/TextBlockSeam.h"

namespace {

// Passed as the point index to ask whether a cell as a whole is hidden.
constexpr int kWholeSeries = -1;
constexpr int kAbortPollPoints = 100;
constexpr uint8_t kColorOptionColorMap = 0x02;
constexpr uint8_t kAxisLabelsOn = 0x04;  // the axis's label flags: labels drawn
constexpr int kLabelGapUnit = 10;
constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr int kHitsPerCell = 64;

// The roles one walk reads, resolved once at its start, with the variable count that sizes the
// grid. Nothing here may be used unless Load returned true.
struct MatrixRoles {
  ChartDoc* doc = nullptr;
  HGLOBAL curveData = nullptr;
  int side = 0;
  RoleVariable values, colors, labels, legend;
  int n = 0;  // variables

  bool Load(ChartDoc* d, HGLOBAL curve, int s) {
    doc = d, curveData = curve, side = s ? 1 : 0;
    if (!FindSideRoles(doc, curve, side,
                       {{&values, kRoleDataValues},
                        {&colors, kRoleColorCoding},
                        {&labels, kRoleDataLabels},
                        {&legend, kRoleLegendLabels}}))
      return false;
    // Without a values role n falls back to 1, so the cell walk still visits one cell, while the
    // point walk turns it away through HasCells.
    n = values.var ? values.series : 1;
    return true;
  }
  // Overrides are looked up only for cell numbers that fit 16 bits; a cell past 32767 always
  // counts as visible.
  bool Hidden(int64_t cell, int32_t point) const {
    return cell <= INT16_MAX && DataElementHidden(curveData, static_cast<int>(cell), point, side);
  }
  // The colour series of a cell: its own with n x n series (counted wide),
  // its Y variable's with n, else the first.
  int16_t ColorSeries(int64_t cell, int j) const {
    // With n = 4, cell (1, 2) has number 6: 16 or more colour series give it series 6, 4 to 15
    // give series 2, and fewer give series 0.
    if (colors.series >= int64_t{n} * n) return static_cast<int16_t>(std::min<int64_t>(cell, INT16_MAX));
    return colors.series >= n ? static_cast<int16_t>(j) : 0;
  }
};

// Returns the vertical anchor and stores the horizontal one in h, which starts centred so that
// only the two sideways positions change it.
int16_t LabelCode(uint8_t labelByte, int16_t* h) {
  *h = kAnchorCentre;
  switch (labelByte & kLabelPositionMask) {
    case 0: return kAnchorAbove;
    case 1: return kAnchorBelow;
    case 2: *h = kAnchorBefore; return kAnchorMiddle;
    case 3: *h = kAnchorAfter; return kAnchorMiddle;
    default: return kAnchorMiddle;
  }
}

// The variable's name in the middle of a diagonal cell, then the axis limits
// at its low and high corners.
void DiagonalCell(ScatterMatrixContext& c, const ScatterCell& cell, const AxisRecord* axis) {
  // One block serves the name and both limits in turn, so each text is laid out and its extents
  // added before the next reset. The corners come from the context, where DrawScatterMatrixCell
  // has just set them for this cell.
  CTextBlock block;
  InitTextBlock(c.curveObject, &block);
  POINT at;
  GfxProjectToPoint((c.xLow + c.xHigh) * 0.5, (c.yLow + c.yHigh) * 0.5, 0.0, &at);
  SetTextBlockPlacement(kAnchorCentre, kAnchorMiddle, 0, &block);
  SetTextBlockLines(&axis->attrs, cell.legendText, &block);
  SetTextBlockPosition(at.x, at.y, &block);
  LayoutTextBlock(AppDrawContext().outputDC, &block);
  AddTextBlockExtents(&block);
  AddTextBlockHits(c.side, 0, static_cast<int>(std::min<int32_t>(cell.cellNumber, INT16_MAX)), -1, &block);
  if (axis->labelFlags & kAxisLabelsOn) {
    // The corners stay put in world space, so a reversed axis swaps the values instead: a range of
    // 0 to 10 then shows 10 at the low corner.
    const bool reversed = (axis->flags & kAxisReverse) != 0;
    const struct {
      double value, x, y;
      int h, v;
    } limits[2] = {{reversed ? axis->rangeEnd : axis->rangeStart, c.xLow, c.yLow, kAnchorAfter, kAnchorAbove},
                   {reversed ? axis->rangeStart : axis->rangeEnd, c.xHigh, c.yHigh, kAnchorBefore, kAnchorBelow}};
    for (const auto& l : limits) {
      ResetTextBlock(&block);
      SetTextBlockPlacement(l.h, l.v, kLabelGapUnit * axis->labelDistance, &block);
      SetNumberLabelText(&axis->attrs, l.value, &block);
      GfxProjectToPoint(l.x, l.y, 0.0, &at);
      SetTextBlockPosition(at.x, at.y, &block);
      LayoutTextBlock(AppDrawContext().outputDC, &block);
      AddTextBlockExtents(&block);
    }
  }
  DestroyTextBlock(&block);
}

}  // namespace

int32_t ForEachScatterCell(ChartDoc* doc, HGLOBAL curveData, int side, int includeHidden, int32_t limit,
                           ScatterCellCallback callback, void* context) {
  MatrixRoles m;
  if (CheckUserAbort() || !m.Load(doc, curveData, side)) return 0;
  // Only cells whose two variables have an axis can draw: the walk stops
  // there rather than visiting every one of n x n cells.
  const int span = limit < 0 ? m.n : std::min(m.n, limit);
  ScatterCell cell;
  int32_t result = 0;
  for (int i = 0; i < span; ++i)
    for (int j = 0; j < span; ++j) {
      if (CheckUserAbort()) return 0;
      // Numbered with the full n even when the limit shortens the span, so overrides and colours
      // still address the same cell: with n = 5 and limit 3, cell (2, 1) is 11.
      const int64_t number = int64_t{i} * m.n + j;
      if (!includeHidden && m.Hidden(number, kWholeSeries)) continue;
      // Cleared for each cell so that a diagonal cell's name and flag don't carry over to the next
      // one.
      std::memset(&cell, 0, sizeof cell);
      cell.cellNumber = static_cast<int32_t>(number);
      cell.xSeries = static_cast<int16_t>(i), cell.ySeries = static_cast<int16_t>(j);
      if (i == j && m.legend.Covers(i, 0) && m.legend.Text(i, 0, cell.legendText, sizeof cell.legendText) > 0)
        cell.flags |= kCellLegendText;
      if (!callback) {
        ++result;
        continue;
      }
      result = callback(&cell, context);
      if (result == 0) return 0;
    }
  // This is also 0 when every cell was hidden, so 0 alone doesn't prove an abort.
  return result;
}

int32_t ForEachScatterCellPoint(ChartDoc* doc, HGLOBAL curveData, int side, int i, int j, ScatterPointCallback callback,
                                void* context) {
  MatrixRoles m;
  if (CheckUserAbort() || !m.Load(doc, curveData, side)) return 0;
  if (i < 0 || j < 0 || i >= m.n || j >= m.n || !m.values.HasCells()) return 0;
  const int64_t number = int64_t{i} * m.n + j;
  if (m.Hidden(number, kWholeSeries)) return 0;
  ScatterCellPoint pt;
  std::memset(&pt, 0, sizeof pt);
  pt.xSeries = static_cast<int16_t>(i), pt.ySeries = static_cast<int16_t>(j);
  pt.cellNumber = static_cast<int32_t>(number);
  // Set once, because the loop delivers a point only after both numbers were read.
  pt.flags = kCellPointX | kCellPointY;
  int32_t result = 0;
  for (int32_t p = 0; p < m.values.points; ++p) {
    // Polling on the point index rather than the ordinal notices an abort even in a long stretch
    // of hidden or missing points.
    if (p % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
    if (m.Hidden(number, p) || !m.values.Number(i, p, &pt.x) || !m.values.Number(j, p, &pt.y)) continue;
    pt.pointIndex = p;
    // The record is reused, so the previous point's colour and label marks must go before this
    // point's roles are read.
    pt.flags &= static_cast<uint8_t>(~(kCellPointColor | kCellPointLabel));
    pt.colorSeries = 0;
    if (m.colors.HasCells() && p < m.colors.points) {
      pt.colorSeries = m.ColorSeries(number, j);
      if (m.colors.Number(pt.colorSeries, p, &pt.colorValue)) pt.flags |= kCellPointColor;
    }
    pt.labelText[0] = 0;
    // Labels come from series 0 whatever the cell, so a point has the same text across the matrix.
    if (m.labels.HasCells() && p < m.labels.points && m.labels.Text(0, p, pt.labelText, sizeof pt.labelText) > 0)
      pt.flags |= kCellPointLabel;
    if (!DeliverElement(callback, &pt, context, &result)) return 0;
    // Counts delivered points only: if points 0 and 1 are missing, point 2 arrives with ordinal 0.
    ++pt.ordinal;
  }
  return result;
}

// Draws one point for whichever pass the context's flags select. A point left out still returns 1,
// since 0 would end the walk.
int32_t DrawLinkedScatterPoint(ScatterCellPoint* point, void* context) {
  auto* c = static_cast<ScatterMatrixContext*>(context);
  if (!point || !c) return 0;
  if (point->ordinal % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  double w[3];
  MapDataPointVec(c->mapping, point->x, point->y, 0.0, w);
  // The label pass runs without the cell's clip, so this test is what keeps labels of points
  // beyond the axis ranges from appearing.
  if (w[0] < c->xLow || w[0] > c->xHigh || w[1] < c->yLow || w[1] > c->yHigh) return 1;
  ElementAttrs a;
  GetElementAttrs(c->doc, c->curve, 0, static_cast<int>(std::min<int32_t>(point->cellNumber, INT16_MAX)),
                  point->pointIndex, c->side, &a);
  GfxApplyAttrs(&c->pools, &a.attrs);
  GfxSetPenStyle(0);
  POINT at;
  GfxProjectToPoint(w[0], w[1], w[2], &at);
  if (c->passFlags & kMatrixSymbols) {
    const auto kind = static_cast<SymbolClass>((a.symbolWord & kSymbolClassMask) >> kSymbolClassShift);
    const int shape = a.symbolWord & kSymbolTypeMask;
    // The map applies only when shading is on and the point has a colour value; otherwise the
    // element's own second colour is used.
    const COLORREF color = (c->passFlags & kMatrixShading) && (point->flags & kCellPointColor)
                               ? ColorMapLookup(&c->colorMap, point->colorValue)
                               : a.attrs.secondColor;
    if (kind != kSymbolNone && !(kind == kSymbolShape && shape == 0))
      DrawSymbol3D(&c->pools, w[0], w[1], w[2], kind, shape, (a.symbolWord & kSymbolFontMask) >> kSymbolFontShift,
                   color, a.symbolSize);
  }
  if ((c->passFlags & kMatrixLabels) && c->label && (point->flags & kCellPointLabel) &&
      (a.labelByte & kLabelTextMask)) {
    int16_t h;
    const int16_t v = LabelCode(a.labelByte, &h);
    ResetTextBlock(c->label);
    FormatNumberLabel(&a.attrs, a.labelByte, point->labelText, point->y, 100.0, c->label);
    SetTextBlockPosition(at.x, at.y, c->label);
    SetTextBlockPlacement(h, v, kLabelGapUnit * c->curve->labelDistance, c->label);
    LayoutTextBlock(AppDrawContext().outputDC, c->label);
    AddTextBlockExtents(c->label);
  }
  // Sampling goes by point index, so a step of 4 records points 0, 4, 8 and so on, less those
  // never delivered. Only the symbol pass sets the hit flag, which keeps a point from being
  // recorded twice.
  if ((c->passFlags & kMatrixHits) && point->pointIndex % c->hitStep == 0)
    AppendHitRecord(c->curveObject, at.x, at.y, kHitKind, kHitSubKind, c->side, 0,
                    static_cast<int>(std::min<int32_t>(point->cellNumber, INT16_MAX)), point->pointIndex);
  return 1;
}

int32_t DrawScatterMatrixCell(ScatterCell* cell, void* context) {
  auto* c = static_cast<ScatterMatrixContext*>(context);
  if (!cell || !c || CheckUserAbort()) return 0;
  const int i = cell->xSeries, j = cell->ySeries;
  if (i >= c->axisCount || j >= c->axisCount) return 1;
  const CurrentAxisTable& axes = CurrentAxes();
  AxisRecord* ax = axes.axes[i];
  AxisRecord* ay = axes.axes[j];
  // A cell without both axes is skipped with 1, so the cells after it are still drawn.
  if (!ax || !ay) return 1;
  c->xLow = ax->worldOrigin, c->xHigh = ax->worldOrigin + ax->worldLength;
  c->yLow = ay->worldOrigin, c->yHigh = ay->worldOrigin + ay->worldLength;
  AxisRoleTable()[kAxisRoleX] = ax;
  AxisRoleTable()[kAxisRoleY] = ay;
  ElementAttrs a;
  GetElementAttrs(c->doc, c->curve, 0, static_cast<int>(std::min<int32_t>(cell->cellNumber, INT16_MAX)), -1, c->side,
                  &a);
  GfxApplyAttrs(&c->pools, &a.attrs);
  // Diagonal cells leave before the clip is set, so their texts may reach past the cell's edges.
  if (i == j) {
    if (cell->flags & kCellLegendText) DiagonalCell(*c, *cell, ax);
    return 1;
  }
  GfxSaveClip();
  GfxClipRect3D(c->xLow, c->yLow, c->xHigh, c->yHigh);
  // Shading holds for the whole matrix and must survive, while the other flags are replaced for
  // each pass.
  const uint8_t shading = c->passFlags & kMatrixShading;
  c->passFlags = shading | kMatrixSymbols | kMatrixHits;
  const int32_t drawn = ForEachScatterCellPoint(c->doc, c->data->curveData, c->side, i, j, DrawLinkedScatterPoint, c);
  // Restored before the abort test, so that leaving early doesn't keep this cell's clip in force.
  GfxRestoreClip();
  // The walk also returns 0 for a hidden cell or one without usable points, so only a confirmed
  // abort may stop the matrix.
  if (!drawn && CheckUserAbort()) return 0;
  c->passFlags = shading | kMatrixLabels;
  if (!ForEachScatterCellPoint(c->doc, c->data->curveData, c->side, i, j, DrawLinkedScatterPoint, c) &&
      CheckUserAbort())
    return 0;
  return 1;
}

void DrawLinkedScatterPoints(HGLOBAL context, int side) {
  ChartDoc* doc = CurveContextDoc(context);
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock block;
  InitTextBlock(curveObject, &block);
  LockedCurveData locked(context, side);
  CurveData* data = locked.get();
  // The text block already exists here, so this exit has to destroy it as well.
  if (!data) {
    DestroyTextBlock(&block);
    return;
  }
  ShowStatusId(IDS_DRAWING_DATA);
  ScatterMatrixContext c{};
  c.doc = doc;
  c.data = data;
  c.curve = data->curve;
  c.curveObject = curveObject;
  c.side = static_cast<int16_t>(side);
  c.label = &block;
  c.pools = DocStylePools(doc);
  c.mapping = CurveMappingOf(data);
  // Without a callback the walk only counts. Cell (0, 0) stands for the rest, and the step derived
  // from it is used in each cell.
  const int32_t count = ForEachScatterCellPoint(doc, data->curveData, side, 0, 0, nullptr, nullptr);
  // Rounds up and stays at least 1, so the modulo in the point callback never divides by zero:
  // 1000 points give a step of 16, hence 63 hits for indices 0 to 999.
  c.hitStep = std::max(1, (count + kHitsPerCell - 1) / kHitsPerCell);
  c.axisCount = static_cast<int16_t>(CurrentAxes().count);
  if (data->curve->colorOptions & kColorOptionColorMap) {
    // During capture the flag stays off and points take their own colour, though the legend
    // entries below are still added.
    if (!AppDrawContext().capture) c.passFlags |= kMatrixShading;
    c.colorMap = GraphColorMap(data->graph);
    ElementAttrs whole;
    GetElementAttrs(doc, c.curve, 0, -1, -1, side, &whole);
    AddCurveLegendEntries(data, 0, whole, LegendKind::Band);
  }
  // The cells point the X and Y roles at their axes; the curve's own
  // binding returns afterwards.
  AxisRecord* const keptX = AxisRoleTable()[kAxisRoleX];
  AxisRecord* const keptY = AxisRoleTable()[kAxisRoleY];
  // The result is ignored on purpose: the axis roles and the status text must be put back after an
  // abort too.
  ForEachScatterCell(doc, data->curveData, side, 0, c.axisCount, DrawScatterMatrixCell, &c);
  AxisRoleTable()[kAxisRoleX] = keptX;
  AxisRoleTable()[kAxisRoleY] = keptY;
  SetStatusText("");
  DestroyTextBlock(&block);
}
