// The depth list: 3-D triangles that cannot be drawn as they come (a folded
// surface hides parts of itself in no fixed order), held with their
// projected corners, a value at each corner and an attribute block, sorted
// by depth once every curve of the graph is done and drawn from the farthest
// to the nearest: plain, two-sided (front and back in different colours) or
// coloured from the colour map.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chart/KindRecords.h"
#include "gfx/ColorMap.h"
#include "win/base.h"

class ChartDoc;

// Primitive kinds.
constexpr uint8_t kDepthPlain = 0, kDepthTwoSided = 1, kDepthColorMapped = 2;
// Edge bits: P1-P2, P2-P3, P3-P1 are outlined.
constexpr uint8_t kDepthEdge12 = 0x01, kDepthEdge23 = 0x02, kDepthEdge31 = 0x04, kDepthAllEdges = 0x07;
// The list grows by this many records at a time.
constexpr int32_t kDepthGrowth = 1024;

#pragma pack(push, 1)
struct DepthPrimitive {
  int16_t attributes;  // its DepthAttrs number; negative: not drawn
  uint8_t kind;
  uint8_t edges;
  int16_t reserved[3];
  int16_t bounds[6];     // least and greatest x, y and depth of the corners
  int16_t points[3][3];  // P1, P2, P3: x, y, depth in page units
  double values[3];
};

struct DepthAttrs {
  int16_t colorMapped;
  StyleAttrs attrs;
  ColorMap colorMap;
};
#pragma pack(pop)
static_assert(sizeof(DepthPrimitive) == 64 && offsetof(DepthPrimitive, bounds) == 10 &&
              offsetof(DepthPrimitive, points) == 22 && offsetof(DepthPrimitive, values) == 40);
static_assert(sizeof(DepthAttrs) == 2 + 64 + 208);

// Zero-filled by its creator, which stores the document.
struct DepthList {
  ChartDoc* doc;
  int32_t count;
  int32_t capacity;
  HGLOBAL records;      // movable block of DepthPrimitive, locked only around each access
  HGLOBAL attributes;   // HandleList of DepthAttrs blocks, numbered from 0
  int16_t disabled;     // adds and the sort do nothing
  bool memoryReported;  // "Insufficient memory" was shown for this list
};

// One corner of a primitive.
struct DepthCorner {
  int16_t x, y, depth;
  double value;
};

// 1, or 0 when memory runs out (the list keeps what it held).
int DepthListAdd(DepthList* list, int attributes, uint8_t kind, uint8_t edges, const DepthCorner& p1,
                 const DepthCorner& p2, const DepthCorner& p3);
// The new block's number, -1 when memory runs out.
int DepthListAddAttrs(DepthList* list, int colorMapped, const StyleAttrs* attrs, const ColorMap* map);
// 1 with a copy; 0 for a negative or absent number.
int DepthListGetAttrs(int number, DepthAttrs* out, const DepthList* list);
// Into non-decreasing least depth, by the halving-gap Shell sort; 0 only when
// the records cannot be locked.
int DepthListSort(DepthList* list);
void DepthListDraw(HDC dc, DepthList* list);
void DepthListFree(DepthList* list);

// The page drawing's depth list of a graph group or a single curve.
void* NewPageDepthList(ChartDoc* doc);
void SortDrawFreePageDepthList(void* list);
