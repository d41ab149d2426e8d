// Pie curves: every visible series a pie in a square grid over the plot
// area, every point a slice by its share of the series' total, exploded,
// shadowed and labelled, flat on a 2-D graph and lit solids on a 3-D one.
// The routines that draw one pie serve the pie-bubbles too.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/SceneList.h"
#include "gfx/StylePools.h"
#include "win/base.h"

class ChartDoc;
class CTextBlock;
struct CurveData;
struct CurveRecord;

constexpr double kPieDegrees = 0.0174532927;  // degrees to radians
constexpr double kPieTurn = 6.28318537;       // a whole pie's sweep

// Pie context flags.
constexpr uint8_t kPieDraw = 0x01, kPieShadows = 0x02, kPieLabels = 0x04, kPieHits = 0x08, kPie3D = 0x10,
                  kPieBevel = 0x20, kPieApex = 0x40;
// Option bits of the curve's style-options byte.
constexpr uint8_t kPieOptionBevel = 0x08, kPieOptionApex = 0x10;

constexpr int kPieTextChars = 128;

struct PieSeriesRecord {
  int16_t series;
  int16_t ordinal;
  uint8_t flags;  // bit 0 legend label found
  char legendText[kPieTextChars + 1];
};

constexpr int16_t kPieValueRead = 0x01, kPieLabelFound = 0x08;
struct PiePointRecord {
  int32_t point;
  int32_t ordinal;
  int16_t series;
  int16_t seriesOrdinal;
  int16_t flags;
  double value;
  char labelText[kPieTextChars + 1];
};

struct PiePoint {
  PiePointRecord record;
  double start, sweep, cx, cy, cz, rx, ry, thickness, shadow;
};

struct PieSeries {
  PieSeriesRecord record;
  double cx, cy, cz, rx, ry, thickness, start, total;
  std::vector<PiePoint> points;
  bool incomplete;  // the collection stopped (abort, memory)
};

struct PieContext {
  ChartDoc* doc;
  CurveData* data;
  CurveRecord* curve;
  HGLOBAL curveObject;
  int16_t side;
  uint8_t flags;
  CTextBlock* label;
  std::vector<PieSeries>* series;
  SceneList* scene;
  StylePools pools;
};

// The lights of pies and pie-bubbles.
extern const SceneLight kPieLight;

// Renderer of kind 3.
void DrawPieCurve(HGLOBAL context, int side);

using PieSeriesFn = int (*)(PieSeriesRecord* series, void* context);
using PiePointFn = int (*)(PiePointRecord* point, void* context);
// Every visible series of the Slice Values; 0 when the callback stops, on an
// abort, or without roles. `curveData` is the curve's kind-data handle.
int IteratePieSeries(ChartDoc* doc, HGLOBAL curveData, int side, PieSeriesFn callback, void* context);
// Every point to draw of the series (-1 all); without a callback their count.
int32_t IterateSeriesPoints(ChartDoc* doc, HGLOBAL curveData, int side, int series, PiePointFn callback, void* context);
// Appends; the position, -1 after "Insufficient memory".
int AddPieSeries(const PieSeriesRecord& record, std::vector<PieSeries>* list);
int AddPiePoint(const PiePointRecord& record, PieSeries* series);
// The collector that IterateSeriesPoints fills a PieSeries with.
int CollectPiePoint(PiePointRecord* point, void* series);

// Lays out and draws one pie; 0 stops the curve.
int DrawPie(HDC dc, PieContext* context, PieSeries* series);
int DrawPieSlice(HDC dc, PieContext* context, double total, PiePoint* point);
// The legend entries of a pie's labelled slices.
void AddPieLegend(const PieContext& context, const PieSeries& series);
// Radius factors that keep a circle round on the page, from the graph view.
void ViewAspect(const CurveData* data, double* fx, double* fy);
