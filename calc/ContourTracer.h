// Tracing the lines of one level through a grid: the start search, the walk
// from edge to edge and the marks that keep each edge to one line.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

// Values by node (i down the X range, j along the Y range); NaN where a
// node has no number.
struct ContourGrid {
  int32_t rows = 0, columns = 0;
  std::vector<double> z, x, y;  // z by j * rows + i: the order the start search walks
};

// An edge by its first node and type: 1 to (i + 1, j), 2 to (i, j + 1).
struct ContourEdge {
  int32_t i, j;
  int type;
};

constexpr int kMaxContourPoints = 4096;

class ContourTracer {
 public:
  explicit ContourTracer(const ContourGrid& grid)
      : g_(grid),
        marks_(static_cast<size_t>(grid.rows) * grid.columns),
        starts_(static_cast<size_t>(grid.rows) * grid.columns) {
    MeasureBlocks();
  }
  // The lowest and highest number of the grid (infinite, the wrong way round,
  // when it has none).
  void ValueRange(double* lo, double* hi) const;
  // Clears the marks and the start search for a new level.
  void BeginLevel(double level);
  // The next line of the level into xs, ys; false when no start is left.
  bool NextLine(std::vector<double>* xs, std::vector<double>* ys);

 private:
  void MeasureBlocks();
  void ClearLevel();
  bool Has(int32_t i, int32_t j) const;
  bool On(int32_t i, int32_t j) const;
  bool Crossed(int32_t i, int32_t j, int type) const;
  bool Free(int32_t i, int32_t j, int type) const;
  uint8_t& Mark(int32_t i, int32_t j) { return marks_[At(i, j)]; }
  double Z(int32_t i, int32_t j) const { return g_.z[At(i, j)]; }
  size_t At(int32_t i, int32_t j) const { return static_cast<size_t>(j) * g_.rows + i; }
  // Where the walk is, and the point before (none at a start).
  struct Step {
    ContourEdge at;
    std::optional<ContourEdge> came;
  };
  // Which of an edge's two cells the walk came through: for an edge to
  // (i + 1, j) the cell to its right or left, to (i, j + 1) below or above.
  enum Came { kFromNone, kFromFirst, kFromSecond };
  std::optional<ContourEdge> FindStart();
  void AddPoint(const ContourEdge& e);
  // Walks on from the edge, adding points; the last step reached.
  Step Follow(Step from);
  std::optional<ContourEdge> NextEdge(const Step& s) const;
  bool InCell(const std::optional<ContourEdge>& p, int32_t r, int32_t c) const;
  bool InGrid(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i < g_.rows && j < g_.columns; }
  std::optional<ContourEdge> EdgeIf(int32_t i, int32_t j, int type) const;
  std::optional<ContourEdge> CornerIf(int32_t i, int32_t j, bool also = true) const;
  bool EitherOff(int32_t i1, int32_t j1, int32_t i2, int32_t j2) const;
  std::optional<ContourEdge> FromNodeOnLevel(int32_t i, int32_t j) const;
  std::optional<ContourEdge> FromFirstEdge(int32_t i, int32_t j, Came came) const;
  std::optional<ContourEdge> FromSecondEdge(int32_t i, int32_t j, Came came) const;

  // Each node's side of the level: below, on, above or without a number.
  enum Side : int8_t { kBelow = -1, kOn = 0, kAbove = 1, kMissing = 2 };
  Side SideOf(int32_t i, int32_t j) const { return SideOfValue(Z(i, j)); }
  Side SideOfValue(double v) const {
    return v != v ? kMissing : static_cast<Side>((v > level_) - (v < level_));
  }

  const ContourGrid& g_;
  std::vector<uint8_t> marks_;
  std::vector<uint8_t> starts_;  // 1 where a line can start at this level
  // Each column's nodes in blocks, with the range of the values that decide
  // whether one of them can start a line: a level outside it skips the block.
  static constexpr int32_t kBlock = 16;
  std::vector<double> blockLo_, blockHi_;
  static constexpr int32_t kGroup = 16;  // blocks a group
  std::vector<double> groupLo_, groupHi_;
  double zLo_ = INFINITY, zHi_ = -INFINITY;
  std::vector<size_t> startBlocks_;  // first nodes of the blocks this level's start test wrote
  std::vector<size_t> marked_;       // nodes this level marked, while few

  double level_ = 0;
  int64_t searchFrom_ = 0;  // node (j * rows + i) where the start search resumes
  std::vector<double>* xs_ = nullptr;
  std::vector<double>* ys_ = nullptr;
  int added_ = 0;  // points added in the current direction
  std::optional<ContourEdge> firstStep_;  // the edge after the start in the current direction
};
