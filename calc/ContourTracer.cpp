#include "calc/ContourTracer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Next = std::optional<ContourEdge>;

}  // namespace

bool ContourTracer::Has(int32_t i, int32_t j) const { return InGrid(i, j) && SideOf(i, j) != kMissing; }

bool ContourTracer::On(int32_t i, int32_t j) const { return InGrid(i, j) && SideOf(i, j) == kOn; }

// Strictly: one end below the level, the other above.
bool ContourTracer::Crossed(int32_t i, int32_t j, int type) const {
  const int32_t fi = type == 1 ? i + 1 : i, fj = type == 1 ? j : j + 1;
  if (!InGrid(i, j) || !InGrid(fi, fj)) return false;
  return SideOf(i, j) * SideOf(fi, fj) == -1;
}

bool ContourTracer::Free(int32_t i, int32_t j, int type) const { return !(marks_[At(i, j)] & type); }

namespace {

// Strictly crossed: one end below the level, the other above (never with a
// missing end: NaN compares false).
inline bool CrossedBy(double a, double b, double level) {
  return ((a < level) & (b > level)) | ((a > level) & (b < level));
}

// Whether a node can start a line: on the level, or with a crossed edge to
// the next node down or to the right.
inline uint8_t CanStart(double z, double below, double right, double level) {
  return static_cast<uint8_t>((z == level) | CrossedBy(z, below, level) | CrossedBy(z, right, level));
}

// Widens [lo, hi] by v; NaN compares false and is left out.
inline void Widen(double v, double* lo, double* hi) {
  *lo = v < *lo ? v : *lo;
  *hi = v > *hi ? v : *hi;
}

}  // namespace

// The range of the values each block's start test reads: its own nodes, the
// node after its last, and the nodes to their right; and the whole grid's.
// Each column's blocks are measured once, on their own, then joined.
void ContourTracer::MeasureBlocks() {
  const int32_t rows = g_.rows, columns = g_.columns;
  const int32_t perColumn = (rows + kBlock - 1) / kBlock;
  std::vector<double> ownLo(static_cast<size_t>(perColumn) * columns), ownHi(ownLo.size());
  for (int32_t j = 0; j < columns; ++j) {
    const double* z = &g_.z[static_cast<size_t>(j) * rows];
    for (int32_t b = 0; b < perColumn; ++b) {
      const int32_t i0 = b * kBlock, i1 = std::min(rows, i0 + kBlock);
      double lo = INFINITY, hi = -INFINITY;
      for (int32_t i = i0; i < i1; ++i) Widen(z[i], &lo, &hi);
      ownLo[static_cast<size_t>(j) * perColumn + b] = lo;
      ownHi[static_cast<size_t>(j) * perColumn + b] = hi;
    }
  }
  // Blocks without a number are infinite the wrong way round: no part of it.
  zLo_ = INFINITY, zHi_ = -INFINITY;
  for (size_t at = 0; at < ownLo.size(); ++at) zLo_ = std::min(zLo_, ownLo[at]), zHi_ = std::max(zHi_, ownHi[at]);
  blockLo_.resize(ownLo.size());
  blockHi_.resize(ownLo.size());
  for (int32_t j = 0; j < columns; ++j) {
    const double* z = &g_.z[static_cast<size_t>(j) * rows];
    for (int32_t b = 0; b < perColumn; ++b) {
      const size_t at = static_cast<size_t>(j) * perColumn + b;
      double lo = ownLo[at], hi = ownHi[at];
      if ((b + 1) * kBlock < rows) Widen(z[(b + 1) * kBlock], &lo, &hi);
      if (j + 1 < columns) {
        lo = std::min(lo, ownLo[at + perColumn]);
        hi = std::max(hi, ownHi[at + perColumn]);
      }
      blockLo_[at] = lo;
      blockHi_[at] = hi;
    }
  }
  // Groups of blocks down a column, so that a level skips most blocks a
  // group at a time.
  const int32_t groups = (perColumn + kGroup - 1) / kGroup;
  groupLo_.assign(static_cast<size_t>(groups) * columns, INFINITY);
  groupHi_.assign(groupLo_.size(), -INFINITY);
  for (int32_t j = 0; j < columns; ++j) {
    for (int32_t b = 0; b < perColumn; ++b) {
      const size_t at = static_cast<size_t>(j) * perColumn + b, group = static_cast<size_t>(j) * groups + b / kGroup;
      groupLo_[group] = std::min(groupLo_[group], blockLo_[at]);
      groupHi_[group] = std::max(groupHi_[group], blockHi_[at]);
    }
  }
}

