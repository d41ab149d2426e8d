/*
 * Builds pie sectors and discs, either as solids made of polygons in a scene list or as flat
 * outlines drawn at once through the graphics path. Angles are in radians from the +y direction
 * towards +x, as x takes the sine and y the cosine. A solid computes its ring points first,
 * projecting one ring to find the silhouette, adds them as one run of vertices and then lists its
 * faces by index. Those indexes count from the vertex count read before the run was added, so
 * nothing else may add vertices in between.
 */
#include "curves/PieSectors.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "gfx/DrawState.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "gfx/SceneList.h"
#include "gfx/StyleRecords.h"
#include "gfx/View.h"
#include "base/MessageBox.h"

namespace {

constexpr int kScreenSteps = 40, kPrintSteps = 120;
constexpr double kTurn = 2 * M_PI;
constexpr uint16_t kCapJoinBits = 0x001E;  // record bits 1-2 cap, 3-4 join
constexpr int kMaxStyleIndex = 255;        // a primitive keeps its styles in a byte
constexpr double kBevelInset = 0.1;
constexpr double kBevelShare = 0.25;

// Where the side of a solid meets its outline on the page: two arc points.
struct Silhouette {
  int a = -1, b = -1;
  double ax = 0, ay = 0, ad = 0, bd = 0;
  // Keeps the farthest point as `a` and the farthest on the opposite side as `b`, the side told by
  // the sign of the dot product with `a`. Take offsets (3, 0), (5, 1) and (-4, 0) in turn: the
  // first becomes a, the second replaces it (26 > 9, dot 15), the third has dot -20 and becomes b.
  void Take(int k, double dx, double dy) {
    const double d = dx * dx + dy * dy;
    if (a < 0) {
      a = k, ax = dx, ay = dy, ad = d;
      return;
    }
    const double dot = dx * ax + dy * ay;
    // A new `a` has to lie on the same side as the old one, which is why `b` can stay as it is.
    if (d > ad && dot > 0) {
      a = k, ax = dx, ay = dy, ad = d;
    } else if (dot < 0 && (b < 0 || d > bd)) {
      b = k, bd = d;
    }
  }
  bool Has(int k) const { return k == a || k == b; }
};

// Widened to double, so that the squares summed in Silhouette::Take cannot overflow; the depth is
// dropped.
void ProjectXY(double x, double y, double z, double* px, double* py) {
  int16_t dx, dy, depth;
  GfxProjectPoint(x, y, z, &dx, &dy, &depth);
  *px = dx, *py = dy;
}

// The outline style of solids: a wide line keeps square ends and plain
// joins out of the rim's facets by its cap-0, join-0 twin in the pool.
int OutlineStyle(const SceneList* scene, int lineStyle) {
  LineStylePool* pool = scene->owner->lineStyles;
  // An index outside the pool finds no style, and the line style is then returned as it came.
  const LineStyle* style = pool && lineStyle >= 0 && lineStyle < pool->Count() ? pool->At(lineStyle) : nullptr;
  if (!style || style->width <= 0 || (style->cap == 0 && style->join == 0)) return lineStyle;
  LineStyleRecord record;
  LineStyleToRecord(&record, style);
  record.bits &= static_cast<uint16_t>(~kCapJoinBits);
  // The twin may fail to be added or land past 255, where a primitive could not hold it; the given
  // style then serves.
  const int index = LineStylePoolAddRecord(record, pool);
  return index >= 0 && index <= kMaxStyleIndex ? index : lineStyle;
}

struct Styles {
  int cap, side, line, flag;
};

// Ring points: vertex index of arc point k (0 the centre) of a ring.
using RingIndex = int32_t (*)(int32_t base, int P, int k);

// Without an edge list a null pointer and 0 go on, the form used for faces that have no seam or
// facet edge to leave out.
int AddFace(const std::vector<int32_t>& list, const std::vector<int16_t>* edges, int fill, const Styles& st,
            SceneList* s) {
  return SceneAddPolygon(list.data(), static_cast<int>(list.size()), edges ? edges->data() : nullptr,
                         edges ? static_cast<int>(edges->size()) : 0, fill, st.line, st.flag, st.flag, s);
}

// The rim quadrilateral between arc points k and k + 1 of two rings: the arc
// edges always, a vertical only at a silhouette point.
int AddRimQuad(int32_t lowK, int32_t lowK1, int32_t highK1, int32_t highK, int k, int k1, const Silhouette& sil,
               const Styles& st, SceneList* s) {
  // Edge r joins list entry r to the next: 0 is the low arc, 1 the vertical at k1, 2 the high arc
  // and 3 the vertical at k. The other verticals are left out, so that the facets read as one
  // curved side.
  std::vector<int16_t> edges{0, 2};
  if (sil.Has(k1)) edges.push_back(1);
  if (sil.Has(k)) edges.push_back(3);
  return AddFace({lowK, lowK1, highK1, highK}, &edges, st.side, st, s);
}

// A cap over a ring given as vertex indexes of its centre and arc points 1 ..
// P - 1, in the order of the top; `reverse` lists it the other way round.
int AddCap(const std::vector<int32_t>& ring, bool reverse, int n, int steps, const Styles& st, SceneList* s) {
  const int P = static_cast<int>(ring.size());
  // Reversing also puts the centre last: c, 1, 2, 3 becomes 3, 2, 1, c. The edge numbers below
  // depend on this.
  auto ordered = [reverse](std::vector<int32_t> v) {
    if (reverse) std::reverse(v.begin() + 1, v.end()), std::rotate(v.begin(), v.begin() + 1, v.end());
    return v;
  };
  // Past a half turn a sector is no longer convex, so wide ones are split in two, starting a
  // little early: at 40 steps from 21 pieces on, a sweep of more than about 171 degrees.
  if (n <= steps / 2) return AddFace(ordered(ring), nullptr, st.cap, st, s);
  // Both fans share arc point h: 21 pieces make P = 23 and h = 11, so the first fan takes points 1
  // to 11 and the second 11 to 22.
  const int h = P / 2;
  std::vector<int32_t> first(ring.begin(), ring.begin() + h + 1);
  std::vector<int32_t> second{ring[0]};
  second.insert(second.end(), ring.begin() + h, ring.end());
  // The first fan: the start radius and the arc, not the closing edge back to
  // the centre; the second: all but the edge from the centre.
  std::vector<int16_t> e1, e2;
  // The seam is the closing edge h in either order, since the reversed list begins at point h and
  // ends at the centre.
  for (int r = 0; r < h; ++r) e1.push_back(static_cast<int16_t>(r));
  const int m = static_cast<int>(second.size());
  // Here the seam joins the centre to point h, which is edge 0 with the centre first and edge m -
  // 2 with the centre last.
  if (!reverse) {
    for (int r = 1; r < m; ++r) e2.push_back(static_cast<int16_t>(r));
  } else {
    for (int r = 0; r < m; ++r)
      if (r != m - 2) e2.push_back(static_cast<int16_t>(r));
  }
  return AddFace(ordered(first), &e1, st.cap, st, s) && AddFace(ordered(second), &e2, st.cap, st, s);
}

// The false turns into the 0 by which the builders report failure.
bool NoMemory() {
  NoMemoryMessage();
  return false;
}

// Arc point k of a ring at angle start + (k - 1) * step.
void ArcPoint(double cx, double cy, double z, double rx, double ry, double angle, double* out) {
  out[0] = cx + std::sin(angle) * rx;
  out[1] = cy + std::cos(angle) * ry;
  out[2] = z;
}

struct Ring {
  double cx, cy, z, rx, ry, start, sweep;
};

}  // namespace

