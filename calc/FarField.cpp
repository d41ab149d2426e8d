#include "calc/FarField.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <new>

namespace {

// The deepest level, and the most memory the boxes' sums may take.
constexpr int kMaxLevel = 8;
constexpr double kMaxTreeBytes = 256.0 * 1024 * 1024;
// Two sums per box: of weight x z, and of the weights.
constexpr int kSums = 2;
constexpr double kPi = 3.14159265358979323846;
// What the compressed kernels may leave out of each weight, relative to the
// smallest weight between well separated boxes.
constexpr double kKernelTolerance = 1e-12;
// Two doubles to a vector register, so that two sums run side by side.
using Two = double __attribute__((vector_size(16)));

// The Chebyshev nodes of [-1, 1] and the Lagrange polynomials through them.
template <int kOrder>
struct Chebyshev {
  std::array<double, kOrder> node, weight;
  Chebyshev() {
    for (int k = 0; k < kOrder; ++k) {
      const double angle = kPi * (2 * k + 1) / (2 * kOrder);
      node[k] = std::cos(angle);
      weight[k] = (k % 2 ? -1 : 1) * std::sin(angle);  // barycentric
    }
  }
  // The polynomials' values at x in [-1, 1].
  void At(double x, double* out) const {
    double sum = 0;
    for (int k = 0; k < kOrder; ++k) {
      const double d = x - node[k];
      if (d == 0) {
        std::fill(out, out + kOrder, 0.0);
        out[k] = 1;
        return;
      }
      out[k] = weight[k] / d;
      sum += out[k];
    }
    const double scale = 1 / sum;
    for (int k = 0; k < kOrder; ++k) out[k] *= scale;
  }
};

// A child's nodes in its parent's coordinates: row a, column c holds the
// parent's polynomial a at the child's node c (the lower or upper half).
template <int kOrder>
using Transfer = std::array<double, kOrder * kOrder>;

template <int kOrder>
Transfer<kOrder> MakeTransfer(const Chebyshev<kOrder>& cheb, int half) {
  Transfer<kOrder> t{};
  double values[kOrder];
  for (int c = 0; c < kOrder; ++c) {
    cheb.At((cheb.node[c] + (half ? 1 : -1)) / 2, values);
    for (int a = 0; a < kOrder; ++a) t[a * kOrder + c] = values[a];
  }
  return t;
}

// Boxes of one level: 2^level along each side, numbered by * side + bx.
template <int kTerms>
struct Level {
  int side = 0;
  double width = 0;                      // in normalised units
  std::vector<double> multipole, local;  // kSums x kTerms per box
  std::vector<uint8_t> hasPoints, hasNodes;
  double* Multipole(size_t box) { return &multipole[box * kSums * kTerms]; }
  double* Local(size_t box) { return &local[box * kSums * kTerms]; }
};

// A matrix as a sum of few outer products, target[., q] source[q, .]: the
// weights between two well separated boxes are smooth, so a handful of
// terms carries them to far below the interpolation's error, at a fraction
// of the full matrix's products.
struct LowRank {
  int rank = 0;
  std::vector<double> target;  // rows x rank, by row
  std::vector<double> source;  // rank x columns, by row; empty: target is the matrix
};

// Cross approximation with full pivoting: the largest entry left picks a
// row and a column, whose product comes off the rest, until every entry
// left is within `tolerance` (a bound that holds entry by entry). A matrix
// that needs more terms than half its side stays whole (no source part).
inline LowRank Compress(const std::vector<double>& whole, int side, double tolerance) {
  LowRank k;
  std::vector<double> rest = whole, columns;
  size_t pivot = 0;
  for (size_t at = 1; at < rest.size(); ++at)
    if (std::fabs(rest[at]) > std::fabs(rest[pivot])) pivot = at;
  std::vector<double> a(side), b(side);
  while (std::fabs(rest[pivot]) > tolerance) {
    if (2 * (k.rank + 1) > side) {
      k.rank = side;
      k.target = whole;
      k.source.clear();
      return k;
    }
    const int r = static_cast<int>(pivot / side), c = static_cast<int>(pivot % side);
    const double top = rest[pivot];
    for (int i = 0; i < side; ++i) a[i] = rest[static_cast<size_t>(i) * side + c];
    for (int j = 0; j < side; ++j) b[j] = rest[static_cast<size_t>(r) * side + j] / top;
    // Takes the product off and finds the next pivot in the same pass.
    double largest = -1;
    for (int i = 0; i < side; ++i) {
      double* row = &rest[static_cast<size_t>(i) * side];
      for (int j = 0; j < side; ++j) {
        row[j] -= a[i] * b[j];
        if (std::fabs(row[j]) > largest) largest = std::fabs(row[j]), pivot = static_cast<size_t>(i) * side + j;
      }
    }
    columns.insert(columns.end(), a.begin(), a.end());
    k.source.insert(k.source.end(), b.begin(), b.end());
    ++k.rank;
  }
  k.target.resize(columns.size());
  for (int q = 0; q < k.rank; ++q)
    for (int i = 0; i < side; ++i)
      k.target[static_cast<size_t>(i) * k.rank + q] = columns[static_cast<size_t>(q) * side + i];
  return k;
}

template <int kOrder>
class Tree {
  static constexpr int kTerms = kOrder * kOrder;
  using Basis = std::array<double, kOrder * kOrder>;

