// Scene ordering (a depth sort, then an overlap pass that brings forward faces
// that cover others), playback back to front, and light.
#include <algorithm>
#include <climits>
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
#include "gfx/SceneOverlap.h"
#include "base/Abort.h"

namespace {

// SceneShadeColor passes steps from 0 to 127, since floor(0.5 * 255) is 127, so a blend stays one
// step short of this count even at full intensity.
constexpr int kBlendSteps = 128;
constexpr uint8_t kPenNone = 5;

// A number outside the vertex list gives null, which callers treat as a missing corner.
const SceneVertex* Vertex(const SceneList* s, int32_t v) {
  return v >= 0 && v < s->vertexCount ? &s->vertices[v] : nullptr;
}

// The sum is taken in 64 bits, so a firstIndex near the 32-bit limit cannot wrap and pass. A count
// of zero passes too.
bool IndexRangeValid(const ScenePrimitive& p, const SceneList* s) {
  return p.firstIndex >= 0 && int64_t(p.firstIndex) + p.vertexCount <= s->indexCount;
}

// Vertex r of a polygon's own list, or null when missing.
const SceneVertex* PolyVertex(const ScenePrimitive& p, int r, const SceneList* s) {
  // Only the vertex number is checked here. The position in the index list is not, so
  // IndexRangeValid must have held for p before this call.
  return Vertex(s, s->indexes[p.firstIndex + r]);
}

struct Extent {
  int16_t minX, maxX, minY, maxY, minD, maxD;
};

// The records of the overlap pass with their faces, looked up once and moved
// with them; without room for them every test looks its own up.
class OverlapFaces {
 public:
  OverlapFaces(ScenePrimitive* r, int32_t count, const SceneList* s) : r_(r), s_(s) {
    // Corners are counted first so that corners_ has its final size before any face points into
    // it; growing it later would leave those pointers dangling.
    size_t total = 0;
    for (int32_t k = 0; k < count; ++k) total += static_cast<size_t>(SceneFaceCorners(r[k], s));
    try {
      corners_.resize(total);
      faces_.resize(static_cast<size_t>(count));
      // The extra entry stands for the empty tail, so Refresh can read k + 1 and RestBehind can be
      // asked about i == count.
      nearest_.resize(static_cast<size_t>(count) + 1);
    } catch (const std::bad_alloc&) {
      // An empty faces_ is how Kept recognises the fallback. The caller has already returned for
      // count <= 0, so it cannot mean an empty scene.
      faces_.clear();
      return;
    }
    SceneCorner* at = corners_.data();
    for (int32_t k = 0; k < count; ++k) {
      SceneFaceOf(r[k], s, at, &faces_[k]);
      at += SceneFaceCorners(r[k], s);
    }
    nearest_[count] = INT32_MIN;
    Refresh(0, count - 1);
  }

  bool Occludes(int32_t e, int32_t i) const {
    // The fallback reads r_ directly, so it follows the caller's reordering without any help from
    // Bring.
    return Kept() ? SceneFacesOcclude(faces_[e], faces_[i]) : SceneOccludes(r_[e], r_[i], s_);
  }
  // True when no record from i on can come in front of record e: a face
  // whose nearest point is no nearer than e's farthest never does.
  bool RestBehind(int32_t e, int32_t i) const {
    if (!Kept()) return false;
    const SceneFace& f = faces_[e];
    // A face e without an extent is never occluded, so INT32_MAX ends its search at once.
    return nearest_[i] <= (f.hasExtent ? f.minD : INT32_MAX);
  }
  // Record i moved to position e, e to i - 1 one place up.
  void Bring(int32_t e, int32_t i) {
    if (!Kept()) return;
    // Faces move but their corners stay put in corners_, so the pointers inside them remain good.
    std::rotate(faces_.begin() + e, faces_.begin() + i, faces_.begin() + i + 1);
    // Entries before e and after i still cover the same set of faces, so their maxima hold.
    Refresh(e, i);
  }

 private:
  bool Kept() const { return !faces_.empty(); }
  // nearest_[k], the greatest depth of the faces from k on, for k = to down to from.
  void Refresh(int32_t from, int32_t to) {
    // Runs downwards because each entry builds on the one after it.
    for (int32_t k = to; k >= from; --k) {
      const SceneFace& f = faces_[k];
      nearest_[k] = std::max<int32_t>(f.hasExtent ? f.maxD : INT32_MIN, nearest_[k + 1]);
    }
  }

