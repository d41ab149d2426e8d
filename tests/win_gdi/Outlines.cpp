// A filled polygon's 1-px solid outline against the line rule: exactly the
// LineDDA pixels of its closed edges inside the bitmap, each painted once
// (under R2_NOT a pixel painted twice would flip back), however often the
// edges meet or cross a row, and the brush never paints over it.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tests/win_gdi/Fixture.h"

namespace {

using PixelList = std::set<std::pair<int, int>>;

void AddPixel(int x, int y, LPARAM data) { reinterpret_cast<PixelList*>(data)->insert({x, y}); }

PixelList EdgePixels(const std::vector<POINT>& p, int w, int h) {
  PixelList all, out;
  for (size_t i = 0; i < p.size(); ++i) {
    const POINT a = p[i], b = p[(i + 1) % p.size()];
    LineDDA(a.x, a.y, b.x, b.y, AddPixel, reinterpret_cast<LPARAM>(&all));
  }
  for (auto [x, y] : all)
    if (x >= 0 && x < w && y >= 0 && y < h) out.insert({x, y});
  return out;
}

// Whether the centre of pixel (x, y) lies inside: the edges crossed at or
// left of it along its row, counted (ALTERNATE) or summed by direction.
bool CentreInside(const std::vector<POINT>& p, int x, int y, int mode) {
  int crossings = 0, winding = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const POINT a = p[i], b = p[(i + 1) % p.size()];
    if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
    // The crossing at y + 1/2 is a.x + (2y + 1 - 2 a.y) dx / (2 dy); at or
    // left of x + 1/2 when twice it, times dy, is on dy's side of (2x + 1) dy.
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    const int64_t twice = 2 * int64_t{a.x} * dy + (2 * int64_t{y} + 1 - 2 * int64_t{a.y}) * dx;
    const int64_t centre = (2 * int64_t{x} + 1) * dy;
    if (dy > 0 ? twice <= centre : twice >= centre) ++crossings, winding += dy > 0 ? 1 : -1;
  }
  return mode == ALTERNATE ? crossings % 2 == 1 : winding != 0;
}

struct RopCase {
  int rop;
  COLORREF (*paint)(COLORREF ink, COLORREF dst);
};
// Those that ignore the pixel below, then those that read it.
const RopCase kRops[] = {
    {R2_COPYPEN, [](COLORREF p, COLORREF) { return p; }},
    {R2_NOTCOPYPEN, [](COLORREF p, COLORREF) { return ~p & 0xFFFFFF; }},
    {R2_BLACK, [](COLORREF, COLORREF) { return COLORREF{0}; }},
    {R2_WHITE, [](COLORREF, COLORREF) { return COLORREF{0xFFFFFF}; }},
    {R2_MERGEPEN, [](COLORREF p, COLORREF d) { return p | d; }},
    {R2_MASKPEN, [](COLORREF p, COLORREF d) { return p & d; }},
    {R2_XORPEN, [](COLORREF p, COLORREF d) { return p ^ d; }},
    {R2_NOT, [](COLORREF, COLORREF d) { return ~d & 0xFFFFFF; }},
};

COLORREF Ramp(int x, int y) { return RGB(x * 4, y * 4, (x ^ y) * 4); }

std::vector<POINT> PieSlice(std::mt19937& rng) {
  std::uniform_real_distribution<double> centre(8, 56), radius(5, 70), angle(0, 2 * M_PI), thin(0.0005, 0.05);
  const double cx = centre(rng), cy = centre(rng), r = radius(rng), a = angle(rng);
  const double sweep = rng() % 3 ? thin(rng) : angle(rng);
  std::vector<POINT> p{{int(std::lround(cx)), int(std::lround(cy))}};
  for (int k = 0; k <= 2; ++k) {
    const double at = a + k * sweep / 2;
    p.push_back(POINT{int(std::lround(cx + std::sin(at) * r)), int(std::lround(cy + std::cos(at) * r))});
  }
  p.push_back(p[0]);
  return p;
}

std::vector<std::vector<POINT>> Shapes() {
  std::vector<std::vector<POINT>> shapes = {
      {{30, 30}, {30, 2}, {31, 2}, {30, 30}},
      {{10, 60}, {10, 5}, {10, 5}, {10, 60}},
      {{2, 2}, {60, 30}, {2, 60}, {40, 30}},                  // an arrowhead: monotone, not convex
      {{32, 2}, {50, 60}, {4, 22}, {60, 22}, {14, 60}},       // a star crossing itself
      {{2, 10}, {60, 10}, {2, 50}, {60, 50}},                 // a bow tie
      {{-30, 20}, {90, 25}, {20, 100}},
      {{40, 1}, {55, 40}, {55, 58}, {5, 58}, {5, 40}, {20, 1}},  // level top (closing the ring) and bottom
      {{30, -8}, {62, 20}, {62, 20}, {50, 70}, {30, 70}, {2, 20}}, // past the top and bottom, a point twice
  };
  std::mt19937 rng(47);
  for (int k = 0; k < 60; ++k) shapes.push_back(PieSlice(rng));
  std::uniform_int_distribution<int> at(-20, 84), count(3, 12);
  for (int k = 0; k < 40; ++k) {
    std::vector<POINT> p(static_cast<size_t>(count(rng)));
    for (POINT& v : p) v = POINT{at(rng), at(rng)};
    shapes.push_back(p);
  }
  return shapes;
}

}  // namespace

