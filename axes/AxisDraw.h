// Straight axes of rectangular, 3-D and depth graphs: where each axis line
// stands in the plot cube and which way its ticks point, then its line, tick
// marks, tick labels and grid lines.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"
#include "axes/AxisMap.h"
#include "axes/AxisTicks.h"
#include "gfx/StylePools.h"
#include "win/base.h"

struct TickLabelSource;

// What an axis is drawn from besides its record.
struct AxisDrawData {
  HGLOBAL object = nullptr;  // the axis object: hit points and label texts
  const GraphRecord* graph = nullptr;
  const CurveMapping* curve = nullptr;  // the graph's first curve with the axis's clip window, or null
  const StylePools* pools = nullptr;
  HGLOBAL* numberFormats = nullptr;         // the document's list; date label formats join it
  const TickLabelSource* labels = nullptr;  // category label texts, or null
  int16_t depth = 0;                        // the first curve's depth word
};

// The X-Y-Z graph types, whose X and Y axes stand in 3-D.
bool IsXYZGraphType(int graph_type);

void DrawXAxis(const AxisDrawData& d, AxisRecord* axis, bool is3D);
void DrawYAxis(const AxisDrawData& d, AxisRecord* axis, bool is3D);
void DrawZAxis(const AxisDrawData& d, AxisRecord* axis);

// The polar and Smith axes: each draws the axis of its role entry, if any;
// `xyz` is true for the X-Y-Z graph types.
void DrawPolarRadiusAxis(int xyz, const AxisDrawData& d);
void DrawPolarAngleAxis(int xyz, const AxisDrawData& d);
void DrawSmithResistanceAxis(int xyz, const AxisDrawData& d);
void DrawSmithReactanceAxis(int xyz, const AxisDrawData& d);
void DrawAxisSubtype3(const AxisDrawData& d, AxisRecord* axis);
void DrawAxisSubtype4(const AxisDrawData& d, AxisRecord* axis, int xyz);
void DrawAxisSubtype5(const AxisDrawData& d, AxisRecord* axis);
void DrawAxisSubtype6(const AxisDrawData& d, AxisRecord* axis);
// Sets the stroke-text scale k for the size and gives the world sizes of
// that length along x, y and z: k sy/sx, k and k sy/sz.
void GetGraphAxisScales(const ViewParams* view, int16_t size, double* x, double* y, double* z);

// One straight axis from origin O along A, its ticks along T.
void DrawAxis3D(const AxisDrawData& d, AxisRecord* axis, const double o[3], const double a[3], const double t[3],
                int flag3D);
// The axis's title, when it has one, at its middle, start or end, along or
// across the axis, flat or in the plane of the axis and its ticks so that it
// never reads mirrored; clear of the tick labels, which reach labels_reach
// device units out from the axis line.
void DrawAxisTitle(const AxisDrawData& d, AxisRecord* axis, const double o[3], const double a[3], const double t[3],
                   int flag3D, int32_t labels_reach);
// Where an axis title sits: in 3-D its placement (anchor, baseline, up
// directions), or flat at the projected anchor; and its anchor codes.
struct AxisTitlePlace {
  double placement[9] = {};
  int h = 71, v = 67;  // centred on the anchor
  bool flat = false;   // a 2-D block at the projected anchor, unturned
};
// Fills the title's place by role, orientation and position; the anchor
// (placement 0-2) is set by the caller, s and c are the projected anchor and
// world origin, h the world text unit of the title's font.
void PlaceAxisTitle(const AxisRecord* axis, const double t[3], int flag3D, const POINT& s, const POINT& c, double h,
                    AxisTitlePlace* p);
// The major and minor grid lines of the axis from the base point by the vector.
void DrawAxisGridLines(const AxisDrawData& d, AxisRecord* axis, const double base[3], const double vector[3]);
// The grid lines of an X or Y axis of a graph with depth, on its back walls.
void DrawDepthGridLines(const AxisDrawData& d, AxisRecord* axis);
// True when the plane of u and w faces away from the viewer.
bool IsFacingViewer(const double u[3], const double w[3]);

// The ticks and labels of one axis; geometry is O, A, T. Answers how far
// the labels drawn reach out from the axis line, in device units.
int32_t AxisTickLabelPass(const AxisDrawData& d, AxisRecord* axis, const double geometry[9], double major_fraction,
                          double minor_fraction, int flag3D, TickEnumerator major, TickEnumerator minor);
// Where the labels of the axis sit: placement (origin, baseline, up), the
// anchors and the 2-D angle in tenths of a degree.
void PlaceTickLabels(const AxisRecord* axis, const double geometry[9], int flag3D, double placement[9],
                     int16_t* h_anchor, int16_t* v_anchor, int16_t* angle);
