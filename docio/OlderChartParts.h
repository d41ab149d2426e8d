// What the older chart import's graph conversion takes from its curve part.
#pragma once

#include <vector>

#include "docio/OlderChart.h"

// Makes the curves of the graph on their data files' worksheets, placed in
// the graph's group; `*firstKind` gets the first curve's kind (-1 for none).
// 0 when the user cancelled a missing file or a worksheet could not be made.
bool MakeOlderCurves(ChartDoc* doc, HGLOBAL graph, const OlderImportContext& context,
                     const std::vector<OlderCurveSpec>& specs, int* firstKind);
