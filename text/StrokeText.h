// Stored rich text laid out and drawn in stroke fonts in the 3-D world: line
// by line from a placement's origin (the top of the first line), following
// the text's font, size and alignment records.
#pragma once

#include "base/TaggedRecord.h"
#include "text/StrokeFont.h"

// What a measuring pass finds: the origin, the largest line extent along each
// axis (the component of largest magnitude) and the accumulated line height.
struct StrokeExtents {
  double origin[3];
  double largest[3];
  double height[3];
};

// Measures (draw 0) or draws (draw 1) the text at the placement, in the
// drawing state's current font and text colour; a drawing pass aligns its
// lines by the largest extents `extents` holds from the measuring pass before
// it. The extents are measured again either way.
void LayoutStrokeText(const TextData& text, const StrokePlacement& placement, StrokeExtents* extents, int draw);
