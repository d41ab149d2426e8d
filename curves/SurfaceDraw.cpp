// Surfaces drawn straight onto the output in a painter's order: the walk
// starts at the grid's far end in both directions, so no depth list or scene
// grows with the grid.
#include "curves/SurfaceDraw.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/FrameSeam.h"
#include "chart/PageObject.h"
#include "curves/ColorMapShading.h"
#include "curves/CurveLegend.h"
#include "curves/LockedCurveData.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DataSymbol.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "base/Abort.h"
#include "base/Status.h"
#include "text/TextBlockSeam.h"

namespace {

// Paints a surface cell by cell from the far end of its grid to the near one, so that nearer cells
// cover farther ones. DrawSurface fills a context with the curve's options, mapping, colour map
// and hit steps, chooses the walk's directions from the depths of three grid corners and passes
// DrawSurfaceCell to the walk. For each cell that routine adjusts and maps the corners, then
// paints labels, residual, body, lines and walls in an order that puts what lies behind first. The
// context also carries the last cell's mapped and projected corners, so that neighbours can share
// them.
constexpr int kAbortPollCells = 100;
constexpr int kHitLattice = 8;  // hit records on an N/8 x S/8 lattice
constexpr uint8_t kColorOptionUnderOver = 0x01, kColorOptionColorMap = 0x02;
constexpr uint8_t kAnchorXY = 0x04;
constexpr uint8_t kShowResiduals = 0x01;
constexpr uint8_t kLabelShown = 15;  // label bytes above this draw a label
constexpr int kLabelGapUnit = 10;
constexpr int kHitKind = 16, kHitSubKind = 10;
constexpr int kResidualPart = 1;
constexpr int kFilledCircle = 6;
// World z of the bottom of the cube, where anchors and sidewalls end; heights are clamped to the
// same bound.
constexpr double kFloor = -0.5;
constexpr int16_t kExtentsCell = 1;

using World = double[3];

// Corner order around a cell: 1, 0, 2, 3.
constexpr int kAround[4] = {1, 0, 2, 3};

// Translates the curve's option bytes into context flags. Clamping is set without condition; style
// options of 0x05, for example, add kSurfXLinesOff and kSurfXCut. Shading is not decided here but
// by DrawSurface, which knows whether a scene is being captured.
uint16_t FlagsFromOptions(const CurveRecord& c) {
  uint16_t f = kSurfClampZ;
  if (c.colorOptions & kColorOptionUnderOver) f |= kSurfUnderOver;
  const uint8_t strips = c.styleOptions;
  if (strips & 0x01) f |= kSurfXLinesOff;
  if (strips & 0x02) f |= kSurfYLinesOff;
  if (strips & 0x04) f |= kSurfXCut;
  if (strips & 0x08) f |= kSurfYCut;
  if (strips & 0x10) f |= kSurfXAlternate;
  if (strips & 0x20) f |= kSurfYAlternate;
  if (c.anchors & kAnchorXY) f |= kSurfAnchors;
  if (c.displayByte & kShowResiduals) f |= kSurfResiduals;
  if (c.areaMode) f |= kSurfSidewalls;
  return f;
}

// Part 0 is the surface and kResidualPart its residuals; -1 for series and point asks for the
// surface as a whole.
void Attrs(const SurfaceContext& ctx, int part, int series, int32_t point, ElementAttrs* out) {
  GetElementAttrs(ctx.doc, ctx.curve, part, series, point, ctx.side, out);
}

// Selects line and fill separately, so that a step which disturbed one of them can restore it
// without touching the other.
void SelectStyles(const SurfaceContext& ctx, const StyleAttrs& a, bool line, bool fill) {
  if (line) GfxSelectLineStyle(DocGetLineStyle(ctx.doc, a.lineStyle));
  if (fill) GfxSelectFillStyle(DocGetFillStyle(ctx.doc, a.fillStyle));
}

// Adds a sub-path and no more; the caller starts the path and strokes it, which lets several lines
// share one stroke.
void Line(const double* a, const double* b) {
  GfxMoveTo3D(a[0], a[1], a[2], kExtentsCell);
  GfxLineTo3D(b[0], b[1], b[2], kExtentsCell);
}

// A cell's corners: world points, and device points where the output takes
// them (null while a scene is captured in world points).
struct Corners {
  const World* w;
  const POINT* d;
};

// To corner i as GfxMoveTo3D and GfxLineTo3D go there.
void MoveToCorner(const Corners& c, int i) {
  // Already projected points save a projection per call; without them the world point is passed
  // on.
  if (c.d)
    GfxMoveTo(c.d[i].x, c.d[i].y, kExtentsCell);
  else
    GfxMoveTo3D(c.w[i][0], c.w[i][1], c.w[i][2], kExtentsCell);
}
void LineToCorner(const Corners& c, int i) {
  if (c.d)
    GfxLineTo(c.d[i].x, c.d[i].y, kExtentsCell);
  else
    GfxLineTo3D(c.w[i][0], c.w[i][1], c.w[i][2], kExtentsCell);
}
void CornerLine(const Corners& c, int from, int to) {
  MoveToCorner(c, from);
  LineToCorner(c, to);
}

// Follows kAround, because corners 0 and 1 lie on one series and 2 and 3 on the next: taking them
// as 0, 1, 2, 3 would cross the cell diagonally.
void Outline(const Corners& c, bool closed) {
  MoveToCorner(c, kAround[0]);
  for (int i = 1; i < 4; ++i) LineToCorner(c, kAround[i]);
  if (closed) GfxClosePath();
}

// The four points must be given in order around the shape. The path is left for the caller to
// fill.
void Quad(const double* a, const double* b, const double* c, const double* d) {
  GfxNewPath();
  GfxMoveTo3D(a[0], a[1], a[2], kExtentsCell);
  GfxLineTo3D(b[0], b[1], b[2], kExtentsCell);
  GfxLineTo3D(c[0], c[1], c[2], kExtentsCell);
  GfxLineTo3D(d[0], d[1], d[2], kExtentsCell);
  GfxClosePath();
}

// A data label at a corner: the corner's own data z, before cut strips and
// clamping.
void CornerLabel(SurfaceContext& ctx, const ElementAttrs& a, const SurfacePoint& corner, const double* world) {
  int16_t dx, dy, depth;
  GfxProjectPoint(world[0], world[1], world[2], &dx, &dy, &depth);
  int h = kAnchorCentre, v = kAnchorAbove;
  // The label sits above the corner unless the position bits are 1, 2 or 3.
  switch (a.labelByte & kLabelPositionMask) {
    case 1: v = kAnchorBelow; break;
    case 2: h = kAnchorBefore; break;
    case 3: h = kAnchorAfter; break;
    default: break;
  }
  CTextBlock* b = ctx.label;
  // One block serves all labels of the surface, so what the last one left is cleared first.
  ResetTextBlock(b);
  FormatNumberLabel(&a.attrs, a.labelByte, corner.labelText, corner.z, 100.0, b);
  SetTextBlockPosition(dx, dy, b);
  SetTextBlockPlacement(h, v, kLabelGapUnit * ctx.curve->labelDistance, b);
  LayoutTextBlock(AppDrawContext().outputDC, b);
  AddTextBlockExtents(b);
}

// For corners 0, 1 and 2, whose nodes may have overrides of their own; corner 3 uses the
// attributes the cell has already fetched.
void MaybeCornerLabel(SurfaceContext& ctx, const SurfacePoint& corner, const double* world) {
  if (!(corner.flags & kNodeLabelValid)) return;
  ElementAttrs a;
  Attrs(ctx, 0, corner.seriesIndex, corner.pointIndex, &a);
  if (a.labelByte > kLabelShown) CornerLabel(ctx, a, corner, world);
}

// A line from the surface at corner 3 to the input value, with a symbol at that end. It selects
// the residuals' own styles, so a caller that goes on drawing the cell must set the cell's again.
void Residual(SurfaceContext& ctx, const SurfacePoint& c3, const double* top, const double* r) {
  ElementAttrs a;
  Attrs(ctx, kResidualPart, c3.seriesIndex, c3.pointIndex, &a);
  SelectStyles(ctx, a.attrs, true, true);
  GfxNewPath();
  Line(top, r);
  GfxStroke();
  auto kind = static_cast<SymbolClass>((a.symbolWord & kSymbolClassMask) >> kSymbolClassShift);
  int shape = a.symbolWord & kSymbolTypeMask;
  // No symbol, or a shape of type 0, becomes a filled circle so that the input value is still
  // marked.
  if (kind == kSymbolNone || (kind == kSymbolShape && shape == 0)) kind = kSymbolShape, shape = kFilledCircle;
  DrawSymbol3D(&ctx.pools, r[0], r[1], r[2], kind, shape, (a.symbolWord & kSymbolFontMask) >> kSymbolFontShift,
               a.attrs.secondColor, a.symbolSize);
  // Residuals share the surface's hit lattice; the 1 after the side sets their records apart from
  // the surface's, which carry 0.
  if ((ctx.steps & kSurfStepHits) && c3.seriesIndex % ctx.seriesHitStep == 0 && c3.pointIndex % ctx.pointHitStep == 0)
    AddHitPoint(ctx.curveObject, r[0], r[1], r[2], kHitKind, kHitSubKind, ctx.side, 1, c3.seriesIndex, c3.pointIndex);
}

// Besides the step and the option, the node must have an input z, or there would be nothing to
// measure from.
bool ResidualShown(const SurfaceContext& ctx, const SurfacePoint& c3) {
  return (ctx.steps & kSurfStepResiduals) && (ctx.flags & kSurfResiduals) && (c3.flags & kNodeInputZValid);
}

// The cell's quadrilateral; returns whether strip lines follow (L).
bool Body(SurfaceContext& ctx, const ElementAttrs& a, const Corners& k, const double* values, bool upper) {
  const World* w = k.w;
  const bool filled = (a.attrs.flags & SA_FILLED) != 0;
  if (ctx.flags & kSurfShading) {
    // A shaded, filled cell is painted through the colour map, in device points where there are
    // some and otherwise in world points.
    if (filled) {
      if (k.d) {
        ColorMapCorner q[4];
        for (int i = 0; i < 4; ++i) q[i] = {k.d[kAround[i]].x, k.d[kAround[i]].y, values[kAround[i]]};
        ColorMapFillQuad(&ctx.colorMap, q, ctx.brushes);
      } else {
        ColorMapCorner3D q[4];
        for (int i = 0; i < 4; ++i) {
          const int c = kAround[i];
          q[i] = {w[c][0], w[c][1], w[c][2], values[c]};
        }
        FillColorMapQuad3D(&ctx.colorMap, q, ctx.brushes);
      }
      // The map's painting leaves other brushes behind, so the cell's fill style is selected again
      // before the lines follow.
      SelectStyles(ctx, a.attrs, false, true);
      return true;
    }
    // An unfilled cell shows the map in its edges: 1-0, 0-2, 2-3 and, through the remainder, 3-1.
    // They replace the strip lines, hence false below.
    for (int i = 0; i < 4; ++i) {
      const int c = kAround[i], n = kAround[(i + 1) % 4];
      DrawColorMapLine3D(&ctx.colorMap, w[c][0], w[c][1], w[c][2], values[c], w[n][0], w[n][1], w[n][2], values[n]);
    }
    SelectStyles(ctx, a.attrs, true, false);
    return false;
  }
  const bool stripsOff = (ctx.flags & (kSurfXLinesOff | kSurfYLinesOff)) != 0;
  // The side facing up gets its own pen and fill colours, set over the attributes already applied.
  if ((ctx.flags & kSurfUnderOver) && upper) {
    GfxSetPenColor(a.attrs.secondColor);
    GfxSetFillColor(a.attrs.shadowColor);
  }
  // With no fill and one family of lines off there is no body to paint, just the lines StripLines
  // leaves.
  if (!filled && stripsOff) return true;
  // The pen is off during the fill, since the quadrilateral's outline would include the edges the
  // options turn off.
  const uint8_t pen = stripsOff ? GfxSetPenStyle(kNoLine) : 0;
  GfxNewPath();
  Outline(k, true);
  GfxFill();
  if (stripsOff) GfxSetPenStyle(pen);
  return stripsOff;
}

// With x lines off the edges 0-2 and 1-3 remain, with y lines off 0-1 and 2-3. With neither off,
// as after a shaded fill, the full outline is drawn.
void StripLines(const SurfaceContext& ctx, const Corners& k) {
  const bool x = ctx.flags & kSurfXLinesOff, y = ctx.flags & kSurfYLinesOff;
  if (x && y) return;
  GfxNewPath();
  if (x) {
    CornerLine(k, 0, 2);
    CornerLine(k, 1, 3);
  } else if (y) {
    CornerLine(k, 0, 1);
    CornerLine(k, 2, 3);
  } else {
    Outline(k, true);
  }
  GfxStroke();
}

// The wall under edge (a, b), a being corner 3; strokes as the edge flags ask.
void Wall(SurfaceContext& ctx, const ElementAttrs& a, const double* top3, const double* topB, double v3, double vB) {
  const double floor3[3] = {top3[0], top3[1], kFloor}, floorB[3] = {topB[0], topB[1], kFloor};
  // No pen while the wall is filled, so its sides show no seams between neighbouring cells;
  // Sidewalls strokes the edges that belong there.
  const uint8_t pen = GfxSetPenStyle(kNoLine);
  if (ctx.flags & kSurfShading) {
    // The foot takes the map's lowest level, so the colours run from there up to the value at the
    // surface's edge.
    const ColorMapCorner3D q[4] = {{floor3[0], floor3[1], floor3[2], ctx.floorValue},
                                   {top3[0], top3[1], top3[2], v3},
                                   {topB[0], topB[1], topB[2], vB},
                                   {floorB[0], floorB[1], floorB[2], ctx.floorValue}};
    FillColorMapQuad3D(&ctx.colorMap, q, ctx.brushes);
  } else {
    // Body may have set an upper-side fill colour, which would otherwise carry over to the wall.
    SelectStyles(ctx, a.attrs, false, true);
    Quad(floor3, top3, topB, floorB);
    GfxFill();
  }
  GfxSetPenStyle(pen);
  // Sidewalls strokes right after this and relies on the cell's line style being current.
  SelectStyles(ctx, a.attrs, true, false);
}

// Walls hang under the edge 3-2 of last-series cells and the edge 3-1 of last-point cells.
// Uprights are drawn at the walls' ends and not between cells: a grid of a single cell gets them
// at corners 2, 1 and 3.
void Sidewalls(SurfaceContext& ctx, const SurfaceCell& cell, const ElementAttrs& a, const World* w, const double* v) {
  const uint16_t e = cell.edgeFlags;
  if (e & kCellLastSeries) {
    Wall(ctx, a, w[3], w[2], v[3], v[2]);
    GfxNewPath();
    Line(w[3], w[2]);
    if (e & kCellFirstPoint) {
      const double floor2[3] = {w[2][0], w[2][1], kFloor};
      Line(floor2, w[2]);
    }
    GfxStroke();
  }
  if (e & kCellLastPoint) {
    Wall(ctx, a, w[3], w[1], v[3], v[1]);
    GfxNewPath();
    if (e & kCellFirstSeries) {
      const double floor1[3] = {w[1][0], w[1][1], kFloor};
      Line(floor1, w[1]);
    }
    Line(w[3], w[1]);
    // The upright the two walls share waits for the second wall, whose fill would otherwise paint
    // over it.
    if (e & kCellLastSeries) {
      const double floor3[3] = {w[3][0], w[3][1], kFloor};
      Line(floor3, w[3]);
    }
    GfxStroke();
  }
}

void Hit(const SurfaceContext& ctx, const SurfacePoint& c, const double* w) {
  AddHitPoint(ctx.curveObject, w[0], w[1], w[2], kHitKind, kHitSubKind, ctx.side, 0, c.seriesIndex, c.pointIndex);
}

// Corner 0 visits the nodes except those of the last series and last point, which the edge cells
// add. Corner 0 is thinned to the lattice; the nodes on those two edges are not.
void Hits(const SurfaceContext& ctx, const SurfaceCell& cell, const World* w) {
  const SurfacePoint* c = cell.corners;
  const uint16_t e = cell.edgeFlags;
  if (c[0].seriesIndex % ctx.seriesHitStep == 0 && c[0].pointIndex % ctx.pointHitStep == 0) Hit(ctx, c[0], w[0]);
  if (e & kCellLastSeries) Hit(ctx, c[2], w[2]);
  if (e & kCellLastPoint) Hit(ctx, c[1], w[1]);
  if ((e & kCellLastSeries) && (e & kCellLastPoint)) Hit(ctx, c[3], w[3]);
}

// A node's label shows only through a label byte above kLabelShown: the
// curve's own, or one an override sets.
bool LabelsPossible(const CurveRecord& curve) {
  const CurvePtrArray* overrides = CurveOverrideList(&curve);
  // An override of whatever kind counts, since looking into each is left to the per-node
  // attributes. A true result costs time at most.
  return curve.labelByte > kLabelShown || (overrides && !overrides->items.empty());
}

// The four corners mapped; corners 0 and 2 taken from the last cell's 1 and
// 3 when they are the same nodes at the same values.
void MapCorners(SurfaceContext& ctx, const SurfacePoint* c, const double* z, World* w) {
  using Mapped = SurfaceContext::MappedCorner;
  // The values are compared along with the indexes, because a cut changes z within its cell: the
  // neighbour may need the same node at another height.
  const auto same = [&](const Mapped& m, int i) {
    return m.series == c[i].seriesIndex && m.point == c[i].pointIndex && m.x == c[i].x && m.y == c[i].y && m.z == z[i];
  };
  for (int i = 0; i < 4; ++i) {
    const Mapped* kept = i == 0 ? &ctx.mapped[0] : i == 2 ? &ctx.mapped[1] : nullptr;
    if (kept && same(*kept, i))
      std::memcpy(w[i], kept->world, sizeof w[i]);
    else
      MapDataPointVec(ctx.mapping, c[i].x, c[i].y, z[i], w[i]);
  }
  // Saved after the four corners are done, so that corners 0 and 2 were compared with the previous
  // cell and not with this one.
  for (int k = 0; k < 2; ++k) {
    const int i = k == 0 ? 1 : 3;
    Mapped& m = ctx.mapped[k];
    m.series = c[i].seriesIndex, m.point = c[i].pointIndex, m.x = c[i].x, m.y = c[i].y, m.z = z[i];
    std::memcpy(m.world, w[i], sizeof m.world);
  }
}

// The corners' device points, as GfxProjectToPoint gives them; corners 0 and
// 2 taken from the last cell's 1 and 3 when they are the same points.
void ProjectCorners(SurfaceContext& ctx, const World* w, POINT* d) {
  using Projected = SurfaceContext::ProjectedCorner;
  for (int i = 0; i < 4; ++i) {
    const Projected* kept = i == 0 ? &ctx.projected[0] : i == 2 ? &ctx.projected[1] : nullptr;
    // Compared byte for byte; a difference just means the point is projected again. `valid` is
    // false until a first cell has been stored.
    if (kept && kept->valid && std::memcmp(kept->world, w[i], sizeof kept->world) == 0)
      d[i] = kept->device;
    else
      GfxProjectToPoint(w[i][0], w[i][1], w[i][2], &d[i]);
  }
  for (int k = 0; k < 2; ++k) {
    const int i = k == 0 ? 1 : 3;
    Projected& p = ctx.projected[k];
    p.valid = true, p.device = d[i];
    std::memcpy(p.world, w[i], sizeof p.world);
  }
}

// True when the four corners lie on or beyond the same x or y side. With x at -0.7, -0.6, -0.6 and
// -0.5 the cell is skipped; if one of them were -0.4 it would be drawn. Height is not tested, as
// clamping takes care of it.
bool OutsideCube(const World* w) {
  auto all = [&](auto test) {
    for (int i = 0; i < 4; ++i)
      if (!test(w[i])) return false;
    return true;
  };
  return all([](const double* p) { return p[0] <= -0.5; }) || all([](const double* p) { return p[0] >= 0.5; }) ||
         all([](const double* p) { return p[1] <= -0.5; }) || all([](const double* p) { return p[1] >= 0.5; });
}

}  // namespace