// Only what the last level wrote: a level touches few nodes of a large grid.
void ContourTracer::ClearLevel() {
  if (marked_.size() > marks_.size() / 16) {
    std::fill(marks_.begin(), marks_.end(), 0);
  } else {
    for (size_t at : marked_) marks_[at] = 0;
  }
  marked_.clear();
  for (size_t at : startBlocks_) std::fill_n(&starts_[at], std::min<size_t>(kBlock, starts_.size() - at), 0);
  startBlocks_.clear();
}

void ContourTracer::ValueRange(double* lo, double* hi) const { *lo = zLo_, *hi = zHi_; }

void ContourTracer::BeginLevel(double level) {
  level_ = level;
  ClearLevel();
  // The nodes that can start a line, looked at only in the blocks whose
  // values reach the level; nothing else needs a look. The blocks are found
  // first, so that each one's values can be fetched while others are tested.
  const int32_t rows = g_.rows, columns = g_.columns;
  const int32_t perColumn = (rows + kBlock - 1) / kBlock;
  const int32_t groups = (perColumn + kGroup - 1) / kGroup;
  for (int32_t j = 0; j < columns; ++j) {
    const size_t first = static_cast<size_t>(j) * perColumn;
    for (int32_t group = 0; group < groups; ++group) {
      const size_t g = static_cast<size_t>(j) * groups + group;
      if (!(groupLo_[g] <= level && level <= groupHi_[g])) continue;
      for (int32_t b = group * kGroup; b < std::min(perColumn, (group + 1) * kGroup); ++b)
        if (blockLo_[first + b] <= level && level <= blockHi_[first + b])
          startBlocks_.push_back(static_cast<size_t>(j) * rows + b * kBlock);
    }
  }
  constexpr size_t kAhead = 8;  // blocks fetched ahead of the one tested
  const double none = std::nan("");
  const double* z = g_.z.data();
  const size_t nodes = g_.z.size();
  for (size_t k = 0; k < startBlocks_.size(); ++k) {
    if (k + kAhead < startBlocks_.size()) {
      const size_t ahead = startBlocks_[k + kAhead];
      for (size_t line = 0; line <= kBlock; line += 8) {
        __builtin_prefetch(z + std::min(ahead + line, nodes - 1));
        __builtin_prefetch(z + std::min(ahead + rows + line, nodes - 1));
      }
    }
    const size_t at = startBlocks_[k];
    const int32_t j = static_cast<int32_t>(at / rows), i0 = static_cast<int32_t>(at % rows);
    const int32_t i1 = std::min(rows, i0 + kBlock);
    const double* column = z + static_cast<size_t>(j) * rows;
    const double* right = j + 1 < columns ? column + rows : nullptr;
    uint8_t* start = &starts_[static_cast<size_t>(j) * rows];
    if (right && i1 < rows) {  // a whole block inside the grid: two nodes at a time
      using Two = double __attribute__((vector_size(16)));
      using Loose = double __attribute__((vector_size(16), aligned(8)));  // two doubles anywhere
      const Two at = {level, level};
      for (int32_t i = i0; i < i1; i += 2) {
        const Two z2 = *reinterpret_cast<const Loose*>(column + i);
        const Two below = *reinterpret_cast<const Loose*>(column + i + 1);
        const Two beside = *reinterpret_cast<const Loose*>(right + i);
        const auto lt = z2 < at;
        const auto gt = z2 > at;
        const auto can =
            (z2 == at) | (lt & (below > at)) | (gt & (below < at)) | (lt & (beside > at)) | (gt & (beside < at));
        start[i] = static_cast<uint8_t>(can[0] & 1);
        start[i + 1] = static_cast<uint8_t>(can[1] & 1);
      }
      continue;
    }
    for (int32_t i = i0; i < i1; ++i)
      start[i] = CanStart(column[i], i + 1 < rows ? column[i + 1] : none, right ? right[i] : none, level);
  }
  searchFrom_ = 0;
}

