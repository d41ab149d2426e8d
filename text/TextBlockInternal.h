// The 3-D placement of labels, shared by the block's own files.
#pragma once

#include "text/TextBlockSeam.h"

int OffsetTextAnchor3D(int32_t along, int32_t across, CTextBlock* block);
// The projected corners and bounds of a laid-out 3-D label; false when its
// vectors project to a point.
bool TextBlockBounds3D(CTextBlock* block);
