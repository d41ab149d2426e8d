// The renderers of the line family: lines, X-Y and X-Y-Z curves; regression
// curves with their residuals; paired X-Y curves.
#pragma once

#include "win/base.h"

void DrawLineCurve(HGLOBAL context, int side);
void DrawRegressionCurve(HGLOBAL context, int side);
void DrawPairedCurves(HGLOBAL context, int side);
// Fills the renderer and extents slots of the line family.
void RegisterLineRenderers();