// Nodes column by column; a node rejected once stays rejected within a level
// (its marks only grow), so the search resumes at the last start.
std::optional<ContourEdge> ContourTracer::FindStart() {
  const int32_t rows = g_.rows, columns = g_.columns;
  const int64_t nodes = static_cast<int64_t>(rows) * columns;
  int32_t i = static_cast<int32_t>(searchFrom_ % rows), j = static_cast<int32_t>(searchFrom_ / rows);
  for (; j < columns; ++j, i = 0) {
    for (; i < rows; ++i) {
      const size_t at = At(i, j);
      if (!starts_[at]) {
        // Skip to the next node that can start a line.
        const void* next = std::memchr(&starts_[at], 1, static_cast<size_t>(nodes) - at);
        if (!next) break;
        const size_t n = static_cast<const uint8_t*>(next) - starts_.data();
        j = static_cast<int32_t>(n / rows);
        i = static_cast<int32_t>(n % rows);
      }
      const size_t here = At(i, j);
      const int side = SideOfValue(g_.z[here]);
      if ((marks_[here] & 3) == 3) continue;
      // Only a crossed edge or a node on the level can start a line.
      const int below = i + 1 < rows ? SideOfValue(g_.z[here + 1]) : kMissing;
      const int right = j + 1 < columns ? SideOfValue(g_.z[here + rows]) : kMissing;
      const bool last = i == rows - 1 && j == columns - 1;
      if (side != kOn && side * below != -1 && side * right != -1) continue;
      searchFrom_ = static_cast<int64_t>(j) * rows + i;
      if (i + 1 < rows && Free(i, j, 1) && below != kMissing && (side * below == -1 || (side == kOn && below != kOn)))
        return ContourEdge{i, j, 1};
      if (j + 1 < columns && Free(i, j, 2) && right != kMissing &&
          (side * right == -1 || (side == kOn && right != kOn)))
        return ContourEdge{i, j, 2};
      if (last && Free(i, j, 1) && side == kOn) return ContourEdge{i, j, 1};
    }
  }
  searchFrom_ = nodes;
  return std::nullopt;
}

// The point where the level meets the edge; the node itself on a flat edge
// or one that leaves the grid. Marks the node.
void ContourTracer::AddPoint(const ContourEdge& e) {
  int32_t fi = e.type == 1 ? e.i + 1 : e.i, fj = e.type == 1 ? e.j : e.j + 1;
  if (fi >= g_.rows || fj >= g_.columns) fi = e.i, fj = e.j;
  const double z0 = Z(e.i, e.j), z1 = Z(fi, fj);
  const double x0 = g_.x[e.i], y0 = g_.y[e.j], x1 = g_.x[fi], y1 = g_.y[fj];
  double px = x0, py = y0;
  if (z1 != z0) {
    const double f = (level_ - z0) / (z1 - z0);
    px = x0 + f * (x1 - x0);
    py = y0 + f * (y1 - y0);
  }
  if (xs_->size() < kMaxContourPoints) {
    xs_->push_back(px);
    ys_->push_back(py);
  }
  const bool on = On(e.i, e.j);
  uint8_t& mark = Mark(e.i, e.j);
  if (!mark && marked_.size() <= marks_.size() / 16) marked_.push_back(At(e.i, e.j));
  if (e.type == 1 || on) mark |= 1;
  if (e.type == 2 || on) mark |= 2;
  ++added_;
}

