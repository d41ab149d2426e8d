// Scene ordering (a depth sort, then an overlap pass that samples depths where
// two faces cover the same page point), playback back to front, and light.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "gfx/DrawState.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/Gradient.h"
#include "gfx/LineStylePool.h"
#include "gfx/Path.h"
#include "gfx/SceneList.h"
#include "shell/services/Abort.h"
#include "win/kernel/Strings.h"

namespace {

constexpr int kMaxSamplePairs = 4;
constexpr int kBlendSteps = 128;
constexpr uint8_t kPenNone = 5;

int64_t g_occludesCalls = 0;

const SceneVertex* Vertex(const SceneList* s, int32_t v) {
  return v >= 0 && v < s->vertexCount ? &s->vertices[v] : nullptr;
}

bool IndexRangeValid(const ScenePrimitive& p, const SceneList* s) {
  return p.firstIndex >= 0 && int64_t(p.firstIndex) + p.vertexCount <= s->indexCount;
}

// Vertex r of a polygon's own list, or null when missing.
const SceneVertex* PolyVertex(const ScenePrimitive& p, int r, const SceneList* s) {
  return Vertex(s, s->indexes[p.firstIndex + r]);
}

struct Extent {
  int16_t minX, maxX, minY, maxY, minD, maxD;
};

bool ExtentOf(const ScenePrimitive& p, const SceneList* s, Extent* e) {
  return SceneRecordExtent(p, &e->minX, &e->maxX, &e->minY, &e->maxY, &e->minD, &e->maxD, s) != 0;
}

struct KeptExtent {
  Extent e;
  bool valid;
};

// SceneOccludes once both extents are known.
bool OccludesWithin(const ScenePrimitive& a, const Extent& ea, const ScenePrimitive& b, const Extent& eb,
                    const SceneList* s);

void Store(ScenePoint* out, int k, int x, int y, int depth) {
  if (out) out[k] = {int16_t(x), int16_t(y), int16_t(depth)};
}

// Odd crossings of a ray from P over b's edges put P inside b.
bool InsidePolygon(const SceneVertex& pt, const ScenePrimitive& b, const SceneList* s, bool ray_up) {
  int crossings = 0, n = b.vertexCount;
  for (int i = 0; i < n; ++i) {
    const SceneVertex* v0 = PolyVertex(b, i, s);
    const SceneVertex* v1 = PolyVertex(b, (i + 1) % n, s);
    if (!v0 || !v1) continue;
    if (ray_up) {
      if ((pt.px > v0->px && pt.px < v1->px) || (pt.px < v0->px && pt.px > v1->px)) {
        crossings += v0->py + MulDiv(pt.px - v0->px, v1->py - v0->py, v1->px - v0->px) > pt.py;
      }
    } else if ((pt.py > v0->py && pt.py < v1->py) || (pt.py < v0->py && pt.py > v1->py)) {
      crossings += v0->px + MulDiv(pt.py - v0->py, v1->px - v0->px, v1->py - v0->py) > pt.px;
    }
  }
  return crossings & 1;
}

// b's depth at P's page point from b's plane, or false. Done in doubles: a
// nearly edge-on face would overflow 16 bits, so the depth is clamped.
bool PlaneDepth(const SceneVertex& pt, const ScenePrimitive& b, const SceneList* s, int* depth) {
  const SceneVertex* b0 = PolyVertex(b, 0, s);
  if (!b0 || b.nz == 0) return false;
  double t = std::trunc((double(pt.px - b0->px) * b.nx + double(pt.py - b0->py) * b.ny) / b.nz);
  *depth = int(std::clamp(double(b0->depth) - t, -32768.0, 32767.0));
  return true;
}

// One vertex of a against polygon b: a sample pair when it lies inside.
bool SampleVertex(const SceneVertex& pt, const ScenePrimitive& b, const SceneList* s, int* depth) {
  bool x_taken = false, y_taken = false;
  for (int i = 0; i < b.vertexCount; ++i) {
    const SceneVertex* v = PolyVertex(b, i, s);
    if (!v) continue;
    x_taken |= v->px == pt.px;
    y_taken |= v->py == pt.py;
  }
  if (x_taken && y_taken) return false;
  return InsidePolygon(pt, b, s, !x_taken) && PlaneDepth(pt, b, s, depth);
}

// The box of b's vertices, whether they are all there, to pass over points
// the ray test would find outside without walking b's edges: a point left of
// the box, at or right of its right side or at or below its top (the largest
// y) crosses no edge; one above the box (smaller y) crosses an even number
// when b is closed.
struct PointScreen {
  Extent box;
  bool closed = true;