// Depends on the current draw context, so the solids read it once and keep that number for all
// their rings and caps.
int SectorStepsPerTurn() {
  const DrawContext& c = AppDrawContext();
  return c.printerDC || c.metafile ? kPrintSteps : kScreenSteps;
}

// Gives one piece more than the sweep needs: 1 radian at 40 steps is 6.37, so 7 + 1 = 8. A
// negative sweep ends as 1, which lets callers divide by the result. They test that the sweep is
// finite first, as the cast to int needs a value that fits.
int SectorSegments(double sweep, int steps) {
  const double n = std::ceil(sweep / (kTurn / steps)) + 1;
  return n < 1 ? 1 : static_cast<int>(n);
}

// The n pieces have n + 1 arc points, and the centre makes it P = n + 2 points a ring. When a face
// is refused the result is 0, and what was added before it stays in the list.
int AddPieSectorSolid(double x, double y, double z, double rx, double ry, double t, double start, double sweep,
                      int capFill, int sideFill, int lineStyle, int flag, SceneList* s) {
  if (!s || !s->owner || !std::isfinite(sweep) || !std::isfinite(start)) return 0;
  const int N = SectorStepsPerTurn(), n = SectorSegments(sweep, N), P = n + 2;
  const Styles st{capFill, sideFill, OutlineStyle(s, lineStyle), flag};
  const int32_t v0 = s->vertexCount;
  auto T = [&](int k) { return v0 + k; };
  // The bottom ring lies backwards behind the top one, its centre last: with P = 10, T(3) is v0 +
  // 3 and B(3) is v0 + 16. The loop that fills `pts` has to keep to the same layout.
  auto B = [&](int k) { return k == 0 ? v0 + 2 * P - 1 : v0 + 2 * P - 1 - k; };
  std::vector<double> pts;
  try {
    pts.resize(6 * static_cast<size_t>(P));
  } catch (const std::bad_alloc&) {
    return NoMemory();
  }
  Silhouette sil;
  double tcx, tcy;
  ProjectXY(x, y, z + t, &tcx, &tcy);
  double* p = pts.data();
  p[0] = x, p[1] = y, p[2] = z + t;
  p[3 * (2 * P - 1)] = x, p[3 * (2 * P - 1) + 1] = y, p[3 * (2 * P - 1) + 2] = z;
  for (int k = 1; k < P; ++k) {
    const double a = start + (k - 1) * sweep / n;
    ArcPoint(x, y, z + t, rx, ry, a, p + 3 * k);
    ArcPoint(x, y, z, rx, ry, a, p + 3 * (2 * P - 1 - k));
    double px, py;
    ProjectXY(p[3 * k], p[3 * k + 1], p[3 * k + 2], &px, &py);
    sil.Take(k, px - tcx, py - tcy);
  }
  if (!SceneAddVertices(pts.data(), 2 * P, s)) return NoMemory();
  // With no thickness the two rings coincide, and only the caps are added, listed in opposite
  // directions.
  if (t != 0) {
    // The flat sides along the two end radii, the one at the start angle first.
    if (!AddFace({B(0), B(1), T(1), T(0)}, nullptr, sideFill, st, s)) return 0;
    if (!AddFace({B(P - 1), B(0), T(0), T(P - 1)}, nullptr, sideFill, st, s)) return 0;
    for (int k = 1; k <= P - 2; ++k)
      if (!AddRimQuad(B(k), B(k + 1), T(k + 1), T(k), k, k + 1, sil, st, s)) return 0;
  }
  std::vector<int32_t> top, bottom;
  for (int k = 0; k < P; ++k) top.push_back(T(k)), bottom.push_back(B(k));
  return AddCap(top, false, n, N, st, s) && AddCap(bottom, true, n, N, st, s) ? 1 : 0;
}

