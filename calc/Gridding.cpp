#include "calc/Gridding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "calc/FarField.h"
#include "calc/GriddingSums.h"
#include "calc/ProcessOutput.h"
#include "res/misc.h"
#include "res/ssdlg.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "base/Status.h"

namespace {

// Grids of more nodes than this show their progress.
constexpr int64_t kQuietNodes = 100;
// Points visited between two abort polls.
constexpr size_t kPointsPerPoll = 4096;
// Cells read from each range in one go.
constexpr int32_t kCellsPerRead = 16384;

// The numbers of `range` at table offset t and column offset c, for the row
// offsets r0 .. r0 + n - 1, as RangeGetNumber reads them (NaN for none).
void ReadRangeColumn(const Worksheet* ws, const CellRange& range, int t, int c, int32_t r0, int32_t n, double* out) {
  int table, column;
  int32_t row;
  RangeCellAddress(range, t, r0, c, &table, &row, &column);
  // Past an absolute last row every offset reads that row.
  const int32_t direct = range.flags & kRangeLastRowAbs ? std::clamp(range.row_count - r0, 0, n) : n;
  WorksheetGetNumberColumn(ws, table, row, column, direct, out);
  for (int32_t k = direct; k < n; ++k)
    if (!RangeGetNumber(ws, &range, t, r0 + k, c, &out[k])) out[k] = std::numeric_limits<double>::quiet_NaN();
}

// Every point of the Z range, in scan order (tables, rows, columns), read
// a block of rows at a time.
bool ReadPoints(const Worksheet* ws, const CellRange& x, const CellRange& y, const CellRange& z, bool pointNumbers,
                GridPoints* out) {
  try {
    const int columns = z.column_count;
    const int32_t block = std::max<int32_t>(1, kCellsPerRead / std::max(columns, 1));
    std::vector<double> bz(static_cast<size_t>(block) * columns), bx(bz.size()), by(bz.size());
    for (int t = 0; t < z.table_count; ++t) {
      for (int32_t r0 = 0; r0 < z.row_count; r0 += block) {
        if (CheckUserAbort()) return false;
        const int32_t n = std::min(block, z.row_count - r0);
        for (int c = 0; c < columns; ++c) {
          const size_t at = static_cast<size_t>(c) * block;
          ReadRangeColumn(ws, z, t, c, r0, n, &bz[at]);
          if (!pointNumbers) ReadRangeColumn(ws, x, t, c, r0, n, &bx[at]), ReadRangeColumn(ws, y, t, c, r0, n, &by[at]);
        }
        for (int32_t k = 0; k < n; ++k) {
          for (int c = 0; c < columns; ++c) {
            const size_t at = static_cast<size_t>(c) * block + k;
            const double px = pointNumbers ? r0 + k : bx[at], py = pointNumbers ? c : by[at];
            if (!std::isfinite(bz[at]) || !std::isfinite(px) || !std::isfinite(py)) continue;
            out->x.push_back(px);
            out->y.push_back(py);
            out->z.push_back(bz[at]);
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return false;
  }
  return true;
}

// Every point in scan order, up to the first hit; false on an abort.
bool SumAll(const GridPoints& p, double xi, double yj, const Weighting& w, NodeSums* sums) {
  for (size_t k = 0; k < p.Count(); ++k) {
    if (k % kPointsPerPoll == kPointsPerPoll - 1 && CheckUserAbort()) return false;
    if (!sums->Add(w, xi - p.x[k], yj - p.y[k], p.z[k], k)) break;
  }
  return true;
}

// The points sorted into a lattice of cells no smaller than the limits, so
// that a node visits only the cells its limits can let points in from.
class Buckets {
 public:
  bool Build(const GridPoints& p, double wx, double wy) {
    const size_t n = p.Count();
    if (n == 0 || n > UINT32_MAX) return false;
    const auto [xl, xh] = std::minmax_element(p.x.begin(), p.x.end());
    const auto [yl, yh] = std::minmax_element(p.y.begin(), p.y.end());
    x0_ = *xl, y0_ = *yl;
    nx_ = Cells(*xh - *xl, wx, n, &cx_);
    ny_ = Cells(*yh - *yl, wy, n / nx_ + 1, &cy_);
    try {
      start_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);
      index_.resize(n), x_.resize(n), y_.resize(n), z_.resize(n);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (size_t k = 0; k < n; ++k) ++start_[CellOf(p.x[k], p.y[k]) + 1];
    for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t k = 0; k < n; ++k) {
      const uint32_t at = fill[CellOf(p.x[k], p.y[k])]++;
      index_[at] = static_cast<uint32_t>(k);
      x_[at] = p.x[k], y_[at] = p.y[k], z_[at] = p.z[k];
    }
    return true;
  }
  // The points of the cells that the window around (x, y) touches.
  void Sum(double x, double y, double wx, double wy, const Weighting& w, NodeSums* sums) const {
    // Widened by more than the rounding of the cell arithmetic, so that a
    // point right on the window's edge is never missed.
    wx += 1e-9 * (wx + std::fabs(x) + std::fabs(x0_));
    wy += 1e-9 * (wy + std::fabs(y) + std::fabs(y0_));
    const int64_t i0 = Clamp((x - wx - x0_) / cx_, nx_), i1 = Clamp((x + wx - x0_) / cx_, nx_);
    const int64_t j0 = Clamp((y - wy - y0_) / cy_, ny_), j1 = Clamp((y + wy - y0_) / cy_, ny_);
    for (int64_t i = i0; i <= i1; ++i) {
      const size_t row = static_cast<size_t>(i) * ny_;
      for (uint32_t k = start_[row + j0]; k < start_[row + j1 + 1]; ++k)
        sums->Add(w, x - x_[k], y - y_[k], z_[k], index_[k]);
    }
  }

 private:
  // Cells along one side: of the window's size, at most about `budget`.
  static int64_t Cells(double span, double window, size_t budget, double* size) {
    int64_t cells = 1;
    if (std::isfinite(window) && window > 0 && span > 0) {
      const double wanted = std::min(span / window, static_cast<double>(std::max<size_t>(budget, 1)));
      cells = std::max<int64_t>(1, static_cast<int64_t>(wanted));
    }
    *size = span > 0 ? span / static_cast<double>(cells) : 1.0;
    return cells;
  }
  static int64_t Clamp(double cell, int64_t cells) {
    if (!(cell > 0)) return 0;
    if (cell >= static_cast<double>(cells - 1)) return cells - 1;
    return static_cast<int64_t>(cell);
  }
  size_t CellOf(double x, double y) const {
    return static_cast<size_t>(Clamp((x - x0_) / cx_, nx_)) * ny_ + Clamp((y - y0_) / cy_, ny_);
  }

  double x0_ = 0, y0_ = 0, cx_ = 1, cy_ = 1;
  int64_t nx_ = 1, ny_ = 1;
  std::vector<uint32_t> start_, index_;
  std::vector<double> x_, y_, z_;
};

// Shows "Grid points complete: %d%%" when the percentage changes.
class Progress {
 public:
  explicit Progress(int64_t nodes) : nodes_(nodes) {}
  void At(int64_t done) {
    if (nodes_ <= kQuietNodes) return;
    const int percent = static_cast<int>(done * 100 / nodes_);
    if (percent == shown_) return;
    shown_ = percent;
    char text[64];
    std::snprintf(text, sizeof text, "Grid points complete: %d%%", percent);
    SetStatusText(text);
  }

 private:
  int64_t nodes_;
  int shown_ = -1;
};

Weighting WeightingOf(const GriddingParams& p, double hx, double hy) {
  Weighting w{};
  w.exponent = p.exponent > 0 ? p.exponent / 2 : 0.0;
  w.limitX = p.limitX, w.limitY = p.limitY, w.limitRadius = p.limitRadius, w.normalize = p.normalize;
  w.xLimit = p.xLimit, w.yLimit = p.yLimit, w.radius2 = p.radiusLimit * p.radiusLimit;
  w.sx = p.normalize && hx != 0 ? 1 / hx : 1.0;
  w.sy = p.normalize && hy != 0 ? 1 / hy : 1.0;
  return w;
}

// The half-widths of the window a node's points lie in (infinite: none).
void Window(const Weighting& w, double* wx, double* wy) {
  const double inf = std::numeric_limits<double>::infinity();
  const double r = w.limitRadius && std::isfinite(w.radius2) ? std::sqrt(w.radius2) : inf;
  *wx = std::min(w.limitX && w.xLimit >= 0 ? w.xLimit : inf, r);
  *wy = std::min(w.limitY && w.yLimit >= 0 ? w.yLimit : inf, r);
}

// Points x nodes from which a grid without limits sums the far field by
// interpolation.
double g_farFieldFrom = 2e7;

// The grid by the far-field summation; a node it leaves undecided (a sum of
// weights that is not positive) is summed point by point.
FarFieldResult WriteFarField(const GridPoints& points, const GridNodes& nodes, const Weighting& w, Progress* progress,
                             Worksheet* out) {
  std::vector<double> values;
  const auto step = [&](int64_t done) {
    progress->At(done);
    return !CheckUserAbort();
  };
  const FarFieldResult result = FarFieldGrid(points, nodes, w, step, &values);
  if (result != FarFieldResult::kDone) return result;
  for (int32_t i = 0; i < nodes.nx; ++i) {
    for (int32_t j = 0; j < nodes.ny; ++j) {
      double value = values[static_cast<size_t>(i) * nodes.ny + j];
      if (std::isnan(value)) {
        NodeSums sums;
        if (!SumAll(points, nodes.X(i), nodes.Y(j), w, &sums)) return FarFieldResult::kAborted;
        value = sums.Value(points);
      }
      WorksheetSetNumber(out, 0, i + 1, j + 1, value);
    }
  }
  return FarFieldResult::kDone;
}

}  // namespace

double SetFarFieldThreshold(double pointsTimesNodes) {
  const double old = g_farFieldFrom;
  g_farFieldFrom = pointsTimesNodes;
  return old;
}

int GridCurveData(const Worksheet* source, const GriddingParams* params, Worksheet* out) {
  const GriddingParams& p = *params;
  CellRange x{}, y{}, z{};
  if (!ClipRangeToSheet(source, p.z, &z)) return 0;
  const bool hasX = ClipRangeToSheet(source, p.x, &x), hasY = ClipRangeToSheet(source, p.y, &y);
  const bool pointNumbers = !hasX || !hasY || RangeHasTextCell(source, x) || RangeHasTextCell(source, y);
  const int32_t nx = p.xLines;
  const int ny = p.yLines;
  if (nx < 1 || nx > kMaxRow || ny < 1 || ny > kMaxColumn || !WorksheetSetNumber(out, 0, nx, ny, 0.0)) {
    WarningId(IDS_NO_MEMORY);
    return 0;
  }
  NameOutputTable(out, 0, IDS_GRIDDED_SURFACE);
  const double hx = nx >= 2 ? (p.xMax - p.xMin) / (nx - 1) : 0.0, hy = ny >= 2 ? (p.yMax - p.yMin) / (ny - 1) : 0.0;
  for (int32_t i = 0; i < nx; ++i) WorksheetSetNumber(out, 0, i + 1, 0, p.xMin + i * hx);
  for (int j = 0; j < ny; ++j) WorksheetSetNumber(out, 0, 0, j + 1, p.yMin + j * hy);
  GridPoints points;
  if (!ReadPoints(source, x, y, z, pointNumbers, &points)) return 0;
  const Weighting w = WeightingOf(p, hx, hy);
  double wx, wy;
  Window(w, &wx, &wy);
  Buckets buckets;
  const bool bucketed = (std::isfinite(wx) || std::isfinite(wy)) && buckets.Build(points, wx, wy);
  Progress progress(int64_t{nx} * ny);
  TablePinScope pin(out);  // one lock of the output for all its cells
  if (!bucketed && static_cast<double>(points.Count()) * nx * ny >= g_farFieldFrom) {
    const GridNodes nodes{p.xMin, hx, p.yMin, hy, nx, ny};
    switch (WriteFarField(points, nodes, w, &progress, out)) {
      case FarFieldResult::kDone: return 1;
      case FarFieldResult::kAborted: return 0;
      case FarFieldResult::kUnsuited: break;
    }
  }
  for (int32_t i = 0; i < nx; ++i) {
    const double xi = p.xMin + i * hx;
    for (int j = 0; j < ny; ++j) {
      progress.At(int64_t{i} * ny + j);
      const double yj = p.yMin + j * hy;
      NodeSums sums;
      if (bucketed) {
        buckets.Sum(xi, yj, wx, wy, w, &sums);
      } else if (!SumAll(points, xi, yj, w, &sums)) {
        return 0;
      }
      if (CheckUserAbort()) return 0;
      const double value = sums.Value(points);
      WorksheetSetNumber(out, 0, i + 1, j + 1, value);
    }
  }
  return 1;
}
