// The Arrow Style dialog: the head style, the head size in points and the
// shaft width in points of an arrow, edited on a copy of its record.
#pragma once

#include "win/user.h"

class ChartDoc;

// Head sizes and shaft widths are kept to what their fields hold.
constexpr int kMaxHeadSize = 255;            // points, one byte
constexpr int kMaxShaftPoints = 32767 / 20;  // the width in twips stays 16-bit

// Edits the arrow whose kind data is `data` in the document; on OK the
// record takes the copy and its line style the new width. The dialog result.
int EditArrowStyle(ChartDoc* doc, HGLOBAL data);
