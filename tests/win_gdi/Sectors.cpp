// Pies and chords without a pen against their rule: the pixels of the whole
// ellipse whose centres lie in the sweep (counter-clockwise on the device from
// the start radial to the end one), or on the arc's side of the chord between
// the points where the radials meet the ellipse.
#include <cmath>
#include <random>
#include <vector>

#include "tests/win_gdi/Fixture.h"

namespace {

struct Sector {
  RECT box;
  POINT start, end;
};

// The angle of a point seen from the box's centre, y up.
double AngleFrom(const RECT& b, double x, double y) {
  const double cx = (double(b.left) + b.right) / 2, cy = (double(b.top) + b.bottom) / 2;
  return std::atan2(-(y - cy), x - cx);
}

bool InSweep(const Sector& s, int x, int y) {
  const double a0 = AngleFrom(s.box, s.start.x, s.start.y), a1 = AngleFrom(s.box, s.end.x, s.end.y);
  double sweep = a1 - a0, a = AngleFrom(s.box, x + 0.5, y + 0.5) - a0;
  while (sweep <= 0) sweep += 2 * M_PI;
  while (a < 0) a += 2 * M_PI;
  while (a >= 2 * M_PI) a -= 2 * M_PI;
  return a <= sweep;
}

// Where the radial at angle a meets the ellipse of the box.
void OnEllipse(const RECT& b, double a, double* x, double* y) {
  const double cx = (double(b.left) + b.right) / 2, cy = (double(b.top) + b.bottom) / 2;
  const double rx = (double(b.right) - b.left) / 2, ry = (double(b.bottom) - b.top) / 2;
  const double t = 1 / std::sqrt(std::pow(std::cos(a) / rx, 2) + std::pow(std::sin(a) / ry, 2));
  *x = cx + t * std::cos(a), *y = cy - t * std::sin(a);
}

bool OnArcSide(const Sector& s, int x, int y) {
  double sx, sy, ex, ey;
  OnEllipse(s.box, AngleFrom(s.box, s.start.x, s.start.y), &sx, &sy);
  OnEllipse(s.box, AngleFrom(s.box, s.end.x, s.end.y), &ex, &ey);
  return (sx - ex) * (y + 0.5 - ey) - (sy - ey) * (x + 0.5 - ex) <= 0;
}

}  // namespace

class SectorTest : public GdiTest {
 protected:
  std::vector<COLORREF> Drawn(const Sector& s, bool chord) {
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const RECT& b = s.box;
    if (chord) {
      Chord(dc, b.left, b.top, b.right, b.bottom, s.start.x, s.start.y, s.end.x, s.end.y);
    } else {
      Pie(dc, b.left, b.top, b.right, b.bottom, s.start.x, s.start.y, s.end.x, s.end.y);
    }
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    return Pixels();
  }
  std::vector<COLORREF> Whole(const RECT& b) {
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, b.left, b.top, b.right, b.bottom);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    return Pixels();
  }
};

TEST_F(SectorTest, PiesAndChordsCoverTheEllipsePixelsOnTheirSide) {
  // Quarter and half turns, sweeps through the centre row and column, thin
  // wedges, nearly full turns, radials on the centre, boxes of even and odd
  // sizes and boxes reaching past the bitmap.
  std::vector<Sector> sectors = {
      {{0, 0, 64, 64}, {64, 32}, {32, 0}},    {{0, 0, 63, 63}, {0, 31}, {63, 31}},
      {{4, 10, 60, 50}, {60, 30}, {60, 31}},  {{4, 10, 60, 50}, {60, 31}, {60, 30}},
      {{-30, -20, 90, 80}, {0, 0}, {64, 64}}, {{10, 10, 20, 40}, {15, 0}, {15, 64}},
      {{0, 0, 64, 64}, {32, 32}, {0, 0}},
  };
  std::mt19937 rng(41);
  std::uniform_int_distribution<int> at(-24, kW + 24), size(2, 90);
  for (int k = 0; k < 120; ++k) {
    const int l = at(rng), t = at(rng);
    sectors.push_back({{l, t, l + size(rng), t + size(rng)}, {at(rng), at(rng)}, {at(rng), at(rng)}});
  }
  for (const Sector& s : sectors) {
    const std::vector<COLORREF> ellipse = Whole(s.box);
    for (bool chord : {false, true}) {
      const std::vector<COLORREF> got = Drawn(s, chord);
      int wrong = 0, first = -1;
      for (int i = 0; i < kW * kH; ++i) {
        const int x = i % kW, y = i / kW;
        const bool side = chord ? OnArcSide(s, x, y) : InSweep(s, x, y);
        const COLORREF want = ellipse[i] == kBlack && side ? kBlack : kWhite;
        if (got[i] != want && wrong++ == 0) first = i;
      }
      EXPECT_EQ(wrong, 0) << (chord ? "chord" : "pie") << " in " << s.box.left << "," << s.box.top << "," << s.box.right
                          << "," << s.box.bottom << " from " << s.start.x << "," << s.start.y << " to " << s.end.x
                          << "," << s.end.y << ": first at " << first % kW << "," << first / kW;
    }
  }
}
