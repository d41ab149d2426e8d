/*
 * Draws the mark of a data point as a vector shape, a scaled metafile or a centred character.
 * DrawSymbol3D either hands the world point to a running capture or projects it and passes the
 * result to DrawSymbolAt, which picks the drawing routine by symbol class. Shapes go on to
 * DrawBuiltInSymbol and take their colours from the shared drawing state, so pen and fill colour
 * must be set before it is called. The shape helpers change pen style, fill kind and the like
 * there and do not put them back.
 */
#include "gfx/DataSymbol.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"
#include "gfx/SceneCapture.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "base/MulDiv.h"

namespace {

constexpr uint8_t kSolidPen = 0;
constexpr uint8_t kSolidFill = 0;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLightGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr int kNoShape = 20;

// Shape codes in the order the Data Symbol dialog lists them.
enum Shape {
  kCircle = 1,
  kDiamond,
  kSquare,
  kTriangleUp,
  kTriangleDown,
  kFilledCircle,
  kFilledDiamond,
  kFilledSquare,
  kFilledTriangleUp,
  kFilledTriangleDown,
  kCross,
  kPlus,
  kSquareCross,
  kSquarePlus,
  kShadedBall,
  kStar,
  kFilledStar,
  kFilledTriangleRight,
  kFilledArrowRight,
  // Code 20 (kNoShape) is skipped: the list above ends at 19, and DrawSymbolAt turns 20 away.
  kFacetedDiamond = 21,
  kBevelledSquare,
  kBevelledTriangle,
};

struct Pt {
  int x, y;
};

void Path(std::initializer_list<Pt> pts, bool close) {
  GfxNewPath();
  bool first = true;
  for (Pt p : pts) {
    if (first)
      GfxMoveTo(p.x, p.y, 1);
    else
      GfxLineTo(p.x, p.y, 1);
    first = false;
  }
  if (close) GfxClosePath();
}

// Pen width 0 gives a GDI pen one pixel wide at any mapping, so outlines stay thin however large
// the symbol.
void SolidOutline() {
  GfxSetPenStyle(kSolidPen);
  GfxSetPenWidth(0);
}

// A closed polygon: outlined, or filled with the symbol colour and outlined.
void Polygon(std::initializer_list<Pt> pts, bool filled) {
  SolidOutline();
  GfxSetFillKind(filled ? kSolidFill : kNoFill);
  Path(pts, true);
  if (filled)
    GfxFillStroke();
  else
    GfxStroke();
}

// A polygon filled in one colour with no outline (shaded shapes).
void Facet(std::initializer_list<Pt> pts, COLORREF color) {
  // Pen style and fill kind are left as the caller set them; Bevelled chooses no line and a solid
  // fill once for all its facets.
  GfxSetFillColor(color);
  Path(pts, true);
  GfxFill();
}

void Circle(int x, int y, int r, bool filled) {
  SolidOutline();
  GfxSetFillKind(filled ? kSolidFill : kNoFill);
  GfxEllipse(x - r, y + r, x + r, y - r);
}

void Strokes(std::initializer_list<Pt> a, std::initializer_list<Pt> b) {
  SolidOutline();
  Path(a, false);
  GfxStroke();
  Path(b, false);
  GfxStroke();
}

void Diamond(int x, int y, int h, bool filled) { Polygon({{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}}, filled); }
void Square(int x, int y, int h, bool filled) {
  Polygon({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}}, filled);
}
void TriangleUp(int x, int y, int h, bool filled) { Polygon({{x, y + h}, {x + h, y - h}, {x - h, y - h}}, filled); }
void TriangleDown(int x, int y, int h, bool filled) { Polygon({{x, y - h}, {x + h, y + h}, {x - h, y + h}}, filled); }
void Cross(int x, int y, int h) {
  Strokes({{x - h, y - h}, {x + h + 1, y + h + 1}}, {{x - h, y + h + 1}, {x + h + 1, y - h}});
}
void Plus(int x, int y, int h) { Strokes({{x - h, y}, {x + h + 1, y}}, {{x, y - h}, {x, y + h + 1}}); }

// Truncates toward zero. Star adds and subtracts the same K, so its left and right halves mirror
// exactly: h = 50 gives 47 for 95 percent and 15 for 31.
int K(int h, int percent) { return h * percent / 100; }

void Star(int x, int y, int h, bool filled) {
  Polygon({{x + K(h, 95), y + K(h, 31)},
           {x + K(h, 22), y + K(h, 31)},
           {x, y + h},
           {x - K(h, 22), y + K(h, 31)},
           {x - K(h, 95), y + K(h, 31)},
           {x - K(h, 36), y - K(h, 12)},
           {x - K(h, 59), y - K(h, 81)},
           {x, y - K(h, 38)},
           {x + K(h, 59), y - K(h, 81)},
           {x + K(h, 36), y - K(h, 12)}},
          filled);
}

