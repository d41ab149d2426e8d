// Walks over a surface grid: the roles are found once per walk in the side's
// role list and read element by element, so that the Y row of a plain grid
// gives one value per series whatever the shape of its range.
#include "curves/SurfaceGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "calc/DataSeam.h"
#include "chart/CurveRoles.h"
#include "curves/RoleVariables.h"
#include "axes/AxisMap.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

// Passed to Hidden in place of a point index, to ask about the series itself rather than one of
// its points.
constexpr int kWholeSeries = -1;
constexpr uint8_t kShowResiduals = 0x01;  // display byte bit 0

using GridRole = RoleVariable;

// When ok is false, pt may be only partly filled, because ReadXYZ stops at the first missing
// value; the cell walk tests ok before it copies pt.
struct Node {
  bool ok;
  SurfacePoint pt;
};

// A walk's reads of the numeric roles, a block of points at a time.
struct GridReads {
  RoleNumbers x, y, z, color, inputZ;
};

// The roles of one side and the grid size they allow. In a plain grid x holds one value per point,
// shared by the series, and y one value per series; in a matrix grid each node has its own x and
// y. Load must succeed before anything is read.
struct Grid {
  ChartDoc* doc = nullptr;
  HGLOBAL curveData = nullptr;
  int side = 0;
  bool matrix = false;
  bool labels = true;      // read the label texts
  bool overrides = false;  // without any, no node is hidden
  GridRole x, y, z, color, label, inputZ;
  int32_t points = 0;  // N
  int16_t series = 0;  // S
  // Set and cleared by WalkReads. While it is null, Number reads straight from the role, as the
  // single-node lookups do.
  GridReads* reads = nullptr;  // a walk's; else node by node

  bool Load(ChartDoc* d, HGLOBAL curve, int s, bool m) {
    doc = d, curveData = curve, side = s ? 1 : 0, matrix = m;
    if (!FindSideRoles(doc, curve, side,
                       {{&x, kRoleX},
                        {&y, kRoleY},
                        {&z, kRoleZ},
                        {&color, kRoleColorCoding},
                        {&label, kRoleDataLabels},
                        {&inputZ, kRoleInputValues}}))
      return false;
    overrides = CurveHasOverrides(curve);
    Size();
    return true;
  }
  // The grid is the overlap of the roles that have cells, so every node inside it lies within each
  // of them. In a plain grid, z with 10 points and 5 series, x with 8 points and y with 4 series
  // give 8 points by 4 series. A matrix grid is also cut to y's points and x's series. Without z
  // the size is 0 by 0 and the walks visit nothing.
  void Size() {
    int32_t n = z.HasCells() ? z.points : 0;
    int s = z.HasCells() ? z.series : 0;
    if (x.HasCells()) n = std::min(n, x.points);
    if (matrix && y.HasCells()) n = std::min(n, y.points);
    if (matrix && x.HasCells()) s = std::min<int>(s, x.series);
    if (y.HasCells()) s = std::min<int>(s, y.series);
    points = std::max<int32_t>(n, 0);
    series = static_cast<int16_t>(std::max(s, 0));
  }
  uint8_t RoleFlags() const {
    return (x.HasCells() ? kNodeFromX : 0) | (y.HasCells() ? kNodeFromY : 0) | (z.HasCells() ? kNodeFromZ : 0);
  }
  // The flag is tested first, so a curve without overrides never pays for a lookup per node.
  bool Hidden(int s, int32_t p) const { return overrides && DataElementHidden(curveData, s, p, side); }

