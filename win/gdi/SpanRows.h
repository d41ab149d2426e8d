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
// no dash covers, `all` both.
class PixelSet {
 public:
  // Pixels must lie inside `box`.
  void Reset(const RECT& box);
  void Add(int x, int y, bool on) {
    keys_.push_back((uint64_t(uint32_t(y - box_.top)) << 32) | (uint64_t(uint32_t(x - box_.left)) << 1) | (on ? 0 : 1));
  }
  bool Empty() const { return keys_.empty(); }
  void Sort(std::vector<Span>* on, std::vector<Span>* off, std::vector<Span>* all);

 private:
  void SortKeys();

  RECT box_{};
  std::vector<uint64_t> keys_, sorted_;
  std::vector<size_t> row_start_;
};

}  // namespace win::gdi
