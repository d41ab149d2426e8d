// The page drawer of legends: the legend's record and its graph's, handed
// to the legend drawing of the graphics engine.
#pragma once

#include "win/base.h"

class ChartDoc;

void DrawLegendObject(ChartDoc* doc, HGLOBAL graph, HGLOBAL legend);
// Fills the page drawing's legend slot.
void RegisterLegendDrawer();
