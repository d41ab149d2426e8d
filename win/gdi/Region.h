// A set of device pixels as y-x banded rectangles (pixman), used for clipping,
// visible and update regions and the HRGN objects.
#pragma once

#include <pixman.h>

#include <vector>

#include "win/base.h"

namespace win::gdi {

struct Span {
  int y, x0, x1;  // pixels x0 .. x1-1 of row y
};

class Region {
 public:
  Region();
  explicit Region(const RECT& r);
  Region(int left, int top, int right, int bottom);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region();

  // Spans in any order; overlapping spans are merged.
  static Region FromSpans(const std::vector<Span>& spans);

  bool Empty() const;
  RECT Box() const;                // all zero when empty
  int Complexity() const;          // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool Contains(int x, int y) const;
  bool Overlaps(const RECT& r) const;
  std::vector<RECT> Rects() const;
  int RectCount() const;
  const pixman_box32_t* Boxes(int* count) const;

  void Clear();
  void SetRect(const RECT& r);
  void Offset(int dx, int dy);
  Region& Intersect(const Region& other);
  Region& Intersect(const RECT& r);
  Region& Unite(const Region& other);
  Region& Subtract(const Region& other);
  Region& Xor(const Region& other);

  friend bool operator==(const Region& a, const Region& b);

  pixman_region32_t* Raw() { return &r_; }
  const pixman_region32_t* Raw() const { return &r_; }

 private:
  pixman_region32_t r_;
};

// Normalised (left <= right, top <= bottom) copy of a rectangle.
RECT NormalRect(RECT r);
bool IntersectRects(RECT* out, const RECT& a, const RECT& b);

}  // namespace win::gdi
