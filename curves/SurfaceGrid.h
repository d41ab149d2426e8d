// Surface grids: series run along y, points along x, and each node (s, p)
// holds a z value. Surfaces and regression surfaces share one X row and one Y
// value per series (the plain layout); parametric surfaces hold X, Y and Z
// as full grids (the matrix layout). The point and cell walks over a grid,
// its size and extents, and the node reads the surface renderers use.
#pragma once

#include <cstdint>

#include "chart/CurveData.h"
#include "curves/CurvePoints.h"
#include "axes/AxisMap.h"

class ChartDoc;

// SurfacePoint flags; the colour bit is the line layout's.
constexpr uint8_t kNodeFromX = 0x01, kNodeFromY = 0x02, kNodeFromZ = 0x04, kNodeColorValid = 0x08,
                  kNodeLabelValid = 0x10, kNodeInputZValid = 0x20;
// SurfaceCell edge flags: the cell lies in the first or last series pair,
// the first or last point pair visited.
constexpr uint16_t kCellFirstSeries = 0x01, kCellLastSeries = 0x02, kCellFirstPoint = 0x04, kCellLastPoint = 0x08;

struct SurfacePoint {
  int32_t pointIndex;
  int16_t seriesIndex;
  uint8_t flags;
  double x, y, z;
  double colorValue;
  double inputZ;
  char labelText[kCurveTextChars + 1];
};

// Corner 0 is (s0, p0), 1 (s0, p1), 2 (s1, p0), 3 (s1, p1); around the cell
// they run 1, 0, 2, 3.
struct SurfaceCell {
  SurfacePoint corners[4];
  uint16_t edgeFlags;
};

using SurfacePointCallback = int32_t (*)(SurfacePoint* point, void* context);
using SurfaceCellCallback = int32_t (*)(SurfaceCell* cell, void* context);

// 1 with the counts; 0 (outputs 0) on abort or without a role list.
int GetSurfaceGridSize(ChartDoc* doc, HGLOBAL curveData, int side, int matrix, int32_t* points, int16_t* series);
// Without a callback the number of nodes (or cells) that would be delivered;
// else the last callback result; 0 on abort, a stopping callback or no role
// list (and, for cells, no memory).
int32_t ForEachSurfacePoint(ChartDoc* doc, HGLOBAL curveData, int side, int reversePoints, int reverseSeries,
                            int matrix, SurfacePointCallback callback, void* context);
int32_t ForEachSurfaceCell(ChartDoc* doc, HGLOBAL curveData, int side, int reversePoints, int reverseSeries, int matrix,
                           SurfaceCellCallback callback, void* context);
// ForEachSurfaceCell for a callback that shows no label: without `labels`
// the corners come without their label texts.
int32_t WalkSurfaceCells(ChartDoc* doc, HGLOBAL curveData, int side, int reversePoints, int reverseSeries, int matrix,
                         bool labels, SurfaceCellCallback callback, void* context);

// The ranges of the delivered nodes (kinds 11, 34 and 33); each output may be
// null and starts at 0.0. The node count, 0 for none or abort.
int32_t GetSurfaceExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax, double* yMin,
                          double* yMax, double* zMin, double* zMax);
int32_t GetRegressionSurfaceExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax,
                                    double* yMin, double* yMax, double* zMin, double* zMax);
int32_t GetParametricSurfaceExtents(ChartDoc* doc, HGLOBAL curveData, int side, double* xMin, double* xMax,
                                    double* yMin, double* yMax, double* zMin, double* zMax);
int32_t AccumulateSurfaceExtents(SurfacePoint* point, void* context);
int32_t AccumulateRegressionSurfaceExtents(SurfacePoint* point, void* context);

// One node of the locked snapshot's grid (plain layout): 1, or 0 when it has
// no value. Without a colour-coding value the colour is the missing value.
int GetSurfaceGridPoint(CurveData* data, int32_t point, int16_t series, double* x, double* y, double* z, double* color);
// A grid's roles resolved once, for renderers that read many nodes of the
// snapshot (`matrix`: X and Y are full grids too). Null when the side has no
// roles or memory runs out; the counts are those of the grid.
struct SurfaceNodeReader;
SurfaceNodeReader* OpenSurfaceNodes(CurveData* data, bool matrix, int32_t* points, int16_t* series);
// As GetSurfaceGridPoint.
int ReadSurfaceNode(const SurfaceNodeReader* reader, int32_t point, int16_t series, double* x, double* y, double* z,
                    double* color);
void CloseSurfaceNodes(SurfaceNodeReader* reader);
// The projected depth of a node; 0 when it has no value.
int16_t SurfacePointDepth(CurveData* data, int32_t point, int16_t series);
// 1 when the projected quadrilateral (points 1 and 4, 2 and 3 its diagonals)
// turns positively, else 0.
int QuadOrientation(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3, double z3,
                    double x4, double y4, double z4);

// What the plot cube maps the snapshot's data through.
CurveMapping CurveMappingOf(const CurveData* data);

static_assert(kNodeColorValid == kPointColorValid);