  static bool Number(const GridRole& role, RoleNumbers* block, int s, int32_t p, double* out) {
    return block ? block->Number(s, p, out) : role.Number(s, p, out);
  }
  // x, y and z of node (s, p); false when one is missing.
  bool ReadXYZ(int s, int32_t p, SurfacePoint* pt) const {
    pt->pointIndex = p;
    pt->seriesIndex = static_cast<int16_t>(s);
    // Without x cells the point index serves as x, and likewise the series index as y further
    // down; z has no such fallback, so a node without it fails.
    pt->x = p;
    // For series 2, point 5, a plain grid reads x at series 0, point 5, y at series 2, point 0,
    // and z at series 2, point 5. A matrix grid reads all three at series 2, point 5.
    if (x.HasCells() && !Number(x, reads ? &reads->x : nullptr, matrix ? s : 0, p, &pt->x)) return false;
    pt->y = s;
    if (y.HasCells() && !Number(y, reads ? &reads->y : nullptr, s, matrix ? p : 0, &pt->y)) return false;
    return z.HasCells() && Number(z, reads ? &reads->z : nullptr, s, p, &pt->z);
  }
  // Node (s, p) whole, with its extras, or not `ok`.
  void ReadNode(int s, int32_t p, uint8_t roleFlags, Node* node) const {
    // Nodes are reused from column to column, so the flags start afresh at each read; ReadExtras
    // then touches only the three bits of the extras.
    node->pt.flags = roleFlags;
    node->ok = !Hidden(s, p) && ReadXYZ(s, p, &node->pt);
    if (node->ok) ReadExtras(&node->pt);
  }
  // Input z, colour value and label; each only clears its flag when missing.
  void ReadExtras(SurfacePoint* pt) const {
    const int s = pt->seriesIndex;
    const int32_t p = pt->pointIndex;
    // The walk over points reuses one SurfacePoint, so what the previous node left must go, while
    // the bits that tell which coordinates come from cells stay.
    pt->flags &= static_cast<uint8_t>(~(kNodeColorValid | kNodeLabelValid | kNodeInputZValid));
    pt->inputZ = pt->colorValue = 0.0;
    pt->labelText[0] = 0;
    // Size takes no account of the input z, colour and label roles, so they may be smaller than
    // the grid; Covers has to be asked before each read.
    if (inputZ.Covers(s, p) && Number(inputZ, reads ? &reads->inputZ : nullptr, s, p, &pt->inputZ))
      pt->flags |= kNodeInputZValid;
    else
      pt->inputZ = 0.0;
    if (color.Covers(s, p) && Number(color, reads ? &reads->color : nullptr, s, p, &pt->colorValue))
      pt->flags |= kNodeColorValid;
    else
      pt->colorValue = 0.0;
    // An empty text counts as no label, and the flag stays clear.
    if (labels && label.Covers(s, p) && label.Text(s, p, pt->labelText, sizeof pt->labelText) > 0)
      pt->flags |= kNodeLabelValid;
  }
};

// A loaded grid's walk reads, alive for one walk.
struct WalkReads {
  // Built after Load, because the readers are made from the roles that Load finds. Declared after
  // the grid, it is destroyed before it and leaves no dangling pointer in reads.
  explicit WalkReads(Grid* g) : grid(g), reads{RoleNumbers(g->x), RoleNumbers(g->y), RoleNumbers(g->z),
                                               RoleNumbers(g->color), RoleNumbers(g->inputZ)} {
    grid->reads = &reads;
  }
  ~WalkReads() { grid->reads = nullptr; }
  // The grid points into this very object, so a copy would not be the one the grid reads through.
  WalkReads(const WalkReads&) = delete;
  WalkReads& operator=(const WalkReads&) = delete;
  Grid* grid;
  GridReads reads;
};

// Visiting index k of n in the forward or reverse direction.
inline int32_t Visit(int32_t k, int32_t n, int reverse) { return reverse ? n - 1 - k : k; }

// The line layout's accumulator over x, y, z and the colour; the input z of
// a regression surface widens z while residuals are shown.
int32_t Accumulate(SurfacePoint* point, void* context, bool withInputZ) {
  auto* acc = static_cast<ExtentsAccumulator*>(context);
  if (!point || !acc) return 0;
  CurvePoint p{};
  p.pointIndex = point->pointIndex;
  p.x = point->x, p.y = point->y, p.z = point->z;
  p.flags = point->flags & kNodeColorValid;  // the same bit as kPointColorValid
  p.colorValue = point->colorValue;
  // A zero here goes back through the walk as a stop, so Extents then returns 0 and leaves its
  // outputs at zero.
  if (!AccumulatePointExtents(&p, acc)) return 0;
  // The valid bit matters: a missing input z is stored as 0.0 and would otherwise pull the z range
  // to include zero.
  if (withInputZ && (point->flags & kNodeInputZValid) && acc->curve && (acc->curve->displayByte & kShowResiduals)) {
    acc->zMin = std::min(acc->zMin, point->inputZ);
    acc->zMax = std::max(acc->zMax, point->inputZ);
  }
  return 1;
}

