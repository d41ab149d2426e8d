// What the drawing layer calls of page objects' frames and hit points: the
// hit point at a point of the object's own coordinates, the eight handles of
// its unit frame, and framed and filled rectangles and quadrilaterals.
#pragma once

#include <cstdint>

#include "win/base.h"

class ChartDoc;
struct StyleAttrs;

// A hit record at a point of the object's own coordinates, projected through
// the current view; none while rendering into a bitmap or capturing a scene.
void AddHitPoint(HGLOBAL object, double x, double y, double z, int kind, int subKind, int flag, int word,
                 int series, int32_t point);
void AddFrameHandles(HGLOBAL object, int subKind);
// The eight handles of a rectangle: corners kind 3, middles of the edges at
// y1 and y2 kind 2, at x1 and x2 kind 1; top-left first, clockwise.
void AddRectHandles(HGLOBAL object, int subKind, double x1, double y1, double x2, double y2);
// The view transform an object is drawn through, from its placement.
void SetObjectViewTransform(HGLOBAL object);
// A filled and outlined rectangle in object coordinates: a page rectangle
// while the view is flat and unturned, a projected quadrilateral otherwise.
void DrawFrameRect(ChartDoc* doc, const StyleAttrs* attrs, double x1, double y1, double x2, double y2);
// Four corners in object coordinates, filled and outlined.
void FillQuad3D(ChartDoc* doc, const StyleAttrs* attrs, const double corners[4][3]);
