/*
 * Feeds a surface into the shared depth list, cell by cell. DrawParametricSurface locks the side's
 * data, opens the node reader and registers the curve's attributes with the list; only then can
 * cells go in, since each triangle carries the index of that attribute block. AddParametricCell
 * reads four neighbouring nodes and splits the cell round their centre. Along the way a thin
 * lattice of nodes becomes hit points, and the status line shows the progress.
 */
#include "curves/ParametricSurface.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/CurveLegend.h"
#include "curves/DepthList.h"
#include "curves/LockedCurveData.h"
#include "curves/RendererFrame.h"
#include "curves/SurfaceGrid.h"
#include "dialogs/ElementAttrs.h"
#include "axes/AxisMap.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "base/Abort.h"
#include "base/Status.h"

namespace {

constexpr uint8_t kUnderOver = 0x01, kColorMapScheme = 0x02;
constexpr uint8_t kXAlternate = 0x10, kYAlternate = 0x20;
constexpr int kHitLattice = 8;
constexpr int kHitKind = 16, kHitSubKind = 10;

// A capture gets plain triangles whatever the options say; otherwise colour mapping wins when both
// bits are set.
uint8_t TriangleKind(const CurveRecord& c) {
  if (AppDrawContext().capture) return kDepthPlain;
  if (c.colorOptions & kColorMapScheme) return kDepthColorMapped;
  if (c.colorOptions & kUnderOver) return kDepthTwoSided;
  return kDepthPlain;
}

void AddNodeHit(CurveData* d, HGLOBAL curveObject, const SurfaceNodeReader* nodes, int32_t p, int16_t s) {
  double x, y, z, w[3];
  if (!ReadSurfaceNode(nodes, p, s, &x, &y, &z, nullptr)) return;
  MapDataPointVec(CurveMappingOf(d), x, y, z, w);
  AddHitPoint(curveObject, w[0], w[1], w[2], kHitKind, kHitSubKind, d->side, 0, s, p);
}

struct Corner {
  double x, y, z, value;
};

DepthCorner Project(const CurveMapping& m, const Corner& c, bool extents) {
  double w[3];
  MapDataPointVec(m, c.x, c.y, c.z, w);
  int16_t dx, dy, depth;
  GfxProjectPoint(w[0], w[1], w[2], &dx, &dy, &depth);
  if (extents) GfxAddToExtents(dx, dy);
  return DepthCorner{dx, dy, depth, c.value};
}

// The cell walk's progress, in 64 bits: the products pass 32 bits on large grids.
struct Progress {
  int64_t total, done = 0;
  int shown = -1;
  // `k` counts cells of the current row and `done` those of the rows before: 10 points by 5 series
  // make 36 cells, so 9 done and k = 3 show 1200 / 36 = 33. The status is touched only when the
  // whole percent changes.
  void Show(int64_t k) {
    const int percent = total > 0 ? static_cast<int>((done + k) * 100 / total) : 0;
    if (percent == shown) return;
    shown = percent;
    SetStatusProgress(percent, nullptr);
  }
};

}  // namespace

int16_t AddParametricCell(DepthList* list, CurveData* d, const SurfaceNodeReader* nodes, int attributes, int32_t p0,
                          int16_t s0, int32_t p1, int16_t s1) {
  const CurveRecord& c = *d->curve;
  // A left-out cell returns 1, as 0 would end the whole surface. With both options only cells with
  // even p0 and even s0 remain, 4 out of 4 by 4.
  if (((c.styleOptions & kXAlternate) && (p0 & 1)) || ((c.styleOptions & kYAlternate) && (s0 & 1))) return 1;
  const int32_t ps[4] = {p0, p0, p1, p1};
  const int16_t ss[4] = {s0, s1, s0, s1};
  Corner k[4];  // A, B, C, D
  // One unreadable corner drops the whole cell.
  for (int i = 0; i < 4; ++i)
    if (!ReadSurfaceNode(nodes, ps[i], ss[i], &k[i].x, &k[i].y, &k[i].z, &k[i].value)) return 1;
  // The centre is averaged in data units, before the axis mapping, and its value likewise: corner
  // values 1, 2, 3 and 6 give 3.
  const Corner m{(k[0].x + k[1].x + k[2].x + k[3].x) * 0.25, (k[0].y + k[1].y + k[2].y + k[3].y) * 0.25,
                 (k[0].z + k[1].z + k[2].z + k[3].z) * 0.25,
                 (k[0].value + k[1].value + k[2].value + k[3].value) * 0.25};
  const CurveMapping mapping = CurveMappingOf(d);
  // Projected ahead of the `disabled` test, so that the corners widen the extents even when the
  // list takes no triangles.
  DepthCorner a = Project(mapping, k[0], true), b = Project(mapping, k[1], true);
  DepthCorner cc = Project(mapping, k[2], true), dd = Project(mapping, k[3], true);
  if (list->disabled) return 1;
  const uint8_t kind = TriangleKind(c);
  const DepthCorner mc = Project(mapping, m, false);
  // Goes round the cell by B, A, C, D and back to B, so all four triangles turn the same way, each
  // with a side of the cell first and the centre last.
  const DepthCorner* tri[4][2] = {{&b, &a}, {&a, &cc}, {&cc, &dd}, {&dd, &b}};
  for (const auto& t : tri)
    if (!DepthListAdd(list, attributes, kind, kDepthEdge12, *t[0], *t[1], mc)) return 0;
  return 1;
}