// Shared by the three extents functions. The outputs are zeroed first and filled only after a
// successful walk, so a failed, stopped or empty one leaves zeros; any output pointer may be null.
int32_t Extents(ChartDoc* doc, HGLOBAL curveData, int side, int matrix, SurfacePointCallback accumulate,
                double* outputs[6]) {
  for (int i = 0; i < 6; ++i)
    if (outputs[i]) *outputs[i] = 0.0;
  ExtentsAccumulator acc{};
  // The lock outlives the walk, since the accumulator reads the curve record through acc.curve at
  // each point.
  DataLock<CurveRecord> curve(curveData);
  acc.curve = curve.get();
  if (!ForEachSurfacePoint(doc, curveData, side, 0, 0, matrix, accumulate, &acc)) return 0;
  const double values[] = {acc.xMin, acc.xMax, acc.yMin, acc.yMax, acc.zMin, acc.zMax};
  for (int i = 0; i < 6; ++i)
    if (outputs[i]) *outputs[i] = values[i];
  return acc.pointCount;
}

}  // namespace

// Returns 1 whenever the roles load, even if the grid comes out empty; callers must look at the
// sizes as well.
int GetSurfaceGridSize(ChartDoc* doc, HGLOBAL curveData, int side, int matrix, int32_t* points, int16_t* series) {
  if (points) *points = 0;
  if (series) *series = 0;
  Grid g;
  if (CheckUserAbort() || !g.Load(doc, curveData, side, matrix != 0)) return 0;
  if (points) *points = g.points;
  if (series) *series = g.series;
  return 1;
}

// With no callback it returns the number of usable nodes, otherwise the last callback's result.
// Zero means an abort, a failed load, a callback that stopped the walk, or no usable node.
int32_t ForEachSurfacePoint(ChartDoc* doc, HGLOBAL curveData, int side, int reversePoints, int reverseSeries,
                            int matrix, SurfacePointCallback callback, void* context) {
  Grid g;
  if (CheckUserAbort() || !g.Load(doc, curveData, side, matrix != 0)) return 0;
  WalkReads reads(&g);
  SurfacePoint pt;
  std::memset(&pt, 0, sizeof pt);
  pt.flags = g.RoleFlags();
  int32_t result = 0;
  for (int i = 0; i < g.series; ++i) {
    if (CheckUserAbort()) return 0;
    const int s = Visit(i, g.series, reverseSeries);
    if (g.Hidden(s, kWholeSeries)) continue;
    for (int32_t k = 0; k < g.points; ++k) {
      const int32_t p = Visit(k, g.points, reversePoints);
      // A hidden or incomplete node is passed over without ending the walk.
      if (g.Hidden(s, p) || !g.ReadXYZ(s, p, &pt)) continue;
      g.ReadExtras(&pt);
      if (!callback) {
        ++result;
        continue;
      }
      result = callback(&pt, context);
      if (result == 0) return 0;
    }
  }
  return result;
}

int32_t ForEachSurfaceCell(ChartDoc* doc, HGLOBAL curveData, int side, int reversePoints, int reverseSeries, int matrix,
                           SurfaceCellCallback callback, void* context) {
  return WalkSurfaceCells(doc, curveData, side, reversePoints, reverseSeries, matrix, true, callback, context);
}

