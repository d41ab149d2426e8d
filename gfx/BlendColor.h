// Colour arithmetic the page objects and the drawing layer share.
#pragma once

#include "win/base.h"

// The colour halfway between the two, channel by channel.
COLORREF BlendColorHalf(COLORREF a, COLORREF b);
