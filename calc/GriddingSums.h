// The weighted sums of inverse-distance gridding at one node, shared by the
// point-by-point search and the far-field summation.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The points in scan order (tables, rows, columns).
struct GridPoints {
  std::vector<double> x, y, z;
  size_t Count() const { return z.size(); }
};

// What every node's sum needs.
struct Weighting {
  double exponent;  // of the squared distance
  bool limitX, limitY, limitRadius, normalize;
  double xLimit, yLimit, radius2, sx, sy;
};

inline double Weight(double d2, double e) {
  if (e == 1) return 1 / d2;
  if (e == 2) return 1 / (d2 * d2);
  return e == 0 ? 1.0 : 1 / std::pow(d2, e);
}

// The sums of one node. A point on the node, or so close that its weight
// leaves the doubles, is a hit: the first hit in scan order gives the value.
struct NodeSums {
  double s = 0, sum = 0;
  size_t hit = SIZE_MAX;
  // False for a hit.
  bool Add(const Weighting& w, double dx, double dy, double z, size_t k) {
    if ((w.limitX && std::fabs(dx) > w.xLimit) || (w.limitY && std::fabs(dy) > w.yLimit)) return true;
    double d2 = dx * dx + dy * dy;
    if (d2 != 0) {
      if (w.limitRadius && d2 > w.radius2) return true;
      if (w.normalize) {
        dx *= w.sx;
        dy *= w.sy;
        d2 = dx * dx + dy * dy;
      }
      const double weight = Weight(d2, w.exponent);
      if (std::isfinite(weight)) {
        s += weight * z;
        sum += weight;
        return true;
      }
    }
    hit = std::min(hit, k);
    return false;
  }
  double Value(const GridPoints& p) const {
    if (hit != SIZE_MAX) return p.z[hit];
    return sum != 0 ? s / sum : 0.0;
  }
};

// The grid's nodes: x_i = x0 + i * hx, y_j = y0 + j * hy.
struct GridNodes {
  double x0, hx, y0, hy;
  int32_t nx, ny;
  double X(int32_t i) const { return x0 + i * hx; }
  double Y(int32_t j) const { return y0 + j * hy; }
};
