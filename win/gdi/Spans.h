// The span generator: the pixels whose centres lie inside a shape, so that
// right and bottom edges are exclusive. Nothing outside `clip` is produced.
//
// Every generator here gives its spans in order: rows top to bottom, within
// a row left to right, never overlapping, never empty. Painting code relies on
// that order to combine a fill with its outline row by row (SpanRows.h).
#pragma once

#include <vector>

#include "win/gdi/Region.h"

namespace win::gdi {

// Polygons (ALTERNATE or WINDING) scanned with exact integer edges and an
// active edge table, one row at a time; an axis-aligned rectangle is its box.
// The second form appends to `out`, so a caller filling many shapes can keep
// one buffer and the generator does no heap work of its own once warm.
std::vector<Span> PolygonSpans(const POINT* points, const int* counts, int polygons, int fill_mode,
                               const RECT& clip);
void PolygonSpans(const POINT* points, const int* counts, int polygons, int fill_mode, const RECT& clip,
                  std::vector<Span>* out);
// The box's rows inside the clip, appended to `out`.
void RectSpans(const RECT& r, const RECT& clip, std::vector<Span>* out);
std::vector<Span> EllipseSpans(const RECT& box, const RECT& clip);
void EllipseSpans(const RECT& box, const RECT& clip, std::vector<Span>* out);

// The curved shapes: the whole ellipse, or the part of it an arc sweeps,
// closed by nothing (an arc), by the chord between its ends, or by the two
// radii (a pie).
enum class Curve { Ellipse, Arc, Chord, Pie };

// The part of the ellipse of `kind` (Arc and Pie cover the sweep, Chord the
// side of the chord the arc is on); start and end are radial points, the
// sweep runs counter-clockwise on the device.
std::vector<Span> SectorSpans(const RECT& box, POINT start, POINT end, Curve kind, const RECT& clip);
std::vector<Span> RoundRectSpans(const RECT& box, int cw, int ch, const RECT& clip);

// Angles (radians, counter-clockwise on the device) of the radial points.
void SweepAngles(const RECT& box, POINT start, POINT end, double* a0, double* a1);

}  // namespace win::gdi
