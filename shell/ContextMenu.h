// The drawing window's context menu, chosen by the selection, and the right
// button that shows it.
#pragma once

#include "win/user.h"

class ChartDoc;

// The context menu resource for the document's selection.
int ContextMenuFor(ChartDoc* doc);
// Tracks the menu for the selection at the device point of the drawing
// window, owned by the frame so that its commands reach the chart window.
void ShowContextMenu(POINT device_point, HWND draw_window);
// The right button: with nothing selected the press selects the object under
// the pointer; the release shows the menu.
void ContextButtonDown(HWND draw_window, UINT keys, POINT device_point);
void ContextButtonUp(HWND draw_window, POINT device_point);
// The left double click: the first selected object's format dialog (an axis
// title's editor), then "Ready".
void OpenSelectionFormat(HWND draw_window);
