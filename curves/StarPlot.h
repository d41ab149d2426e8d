// Star plots: every series of the star values is one star whose spokes
// leave a common centre at equal angles, each spoke's length its value
// against the largest value of that spoke over all stars. The renderer
// collects the whole list first (every length depends on all stars), lays
// the stars out in a grid of cells with an optional key in the bottom-right
// corner, and then draws each star: frame, polygon, spokes, name.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "curves/CurvePoints.h"
#include "gfx/ColorMap.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
struct CurveData;
struct RendererFrame;

// StarName flags.
constexpr uint8_t kStarNameText = 0x01;
struct StarName {
  int16_t seriesIndex;  // -1 for the key
  int16_t ordinal;      // among the visible series
  uint8_t flags;
  char name[kCurveTextChars + 1];
};

// StarPoint flags.
constexpr uint8_t kStarHasSheet = 0x01, kStarColorValid = 0x02, kStarLabelValid = 0x04;
struct StarPoint {
  int32_t pointIndex;
  int32_t ordinal;  // among the points delivered for the series
  int16_t seriesIndex;
  int16_t seriesOrdinal;
  uint8_t flags;
  double value;
  double colorValue;
  char label[kCurveTextChars + 1];
};

class StarSpoke {
 public:
  virtual ~StarSpoke() = default;
  StarPoint point{};
  double angle = 0.0;
  double centerX = 0.0, centerY = 0.0;
  double radiusX = 0.5, radiusY = 0.5;
  double endX = 0.0, endY = 0.0;
  double spokeMax = 0.0;
};

class StarItem {
 public:
  virtual ~StarItem() = default;
  std::vector<std::unique_ptr<StarSpoke>> spokes;  // in point order
  StarName name{};
  double cellX = -0.5, cellY = 0.5, cellWidth = 1.0, cellHeight = 1.0;
  double centerX = 0.0, centerY = 0.0, labelX = 0.0, labelY = 0.0;
  double radiusX = 0.5, radiusY = 0.5;
  double sum = 0.0;
};

class StarList {
 public:
  std::vector<std::unique_ptr<StarItem>> items;  // in series order
  double cellWidth = 1.0, cellHeight = 1.0;
  // The longest star's spoke count; kept wide, since point counts are.
  int32_t spokeCount = 0;
  std::unique_ptr<StarItem> key;  // null when it could not be made
};

// StarContext flags.
constexpr uint8_t kStarSpokePass = 0x01, kStarLabelPass = 0x02, kStarSymbolPass = 0x04, kStarHitPass = 0x08,
                  kStarColorMap = 0x10, kStarFrames = 0x20, kStarShowKey = 0x40;
struct StarContext {
  RendererFrame* frame;  // document, data, curve, curve object, side, pools
  uint8_t flags;
  ColorMap colorMap;
  CTextBlock* label;
  StarList* list;
};

using StarNameFn = int32_t (*)(StarName* name, void* context);
using StarPointFn = int32_t (*)(StarPoint* point, void* context);

// Renderer of kind 19.
void DrawStarCurve(HGLOBAL context, int side);

// Once per visible series of the star values: the last callback result (1
// when nothing was delivered; 0 when a callback stopped it or on abort), or
// the count without a callback.
int32_t ForEachStarName(ChartDoc* doc, HGLOBAL curveData, int side, StarNameFn callback, void* context);
// Once per delivered point of the series (-1 all); the same results.
int32_t ForEachStarPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, StarPointFn callback, void* context);

// The index of the new item or spoke, -1 after "Insufficient memory".
int StarListAddItem(const StarName& name, StarList* list);
int StarAddSpoke(const StarPoint& point, StarItem* item);
// The callbacks that fill the list (the context is a StarContext; the
// point callback's is the StarItem being filled).
int32_t AddStarOfSeries(StarName* name, void* starContext);
int32_t AddSpokeOfPoint(StarPoint* point, void* starItem);

// The grid of cells over the plot square, W and H the graph's page size.
void LayoutStars(const StarContext& context, StarList* list);
void PlaceStarInCell(const StarContext& context, double x, double y, double width, double height, StarItem* item);
// Angles, lengths and ends of every spoke, and the key's; 0 when no star has
// spokes or memory runs out.
int ComputeStarSpokes(StarList* list);
// A list with its key ("Star Key"), or without one when that fails.
void InitStarList(StarList* list);
void FreeStarList(StarList* list);

// One star; 0 stops the renderer (abort, a failed spoke).
int DrawStar(HDC dc, StarContext* context, StarItem* item);
int DrawStarSpoke(HDC dc, StarContext* context, StarSpoke* spoke);
// The anchor codes of a spoke's label at its end, by its direction on a page
// of that size: a component under half a device unit counts as none.
void StarSpokeAnchor(const StarSpoke& spoke, double pageWidth, double pageHeight, int* h, int* v);