class OutlineTest : public GdiTest {
 protected:
  PixelList Black() const {
    PixelList out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (GetPixel(dc, x, y) == kBlack) out.insert({x, y});
    return out;
  }
  PixelList Drawn(const std::vector<POINT>& p, int pen, int brush) {
    RECT all{0, 0, kW, kH};
    SetROP2(dc, R2_COPYPEN);
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetROP2(dc, R2_NOT);
    SelectObject(dc, GetStockObject(pen));
    SelectObject(dc, GetStockObject(brush));
    Polygon(dc, p.data(), static_cast<int>(p.size()));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetROP2(dc, R2_COPYPEN);
    return Black();
  }
};

TEST_F(OutlineTest, SolidOutlineIsTheEdgesLinePixelsPaintedOnce) {
  // Thin columns and slivers (edges on one another), a comb whose rows the
  // outline crosses many times, and random polygons, some reaching past the
  // bitmap.
  std::vector<std::vector<POINT>> shapes = {
      {{10, 2}, {10, 60}, {10, 60}, {10, 2}},
      {{20, 3}, {20, 61}, {21, 61}, {21, 3}},
      {{5, 40}, {60, 40}, {60, 41}, {5, 41}},
      {{32, 32}, {63, 0}, {63, 1}},
      {{0, 50}, {6, 10}, {12, 50}, {18, 10}, {24, 50}, {30, 10}, {36, 50}, {42, 10}, {48, 50}, {54, 10}, {60, 50}},
  };
  std::mt19937 rng(23);
  for (int n : {3, 4, 5, 12, 40})
    for (int k = 0; k < 12; ++k) {
      std::uniform_int_distribution<int> at(n > 5 && k % 2 ? -20 : 0, n > 5 && k % 2 ? kW + 20 : kW - 1);
      std::vector<POINT> p;
      for (int i = 0; i < n; ++i) p.push_back(POINT{at(rng), at(rng)});
      shapes.push_back(p);
    }
  for (const auto& p : shapes) {
    const PixelList edges = EdgePixels(p, kW, kH);
    EXPECT_EQ(Drawn(p, BLACK_PEN, NULL_BRUSH), edges) << "polygon of " << p.size() << " starting " << p[0].x << "," << p[0].y;
    PixelList both = Drawn(p, NULL_PEN, BLACK_BRUSH);
    both.insert(edges.begin(), edges.end());
    EXPECT_EQ(Drawn(p, BLACK_PEN, BLACK_BRUSH), both) << "polygon of " << p.size() << " starting " << p[0].x << "," << p[0].y;
  }
}

// Boxes given as polygons against the pixel rule, with distinct pen and brush
// colours XORed onto white so that a pixel painted twice or by the wrong one
// shows: the interior is the corners' columns and rows with the far ones left
// out (either fill mode), the pen's pixels the LineDDA pixels of the closed
// ring, inside the clip only. Every corner order, both windings, the ring
// closed by a fifth point or not, started in the middle of an edge, with
// points repeated, with a spike along an edge, zero widths and heights, a
// lone point, boxes flattened to a segment drawn there and back, boxes past
// the bitmap and past a clip rectangle.
TEST_F(OutlineTest, BoxPolygonsFollowThePixelRule) {
  const COLORREF ink = RGB(255, 0, 0), fill = RGB(0, 0, 255);
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HBRUSH brush = CreateSolidBrush(fill);
  std::mt19937 rng(25);
  std::uniform_int_distribution<int> at(-12, kW + 12), coin(0, 1), corner(0, 3);
  for (int k = 0; k < 200; ++k) {
    int x0 = at(rng), y0 = at(rng), x1 = at(rng), y1 = at(rng);
    if (k % 5 == 1) x1 = x0;
    if (k % 7 == 2) y1 = y0;
    if (k == 3) x1 = x0, y1 = y0;
    std::vector<POINT> ring = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (coin(rng)) std::reverse(ring.begin(), ring.end());
    std::rotate(ring.begin(), ring.begin() + corner(rng), ring.end());
    std::vector<POINT> given = ring;
    if (coin(rng)) given.push_back(given[0]);
    if (k % 13 == 6) {  // from the middle of the first edge and back to it, as a page rectangle's path runs
      const POINT mid{(ring[0].x + ring[1].x) / 2, (ring[0].y + ring[1].y) / 2};
      given = {mid, ring[1], ring[2], ring[3], ring[0], mid};
    }
    if (k % 17 == 7) given = {ring[0], ring[0], ring[1], ring[2], ring[2], ring[3], ring[0]};
    if (k % 19 == 8 && !(ring[0].x == ring[1].x && ring[0].y == ring[1].y)) {
      // A spike past the second corner along the first edge and back: the
      // same interior, more edge pixels.
      const int sx = (ring[1].x > ring[0].x) - (ring[1].x < ring[0].x),
                sy = (ring[1].y > ring[0].y) - (ring[1].y < ring[0].y);
      given = {ring[0], {ring[1].x + 5 * sx, ring[1].y + 5 * sy}, ring[1], ring[2], ring[3]};
    }
    if (k % 11 == 4) given = {{x0, y0}, {x1, y0}};  // a box flattened to a segment, there and back
    if (k % 11 == 5) given = {{x0, y1}, {x0, y0}, {x0, y1}};
    const bool with_pen = k % 3 != 0, clipped = k % 4 == 0;
    const RECT clip = clipped ? RECT{7, 11, 50, 41} : RECT{0, 0, kW, kH};

    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    if (clipped) IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    SetPolyFillMode(dc, coin(rng) ? WINDING : ALTERNATE);
    SetROP2(dc, R2_XORPEN);
    HGDIOBJ old_pen = SelectObject(dc, with_pen ? HGDIOBJ(pen) : GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(dc, brush);
    Polygon(dc, given.data(), static_cast<int>(given.size()));
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    SetROP2(dc, R2_COPYPEN);
    SelectClipRgn(dc, nullptr);

    const PixelList edges = with_pen ? EdgePixels(given, kW, kH) : PixelList{};
    const bool flat = k % 11 == 4 || k % 11 == 5;
    const int left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        COLORREF want = kWhite;
        const bool in_clip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (in_clip && edges.count({x, y}))
          want = kWhite ^ ink;
        else if (in_clip && !flat && x >= left && x < right && y >= top && y < bottom)
          want = kWhite ^ fill;
        if (GetPixel(dc, x, y) != want && wrong++ == 0) first_x = x, first_y = y;
      }
    EXPECT_EQ(wrong, 0) << "box " << left << "," << top << " - " << right << "," << bottom << " from " << given[0].x
                        << "," << given[0].y << " of " << given.size() << (with_pen ? " with pen" : "")
                        << (clipped ? " clipped" : "") << ", first at " << first_x << "," << first_y;
  }
  DeleteObject(pen);
  DeleteObject(brush);
}

