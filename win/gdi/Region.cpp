/*
 * Wraps a pixman region as a value type, so that clipping code can copy, move and combine pixel
 * sets without handling pixman's memory. Every constructor leaves r_ initialised, which the
 * destructor and the swaps in the moves rely on. Boxes are half-open: the right column and bottom
 * row lie outside. The set operations change the region in place and return it for chaining. The
 * const_casts are needed because pixman's functions take non-const pointers even where they just
 * read.
 */
#include "win/gdi/Region.h"

#include <algorithm>
#include <climits>

namespace win::gdi {
namespace {
// Pixman works in 32-bit coordinates; keep far-away shapes representable.
constexpr int kLimit = (1 << 29);
// With both edges held to 2^29 either way, a width or height is at most 2^30 and still fits an
// int.
int Clamp(int v) { return std::clamp(v, -kLimit, kLimit); }
}  // namespace

RECT NormalRect(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Rectangles that merely touch do not intersect: 0..5 and 5..9 give left == right, so out is
// zeroed. The result is built in a local, so out may be one of the inputs.
bool IntersectRects(RECT* out, const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) {
    *out = RECT{};
    return false;
  }
  *out = r;
  return true;
}

Region::Region() { pixman_region32_init(&r_); }
Region::Region(const RECT& r) : Region(r.left, r.top, r.right, r.bottom) {}
Region::Region(int left, int top, int right, int bottom) {
  left = Clamp(left), top = Clamp(top), right = Clamp(right), bottom = Clamp(bottom);
  // Reversed edges are not swapped here but give an empty region; callers wanting either corner
  // order use NormalRect first.
  if (left < right && top < bottom)
    pixman_region32_init_rect(&r_, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top));
  else
    pixman_region32_init(&r_);
}
Region::Region(const Region& other) {
  pixman_region32_init(&r_);
  pixman_region32_copy(&r_, &other.r_);
}
Region::Region(Region&& other) noexcept {
  // Starting out empty means the swap leaves the source a valid empty region that can be destroyed
  // or reused.
  pixman_region32_init(&r_);
  std::swap(r_, other.r_);
}
Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&r_, &other.r_);
  return *this;
}
Region& Region::operator=(Region&& other) noexcept {
  // The old content goes to the source, which frees it in its own destructor.
  std::swap(r_, other.r_);
  return *this;
}
Region::~Region() { pixman_region32_fini(&r_); }

Region Region::FromSpans(const std::vector<Span>& spans) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(spans.size());
  for (const Span& s : spans)
    if (s.x0 < s.x1) boxes.push_back({Clamp(s.x0), Clamp(s.y), Clamp(s.x1), Clamp(s.y + 1)});
  Region out;
  if (boxes.empty()) return out;
  // Sorted by row, then by x, adjacent spans merged: pixman then needs no
  // further work to band them.
  std::sort(boxes.begin(), boxes.end(), [](const pixman_box32_t& a, const pixman_box32_t& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
  std::vector<pixman_box32_t> merged;
  merged.reserve(boxes.size());
  for (const auto& b : boxes) {
    // Touching spans join as well as overlapping ones: 0..3, 3..7 and 10..12 in one row become
    // 0..7 and 10..12. The max below keeps the end when a span lies inside the one before, as 2..4
    // in 0..9.
    if (!merged.empty() && merged.back().y1 == b.y1 && b.x1 <= merged.back().x2) {
      merged.back().x2 = std::max(merged.back().x2, b.x2);
      continue;
    }
    merged.push_back(b);
  }
  // The default constructor already initialised this region, so it is released before being
  // initialised again.
  pixman_region32_fini(&out.r_);
  pixman_region32_init_rects(&out.r_, merged.data(), static_cast<int>(merged.size()));
  return out;
}

bool Region::Empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&r_)); }

RECT Region::Box() const {
  if (Empty()) return RECT{};
  const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&r_));
  return RECT{b->x1, b->y1, b->x2, b->y2};
}

int Region::Complexity() const {
  int n = RectCount();
  return n == 0 ? 1 : n == 1 ? 2 : 3;
}

bool Region::Contains(int x, int y) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&r_), x, y, nullptr);
}

bool Region::Overlaps(const RECT& r) const {
  RECT n = NormalRect(r);
  // A rectangle without width or height covers no pixel and so overlaps nothing, even inside the
  // region.
  if (n.left == n.right || n.top == n.bottom) return false;
  pixman_box32_t b{Clamp(n.left), Clamp(n.top), Clamp(n.right), Clamp(n.bottom)};
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&r_), &b) != PIXMAN_REGION_OUT;
}

int Region::RectCount() const { return pixman_region32_n_rects(const_cast<pixman_region32_t*>(&r_)); }

// The pointer leads into the region's own storage: use it before the region is changed or
// destroyed.
const pixman_box32_t* Region::Boxes(int* count) const {
  return pixman_region32_rectangles(const_cast<pixman_region32_t*>(&r_), count);
}

std::vector<RECT> Region::Rects() const {
  int n = 0;
  const pixman_box32_t* b = Boxes(&n);
  std::vector<RECT> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(RECT{b[i].x1, b[i].y1, b[i].x2, b[i].y2});
  return out;
}

void Region::Clear() {
  pixman_region32_fini(&r_);
  pixman_region32_init(&r_);
}

void Region::SetRect(const RECT& r) { *this = Region(r); }

void Region::Offset(int dx, int dy) { pixman_region32_translate(&r_, dx, dy); }

Region& Region::Intersect(const Region& other) {
  pixman_region32_intersect(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_));
  return *this;
}
Region& Region::Intersect(const RECT& r) { return Intersect(Region(r)); }
Region& Region::Unite(const Region& other) {
  pixman_region32_union(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_));
  return *this;
}
Region& Region::Subtract(const Region& other) {
  pixman_region32_subtract(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_));
  return *this;
}
// Joins what is in one region but not the other: 0..4 with 2..6 leaves 0..2 and 4..6. Both
// differences are taken before this region is overwritten, so b still subtracts the original
// pixels.
Region& Region::Xor(const Region& other) {
  Region a = *this;
  a.Subtract(other);
  Region b = other;
  b.Subtract(*this);
  a.Unite(b);
  *this = std::move(a);
  return *this;
}

bool operator==(const Region& a, const Region& b) {
  // An empty region left by an operation keeps stale extents, which pixman
  // compares: any two empty regions are equal.
  if (a.Empty() || b.Empty()) return a.Empty() && b.Empty();
  return pixman_region32_equal(const_cast<pixman_region32_t*>(&a.r_), const_cast<pixman_region32_t*>(&b.r_));
}

}  // namespace win::gdi
