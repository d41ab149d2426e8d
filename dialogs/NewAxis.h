// Graph > Add Axis: the New Axis Alignment dialog and the axis it places
// beside the graph's others of its type.
#pragma once

#include "win/user.h"

class ChartDoc;

// The Add Axis command on the first selected object's graph: the new axis,
// or 0 when none was added (refused with its message, or cancelled).
HGLOBAL AddAxisCommand(HWND chart_window);
// The offset of the n-th axis of a type (counted from 1), as a fraction of
// the graph frame: x and z axes step out by 0.15, y axes take the opposite
// side by turns and step out on both sides.
double NewAxisOffset(int axis_type, int n);
// Fills the Add Axis command's slot.
void RegisterNewAxis();
