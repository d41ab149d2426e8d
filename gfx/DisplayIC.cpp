/*
 * Reads the screen's pixels per inch, falling back to 96 when no context exists.
 */
#include "gfx/DisplayIC.h"

HDC CreateDisplayIC() { return CreateIC("DISPLAY", nullptr, nullptr, nullptr); }

void DisplayLogPixels(int* x, int* y) {
  *x = *y = 96;
  HDC ic = CreateDisplayIC();
  if (!ic) return;
  *x = GetDeviceCaps(ic, LOGPIXELSX);
  *y = GetDeviceCaps(ic, LOGPIXELSY);
  DeleteDC(ic);
}
