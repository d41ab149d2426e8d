// Graphs on pages draw their frames through the page drawers' frame slot.
#pragma once

#include "win/base.h"

class ChartDoc;

// The frame of the graph's type, drawn from the graph's record and first
// curve; nothing for a graph without curves or of a type without a frame.
void DrawGraphFrameObject(ChartDoc* doc, HGLOBAL graph);
// Fills the page drawers' graph-frame slot.
void RegisterGraphFrames();
