// The line family's toolbox: the contexts and point callbacks with which the
// line, regression and paired renderers (and others, with a hand-built
// point) draw areas, segments with optional smoothing, anchor lines, data
// symbols, data labels and legend entries.
#pragma once

#include <cstdint>

#include "curves/RendererFrame.h"
#include "axes/AxisMap.h"
#include "gfx/View.h"

class CTextBlock;

// Pass flags.
constexpr uint8_t kPassShading = 0x01;  // colour-map shading in this pass
constexpr uint8_t kPassClosed = 0x02;   // closed outline
constexpr uint8_t kPassHits = 0x04;     // add hit records
constexpr uint8_t kPass3D = 0x08;       // the graph is 3-D

// Point connections: the low four bits of the curve's line-mode byte.
enum PointConnection : int16_t {
  kConnectNone = 0,
  kConnectStraight = 1,
  kConnectDoublePolynomial = 2,
  kConnectPolynomial = 3,
  kConnectSmoothed = 4
};
constexpr uint8_t kLineModeClosed = 0x80;

// A smoothed piece holds at most this many points.
constexpr int kSmoothPiecePoints = 50;
// The stroke pass adds its points to the path in blocks of this many.
constexpr int kPendingPathPoints = 256;

// A point handled by a pass: its record, world and device points, and the
// device point of its base on the fill plane.
struct PassPoint {
  CurvePoint point;
  double world[3];
  POINT device;
  POINT base;
};

// The last up to four points, for smoothing.
struct SmoothingWindow {
  int16_t count;
  int16_t steps;
  POINT points[4];
  POINT bases[4];
  double values[4];
  bool active;
  bool started;  // the first piece was drawn
};

struct LineCurveContext {
  RendererFrame* frame;  // document, data, curve, curve object, side, colour map
  int16_t elementKind;   // 0 for data points
  int32_t counter;       // points this pass has handled
  int32_t seriesPoints;  // points of the current series
  uint8_t passFlags;
  int16_t connection;
  int32_t hitStep;
  PassPoint first, previous;
  double fillBaseValue;
  int32_t subPathPoints;  // points of the area's current sub-path
  SmoothingWindow window;
  int32_t nextHit;  // the stroke pass's next counter with a hit record
  // The stroke pass's mapping and projection, set at a series' first point
  // when the graph and the view allow the plain ones.
  bool plainMap;
  PlainPointMap plain;
  FlatProjection flat;
  int32_t pendingCount;  // points of the stroke pass not yet in the path
  POINT pending[kPendingPathPoints];
  // Under the plain mapping the pending points' values, mapped a block at a
  // time: a tight loop over them overlaps the points' divisions.
  double pendingX[kPendingPathPoints], pendingY[kPendingPathPoints];
};

struct DataLabelContext {
  RendererFrame* frame;
  int16_t elementKind;
  int32_t increment;
  uint16_t flags;  // kLabelAtZ
  CTextBlock* block;
  double total;    // for percentages; 0 none
};
constexpr uint16_t kLabelAtZ = 0x0001;

// Fills the first group of the context for one pass over a series.
void StartLinePass(LineCurveContext* c, uint8_t passFlags, int32_t seriesPoints);

// Point callbacks (CurvePoint, context): 1 goes on, 0 stops the pass.
int32_t FillAreaPoint(CurvePoint* point, void* lineContext);
int32_t StrokeLinePoint(CurvePoint* point, void* lineContext);
int32_t DrawAnchorLines(CurvePoint* point, void* lineContext);
int32_t DrawPointSymbol(CurvePoint* point, void* lineContext);
int32_t DrawDataLabel(CurvePoint* point, void* labelContext);
// The anchors of a label byte's position above, below, left or right of its
// point; any other position centres the label on it.
void LabelPositionAnchors(uint8_t labelByte, int* h, int* v);
// The residual pass of regression curves: fitted point to measured value.
int32_t DrawResidualPoint(CurvePoint* point, void* lineContext);
// Series callback: the series' legend entry, or the colour map's bands once.
int32_t AddSeriesLegendEntry(CurveSeries* series, void* lineContext);

void DrawSmoothedRun(int steps, const POINT* points, const double* values, LineCurveContext* c);
void FillSmoothedStrip(LineCurveContext* c, const POINT* points, const POINT* bases, const double* values, int steps);

// Shared by the callbacks. A point's base is mapped only on request (the
// areas need it); until then it is (0, 0).
void MapPassPoint(const LineCurveContext& c, const CurvePoint& point, PassPoint* out);
void MapPassBase(const LineCurveContext& c, PassPoint* point);
bool PointInPlot(const LineCurveContext& c, const double world[3]);
bool IsLastPoint(const LineCurveContext& c);
// The point's colour value, when shading and the point has one.
bool ShadingValue(const LineCurveContext& c, const CurvePoint& point, double* value);
// Decides smoothing and its steps for the series, and empties the window.
void StartSmoothing(LineCurveContext* c);
// Adds a point to the window: the pieces it completes are handed to `piece`
// (window, first index, quadratic or cubic).
using SmoothPiece = void (*)(LineCurveContext* c, int s, bool cubic);
void PushSmoothingPoint(LineCurveContext* c, const PassPoint& p, double value, SmoothPiece piece);
// The piece's points from the window (device points or bases) and values.
void SmoothWindowPiece(const LineCurveContext& c, const POINT* window, int s, bool cubic, POINT* out);
void SmoothWindowValues(const LineCurveContext& c, int s, bool cubic, double* out);
// A symbol word's parts; false when it draws nothing.
bool SymbolOf(const ElementAttrs& attrs, SymbolClass* kind, int* shape, int* font);
// The attributes' line colour (the symbol colour).
COLORREF AttrsLineColor(const RendererFrame& f, const ElementAttrs& attrs);
