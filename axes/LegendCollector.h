// The legend collector: while a graph's curves are drawn, each renderer
// announces what it drew (a line, a filled area, a band of the colour map, a
// data symbol) with its effective attributes and a text; the graph's legends
// then draw from these entries. The entries keep private copies of their line
// and fill styles, so a legend never depends on the document's pools changing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/ElementAttrs.h"
#include "gfx/ColorMap.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"

class ChartDoc;

enum class LegendKind : int16_t { Line = 0, Fill = 1, Band = 2, Symbol = 3 };

constexpr int kLegendEntryLimit = 128;
constexpr int kLegendTextSize = 128;  // the characters and the terminating zero

struct LegendEntry {
  LegendKind kind;
  char text[kLegendTextSize];
  ElementAttrs attrs;  // line and fill style indexes into the collector's pools
};

struct LegendCollector {
  ChartDoc* document = nullptr;
  const void* currentLegend = nullptr;  // the legend object being drawn
  std::unique_ptr<LineStylePool> lineStyles;
  std::unique_ptr<FillStylePool> fillStyles;
  std::vector<std::unique_ptr<LegendEntry>> entries;
};
LegendCollector& AppLegendCollector();

// What the collector needs of the document, filled at start-up: the style
// pools its entries' indexes name, and a number in an attribute block's format.
struct LegendServices {
  StylePools (*documentPools)(ChartDoc* doc) = nullptr;
  void (*formatNumber)(ChartDoc* doc, char* text, int size, const StyleAttrs* attrs, double value) = nullptr;
};
LegendServices& AppLegendServices();

void LegendBegin(ChartDoc* doc);
void LegendReset();
// The new entry's index, or -1 when refused (a later axis-break pass, full).
int AddLegendEntry(ChartDoc* doc, const ElementAttrs& attrs, LegendKind kind, const char* text);
// One band entry per level, the highest first; 1 when done, 0 when nothing was added.
int AddColorMapLegendEntries(ChartDoc* doc, const StyleAttrs* block, const ColorMap* map);
// Copies entry `index`; the text is cut to `size` characters and a zero
// (the buffer holds size + 1). False when there is no such entry.
bool GetLegendEntry(ElementAttrs* attrs, LegendKind* kind, char* text, int size, int index);
int CopyLegendEntryText(char* out, int size, const LegendEntry& entry);

// Fits the entries' line styles to the output's resolution.
void LegendSetDeviceScale(int resX, int resY);
// The texts of the entries of legend column j (R rows per column, M entries,
// last first when inverted) joined by carriage returns, stopping before a text
// that would bring the length to size - 2. False for arguments that name no column.
bool BuildLegendColumnText(char* out, int size, int column, int rows, int count, bool inverted);
