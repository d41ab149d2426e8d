// Chart commands carried out by operations other subsystems register
// (shell/ChartCommandTargets.h).
#pragma once

#include "win/base.h"

struct ChartDoc;

// 1 when the id is one of these commands (taken, whether or not its
// operation is registered), else 0.
int RoutedChartCommand(HWND window, ChartDoc* doc, UINT id);
// The Edit menu's OLE verbs, 6401-6415, on the first selected object when
// it is an OLE object; 1 for any of those ids.
int OleVerbCommand(UINT id, HGLOBAL first);
