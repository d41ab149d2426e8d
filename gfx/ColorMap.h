// Colour-map shading: a value's colour, and lines, triangles and
// quadrilaterals cut into bands of equal value steps, each in its colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/gdi.h"

#pragma pack(push, 1)
struct ColorMap {
  double levels[16];  // ascending
  COLORREF colors[16];
  uint8_t unnamed[10];
  int16_t bandStep;  // device units per band; 0 or less: no bands
  uint8_t levelsValid;
  uint8_t levelCount;
  uint8_t blend;
  uint8_t autoLevels;
};
#pragma pack(pop)
static_assert(sizeof(ColorMap) == 208 && offsetof(ColorMap, colors) == 128 && offsetof(ColorMap, bandStep) == 202 &&
              offsetof(ColorMap, levelCount) == 205);

struct ColorMapCorner {
  int x, y;
  double value;
};

COLORREF ColorMapLookup(const ColorMap* map, double value);
void ColorMapDrawLine(const ColorMap* map, int x1, int y1, double v1, int x2, int y2, double v2);
void DrawColorMapLine3D(const ColorMap* map, double x1, double y1, double z1, double v1, double x2, double y2,
                        double z2, double v2);
void FillGradedTriangle(const ColorMap* map, ColorMapCorner a, ColorMapCorner b, ColorMapCorner c);
void ColorMapFillQuad(const ColorMap* map, const ColorMapCorner corners[4]);
struct ColorMapCorner3D {
  double x, y, z, value;
};
void FillColorMapQuad3D(const ColorMap* map, const ColorMapCorner3D corners[4]);

// Solid brushes of band colours, kept while a renderer fills many shapes in
// a few colours so that each colour's brush is made once; freed with the
// object. The fills that take one paint exactly as those that do not.
class ColorMapBrushes {
 public:
  ColorMapBrushes() = default;
  ~ColorMapBrushes();
  ColorMapBrushes(const ColorMapBrushes&) = delete;
  ColorMapBrushes& operator=(const ColorMapBrushes&) = delete;
  // The brush of a colour as the DC takes it, made when first asked for;
  // null when it cannot be made.
  HBRUSH For(COLORREF color);

 private:
  static constexpr int kSlots = 8;
  COLORREF color_[kSlots]{};
  HBRUSH brush_[kSlots]{};
  int used_ = 0, next_ = 0;
};
// With brushes kept by the caller (null: the call's own).
void ColorMapFillQuad(const ColorMap* map, const ColorMapCorner corners[4], ColorMapBrushes* brushes);
void FillColorMapQuad3D(const ColorMap* map, const ColorMapCorner3D corners[4], ColorMapBrushes* brushes);
