// The span generator: the pixels whose centres lie inside a shape, so that
// right and bottom edges are exclusive. Rows outside `clip` are not produced.
#pragma once

#include <vector>

#include "win/gdi/Region.h"

namespace win::gdi {

std::vector<Span> PolygonSpans(const POINT* points, const int* counts, int polygons, int fill_mode,
                               const RECT& clip);
std::vector<Span> EllipseSpans(const RECT& box, const RECT& clip);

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

// The pixels of `shape` with a 4-neighbour outside it.
Region Boundary(const Region& shape);

}  // namespace win::gdi
