// The drop-shadow bit of text objects, as the chart menu and the Drop Shadow
// command see it.
#pragma once

#include "win/base.h"

// The drop-shadow bit of a text object; 0 for other kinds.
int IsTextShadowed(HGLOBAL object);
// Sets (flag 1) or clears the bit of every text object of a handle list; 1
// when the list holds a text object.
int SetSelectionTextShadow(HGLOBAL list, int flag);
