// The frame a graph draws before its axes and curves, by graph type: the
// plot rectangle, the disc of polar and Smith charts, the floor and walls of
// 3-D graphs (or a lit slab when bevelled), the panels of linked scatter
// matrices and the faces of quadrant charts; each records the hit points by
// which the graph is selected and resized.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"
#include "gfx/SceneList.h"
#include "gfx/StylePools.h"
#include "win/base.h"

class ChartDoc;

// What a frame is drawn from: the graph object and its record, the graph's
// first curve, and which of the current axes have visible objects.
struct GraphFrameData {
  ChartDoc* doc = nullptr;
  HGLOBAL object = nullptr;
  const GraphRecord* graph = nullptr;
  const CurveRecord* curve = nullptr;
  const StylePools* pools = nullptr;
  uint16_t visibleAxes = 0;  // bit i: current axis i is shown
};

// The Smith chart's angle-scale ring and unit circle: bit 2 of the graph's
// attribute flags.
constexpr uint16_t kSmithRings = 0x0004;

void DrawGraphFrame2D(const GraphFrameData& data);
void DrawGraphFramePolar(const GraphFrameData& data);
void DrawGraphFrameSmith(const GraphFrameData& data);
void DrawGraphFrameBox(const GraphFrameData& data);
void DrawGraphFramePanels(const GraphFrameData& data);
void DrawGraphFrameFaces(const GraphFrameData& data);
void DrawGraphFrameDepth(const GraphFrameData& data);
// The frame routine of a graph type; null for type 9 and types outside 1-13.
using GraphFrameRoutine = void (*)(const GraphFrameData& data);
GraphFrameRoutine GraphFrameRoutineOf(int graph_type);

// The lit slab of a bevelled 3-D frame between the front and back planes,
// built into the scene and rendered; 0 when the scene ran out of memory.
int DrawGraphFrameSlab(SceneList* scene, const GraphFrameData& data, double front_z, double back_z);
// Eight hit points of code 12 on the circle of radius r about the origin.
void AddCircleHandles(HGLOBAL object, double cx, double cy, double z, double r);
