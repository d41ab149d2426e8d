/*
 * Converts hue, saturation and value to bytes and uses that to build a fixed table of greys and
 * hues, row by row.
 */
#include "gfx/StandardPalette.h"

#include <cmath>

COLORREF HsvToRgb(double h, double s, double v, uint8_t* red, uint8_t* green, uint8_t* blue) {
  double r, g, b;
  if (s == 0) {
    r = g = b = v * 255;
  } else {
    // Hue 360 and values outside the range become 0, red, instead of wrapping round. Otherwise the
    // whole part picks one of six 60-degree sectors.
    h = (h >= 0 && h < 360) ? h * (1.0 / 60) : 0;
    double i = std::floor(h), f = h - i;
    double p = v * (1 - s) * 255, q = v * (1 - s * f) * 255, t = v * (1 - s * (1 - f)) * 255, w = v * 255;
    switch (static_cast<int>(i)) {
      case 0: r = w, g = t, b = p; break;
      case 1: r = q, g = w, b = p; break;
      case 2: r = p, g = w, b = t; break;
      case 3: r = p, g = q, b = w; break;
      case 4: r = t, g = p, b = w; break;
      default: r = w, g = p, b = q; break;
    }
  }
  uint8_t R = static_cast<uint8_t>(r), G = static_cast<uint8_t>(g), B = static_cast<uint8_t>(b);
  if (red) *red = R;
  if (green) *green = G;
  if (blue) *blue = B;
  return RGB(R, G, B);
}

int BuildStandardPalette(uint8_t* table) {
  constexpr int kCount = 9 * 13;
  if (!table) return kCount;
  int n = 0;
  for (int r = 0; r < 9; ++r) {
    uint8_t* e = table + 3 * n++;
    HsvToRgb(0, 0, r * 0.125, e, e + 1, e + 2);
    // Rows 0 to 4 raise saturation from 0.2 to 1 at full value; rows 5 to 8 lower value from 0.875
    // to 0.5.
    double s = r <= 4 ? (r + 1) * 0.2 : 1.0;
    double v = r <= 4 ? 1.0 : 1 - (r - 4) * 0.125;
    for (int k = 1; k <= 12; ++k) {
      e = table + 3 * n++;
      HsvToRgb((k - 1) * 30, s, v, e, e + 1, e + 2);
    }
  }
  return kCount;
}
