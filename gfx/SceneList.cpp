/*
 * Stores a 3-D scene in four growing arrays: vertices, indexes into them, edge values, and
 * primitives that refer to ranges of the others by position. Vertices are projected as they are
 * added, and polygons get a normal from projected points, by which back faces can be dropped.
 * Faces and boxes are built from these two steps, while a symbol is a primitive with a single
 * vertex. A polygon can also be added, played back and removed again in one call.
 */
#include "gfx/SceneList.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "gfx/View.h"
#include "base/MessageBox.h"
#include "win/kernel/Strings.h"

namespace {

// Growth steps of the four blocks.
constexpr int32_t kVertexStep = 512;
constexpr int32_t kIndexStep = 512;
constexpr int32_t kEdgeStep = 256;
constexpr int32_t kPrimitiveStep = 128;
// Polygons longer than this take their normal from spread-out vertices.
constexpr int kNearVertexNormal = 20;

// Grows a block to hold `need` records, in whole steps. A size past 32 bits
// fails like an allocation would, with the scene left as it was.
template <typename T>
bool Grow(T** block, int32_t* capacity, int64_t need, int64_t new_capacity) {
  // Counts are added in 64 bits by the callers, so a sum past the 32-bit range is caught here
  // instead of wrapping. Blocks are moved by realloc, so T must be a type that can be copied as
  // bytes, and room gained that way is not zeroed.
  if (need <= *capacity) return true;
  if (new_capacity > std::numeric_limits<int32_t>::max() ||
      new_capacity > int64_t(std::numeric_limits<size_t>::max() / sizeof(T))) {
    NoMemoryMessage();
    return false;
  }
  // Held apart from *block until it is known to be valid, because a failed realloc leaves the old
  // block in use.
  void* grown =
      *block ? std::realloc(*block, size_t(new_capacity) * sizeof(T)) : std::calloc(size_t(new_capacity), sizeof(T));
  if (!grown) {
    NoMemoryMessage();
    return false;
  }
  *block = static_cast<T*>(grown);
  *capacity = static_cast<int32_t>(new_capacity);
  return true;
}

// With a step of 512, 513 becomes 1024 and 512 stays 512.
int64_t RoundUp(int64_t n, int64_t step) { return (n + step - 1) / step * step; }

template <typename T>
bool GrowBy(T** block, int32_t count, int32_t* capacity, int64_t k, int64_t step) {
  return Grow(block, capacity, int64_t(count) + k, RoundUp(int64_t(count) + k, step));
}

bool GrowPrimitives(SceneList* s) {
  if (s->primitiveCount < s->primitiveCapacity) return true;
  // The next whole step above the count: a full block of 128 grows to 256.
  int64_t next = (int64_t(s->primitiveCount) + kPrimitiveStep) / kPrimitiveStep * kPrimitiveStep;
  return Grow(&s->primitives, &s->primitiveCapacity, next, next);
}

// The face normal from three vertices projected again, in doubles: false when
// one is missing.
bool ProjectedNormal(const SceneList* s, int32_t v0, int32_t v1, int32_t v2, double n[3]) {
  int16_t p[3][3];
  int32_t v[3] = {v0, v1, v2};
  for (int i = 0; i < 3; ++i) {
    if (v[i] < 0 || v[i] >= s->vertexCount) return false;
    const SceneVertex& r = s->vertices[v[i]];
    GfxProjectPoint(r.x, r.y, r.z, &p[i][0], &p[i][1], &p[i][2]);
  }
  double a[3], b[3];
  // The two sides leave the middle vertex. The 16-bit coordinates are widened before subtracting,
  // so neither differences nor products overflow. For (10,0), (0,0), (0,10) at equal depth the z
  // part is 0 * 0 - 10 * 10 = -100, which the culling test keeps.
  for (int i = 0; i < 3; ++i) a[i] = double(p[2][i]) - p[1][i], b[i] = double(p[0][i]) - p[1][i];
  n[0] = a[1] * b[2] - a[2] * b[1];
  n[1] = a[2] * b[0] - a[0] * b[2];
  n[2] = a[0] * b[1] - a[1] * b[0];
  return true;
}

}  // namespace

SceneSymbolDrawer& SceneDrawSymbolSlot() {
  static SceneSymbolDrawer slot = nullptr;
  return slot;
}

SceneList::~SceneList() { SceneListFree(this); }