  ScenePrimitive* r_;
  const SceneList* s_;
  std::vector<SceneCorner> corners_;
  std::vector<SceneFace> faces_;
  std::vector<int32_t> nearest_;
};

// current remembers the last index selected, so runs of primitives with one style select it once.
// Style numbers in a primitive are unsigned bytes, so -1 matches none and forces a selection.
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
  // The size is stored times ten and the division truncates: 125 is drawn as 12.
  draw(s->owner, p.fillStyle, p.lineStyle, p.edgeCount, COLORREF(p.firstEdge), p.vertexCount / 10, v->px, v->py);
}

void DrawEdges(const ScenePrimitive& p, const SceneList* s, int* line) {
  SelectLineStyle(s, p.lineStyle, line);
  for (int k = 0; k < p.edgeCount; ++k) {
    // Entry r names the side from corner r to the next, wrapping at the end: in a quadrilateral, 3
    // is the side from corner 3 back to corner 0.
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
    // This changes the pen without SelectLineStyle, so the remembered index is dropped. Otherwise
    // DrawEdges, or the next outlined face with the same line style, would skip the selection and
    // draw with no pen.
    GfxSetPenStyle(kPenNone);
    *line = -1;
  }
  SelectFillStyle(s, p.fillStyle, fill);
  if (!IndexRangeValid(p, s)) return;
  // Set for each polygon even when the fill style is unchanged, because faces sharing a style can
  // meet the light at different angles.
  if (s->flags & kSceneLit) GfxSetFillColor(SceneShadeColor(s, p));
  const SceneVertex* first = PolyVertex(p, 0, s);
  if (!first) return;
  GfxNewPath();
  GfxMoveTo3D(first->x, first->y, first->z, 1);
  for (int i = 1; i < p.vertexCount; ++i) {
    // A missing later vertex is left out and its neighbours are joined, while a missing first
    // vertex drops the whole polygon.
    if (const SceneVertex* v = PolyVertex(p, i, s)) GfxLineTo3D(v->x, v->y, v->z, 1);
  }
  GfxClosePath();
  if (p.flags & kPrimFilled) {
    // The same path serves the fill and the stroke, so its counts are put back in between.
    GfxSavePathCounts();
    GfxFill();
    GfxRestorePathCounts();
  }
  GfxStroke();
  // Listed edges are drawn one by one over the fill, only where the full outline is not wanted.
  // DrawEdges relies on this range check.
  if (!(p.flags & kPrimOutlined) && p.firstEdge >= 0 && int64_t(p.firstEdge) + p.edgeCount <= s->edgeCount) {
    DrawEdges(p, s, line);
  }
}

}  // namespace

int SceneSetLight(const SceneLight& l, SceneList* s) {
  // The lit flag comes back only after every check has passed. A rejected light may leave some
  // values stored, but without the flag shading ignores them.
  s->flags &= ~kSceneLit;
  s->light[0] = s->light[1] = s->light[2] = 0;
  s->ambient = s->diffuse = s->specular = 0;
  s->exponent = 0;
  double len = std::sqrt(l.dx * l.dx + l.dy * l.dy + l.dz * l.dz);
  // Written as a negated comparison so that NaN is refused along with zero length. A direction of
  // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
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
  // Scales the three shares to add up to 1: 0.4, 0.8 and 0.4 become 0.25, 0.5 and 0.25.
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
    // The count needs its own test, because an empty polygon can pass the range check yet has no
    // first vertex.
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
  // Every failure returns before this point, so outputs are untouched when the result is 0.
  // Callers pass null for bounds they don't need.
  if (min_x) *min_x = e.minX;
  if (max_x) *max_x = e.maxX;
  if (min_y) *min_y = e.minY;
  if (max_y) *max_y = e.maxY;
  if (min_depth) *min_depth = e.minD;
  if (max_depth) *max_depth = e.maxD;
  return 1;
}

