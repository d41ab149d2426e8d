// One-pixel solid lines against the line rule worked out pixel by pixel:
// step i of a line from a to b moves i along the major axis and
// floor((2 i minor + len) / (2 len)) along the other, b left out; a pixel
// shows where it lies inside the clip. XOR shows every pixel painted once.
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/win_gdi/Fixture.h"

namespace {

constexpr COLORREF kInk = RGB(0x12, 0x34, 0x56);

struct Line {
  POINT a, b;
};

bool Inside(const RECT& r, int64_t x, int64_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The pixels the rule gives inside the clip (less the hole), as the canvas
// shows them after an XOR of kInk over white.
std::vector<COLORREF> Expected(const Line& l, const RECT& clip, const RECT& hole, int w, int h) {
  std::vector<COLORREF> v(static_cast<size_t>(w * h), RGB(255, 255, 255));
  const int64_t dx = int64_t{l.b.x} - l.a.x, dy = int64_t{l.b.y} - l.a.y;
  const int64_t len = std::max(std::llabs(dx), std::llabs(dy));
  const bool xmajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t minor = xmajor ? std::llabs(dy) : std::llabs(dx);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  for (int64_t i = 0; i < len; ++i) {
    const int64_t q = (2 * i * minor + len) / (2 * len);
    const int64_t x = l.a.x + sx * (xmajor ? i : q), y = l.a.y + sy * (xmajor ? q : i);
    if (!Inside(clip, x, y) || Inside(hole, x, y)) continue;
    v[static_cast<size_t>(y * w + x)] = RGB(255, 255, 255) ^ kInk;
  }
  return v;
}

// The rectangle less the hole (when not empty) as the DC's clip.
void Clip(HDC dc, const RECT& clip, const RECT& hole) {
  SelectClipRgn(dc, nullptr);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  if (hole.right > hole.left) ExcludeClipRect(dc, hole.left, hole.top, hole.right, hole.bottom);
}

}  // namespace

TEST_F(GdiTest, SolidHairlinesPaintTheLineRuleInsideTheClip) {
  const RECT clip{8, 6, 50, 41};
  const Line lines[] = {
      {{10, 10}, {40, 20}},    {{40, 20}, {10, 10}},   {{10, 10}, {20, 40}},     {{20, 40}, {10, 10}},
      {{40, 10}, {10, 20}},    {{10, 38}, {45, 7}},    {{12, 12}, {13, 12}},     {{12, 12}, {12, 12}},
      {{0, 0}, {63, 63}},      {{63, 0}, {0, 63}},     {{0, 20}, {63, 21}},      {{30, 0}, {31, 63}},
      {{2, 3}, {60, 44}},      {{-500, 7}, {600, 40}}, {{-9000, -8000}, {9100, 8200}},
      {{5, 40}, {53, 5}},      {{8, 6}, {50, 41}},     {{49, 40}, {7, 5}},       {{20, 10}, {36, 10}},
      {{20, 10}, {35, 10}},    {{20, 10}, {37, 11}},   {{1, 50}, {60, 1}},       {{100, 5}, {120, 30}},
      {{9, 2}, {47, 60}},      {{50, 6}, {8, 40}},     {{-30, 50}, {80, -5}},
  };
  HPEN pen = CreatePen(PS_SOLID, 0, kInk);
  HGDIOBJ old = SelectObject(dc, pen);
  SetROP2(dc, R2_XORPEN);
  const RECT all{0, 0, kW, kH};
  auto check = [&](const RECT& hole) {
    for (const Line& l : lines) {
      FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
      Clip(dc, clip, hole);
      MoveTo(dc, l.a.x, l.a.y);
      LineTo(dc, l.b.x, l.b.y);
      SelectClipRgn(dc, nullptr);
      EXPECT_EQ(Pixels(), Expected(l, clip, hole, kW, kH))
          << "(" << l.a.x << "," << l.a.y << ")-(" << l.b.x << "," << l.b.y << ") hole " << hole.left;
    }
  };
  check(RECT{0, 0, 0, 0});
  check(RECT{20, 15, 30, 25});  // a clip of several boxes
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A polyline of many points to a pixel column (dense data) paints exactly
// the union of its segments' pixels, clipped, the last point left out.
TEST_F(GdiTest, DensePolylinesPaintTheUnionOfTheirSegments) {
  const RECT clip{4, 4, 60, 58};
  std::mt19937 random(11);
  HPEN pen = CreatePen(PS_SOLID, 0, kInk);
  HGDIOBJ old = SelectObject(dc, pen);
  const RECT all{0, 0, kW, kH};
  for (int round = 0; round < 40; ++round) {
    std::vector<POINT> pts;
    int x = static_cast<int>(random() % 70) - 3;
    const int n = 2 + static_cast<int>(random() % 60);
    for (int i = 0; i < n; ++i) {
      // Mostly the same column, now and then a step or a jump.
      const unsigned move = random() % 8;
      if (move == 0) x += static_cast<int>(random() % 3) - 1;
      if (move == 1) x = static_cast<int>(random() % 70) - 3;
      pts.push_back(POINT{x, static_cast<int>(random() % 70) - 3});
    }
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    Clip(dc, clip, RECT{});
    Polyline(dc, pts.data(), n);
    SelectClipRgn(dc, nullptr);
    std::vector<COLORREF> want(static_cast<size_t>(kW * kH), RGB(255, 255, 255));
    for (int i = 0; i + 1 < n; ++i) {
      const std::vector<COLORREF> one = Expected(Line{pts[i], pts[i + 1]}, clip, RECT{}, kW, kH);
      for (size_t k = 0; k < one.size(); ++k)
        if (one[k] != RGB(255, 255, 255)) want[k] = kInk;
    }
    EXPECT_EQ(Pixels(), want) << "round " << round;
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}