// Overwrites the block pointers without freeing them, so the list must not own blocks at this
// point. Flags other than kSceneLit are kept.
void SceneListInit(const StylePools* owner, SceneList* s) {
  s->flags &= ~kSceneLit;
  s->owner = owner;
  s->vertices = nullptr, s->primitives = nullptr, s->indexes = nullptr, s->edges = nullptr;
  s->vertexCount = s->primitiveCount = s->indexCount = s->edgeCount = 0;
  s->vertexCapacity = s->primitiveCapacity = s->indexCapacity = s->edgeCapacity = 0;
}

// The pointers are nulled, so the destructor may run after an explicit free, and the list can be
// filled again.
void SceneListFree(SceneList* s) {
  std::free(s->vertices), std::free(s->primitives), std::free(s->indexes), std::free(s->edges);
  s->vertices = nullptr, s->primitives = nullptr, s->indexes = nullptr, s->edges = nullptr;
  s->vertexCount = s->primitiveCount = s->indexCount = s->edgeCount = 0;
  s->vertexCapacity = s->primitiveCapacity = s->indexCapacity = s->edgeCapacity = 0;
}

// Keeps the blocks, so refilling the scene needs no new allocation up to the old size.
void SceneListClear(SceneList* s) { s->vertexCount = s->primitiveCount = s->indexCount = s->edgeCount = 0; }

int SceneAddVertices(const double* points, int32_t count, SceneList* s) {
  if (count < 0) return 0;
  if (!GrowBy(&s->vertices, s->vertexCount, &s->vertexCapacity, count, kVertexStep)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    SceneVertex v{};
    v.x = points[3 * i], v.y = points[3 * i + 1], v.z = points[3 * i + 2];
    // The projection is that of the view at this moment; the world coordinates are kept beside it.
    GfxProjectPoint(v.x, v.y, v.z, &v.px, &v.py, &v.depth);
    s->vertices[s->vertexCount++] = v;
  }
  return 1;
}

int SceneAddPolygon(const int32_t* list, int n, const int16_t* edge_list, int edge_count, int fill_style,
                    int line_style, int fill_flag, int cull_flag, SceneList* s) {
  if (n < 0 || edge_count < 0) return 0;
  // All the room is made before anything is written, so a failure leaves the counts unchanged.
  if (edge_list && !GrowBy(&s->edges, s->edgeCount, &s->edgeCapacity, edge_count, kEdgeStep)) return 0;
  if (!GrowBy(&s->indexes, s->indexCount, &s->indexCapacity, n, kIndexStep)) return 0;
  if (!GrowPrimitives(s)) return 0;
  ScenePrimitive p{};
  if (n >= 3) {
    int i1 = 1, i2 = 2;
    // Neighbouring points of a long outline lie close together, and rounding to whole units would
    // distort the normal. With 30 vertices it uses numbers 0, 10 and 20.
    if (n > kNearVertexNormal) i1 = n / 3, i2 = MulDiv(2, n, 3);
    double nv[3];
    // A missing vertex or a culled face counts as success although nothing is added, so callers
    // that need to know must compare primitiveCount.
    if (!ProjectedNormal(s, list[0], list[i1], list[i2], nv)) return 1;
    if (cull_flag && nv[2] > 0) return 1;  // a back face
    p.flags |= kPrimNormal;
    double len = std::sqrt(nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2]);
    // Points on one line or projected onto each other have no normal; a unit z avoids dividing by
    // zero.
    if (len == 0) {
      p.nz = 1;
    } else {
      p.nx = float(nv[0] / len), p.ny = float(nv[1] / len), p.nz = float(nv[2] / len);
    }
  }
  p.fillStyle = uint8_t(fill_style), p.lineStyle = uint8_t(line_style);
  if (fill_flag & 1) p.flags |= kPrimFilled;
  // Without an edge list the whole outline is marked for drawing; with one, the primitive refers
  // to its own range of edges instead.
  if (!edge_list) p.flags |= kPrimOutlined;
  p.creation = s->primitiveCount;
  p.firstIndex = s->indexCount;
  p.firstEdge = s->edgeCount;
  p.vertexCount = int16_t(n);
  p.edgeCount = int16_t(edge_list ? edge_count : 0);
  s->primitives[s->primitiveCount++] = p;
  std::memcpy(s->indexes + s->indexCount, list, sizeof(int32_t) * size_t(n));
  s->indexCount += n;
  if (edge_list) {
    std::memcpy(s->edges + s->edgeCount, edge_list, sizeof(int16_t) * size_t(edge_count));
    s->edgeCount += edge_count;
  }
  return 1;
}

