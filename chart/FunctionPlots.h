// The function-plot definitions of a document: a curve that is a function
// plot names its definition by id. The formulas side holds the definitions'
// model and stored form; the document keeps them in its list, deletes them
// through their virtual destructors and stores them with the document.
#pragma once

#include <cstdint>

#include "calc/FunctionPlot.h"

class CObList;
class ChartDoc;

// Deletes every definition of the list and empties it.
void DeleteListObjects(CObList* list);

int DocFunctionPlotCount(ChartDoc* doc);
CFunctionPlot* FindFunctionPlot(ChartDoc* doc, int id);
// Names compare case-sensitively.
CFunctionPlot* DocFindFunctionPlot(const char* name, ChartDoc* doc);
// The definition's id, or -1 when its name exists and `replace` is off (with
// it the definition takes the old one's id and place). The list owns it.
int DocAddFunctionPlot(CFunctionPlot* plot, bool replace, ChartDoc* doc);
// 0 when no definition has the id; curves that plotted it lose their mark.
int DocDeleteFunctionPlot(int id, ChartDoc* doc);

// Every definition one after another; `size` gets their total bytes.
int DocWriteFunctionPlots(PlotStreamWrite write, void* stream, int32_t* size, int flags, ChartDoc* doc);
// Replaces the document's definitions by `count` read ones; 0 on a damaged
// definition (none of it is kept; the caller reports).
int DocReadFunctionPlots(PlotBytes* in, int count, ChartDoc* doc);
