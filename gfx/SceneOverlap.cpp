// Whether one face of a scene must be drawn after another: screen boxes, depth
// ranges, then depths sampled in pairs where the two cover the same page
// point (vertices of one inside the other, else crossing edges).
#include "gfx/SceneOverlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "win/kernel/Strings.h"

namespace {

constexpr int kMaxSamplePairs = 4;
constexpr int kListedEdges = 64;

int64_t g_occludesCalls = 0;

const SceneVertex* Vertex(const SceneList* s, int32_t v) {
  return v >= 0 && v < s->vertexCount ? &s->vertices[v] : nullptr;
}

bool IndexRangeValid(const ScenePrimitive& p, const SceneList* s) {
  return p.firstIndex >= 0 && int64_t(p.firstIndex) + p.vertexCount <= s->indexCount;
}

SceneCorner CornerOf(const SceneVertex* v) {
  return v ? SceneCorner{v->px, v->py, v->depth, true} : SceneCorner{0, 0, 0, false};
}

void Store(ScenePoint* out, int k, int x, int y, int depth) {
  if (out) out[k] = {int16_t(x), int16_t(y), int16_t(depth)};
}

// Odd crossings of a ray from P over b's edges put P inside b.
bool InsidePolygon(const SceneCorner& pt, const SceneFace& b, bool ray_up) {
  int crossings = 0;
  for (int i = 0; i < b.n; ++i) {
    const SceneCorner& v0 = b.corners[i];
    const SceneCorner& v1 = b.corners[i + 1 == b.n ? 0 : i + 1];
    if (!v0.present || !v1.present) continue;
    if (ray_up) {
      if ((pt.px > v0.px && pt.px < v1.px) || (pt.px < v0.px && pt.px > v1.px)) {
        crossings += v0.py + MulDiv(pt.px - v0.px, v1.py - v0.py, v1.px - v0.px) > pt.py;
      }
    } else if ((pt.py > v0.py && pt.py < v1.py) || (pt.py < v0.py && pt.py > v1.py)) {
      crossings += v0.px + MulDiv(pt.py - v0.py, v1.px - v0.px, v1.py - v0.py) > pt.px;
    }
  }
  return crossings & 1;
}

// b's depth at P's page point from b's plane, or false. Done in doubles: a
// nearly edge-on face would overflow 16 bits, so the depth is clamped.
bool PlaneDepth(const SceneCorner& pt, const SceneFace& b, int* depth) {
  if (b.n < 1 || !b.corners[0].present || b.nz == 0) return false;
  const SceneCorner& b0 = b.corners[0];
  double t = std::trunc((double(pt.px - b0.px) * b.nx + double(pt.py - b0.py) * b.ny) / b.nz);
  *depth = int(std::clamp(double(b0.depth) - t, -32768.0, 32767.0));
  return true;
}

// Points the ray test finds outside b without walking its edges: left of
// b's box, at or right of its right side or at or past its largest y none
// crosses; below its smallest y one crosses an even number when b is closed.
bool OutsideBox(const SceneCorner& pt, const SceneFace& b) {
  return pt.px < b.minX || pt.px >= b.maxX || pt.py >= b.maxY || (b.closed && pt.py < b.minY);
}

// One point against polygon b: a sample pair when it lies inside. Without an
// extent b has no first vertex, so no plane to take a depth from.
bool SampleVertex(const SceneCorner& pt, const SceneFace& b, int* depth) {
  if (!b.hasExtent || OutsideBox(pt, b)) return false;
  bool x_taken = false, y_taken = false;
  for (int i = 0; i < b.n; ++i) {
    const SceneCorner& v = b.corners[i];
    if (!v.present) continue;
    x_taken |= v.px == pt.px;
    y_taken |= v.py == pt.py;
  }
  if (x_taken && y_taken) return false;
  return InsidePolygon(pt, b, !x_taken) && PlaneDepth(pt, b, depth);
}

int SampleInsideSymbol(const SceneFace& a, const SceneFace& b, ScenePoint* on_a, ScenePoint* on_b, int max_pairs) {
  if (max_pairs < 1 || b.symbol || !b.polygon) return 0;
  const SceneCorner& pt = a.corners[0];
  int depth;
  if (a.n < 1 || !pt.present || !SampleVertex(pt, b, &depth)) return 0;
  Store(on_a, 0, pt.px, pt.py, pt.depth);
  Store(on_b, 0, pt.px, pt.py, depth);
  return 1;
}

int SampleInside(const SceneFace& a, const SceneFace& b, ScenePoint* on_a, ScenePoint* on_b, int max_pairs) {
  if (b.symbol || !b.polygon) return 0;
  if (a.symbol) return SampleInsideSymbol(a, b, on_a, on_b, max_pairs);
  if (!a.polygon) return 0;
  int found = 0;
  for (int i = 0; i < a.n && found < max_pairs; ++i) {
    const SceneCorner& pt = a.corners[i];
    int depth;
    if (!pt.present || !SampleVertex(pt, b, &depth)) continue;
    Store(on_a, found, pt.px, pt.py, pt.depth);
    Store(on_b, found, pt.px, pt.py, depth);
    ++found;
  }
  return found;
}

struct Box {
  int16_t minX, maxX, minY, maxY;
};

// Two segments whose boxes do not meet cannot cross. The crossing's
// parameters come from 16-bit coordinates, exact products and one rounding,
// so they land in [0, 1] exactly when the true crossing lies on both
// segments, and this loses none.
bool SegmentBoxesApart(const SceneCorner& p0, const SceneCorner& p1, const SceneCorner& q0, const SceneCorner& q1) {
  return std::max(p0.px, p1.px) < std::min(q0.px, q1.px) || std::max(q0.px, q1.px) < std::min(p0.px, p1.px) ||
         std::max(p0.py, p1.py) < std::min(q0.py, q1.py) || std::max(q0.py, q1.py) < std::min(p0.py, p1.py);
}

// A crossing lies in both faces' boxes: an edge that misses their common box
// crosses nothing.
bool SegmentMisses(const SceneCorner& p0, const SceneCorner& p1, const Box& e) {
  return std::max(p0.px, p1.px) < e.minX || std::min(p0.px, p1.px) > e.maxX || std::max(p0.py, p1.py) < e.minY ||
         std::min(p0.py, p1.py) > e.maxY;
}

struct Edge {
  const SceneCorner *q0, *q1;
};

// b's edges with both ends there and meeting the common box, in order;
// false when there are too many to list.
bool ListEdges(const SceneFace& b, const Box* common, Edge* out, int* count) {
  *count = 0;
  for (int j = 0; j < b.n; ++j) {
    const SceneCorner& q0 = b.corners[j];
    const SceneCorner& q1 = b.corners[j + 1 == b.n ? 0 : j + 1];
    if (!q0.present || !q1.present || (common && SegmentMisses(q0, q1, *common))) continue;
    if (*count == kListedEdges) return false;
    out[(*count)++] = Edge{&q0, &q1};
  }
  return true;
}

bool SamePoint(const SceneCorner& u, const SceneCorner& v) { return u.px == v.px && u.py == v.py; }

// Where edges P0-P1 of a and Q0-Q1 of b cross, a pair.
bool Crossing(const SceneCorner& p0, const SceneCorner& p1, const SceneCorner& q0, const SceneCorner& q1,
              ScenePoint* on_a, ScenePoint* on_b, int k) {
  if (SegmentBoxesApart(p0, p1, q0, q1)) return false;
  if (SamePoint(p0, q0) || SamePoint(p0, q1) || SamePoint(p1, q0) || SamePoint(p1, q1)) return false;
  double dx = p1.px - p0.px, dy = p1.py - p0.py;
  double ex = q1.px - q0.px, ey = q1.py - q0.py;
  double det = ex * dy - ey * dx;
  if (det == 0) return false;
  double wx = q0.px - p0.px, wy = q0.py - p0.py;
  double t = (ex * wy - ey * wx) / det;
  double u = (dx * wy - dy * wx) / det;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  Store(on_a, k, int(p0.px + t * dx), int(p0.py + t * dy), int(p0.depth + t * (p1.depth - p0.depth)));
  Store(on_b, k, int(q0.px + u * ex), int(q0.py + u * ey), int(q0.depth + u * (q1.depth - q0.depth)));
  return true;
}

int EdgeCrossings(const SceneFace& a, const SceneFace& b, const Box* common, ScenePoint* on_a, ScenePoint* on_b,
                  int max_pairs) {
  if (a.symbol || b.symbol || !a.polygon || !b.polygon) return 0;
  Edge listed[kListedEdges];
  int nl = 0;
  const bool short_list = ListEdges(b, common, listed, &nl);
  int found = 0;
  for (int i = 0; i < a.n && found < max_pairs; ++i) {
    const SceneCorner& p0 = a.corners[i];
    const SceneCorner& p1 = a.corners[i + 1 == a.n ? 0 : i + 1];
    if (!p0.present || !p1.present || (common && SegmentMisses(p0, p1, *common))) continue;
    if (short_list) {
      for (int j = 0; j < nl && found < max_pairs; ++j)
        found += Crossing(p0, p1, *listed[j].q0, *listed[j].q1, on_a, on_b, found);
      continue;
    }
    for (int j = 0; j < b.n && found < max_pairs; ++j) {
      const SceneCorner& q0 = b.corners[j];
      const SceneCorner& q1 = b.corners[j + 1 == b.n ? 0 : j + 1];
      if (q0.present && q1.present) found += Crossing(p0, p1, q0, q1, on_a, on_b, found);
    }
  }
  return found;
}

// A primitive's face with its corners kept alongside, for single tests.
struct OwnFace {
  OwnFace(const ScenePrimitive& p, const SceneList* s) : corners(size_t(SceneFaceCorners(p, s))) {
    SceneFaceOf(p, s, corners.data(), &face);
  }
  std::vector<SceneCorner> corners;
  SceneFace face{};
};

}  // namespace