void SceneSortByDepth(ScenePrimitive* r, int32_t count, const SceneList* s) {
  // A Shell sort, nearest first by each record's greatest depth; for 10 records the gaps are 5, 2
  // and 1. It works by swaps, so an abort leaves all records present but only partly ordered.
  for (int32_t gap = count / 2; gap > 0; gap /= 2) {
    if (CheckUserAbort()) return;
    for (int32_t i = gap; i < count; ++i) {
      for (int32_t j = i - gap; j >= 0; j -= gap) {
        int16_t key_j, key_k;
        if (!SceneRecordExtent(r[j], nullptr, nullptr, nullptr, nullptr, nullptr, &key_j, s) ||
            !SceneRecordExtent(r[j + gap], nullptr, nullptr, nullptr, nullptr, nullptr, &key_k, s)) {
          continue;
        }
        // Equal depths stop the descent without a swap.
        if (key_j >= key_k) break;
        std::swap(r[j], r[j + gap]);
      }
    }
  }
}

void SceneResolveOverlaps(ScenePrimitive* r, int32_t count, const SceneList* s) {
  for (int32_t k = 0; k < count; ++k) r[k].flags &= ~kPrimMoved;
  if (count <= 0) return;
  OverlapFaces faces(r, count, s);
  int32_t e = 0;
  // Records marked at this position lie between it and `marked`.
  int32_t marked = 0;
  while (e < count) {
    int32_t i = faces.RestBehind(e, e + 1) ? count : e + 1;
    while (i < count && !faces.Occludes(e, i)) {
      // At i == count the kept table's last entry makes RestBehind true; in the fallback the loop
      // condition ends the search.
      if (faces.RestBehind(e, ++i)) i = count;
    }
    // A marked record was already displaced from this position, so bringing it back would go round
    // a cycle. If B covers A, C covers B and A covers C, the order goes A B C, B A C, C B A; then
    // A is found marked and C stays. Each move marks one more record, so the tries at a position
    // are bounded.
    if (i < count && !(r[i].flags & kPrimMoved)) {
      r[e].flags |= kPrimMoved;
      ScenePrimitive front = r[i];
      // Copies from the top down since the ranges overlap; front was saved first because slot i is
      // overwritten.
      std::move_backward(r + e, r + i, r + i + 1);
      r[e] = front;
      // Must follow every move of the records, so that face k keeps describing r[k].
      faces.Bring(e, i);
      marked = std::max(marked, i);
      continue;
    }
    ++e;
    // Marks count for one position only. Clearing just up to marked avoids a walk over the whole
    // list at each step.
    for (int32_t k = e; k <= marked && k < count; ++k) r[k].flags &= ~kPrimMoved;
    marked = e;
  }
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
  // Reorders the primitives in place, so their positions change with each rendering. The overlap
  // pass starts from this nearest-first order, and playback runs it in reverse to draw the
  // farthest first.
  SceneSortByDepth(s->primitives, s->primitiveCount, s);
  SceneResolveOverlaps(s->primitives, s->primitiveCount, s);
  return ScenePlayback(s->primitives, s->primitiveCount, true, s);
}

COLORREF SceneShadeColor(const SceneList* s, const ScenePrimitive& p) {
  if (p.flags & kPrimSymbol) return COLORREF(p.firstEdge);
  const FillStyle* style = s->owner ? GetArrayElement(p.fillStyle, s->owner->fillStyles) : nullptr;
  COLORREF base = style ? style->color : RGB(255, 255, 255);
  if (!(s->flags & kSceneLit) || !(p.flags & kPrimNormal)) return base;
  // The light has unit length, so with a unit normal this is the cosine of the angle between them;
  // it is negative for a face turned away.
  double d = p.nx * s->light[0] + p.ny * s->light[1] + p.nz * s->light[2];
  double intensity = s->ambient;
  if (s->diffuse != 0) intensity += s->diffuse * d;
  // The base is the z part of the light direction mirrored about the normal. With light and normal
  // both (0, 0, 1) it is 2 * 1 * 1 - 1 = 1, the full highlight.
  if (s->specular != 0) intensity += s->specular * std::pow(2 * p.nz * d - s->light[2], s->exponent);
  // Faces turned from the light can leave 0 to 1; the blend steps cannot.
  intensity = std::clamp(std::isfinite(intensity) ? intensity : 0.5, 0.0, 1.0);
  // An intensity of 0.5 leaves the colour as it is; more goes towards white, less towards black.
  // For 0.75 the step is floor(63.75) = 63 of 128.
  if (intensity > 0.5) {
    return BlendColor(base, RGB(255, 255, 255), int16_t(std::floor((intensity - 0.5) * 255)), kBlendSteps);
  }
  if (intensity < 0.5) return BlendColor(base, RGB(0, 0, 0), int16_t(std::floor((0.5 - intensity) * 255)), kBlendSteps);
  return base;
}
