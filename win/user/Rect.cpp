/*
 * Does plain integer arithmetic on caller-owned rectangles, with no shared state and no null
 * checks. The intersection and union rest on IsRectEmpty, which also counts inverted rectangles as
 * empty.
 */
#include "win/user/Rect.h"

#include <algorithm>

void SetRect(RECT* r, int left, int top, int right, int bottom) { *r = {left, top, right, bottom}; }
void SetRectEmpty(RECT* r) { *r = {}; }
void CopyRect(RECT* dst, const RECT* src) { *dst = *src; }
BOOL IsRectEmpty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }

BOOL PtInRect(const RECT* r, POINT pt) {
  return pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

void OffsetRect(RECT* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

// Negative amounts shrink the rectangle and may invert it.
void InflateRect(RECT* r, int dx, int dy) {
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // Rectangles that merely touch do not intersect: 0..10 and 10..20 give left 10 and right 10, so
  // dst is zeroed.
  if (IsRectEmpty(&r)) {
    *dst = {};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

// An empty operand is ignored; otherwise a zeroed rectangle would stretch the union to the origin.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (IsRectEmpty(a)) {
    *dst = IsRectEmpty(b) ? RECT{} : *b;
  } else if (IsRectEmpty(b)) {
    *dst = *a;
  } else {
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(dst);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