int AddPieSectorSolidEx(double x, double y, double z, double rx, double ry, double t, double start, double sweep,
                        bool apex, int capFill, int sideFill, int lineStyle, int flag, SceneList* s) {
  if (t == 0) return AddPieSectorSolid(x, y, z, rx, ry, t, start, sweep, capFill, sideFill, lineStyle, flag, s);
  if (!s || !s->owner || !std::isfinite(sweep) || !std::isfinite(start)) return 0;
  const int N = SectorStepsPerTurn(), n = SectorSegments(sweep, N), P = n + 2;
  const Styles st{capFill, sideFill, OutlineStyle(s, lineStyle), flag};
  const double bx = kBevelInset * rx, by = kBevelInset * ry;
  // The bevel is as high as a tenth of rx but at most a quarter of the thickness: rx = 10 gives 1
  // for t = 8 and 0.75 for t = 3. At least half the thickness therefore stays upright.
  const double h = 4 * bx >= t ? kBevelShare * t : bx;
  // The apex shift keeps the bevel as wide along the radial sides as on the rim.
  const double sh = std::sin(sweep / 2), a = std::atan(kBevelInset / (1 - kBevelInset));
  // Narrow sectors get no shift: the second test rules it out once sin(sweep / 2) is 1/9 or less,
  // at about 12.8 degrees. The first test stands before it so that 1 / sh is formed only for a
  // positive sine.
  const bool shift = apex && !(sh <= 0 || (1 / sh + 1) * kBevelInset >= 1 || sweep - 2 * a <= 0);
  const double mid = start + sweep / 2;
  // At 60 degrees sh is 0.5, which moves the centre of a round sector by 0.2 of the radius along
  // the middle angle, and so 0.1 away from each radial side.
  const double sx = shift ? x + std::sin(mid) * rx * kBevelInset / sh : x;
  const double sy = shift ? y + std::cos(mid) * ry * kBevelInset / sh : y;
  const double innerStart = shift ? start + a : start, innerSweep = shift ? sweep - 2 * a : sweep;
  const Ring rings[4] = {{sx, sy, z + t, rx - bx, ry - by, innerStart, innerSweep},
                         {x, y, z + t - h, rx, ry, start, sweep},
                         {x, y, z + h, rx, ry, start, sweep},
                         {sx, sy, z, rx - bx, ry - by, innerStart, innerSweep}};
  std::vector<double> pts;
  try {
    pts.resize(12 * static_cast<size_t>(P));
  } catch (const std::bad_alloc&) {
    return NoMemory();
  }
  const int32_t v0 = s->vertexCount;
  // Ring r goes from 0 at the top to 3 at the bottom, each with its centre at k = 0. All four run
  // in the same order, unlike the backward bottom ring of the plain solid.
  auto V = [&](int r, int k) { return v0 + r * P + k; };
  Silhouette sil;
  double tcx, tcy;
  ProjectXY(x, y, rings[1].z, &tcx, &tcy);
  for (int r = 0; r < 4; ++r) {
    const Ring& g = rings[r];
    double* p = pts.data() + 3 * r * P;
    p[0] = g.cx, p[1] = g.cy, p[2] = g.z;
    for (int k = 1; k < P; ++k) {
      ArcPoint(g.cx, g.cy, g.z, g.rx, g.ry, g.start + (k - 1) * g.sweep / n, p + 3 * k);
      // Only ring 1, the upper one of full radius, is projected; the rim quadrilaterals of all
      // three levels share its silhouette.
      if (r != 1) continue;
      double px, py;
      ProjectXY(p[3 * k], p[3 * k + 1], p[3 * k + 2], &px, &py);
      sil.Take(k, px - tcx, py - tcy);
    }
  }
  if (!SceneAddVertices(pts.data(), 4 * P, s)) return NoMemory();
  // Unshifted, the centres and end points of all four rings lie in one plane, so a single polygon
  // of eight corners covers each radial side. Shifted rings leave that plane, and each side then
  // takes three quadrilaterals.
  if (!shift) {
    if (!AddFace({V(3, 0), V(3, 1), V(2, 1), V(1, 1), V(0, 1), V(0, 0), V(1, 0), V(2, 0)}, nullptr, sideFill, st, s))
      return 0;
    const int e = P - 1;
    if (!AddFace({V(3, e), V(3, 0), V(2, 0), V(1, 0), V(0, 0), V(0, e), V(1, e), V(2, e)}, nullptr, sideFill, st, s))
      return 0;
  } else {
    for (int r = 0; r < 3; ++r) {
      if (!AddFace({V(r + 1, 0), V(r + 1, 1), V(r, 1), V(r, 0)}, nullptr, sideFill, st, s)) return 0;
      if (!AddFace({V(r + 1, P - 1), V(r + 1, 0), V(r, 0), V(r, P - 1)}, nullptr, sideFill, st, s)) return 0;
    }
  }
  for (int k = 1; k <= P - 2; ++k)
    for (int r = 0; r < 3; ++r)
      if (!AddRimQuad(V(r + 1, k), V(r + 1, k + 1), V(r, k + 1), V(r, k), k, k + 1, sil, st, s)) return 0;
  std::vector<int32_t> top, bottom;
  for (int k = 0; k < P; ++k) top.push_back(V(0, k)), bottom.push_back(V(3, k));
  return AddCap(top, false, n, N, st, s) && AddCap(bottom, true, n, N, st, s) ? 1 : 0;
}