  bool Outside(const SceneVertex& pt) const {
    return pt.px < box.minX || pt.px >= box.maxX || pt.py >= box.maxY || (closed && pt.py < box.minY);
  }
};

int SampleInside(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b, int max_pairs,
                 const SceneList* s) {
  if ((b.flags & kPrimSymbol) || !IndexRangeValid(b, s)) return 0;
  if (a.flags & kPrimSymbol) return SceneSampleInsideSymbol(a, b, on_a, on_b, max_pairs, s);
  if (!IndexRangeValid(a, s)) return 0;
  // Without a first vertex b has no plane to take a depth from.
  PointScreen screen;
  if (!ExtentOf(b, s, &screen.box)) return 0;
  for (int i = 0; i < b.vertexCount && screen.closed; ++i) screen.closed = PolyVertex(b, i, s) != nullptr;
  int found = 0;
  for (int i = 0; i < a.vertexCount && found < max_pairs; ++i) {
    const SceneVertex* pt = PolyVertex(a, i, s);
    int depth;
    if (!pt || screen.Outside(*pt) || !SampleVertex(*pt, b, s, &depth)) continue;
    Store(on_a, found, pt->px, pt->py, pt->depth);
    Store(on_b, found, pt->px, pt->py, depth);
    ++found;
  }
  return found;
}

// Two segments whose boxes do not meet cannot cross. The crossing's
// parameters come from 16-bit coordinates, exact products and one rounding,
// so they land in [0, 1] exactly when the true crossing lies on both
// segments, and this loses none.
bool SegmentBoxesApart(const SceneVertex& p0, const SceneVertex& p1, const SceneVertex& q0, const SceneVertex& q1) {
  return std::max(p0.px, p1.px) < std::min(q0.px, q1.px) || std::max(q0.px, q1.px) < std::min(p0.px, p1.px) ||
         std::max(p0.py, p1.py) < std::min(q0.py, q1.py) || std::max(q0.py, q1.py) < std::min(p0.py, p1.py);
}

void SelectLineStyle(const SceneList* s, int index, int* current) {
  if (*current == index) return;
  // An index the pool lacks keeps the style in use.
  if (LineStyle* style = GetArrayElement(index, s->owner->lineStyles)) {
    GfxSelectLineStyle(style);
    *current = index;
  }
}

void SelectFillStyle(const SceneList* s, int index, int* current) {
  if (*current == index) return;
  if (FillStyle* style = GetArrayElement(index, s->owner->fillStyles)) {
    GfxSelectFillStyle(style);
    *current = index;
  }
}

void DrawSymbol(const ScenePrimitive& p, const SceneList* s) {
  const SceneVertex* v = Vertex(s, p.firstIndex);
  SceneSymbolDrawer draw = SceneDrawSymbolSlot();
  if (!v || !draw) return;
  draw(s->owner, p.fillStyle, p.lineStyle, p.edgeCount, COLORREF(p.firstEdge), p.vertexCount / 10, v->px, v->py);
}

void DrawEdges(const ScenePrimitive& p, const SceneList* s, int* line) {
  SelectLineStyle(s, p.lineStyle, line);
  for (int k = 0; k < p.edgeCount; ++k) {
    int r = s->edges[p.firstEdge + k];
    if (r < 0 || r >= p.vertexCount) continue;
    const SceneVertex* v0 = PolyVertex(p, r, s);
    if (!v0) continue;
    GfxNewPath();
    GfxMoveTo3D(v0->x, v0->y, v0->z, 0);
    if (const SceneVertex* v1 = PolyVertex(p, (r + 1) % p.vertexCount, s)) {
      GfxLineTo3D(v1->x, v1->y, v1->z, 0);
      GfxStroke();
    }
  }
}

void DrawPolygon(const ScenePrimitive& p, SceneList* s, int* line, int* fill) {
  if (p.flags & kPrimOutlined) {
    SelectLineStyle(s, p.lineStyle, line);
  } else {
    GfxSetPenStyle(kPenNone);
    *line = -1;
  }
  SelectFillStyle(s, p.fillStyle, fill);
  if (!IndexRangeValid(p, s)) return;
  if (s->flags & kSceneLit) GfxSetFillColor(SceneShadeColor(s, p));
  const SceneVertex* first = PolyVertex(p, 0, s);
  if (!first) return;
  GfxNewPath();
  GfxMoveTo3D(first->x, first->y, first->z, 1);
  for (int i = 1; i < p.vertexCount; ++i) {
    if (const SceneVertex* v = PolyVertex(p, i, s)) GfxLineTo3D(v->x, v->y, v->z, 1);
  }
  GfxClosePath();
  if (p.flags & kPrimFilled) {
    GfxSavePathCounts();
    GfxFill();
    GfxRestorePathCounts();
  }
  GfxStroke();
  if (!(p.flags & kPrimOutlined) && p.firstEdge >= 0 && int64_t(p.firstEdge) + p.edgeCount <= s->edgeCount) {
    DrawEdges(p, s, line);
  }
}

}  // namespace

