// The page rectangle that a list of page objects covers.
#pragma once

#include "win/base.h"

// The union of the drawn extents of the objects in the handle list, in page
// twips clamped to 16 bits (left, top, right, bottom with y up, so top is
// the larger y); false when the list holds no object.
bool SelectedObjectsBounds(HGLOBAL selection, RECT16* out);