// Borrows the tail of the scene list: the disc is added, only its own primitives are played back,
// and the four counts return to what they were. A line style twin put into the pool is not taken
// back.
int SceneDrawDiscNow(double x, double y, double z, double rx, double ry, double t, int capFill, int sideFill,
                     int lineStyle, int flag, SceneList* s) {
  if (!s || !s->owner) return 0;
  const int N = SectorStepsPerTurn();
  const Styles st{capFill, sideFill, OutlineStyle(s, lineStyle), flag};
  const int32_t vertices = s->vertexCount, primitives = s->primitiveCount, indexes = s->indexCount,
                edgeCount = s->edgeCount;
  auto restore = [&]() {
    s->vertexCount = vertices, s->primitiveCount = primitives, s->indexCount = indexes, s->edgeCount = edgeCount;
  };
  std::vector<double> pts;
  try {
    pts.resize(6 * static_cast<size_t>(N));
  } catch (const std::bad_alloc&) {
    return NoMemory();
  }
  // The modulo closes the ring: with N = 40, T(40) is T(0) again. The disc has no centre vertex,
  // so k starts at 0 on the arc itself.
  auto T = [&](int k) { return vertices + k % N; };
  auto B = [&](int k) { return vertices + 2 * N - 1 - k % N; };
  Silhouette sil;
  double tcx, tcy;
  ProjectXY(x, y, z + t, &tcx, &tcy);
  for (int k = 0; k < N; ++k) {
    const double a = k * kTurn / N;
    ArcPoint(x, y, z + t, rx, ry, a, pts.data() + 3 * k);
    ArcPoint(x, y, z, rx, ry, a, pts.data() + 3 * (2 * N - 1 - k));
    double px, py;
    ProjectXY(pts[3 * k], pts[3 * k + 1], pts[3 * k + 2], &px, &py);
    sil.Take(k, px - tcx, py - tcy);
  }
  if (!SceneAddVertices(pts.data(), 2 * N, s)) return NoMemory();
  bool ok = true;
  for (int k = 0; k < N && ok; ++k) ok = AddRimQuad(B(k), B(k + 1), T(k + 1), T(k), k, (k + 1) % N, sil, st, s);
  std::vector<int32_t> top, bottom;
  // The bottom vertices already lie in reverse, so reading them upwards from vertices + N lists
  // that cap the other way round from the top.
  for (int k = 0; k < N; ++k) top.push_back(T(k)), bottom.push_back(vertices + N + k);
  ok = ok && AddFace(top, nullptr, capFill, st, s) && AddFace(bottom, nullptr, capFill, st, s);
  // Has to come before restore(), and takes the address only now that all the adding is done.
  if (ok) ScenePlayback(s->primitives + primitives, s->primitiveCount - primitives, false, s);
  // Runs after a refused face too, so a half-built disc leaves nothing counted.
  restore();
  return ok ? 1 : 0;
}

