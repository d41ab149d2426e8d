// Bubbles and pie-bubbles: a disc, or a whole pie, at each data point's
// position, sized by its area value and in 3-D raised by its height value,
// linearly or on a logarithmic scale; the farthest drawn first.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/ColorMap.h"
#include "gfx/SceneList.h"
#include "gfx/StylePools.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
struct CurveData;
struct CurveRecord;
struct ElementAttrs;

constexpr int kBubbleTextChars = 128;
// Point flags: what was read.
constexpr int16_t kBubbleX = 0x01, kBubbleY = 0x02, kBubbleArea = 0x04, kBubbleHeight = 0x08, kBubbleColor = 0x10,
                  kBubbleLabel = 0x20;

struct BubblePoint {
  int32_t point;
  int32_t ordinal;
  int16_t flags;
  double x, y, area, height, color;
  char labelText[kBubbleTextChars + 1];
};

struct BubbleItem {
  BubblePoint record;
  double px, py, pz, rx, ry, height, share;
};

// Context flags.
constexpr uint8_t kBubbleDrawLabels = 0x02, kBubbleHits = 0x04, kBubbleColorCoded = 0x08, kBubble3D = 0x10;

struct BubbleContext {
  ChartDoc* doc;
  CurveData* data;
  CurveRecord* curve;
  HGLOBAL curveObject;
  int16_t side;
  uint8_t flags;
  ColorMap colorMap;
  CTextBlock* label;
  std::vector<BubbleItem>* items;
  SceneList* scene;
  StylePools pools;
};

extern const SceneLight kBubbleLight;

// Renderers of kinds 15 and 5.
void DrawBubbles(HGLOBAL context, int side);
void DrawPieBubbles(HGLOBAL context, int side);

using BubblePointFn = int (*)(BubblePoint* point, void* context);
// Every point with its X and Y; without a callback their number. 0 after an
// abort, a zero result or without roles. `curveData` is the kind-data handle.
int32_t IterateBubblePoints(ChartDoc* doc, HGLOBAL curveData, int side, BubblePointFn callback, void* context);
int32_t CollectBubbleItems(ChartDoc* doc, const CurveData* data, std::vector<BubbleItem>* items);
// The points' x and y ranges, each widened by a tenth; the point count.
int32_t GetBubbleExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                         double* yMax);
void BubbleScale(const CurveRecord* curve, double area, double height, double greatestArea, double greatestHeight,
                 double* size, double* heightFactor);
void LayoutBubbles(const CurveData* data, std::vector<BubbleItem>* items);
void MapBubblePositions(const CurveData* data, std::vector<BubbleItem>* items);
void SortBubblesByDepth(std::vector<BubbleItem>* items);
int DrawBubble(HDC dc, BubbleContext* context, BubbleItem* item);
void DrawBubbleLabel(HDC dc, const BubbleContext& context, const ElementAttrs& attrs, const BubbleItem& item);
