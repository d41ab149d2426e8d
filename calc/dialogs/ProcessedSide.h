// The processed side of a curve as a processing kind wants it: its curve
// kind, role ranges, display options and the line or fill it is drawn with.
#pragma once

#include "win/base.h"

class ChartDoc;

// The curve kind the processed side draws with; the source side's kind for
// processings that keep it.
int ProcessedCurveKind(int processKind, int graphType, int sourceKind);
// Points the processed side at the output worksheet already set, then sets
// it up for the kind.
void SetUpProcessedSide(ChartDoc* doc, HGLOBAL curve, int processKind);
