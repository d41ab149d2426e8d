// Graphs on pages draw their axes through the page drawers' axis slot: an
// axis of the graph's locked axes, once per side of its break, by its role.
#pragma once

#include "win/base.h"

class ChartDoc;

void DrawAxisObject(ChartDoc* doc, HGLOBAL graph, HGLOBAL axis);
// Fills the page drawers' axis slot.
void RegisterAxisDrawer();
