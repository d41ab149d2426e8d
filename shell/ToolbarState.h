// What the tool bar shows of the program's state: the active page's zoom and
// the current attributes (fill, frame, font, colour and alignment), set
// through the tool bar's set-state message.
#pragma once

#include "win/user.h"

class ChartDoc;

// The tool bar's set-state message: (command or field id, value).
constexpr UINT WM_TOOLBAR_SETSTATE = WM_USER + 102;

// Shows the document's zoom as a percentage; -1 without a document.
void UpdateToolbarZoom(ChartDoc* doc);
// Sends the current attributes to the tool bar's toggles and fields.
void ShowAttrsOnToolbar();
// Makes the attributes of the active page's first selected object current
// and shows them; nothing while a text editor is open, which shows its own.
void SyncToolbarWithSelection();

void RegisterToolbarState();
