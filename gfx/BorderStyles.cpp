/*
 * Turns a cell border's preset number into a realized line style and settles which of two meeting
 * borders wins. The preset stored in each style's presetId is what the later comparison ranks, so
 * both halves depend on the same numbering.
 */
#include "gfx/BorderStyles.h"

#include <algorithm>

#include "base/ColorList.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Resources.h"
#include "win/kernel/Strings.h"

namespace {

struct Preset {
  uint8_t dash, cross;
  int period, width;
};
constexpr Preset kPresets[8] = {
    {0, 0, 1, 15},    {0xFF, 0x80, 1, 15}, {0xFF, 0x80, 1, 30}, {0xFF, 0x80, 1, 45},
    {0xFF, 0xA0, 3, 45}, {0xAA, 0x80, 1, 15}, {0xCC, 0x80, 1, 15}, {0xE4, 0x80, 1, 15},
};

// The place of each preset from the strongest: double, thick, medium, thin,
// dash-dot, dashed, dotted, none.
int Rank(int preset) {
  static constexpr int kRank[8] = {7, 3, 2, 1, 0, 6, 5, 4};
  return kRank[preset];
}

}  // namespace

// An out-of-range preset is stored as 0. A width of 45 at resY 96 becomes 45 * 96 / 1440 = 3
// pixels, and the minimum is 1.
void LineStyleFromBorderPreset(int preset, int colorIndex, int resX, int resY, LineStyle* s) {
  if (preset < 0 || preset > 7) preset = 0;
  const Preset& p = kPresets[preset];
  NamedColor entry{};
  GetColorEntry(colorIndex, &entry);
  LineStyleInit(p.dash, p.cross, p.width, p.period, entry.color, RGB(255, 255, 255), 0, 2, 2, 0, resX, resY, s);
  s->presetId = static_cast<int16_t>(preset);
  s->variant = static_cast<int16_t>(colorIndex);
  // Borders are drawn in device pixels; the dashed painter's width is the
  // same pixel width.
  s->drawWidth = static_cast<int16_t>(std::max(1, MulDiv(resY, p.width, 1440)));
  s->deviceWidth = s->drawWidth;
  LineStyleRealize(s);
}

int ChooseDominantBorder(int a, int b, const LineStylePool* pool) {
  LineStyle* sa = a >= 0 ? GetArrayElement(a, pool) : nullptr;
  LineStyle* sb = b >= 0 ? GetArrayElement(b, pool) : nullptr;
  if (!sa) return b;
  if (!sb) return a;
  int pa = sa->presetId, pb = sb->presetId;
  if (pa > 7 || pa < 0) return a;
  if (pb > 7 || pb < 0) return (pa == 3 || pa == 4) ? a : b;
  // The lower rank wins: thin (3) against medium (2) picks medium. Equal ranks mean equal presets,
  // where a wins only for thick or double.
  if (Rank(pa) != Rank(pb)) return Rank(pa) < Rank(pb) ? a : b;
  return (pa == 3 || pa == 4) ? a : b;
}
