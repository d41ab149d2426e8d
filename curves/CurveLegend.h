// A curve's entries in the legend collector: the colour levels of its
// graph's colour map, or one entry of a series with its legend-label text.
#pragma once

#include <cstdint>

#include "chart/CurveData.h"
#include "chart/KindRecords.h"
#include "dialogs/ElementAttrs.h"
#include "axes/LegendCollector.h"

// For the snapshot's current series at `point`; 1 when it added what it
// should, 0 when it added nothing (no legend on the graph, a later break
// pass, an abort, an empty text).
int AddCurveLegendEntries(CurveData* data, int32_t point, const ElementAttrs& attrs, LegendKind kind);
// The legend-label text of a point of a curve side (series 0), for the
// renderers that label their entries themselves: at most size - 1
// characters; false when there is none or it is empty.
bool GetCurveLegendLabel(ChartDoc* doc, const CurveRecord* curve, int side, int32_t point, char* text, int size);
