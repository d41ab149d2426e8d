// Editing operations on the current page of a chart document as a whole: the
// notifications that mark a page changed and repaint it, the curves that
// follow a changed worksheet, moving the selection in the drawing order and
// the purge of unused function plots.
#pragma once

#include "chart/PageChanged.h"
#include "win/user.h"

class ChartDoc;
class Worksheet;

// Invalidates the page area of the drawing window, less its left and top
// edge pixels, erasing.
void InvalidatePage(HWND chart_window);
// Marks the object's document modified and repaints its page when the object
// is on it; 0 when the object has no document with a window.
int RefreshObject(HGLOBAL object);

// The chart side of a changed worksheet of the document: the
// curves reading it lose their graph's scaling, those processing it run
// again; 1 when one of them lies on the current page and layer.
int MarkSheetCurvesChanged(HWND chart_window, ChartDoc* doc, Worksheet* sheet);

// Moves the selected objects one step, or all the way, back (earlier in the
// list) or to the front; recorded for undo as "Ordering".
void SendSelectionBackward(HWND chart_window, int all_the_way);
void BringSelectionForward(HWND chart_window, int all_the_way);

// 1 when a curve of the document (undo copies left out) is the function plot
// of that id.
int DocFunctionPlotInUse(ChartDoc* doc, int id);
// Deletes every function-plot definition that no curve uses.
void DocPurgeUnusedFunctionPlots(ChartDoc* doc);
