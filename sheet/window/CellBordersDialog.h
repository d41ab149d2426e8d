// The Cell Borders dialog: the four sides' line styles and colours and the
// cells' shading, chosen on a sample cell drawn as the worksheet will draw it.
#pragma once

#include <cstdint>

#include "win/user.h"

// Change flags the dialog sets.
constexpr uint8_t kBordersChanged = 0x01;
constexpr uint8_t kShadeChanged = 0x02;
constexpr uint8_t kAnythingChanged = 0x04;

// Sides, in the order of the style's border bytes.
enum BorderSide { kSideTop = 0, kSideLeft = 1, kSideBottom = 2, kSideRight = 3 };

struct BorderRequest {
  HGLOBAL colors;    // the named colours, built for the dialog and freed after it
  uint8_t changes;   // kBordersChanged, kShadeChanged, kAnythingChanged
  uint16_t shade;    // bits 0-5 pattern (0 none), 6-10 foreground, 11-15 background colour
  uint8_t sides[4];  // top, left, bottom, right: bits 0-2 line style, 3-7 colour
};

// The side byte's parts.
constexpr int BorderStyleOf(uint8_t side) { return side & 0x07; }
constexpr int BorderColorOf(uint8_t side) { return side >> 3; }
constexpr uint8_t MakeBorderSide(int style, int color) { return static_cast<uint8_t>((color << 3) | (style & 0x07)); }
// The shade word's parts.
constexpr int ShadePattern(uint16_t shade) { return shade & 0x3F; }
constexpr int ShadeForeground(uint16_t shade) { return (shade >> 6) & 0x1F; }
constexpr int ShadeBackground(uint16_t shade) { return (shade >> 11) & 0x1F; }
constexpr uint16_t MakeShade(int pattern, int fore, int back) {
  return static_cast<uint16_t>((pattern & 0x3F) | ((fore & 0x1F) << 6) | ((back & 0x1F) << 11));
}

// Runs dialog 5612 over the request; IDOK or IDCANCEL.
int RunCellBordersDialog(HWND owner, BorderRequest* request);
// The line-style buttons' window procedure: each button painted as a sample
// of its line (button id less the first), framed black while checked.
LRESULT CALLBACK LineStyleButtonProc(HWND button, UINT msg, WPARAM wp, LPARAM lp);
