// Data symbols: the mark a renderer puts on a data point. A built-in shape
// drawn through the path layer, a picture of the document played as a
// metafile, or one character of a document font. While the rotation preview
// captures a graph, symbols are recorded instead of drawn.
#pragma once

#include <cstdint>

#include "gfx/StylePools.h"
#include "win/base.h"

// Bits of an element's symbol word.
constexpr uint16_t kSymbolCodeMask = 0x00FF;
constexpr int kSymbolKindShift = 8;
constexpr uint16_t kSymbolKindMask = 0x7;
constexpr int kSymbolFontShift = 11;

enum class SymbolKind : uint8_t { None = 0, Shape = 1, Picture = 2, Character = 3 };

constexpr int kSymbolTwipsPerSize = 10;  // a symbol of size s is 10 s twips high
constexpr int kLastSymbolShape = 23;

// The renderers' entry point: a world point, projected unless a capture runs.
void DrawSymbol3D(const StylePools* pools, double x, double y, double z, SymbolKind kind, int shape, int fontIndex,
                  COLORREF color, int size);
// A symbol at page point (x, y) on the drawing state's output. Pictures and
// characters come from the document's pools and draw nothing without them;
// 0 when nothing was drawn.
int DrawSymbolAt(const StylePools* pools, SymbolKind kind, int shape, int fontIndex, COLORREF color, int size, int x,
                 int y);
// The built-in shapes 1-23 (20 does not exist); 0 for a code without a shape.
int DrawBuiltInSymbol(int shape, int size, int x, int y);
