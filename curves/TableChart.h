// Table charts: a curve's data drawn as a table of cells, a header row of
// column labels and a first column of row labels, each cell with the fill,
// font, alignment, width and height of its own attributes. The table fixes
// its graph's size and rescales its fonts and sizes when the graph is
// resized.
#pragma once

#include <cstdint>

#include "chart/CurveData.h"

class ChartDoc;

// Draws one side (with `draw`) after sizing the graph to the table.
void DrawTableCurveCells(HGLOBAL context, int side, int draw);
// Sizes a table graph before its frame is drawn; nothing for other graphs.
void DrawTableCurve(ChartDoc* doc, HGLOBAL graph);
// Rescales the fonts, row heights and column widths to a new graph size.
// Nothing calls it yet: resizing a table graph with the mouse (the resize
// tracker's FinishResize in shell/) is to call it with the new size.
void ScaleTableChart(ChartDoc* doc, HGLOBAL graph, int16_t width, int16_t height);

// Row k (0 the header row) and column k (0 the label column) in twips, the
// snapshot holding the table's columns as its series count.
int32_t TableRowHeight(CurveData* data, int32_t k);
int32_t TableColumnWidth(CurveData* data, int32_t k);