int16_t DrawParametricSurface(DepthList* list, HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context);
  if (CheckUserAbort() || !list) return 0;
  LockedCurveData locked(context, side);
  CurveData* d = locked.get();
  if (!d) return 0;
  // The first curve to arrive sets the document; later ones leave it.
  if (!list->doc) list->doc = CurveContextDoc(context);
  ShowStatusId(IDS_CONSTRUCTING_SURFACE);
  int32_t n = 0;
  int16_t s = 0;
  SurfaceNodeReader* nodes = OpenSurfaceNodes(d, true, &n, &s);
  d->totalSeries = s;
  d->totalPoints = n;
  ElementAttrs attrs;
  GetElementAttrs(CurveContextDoc(context), d->curve, 0, -1, -1, d->side, &attrs);
  ColorMap map;
  // The map is copied as raw bytes, so a difference in size has to stop the build.
  static_assert(sizeof map == sizeof d->graph->colorMap);
  std::memcpy(&map, d->graph->colorMap, sizeof map);
  const bool colorMapped = (d->curve->colorOptions & kColorMapScheme) != 0;
  // A negative index, as for missing nodes or an empty grid, means that the curve adds nothing;
  // the result is still 1.
  const int block = nodes && s >= 1 && n >= 1 ? DepthListAddAttrs(list, colorMapped, &attrs.attrs, &map) : -1;
  if (block >= 0) {
    const LegendKind legend = colorMapped                       ? LegendKind::Band
                              : (attrs.attrs.flags & SA_FILLED) ? LegendKind::Fill
                                                                : LegendKind::Line;
    AddCurveLegendEntries(d, 0, attrs, legend);
    // Spacing for about eight hits each way: 80 points give every 10th node, fewer than 16 give
    // every node.
    const int32_t pointHits = std::max(1, n / kHitLattice);
    const int seriesHits = std::max(1, s / kHitLattice);
    AddNodeHit(d, curveObject, nodes, 0, 0);
    Progress progress{int64_t{n - 1} * (s - 1)};
    progress.Show(0);
    const bool preview = AppDrawContext().capture != nullptr;
    const int32_t previewPoints = std::max<int32_t>(1, CurveVars().categoryStep);
    const int previewSeries = std::max<int>(1, CurveVars().seriesStep);
    bool refused = false;
    for (int i = 1; i < s && !refused; ++i) {
      // Leaves the loop and not the function, so that the closing steps below still run.
      if (CheckUserAbort()) break;
      // The preview thins the cells without widening them: a step of 3 keeps the cells from 2 to
      // 3, from 5 to 6 and so on.
      if (preview && i % previewSeries != 0) continue;
      const auto r = static_cast<int16_t>(i - 1);
      if (i % seriesHits == 0) AddNodeHit(d, curveObject, nodes, 0, static_cast<int16_t>(i));
      for (int32_t j = 1; j < n; ++j) {
        if (CheckUserAbort()) break;
        if (preview && j % previewPoints != 0) continue;
        progress.Show(j - 1);
        if (!AddParametricCell(list, d, nodes, block, j - 1, r, j, static_cast<int16_t>(i))) {
          refused = true;
          break;
        }
        // The loops start at 1, so series 0 gets its hits here, point 0 ahead of the inner loop,
        // and node (0, 0) before both loops.
        if (r == 0 && j % pointHits == 0) AddNodeHit(d, curveObject, nodes, j, 0);
        if (j % pointHits == 0 && i % seriesHits == 0) AddNodeHit(d, curveObject, nodes, j, static_cast<int16_t>(i));
      }
      progress.done += n - 1;
    }
    if (!refused) SetStatusProgress(100, nullptr);
  }
  // Closed while the data is still locked, as `locked` lets go only on return.
  CloseSurfaceNodes(nodes);
  SetStatusText("");
  return 1;
}
