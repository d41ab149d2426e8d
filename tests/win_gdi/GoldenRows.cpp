// Pixel rows of shapes and lines, worked out by hand from the platform's
// rules rather than taken from our own output: a pixel belongs to a shape
// when its centre (x + 0.5, y + 0.5) lies inside it, so the right and bottom
// edges of the box stay clear; pies sweep counter-clockwise from the start
// radial; a chord keeps the arc's side of the line between the points where
// the radials meet the ellipse, that line included; a polygon's span takes a
// centre on its left edge and leaves one on its right edge; the outline is
// the shape's pixels with a 4-neighbour outside it. A line leaves out its end
// point and steps the minor axis at floor(i * minor / length + 1/2), so a
// tie steps on towards the end point. A wide pen paints the centres within
// half its width of the path (round ends and joins); a centre on that
// boundary is painted where the stroke goes on to its right, or, on a flat
// top or bottom, below it, so its right and bottom edges stay clear too.
//   '.' untouched   'o' pen   '#' brush
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "tests/win_gdi/Fixture.h"

namespace {

struct GoldenShape {
  const char* name;
  std::function<void(HDC)> draw;
  const char* rows;  // one text line per pixel row, the box and one more row and column
};

// Twice round the same box: every row crossed twice at each side.
void BoxTwiceRound(HDC dc, int mode) {
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(dc, mode);
  POINT p[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}, {4, 0}, {4, 3}, {0, 3}};
  Polygon(dc, p, 8);
  SetPolyFillMode(dc, ALTERNATE);
}