int SceneAddFace(const double* points, int count, int fill_style, int line_style, int fill_flag, int cull_flag,
                 SceneList* s) {
  if (count < 2) return 0;
  // Taken before the vertices are added, as the base of their indexes. The vertices stay in the
  // scene even when the polygon is culled.
  int32_t first = s->vertexCount;
  if (!SceneAddVertices(points, count, s)) return 0;
  int32_t* list = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(count)));
  if (!list) {
    NoMemoryMessage();
    return 0;
  }
  for (int i = 0; i < count; ++i) list[i] = first + i;
  int result = SceneAddPolygon(list, count, nullptr, 0, fill_style, line_style, fill_flag, cull_flag, s);
  std::free(list);
  return result;
}

int SceneAddBox(double x1, double y1, double z1, double x2, double y2, double z2, int fill_style, int line_style,
                int flag, SceneList* s) {
  // Sorting the corners keeps the turning direction of the faces below; swapping one axis would
  // reverse it and cull the wrong sides.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (z1 > z2) std::swap(z1, z2);
  const double corners[24] = {x1, y1, z1, x2, y1, z1, x2, y2, z1, x1, y2, z1,
                              x1, y1, z2, x2, y1, z2, x2, y2, z2, x1, y2, z2};
  int32_t c = s->vertexCount;
  if (!SceneAddVertices(corners, 8, s)) return 0;
  static constexpr int32_t kFaces[6][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {2, 6, 7, 3},
                                           {3, 7, 4, 0}, {0, 4, 5, 1}, {5, 4, 7, 6}};
  for (const auto& face : kFaces) {
    int32_t list[4];
    for (int i = 0; i < 4; ++i) list[i] = c + face[i];
    // The flag serves both as fill and as cull flag: with 1 the box is filled and loses its back
    // faces, with 0 all six faces stay.
    if (!SceneAddPolygon(list, 4, nullptr, 0, fill_style, line_style, flag, flag, s)) return 0;
  }
  return 1;
}

int SceneAddSymbol(double x, double y, double z, int kind, int shape, int font, int32_t color, int size, SceneList* s) {
  const double point[3] = {x, y, z};
  int32_t vertex = s->vertexCount;
  if (!SceneAddVertices(point, 1, s) || !GrowPrimitives(s)) return 0;
  // A symbol reuses the polygon's fields: firstIndex is the vertex number itself, firstEdge the
  // colour, edgeCount the font and vertexCount the size in tenths, so 12 is stored as 120. Code
  // reading primitives must test kPrimSymbol before using these as ranges.
  ScenePrimitive p{};
  p.fillStyle = uint8_t(kind), p.lineStyle = uint8_t(shape);
  p.flags = kPrimFilled | kPrimOutlined | kPrimSymbol;
  p.creation = s->primitiveCount;
  p.firstIndex = vertex;
  p.firstEdge = color;
  p.vertexCount = int16_t(size * 10);
  p.edgeCount = int16_t(font);
  s->primitives[s->primitiveCount++] = p;
  return 1;
}

int SceneGetSymbol(const ScenePrimitive* p, double* x, double* y, double* z, int* kind, int* shape, int* font,
                   int32_t* color, int* size, const SceneList* s) {
  // Without the flag the fields hold polygon ranges, not symbol data.
  if (!p || !(p->flags & kPrimSymbol)) return 0;
  SceneVertex v;
  if (!SceneReadRecord(p->firstIndex, &v, s)) return 0;
  *x = v.x, *y = v.y, *z = v.z;
  *kind = p->fillStyle, *shape = p->lineStyle, *font = p->edgeCount;
  *color = p->firstEdge, *size = p->vertexCount / 10;
  return 1;
}

int SceneDrawPolygonNow(const double* points, int count, int fill_style, int line_style, int fill_flag, int cull_flag,
                        SceneList* s) {
  if (!s->owner) return 0;
  int32_t vertices = s->vertexCount, primitives = s->primitiveCount, indexes = s->indexCount;
  if (SceneAddFace(points, count, fill_style, line_style, fill_flag, cull_flag, s)) {
    // The block's address is read after the add, which may have moved it. A culled face gives a
    // count of 0.
    ScenePlayback(s->primitives + primitives, s->primitiveCount - primitives, false, s);
  }
  // Dropping the counts removes the polygon again. The edge count needs no saving, since
  // SceneAddFace passes no edge list.
  s->vertexCount = vertices, s->primitiveCount = primitives, s->indexCount = indexes;
  return 1;
}

int SceneReadRecord(int32_t vertex, SceneVertex* out, const SceneList* s) {
  if (vertex < 0 || vertex >= s->vertexCount) return 0;
  *out = s->vertices[vertex];
  return 1;
}