// Circles shrinking towards the upper left, dark to the symbol colour to
// white: a ball lit from the upper left.
void ShadedBall(int x, int y, int h) {
  // Read before the loop, which overwrites the state's fill colour with every circle.
  const COLORREF c = AppDrawState().fillColor;
  GfxSetPenStyle(kNoLine);
  GfxSetFillKind(kSolidFill);
  // For h = 50: n = 2, l = 3 and shrink = 7, so five circles of radius 50, 43, 36, 29 and 22 are
  // drawn. The centre moves l on each axis, about 1.4 l in all, which is less than the radius
  // loses, so each circle stays inside the one before.
  const int n = std::clamp(h / 20, 1, 16);
  const int l = (h / (2 * n + 1)) / 3;
  const int shrink = 5 * l / 2;
  int r = h;
  for (int i = 0; i <= 2 * n; ++i) {
    // Both ramps have n steps numbered 0 to n - 1; the circle between them has the plain symbol
    // colour.
    COLORREF color = i < n ? BlendColor(kBlack, c, i, n) : i == n ? c : BlendColor(c, kWhite, i - n - 1, n);
    GfxSetFillColor(color);
    GfxEllipse(x - r, y + r, x + r, y - r);
    r -= shrink, x -= l, y += l;
  }
}

void FacetedDiamond(int x, int y, int h, int p, COLORREF c) {
  // The facets are painted over each other. The second polygon dips to the centre and so leaves
  // the upper left quarter light; the third darkens the lower right quarter, and the inner diamond
  // of half-width p covers the middle.
  Facet({{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}}, BlendColorHalf(c, kWhite));
  Facet({{x, y + h}, {x + h, y}, {x, y - h}, {x - h, y}, {x, y}}, BlendColorHalf(kLightGrey, c));
  Facet({{x, y - h}, {x + h, y}, {x, y}}, BlendColorHalf(kBlack, c));
  Facet({{x, y - p}, {x + p, y}, {x, y + p}, {x - p, y}}, c);
}

void BevelledSquare(int x, int y, int h, int p, COLORREF c) {
  Facet({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}}, BlendColorHalf(c, kWhite));
  Facet({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}}, BlendColorHalf(c, kBlack));
  Facet({{x - p, y - p}, {x + p, y - p}, {x + p, y + p}, {x - p, y + p}}, c);
}

void BevelledTriangle(int x, int y, int h, int p, COLORREF c) {
  Facet({{x, y + h}, {x + h, y - h}, {x - h, y - h}}, BlendColorHalf(c, kWhite));
  // The point 0.618 h above the base is the centre of the inscribed circle, where the bevels of
  // all three sides meet. The polygon reaches in to it and leaves the left bevel light.
  Facet({{x, y + h}, {x + h, y - h}, {x - h, y - h}, {x, y - h + MulDivLong(h, 618, 1000)}}, BlendColorHalf(c, kBlack));
  // The inner triangle has each side moved in by d. With the outer sides rising 2 for 1, that
  // lowers the apex by 2.236 d and shifts the base corners by 1.618 d: for h = 50 and p = 30, d is
  // 20, the apex drops about 45 and each corner moves about 32.
  const int d = h - p;
  Facet({{x, y + h - MulDivLong(d, 2236, 1000)},
         {x + h - MulDivLong(d, 1618, 1000), y - p},
         {x - h + MulDivLong(d, 1618, 1000), y - p}},
        c);
}

// The shaded shapes take their colours from the symbol colour and draw no outline.
void Bevelled(int shape, int x, int y, int h, int p) {
  // Taken first, because Facet overwrites the fill colour.
  const COLORREF c = AppDrawState().fillColor;
  GfxSetPenStyle(kNoLine);
  GfxSetFillKind(kSolidFill);
  if (shape == kFacetedDiamond)
    FacetedDiamond(x, y, h, p, c);
  else if (shape == kBevelledSquare)
    BevelledSquare(x, y, h, p, c);
  else
    BevelledTriangle(x, y, h, p, c);
}

void ArrowRight(int x, int y, int h) {
  Polygon({{x + h, y}, {x, y - h}, {x, y - h / 3}, {x - h, y - h / 3}, {x - h, y + h / 3}, {x, y + h / 3}, {x, y + h}},
          true);
}

int DrawPictureSymbol(const StylePools* pools, int index, int size, int x, int y) {
  PictureRecord picture;
  if (!pools || !StylePoolPicture(pools, index, &picture) || !picture.metafile) return 0;
  const int frameW = picture.right - picture.left, frameH = picture.top - picture.bottom;  // y up
  if (frameW == 0 || frameH == 0) return 0;  // an empty frame has no aspect ratio
  // The size fixes the height and the width follows the frame: size 6 with a 200 by 100 frame
  // gives 60 by 120.
  const int h = kSymbolTwipsPerSize * size;
  const int w = MulDivLong(h, frameW, frameH);
  RECT target{x - w / 2, y + h / 2, x + w / 2, y - h / 2};
  LogicalToDeviceRect(&target, true);
  HDC dc = AppDrawContext().outputDC;
  GfxPushState(dc);
  // The extents below take effect only in a mapping mode that allows them, so the mode is set
  // first. The push keeps all of this, and whatever the metafile changes in the DC, from later
  // drawing.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, picture.left, picture.top);
  SetWindowExt(dc, frameW, -frameH);  // the frame's y runs up, the device's down
  SetViewportOrg(dc, target.left, target.top);
  SetViewportExt(dc, target.right - target.left, target.bottom - target.top);
  PlayMetaFile(dc, picture.metafile);
  GfxPopState(dc, -1);
  return 1;
}