int32_t DrawSurfaceCell(SurfaceCell* cell, void* context) {
  auto* ctx = static_cast<SurfaceContext*>(context);
  if (!ctx || !cell) return 0;
  // Polls at the first cell and then every 100. Returning 0 ends the walk.
  if (ctx->cellCounter % kAbortPollCells == 0 && CheckUserAbort()) return 0;
  const SurfacePoint* c = cell->corners;
  ++ctx->cellCounter;  // every cell counts, skipped or drawn
  // Leaves out cells whose corner 0 has an odd index; 1 is returned so that the walk goes on.
  if (((ctx->flags & kSurfXAlternate) && (c[0].pointIndex & 1)) ||
      ((ctx->flags & kSurfYAlternate) && (c[0].seriesIndex & 1)))
    return 1;
  double z[4], v[4];
  for (int i = 0; i < 4; ++i) z[i] = c[i].z, v[i] = c[i].colorValue;
  // Cuts make the cell level in one direction, colours included. Heights 1, 2, 3, 4 become 1, 2,
  // 1, 2 with the x cut and 1, 1, 3, 3 with the y cut. With both, the second line builds on the
  // first and gives 1, 1, 1, 1.
  if (ctx->flags & kSurfXCut) z[2] = z[0], z[3] = z[1], v[2] = v[0], v[3] = v[1];
  if (ctx->flags & kSurfYCut) z[1] = z[0], z[3] = z[2], v[1] = v[0], v[3] = v[2];
  World w[4];
  MapCorners(*ctx, c, z, w);
  // Tested after mapping, so the corners kept for the next cell are up to date even when this one
  // is skipped.
  if (OutsideCube(w)) return 1;
  const bool residual = ResidualShown(*ctx, c[3]);
  double r[3] = {0, 0, 0};
  if (residual) MapDataPointVec(ctx->mapping, c[3].x, c[3].y, c[3].inputZ, r);
  // The residual's end is clamped like the corners, so the comparisons with corner 3 below use
  // heights of the same range.
  if (ctx->flags & kSurfClampZ) {
    for (World& p : w) p[2] = std::clamp(p[2], -0.5, 0.5);
    r[2] = std::clamp(r[2], -0.5, 0.5);
  }
  // A cell shows its upper side when its corners turn the same way on the output as the flat
  // reference quadrilateral set up in DrawSurface.
  const bool upper = (ctx->flags & kSurfUnderOver) &&
                     QuadOrientation(w[0][0], w[0][1], w[0][2], w[1][0], w[1][1], w[1][2], w[2][0], w[2][1], w[2][2],
                                     w[3][0], w[3][1], w[3][2]) == ctx->baseOrientation;
  const bool labels = (ctx->steps & kSurfStepLabels) && ctx->label;
  const uint16_t e = cell->edgeFlags;
  // Each cell labels its corner 3 after painting; the nodes that are no cell's corner 3 are
  // labelled here by the first-edge cells. For 2 by 2 cells that is 4 + 2 + 2 + 1 = 9 labels, one
  // per node.
  if (labels) {
    if ((e & kCellFirstSeries) && (e & kCellFirstPoint)) MaybeCornerLabel(*ctx, c[0], w[0]);
    if (e & kCellFirstSeries) MaybeCornerLabel(*ctx, c[1], w[1]);
    if (e & kCellFirstPoint) MaybeCornerLabel(*ctx, c[2], w[2]);
  }
  // An input value below the surface is drawn before the body, which may then cover it; one at or
  // above the surface comes after the body.
  if (residual && r[2] < w[3][2]) Residual(*ctx, c[3], w[3], r);
  ElementAttrs a;
  Attrs(*ctx, 0, c[3].seriesIndex, c[3].pointIndex, &a);
  // Must follow the residual above, which leaves its own line and fill styles selected.
  GfxApplyAttrs(&ctx->pools, &a.attrs);
  POINT d[4];
  const bool device = !AppDrawContext().capture;
  if (device) ProjectCorners(*ctx, w, d);
  const Corners corners{w, device ? d : nullptr};
  if (Body(*ctx, a, corners, v, upper)) StripLines(*ctx, corners);
  if ((ctx->steps & kSurfStepAnchors) && (ctx->flags & kSurfAnchors)) {
    // The anchor drops from corner 3 to the cube's floor in the same x and y.
    const double foot[3] = {w[3][0], w[3][1], kFloor};
    GfxNewPath();
    Line(w[3], foot);
    GfxStroke();
  }
  if (residual && r[2] >= w[3][2]) Residual(*ctx, c[3], w[3], r);
  if ((ctx->steps & kSurfStepSidewalls) && (ctx->flags & kSurfSidewalls)) Sidewalls(*ctx, *cell, a, w, v);
  if (ctx->steps & kSurfStepHits) Hits(*ctx, *cell, w);
  if (labels && a.labelByte > kLabelShown && (c[3].flags & kNodeLabelValid)) CornerLabel(*ctx, a, c[3], w[3]);
  return 1;
}

