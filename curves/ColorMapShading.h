// The graph's colour map as the shading renderers use it, and the palette
// entries its colours take on a palette device.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"
#include "gfx/ColorMap.h"

// The graph's colour map with its level count held to the 16 slots.
ColorMap GraphColorMap(const GraphRecord* graph);
// Reserves the map's palette ramp; when the palette cannot take it, switches
// palettes off and answers the setting to restore afterwards, else -1.
int16_t ReserveColorMapPalette(const ColorMap& map);