int64_t& SceneOccludesCalls() { return g_occludesCalls; }

int SceneSetLight(const SceneLight& l, SceneList* s) {
  s->flags &= ~kSceneLit;
  s->light[0] = s->light[1] = s->light[2] = 0;
  s->ambient = s->diffuse = s->specular = 0;
  s->exponent = 0;
  double len = std::sqrt(l.dx * l.dx + l.dy * l.dy + l.dz * l.dz);
  if (!(len > 0) || !std::isfinite(len)) return 0;
  s->light[0] = l.dx / len, s->light[1] = l.dy / len, s->light[2] = l.dz / len;
  auto valid = [](double c) { return c >= 0 && c <= 1; };
  if (!valid(l.ambient)) return 0;
  s->ambient = l.ambient;
  if (!valid(l.diffuse)) return 0;
  s->diffuse = l.diffuse;
  if (!valid(l.specular)) return 0;
  s->specular = l.specular;
  double sum = s->ambient + s->diffuse + s->specular;
  if (sum > 1) s->ambient /= sum, s->diffuse /= sum, s->specular /= sum;
  if (l.exponent <= 0) return 0;
  s->exponent = l.exponent;
  s->flags |= kSceneLit;
  return 1;
}

int SceneRecordExtent(const ScenePrimitive& p, int16_t* min_x, int16_t* max_x, int16_t* min_y, int16_t* max_y,
                      int16_t* min_depth, int16_t* max_depth, const SceneList* s) {
  Extent e;
  if (p.flags & kPrimSymbol) {
    const SceneVertex* v = Vertex(s, p.firstIndex);
    if (!v) return 0;
    e = {v->px, v->px, v->py, v->py, v->depth, v->depth};
  } else {
    if (!IndexRangeValid(p, s) || p.vertexCount <= 0) return 0;
    const SceneVertex* v = PolyVertex(p, 0, s);
    if (!v) return 0;
    e = {v->px, v->px, v->py, v->py, v->depth, v->depth};
    for (int i = 1; i < p.vertexCount; ++i) {
      if (!(v = PolyVertex(p, i, s))) continue;
      e.minX = std::min(e.minX, v->px), e.maxX = std::max(e.maxX, v->px);
      e.minY = std::min(e.minY, v->py), e.maxY = std::max(e.maxY, v->py);
      e.minD = std::min(e.minD, v->depth), e.maxD = std::max(e.maxD, v->depth);
    }
  }
  if (min_x) *min_x = e.minX;
  if (max_x) *max_x = e.maxX;
  if (min_y) *min_y = e.minY;
  if (max_y) *max_y = e.maxY;
  if (min_depth) *min_depth = e.minD;
  if (max_depth) *max_depth = e.maxD;
  return 1;
}

void SceneSortByDepth(ScenePrimitive* r, int32_t count, const SceneList* s) {
  for (int32_t gap = count / 2; gap > 0; gap /= 2) {
    if (CheckUserAbort()) return;
    for (int32_t i = gap; i < count; ++i) {
      for (int32_t j = i - gap; j >= 0; j -= gap) {
        int16_t key_j, key_k;
        if (!SceneRecordExtent(r[j], nullptr, nullptr, nullptr, nullptr, nullptr, &key_j, s) ||
            !SceneRecordExtent(r[j + gap], nullptr, nullptr, nullptr, nullptr, nullptr, &key_k, s)) {
          continue;
        }
        if (key_j >= key_k) break;
        std::swap(r[j], r[j + gap]);
      }
    }
  }
}

