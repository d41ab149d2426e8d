// The surface renderer (surfaces, regression surfaces, and the surface under
// or over 3-D contours): the grid drawn cell by cell from its far corner to
// its near one, so that nearer cells cover farther ones without sorting.
#pragma once

#include <cstdint>

#include "chart/CurveData.h"
#include "curves/SurfaceGrid.h"
#include "gfx/ColorMap.h"
#include "gfx/StylePools.h"

class CTextBlock;

// SurfaceContext flags.
constexpr uint16_t kSurfShading = 0x0001, kSurfUnderOver = 0x0002, kSurfXLinesOff = 0x0010, kSurfYLinesOff = 0x0020,
                   kSurfAnchors = 0x0040, kSurfResiduals = 0x0080, kSurfSidewalls = 0x0100, kSurfXAlternate = 0x0200,
                   kSurfYAlternate = 0x0400, kSurfXCut = 0x0800, kSurfYCut = 0x1000, kSurfClampZ = 0x2000;
// SurfaceContext steps.
constexpr uint8_t kSurfStepAnchors = 0x02, kSurfStepResiduals = 0x04, kSurfStepSidewalls = 0x08, kSurfStepLabels = 0x10,
                  kSurfStepHits = 0x20, kSurfAllSteps = 0x3F;

struct SurfaceContext {
  ChartDoc* doc;
  CurveData* data;
  CurveRecord* curve;
  HGLOBAL curveObject;
  int16_t side;
  ColorMap colorMap;
  uint16_t flags;
  uint8_t steps;
  int16_t baseOrientation;
  CTextBlock* label;
  int32_t pointHitStep;
  int16_t seriesHitStep;
  double floorValue;
  int32_t cellCounter;
  StylePools pools;
  CurveMapping mapping;
  ColorMapBrushes* brushes;  // the band colours' brushes while a surface draws
  // The last cell's far corners (1 and 3) as mapped: a walk along a row
  // pair meets them again as the next cell's near ones.
  struct MappedCorner {
    int16_t series;
    int32_t point;
    double x, y, z;
    double world[3];
  } mapped[2];
  // The last drawn cell's far corners as projected, clamped world point and
  // device point: the next cell's near corners when the points are the same.
  struct ProjectedCorner {
    bool valid;
    double world[3];
    POINT device;
  } projected[2];
};

void DrawSurface(HGLOBAL context, int side);
// The cell callback: 1 goes on, 0 stops the walk.
int32_t DrawSurfaceCell(SurfaceCell* cell, void* context);
