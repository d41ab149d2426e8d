// Pixel sets as ordered span lists (rows top to bottom, left to right within
// a row, spans disjoint), the form every span generator gives. Filling a shape
// combines its interior with its outline row by row through these, instead of
// building regions, so a small shape costs only its own rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "win/gdi/Region.h"

namespace win::gdi {

// emit(y, x0, x1) for each span of a minus b, in order.
template <class F>
void SubtractSpans(const std::vector<Span>& a, const std::vector<Span>& b, F&& emit) {
  size_t j = 0;
  for (const Span& s : a) {
    while (j < b.size() && (b[j].y < s.y || (b[j].y == s.y && b[j].x1 <= s.x0))) ++j;
    int at = s.x0;
    for (size_t k = j; k < b.size() && b[k].y == s.y && b[k].x0 < s.x1; ++k) {
      if (b[k].x0 > at) emit(s.y, at, b[k].x0);
      at = std::max(at, b[k].x1);
    }
    if (at < s.x1) emit(s.y, at, s.x1);
  }
}

// emit(y, x0, x1) for each span of a and b both, in order.
template <class F>
void IntersectSpans(const std::vector<Span>& a, const std::vector<Span>& b, F&& emit) {
  size_t j = 0;
  for (const Span& s : a) {
    while (j < b.size() && (b[j].y < s.y || (b[j].y == s.y && b[j].x1 <= s.x0))) ++j;
    for (size_t k = j; k < b.size() && b[k].y == s.y && b[k].x0 < s.x1; ++k) {
      int x0 = std::max(s.x0, b[k].x0), x1 = std::min(s.x1, b[k].x1);
      if (x0 < x1) emit(s.y, x0, x1);
    }
  }
}

// The pixels of an ordered list with a 4-neighbour outside it, in order.
std::vector<Span> BoundarySpans(const std::vector<Span>& shape);

// Single pixels gathered in any order (a cosmetic pen's dashes and gaps),
// sorted into ordered lists: `on` the dash pixels, `off` the gap pixels that
// no dash covers, `all` both, left empty where it would be `on`.
//
// While every pixel is a dash and no row holds more than a few runs (a solid
// outline crosses most rows once or twice), pixels are joined into runs kept
// by row as they come, so sorting is a walk down the rows; the first gap
// pixel or crowded row turns the set into single pixels sorted by key.
class PixelSet {
 public:
  // Pixels must lie inside `box`.
  void Reset(const RECT& box);
  void Add(int x, int y, bool on) {
    if (by_row_ && on && AddToRow(x, y)) return;
    AddKey(x, y, on);
  }
  bool Empty() const { return keys_.empty() && low_ > high_; }
  void Sort(std::vector<Span>* on, std::vector<Span>* off, std::vector<Span>* all);

 private:
  static constexpr int kRowRuns = 4;
  // A row's runs, left to right, neither overlapping nor touching.
  struct Row {
    int n = 0;
    int x0[kRowRuns], x1[kRowRuns];
  };

  // False when the row has no room for another run.
  bool AddToRow(int x, int y) {
    const int at = y - box_.top;
    if (at < 0 || at >= height_) return false;
    Row& r = rows_[size_t(at)];
    int i = 0;
    while (i < r.n && r.x1[i] < x) ++i;
    if (i < r.n && x >= r.x0[i] - 1) {
      if (x < r.x0[i]) {
        r.x0[i] = x;
      } else if (x == r.x1[i]) {
        r.x1[i] = x + 1;
        if (i + 1 < r.n && r.x0[i + 1] == x + 1) JoinNext(r, i);
      }
    } else if (!Insert(r, i, x)) {
      return false;
    }
    low_ = std::min(low_, at), high_ = std::max(high_, at);
    return true;
  }
  static void JoinNext(Row& r, int i);
  static bool Insert(Row& r, int i, int x) {
    if (r.n == kRowRuns) return false;
    for (int k = r.n; k > i; --k) r.x0[k] = r.x0[k - 1], r.x1[k] = r.x1[k - 1];
    r.x0[i] = x, r.x1[i] = x + 1;
    ++r.n;
    return true;
  }
  void AddKey(int x, int y, bool on) {
    if (by_row_) RowsToKeys();
    keys_.push_back((uint64_t(uint32_t(y - box_.top)) << 32) | (uint64_t(uint32_t(x - box_.left)) << 1) | (on ? 0 : 1));
  }
  void RowsToKeys();
  void ClearRows();
  void SortKeys();

  RECT box_{};
  std::vector<uint64_t> keys_, sorted_;
  std::vector<size_t> row_start_;
  // Rows low_ .. high_ of the first height_ may hold runs; the rest are empty.
  std::vector<Row> rows_;
  int height_ = 0, low_ = INT32_MAX, high_ = -1;
  bool by_row_ = false;
};

}  // namespace win::gdi