// Draws one side's surface from set-up to status text. The label block is created first, so each
// early return has to destroy it.
void DrawSurface(HGLOBAL context, int side) {
  ChartDoc* doc = CurveContextDoc(context);
  HGLOBAL curveObject = CurveContextCurve(context);
  CTextBlock block;
  InitTextBlock(curveObject, &block);
  if (CheckUserAbort()) {
    DestroyTextBlock(&block);
    return;
  }
  LockedCurveData locked(context, side);
  CurveData* data = locked.get();
  if (!data) {
    DestroyTextBlock(&block);
    return;
  }
  ShowStatusId(IDS_DRAWING_SURFACE);
  ColorMapBrushes brushes;
  SurfaceContext ctx{};
  ctx.brushes = &brushes;
  // Zeroed entries could pass for node 0, 0 at the origin with a world point that was never
  // computed; series -1 matches no node.
  for (SurfaceContext::MappedCorner& m : ctx.mapped) m.series = -1;
  ctx.doc = doc;
  ctx.data = data;
  ctx.curve = data->curve;
  ctx.curveObject = curveObject;
  ctx.side = static_cast<int16_t>(side);
  ctx.label = &block;
  ctx.flags = FlagsFromOptions(*data->curve);
  ctx.steps = kSurfAllSteps;
  ctx.pools = DocStylePools(doc);
  ctx.mapping = CurveMappingOf(data);
  const ColorMap graphMap = GraphColorMap(data->graph);
  // Taken from the graph's map whether or not the surface is shaded.
  ctx.floorValue = graphMap.levels[0];
  int16_t restorePalette = -1;
  // Shading needs the curve's option and an output that is not being captured. The palette state
  // returned is put back at the end; -1 means there is nothing to restore.
  if (!AppDrawContext().capture && (data->curve->colorOptions & kColorOptionColorMap)) {
    ctx.colorMap = graphMap;
    restorePalette = ReserveColorMapPalette(ctx.colorMap);
    ctx.flags |= kSurfShading;
  }
  int32_t n = 0;
  int16_t s = 0;
  GetSurfaceGridSize(doc, data->curveData, side, 0, &n, &s);
  // A grid of 50 points gives a step of 50 / 8 = 6; grids smaller than 16 give 1, and the lower
  // bound keeps the remainders in Hits defined.
  ctx.pointHitStep = std::max(1, n / kHitLattice);
  ctx.seriesHitStep = static_cast<int16_t>(std::max(1, s / kHitLattice));
  const float bx = AppView().backPlane[1], by = AppView().backPlane[2];
  // The reference is a level quadrilateral with its corners listed in a cell's order, so the two
  // orientations can be compared directly.
  ctx.baseOrientation = static_cast<int16_t>(QuadOrientation(bx, by, 0, bx, -by, 0, -bx, by, 0, -bx, -by, 0));
  ElementAttrs whole;
  Attrs(ctx, 0, -1, -1, &whole);
  GfxApplyAttrs(&ctx.pools, &whole.attrs);
  AddCurveLegendEntries(data, 0, whole, (ctx.flags & kSurfShading) ? LegendKind::Band : LegendKind::Fill);
  // Depths at the first node and at the ends of the two grid directions; comparing them gives the
  // walk one direction flag for points and one for series.
  const int16_t d00 = SurfacePointDepth(data, 0, 0);
  const int16_t d0S = SurfacePointDepth(data, 0, static_cast<int16_t>(s - 1));
  const int16_t dN0 = SurfacePointDepth(data, n - 1, 0);
  // Label texts are requested only if a label could show, as LabelsPossible judges it.
  WalkSurfaceCells(doc, data->curveData, side, dN0 < d00, d0S < d00, 0, LabelsPossible(*data->curve), DrawSurfaceCell,
                   &ctx);
  if (restorePalette >= 0) SetPaletteSuppressed(restorePalette);
  SetStatusText("");
  DestroyTextBlock(&block);
}