// Hands out each pair of neighbouring series and points as a cell, so it needs at least two of
// both. The result follows the same rule as ForEachSurfacePoint: a count without a callback,
// otherwise the last callback's result, and 0 once stopped.
int32_t WalkSurfaceCells(ChartDoc* doc, HGLOBAL curveData, int side, int reversePoints, int reverseSeries, int matrix,
                         bool labels, SurfaceCellCallback callback, void* context) {
  Grid g;
  if (CheckUserAbort() || !g.Load(doc, curveData, side, matrix != 0)) return 0;
  g.labels = labels;
  WalkReads reads(&g);
  auto* cell = new (std::nothrow) SurfaceCell;
  if (!cell) {
    NoMemoryMessage();
    return 0;
  }
  std::memset(cell, 0, sizeof *cell);
  // Each node is read once per row pair: a cell's far column is the next
  // cell's near one. The nodes live apart from the cell handed out, so the
  // callback sees fresh corners every time.
  Node column[4];
  Node* near = column;     // (s0, p0), (s1, p0)
  Node* far = column + 2;  // (s0, p1), (s1, p1)
  const uint8_t roleFlags = g.RoleFlags();
  int32_t result = 0;
  bool stopped = false;
  for (int i = 1; i < g.series && !stopped; ++i) {
    if (CheckUserAbort()) {
      stopped = true;
      break;
    }
    // With 4 series in reverse, i = 1 gives the pair 3 and 2, and i = 3 gives 1 and 0; forward, i
    // = 1 gives 0 and 1.
    const int s0 = reverseSeries ? g.series - i : i - 1, s1 = reverseSeries ? g.series - i - 1 : i;
    // First and last follow the order of the walk, not the series numbers: in reverse, the first
    // pair holds the highest series. With just two series a cell carries both flags.
    const uint16_t seriesEdges = (i == 1 ? kCellFirstSeries : 0) | (i == g.series - 1 ? kCellLastSeries : 0);
    if (g.points > 1) {
      // The first column has no cell before it to supply it, so it is read here; a row with a
      // single point has no cells and is not read at all.
      const int32_t first = reversePoints ? g.points - 1 : 0;
      g.ReadNode(s0, first, roleFlags, &near[0]);
      g.ReadNode(s1, first, roleFlags, &near[1]);
    }
    for (int32_t j = 1; j < g.points; ++j) {
      // With 5 points in reverse the first column is 4, then j = 1 gives 3 and j = 4 gives 0.
      const int32_t p1 = reversePoints ? g.points - j - 1 : j;
      g.ReadNode(s0, p1, roleFlags, &far[0]);
      g.ReadNode(s1, p1, roleFlags, &far[1]);
      // One missing corner drops the whole cell, so a single hidden node inside the grid leaves a
      // hole of four cells.
      const bool whole = near[0].ok && far[0].ok && near[1].ok && far[1].ok;
      if (whole) {
        // Corners 0 and 1 lie on s0, 2 and 3 on s1; the odd ones are the far column. Corners 0 and
        // 3 are therefore diagonal, not adjacent.
        cell->corners[0] = near[0].pt, cell->corners[1] = far[0].pt;
        cell->corners[2] = near[1].pt, cell->corners[3] = far[1].pt;
        // The edge flags go by position in the grid. If an edge cell is dropped, its flag does not
        // pass to the next cell drawn.
        cell->edgeFlags = seriesEdges | (j == 1 ? kCellFirstPoint : 0) | (j == g.points - 1 ? kCellLastPoint : 0);
        if (!callback) {
          ++result;
        } else {
          result = callback(cell, context);
          if (result == 0) {
            stopped = true;
            break;
          }
        }
      }
      // Swaps the pointers rather than the nodes, and must also run after a dropped cell, or the
      // next cell would pair the wrong columns.
      std::swap(near, far);
    }
  }
  delete cell;
  return stopped ? 0 : result;
}

int32_t AccumulateSurfaceExtents(SurfacePoint* point, void* context) { return Accumulate(point, context, false); }

int32_t AccumulateRegressionSurfaceExtents(SurfacePoint* point, void* context) {
  return Accumulate(point, context, true);
}

