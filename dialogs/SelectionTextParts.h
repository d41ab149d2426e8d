// What the text format changes and font queries of the selection share.
#pragma once

#include <functional>

#include "base/FontRecord.h"

class ChartDoc;
struct StyleAttrs;

// The block's font and colour (from the document's font list) changed, found
// or added in the list, and stored in the block with its font bit. False,
// the block untouched, when the list is full.
bool ChangeBlockFont(ChartDoc* doc, StyleAttrs* attrs, const std::function<void(FontRecord*, COLORREF*)>& change);
