// The steps every curve renderer shares: the side's data snapshot locked for
// the whole drawing, the plot volume added to the extents, the status text,
// the colour map's palette entries, the walk over the series with the
// plot-area clip around a renderer's passes, and the clean-up that runs
// after an abort as well.
#pragma once

#include <cstdint>

#include "axes/AxisMap.h"
#include "base/Abort.h"
#include "chart/CurveData.h"
#include "curves/CurvePoints.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/ColorMap.h"
#include "gfx/StylePools.h"

// What a renderer keeps while it draws one side.
struct RendererFrame {
  ChartDoc* doc;
  HGLOBAL curveObject;  // owner of the hit records
  HGLOBAL dataHandle;
  CurveData* data;      // locked from Begin to End
  GraphRecord* graph;
  CurveRecord* curve;
  int16_t side;
  CurveMapping mapping;  // graph, curve and the plot bounds in world units
  StylePools pools;
  ColorMap colorMap;     // the graph's, for shading
  bool is3D;             // the graph is 3-D and the renderer draws in 3-D
  bool shading;          // colour-map shading on
  bool paletteSwitchedOff;
  int16_t previousSuppressed;
  int32_t seriesCount;   // every series of the side, hidden ones included
};

// Frame options.
constexpr int kFrameFlat = 0x01;      // draws in two dimensions only
constexpr int kFrameNoStatus = 0x02;  // shows no status text
constexpr int kFrameNoColorMap = 0x04;

// Counts the side's series; the layout's series iterator without callback.
using SeriesCounter = int32_t (*)(const CurveData* data, int includeHidden, SeriesCallback callback, void* context);

// Takes the side's data, adds the plot volume to the extents, shows the
// status and reserves the colour map's palette entries. False (nothing to
// draw and nothing to end) when the side has no data.
bool BeginRendererFrame(HGLOBAL context, int side, int options, SeriesCounter counter, RendererFrame* frame);
// Restores the palette use, releases the data and shows the idle text.
void EndRendererFrame(RendererFrame* frame);

// The effective attributes of one element of the side.
void FrameElementAttrs(const RendererFrame& frame, int part, int series, int32_t point, ElementAttrs* out);
bool ElementAttrsHidden(const ElementAttrs& attrs);
// Makes the attribute block current with the document's styles.
void FrameApplyAttrs(RendererFrame& frame, const StyleAttrs& attrs);

// A world point inside the plot bounds (each coordinate inclusive).
bool FramePointInPlot(const RendererFrame& frame, double wx, double wy, double wz);
bool FramePointInPlot2D(const RendererFrame& frame, double wx, double wy);
// The world point of data values and its device point.
void FrameMapPoint(const RendererFrame& frame, double x, double y, double z, double world[3], POINT* device);
int16_t FrameDataPointDepth(const RendererFrame& frame, double x, double y, double z);

// One pass over a series' points.
struct FramePass {
  PointCallback callback;
  bool afterClip;           // runs once the plot-area clip has ended (symbols, labels)
  void* context = nullptr;  // the callback's own; null: the walk's
};

// How the series are walked and what each visible one draws.
struct FrameSeriesWalk {
  PointWalk points;
  const FramePass* passes;
  int passCount;
  bool lastToFirst;
  // Before each pass, after the series' attributes were made current: the
  // renderer resets its counters and may skip the pass (false).
  bool (*beginPass)(void* context, int pass, int16_t series, const ElementAttrs& attrs, int32_t seriesPoints);
  void* context;
};

// Every visible series through its passes, the plot-area clip around the
// passes before `afterClip` ones. 0 when the user aborted, else 1.
int WalkFrameSeries(RendererFrame& frame, const FrameSeriesWalk& walk);

// Stops a callback: a missing record or context, or an abort polled at
// ordinals that are multiples of 100. Inline, as every point asks.
constexpr int kCallbackPollPoints = 100;
inline bool CallbackShouldStop(const CurvePoint* point, const void* context) {
  if (!point || !context) return true;
  return point->ordinal % kCallbackPollPoints == 0 && CheckUserAbort();
}
