// The standard colours of the palette dialogs and of the application palette.
#pragma once

#include <cstdint>

#include "win/base.h"

// Hue in degrees, saturation and value 0-1; the bytes truncated.
COLORREF HsvToRgb(double h, double s, double v, uint8_t* red, uint8_t* green, uint8_t* blue);
// Nine brightness rows of one grey and twelve hues: 117 colours as RGB
// triples into `table` (351 bytes) when given; the number of colours.
int BuildStandardPalette(uint8_t* table);
