// Inverse-distance weighting of every point at every node of a grid in time
// that grows with points plus nodes, not their product: a quadtree over both
// (a fast multipole method independent of the kernel). Each box's points are
// summarised by their weights at a box of Chebyshev nodes, carried up the
// tree, turned into field values at the Chebyshev nodes of every well
// separated box, carried down and interpolated at the grid nodes; boxes next
// to each other are summed point by point, exactly as the plain search does,
// so that hits (a point on a node, or a weight leaving the doubles) are the
// same.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "calc/GriddingSums.h"

enum class FarFieldResult { kDone, kAborted, kUnsuited };

// Every node's value into `values` (node (i, j) at i * ny + j). `step` is
// called now and then with the nodes finished so far; false from it aborts.
// kUnsuited, with nothing computed, when the weights at the tree's
// distances would leave the doubles or the points and nodes span nothing:
// the caller then sums point by point. Limits on X, Y or the radius are not
// this method's: the weighting must have none, and exponents above 6 (of
// the distance) are left to the caller too. `leaf` forces the depth of the
// tree (2 and more; 0: the cheapest).
FarFieldResult FarFieldGrid(const GridPoints& points, const GridNodes& nodes, const Weighting& w,
                            const std::function<bool(int64_t done)>& step, std::vector<double>* values, int leaf = 0);
