// Drawing a legend: one sample (line, fill swatch, colour band or data
// symbol) and one text per collected entry, in one column, one row or a
// given number of columns, under its title, inside its frame; the legend is
// sized to what it shows.
#pragma once

#include "chart/KindRecords.h"
#include "gfx/StylePools.h"
#include "win/base.h"

class ChartDoc;

struct LegendDrawData {
  ChartDoc* doc;
  HGLOBAL object;           // the legend: its handles and view
  LegendRecord* legend;     // locked; its size is written here
  const GraphRecord* graph;  // the colour map of band entries
  const StylePools* pools;
};

// The layout takes at most this many entries.
constexpr int kLegendLayoutLimit = 511;
// Twips: the frame's margin, the gap between columns, the gap before a text.
constexpr int kLegendMargin = 90, kLegendBevelMargin = 180, kLegendColumnGap = 360;

void DrawLegend(const LegendDrawData& data);
