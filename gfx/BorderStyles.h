// Cell-border line styles from the eight presets, and which of two borders
// meeting on a cell edge is drawn.
#pragma once

#include "gfx/LineStylePool.h"

// 0 none (and every value above 7), 1 thin, 2 medium, 3 thick, 4 double,
// 5 dotted, 6 dashed, 7 dash-dot.
void LineStyleFromBorderPreset(int preset, int colorIndex, int resX, int resY, LineStyle* style);
int ChooseDominantBorder(int a, int b, const LineStylePool* pool);
