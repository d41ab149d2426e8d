// The page drawing's curve drawer: a curve object with its graph's axes
// prepared, each of its shown sides through the renderer of its kind, once
// per axis-break pass.
#pragma once

#include "win/base.h"

class ChartDoc;

void DrawCurveObject(ChartDoc* doc, HGLOBAL graph, HGLOBAL curve, void* depthList);
// Fills the page drawing's curve slot.
void RegisterCurveDrawer();
