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

// One-pixel dashes set as SetPixel sets them: along each segment the pixels
// of the line rule from its start to its end, both included, pixel i of the
// polyline (a vertex counted once) in the colour of bit 31 - (phase + i) %
// 32 of the mask, gaps in their colour or left alone, a later pixel over an
// earlier one; lines that start outside the clip keep their phase, a clip of
// several boxes is asked per pixel; the DC's ROP is not used.
TEST_F(GdiTest, DashPixelsFollowTheirPhaseAcrossTheClip) {
  SetROP2(dc, R2_XORPEN);
  constexpr COLORREF kGap = RGB(0xC0, 0x10, 0x10);
  constexpr uint32_t kMask = 0xE38E38E3u;
  const RECT clip{8, 6, 50, 41};
  const std::vector<POINT> polylines[] = {
      {{2, 10}, {40, 10}},
      {{40, 20}, {10, 12}},
      {{10, 10}, {20, 40}},
      {{55, 3}, {3, 47}},
      {{-300, 30}, {90, 35}},
      {{20, 50}, {24, 0}},
      {{12, 12}, {12, 12}},
      {{2, 10}, {40, 10}, {40, 20}, {10, 12}, {-300, 30}, {90, 35}, {30, 5}, {30, 45}},
  };
  const RECT all{0, 0, kW, kH};
  auto check = [&](const RECT& hole, bool transparentGaps) {
    for (const std::vector<POINT>& line : polylines) {
      FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
      Clip(dc, clip, hole);
      win::DashPixels dash{kMask, 5, kInk, kGap, transparentGaps};
      win::SetDashPixels(dc, line.data(), static_cast<int>(line.size()), &dash);
      SelectClipRgn(dc, nullptr);
      std::vector<COLORREF> want(static_cast<size_t>(kW * kH), kWhite);
      int64_t phase = 5;
      for (size_t k = 0; k + 1 < line.size(); ++k) {
        const POINT a = line[k], b = line[k + 1];
        const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
        const int64_t len = std::max(std::llabs(dx), std::llabs(dy));
        const bool xmajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t minor = xmajor ? std::llabs(dy) : std::llabs(dx);
        for (int64_t i = 0; i <= len; ++i) {
          const int64_t q = len ? (2 * i * minor + len) / (2 * len) : 0;
          const int64_t x = a.x + (dx < 0 ? -1 : 1) * (xmajor ? i : q), y = a.y + (dy < 0 ? -1 : 1) * (xmajor ? q : i);
          const bool on = (kMask >> (31 - (phase + i) % 32)) & 1;
          if (!Inside(clip, x, y) || Inside(hole, x, y) || (!on && transparentGaps)) continue;
          want[static_cast<size_t>(y * kW + x)] = on ? kInk : kGap;
        }
        phase += len;
      }
      EXPECT_EQ(Pixels(), want) << line.size() << " points from (" << line[0].x << "," << line[0].y << ") hole "
                                << hole.left << " gaps " << transparentGaps;
      EXPECT_EQ(dash.phase, phase + 1);
    }
  };
  check(RECT{0, 0, 0, 0}, false);
  check(RECT{0, 0, 0, 0}, true);
  check(RECT{20, 15, 30, 25}, false);  // a clip of several boxes
}
