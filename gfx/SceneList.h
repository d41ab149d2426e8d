// Scene lists: the 3-D geometry of one drawing pass (vertices in world
// coordinates, polygons and symbols over them), ordered by depth, corrected
// where faces overlap on the page, lit by one directional light and drawn
// back to front with the pools' line and fill styles.
#pragma once

#include <cstdint>

#include "gfx/StylePools.h"
#include "win/base.h"

#pragma pack(push, 1)
struct SceneVertex {
  double x, y, z;
  int16_t px, py;  // page position when added
  int16_t depth;   // larger is nearer the viewer
  int16_t spare;
};

struct ScenePrimitive {
  uint8_t fillStyle;  // symbols: kind
  uint8_t lineStyle;  // symbols: shape, picture or character
  uint8_t flags;      // kPrim*
  uint8_t reserved;
  int32_t creation;
  int32_t firstIndex;   // symbols: the vertex number
  int32_t firstEdge;    // symbols: the colour
  int16_t vertexCount;  // symbols: ten times the size
  int16_t edgeCount;    // symbols: the font
  float nx, ny, nz;
};
#pragma pack(pop)
static_assert(sizeof(SceneVertex) == 32 && sizeof(ScenePrimitive) == 32);

constexpr uint8_t kPrimFilled = 0x01;
constexpr uint8_t kPrimOutlined = 0x02;
constexpr uint8_t kPrimNormal = 0x04;
constexpr uint8_t kPrimSymbol = 0x08;
constexpr uint8_t kPrimMoved = 0x10;

struct SceneLight {
  double dx, dy, dz;
  double ambient, diffuse, specular;
  int32_t exponent;
};

struct ScenePoint {
  int16_t x, y, depth;
};

constexpr uint8_t kSceneLit = 0x01;

class SceneList {
 public:
  SceneList() = default;
  virtual ~SceneList();
  SceneList(const SceneList&) = delete;
  SceneList& operator=(const SceneList&) = delete;

  uint8_t flags = 0;
  const StylePools* owner = nullptr;
  double light[3] = {};
  double ambient = 0, diffuse = 0, specular = 0;
  int32_t exponent = 0;
  SceneVertex* vertices = nullptr;
  ScenePrimitive* primitives = nullptr;
  int32_t* indexes = nullptr;
  int16_t* edges = nullptr;
  int32_t vertexCount = 0, primitiveCount = 0, indexCount = 0, edgeCount = 0;
  int32_t vertexCapacity = 0, primitiveCapacity = 0, indexCapacity = 0, edgeCapacity = 0;
};

// Draws one data symbol of a scene (kind, shape, font, colour, size, page
// point); filled at start-up by the symbol code. Empty: symbols are skipped.
using SceneSymbolDrawer = void (*)(const StylePools* pools, int kind, int shape, int font, COLORREF color, int size,
                                   int x, int y);
SceneSymbolDrawer& SceneDrawSymbolSlot();

void SceneListInit(const StylePools* owner, SceneList* scene);
void SceneListFree(SceneList* scene);
void SceneListClear(SceneList* scene);
int SceneAddVertices(const double* points, int32_t count, SceneList* scene);
int SceneAddPolygon(const int32_t* list, int n, const int16_t* edge_list, int edge_count, int fill_style,
                    int line_style, int fill_flag, int cull_flag, SceneList* scene);
int SceneAddFace(const double* points, int count, int fill_style, int line_style, int fill_flag, int cull_flag,
                 SceneList* scene);
int SceneAddBox(double x1, double y1, double z1, double x2, double y2, double z2, int fill_style, int line_style,
                int flag, SceneList* scene);
int SceneAddSymbol(double x, double y, double z, int kind, int shape, int font, int32_t color, int size,
                   SceneList* scene);
int SceneGetSymbol(const ScenePrimitive* p, double* x, double* y, double* z, int* kind, int* shape, int* font,
                   int32_t* color, int* size, const SceneList* scene);
int SceneDrawPolygonNow(const double* points, int count, int fill_style, int line_style, int fill_flag, int cull_flag,
                        SceneList* scene);
int SceneReadRecord(int32_t vertex, SceneVertex* out, const SceneList* scene);

// Ordering, playback and light.
int SceneSetLight(const SceneLight& light, SceneList* scene);
int SceneRender(SceneList* scene);
void SceneSortByDepth(ScenePrimitive* records, int32_t count, const SceneList* scene);
void SceneResolveOverlaps(ScenePrimitive* records, int32_t count, const SceneList* scene);
bool SceneOccludes(const ScenePrimitive& a, const ScenePrimitive& b, const SceneList* scene);
int SceneRecordExtent(const ScenePrimitive& p, int16_t* min_x, int16_t* max_x, int16_t* min_y, int16_t* max_y,
                      int16_t* min_depth, int16_t* max_depth, const SceneList* scene);
int SceneSampleInsideVertices(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                              int max_pairs, const SceneList* scene);
int SceneSampleInsideSymbol(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                            int max_pairs, const SceneList* scene);
int SceneSampleEdgeCrossings(const ScenePrimitive& a, const ScenePrimitive& b, ScenePoint* on_a, ScenePoint* on_b,
                             int max_pairs, const SceneList* scene);
int ScenePlayback(const ScenePrimitive* records, int32_t count, bool reverse, SceneList* scene);
COLORREF SceneShadeColor(const SceneList* scene, const ScenePrimitive& p);

// SceneOccludes calls since the count was last reset (for benchmarks).
int64_t& SceneOccludesCalls();