void DrawPieSector(double x, double y, double z, double rx, double ry, double start, double sweep) {
  if (!std::isfinite(sweep) || !std::isfinite(start)) return;
  const int n = SectorSegments(sweep, SectorStepsPerTurn());
  GfxNewPath();
  GfxMoveTo3D(x, y, z, 1);
  // Includes k = n, the end of the arc; closing the path then draws the radius back to the centre.
  for (int k = 0; k <= n; ++k) {
    const double a = start + k * sweep / n;
    GfxLineTo3D(x + std::sin(a) * rx, y + std::cos(a) * ry, z, 1);
  }
  GfxClosePath();
  // Saved before the fill and put back after it, so that the stroke works on the same path.
  GfxSavePathCounts();
  GfxFill();
  GfxRestorePathCounts();
  GfxStroke();
}

void DrawEllipse3D(double x, double y, double z, double rx, double ry) {
  const int N = SectorStepsPerTurn();
  GfxNewPath();
  // Stops at N - 1, since closing the path draws the last side.
  for (int k = 0; k < N; ++k) {
    const double a = k * kTurn / N;
    if (k == 0)
      GfxMoveTo3D(x, y + ry, z, 0);
    else
      GfxLineTo3D(x + std::sin(a) * rx, y + std::cos(a) * ry, z, 0);
  }
  GfxClosePath();
  GfxSavePathCounts();
  GfxFill();
  GfxRestorePathCounts();
  GfxStroke();
}