 public:
  Tree(const GridPoints& p, const GridNodes& g, const Weighting& w, int leaf)
      : p_(p), g_(g), w_(w), forcedLeaf_(leaf) {}
  FarFieldResult Run(const std::function<bool(int64_t)>& step, std::vector<double>* values);

 private:
  double U(double x) const { return x * w_.sx; }
  double V(double y) const { return y * w_.sy; }
  bool Frame();
  int CheapestLeaf() const;
  void Allocate();
  int Cell(double t, double origin, int side) const;
  double Local(double t, double origin, int cell) const;
  void SortPoints();
  void SortNodes();
  bool Kernels();
  bool Upward(const std::function<bool(int64_t)>& step);
  bool Across(const std::function<bool(int64_t)>& step);
  // A target box and a source box of its interaction list.
  struct Pair {
    size_t t, s;
  };
  static constexpr size_t kBatch = 8;
  void Translate(const LowRank& k, double scale, Level<kTerms>* level, std::vector<Pair>* pairs);
  void Downward();
  bool Near(const std::function<bool(int64_t)>& step, std::vector<NodeSums>* sums);
  void SumRun(double x, double y, uint32_t begin, uint32_t end, NodeSums* node) const;
  template <class WeightOf>
  void SumRunWith(double x, double y, uint32_t begin, uint32_t end, NodeSums* node, WeightOf weightOf) const;
  template <class WeightOf>
  bool SumRunPaired(double x, double y, uint32_t begin, uint32_t end, NodeSums* node, WeightOf weightOf) const;
  void Finish(const std::vector<NodeSums>& sums, std::vector<double>* values);
  static void Apply(const Transfer<kOrder>& tx, const Transfer<kOrder>& ty, const double* in, double* out,
                    bool transpose);