int DrawCharacterSymbol(const StylePools* pools, int code, int fontIndex, COLORREF color, int size, int x, int y) {
  FontRecord font;
  COLORREF fontColor;
  if (!pools || !StylePoolFont(pools, fontIndex, &font, &fontColor)) return 0;
  const int h = kSymbolTwipsPerSize * size;
  font.lfHeight = -h;
  HFONT hfont = CreateFontIndirect(&font);
  if (!hfont) return 0;
  HDC dc = AppDrawContext().outputDC;
  HGDIOBJ oldFont = SelectObject(dc, hfont);
  const COLORREF oldColor = SetTextColor(dc, color);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  char text[2];
  std::snprintf(text, sizeof text, "%c", code);
  RECT r{x - h, y + h / 2, x + h, y - h / 2};
  DrawText(dc, text, 1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  SelectObject(dc, oldFont);
  DeleteObject(hfont);
  return 1;
}

}  // namespace

int DrawBuiltInSymbol(int shape, int size, int x, int y) {
  // h is half the height: size 10 gives h = 50, thus 100 units, the same as kSymbolTwipsPerSize *
  // size. p sets the inner face of the bevelled shapes.
  const int h = 5 * size, p = 3 * size;
  switch (shape) {
    case kCircle: Circle(x, y, h, false); break;
    case kDiamond: Diamond(x, y, h, false); break;
    case kSquare: Square(x, y, h, false); break;
    case kTriangleUp: TriangleUp(x, y, h, false); break;
    case kTriangleDown: TriangleDown(x, y, h, false); break;
    case kFilledCircle: Circle(x, y, h, true); break;
    case kFilledDiamond: Diamond(x, y, h, true); break;
    case kFilledSquare: Square(x, y, h, true); break;
    case kFilledTriangleUp: TriangleUp(x, y, h, true); break;
    case kFilledTriangleDown: TriangleDown(x, y, h, true); break;
    case kCross: Cross(x, y, h); break;
    case kPlus: Plus(x, y, h); break;
    case kSquareCross: Square(x, y, h, false), Cross(x, y, h); break;
    case kSquarePlus: Square(x, y, h, false), Plus(x, y, h); break;
    case kShadedBall: ShadedBall(x, y, h); break;
    case kStar: Star(x, y, h, false); break;
    case kFilledStar: Star(x, y, h, true); break;
    case kFilledTriangleRight: Polygon({{x + h, y}, {x - h, y - h}, {x - h, y + h}}, true); break;
    case kFilledArrowRight: ArrowRight(x, y, h); break;
    case kFacetedDiamond:
    case kBevelledSquare:
    case kBevelledTriangle: Bevelled(shape, x, y, h, p); break;
    default: return 0;  // no shape, code 20 and unknown codes
  }
  return 1;
}

int DrawSymbolAt(const StylePools* pools, SymbolClass kind, int shape, int fontIndex, COLORREF color, int size, int x,
                 int y) {
  switch (kind) {
    case kSymbolShape:
      if (shape <= 0 || shape == kNoShape || shape > kLastSymbolShape) return 0;
      // A gradient or effect left from earlier drawing would otherwise carry over to the symbol.
      GfxSetGradient(0);
      GfxSetEffect(0);
      GfxSetPenColor(color);
      GfxSetFillColor(color);
      return DrawBuiltInSymbol(shape, size, x, y);
    case kSymbolPicture: return DrawPictureSymbol(pools, shape, size, x, y);
    case kSymbolCharacter: return DrawCharacterSymbol(pools, shape, fontIndex, color, size, x, y);
    case kSymbolNone: return 0;
  }
  return 0;
}

void DrawSymbol3D(const StylePools* pools, double x, double y, double z, SymbolClass kind, int shape, int fontIndex,
                  COLORREF color, int size) {
  // Empty symbols leave before the capture is looked at, so none is recorded for them.
  if (kind == kSymbolNone || (kind == kSymbolShape && shape == 0)) return;
  if (SceneCapture* capture = AppDrawContext().capture) {
    SceneCaptureSymbol(capture, x, y, z, static_cast<int>(kind), shape, fontIndex, size);
    return;
  }
  POINT at;
  GfxProjectToPoint(x, y, z, &at);
  DrawSymbolAt(pools, kind, shape, fontIndex, color, size, at.x, at.y);
}
