// The chart menu's state, set each time the menu opens on a chart window.
#pragma once

#include "win/user.h"

class ChartDoc;

void UpdateChartMenus(HWND frame, HMENU menu);
// The same for a document and its chart window (the window may be null).
void UpdateChartMenusOf(HWND window, ChartDoc* doc, HMENU menu, bool maximized);
void RegisterChartMenus();
