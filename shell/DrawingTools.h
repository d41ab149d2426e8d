// The drawing-tools palette: a modeless window over the frame whose cells
// pick the chart windows' current drawing tool.
#pragma once

#include "win/user.h"

struct DrawingPalette {
  HWND window;           // 0 while closed
  UINT currentTool = 0;  // the chart windows' current tool, 0 for none
  POINT position{};      // screen position, kept while the program runs
  bool placed = false;
};
DrawingPalette& AppDrawingPalette();

// Tells the palette that `wParam` (one of its tools) is now current.
constexpr UINT WM_PRESS_TOOL = WM_USER + 102;

// Opens the palette (once) or closes it.
void ShowDrawingTools(bool show);
// A tool cell in the palette's client area, by its place in the palette.
RECT GetDrawingToolRect(int index);
