// The overlap test of scene ordering on primitives looked up once: each face
// keeps its extent and its vertices' page positions and depths in order, so
// the overlap pass, which tests a face against most of the others, reads
// them from one small block instead of through the index and vertex blocks.
#pragma once

#include <cstdint>

#include "gfx/SceneList.h"

struct SceneCorner {
  int16_t px, py, depth;
  bool present;  // false where the vertex is missing
};

struct SceneFace {
  const SceneCorner* corners;  // a polygon's vertices in order; a symbol's one
  int n;
  bool symbol;
  bool polygon;    // a polygon whose index range is valid
  bool hasExtent;  // as SceneRecordExtent succeeds
  bool closed;     // every vertex there
  int16_t minX, maxX, minY, maxY, minD, maxD;
  float nx, ny, nz;
};

// How many corners SceneFaceOf writes for p.
int SceneFaceCorners(const ScenePrimitive& p, const SceneList* scene);
// Writes p's corners to `corners` (room for SceneFaceCorners) and its face.
void SceneFaceOf(const ScenePrimitive& p, const SceneList* scene, SceneCorner* corners, SceneFace* face);
// SceneOccludes for two faces, counted among the occlusion tests.
bool SceneFacesOcclude(const SceneFace& a, const SceneFace& b);
