// Data symbols: the mark a renderer puts on a data point. A built-in shape
// drawn through the path layer, a picture of the document played as a
// metafile, or one character of a document font. While the rotation preview
// captures a graph, symbols are recorded instead of drawn.
#pragma once

#include <cstdint>

#include "dialogs/ElementAttrs.h"  // the symbol word and its classes
#include "gfx/StylePools.h"
#include "win/base.h"

constexpr int kSymbolTwipsPerSize = 10;  // a symbol of size s is 10 s twips high
constexpr int kLastSymbolShape = 23;

// The renderers' entry point: a world point, projected unless a capture runs.
void DrawSymbol3D(const StylePools* pools, double x, double y, double z, SymbolClass kind, int shape, int fontIndex,
                  COLORREF color, int size);
// A symbol at page point (x, y) on the drawing state's output. Pictures and
// characters come from the document's pools and draw nothing without them;
// 0 when nothing was drawn.
int DrawSymbolAt(const StylePools* pools, SymbolClass kind, int shape, int fontIndex, COLORREF color, int size, int x,
                 int y);
// The built-in shapes 1-23 (20 does not exist); 0 for a code without a shape.
int DrawBuiltInSymbol(int shape, int size, int x, int y);