int SceneFaceCorners(const ScenePrimitive& p, const SceneList* s) {
  if (p.flags & kPrimSymbol) return 1;
  return IndexRangeValid(p, s) && p.vertexCount > 0 ? p.vertexCount : 0;
}

void SceneFaceOf(const ScenePrimitive& p, const SceneList* s, SceneCorner* corners, SceneFace* face) {
  SceneFace f{};
  f.corners = corners;
  f.symbol = (p.flags & kPrimSymbol) != 0;
  f.nx = p.nx, f.ny = p.ny, f.nz = p.nz;
  if (f.symbol) {
    corners[0] = CornerOf(Vertex(s, p.firstIndex));
    f.n = 1;
  } else {
    f.polygon = IndexRangeValid(p, s);
    f.n = SceneFaceCorners(p, s);
    for (int r = 0; r < f.n; ++r) corners[r] = CornerOf(Vertex(s, s->indexes[p.firstIndex + r]));
  }
  f.closed = true;
  for (int r = 0; r < f.n; ++r) f.closed = f.closed && corners[r].present;
  // The extent starts at the first vertex and takes in every further one there.
  f.hasExtent = f.n > 0 && corners[0].present;
  if (f.hasExtent) {
    const SceneCorner& c0 = corners[0];
    f.minX = f.maxX = c0.px, f.minY = f.maxY = c0.py, f.minD = f.maxD = c0.depth;
    for (int r = 1; r < f.n; ++r) {
      const SceneCorner& c = corners[r];
      if (!c.present) continue;
      f.minX = std::min(f.minX, c.px), f.maxX = std::max(f.maxX, c.px);
      f.minY = std::min(f.minY, c.py), f.maxY = std::max(f.maxY, c.py);
      f.minD = std::min(f.minD, c.depth), f.maxD = std::max(f.maxD, c.depth);
    }
  }
  *face = f;
}