void SceneResolveOverlaps(ScenePrimitive* r, int32_t count, const SceneList* s) {
  for (int32_t k = 0; k < count; ++k) r[k].flags &= ~kPrimMoved;
  // Each record's extent is found once and moves with it; without room for
  // them every test finds its own.
  std::vector<KeptExtent> kept;
  try {
    kept.resize(static_cast<size_t>(std::max(count, 0)));
  } catch (const std::bad_alloc&) {
    kept.clear();
  }
  const bool cached = count > 0 && kept.size() == static_cast<size_t>(count);
  for (int32_t k = 0; cached && k < count; ++k) kept[k].valid = ExtentOf(r[k], s, &kept[k].e);
  auto occludes = [&](int32_t e, int32_t i) {
    if (!cached) return SceneOccludes(r[e], r[i], s);
    ++g_occludesCalls;
    return kept[e].valid && kept[i].valid && OccludesWithin(r[e], kept[e].e, r[i], kept[i].e, s);
  };
  int32_t e = 0;
  // Records marked at this position lie between it and `marked`.
  int32_t marked = 0;
  while (e < count) {
    int32_t i = e + 1;
    while (i < count && !occludes(e, i)) ++i;
    if (i < count && !(r[i].flags & kPrimMoved)) {
      r[e].flags |= kPrimMoved;
      ScenePrimitive front = r[i];
      std::move_backward(r + e, r + i, r + i + 1);
      r[e] = front;
      if (cached) std::rotate(kept.begin() + e, kept.begin() + i, kept.begin() + i + 1);
      marked = std::max(marked, i);
      continue;
    }
    ++e;
    for (int32_t k = e; k <= marked && k < count; ++k) r[k].flags &= ~kPrimMoved;
    marked = e;
  }
}

bool SceneOccludes(const ScenePrimitive& a, const ScenePrimitive& b, const SceneList* s) {
  ++g_occludesCalls;
  Extent ea, eb;
  if (!ExtentOf(a, s, &ea) || !ExtentOf(b, s, &eb)) return false;
  return OccludesWithin(a, ea, b, eb, s);
}

namespace {

bool OccludesWithin(const ScenePrimitive& a, const Extent& ea, const ScenePrimitive& b, const Extent& eb,
                    const SceneList* s) {
  if (!(eb.maxX > ea.minX && eb.maxY > ea.minY && eb.minX < ea.maxX && eb.minY < ea.maxY)) return false;
  if (eb.minD > ea.maxD || (eb.minD == ea.maxD && eb.minD > ea.minD)) return true;
  if (eb.maxD <= ea.minD) return false;
  ScenePoint on_a[kMaxSamplePairs], on_b[kMaxSamplePairs];
  int n = SceneSampleInsideVertices(a, b, on_a, on_b, kMaxSamplePairs, s);
  if (n == 0) n = SceneSampleInsideVertices(b, a, on_b, on_a, kMaxSamplePairs, s);
  if (n == 0) n = SceneSampleEdgeCrossings(a, b, on_a, on_b, kMaxSamplePairs, s);
  for (int k = n - 1; k >= 0; --k) {
    if (on_a[k].depth != on_b[k].depth) return on_b[k].depth > on_a[k].depth;
  }
  return false;
}

}  // namespace

int SceneSampleInsideVertices(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                              int max_pairs, const SceneList* s) {
  if (!on_a || !on_b) on_a = on_b = nullptr;
  return SampleInside(a, b, on_a, on_b, max_pairs, s);
}

int SceneSampleInsideSymbol(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                            int max_pairs, const SceneList* s) {
  if (!on_a || !on_b) on_a = on_b = nullptr;
  if (max_pairs < 1 || (b.flags & kPrimSymbol) || !IndexRangeValid(b, s)) return 0;
  const SceneVertex* pt = Vertex(s, a.firstIndex);
  int depth;
  if (!pt || !SampleVertex(*pt, b, s, &depth)) return 0;
  Store(on_a, 0, pt->px, pt->py, pt->depth);
  Store(on_b, 0, pt->px, pt->py, depth);
  return 1;
}

