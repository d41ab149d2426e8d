// What the axis title bar's window and its title handling share; not for
// other subsystems.
#pragma once

#include "shell/AxisTitleBar.h"

// The axis's title into the bar's editor, with the title's font and layout
// as the editor's defaults.
void LoadAxisTitleIntoBar(HWND bar, AxisTitleRequest* request);
// The editor's text into the axis's title; 0 when the request's object is
// not an axis or the new title cannot be had (the old one then stays).
int StoreAxisTitleFromBar(HWND bar, AxisTitleRequest* request);
// The position buttons show the axis's title position.
void ShowTitlePosition(HWND bar, AxisTitleRequest* request);
// A format, position, Style or Preview button.
void TextBarButton(HWND bar, AxisTitleRequest* request, int id);