ContourTracer::Step ContourTracer::Follow(Step from) {
  added_ = 0;
  firstStep_.reset();
  while (auto next = NextEdge(from)) {
    AddPoint(*next);
    if (!firstStep_) firstStep_ = next;
    from = Step{*next, from.at};
    if (!Has(from.at.i, from.at.j)) break;
  }
  return from;
}

bool ContourTracer::NextLine(std::vector<double>* xs, std::vector<double>* ys) {
  std::optional<ContourEdge> start = FindStart();
  if (!start) return false;
  xs_ = xs;
  ys_ = ys;
  xs->clear();
  ys->clear();
  AddPoint(*start);
  const Step end = Follow(Step{*start, std::nullopt});
  const std::optional<ContourEdge> away = firstStep_;
  const int first = added_ + 1;
  if (first > 2) {
    // Closed when the start edge is the one the end leads back to.
    Mark(start->i, start->j) &= static_cast<uint8_t>(~start->type);
    if (auto back = NextEdge(end)) {
      AddPoint(*back);
      return true;
    }
    Mark(start->i, start->j) |= static_cast<uint8_t>(start->type);
  }
  // The other way: as if arriving from the first step, so that the walk
  // leaves the start into the cell the first direction did not take.
  const size_t stored = xs->size();
  Follow(Step{*start, away});
  if (added_ > 0) {
    std::reverse(xs->begin(), xs->begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(stored, first)));
    std::reverse(ys->begin(), ys->begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(stored, first)));
  }
  return true;
}

// Whether the walk's previous point lies in the cell (r, c)-(r + 1, c + 1):
// a node on the level at one of its corners, or one of its edges.
bool ContourTracer::InCell(const std::optional<ContourEdge>& p, int32_t r, int32_t c) const {
  if (!p) return false;
  if (On(p->i, p->j)) return (p->i == r || p->i == r + 1) && (p->j == c || p->j == c + 1);
  if (p->type == 1) return p->i == r && (p->j == c || p->j == c + 1);
  return p->j == c && (p->i == r || p->i == r + 1);
}

// A line crossing an edge goes on into the cell on its other side: never
// back into the cell it came through (in a cell the level crosses on all
// four edges, that would leave the other pair to no line).
std::optional<ContourEdge> ContourTracer::NextEdge(const Step& s) const {
  const ContourEdge& e = s.at;
  if (On(e.i, e.j)) return FromNodeOnLevel(e.i, e.j);
  if (e.type == 1) {
    const Came came = InCell(s.came, e.i, e.j) ? kFromFirst : InCell(s.came, e.i, e.j - 1) ? kFromSecond : kFromNone;
    return FromFirstEdge(e.i, e.j, came);
  }
  const Came came = InCell(s.came, e.i, e.j) ? kFromFirst : InCell(s.came, e.i - 1, e.j) ? kFromSecond : kFromNone;
  return FromSecondEdge(e.i, e.j, came);
}

// An edge the level crosses that no line has taken yet.
Next ContourTracer::EdgeIf(int32_t i, int32_t j, int type) const {
  if (InGrid(i, j) && Crossed(i, j, type) && Free(i, j, type)) return ContourEdge{i, j, type};
  return std::nullopt;
}

// A node on the level goes on along its first free edge.
Next ContourTracer::CornerIf(int32_t i, int32_t j, bool also) const {
  if (!also || !On(i, j)) return std::nullopt;
  if (Free(i, j, 1)) return ContourEdge{i, j, 1};
  if (Free(i, j, 2)) return ContourEdge{i, j, 2};
  return std::nullopt;
}

