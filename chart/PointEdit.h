// Editing the data points of one curve (the Explore Data tool): the one
// global edit state, the values of a point as the editor reads them, the
// graph's axes held while points are mapped, the search for the point
// nearest the pointer, the drag along the axis that carries a point's value,
// and the two XOR marks (the cross-hair on the current point and the rubber
// band to its neighbours). The windows, entry bar and keys are the shell's.
#pragma once

#include <cstdint>

#include "gfx/View.h"
#include "win/base.h"

class ChartDoc;
class Worksheet;

constexpr int kPointTextChars = 40;  // 39 characters and the NUL
constexpr int kMaxBandCommands = 256;
constexpr int kMaxBandPoints = 256;

// Rubber-band commands.
enum : uint8_t {
  kBandPoint = 1,     // the next point joins the figure
  kBandPointToo = 2,  // the same
  kBandClose = 3,     // the figure's first point again
  kBandPolyline = 4,  // the gathered points as a polyline
  kBandPolygon = 5,   // ... as a polygon
  kBandPie = 6,       // box, start and end: the next four points
  kBandEllipse = 7,   // box: the next two points
};

struct PointEditState {
  int32_t pointStep;
  char categoryText[kPointTextChars];
  char seriesText[kPointTextChars];
  POINT mark;        // page units
  POINT markOrigin;  // the mark at the last refresh
  POINT base;        // the point's projection with its dragged coordinate 0
  double worldX, worldY;
  ViewTransform savedView;
  int32_t currentPoint;
  int16_t currentSeries;
  uint8_t crossHairShown;
  uint8_t bandShown;  // a drag is in progress
  double editedValue;
  int16_t dragMode;
  int16_t bandCommandCount, bandPointCount;
  uint8_t commands[kMaxBandCommands];
  uint8_t fixedFlags[kMaxBandPoints];  // 1: the point stays put while dragged
  POINT points[kMaxBandPoints];
  HWND chartWindow;
  Worksheet* sheet;
  int16_t side;
  int16_t elementKind;
  HGLOBAL context;
  HGLOBAL graph;
  HGLOBAL curveData;  // the CurveData of the side
  HGLOBAL curve;
};

// The state's block and its pointer, locked for the state's whole life;
// both null when no point is being edited.
HGLOBAL& PointEditHandle();
PointEditState*& PointEditPointer();
inline PointEditState* AppPointEdit() { return PointEditPointer(); }

// Curve kinds whose points can be edited (pies, box-whisker, hi-lo-close,
// tables, linked scatter, stars and column errors cannot).
bool IsEditableCurveKind(int kind);
// The first selected object when it is a graph part, a part that is not a
// curve replaced by its graph's first curve; 1 when that is a curve whose
// source side is of an editable kind (a curve without kind data passes).
int FindEditableCurve(ChartDoc* doc, HGLOBAL* curve);

// The values of (point, series) as the editor takes them: stacked sums,
// percentages, the point or series index where a role is missing; each
// index is lowered to the last its role has. 0 without a state or for a
// negative index; the outputs are 0.0 then.
int GetEditPointXYZ(const PointEditState* state, int32_t point, int series, double* x, double* y, double* z);
// The edited element's key; without a state -1, -1, -1 and side 0.
void GetEditPointKey(const PointEditState* state, int* elementKind, int* series, int32_t* point, int* side);

// Locks the edited graph's axes for the curve (they nest); every lock is
// undone by one unlock, the last one giving the axes back.
void LockEditAxes(PointEditState* state);
void UnlockEditAxes();
// Open locks (for the drag, which keeps one until it ends).
int EditAxesLockDepth();

// Recomputes the current point's mark, origin, base and world point, its
// category and series texts and PointEditCell, under the state's axes and
// view; a point that cannot be read leaves them as they were.
void RefreshEditPoint(PointEditState* state);

// Which point of the curve projects nearest to the page point (the sum of
// the x and y distances; the first of equals), under the state's axes and
// view; false when no point can be read.
bool NearestEditPoint(PointEditState* state, POINT page, int16_t* series, int32_t* point);
// Where the page point puts the current point along its drag axis: the new
// mark and the data value under it. False when the axis has no length on
// the page or the value cannot be had (off the axis' domain, not finite).
bool DragTarget(PointEditState* state, POINT page, POINT* mark, double* value);

// The marks, in XOR on the page mapping of the DC; a second call erases.
void DrawPointCrossHair(HDC dc, const PointEditState* state);
void DrawPointEditBand(HDC dc, const PointEditState* state);
// Both marks, as far as shown, on a DC of the edited drawing window.
void TogglePointEditMarks(PointEditState* state);
