// The display's information context, for measurements that need the screen.
#pragma once

#include "win/gdi.h"

HDC CreateDisplayIC();
// LOGPIXELSX and LOGPIXELSY of the display.
void DisplayLogPixels(int* x, int* y);