// Whether either node, of those inside the grid, is off the level.
bool ContourTracer::EitherOff(int32_t i1, int32_t j1, int32_t i2, int32_t j2) const {
  return (InGrid(i1, j1) && !On(i1, j1)) || (InGrid(i2, j2) && !On(i2, j2));
}

// From a node on the level: its four neighbours and the four cells round it,
// turning from below (i + 1) through the right, above and the left.
Next ContourTracer::FromNodeOnLevel(int32_t i, int32_t j) const {
  Next n;
  if ((n = CornerIf(i + 1, j, EitherOff(i + 1, j - 1, i + 1, j + 1))) || (n = EdgeIf(i + 1, j, 2)) ||
      (n = CornerIf(i + 1, j + 1, !(On(i, j + 1) && On(i + 1, j)))) || (n = EdgeIf(i, j + 1, 1)) ||
      (n = CornerIf(i, j + 1, EitherOff(i - 1, j + 1, i + 1, j + 1))) || (n = EdgeIf(i - 1, j + 1, 1)) ||
      (n = CornerIf(i - 1, j + 1, !(On(i - 1, j) && On(i, j + 1)))) || (n = EdgeIf(i - 1, j, 2)) ||
      (n = CornerIf(i - 1, j, EitherOff(i - 1, j - 1, i - 1, j + 1))) || (n = EdgeIf(i - 1, j - 1, 2)) ||
      (n = CornerIf(i - 1, j - 1, !(On(i - 1, j) && On(i, j - 1)))) || (n = EdgeIf(i - 1, j - 1, 1)) ||
      (n = CornerIf(i, j - 1, EitherOff(i - 1, j - 1, i + 1, j - 1))))
    return n;
  if (i + 1 >= g_.rows || j <= 0) return std::nullopt;
  if ((n = EdgeIf(i, j - 1, 1)) || (n = CornerIf(i + 1, j - 1, !(On(i, j - 1) && On(i + 1, j)))) ||
      (n = EdgeIf(i + 1, j - 1, 2)))
    return n;
  return std::nullopt;
}

// From an edge to (i + 1, j): the cell to its right, then the one to its
// left, but not the one the walk came through.
Next ContourTracer::FromFirstEdge(int32_t i, int32_t j, Came came) const {
  Next n;
  if (came != kFromFirst && j + 1 < g_.columns &&
      ((n = EdgeIf(i + 1, j, 2)) || (n = CornerIf(i + 1, j + 1)) || (n = EdgeIf(i, j + 1, 1)) ||
       (n = CornerIf(i, j + 1)) || (n = EdgeIf(i, j, 2))))
    return n;
  if (came == kFromSecond) return std::nullopt;
  if ((n = EdgeIf(i, j - 1, 2)) || (n = CornerIf(i, j - 1))) return n;
  if (j <= 0) return std::nullopt;
  if ((n = EdgeIf(i, j - 1, 1)) || (n = CornerIf(i + 1, j - 1)) || (n = EdgeIf(i + 1, j - 1, 2))) return n;
  return std::nullopt;
}

// From an edge to (i, j + 1): the cell below it, the one above, then back,
// but not the one the walk came through.
Next ContourTracer::FromSecondEdge(int32_t i, int32_t j, Came came) const {
  Next n;
  if (came != kFromFirst && i + 1 < g_.rows &&
      ((n = CornerIf(i + 1, j)) || (n = EdgeIf(i + 1, j, 2)) || (n = CornerIf(i + 1, j + 1)) ||
       (n = EdgeIf(i, j + 1, 1))))
    return n;
  if (came != kFromSecond && i > 0 &&
      ((n = EdgeIf(i - 1, j + 1, 1)) || (n = CornerIf(i - 1, j + 1)) || (n = EdgeIf(i - 1, j, 2)) ||
       (n = CornerIf(i - 1, j)) || (n = EdgeIf(i - 1, j, 1))))
    return n;
  if (came == kFromFirst) return std::nullopt;
  return EdgeIf(i, j, 1);
}
