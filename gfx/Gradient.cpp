/*
 * Paints gradients as a series of solid bands, blends colours and builds two-colour 8 x 8 brushes.
 * GfxGradientFillRect reads the gradient kind and both colours from the shared draw state, then
 * for each band sets the blended fill colour and realizes the tools before drawing. It changes the
 * fill colour, pen style and palette flag on the way and puts them back at the end.
 */
#include "gfx/Gradient.h"

#include <algorithm>
#include <cmath>

#include "gfx/AppPalette.h"
#include "gfx/DrawState.h"
#include "base/Abort.h"
#include "base/FillBitmaps.h"

// Step d of e runs from a at 0 to b at e - 1. A channel going from 0 to 200 with d 1, e 5 gives (1
// * 200 + 3 * 0) / 4 = 50. Fewer than two steps would divide by zero, so a is returned.
COLORREF BlendColor(COLORREF a, COLORREF b, int16_t d, int16_t e) {
  if (e < 2) return a;
  int n = e - 1, m = e - 1 - d;
  auto mix = [&](int ca, int cb) { return (d * cb + m * ca) / n; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

HBRUSH CreateTwoColorPatternBrush(int pattern, COLORREF fore, COLORREF back) {
  HBITMAP source = FillBitmap(pattern);
  if (!source) return HBRUSH();
  HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  HDC src = CreateCompatibleDC(HDC());
  HDC dst = CreateCompatibleDC(HDC());
  // Made from the screen DC, because a bitmap compatible with a new memory DC would be monochrome
  // and lose the two colours.
  HBITMAP copy = screen ? CreateCompatibleBitmap(screen, 8, 8) : HBITMAP();
  HBRUSH brush;
  if (src && dst && copy) {
    HGDIOBJ oldSrc = SelectObject(src, source);
    HGDIOBJ oldDst = SelectObject(dst, copy);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) SetPixel(dst, x, y, GetPixel(src, x, y) == 0 ? fore : back);
    // The bitmaps must leave their DCs before the copy is used for the brush and deleted.
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    brush = CreatePatternBrush(copy);
  }
  if (copy) DeleteObject(copy);
  if (src) DeleteDC(src);
  if (dst) DeleteDC(dst);
  if (screen) DeleteDC(screen);
  return brush;
}

void GfxGradientFillRect(HDC hdc, int left, int top, int right, int bottom) {
  DrawState& s = AppDrawState();
  DrawContext& ctx = AppDrawContext();
  int kind = s.gradient;
  if (s.fillKind == kPictureFill || kind < 1 || kind > 8) return;
  int32_t L = left, T = top, R = right + 1, B = bottom + 1;
  int32_t w = R - L, h = B - T, sum = w + h;
  int32_t c = 0;
  switch (kind) {
    case 1: c = h; break;
    case 2: c = w; break;
    // A diagonal band reaches the far corner where x + y equals w + h, so both spans become that
    // sum. The bands run past the rectangle, and nothing here clips them.
    case 3: c = w + h, w = h = w + h; break;
    case 4: c = std::max(w, h); break;
    case 5: c = w / 2; break;
    case 6: c = h / 2; break;
    default: {
      // An ellipse must be about the square root of 2 larger than the rectangle to reach its
      // corners: a width of 100 becomes 141.
      int32_t w2 = static_cast<int32_t>(1.4143 * w), h2 = static_cast<int32_t>(1.4143 * h);
      L = (L + R - w2) / 2, R = L + w2;
      T = (T + B - h2) / 2, B = T + h2;
      w = w2, h = h2;
      c = kind == 8 ? 63 : std::max(w, h) / 2;
    }
  }
  int32_t cx = (L + R) / 2, cy = (T + B) / 2;
  int32_t n = c + 1;
  if (n < 2 || s.fillColor == s.fillBackColor) return;
  // With no path points a third of the bands is used: height 300 gives 301, then 100, then the cap
  // of 64. A c of 1 gives 0 bands and draws nothing.
  if (s.pointCount == 0) n /= 3;
  n = std::min<int32_t>(n, ctx.pathEscapes ? 256 : 64);
  if (n < 1) return;
  bool paletteInUse = ctx.paletteInUse;
  if (paletteInUse) ctx.paletteInUse = PaletteAddRamp(s.fillColor, s.fillBackColor, 64) != 0;
  COLORREF fill = s.fillColor;
  uint8_t penStyle = GfxSetPenStyle(kNoLine);
  bool printer = ctx.pathEscapes;
  for (int32_t i = 0; i < n; ++i) {
    // Leaves the loop rather than the function, so the state is still restored below.
    if (CheckUserAbort()) break;
    GfxSetFillColor(BlendColor(fill, s.fillBackColor, static_cast<int16_t>(i), static_cast<int16_t>(n)));
    GfxRealizeTools();
    // Both edges are computed from the band number, so neighbours meet without gaps: for w 100 and
    // n 64, band 1 spans 1 to 3 and band 2 starts at 3. The 64-bit product cannot overflow.
    int32_t ox = static_cast<int32_t>(int64_t(w) * i / n), oy = static_cast<int32_t>(int64_t(h) * i / n);
    int32_t ox1 = static_cast<int32_t>(int64_t(w) * (i + 1) / n),
            oy1 = static_cast<int32_t>(int64_t(h) * (i + 1) / n);
    switch (kind) {
      case 1:
        // With path escapes y grows upward, so the bands start at B instead of T.
        if (printer)
          Rectangle(hdc, L, B - oy, R + 1, B - oy1 - 1);
        else
          Rectangle(hdc, L, T + oy, R + 1, T + oy1 + 1);
        break;
      case 2: Rectangle(hdc, L + ox, T, L + ox1 + 1, B + 1); break;
      case 3: {
        POINT p[4] = {{L + ox, printer ? B : T}, {L + ox1, printer ? B : T},
                      {L, printer ? B - oy1 : T + oy1}, {L, printer ? B - oy : T + oy}};
        Polygon(hdc, p, 4);
        break;
      }
      case 4:
        if (printer)
          Rectangle(hdc, L, B, R - ox + 1, T + oy - 1);
        else
          Rectangle(hdc, L, T, R - ox + 1, B - oy + 1);
        break;
      case 5: Rectangle(hdc, L + ox / 2, T, R - ox / 2, B); break;
      case 6: Rectangle(hdc, L, T + oy / 2, R, B - oy / 2); break;
      case 7: Ellipse(hdc, L + ox / 2, T + oy / 2, R - ox / 2, B - oy / 2); break;
      case 8:
        if (i == 0) {
          Ellipse(hdc, L, T, R, B);
        } else {
          // The pie starts at 45 degrees plus i/n of a half turn and ends at the mirror angle
          // about the 45 degree line. It narrows from both sides over the bands before it: halfway
          // it runs from 135 to -45 degrees, half the ellipse.
          double a = static_cast<double>(i) / n * 3.1416 + 0.7854;
          int32_t ex = static_cast<int32_t>(sum * std::cos(a)), ey = static_cast<int32_t>(sum * std::sin(a));
          if (printer)
            Pie(hdc, L, T, R, B, cx + ex, cy + ey, cx + ey, cy + ex);
          else
            Pie(hdc, L, T, R, B, cx + ex, cy - ey, cx + ey, cy - ex);
        }
        break;
    }
  }
  GfxSetFillColor(fill);
  GfxSetPenStyle(penStyle);
  ctx.paletteInUse = paletteInUse;
}
