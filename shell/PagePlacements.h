// New objects placed on the current page of a chart window: a frame from a
// dragged rectangle, lines, arcs and polygons from tracked device points,
// the page's backdrop, and a picture from a metafile.
#pragma once

#include <cstdint>

#include "win/gdi.h"

class ChartDoc;

// A frame over the device rectangle, drawn at once; the object or 0.
HGLOBAL InsertFrameObject(HWND chart_window, const RECT& device_rect);
// A line (tool 365) or arrow (any other tool) from the band's left-top to
// its right-bottom, the first end, where an arrow has its head.
HGLOBAL InsertLineObject(HWND chart_window, int tool, const RECT& device_band);
// An arc-family object of the shape: points 0 and 1 the bounding box, for
// an arc or wedge (shapes 0, 1) points 2 and 3 the start and end radials.
HGLOBAL InsertArcObject(HWND chart_window, const POINT* device_points, int shape);
// A polygon-family object of the shape (0 Bezier, 1 polyline, 2 polygon).
HGLOBAL InsertPolygonObject(HWND chart_window, const POINT* device_points, int count, int shape);
// A line's view from its two end points in device pixels, the first the
// one an arrow's head points at.
void SetLineViewFromTrack(ChartDoc* doc, HGLOBAL object, const POINT track[2]);
// A polygon's points (at most 16) and view from device points.
void SetPolygonPoints(ChartDoc* doc, HGLOBAL object, const POINT* device_points, int count);
// The page's one backdrop: the page area filled blue, no outline.
HGLOBAL InsertBackdrop(HWND chart_window);
// A picture of the metafile, whose own frame is `frame` in units of
// `units_per_inch`, sized to it in twips and centred in the window; the
// object owns the metafile from here on. Source 'c' is the clipboard, which
// keeps no file name.
HGLOBAL InsertPictureObject(ChartDoc* doc, char source, const char* file_name, const RECT& frame, HMETAFILE metafile,
                            int units_per_inch, bool show);
