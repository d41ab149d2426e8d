// The world sizes of stroke-font text: from a character size in page units
// and the projected lengths of the view's unit vectors.
#pragma once

#include <cstdint>

struct StrokeTextScale {
  double reciprocal[3];   // 1 / projected length of the x, y and z unit vectors (1 for a length 0)
  double charHeight;      // size / Ly
  double charWidth;       // size / Lx
  double lineHeight;      // size / Ly * 7 / 6
};

StrokeTextScale& AppStrokeTextScale();
// Sets the scales for `size`; the drawing state keeps the character width,
// height and line height (in that order) for the 3-D axes.
void SetStrokeTextScale(int16_t size);