bool SceneFacesOcclude(const SceneFace& a, const SceneFace& b) {
  ++g_occludesCalls;
  if (!a.hasExtent || !b.hasExtent) return false;
  if (!(b.maxX > a.minX && b.maxY > a.minY && b.minX < a.maxX && b.minY < a.maxY)) return false;
  if (b.minD > a.maxD || (b.minD == a.maxD && b.minD > a.minD)) return true;
  if (b.maxD <= a.minD) return false;
  ScenePoint on_a[kMaxSamplePairs], on_b[kMaxSamplePairs];
  int n = SampleInside(a, b, on_a, on_b, kMaxSamplePairs);
  if (n == 0) n = SampleInside(b, a, on_b, on_a, kMaxSamplePairs);
  const Box common{std::max(a.minX, b.minX), std::min(a.maxX, b.maxX), std::max(a.minY, b.minY),
                   std::min(a.maxY, b.maxY)};
  if (n == 0) n = EdgeCrossings(a, b, &common, on_a, on_b, kMaxSamplePairs);
  for (int k = n - 1; k >= 0; --k) {
    if (on_a[k].depth != on_b[k].depth) return on_b[k].depth > on_a[k].depth;
  }
  return false;
}

int64_t& SceneOccludesCalls() { return g_occludesCalls; }

bool SceneOccludes(const ScenePrimitive& a, const ScenePrimitive& b, const SceneList* s) {
  return SceneFacesOcclude(OwnFace(a, s).face, OwnFace(b, s).face);
}

int SceneSampleInsideVertices(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                              int max_pairs, const SceneList* s) {
  if (!on_a || !on_b) on_a = on_b = nullptr;
  return SampleInside(OwnFace(a, s).face, OwnFace(b, s).face, on_a, on_b, max_pairs);
}

int SceneSampleInsideSymbol(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                            int max_pairs, const SceneList* s) {
  if (!on_a || !on_b) on_a = on_b = nullptr;
  // a's vertex is the one its first index names, whatever a's flags say.
  const OwnFace fb(b, s);
  SceneCorner corner = CornerOf(Vertex(s, a.firstIndex));
  SceneFace fa{};
  fa.corners = &corner, fa.n = 1, fa.symbol = true;
  return SampleInsideSymbol(fa, fb.face, on_a, on_b, max_pairs);
}

int SceneSampleEdgeCrossings(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                             int max_pairs, const SceneList* s) {
  if (!on_a || !on_b) on_a = on_b = nullptr;
  return EdgeCrossings(OwnFace(a, s).face, OwnFace(b, s).face, nullptr, on_a, on_b, max_pairs);
}