  const GridPoints& p_;
  const GridNodes& g_;
  const Weighting& w_;
  int forcedLeaf_;
  Chebyshev<kOrder> cheb_;
  Transfer<kOrder> transfer_[2];
  double u0_ = 0, v0_ = 0, span_ = 0;
  int leaf_ = 2;
  std::vector<Level<kTerms>> levels_;
  // The points by leaf box (counting sort), with their scan-order numbers.
  std::vector<uint32_t> pointStart_, pointOrder_;
  std::vector<double> px_, py_, pz_;  // the points in that order
  // Grid rows and columns by leaf box along each side, and each one's
  // Chebyshev polynomials in its box.
  std::vector<int32_t> rowStart_, rowOrder_, columnStart_, columnOrder_;
  std::vector<double> rowBasis_, columnBasis_;
  // The kernel (target node by source node, unit boxes) for each offset of
  // a well separated box, offsets -3..3 along each side.
  std::vector<LowRank> kernels_;
  std::vector<double> levelScale_;
};

template <int kOrder>
int Tree<kOrder>::Cell(double t, double origin, int side) const {
  const double c = (t - origin) / span_ * side;
  if (!(c > 0)) return 0;
  return c >= side - 1 ? side - 1 : static_cast<int>(c);
}

template <int kOrder>
double Tree<kOrder>::Local(double t, double origin, int cell) const {
  const double width = span_ / (1 << leaf_);
  return std::clamp(2 * ((t - origin) / width - cell) - 1, -1.0, 1.0);
}

// The square round every point and node, in normalised units.
template <int kOrder>
bool Tree<kOrder>::Frame() {
  double ul = INFINITY, uh = -INFINITY, vl = INFINITY, vh = -INFINITY;
  for (size_t k = 0; k < p_.Count(); ++k) {
    const double u = U(p_.x[k]), v = V(p_.y[k]);
    ul = std::min(ul, u), uh = std::max(uh, u), vl = std::min(vl, v), vh = std::max(vh, v);
  }
  for (double x : {g_.X(0), g_.X(g_.nx - 1)}) ul = std::min(ul, U(x)), uh = std::max(uh, U(x));
  for (double y : {g_.Y(0), g_.Y(g_.ny - 1)}) vl = std::min(vl, V(y)), vh = std::max(vh, V(y));
  span_ = std::max(uh - ul, vh - vl);
  if (!std::isfinite(span_) || !(span_ > 0)) return false;
  span_ *= 1 + 1e-9;
  u0_ = ul, v0_ = vl;
  leaf_ = forcedLeaf_ ? std::clamp(forcedLeaf_, 2, kMaxLevel) : CheapestLeaf();
  return true;
}

// The leaf level that costs least by a rough count: the sums across
// boxes (kTerms^2 products for each of some 27 boxes a box sees, at each
// level) against the point-by-point sums of neighbouring leaves, a weight
// with a power costing about ten products.
template <int kOrder>
int Tree<kOrder>::CheapestLeaf() const {
  const double points = static_cast<double>(p_.Count()), nodes = static_cast<double>(g_.nx) * g_.ny;
  const double pairCost = w_.exponent == 0 || w_.exponent == 1 || w_.exponent == 2 ? 16.0 : 120.0;
  int best = 2;
  double bestCost = INFINITY, boxes = 0;
  for (int l = 2; l <= kMaxLevel; ++l) {
    const double side = std::ldexp(1.0, l);
    boxes += side * side;
    if (boxes * kSums * kTerms * 2 * sizeof(double) > kMaxTreeBytes) break;
    const double cost = boxes * 27 * 2.0 * kTerms * kTerms + 9 * points * nodes / (side * side) * pairCost;
    if (cost < bestCost) best = l, bestCost = cost;
  }
  return best;
}

template <int kOrder>
void Tree<kOrder>::Allocate() {
  levels_.resize(leaf_ + 1);
  for (int l = 2; l <= leaf_; ++l) {
    Level<kTerms>& level = levels_[l];
    level.side = 1 << l;
    level.width = span_ / level.side;
    const size_t boxes = static_cast<size_t>(level.side) * level.side;
    level.multipole.assign(boxes * kSums * kTerms, 0.0);
    level.local.assign(boxes * kSums * kTerms, 0.0);
    level.hasPoints.assign(boxes, 0);
    level.hasNodes.assign(boxes, 0);
  }
  transfer_[0] = MakeTransfer<kOrder>(cheb_, 0);
  transfer_[1] = MakeTransfer<kOrder>(cheb_, 1);
}

template <int kOrder>
void Tree<kOrder>::SortPoints() {
  const Level<kTerms>& leaf = levels_[leaf_];
  const size_t boxes = leaf.hasPoints.size(), n = p_.Count();
  std::vector<uint32_t> box(n);
  pointStart_.assign(boxes + 1, 0);
  for (size_t k = 0; k < n; ++k) {
    const int bx = Cell(U(p_.x[k]), u0_, leaf.side), by = Cell(V(p_.y[k]), v0_, leaf.side);
    box[k] = static_cast<uint32_t>(by * leaf.side + bx);
    ++pointStart_[box[k] + 1];
  }
  for (size_t b = 1; b <= boxes; ++b) pointStart_[b] += pointStart_[b - 1];
  std::vector<uint32_t> fill(pointStart_.begin(), pointStart_.end() - 1);
  pointOrder_.resize(n);
  for (size_t k = 0; k < n; ++k) pointOrder_[fill[box[k]]++] = static_cast<uint32_t>(k);
  px_.resize(n), py_.resize(n), pz_.resize(n);
  for (size_t at = 0; at < n; ++at) {
    const uint32_t k = pointOrder_[at];
    px_[at] = p_.x[k], py_[at] = p_.y[k], pz_[at] = p_.z[k];
  }
}

// Rows (x) and columns (y) of the grid by the leaf cell along their side.
inline void SortAlong(int32_t count, int side, const std::function<int(int32_t)>& cellOf, std::vector<int32_t>* start,
                      std::vector<int32_t>* order) {
  start->assign(side + 1, 0);
  std::vector<int> cells(count);
  for (int32_t i = 0; i < count; ++i) ++(*start)[(cells[i] = cellOf(i)) + 1];
  for (int c = 1; c <= side; ++c) (*start)[c] += (*start)[c - 1];
  std::vector<int32_t> fill(start->begin(), start->end() - 1);
  order->resize(count);
  for (int32_t i = 0; i < count; ++i) (*order)[fill[cells[i]]++] = i;
}

template <int kOrder>
void Tree<kOrder>::SortNodes() {
  const int side = levels_[leaf_].side;
  SortAlong(
      g_.nx, side, [&](int32_t i) { return Cell(U(g_.X(i)), u0_, side); }, &rowStart_, &rowOrder_);
  SortAlong(
      g_.ny, side, [&](int32_t j) { return Cell(V(g_.Y(j)), v0_, side); }, &columnStart_, &columnOrder_);
  rowBasis_.resize(static_cast<size_t>(g_.nx) * kOrder);
  columnBasis_.resize(static_cast<size_t>(g_.ny) * kOrder);
  for (int32_t i = 0; i < g_.nx; ++i) {
    const double u = U(g_.X(i));
    cheb_.At(Local(u, u0_, Cell(u, u0_, side)), &rowBasis_[static_cast<size_t>(i) * kOrder]);
  }
  for (int32_t j = 0; j < g_.ny; ++j) {
    const double v = V(g_.Y(j));
    cheb_.At(Local(v, v0_, Cell(v, v0_, side)), &columnBasis_[static_cast<size_t>(j) * kOrder]);
  }
  Level<kTerms>& leaf = levels_[leaf_];
  for (int by = 0; by < side; ++by)
    for (int bx = 0; bx < side; ++bx)
      leaf.hasNodes[by * side + bx] = rowStart_[bx + 1] > rowStart_[bx] && columnStart_[by + 1] > columnStart_[by];
  for (int l = leaf_ - 1; l >= 2; --l) {
    Level<kTerms>&level = levels_[l], &child = levels_[l + 1];
    for (int by = 0; by < child.side; ++by)
      for (int bx = 0; bx < child.side; ++bx)
        if (child.hasNodes[by * child.side + bx]) level.hasNodes[(by / 2) * level.side + bx / 2] = 1;
  }
}

inline size_t KernelIndex(int ox, int oy) { return static_cast<size_t>((oy + 3) * 7 + (ox + 3)); }

// The node of a box that a mirror image of it puts at node `t`: the offset
// (ox, oy) seen as (|ox|, |oy|) with the larger first. The nodes lie
// symmetrically about the centre, so the weights between two boxes are
// those of the image.
template <int kOrder>
int ImageNode(int t, int ox, int oy) {
  int a = t / kOrder, b = t % kOrder;
  if (ox < 0) a = kOrder - 1 - a;
  if (oy < 0) b = kOrder - 1 - b;
  if (std::abs(oy) > std::abs(ox)) std::swap(a, b);
  return a * kOrder + b;
}

// The weights between the nodes of two unit boxes (half-width 1) at every
// well separated offset, compressed (seven images, the rest by symmetry),
// and each level's factor for its box size; false when a weight the tree
// uses would leave the doubles.
template <int kOrder>
bool Tree<kOrder>::Kernels() {
  std::vector<LowRank> images(49);
  double least = INFINITY, most = 0;
  std::vector<double> full(static_cast<size_t>(kTerms) * kTerms);
  for (int pass = 0; pass < 2; ++pass) {  // the weights' range first, for the tolerance
    for (int ox = 2; ox <= 3; ++ox) {
      for (int oy = 0; oy <= ox; ++oy) {
        for (int t = 0; t < kTerms; ++t) {
          for (int s = 0; s < kTerms; ++s) {
            const double dx = cheb_.node[t / kOrder] - (2 * ox + cheb_.node[s / kOrder]);
            const double dy = cheb_.node[t % kOrder] - (2 * oy + cheb_.node[s % kOrder]);
            const double weight = Weight(dx * dx + dy * dy, w_.exponent);
            full[static_cast<size_t>(t) * kTerms + s] = weight;
            least = std::min(least, weight), most = std::max(most, weight);
          }
        }
        if (pass == 1) images[KernelIndex(ox, oy)] = Compress(full, kTerms, kKernelTolerance * least);
      }
    }
  }
  kernels_.assign(49, LowRank{});
  std::array<int, kTerms> image;
  for (int oy = -3; oy <= 3; ++oy) {
    for (int ox = -3; ox <= 3; ++ox) {
      if (std::max(std::abs(ox), std::abs(oy)) < 2) continue;
      for (int t = 0; t < kTerms; ++t) image[t] = ImageNode<kOrder>(t, ox, oy);
      const int ix = std::max(std::abs(ox), std::abs(oy)), iy = std::min(std::abs(ox), std::abs(oy));
      const LowRank& from = images[KernelIndex(ix, iy)];
      LowRank& k = kernels_[KernelIndex(ox, oy)];
      k.rank = from.rank;
      k.target.resize(from.target.size());
      k.source.resize(from.source.size());
      const bool whole = from.source.empty();
      for (int t = 0; t < kTerms; ++t)
        for (int q = 0; q < k.rank; ++q)
          k.target[static_cast<size_t>(t) * k.rank + q] =
              from.target[static_cast<size_t>(image[t]) * k.rank + (whole ? image[q] : q)];
      for (int q = 0; q < (whole ? 0 : k.rank); ++q)
        for (int s = 0; s < kTerms; ++s)
          k.source[static_cast<size_t>(q) * kTerms + s] = from.source[static_cast<size_t>(q) * kTerms + image[s]];
    }
  }
  levelScale_.assign(leaf_ + 1, 0.0);
  for (int l = 2; l <= leaf_; ++l) {
    const double half = levels_[l].width / 2;
    levelScale_[l] = Weight(half * half, w_.exponent);
  }
  // Every far weight lies between these; their sums over all points too.
  const double smallest = least * std::min(levelScale_[2], levelScale_[leaf_]);
  const double largest = most * std::max(levelScale_[2], levelScale_[leaf_]) * static_cast<double>(p_.Count());
  return std::isfinite(largest) && largest < DBL_MAX / 16 && smallest > DBL_MIN * 1e16;
}

// out += (tx ⊗ ty) in, or its transpose: along x (the first index), then y.
template <int kOrder>
void Tree<kOrder>::Apply(const Transfer<kOrder>& tx, const Transfer<kOrder>& ty, const double* in, double* out,
                         bool transpose) {
  double mid[kTerms];
  for (int a = 0; a < kOrder; ++a) {
    for (int d = 0; d < kOrder; ++d) {
      double sum = 0;
      for (int c = 0; c < kOrder; ++c)
        sum += (transpose ? tx[c * kOrder + a] : tx[a * kOrder + c]) * in[c * kOrder + d];
      mid[a * kOrder + d] = sum;
    }
  }
  for (int a = 0; a < kOrder; ++a) {
    for (int b = 0; b < kOrder; ++b) {
      double sum = 0;
      for (int d = 0; d < kOrder; ++d)
        sum += (transpose ? ty[d * kOrder + b] : ty[b * kOrder + d]) * mid[a * kOrder + d];
      out[a * kOrder + b] += sum;
    }
  }
}

// Each leaf's points onto its Chebyshev nodes, then each box's onto its
// parent's.
template <int kOrder>
bool Tree<kOrder>::Upward(const std::function<bool(int64_t)>& step) {
  Level<kTerms>& leaf = levels_[leaf_];
  const double width = leaf.width;
  // Four points at a time, so that each sum is read and written once for
  // four products; a short last group has zero weights.
  constexpr int kGroup = 4;
  double lx[kGroup][kOrder], lz[kGroup][kOrder], ly[kGroup][kOrder];
  for (size_t box = 0; box + 1 < pointStart_.size(); ++box) {
    if (pointStart_[box] == pointStart_[box + 1]) continue;
    if (!step(0)) return false;
    leaf.hasPoints[box] = 1;
    const int bx = static_cast<int>(box % leaf.side), by = static_cast<int>(box / leaf.side);
    double* m = leaf.Multipole(box);
    for (uint32_t first = pointStart_[box]; first < pointStart_[box + 1]; first += kGroup) {
      for (int g = 0; g < kGroup; ++g) {
        const uint32_t at = first + g;
        if (at >= pointStart_[box + 1]) {
          std::fill_n(lx[g], kOrder, 0.0), std::fill_n(lz[g], kOrder, 0.0), std::fill_n(ly[g], kOrder, 0.0);
          continue;
        }
        cheb_.At(std::clamp(2 * ((U(px_[at]) - u0_) / width - bx) - 1, -1.0, 1.0), lx[g]);
        cheb_.At(std::clamp(2 * ((V(py_[at]) - v0_) / width - by) - 1, -1.0, 1.0), ly[g]);
        for (int a = 0; a < kOrder; ++a) lz[g][a] = lx[g][a] * pz_[at];
      }
      for (int a = 0; a < kOrder; ++a) {
        for (int b = 0; b < kOrder; ++b) {
          m[a * kOrder + b] += lz[0][a] * ly[0][b] + lz[1][a] * ly[1][b] + lz[2][a] * ly[2][b] + lz[3][a] * ly[3][b];
          m[kTerms + a * kOrder + b] +=
              lx[0][a] * ly[0][b] + lx[1][a] * ly[1][b] + lx[2][a] * ly[2][b] + lx[3][a] * ly[3][b];
        }
      }
    }
  }
  for (int l = leaf_ - 1; l >= 2; --l) {
    Level<kTerms>&level = levels_[l], &child = levels_[l + 1];
    for (int cy = 0; cy < child.side; ++cy) {
      for (int cx = 0; cx < child.side; ++cx) {
        const size_t c = static_cast<size_t>(cy) * child.side + cx;
        if (!child.hasPoints[c]) continue;
        const size_t parent = static_cast<size_t>(cy / 2) * level.side + cx / 2;
        level.hasPoints[parent] = 1;
        for (int q = 0; q < kSums; ++q)
          Apply(transfer_[cx % 2], transfer_[cy % 2], child.Multipole(c) + q * kTerms,
                level.Multipole(parent) + q * kTerms, false);
      }
    }
  }
  return true;
}

// Each box's field from the boxes whose parents neighbour its parent but
// that do not neighbour it, at its Chebyshev nodes.
template <int kOrder>
bool Tree<kOrder>::Across(const std::function<bool(int64_t)>& step) {
  for (int l = 2; l <= leaf_; ++l) {
    Level<kTerms>& level = levels_[l];
    const double scale = levelScale_[l];
    for (int oy = -3; oy <= 3; ++oy) {
      for (int ox = -3; ox <= 3; ++ox) {
        if (std::max(std::abs(ox), std::abs(oy)) < 2) continue;
        if (!step(0)) return false;
        const LowRank& k = kernels_[KernelIndex(ox, oy)];
        std::vector<Pair> pairs;
        for (int ty = 0; ty < level.side; ++ty) {
          const int sy = ty + oy;
          if (sy < 0 || sy >= level.side || std::abs(sy / 2 - ty / 2) > 1) continue;
          for (int tx = 0; tx < level.side; ++tx) {
            const int sx = tx + ox;
            if (sx < 0 || sx >= level.side || std::abs(sx / 2 - tx / 2) > 1) continue;
            const size_t t = static_cast<size_t>(ty) * level.side + tx, s = static_cast<size_t>(sy) * level.side + sx;
            if (!level.hasNodes[t] || !level.hasPoints[s]) continue;
            pairs.push_back({t, s});
            if (pairs.size() == kBatch) Translate(k, scale, &level, &pairs);
          }
        }
        Translate(k, scale, &level, &pairs);
      }
    }
  }
  return true;
}

// out = m in, m by row (rows x inner), in and out `kVectors` registers a
// row.
template <int kVectors>
void Product(const double* m, int rows, int inner, const Two* in, Two* out) {
  for (int row = 0; row < rows; ++row) {
    const double* mr = m + static_cast<size_t>(row) * inner;
    Two acc[kVectors] = {};
    for (int q = 0; q < inner; ++q) {
      const Two kv = {mr[q], mr[q]};
      const Two* x = &in[q * kVectors];
      for (int c = 0; c < kVectors; ++c) acc[c] += kv * x[c];
    }
    for (int c = 0; c < kVectors; ++c) out[row * kVectors + c] = acc[c];
  }
}

// The far field of a batch of source boxes at their target boxes through one
// compressed kernel, read once for the whole batch: the sources' sums are
// packed side by side so that each kernel value meets them all at once.
template <int kOrder>
void Tree<kOrder>::Translate(const LowRank& k, double scale, Level<kTerms>* level, std::vector<Pair>* pairs) {
  constexpr int kWide = kBatch * kSums, kVectors = kWide / 2;
  const int used = static_cast<int>(pairs->size()) * kSums;
  if (used == 0) return;
  Two packed[kTerms * kVectors] = {}, mid[kTerms * kVectors], field[kTerms * kVectors];
  for (int c = 0; c < used; ++c) {
    const double* m = level->Multipole((*pairs)[c / kSums].s) + (c % kSums) * kTerms;
    for (int col = 0; col < kTerms; ++col) packed[col * kVectors + c / 2][c % 2] = m[col];
  }
  // The sources onto the kernel's terms, then the terms onto the targets.
  const Two* terms = packed;
  if (!k.source.empty()) {
    Product<kVectors>(k.source.data(), k.rank, kTerms, packed, mid);
    terms = mid;
  }
  Product<kVectors>(k.target.data(), kTerms, k.rank, terms, field);
  for (int row = 0; row < kTerms; ++row)
    for (int c = 0; c < used; ++c)
      level->Local((*pairs)[c / kSums].t)[(c % kSums) * kTerms + row] += scale * field[row * kVectors + c / 2][c % 2];
  pairs->clear();
}

// Each box's field interpolated at its children's nodes.
template <int kOrder>
void Tree<kOrder>::Downward() {
  for (int l = 2; l < leaf_; ++l) {
    Level<kTerms>&level = levels_[l], &child = levels_[l + 1];
    for (int cy = 0; cy < child.side; ++cy) {
      for (int cx = 0; cx < child.side; ++cx) {
        const size_t c = static_cast<size_t>(cy) * child.side + cx;
        if (!child.hasNodes[c]) continue;
        const size_t parent = static_cast<size_t>(cy / 2) * level.side + cx / 2;
        for (int q = 0; q < kSums; ++q)
          Apply(transfer_[cx % 2], transfer_[cy % 2], level.Local(parent) + q * kTerms, child.Local(c) + q * kTerms,
                true);
      }
    }
  }
}

// The points of each leaf and its neighbours at the leaf's nodes, one by one;
// the three boxes of a row of neighbours are one run of the sorted points.
template <int kOrder>
bool Tree<kOrder>::Near(const std::function<bool(int64_t)>& step, std::vector<NodeSums>* sums) {
  const int side = levels_[leaf_].side;
  int64_t done = 0;
  for (int by = 0; by < side; ++by) {
    for (int bx = 0; bx < side; ++bx) {
      const int32_t r0 = rowStart_[bx], r1 = rowStart_[bx + 1], c0 = columnStart_[by], c1 = columnStart_[by + 1];
      if (r0 == r1 || c0 == c1) continue;
      if (!step(done)) return false;
      for (int sy = std::max(by - 1, 0); sy <= std::min(by + 1, side - 1); ++sy) {
        const size_t row = static_cast<size_t>(sy) * side;
        const uint32_t begin = pointStart_[row + std::max(bx - 1, 0)];
        const uint32_t end = pointStart_[row + std::min(bx + 1, side - 1) + 1];
        if (begin == end) continue;
        for (int32_t r = r0; r < r1; ++r) {
          const int32_t i = rowOrder_[r];
          for (int32_t c = c0; c < c1; ++c) {
            const int32_t j = columnOrder_[c];
            SumRun(g_.X(i), g_.Y(j), begin, end, &(*sums)[static_cast<size_t>(i) * g_.ny + j]);
          }
        }
      }
      done += static_cast<int64_t>(r1 - r0) * (c1 - c0);
    }
  }
  return true;
}

template <int kOrder>
void Tree<kOrder>::SumRun(double x, double y, uint32_t begin, uint32_t end, NodeSums* node) const {
  const double e = w_.exponent;
  const auto inverse = [](auto d2) { return 1.0 / d2; };
  const auto inverseSquare = [](auto d2) { return 1.0 / (d2 * d2); };
  if (e == 1 && !SumRunPaired(x, y, begin, end, node, inverse)) SumRunWith(x, y, begin, end, node, inverse);
  if (e == 2 && !SumRunPaired(x, y, begin, end, node, inverseSquare)) SumRunWith(x, y, begin, end, node, inverseSquare);
  if (e != 1 && e != 2) SumRunWith(x, y, begin, end, node, [e](double d2) { return Weight(d2, e); });
}

// The same sums two points at a time, for weights without a power: false,
// with nothing added, when a point of the run is on the node or too close
// for the doubles, which the caller then takes point by point.
template <int kOrder>
template <class WeightOf>
bool Tree<kOrder>::SumRunPaired(double x, double y, uint32_t begin, uint32_t end, NodeSums* node,
                                WeightOf weightOf) const {
  using Loose = double __attribute__((vector_size(16), aligned(8)));  // two doubles anywhere
  const Two x2 = {x, x}, y2 = {y, y}, sx = {w_.sx, w_.sx}, sy = {w_.sy, w_.sy}, zero = {0, 0};
  const Two most = {DBL_MAX, DBL_MAX};
  // Two pairs of sums, so that each addition waits less on the one before;
  // the least squared distance before scaling, which is 0 for a hit.
  Two s0 = zero, s1 = zero, w0 = zero, w1 = zero, least = most;
  uint32_t at = begin;
  for (; at + 4 <= end; at += 4) {
    const Two dx0 = x2 - *reinterpret_cast<const Loose*>(&px_[at]),
              dy0 = y2 - *reinterpret_cast<const Loose*>(&py_[at]);
    const Two dx1 = x2 - *reinterpret_cast<const Loose*>(&px_[at + 2]);
    const Two dy1 = y2 - *reinterpret_cast<const Loose*>(&py_[at + 2]);
    const Two u0 = dx0 * sx, v0 = dy0 * sy, u1 = dx1 * sx, v1 = dy1 * sy;
    const Two weight0 = weightOf(u0 * u0 + v0 * v0), weight1 = weightOf(u1 * u1 + v1 * v1);
    const Two d0 = dx0 * dx0 + dy0 * dy0, d1 = dx1 * dx1 + dy1 * dy1;
    least = d0 < least ? d0 : least;
    least = d1 < least ? d1 : least;
    s0 += weight0 * *reinterpret_cast<const Loose*>(&pz_[at]);
    s1 += weight1 * *reinterpret_cast<const Loose*>(&pz_[at + 2]);
    w0 += weight0;
    w1 += weight1;
  }
  const Two s = s0 + s1, sum = w0 + w1;
  double sz = s[0] + s[1], sw = sum[0] + sum[1];
  for (; at < end; ++at) {
    const double dx = x - px_[at], dy = y - py_[at], u = dx * w_.sx, v = dy * w_.sy;
    const double weight = weightOf(u * u + v * v);
    if (dx * dx + dy * dy == 0 || !(weight <= DBL_MAX)) return false;
    sz += weight * pz_[at];
    sw += weight;
  }
  // A weight out of the doubles leaves its sum so too.
  if (least[0] == 0 || least[1] == 0 || !(sw <= DBL_MAX)) return false;
  node->s += sz;
  node->sum += sw;
  return true;
}

// The sums of a run of points at (x, y), as NodeSums::Add makes them; a point
// on the node or too close for the doubles goes through Add, which records
// the hit.
template <int kOrder>
template <class WeightOf>
void Tree<kOrder>::SumRunWith(double x, double y, uint32_t begin, uint32_t end, NodeSums* node,
                              WeightOf weightOf) const {
  double s = 0, sum = 0;
  for (uint32_t at = begin; at < end; ++at) {
    const double dx = x - px_[at], dy = y - py_[at];
    const double u = dx * w_.sx, v = dy * w_.sy;
    const double weight = weightOf(u * u + v * v);
    if (dx * dx + dy * dy == 0 || !(weight <= DBL_MAX)) {
      node->Add(w_, dx, dy, pz_[at], pointOrder_[at]);
      continue;
    }
    s += weight * pz_[at];
    sum += weight;
  }
  node->s += s;
  node->sum += sum;
}

// Near sums plus the far field interpolated at each node.
template <int kOrder>
void Tree<kOrder>::Finish(const std::vector<NodeSums>& sums, std::vector<double>* values) {
  Level<kTerms>& leaf = levels_[leaf_];
  double row[kSums * kOrder];
  for (int by = 0; by < leaf.side; ++by) {
    for (int bx = 0; bx < leaf.side; ++bx) {
      const double* far = leaf.Local(static_cast<size_t>(by) * leaf.side + bx);
      for (int32_t r = rowStart_[bx]; r < rowStart_[bx + 1]; ++r) {
        const int32_t i = rowOrder_[r];
        const double* lx = &rowBasis_[static_cast<size_t>(i) * kOrder];
        for (int q = 0; q < kSums; ++q) {
          for (int b = 0; b < kOrder; ++b) {
            double sum = 0;
            for (int a = 0; a < kOrder; ++a) sum += lx[a] * far[q * kTerms + a * kOrder + b];
            row[q * kOrder + b] = sum;
          }
        }
        for (int32_t c = columnStart_[by]; c < columnStart_[by + 1]; ++c) {
          const int32_t j = columnOrder_[c];
          const double* ly = &columnBasis_[static_cast<size_t>(j) * kOrder];
          const size_t at = static_cast<size_t>(i) * g_.ny + j;
          const NodeSums& node = sums[at];
          if (node.hit != SIZE_MAX) {
            (*values)[at] = p_.z[node.hit];
            continue;
          }
          double sz = node.s, sw = node.sum;
          for (int b = 0; b < kOrder; ++b) sz += row[b] * ly[b], sw += row[kOrder + b] * ly[b];
          (*values)[at] = sw > 0 ? sz / sw : NAN;  // NaN: summed point by point by the caller
        }
      }
    }
  }
}

template <int kOrder>
FarFieldResult Tree<kOrder>::Run(const std::function<bool(int64_t)>& step, std::vector<double>* values) {
  if (p_.Count() == 0 || p_.Count() > UINT32_MAX || g_.nx < 1 || g_.ny < 1 || !Frame())
    return FarFieldResult::kUnsuited;
  try {
    Allocate();
    if (!Kernels()) return FarFieldResult::kUnsuited;
    SortPoints();
    SortNodes();
    if (!Upward(step) || !Across(step)) return FarFieldResult::kAborted;
    Downward();
    std::vector<NodeSums> sums(static_cast<size_t>(g_.nx) * g_.ny);
    if (!Near(step, &sums)) return FarFieldResult::kAborted;
    values->assign(sums.size(), 0.0);
    Finish(sums, values);
  } catch (const std::bad_alloc&) {
    return FarFieldResult::kUnsuited;
  }
  return FarFieldResult::kDone;
}

}  // namespace

FarFieldResult FarFieldGrid(const GridPoints& points, const GridNodes& nodes, const Weighting& w,
                            const std::function<bool(int64_t done)>& step, std::vector<double>* values, int leaf) {
  if (w.limitX || w.limitY || w.limitRadius || !(w.exponent >= 0)) return FarFieldResult::kUnsuited;
  // Chebyshev nodes along a box's side: the steeper the weights, the more
  // it takes to keep the far field within 1e-10 of the values.
  if (w.exponent <= 1) return Tree<14>(points, nodes, w, leaf).Run(step, values);
  if (w.exponent <= 2) return Tree<16>(points, nodes, w, leaf).Run(step, values);
  if (w.exponent <= 3) return Tree<18>(points, nodes, w, leaf).Run(step, values);
  return FarFieldResult::kUnsuited;
}
