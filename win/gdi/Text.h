#pragma once

#include <string>
#include <vector>

#include "win/gdi/Dc.h"
#include "win/gdi/Fonts.h"

namespace win::gdi {

struct TextRun {
  const char* text = nullptr;
  int count = 0;
  const int* dx = nullptr;  // device advances, or null for the font's own
  UINT align = TA_LEFT | TA_TOP;
  bool opaque = false;       // paint the text cell in the background colour
  int underline_char = -1;   // index of a character to underline (mnemonics)
};

// Advances in device pixels of each character as drawn, spacing included.
std::vector<int> RunAdvances(Dc& dc, FontInstance& font, const char* text, int count, const int* dx);
// Draws at a device reference point; answers the device width, -1 on failure.
int DrawRun(Dc& dc, double x, double y, const TextRun& run);

}  // namespace win::gdi