int32_t GetSurfaceExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                          double* yMax, double* zMin, double* zMax) {
  double* outputs[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  return Extents(doc, curveData, side, 0, AccumulateSurfaceExtents, outputs);
}

int32_t GetRegressionSurfaceExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax,
                                    double* yMin, double* yMax, double* zMin, double* zMax) {
  double* outputs[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  return Extents(doc, curveData, side, 0, AccumulateRegressionSurfaceExtents, outputs);
}

// Walks as a matrix grid, so each node contributes its own x and y.
int32_t GetParametricSurfaceExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax,
                                    double* yMin, double* yMax, double* zMin, double* zMax) {
  double* outputs[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  return Extents(doc, curveData, side, 1, AccumulateSurfaceExtents, outputs);
}

// Loads the roles anew on each call, which suits a single lookup; for many nodes OpenSurfaceNodes
// loads them once. It treats the grid as plain. On failure the outputs are left untouched.
int GetSurfaceGridPoint(CurveData* data, int32_t point, int16_t series, double* x, double* y, double* z,
                        double* color) {
  if (!data || point < 0 || series < 0) return 0;
  CurveDataSetPoint(data, series);
  Grid g;
  if (!g.Load(CurveContextDoc(data->context), data->curveData, data->side, false)) return 0;
  SurfacePoint pt;
  std::memset(&pt, 0, sizeof pt);
  if (point >= g.points || series >= g.series || g.Hidden(series, point) || !g.ReadXYZ(series, point, &pt)) return 0;
  if (x) *x = pt.x;
  if (y) *y = pt.y;
  if (z) *z = pt.z;
  // A missing colour is not a failure: it becomes 0.0 and the call still returns 1.
  if (color && !(g.color.Covers(series, point) && g.color.Number(series, point, color))) *color = 0.0;
  return 1;
}

struct SurfaceNodeReader {
  Grid grid;
};

// The caller owns the reader and must hand it to CloseSurfaceNodes. Null comes back with both
// sizes at zero when there is no data, no memory or the roles fail to load.
SurfaceNodeReader* OpenSurfaceNodes(CurveData* data, bool matrix, int32_t* points, int16_t* series) {
  if (points) *points = 0;
  if (series) *series = 0;
  if (!data) return nullptr;
  auto* r = new (std::nothrow) SurfaceNodeReader;
  if (!r) return nullptr;
  if (!r->grid.Load(CurveContextDoc(data->context), data->curveData, data->side, matrix)) {
    delete r;
    return nullptr;
  }
  if (points) *points = r->grid.points;
  if (series) *series = r->grid.series;
  return r;
}

// Returns 0, with the outputs untouched, for a null reader, an index outside the grid, or a node
// that is hidden or incomplete.
int ReadSurfaceNode(const SurfaceNodeReader* r, int32_t point, int16_t series, double* x, double* y, double* z,
                    double* color) {
  if (!r || point < 0 || series < 0) return 0;
  const Grid& g = r->grid;
  SurfacePoint pt;
  std::memset(&pt, 0, sizeof pt);
  if (point >= g.points || series >= g.series || g.Hidden(series, point) || !g.ReadXYZ(series, point, &pt)) return 0;
  if (x) *x = pt.x;
  if (y) *y = pt.y;
  if (z) *z = pt.z;
  if (color && !(g.color.Covers(series, point) && g.color.Number(series, point, color))) *color = 0.0;
  return 1;
}

void CloseSurfaceNodes(SurfaceNodeReader* r) { delete r; }

// Maps the point to world coordinates and then projects it, keeping just the depth; a node that
// cannot be read gives 0.
int16_t SurfacePointDepth(CurveData* data, int32_t point, int16_t series) {
  double x, y, z;
  if (!GetSurfaceGridPoint(data, point, series, &x, &y, &z, nullptr)) return 0;
  double w[3];
  MapDataPointVec(CurveMappingOf(data), x, y, z, w);
  int16_t dx, dy, depth;
  GfxProjectPoint(w[0], w[1], w[2], &dx, &dy, &depth);
  return depth;
}

// Tells which way the projected quad winds, by the sign of the cross product of its diagonals,
// points 1 to 4 and 2 to 3. Points (0,0), (10,0), (0,10), (10,10) give -100 - 100 = -200, so 0;
// exchanging the second and third gives 200, so 1. The points must come in the corner order of a
// cell, not around the outline.
int QuadOrientation(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3, double z3,
                    double x4, double y4, double z4) {
  int16_t px[4], py[4], depth;
  GfxProjectPoint(x1, y1, z1, &px[0], &py[0], &depth);
  GfxProjectPoint(x2, y2, z2, &px[1], &py[1], &depth);
  GfxProjectPoint(x3, y3, z3, &px[2], &py[2], &depth);
  GfxProjectPoint(x4, y4, z4, &px[3], &py[3], &depth);
  // Differences of 16-bit points reach 17 bits, their products 34: wide.
  const int64_t s = int64_t{py[0] - py[3]} * (px[1] - px[2]) + int64_t{py[1] - py[2]} * (px[3] - px[0]);
  // A quad seen edge-on, whose diagonals are parallel on screen, gives zero and counts as 0.
  return s > 0 ? 1 : 0;
}

// Null data yields a default CurveMapping rather than an error.
CurveMapping CurveMappingOf(const CurveData* data) {
  CurveMapping m;
  if (!data) return m;
  m.graph = data->graph;
  m.curve = data->curve;
  m.clipWindow = CurveClipWindow{data->clipWindow[0], data->clipWindow[1], data->clipWindow[2],
                                 data->clipWindow[3], data->clipWindow[4], data->clipWindow[5]};
  return m;
}