// Filled polygons with a 1-px solid pen under each kind of ROP against the
// pixel rules: the interior is the pixels whose centres lie inside (either
// fill mode), the outline the LineDDA pixels of the closed ring, each pixel
// painted once by the pen where the two meet and by the brush elsewhere,
// inside the clip only. The bitmap starts as a colour ramp, so that a ROP
// reading the pixel shows a pixel painted twice or by the wrong one.
// Shapes: pie slices as the charts draw them (centre, arc points, centre
// again), thin and wide, convex and not; rings with level tops and bottoms;
// random rings, some crossing themselves or reaching past the bitmap and the
// clip; slivers lying on one edge.

TEST_F(OutlineTest, FilledPolygonsPaintEachPixelOnceUnderEveryRop) {
  const COLORREF ink = RGB(200, 40, 90), fill = RGB(20, 160, 230);
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HBRUSH brush = CreateSolidBrush(fill);
  const std::vector<std::vector<POINT>> shapes = Shapes();
  for (size_t k = 0; k < shapes.size(); ++k) {
    const std::vector<POINT>& p = shapes[k];
    const RopCase& rop = kRops[k % std::size(kRops)];
    const int mode = k % 3 ? ALTERNATE : WINDING;
    const bool brushed = k % 5 != 0;
    // Clipped to a box (one clip box) or to a box with a hole (several).
    const int clip = k % 4;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) SetPixel(dc, x, y, Ramp(x, y));
    if (clip) IntersectClipRect(dc, 3, 5, 59, 61);
    if (clip == 2) ExcludeClipRect(dc, 20, 24, 41, 40);
    SetPolyFillMode(dc, mode);
    SetROP2(dc, rop.rop);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, brushed ? HGDIOBJ(brush) : GetStockObject(NULL_BRUSH));
    Polygon(dc, p.data(), static_cast<int>(p.size()));
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    SetROP2(dc, R2_COPYPEN);
    SelectClipRgn(dc, nullptr);

    const PixelList edges = EdgePixels(p, kW, kH);
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool hole = clip == 2 && x >= 20 && x < 41 && y >= 24 && y < 40;
        const bool in_clip = !clip || (x >= 3 && x < 59 && y >= 5 && y < 61 && !hole);
        COLORREF want = Ramp(x, y);
        if (in_clip && edges.count({x, y}))
          want = rop.paint(ink, want);
        else if (in_clip && brushed && CentreInside(p, x, y, mode))
          want = rop.paint(fill, want);
        if (GetPixel(dc, x, y) != want && wrong++ == 0) first_x = x, first_y = y;
      }
    EXPECT_EQ(wrong, 0) << "shape " << k << " of " << p.size() << " points from " << p[0].x << "," << p[0].y
                        << ", rop " << rop.rop << (mode == WINDING ? " winding" : " alternate") << ", clip " << clip
                        << ", first at " << first_x << "," << first_y;
  }
  DeleteObject(pen);
  DeleteObject(brush);
}