int SceneSampleEdgeCrossings(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                             int max_pairs, const SceneList* s) {
  if (!on_a || !on_b) on_a = on_b = nullptr;
  if (((a.flags | b.flags) & kPrimSymbol) || !IndexRangeValid(a, s) || !IndexRangeValid(b, s)) return 0;
  int found = 0, na = a.vertexCount, nb = b.vertexCount;
  for (int i = 0; i < na && found < max_pairs; ++i) {
    const SceneVertex* p0 = PolyVertex(a, i, s);
    const SceneVertex* p1 = PolyVertex(a, (i + 1) % na, s);
    if (!p0 || !p1) continue;
    for (int j = 0; j < nb && found < max_pairs; ++j) {
      const SceneVertex* q0 = PolyVertex(b, j, s);
      const SceneVertex* q1 = PolyVertex(b, (j + 1) % nb, s);
      if (!q0 || !q1 || SegmentBoxesApart(*p0, *p1, *q0, *q1)) continue;
      auto same = [](const SceneVertex* u, const SceneVertex* v) { return u->px == v->px && u->py == v->py; };
      if (same(p0, q0) || same(p0, q1) || same(p1, q0) || same(p1, q1)) continue;
      double dx = p1->px - p0->px, dy = p1->py - p0->py;
      double ex = q1->px - q0->px, ey = q1->py - q0->py;
      double det = ex * dy - ey * dx;
      if (det == 0) continue;
      double wx = q0->px - p0->px, wy = q0->py - p0->py;
      double t = (ex * wy - ey * wx) / det;
      double u = (dx * wy - dy * wx) / det;
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      Store(on_a, found, int(p0->px + t * dx), int(p0->py + t * dy), int(p0->depth + t * (p1->depth - p0->depth)));
      Store(on_b, found, int(q0->px + u * ex), int(q0->py + u * ey), int(q0->depth + u * (q1->depth - q0->depth)));
      ++found;
    }
  }
  return found;
}

int ScenePlayback(const ScenePrimitive* records, int32_t count, bool reverse, SceneList* s) {
  if (!s->owner) return 0;
  int line = -1, fill = -1;
  for (int32_t k = 0; k < count; ++k) {
    const ScenePrimitive& p = records[reverse ? count - 1 - k : k];
    if (p.flags & kPrimSymbol) {
      DrawSymbol(p, s);
    } else {
      DrawPolygon(p, s, &line, &fill);
    }
  }
  return 1;
}

int SceneRender(SceneList* s) {
  if (!s->owner) return 0;
  SceneSortByDepth(s->primitives, s->primitiveCount, s);
  SceneResolveOverlaps(s->primitives, s->primitiveCount, s);
  return ScenePlayback(s->primitives, s->primitiveCount, true, s);
}

COLORREF SceneShadeColor(const SceneList* s, const ScenePrimitive& p) {
  if (p.flags & kPrimSymbol) return COLORREF(p.firstEdge);
  const FillStyle* style = s->owner ? GetArrayElement(p.fillStyle, s->owner->fillStyles) : nullptr;
  COLORREF base = style ? style->color : RGB(255, 255, 255);
  if (!(s->flags & kSceneLit) || !(p.flags & kPrimNormal)) return base;
  double d = p.nx * s->light[0] + p.ny * s->light[1] + p.nz * s->light[2];
  double intensity = s->ambient;
  if (s->diffuse != 0) intensity += s->diffuse * d;
  if (s->specular != 0) intensity += s->specular * std::pow(2 * p.nz * d - s->light[2], s->exponent);
  // Faces turned from the light can leave 0 to 1; the blend steps cannot.
  intensity = std::clamp(std::isfinite(intensity) ? intensity : 0.5, 0.0, 1.0);
  if (intensity > 0.5) {
    return BlendColor(base, RGB(255, 255, 255), int16_t(std::floor((intensity - 0.5) * 255)), kBlendSteps);
  }
  if (intensity < 0.5) return BlendColor(base, RGB(0, 0, 0), int16_t(std::floor((0.5 - intensity) * 255)), kBlendSteps);
  return base;
}
