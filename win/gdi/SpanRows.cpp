#include "win/gdi/SpanRows.h"

namespace win::gdi {
namespace {

// Appends s to an ordered list, joining it to a span it touches.
void Append(std::vector<Span>* out, const Span& s) {
  if (!out->empty() && out->back().y == s.y && out->back().x1 >= s.x0)
    out->back().x1 = std::max(out->back().x1, s.x1);
  else
    out->push_back(s);
}

}  // namespace

std::vector<Span> BoundarySpans(const std::vector<Span>& shape) {
  // Touching spans first joined, so a span's ends are the shape's own edges.
  std::vector<Span> rows;
  rows.reserve(shape.size());
  for (const Span& s : shape) Append(&rows, s);
  std::vector<Span> out, inner, above, below, shrunk, both, row;
  size_t first = 0;
  // [prev_first, first) is the row above the current one when it is y - 1.
  size_t prev_first = 0, prev_end = 0;
  while (first < rows.size()) {
    int y = rows[first].y;
    size_t end = first;
    while (end < rows.size() && rows[end].y == y) ++end;
    size_t next_end = end;
    while (next_end < rows.size() && rows[next_end].y == y + 1) ++next_end;
    // The pixels all of whose 4 neighbours are in: the row shrunk by one
    // at each end of each span, and in the rows above and below.
    shrunk.clear();
    for (size_t i = first; i < end; ++i)
      if (rows[i].x1 - rows[i].x0 > 2) shrunk.push_back(Span{y, rows[i].x0 + 1, rows[i].x1 - 1});
    above.clear();
    if (prev_end > prev_first && rows[prev_first].y == y - 1)
      for (size_t i = prev_first; i < prev_end; ++i) above.push_back(Span{y, rows[i].x0, rows[i].x1});
    below.clear();
    for (size_t i = end; i < next_end; ++i) below.push_back(Span{y, rows[i].x0, rows[i].x1});
    inner.clear();
    both.clear();
    IntersectSpans(shrunk, above, [&](int yy, int a, int b) { both.push_back(Span{yy, a, b}); });
    IntersectSpans(both, below, [&](int yy, int a, int b) { inner.push_back(Span{yy, a, b}); });
    row.assign(rows.begin() + static_cast<long>(first), rows.begin() + static_cast<long>(end));
    SubtractSpans(row, inner, [&](int yy, int a, int b) { out.push_back(Span{yy, a, b}); });
    prev_first = first, prev_end = end;
    first = end;
  }
  return out;
}

// Pixels come a line at a time, a few to a row. A handful is simply sorted;
// more are placed by row over the rows they reach (a counting sort), then
// each row's few put in order.
void PixelSet::SortKeys() {
  constexpr size_t kShortRow = 16;
  uint32_t first = UINT32_MAX, last = 0;
  for (uint64_t k : keys_) first = std::min(first, uint32_t(k >> 32)), last = std::max(last, uint32_t(k >> 32));
  const size_t rows = size_t{last} - first + 1;
  if (keys_.size() < 64 || rows > 4 * keys_.size()) {
    std::sort(keys_.begin(), keys_.end());
    return;
  }
  row_start_.assign(rows + 1, 0);
  for (uint64_t k : keys_) ++row_start_[(k >> 32) - first + 1];
  for (size_t r = 0; r < rows; ++r) row_start_[r + 1] += row_start_[r];
  sorted_.resize(keys_.size());
  for (uint64_t k : keys_) sorted_[row_start_[(k >> 32) - first]++] = k;
  // row_start_[r] is now the end of row r, the start of row r + 1.
  size_t begin = 0;
  for (size_t r = 0; r < rows; ++r) {
    const size_t end = row_start_[r];
    if (end - begin > kShortRow) {
      std::sort(sorted_.begin() + static_cast<long>(begin), sorted_.begin() + static_cast<long>(end));
    } else {
      // An outline crosses most rows a few times: sorted in place.
      for (size_t i = begin + 1; i < end; ++i) {
        const uint64_t k = sorted_[i];
        size_t j = i;
        for (; j > begin && sorted_[j - 1] > k; --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = k;
      }
    }
    begin = end;
  }
  keys_.swap(sorted_);
}

// Boxes taller than this are gathered as keys rather than keep rows for them.
constexpr int kMostRows = 1 << 16;

void PixelSet::Reset(const RECT& box) {
  ClearRows();
  box_ = box;
  keys_.clear();
  const int height = box.bottom - box.top;
  by_row_ = height > 0 && height <= kMostRows;
  height_ = by_row_ ? height : 0;
  if (rows_.size() < size_t(height_)) rows_.resize(size_t(height_));
}

void PixelSet::JoinNext(Row& r, int i) {
  r.x1[i] = r.x1[i + 1];
  for (int k = i + 1; k + 1 < r.n; ++k) r.x0[k] = r.x0[k + 1], r.x1[k] = r.x1[k + 1];
  --r.n;
}

void PixelSet::ClearRows() {
  for (int at = low_; at <= high_; ++at) rows_[size_t(at)].n = 0;
  low_ = INT32_MAX, high_ = -1;
}

void PixelSet::RowsToKeys() {
  by_row_ = false;
  for (int at = low_; at <= high_; ++at) {
    const Row& r = rows_[size_t(at)];
    for (int i = 0; i < r.n; ++i)
      for (int x = r.x0[i]; x < r.x1[i]; ++x) keys_.push_back((uint64_t(uint32_t(at)) << 32) | (uint64_t(uint32_t(x - box_.left)) << 1));
  }
  ClearRows();
}

void PixelSet::Sort(std::vector<Span>* on, std::vector<Span>* off, std::vector<Span>* all) {
  if (by_row_) {
    // Each row's runs are apart already, and every pixel is a dash.
    for (int at = low_; at <= high_; ++at) {
      const Row& r = rows_[size_t(at)];
      for (int i = 0; i < r.n; ++i) on->push_back(Span{at + box_.top, r.x0[i], r.x1[i]});
    }
    ClearRows();
    return;
  }
  if (keys_.empty()) return;
  SortKeys();
  uint64_t last_pixel = ~0ull;
  for (uint64_t k : keys_) {
    uint64_t pixel = k >> 1;
    // A pixel both dash and gap is a dash: its dash key sorts first.
    if (pixel == last_pixel) continue;
    last_pixel = pixel;
    int y = static_cast<int>(pixel >> 31) + box_.top;
    int x = static_cast<int>(pixel & 0x7FFFFFFF) + box_.left;
    Span s{y, x, x + 1};
    Append((k & 1) ? off : on, s);
    Append(all, s);
  }
}

}  // namespace win::gdi