// Draws with a solid pen of `width` device pixels in the test's pen colour.
void WithWidePen(HDC dc, int width, const std::function<void()>& draw) {
  HPEN pen = CreatePen(PS_SOLID, width, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  draw();
  SelectObject(dc, old);
  DeleteObject(pen);
}

const GoldenShape kGoldenShapes[] = {
    {"Ellipse8x8", [](HDC dc) { Ellipse(dc, 0, 0, 8, 8); },
     "..oooo...\n"
     ".o####o..\n"
     "o######o.\n"
     "o######o.\n"
     "o######o.\n"
     "o######o.\n"
     ".o####o..\n"
     "..oooo...\n"
     ".........\n"},
    {"Ellipse7x5", [](HDC dc) { Ellipse(dc, 0, 0, 7, 5); },
     ".ooooo..\n"
     "o#####o.\n"
     "o#####o.\n"
     "o#####o.\n"
     ".ooooo..\n"
     "........\n"},
    {"Ellipse12x6", [](HDC dc) { Ellipse(dc, 0, 0, 12, 6); },
     "...oooooo....\n"
     ".oo######oo..\n"
     "o##########o.\n"
     "o##########o.\n"
     ".oo######oo..\n"
     "...oooooo....\n"
     ".............\n"},
    {"Ellipse9x12", [](HDC dc) { Ellipse(dc, 1, 1, 10, 13); },
     "...........\n"
     "....ooo....\n"
     "...o###o...\n"
     "..o#####o..\n"
     ".o#######o.\n"
     ".o#######o.\n"
     ".o#######o.\n"
     ".o#######o.\n"
     ".o#######o.\n"
     ".o#######o.\n"
     "..o#####o..\n"
     "...o###o...\n"
     "....ooo....\n"
     "...........\n"},
    // Centres within 0.01 of the boundary: a sample point off by that much shows.
    {"Ellipse4x3NearlyOnCentres", [](HDC dc) { Ellipse(dc, 0, 0, 4, 3); },
     ".oo..\n"
     "o##o.\n"
     ".oo..\n"
     ".....\n"},
    // Two interiors of one width, one after the other, the second 4 x 11.
    {"NoPenEllipsesOfOneWidth",
     [](HDC dc) {
       HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_PEN));
       Ellipse(dc, 0, 0, 4, 3);
       Ellipse(dc, 5, 0, 9, 11);
       SelectObject(dc, old);
     },
     ".##...##..\n"
     "####..##..\n"
     ".##..####.\n"
     ".....####.\n"
     ".....####.\n"
     ".....####.\n"
     ".....####.\n"
     ".....####.\n"
     ".....####.\n"
     "......##..\n"
     "......##..\n"
     "..........\n"},
    {"Ellipse12x5NearlyOnCentres", [](HDC dc) { Ellipse(dc, 0, 0, 12, 5); },
     "..oooooooo...\n"
     ".o########o..\n"
     "o##########o.\n"
     ".o########o..\n"
     "..oooooooo...\n"
     ".............\n"},
    {"PieQuarter", [](HDC dc) { Pie(dc, 0, 0, 8, 8, 8, 4, 4, 0); },
     "....oo...\n"
     "....o#o..\n"
     "....o##o.\n"
     "....oooo.\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"},
    {"PieOdd", [](HDC dc) { Pie(dc, 0, 0, 9, 9, 9, 4, 0, 9); },
     "..ooooo...\n"
     ".o#####o..\n"
     "o#######o.\n"
     "o###ooooo.\n"
     "o##o......\n"
     "o##o......\n"
     "o#o.......\n"
     ".o........\n"
     "..........\n"
     "..........\n"},
    {"PieWide", [](HDC dc) { Pie(dc, 0, 0, 11, 7, 0, 0, 11, 0); },
     "............\n"
     ".o.......o..\n"
     "o#oo...oo#o.\n"
     "o###ooo###o.\n"
     "o#########o.\n"
     ".oo#####oo..\n"
     "...ooooo....\n"
     "............\n"},
    {"PieWedge", [](HDC dc) { Pie(dc, 0, 0, 10, 10, 10, 10, 10, 0); },
     "...........\n"
     "........o..\n"
     ".......oo..\n"
     "......o##o.\n"
     ".....o###o.\n"
     ".....o###o.\n"
     "......o##o.\n"
     ".......oo..\n"
     "........o..\n"
     "...........\n"
     "...........\n"},
    {"ChordQuarter", [](HDC dc) { Chord(dc, 0, 0, 8, 8, 8, 4, 4, 0); },
     "....oo...\n"
     ".....oo..\n"
     "......oo.\n"
     ".......o.\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"
     ".........\n"},
    {"ChordOdd", [](HDC dc) { Chord(dc, 0, 0, 9, 9, 9, 4, 0, 9); },
     "..ooooo...\n"
     ".o#####o..\n"
     "o#######o.\n"
     "o#######o.\n"
     "o#####oo..\n"
     "o###oo....\n"
     "o#oo......\n"
     ".o........\n"
     "..........\n"
     "..........\n"},
    {"ChordWide", [](HDC dc) { Chord(dc, 0, 0, 11, 7, 0, 0, 11, 0); },
     "............\n"
     ".ooooooooo..\n"
     "o#########o.\n"
     "o#########o.\n"
     "o#########o.\n"
     ".oo#####oo..\n"
     "...ooooo....\n"
     "............\n"},
    {"ChordWedge", [](HDC dc) { Chord(dc, 0, 0, 10, 10, 10, 10, 10, 0); },
     "...........\n"
     "...........\n"
     "...........\n"
     ".........o.\n"
     ".........o.\n"
     ".........o.\n"
     ".........o.\n"
     "...........\n"
     "...........\n"
     "...........\n"
     "...........\n"},
    {"DiamondCentresOnEdges", [](HDC dc) {
       SelectObject(dc, GetStockObject(NULL_PEN));
       POINT p[] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
       Polygon(dc, p, 4);
     },
     "...#.....\n"
     "..###....\n"
     ".#####...\n"
     "#######..\n"
     "#######..\n"
     ".#####...\n"
     "..###....\n"
     "...#.....\n"
     ".........\n"},
    // A box listed from the middle of its top edge, as charts draw bars.
    {"BoxFromMidTopEdge", [](HDC dc) {
       SelectObject(dc, GetStockObject(NULL_PEN));
       POINT p[] = {{3, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0}};
       Polygon(dc, p, 5);
     },
     "######.\n"
     "######.\n"
     "######.\n"
     "######.\n"
     ".......\n"},
    {"BoxTwiceRoundAlternate", [](HDC dc) { BoxTwiceRound(dc, ALTERNATE); },
     ".....\n"
     ".....\n"
     ".....\n"
     ".....\n"},
    {"BoxTwiceRoundWinding", [](HDC dc) { BoxTwiceRound(dc, WINDING); },
     "####.\n"
     "####.\n"
     "####.\n"
     ".....\n"},
    // A dotted outline (3 on, 3 off, carried round the corners): the gaps are
    // left alone with a transparent background, neither pen nor brush.
    {"DottedOutlineGapsLeftAlone", [](HDC dc) {
       HPEN dots = CreatePen(PS_DOT, 0, RGB(255, 0, 0));
       HGDIOBJ old = SelectObject(dc, dots);
       SetBkMode(dc, TRANSPARENT);
       POINT p[] = {{0, 0}, {5, 0}, {5, 3}, {0, 3}};
       Polygon(dc, p, 4);
       SetBkMode(dc, OPAQUE);
       SelectObject(dc, old);
       DeleteObject(dots);
     },
     "ooo....\n"
     ".####o.\n"
     "o####o.\n"
     "oo...o.\n"
     ".......\n"},
    {"LineHalfStepRight", [](HDC dc) { MoveTo(dc, 0, 0); LineTo(dc, 4, 1); },
     "oo...\n"
     "..oo.\n"},
    {"LineHalfStepLeft", [](HDC dc) { MoveTo(dc, 4, 1); LineTo(dc, 0, 0); },
     ".oo..\n"
     "...oo\n"},
    {"LineHalfStepDown", [](HDC dc) { MoveTo(dc, 0, 0); LineTo(dc, 1, 4); },
     "o.\n"
     "o.\n"
     ".o\n"
     ".o\n"
     "..\n"},
    {"LineShortTie", [](HDC dc) { MoveTo(dc, 0, 0); LineTo(dc, 2, 1); },
     "o..\n"
     ".o.\n"},
    {"LineUpRight", [](HDC dc) { MoveTo(dc, 0, 3); LineTo(dc, 4, 0); },
     ".....\n"
     "..oo.\n"
     ".o...\n"
     "o....\n"},
    {"LineTwoThirds", [](HDC dc) { MoveTo(dc, 0, 0); LineTo(dc, 6, 4); },
     "o......\n"
     ".oo....\n"
     "...o...\n"
     "....oo.\n"
     ".......\n"},
    {"LineTwoThirdsBack", [](HDC dc) { MoveTo(dc, 6, 4); LineTo(dc, 0, 0); },
     ".......\n"
     ".oo....\n"
     "...o...\n"
     "....oo.\n"
     "......o\n"},
    // Half width 2: the top row and the left end's tip are on the boundary
    // and painted, the bottom row and the right end's tip are not.
    {"WideLineEvenWidth", [](HDC dc) { WithWidePen(dc, 4, [&] { MoveTo(dc, 3, 3); LineTo(dc, 8, 3); }); },
     "............\n"
     "...oooooo...\n"
     "..oooooooo..\n"
     ".ooooooooo..\n"
     "..oooooooo..\n"
     "............\n"},
    // A line to its own start is a round dot of radius 2.5.
    {"WideDotOddWidth", [](HDC dc) { WithWidePen(dc, 5, [&] { MoveTo(dc, 3, 3); LineTo(dc, 3, 3); }); },
     ".......\n"
     "..ooo..\n"
     ".ooooo.\n"
     ".ooooo.\n"
     ".ooooo.\n"
     "..ooo..\n"
     ".......\n"},
    // Radius 1 along a diagonal: |x - y| <= 1 between the ends, and at the
    // ends the left and top tips of the round caps but not the right and
    // bottom ones.
    {"WideDiagonal", [](HDC dc) { WithWidePen(dc, 2, [&] { MoveTo(dc, 2, 2); LineTo(dc, 5, 5); }); },
     "........\n"
     "..o.....\n"
     ".ooo....\n"
     "..ooo...\n"
     "...ooo..\n"
     "....oo..\n"
     "........\n"}
};

void PrintTo(const GoldenShape& shape, std::ostream* out) { *out << shape.name; }

class GoldenShapeTest : public GdiTest, public ::testing::WithParamInterface<GoldenShape> {
 protected:
  std::string Rows(int w, int h) const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        COLORREF c = GetPixel(dc, x, y);
        out += c == kWhite ? '.' : c == kPen ? 'o' : c == kBlack ? '#' : '?';
      }
      out += '\n';
    }
    return out;
  }
  static constexpr COLORREF kPen = RGB(255, 0, 0);
};

TEST_P(GoldenShapeTest, DrawsThePlatformsPixels) {
  const GoldenShape& shape = GetParam();
  std::string want = shape.rows;
  int w = static_cast<int>(want.find('\n'));
  int h = static_cast<int>(std::count(want.begin(), want.end(), '\n'));
  HPEN pen = CreatePen(PS_SOLID, 0, kPen);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  shape.draw(dc);
  EXPECT_EQ(Rows(w, h), want);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

INSTANTIATE_TEST_SUITE_P(Rows, GoldenShapeTest, ::testing::ValuesIn(kGoldenShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
