// The chart command handler: every command that reaches a chart window, from
// menu 2, the context menus, the accelerators, the tool bar and the in-place
// text editor, routed to the operation that carries it out, and the few
// program-wide switches it keeps.
#pragma once

#include <cstdint>

#include "chart/KindRecords.h"
#include "win/user.h"

// 1 when the command was taken; 0 sends it on to the frame's default.
int HandleChartCommand(HWND window, UINT id, UINT lp_low, UINT lp_high);
// The form the frame and the chart window call (AppChildHandlers).
int ChartCommandSlot(HWND window, UINT id, LPARAM lp);
void RegisterChartCommands();

// The attribute block of the fill switch (247), the transparent switch (248)
// and the frame styles (2519-2522), after the switch changed the current
// attributes.
StyleAttrs AttributeSwitchBlock(UINT id);
