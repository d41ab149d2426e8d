// The chart menu's state, set each time the menu opens on a chart window.
#pragma once

#include "win/user.h"

void UpdateChartMenus(HWND frame, HMENU menu);
void RegisterChartMenus();
