// The message bar's status text and progress bar, and its other panes.
#pragma once

#include "win/base.h"

// Id 0 shows the idle text; otherwise string `id`. 0 when the string does not exist.
int ShowStatusId(UINT id);
// Shows the text in the message bar's pane at once; null or "" shows "Ready".
// 0 when there is no pane.
int SetStatusText(const char* text);
// Draws the pane's progress bar at `percent` (0-100) with `text`, or the
// pane's own text when null.
void SetStatusProgress(int percent, const char* text);

// The message bar's panes (IDC_PANE_ ids).
void SetStatusPanes(int main_id, int second_id, int third_id);
// A pane's text, repainted at once; 0 when the bar or the pane is missing.
int SetPaneText(int pane_id, const char* text);
void ShowEndModeIndicator(BOOL on);
