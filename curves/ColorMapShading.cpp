#include "curves/ColorMapShading.h"

#include <algorithm>
#include <cstring>

#include "gfx/Gradient.h"

namespace {
constexpr uint8_t kColorMapSlots = 16;
}  // namespace

ColorMap GraphColorMap(const GraphRecord* graph) {
  ColorMap map{};
  if (!graph) return map;
  std::memcpy(&map, graph->colorMap, sizeof map);
  // The count is a byte of the file; the record has 16 slots.
  map.levelCount = std::min(map.levelCount, kColorMapSlots);
  return map;
}

int16_t ReserveColorMapPalette(const ColorMap& map) {
  if (PaletteAddColorMapRamp(map.colors, map.levelCount)) return -1;
  return SetPaletteSuppressed(1);
}
