// The drawers of lines and arrows, arcs and their family, polylines,
// polygons and Bezier curves, in page twips.
#pragma once

#include <cstdint>

#include "win/gdi.h"

class ChartDoc;

void DrawArrowObject(ChartDoc* doc, HGLOBAL object);
void DrawArcObject(ChartDoc* doc, HGLOBAL object);
void DrawPolygonObject(ChartDoc* doc, HGLOBAL object);

// A line from the tail to the tip, or with a head size a shaft and head
// filled as one 7-point polygon; also drawn by the vector renderers.
void DrawArrow(int tipX, int tipY, int tailX, int tailY, int shaftWidth, int headSize);

// Points of the cubic through four control points at n even steps, the
// first and last being the end points.
void EvaluateBezier(const POINT control[4], POINT* out, int n);
void BezierCoefficients(const int32_t p[4], int32_t* cubic, int32_t* quadratic, int32_t* linear);
// The ceiling above 0.5, else the floor.
int RoundCoordinate(double x);

// Fills the drawing-object slots of the page drawing.
void RegisterDrawingObjects();
